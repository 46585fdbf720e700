/*
 * Supplies the shared look and wording of the group pages: the title bar, the load view's states,
 * the cards and the failure texts. A page passes its state to showGroupState() and draws its own
 * content only when that returns false, emptying the old cards with removeCards() first. The
 * failure helpers sort a problem by its kind, refusal, status or anything else, so text, colour
 * and icon follow the same three cases.
 */
#include "youth/GroupPageParts.h"

#include "core/session/ChurchName.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

QHBoxLayout* groupPageBar(QWidget* page, QVBoxLayout* column, const QString& name, const QString& title)
{
    auto* bar = new QWidget(page);
    bar->setObjectName(name);
    bar->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bar's own object name, so the background does not spread to the title
    // and buttons inside it.
    bar->setStyleSheet(QLatin1Char('#') + name +
                       QStringLiteral(" { background: %1; }").arg(theme::kIndigo.name()));
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 12, 0);
    row->addStretch(1);
    row->addWidget(
        core::ui::plainLabel(title, theme::font(theme::kPoppins, 20, QFont::DemiBold), Qt::white, bar));
    // The title sits between two equal stretches; widgets the page adds later land after the
    // second one, at the right edge.
    row->addStretch(1);
    column->addWidget(bar);
    return row;
}

core::ui::LoadViewLook groupLoadLook(const QColor& accent, const QString& errorIcon, const QString& retryIcon)
{
    core::ui::LoadViewLook look = core::ui::plainFailureLook(
        errorIcon, 56, theme::kRed, theme::font(theme::kPoppins, 15), theme::kFailure);
    look.ringColor = accent;
    look.retryButton = core::ui::retryIconButton({.background = accent, .minimumHeight = 40}, retryIcon);
    return look;
}

bool showGroupState(core::ui::LoadView* body, bool loading, const std::optional<QString>& error,
                    const QString& errorLead, bool empty)
{
    if (loading)
        body->showLoading();
    else if (error)
        body->showFailure(errorLead + *error);
    else if (empty)
        body->showEmpty();
    else
        return false;
    return true;
}

QString shownGroupView(const core::ui::LoadView* body, const QString& other)
{
    const QWidget* shown = body->currentWidget();
    return shown == body->loadingView()   ? QStringLiteral("loading")
           : shown == body->failureView() ? QStringLiteral("error")
           : shown == body->emptyView()   ? QStringLiteral("empty")
                                          : other;
}

// Made without a parent: the caller must put it into a layout, whose widget then owns it.
QWidget* groupCard()
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("groupCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#groupCard { background: white; border-radius: 12px; border: 1px solid %1; }")
            .arg(theme::kDivider.name()));
    return card;
}

void removeCards(QVBoxLayout* cards)
{
    // Stops at one item, the closing stretch: three cards and the stretch count 4, and three
    // passes leave 1. A layout item does not own its widget, so both are deleted.
    while (cards->count() > 1) {
        QLayoutItem* item = cards->takeAt(0);
        delete item->widget();
        delete item;
    }
}

core::FailureTexts groupFailureTexts(const QString& refused, core::FailureTexts::Text status,
                                     const QString& otherLead)
{
    return {
        .general = refused,
        .messageForm = core::MessageForm::TextOnly,
        .status = std::move(status),
        .otherwise = [otherLead](const core::Problem& p) { return otherLead + core::problemCause(p); },
    };
}

QString groupFailureIcon(const core::Problem& problem)
{
    switch (problem.kind) {
    case core::ProblemKind::Refused:
        return QStringLiteral("error");
    case core::ProblemKind::Status:
        return QStringLiteral("cloud_off");
    // Every kind other than a refusal or a status is shown as a connection problem.
    default:
        return QStringLiteral("wifi_off");
    }
}

core::FailureTexts::Text groupStatusLine()
{
    return core::statusWordsWithBody(QStringLiteral("Erreur serveur: "), QStringLiteral(" - "));
}

core::FailureTexts::Text groupStatusWithBody()
{
    return core::statusWordsWithBody(QStringLiteral("Erreur serveur: "), QStringLiteral(". Corps: "));
}

GroupFailureLook groupFormFailureLook(const core::Problem& problem)
{
    switch (problem.kind) {
    case core::ProblemKind::Refused:
        return {theme::kRed400, QStringLiteral("error_outline")};
    case core::ProblemKind::Status:
        return {theme::kRed, QStringLiteral("cloud_off")};
    default:
        return {theme::kOrange700, QStringLiteral("wifi_off")};
    }
}

} // namespace youth
