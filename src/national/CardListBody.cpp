/*
 * Fills the views of a load view for lists of cards and switches between them. The constructor
 * builds the empty state and the scrolled column once; the show methods then only change their
 * content and choose which is visible. Sliding the cards in and fading the body are separate: the
 * first follows `animate`, the second runs when the caller asks through fadeIn().
 */
#include "national/CardListBody.h"

#include "core/ui/Controls.h"
#include "core/ui/Skeleton.h"
#include "core/ui/StaggeredColumn.h"
#include "core/ui/Theme.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

namespace {

// Starts from the failure look the national lists share and replaces only the loading view, with
// placeholder cards.
core::ui::LoadViewLook cardListLook()
{
    core::ui::LoadViewLook look = listFailureLook(theme::kIndigo, theme::kFailure);
    look.loadingView = [](QWidget* parent) { return core::ui::skeletonList(parent); };
    return look;
}

} // namespace

CardListBody::CardListBody(const QString& emptyIcon, const QString& failureLead, QWidget* parent)
    : core::ui::LoadView(cardListLook(), parent), m_failureLead(failureLead)
{
    setObjectName(QStringLiteral("cardListBody"));

    QPushButton* refresh = actionButton(QStringLiteral("Actualiser la liste"), QStringLiteral("refresh"),
                                        theme::kIndigo, nullptr);
    refresh->setObjectName(QStringLiteral("refreshListButton"));
    connect(refresh, &QPushButton::clicked, this, &CardListBody::refreshRequested);
    core::ui::EmptyStateLook look;
    look.icon = emptyIcon;
    look.font = theme::font(theme::kPoppins, 16);
    look.textColor = theme::kSecondaryText;
    // Also hands back the label of the empty state through `m_emptyText`, which showEmpty() and
    // emptyText() use; it must be set before either is called.
    setEmpty(core::ui::emptyStateView(look, QString(), refresh, this, &m_emptyText));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("cardScroll"));
    m_scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget() below gives it to the scroll area, which then owns
    // it.
    m_column = new core::ui::StaggeredColumn(800);
    m_column->setObjectName(QStringLiteral("cardColumn"));
    scroll->setWidget(m_column);
    setContent(scroll);

    m_fade = new Fade(this, 800, false, 0.0);
}

void CardListBody::setListName(const QString& name)
{
    m_scroll->setAccessibleName(name);
}

void CardListBody::showSkeleton()
{
    showLoading();
}

void CardListBody::showFailure(const QString& text, const QString& icon)
{
    showListFailure(this, icon, m_failureLead + text);
}

void CardListBody::showEmpty(const QString& message)
{
    // Drops the cards of the previous load, so none linger behind the empty state.
    m_column->setCards({});
    m_emptyText->setText(message);
    // The class name is needed: this method's own showEmpty(message) hides the base one of the
    // same name.
    LoadView::showEmpty();
}

void CardListBody::showCards(const QList<QWidget*>& cards, bool animate)
{
    m_column->setCards(cards);
    showContent();
    if (animate)
        m_column->play();
}

// `build` can be called long after this returns, as rows come into view, so whatever it captures
// must live as long as the column may use it.
void CardListBody::showRows(int count, const std::function<QWidget*(int row)>& build, bool animate)
{
    m_column->setRows(count, build);
    showContent();
    if (animate)
        m_column->play();
}

void CardListBody::fadeIn()
{
    m_fade->play();
}

QString CardListBody::state() const
{
    // The state is not stored but worked out from the visible page, so it cannot drift from what
    // is shown. Any page other than the three named counts as the cards.
    const QWidget* shown = currentWidget();
    return shown == loadingView()   ? QStringLiteral("skeleton")
           : shown == failureView() ? QStringLiteral("failure")
           : shown == emptyView()   ? QStringLiteral("empty")
                                    : QStringLiteral("cards");
}

QString CardListBody::failureText() const
{
    return failureLabel()->text();
}

QString CardListBody::emptyText() const
{
    return m_emptyText->text();
}

} // namespace national
