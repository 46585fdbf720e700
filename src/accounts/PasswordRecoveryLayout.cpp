/*
 * Assembles the shared look of the recovery pages and turns the backend's replies into the text of
 * their alerts. A page first calls buildRecoveryPage, then fills the returned form layout with
 * fields from makeRecoveryField and a button from makeRecoverySubmit. When its request ends,
 * recoveryOutcome decides between success and failure and supplies the message. Nothing here keeps
 * state for a page.
 */
#include "accounts/PasswordRecoveryLayout.h"

#include "accounts/InscriptionRules.h"
#include "accounts/SubmitSlot.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/OutlinedField.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/AppBar.h"
#include "core/ui/ErrorDialog.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;

namespace {
const QString kRecoveryConnectionPrefix = QStringLiteral("Erreur de connexion : ");

} // namespace

// Only an absent message is replaced by the fallback: one that is present but empty is returned as
// it is.
RecoveryOutcome recoveryOutcome(const core::Outcome<std::optional<QString>>& outcome,
                                const QString& successFallback)
{
    // A success is shown as one even when the reply forgot its message.
    if (outcome)
        return {true, outcome.value().value_or(successFallback)};
    // Built once, at the first failure, and reused by later calls. That works because the
    // functions capture nothing that belongs to a single call.
    static const core::FailureTexts texts{
        .transport = [](const core::Problem& p) { return kRecoveryConnectionPrefix + describeFailure(p); },
        .notJson = [](const core::Problem& p) { return kRecoveryConnectionPrefix + describeNotJson(p); },
        .shape = [](const core::Problem& p) { return kRecoveryConnectionPrefix + describeShape(p); },
        .refused =
            [](const core::Problem& p) {
                // Reading the words of a refusal can itself fail. The alert then describes that
                // second problem, behind the connection prefix, instead of the refusal.
                const core::Outcome<QString> words =
                    core::textRefusalWords(p, QStringLiteral("Une erreur est survenue."));
                return words ? words.value() : kRecoveryConnectionPrefix + describeShape(words.problem());
            },
    };
    return {false, texts.text(outcome.problem())};
}

// The order of construction is the order on screen. The layout returned is the card's, not the
// page's, so a caller can add rows without disturbing the bar or the scrolling.
QVBoxLayout* buildRecoveryPage(QWidget* page, const RecoveryPageTexts& texts)
{
    page->setAutoFillBackground(true);
    auto* bar = new core::ui::AppBar(texts.barTitle, theme::kIndigo900, true, page);
    bar->titleLabel()->setFont(theme::font(theme::kRoboto, 22));

    // The column: icon, title, line and card, each centred.
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("recoveryColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* icon = new QLabel(column);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(theme::iconPixmap(texts.icon, 80, theme::kIndigo900, page->devicePixelRatioF()));
    layout->addWidget(icon);
    layout->addSpacing(24);
    auto* title = core::ui::plainLabel(texts.title, theme::font(theme::kRoboto, 24, QFont::Bold),
                                       core::theme::kOnSurface, column);
    title->setObjectName(QStringLiteral("recoveryTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addSpacing(12);
    auto* line =
        core::ui::plainLabel(texts.line, theme::font(theme::kRoboto, 16), core::theme::kGrey600, column);
    line->setObjectName(QStringLiteral("recoveryLine"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    layout->addWidget(line);
    layout->addSpacing(32);

    auto* card = core::ui::ElevatedCard::raised(16, 8, theme::blackAt(70), 24, column);
    // The card's widget margins lie outside the width asked for, so they are added to it: a
    // cardWidth of 580 with margins of 10 on each side would give 600. The same total limits the
    // scrolled column below.
    const int cardOuterWidth =
        texts.cardWidth + card->contentsMargins().left() + card->contentsMargins().right();
    card->setMaximumWidth(cardOuterWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* form = new QVBoxLayout(card);
    // Two different margins are in play: contentMargins() insets the form within the card, while
    // contentsMargins() above only widens the card.
    form->setContentsMargins(card->contentMargins());
    form->setSpacing(0);
    layout->addWidget(card);

    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(bar);
    // The column was created without a parent and is handed over here. The stretch of 1 gives the
    // scrolling body all the height the bar leaves.
    outer->addWidget(core::ui::centredScrollBody(column, cardOuterWidth, QMargins(24, 32, 24, 32), page), 1);
    return form;
}

core::ui::OutlinedField* makeRecoveryField(const QString& label, const QString& hint, const QString& icon,
                                           const QString& objectName)
{
    core::ui::OutlinedFieldStyle style;
    style.radius = 12;
    auto* field = new core::ui::OutlinedField(label, hint, icon, style);
    field->setObjectName(objectName);
    return field;
}

SubmitSlot* makeRecoverySubmit(const QString& label, const QString& objectName)
{
    auto* submit = new core::ui::FilledButton(label, theme::font(theme::kRoboto, 16, QFont::Medium),
                                              Qt::white, theme::kIndigo900, 12, 50);
    submit->setObjectName(objectName);
    // The slot's height repeats the 50 given to the button; change both together.
    return new SubmitSlot(submit, 50, objectName + QStringLiteral("Progress"));
}

void showRecoveryError(QWidget* page, const QString& message)
{
    core::ui::ErrorDialogStyle style;
    style.okBold = false;
    core::ui::showErrorDialog(page, message, style);
}

} // namespace accounts
