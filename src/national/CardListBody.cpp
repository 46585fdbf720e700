#include "national/CardListBody.h"

#include "core/ui/Controls.h"
#include "core/ui/Skeleton.h"
#include "core/ui/Theme.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

namespace {
enum CardListPage { kCardSkeleton, kCardFailure, kCardEmpty, kCardList };
}

CardListBody::CardListBody(const QString& emptyIcon, const QString& failureLead, QWidget* parent)
    : QStackedWidget(parent), m_failureLead(failureLead)
{
    setObjectName(QStringLiteral("cardListBody"));
    addWidget(core::ui::skeletonList(this));

    m_failure = new FailurePanel(theme::kIndigo, theme::kFailure, this);
    connect(m_failure, &FailurePanel::retryRequested, this, &CardListBody::retryRequested);
    addWidget(m_failure);

    QPushButton* refresh = actionButton(QStringLiteral("Actualiser la liste"), QStringLiteral("refresh"),
                                        theme::kIndigo, nullptr);
    refresh->setObjectName(QStringLiteral("refreshListButton"));
    connect(refresh, &QPushButton::clicked, this, &CardListBody::refreshRequested);
    core::ui::EmptyStateLook look;
    look.icon = emptyIcon;
    look.font = theme::font(theme::kPoppins, 16);
    look.textColor = theme::kSecondaryText;
    addWidget(core::ui::emptyStateView(look, QString(), refresh, this, &m_emptyText));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("cardScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_column = new StaggeredColumn(800);
    m_column->setObjectName(QStringLiteral("cardColumn"));
    scroll->setWidget(m_column);
    addWidget(scroll);

    m_fade = new Fade(this, 800, false, 0.0);
}

void CardListBody::showSkeleton()
{
    setCurrentIndex(kCardSkeleton);
}

void CardListBody::showFailure(const QString& text, const QString& icon)
{
    m_failure->setFailure(icon, m_failureLead + text);
    setCurrentIndex(kCardFailure);
}

void CardListBody::showEmpty(const QString& message)
{
    m_column->setCards({});
    m_emptyText->setText(message);
    setCurrentIndex(kCardEmpty);
}

void CardListBody::showCards(const QList<QWidget*>& cards, bool animate)
{
    m_column->setCards(cards);
    setCurrentIndex(kCardList);
    if (animate)
        m_column->play();
}

void CardListBody::showRows(int count, const std::function<QWidget*(int row)>& build, bool animate)
{
    m_column->setRows(count, build);
    setCurrentIndex(kCardList);
    if (animate)
        m_column->play();
}

void CardListBody::fadeIn()
{
    m_fade->play();
}

QString CardListBody::state() const
{
    static const QString names[] = {QStringLiteral("skeleton"), QStringLiteral("failure"),
                                    QStringLiteral("empty"), QStringLiteral("cards")};
    return names[currentIndex()];
}

QString CardListBody::failureText() const
{
    return m_failure->text();
}

QString CardListBody::emptyText() const
{
    return m_emptyText->text();
}

} // namespace national
