/*
 * Shows the state of the church list in a page's bar and lets the user pick a church once the list
 * is there. ChurchArea stacks three pages, the ring, a text and the picker, and showState()
 * chooses one; churchBar() sets the area into a bar and links the picker to the page's callback.
 */
#include "national/ChurchArea.h"

#include "core/format/PlainText.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"
#include "national/ChurchPicker.h"
#include "national/NationalKit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace national {

ChurchArea::ChurchArea(QWidget* parent) : QStackedWidget(parent)
{
    setFixedHeight(40);
    auto* ring = new QWidget(this);
    auto* ringBox = new QHBoxLayout(ring);
    ringBox->setContentsMargins(0, 0, 0, 0);
    ringBox->addWidget(new core::ui::CircularProgress(Qt::white, 2, 20, ring), 0,
                       Qt::AlignLeft | Qt::AlignVCenter);
    // The order of the addWidget() calls fixes the indexes used below: 0 the ring, 1 the text, 2
    // the picker.
    addWidget(ring);
    // One line, cut with an ellipsis; the whole text shows as the pointer rests on it.
    m_text = new core::ui::ElidedLabel(QString(), this);
    m_text->setObjectName(QStringLiteral("churchAreaText"));
    m_text->setFont(core::theme::font(core::theme::kPoppins, 15));
    m_text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    addWidget(m_text);
    m_picker = new ChurchPicker(this);
    addWidget(m_picker);
}

void ChurchArea::showState(bool loading, const std::optional<QString>& error, bool noChurch)
{
    // The first match wins: loading hides an earlier error, and an error hides the "no church"
    // text.
    if (loading) {
        setCurrentIndex(0);
    } else if (error) {
        showText(QStringLiteral("Erreur: ") + *error);
    } else if (noChurch) {
        showText(QStringLiteral("Aucune église disponible"));
    } else {
        setCurrentIndex(2);
    }
}

void ChurchArea::showText(const QString& text)
{
    m_text->setFullText(text);
    m_text->setToolTip(core::format::plainToolTip(text));
    setCurrentIndex(1);
}

QString ChurchArea::text() const
{
    return currentIndex() == 1 ? m_text->fullText() : QString();
}

ChurchBar churchBar(int stretch, std::function<void(const QString& church)> chosen, QWidget* page)
{
    auto* bar = new PageBar(QString(), core::theme::kIndigo, false, page);
    // The empty title is hidden so that the area can take its place at the start of the row.
    bar->titleLabel()->hide();
    auto* area = new ChurchArea(bar);
    // `page` is the connection's context, so the callback is no longer called once the page is
    // destroyed.
    QObject::connect(area->picker(), &ChurchPicker::churchChosen, page,
                     [chosen = std::move(chosen)](const QString& name, bool again) {
                         if (!again)
                             chosen(name);
                     });
    bar->titleRow()->insertWidget(0, area, stretch);
    return {bar, area};
}

} // namespace national
