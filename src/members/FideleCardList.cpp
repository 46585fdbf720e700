#include "members/FideleCardList.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace members {

FideleCardList::FideleCardList(FideleCard::Action onEdit, FideleCard::Action onDelete,
                               FideleCard::PhotoUrl getPhotoUrl, FideleCard::ImageTest isValidImageUrl,
                               QWidget* parent)
    : QAbstractScrollArea(parent), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete)),
      m_getPhotoUrl(std::move(getPhotoUrl)), m_isValidImageUrl(std::move(isValidImageUrl))
{
    setObjectName(QStringLiteral("fideleCardList"));
    setAccessibleName(QStringLiteral("Liste des fidèles"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    verticalScrollBar()->setSingleStep(24);
}

void FideleCardList::setFideles(QList<const FideleData*> fideles)
{
    m_fideles = std::move(fideles);
    relayout();
    verticalScrollBar()->setValue(0);
    placeCards();
}

QList<FideleCard*> FideleCardList::visibleCards() const
{
    QList<FideleCard*> cards;
    for (FideleCard* card : m_pool) {
        if (card->isVisible())
            cards.append(card);
    }
    std::sort(cards.begin(), cards.end(), [](FideleCard* a, FideleCard* b) { return a->y() < b->y(); });
    return cards;
}

void FideleCardList::relayout()
{
    // Heights depend only on which detail lines a member has: four possible values, computed once.
    m_tops.resize(m_fideles.size() + 1);
    int y = kOuterMargin;
    QHash<int, int> heights;
    for (qsizetype i = 0; i < m_fideles.size(); ++i) {
        m_tops[i] = y;
        const FideleData& f = *m_fideles.at(i);
        const int shape = (f.profession && !f.profession->isEmpty() ? 1 : 0) +
                          (f.responsabilite && !f.responsabilite->isEmpty() ? 1 : 0) +
                          (f.telephone && !f.telephone->isEmpty() ? 1 : 0);
        auto known = heights.constFind(shape);
        if (known == heights.constEnd())
            known = heights.insert(shape, FideleCard::heightFor(f));
        y += *known;
    }
    m_tops[m_fideles.size()] = y;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, y + kOuterMargin - viewport()->height()));
}

void FideleCardList::placeCards()
{
    const int scroll = verticalScrollBar()->value();
    const int viewHeight = viewport()->height();
    const int width = viewport()->width() - 2 * kOuterMargin;
    // The first card whose bottom is below the top of the view (no list laid out yet: none).
    int index = 0;
    if (!m_tops.isEmpty()) {
        const auto first = std::upper_bound(m_tops.cbegin(), m_tops.cend() - 1, scroll);
        index = int(std::max<qsizetype>(0, (first - m_tops.cbegin()) - 1));
    }
    int used = 0;
    for (; index < m_fideles.size() && index + 1 < m_tops.size() && m_tops.at(index) < scroll + viewHeight;
         ++index, ++used) {
        if (used == m_pool.size()) {
            auto* card = new FideleCard(*m_fideles.at(index), m_onEdit, m_onDelete, m_getPhotoUrl,
                                        m_isValidImageUrl, viewport());
            m_pool.append(card);
        } else {
            m_pool.at(used)->setFidele(*m_fideles.at(index));
        }
        FideleCard* card = m_pool.at(used);
        card->setGeometry(kOuterMargin, m_tops.at(index) - scroll, qMax(0, width),
                          m_tops.at(index + 1) - m_tops.at(index));
        card->show();
    }
    for (int i = used; i < m_pool.size(); ++i)
        m_pool.at(i)->hide();
}

void FideleCardList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    verticalScrollBar()->setPageStep(viewport()->height());
    const int total = m_tops.isEmpty() ? 0 : m_tops.last() + kOuterMargin;
    verticalScrollBar()->setRange(0, qMax(0, total - viewport()->height()));
    placeCards();
}

void FideleCardList::scrollContentsBy(int, int)
{
    placeCards();
}

} // namespace members
