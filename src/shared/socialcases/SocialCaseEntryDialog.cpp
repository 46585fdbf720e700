/*
 * Builds the form for a new social case, checks it, sends it through saveCase and shows how it
 * went. The church name is loaded just after construction and is needed before a save can be sent.
 * A click on the add button runs the field rules, marks the card busy, and posts a NewCase put
 * together from the fields, the picked day and the church. A failure leaves the card open with its
 * text in the message label and a snack bar; a success closes the overlay and then calls the
 * caller's callback.
 */
#include "shared/socialcases/SocialCaseEntryDialog.h"

#include "shared/PageKit.h"
#include "shared/socialcases/SocialCaseApi.h"

#include "core/AppContext.h"
#include "core/backend/FailureEntries.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/AmountField.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;

namespace {

} // namespace

SocialCaseEntryDialog::SocialCaseEntryDialog(const QString& objectName, const QString& savePath,
                                             const QString& cancelLabel, const QString& titleFont,
                                             std::function<void()> onSuccess, QWidget* parent)
    : core::ui::DialogCard(16, Qt::white, parent), m_savePath(savePath), m_onSuccess(std::move(onSuccess))
{
    setObjectName(objectName);
    setFixedWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(14);
    auto* title = core::ui::plainLabel(QStringLiteral("Ajouter un Cas Social"),
                                       theme::font(titleFont, 22, QFont::Bold), theme::kDeepPurple, this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    core::ui::OutlinedFieldStyle style;
    style.radius = 10;
    // Creates an outlined field, gives it its object name and appends it to the column, so the
    // order of the calls is the order on screen. It captures by reference and must not outlive the
    // constructor.
    const auto field = [&](const QString& label, const QString& icon, const QString& name) {
        auto* f = new core::ui::OutlinedField(label, QString(), icon, style, this);
        f->setObjectName(name);
        column->addWidget(f);
        return f;
    };
    m_personneController =
        field(QStringLiteral("Personne Assistée"), QStringLiteral("person"), QStringLiteral("personneField"));
    m_dateController =
        field(QStringLiteral("Date du Cas"), QStringLiteral("calendar_today"), QStringLiteral("dateField"));
    // The picker gets its options from a callback, so initialDate follows the day held in
    // m_selectedDate and the upper limit follows the current day, instead of both being fixed at
    // construction.
    auto* date = new core::ui::DateField(m_dateController->edit(), m_dateController, [this] {
        core::ui::DatePickerOptions options;
        options.initialDate = m_selectedDate;
        options.firstDate = QDate(2000, 1, 1);
        options.lastDate = QDate::currentDate().addDays(365);
        options.primary = theme::kDeepPurple;
        return options;
    });
    // The day is kept in m_selectedDate and the field shows a formatted copy. The save sends the
    // member and does not parse the text, so both must change together, here and at the end of the
    // constructor.
    connect(date, &core::ui::DateField::picked, this, [this](const QDate& day) {
        m_selectedDate = day;
        m_dateController->setText(core::format::frenchDate(day));
    });
    m_valeurController = field(QStringLiteral("Valeur Assistance (FCFA)"), QStringLiteral("attach_money"),
                               QStringLiteral("valeurField"));
    // Installs the amount's limits on the line edit: above zero and in whole francs. _submitForm
    // takes its rules and the parsed amount from the same line edit, so this must come before a
    // submit.
    core::ui::AmountField::install(m_valeurController->edit(),
                                   {.floor = core::ui::AmountTerms::Floor::AboveZero, .wholeFrancs = true});
    m_resumeController =
        new TextAreaField(QStringLiteral("Résumé"), QString(), QStringLiteral("description"), 4, this);
    m_resumeController->setObjectName(QStringLiteral("resumeField"));
    column->addWidget(m_resumeController);
    m_messageLabel = core::ui::plainLabel(QString(), theme::font(theme::kRoboto, 12), theme::kRed, this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->hide();
    column->addWidget(m_messageLabel);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* quitter = core::ui::makeTextButton(cancelLabel, theme::font(theme::kRoboto, 14, QFont::Medium),
                                             theme::kDeepPurple, this);
    quitter->setObjectName(QStringLiteral("quitterButton"));
    // Finishing with no value marks a close without a save; a successful save finishes with true.
    // The card looks up its overlay at the click because it is not yet inside one while the
    // constructor runs.
    connect(quitter, &QPushButton::clicked, this, [this] {
        if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
            dialog->finish(std::nullopt);
    });
    actions->addWidget(quitter);
    core::ui::IconTextLook look;
    look.background = theme::kDeepPurple;
    look.minimumHeight = 40;
    m_ajouter = core::ui::iconTextButton(QStringLiteral("Ajouter"), QString(), look, this);
    m_ajouter->setObjectName(QStringLiteral("ajouterCasButton"));
    connect(m_ajouter, &QPushButton::clicked, this, &SocialCaseEntryDialog::_submitForm);
    // The ring sits in a layout inside the button itself, over the place of its label. That is why
    // setBusy empties the label while the ring turns.
    auto* ringRow = new QHBoxLayout(m_ajouter);
    m_ring = new core::ui::CircularProgress(Qt::white, 2, 18, m_ajouter);
    ringRow->addWidget(m_ring, 0, Qt::AlignCenter);
    m_ring->hide();
    actions->addWidget(m_ajouter);
    column->addLayout(actions);

    m_selectedDate = QDate::currentDate();
    m_dateController->setText(core::format::frenchDate(m_selectedDate));
    // Put off to the event loop so that the constructor returns first and the caller can place the
    // card before a snack bar may have to appear on it. With `this` as context, the call is
    // dropped if the dialog is destroyed before then.
    QTimer::singleShot(0, this, &SocialCaseEntryDialog::_loadEgliseLocale);
}

SocialCaseEntryDialog::~SocialCaseEntryDialog() = default;

// Leaves m_egliseLocale empty when the session has no church name. The form can still be filled in
// then, but _submitForm stops before sending.
void SocialCaseEntryDialog::_loadEgliseLocale()
{
    m_egliseLocale = core::SessionChurch::current().name();
    if (!m_egliseLocale)
        core::ui::showFloatingSnackBar(
            this, QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."),
            theme::kRed);
}

// Disabling the button while a request is out keeps a second click from recording the same case
// twice. Each path that ends a submit must come back here with false, or the form stays locked.
void SocialCaseEntryDialog::setBusy(bool busy)
{
    m_isLoading = busy;
    m_ajouter->setEnabled(!busy);
    m_ajouter->setText(busy ? QString() : QStringLiteral("Ajouter"));
    m_ring->setVisible(busy);
}

// Keeps the text in m_message as well as in the label, so that the snack bar and message() give
// the same words. An empty text hides the label and frees its line in the column.
void SocialCaseEntryDialog::setMessage(const QString& message)
{
    m_message = message;
    m_messageLabel->setText(message);
    m_messageLabel->setVisible(!message.isEmpty());
}

void SocialCaseEntryDialog::_submitForm()
{
    core::ui::FormRules rules;
    // The name and the summary are sent trimmed: blanks alone are no value.
    rules.add(m_personneController, core::ui::trimmedTextOf(m_personneController),
              {core::ui::required(QStringLiteral("Veuillez entrer le nom de la personne assistée."))});
    rules.add(m_dateController, core::ui::textOf(m_dateController),
              {core::ui::required(QStringLiteral("Veuillez sélectionner une date."))});
    rules.add(m_valeurController, core::ui::textOf(m_valeurController),
              core::ui::AmountField::rulesOf(m_valeurController->edit(),
                                             QStringLiteral("Veuillez entrer la valeur de l'assistance."),
                                             QStringLiteral("Veuillez entrer un nombre valide.")));
    rules.add(m_resumeController, core::ui::trimmedTextOf(m_resumeController),
              {core::ui::required(QStringLiteral("Veuillez entrer un résumé."))});
    if (!rules.run())
        return;
    setBusy(true);
    setMessage(QString());
    // Checked after the field rules, so a user first sees what can be corrected in the form. The
    // busy state set just above has to be undone before this return.
    if (!m_egliseLocale) {
        setBusy(false);
        setMessage(QStringLiteral("Nom de l'église locale manquant. Impossible d'enregistrer."));
        core::ui::showFloatingSnackBar(this, m_message, theme::kRed);
        return;
    }
    socialcases::NewCase newCase;
    newCase.personne = m_personneController->text().trimmed();
    newCase.date = m_selectedDate;
    // The amount is dereferenced without a test of its own: it relies on the amount rules having
    // passed in rules.run() above. Loosening those rules means adding a check here.
    newCase.valeur = *core::ui::AmountField::amountOf(m_valeurController->edit());
    newCase.resume = m_resumeController->text().trimmed();
    newCase.church = *m_egliseLocale;
    QPointer<SocialCaseEntryDialog> self(this);
    socialcases::saveCase(m_savePath, newCase, this, [self](const core::Outcome<ActionReply>& read) {
        if (!self)
            return;
        // Released before success and failure part ways, so that after a failure the fields still
        // hold their values and the button can be pressed again.
        self->setBusy(false);
        if (!read) {
            static const core::FailureTexts texts{
                .general = QStringLiteral("Erreur inconnue du serveur."),
                .messageForm = core::MessageForm::TextOnly,
                .transport =
                    [](const core::Problem& p) {
                        return QStringLiteral("Erreur de connexion: ") + p.errorText;
                    },
                .status = core::statusWordsWithBody(QStringLiteral("Erreur serveur: "), QStringLiteral(". ")),
                .otherwise =
                    [](const core::Problem& p) {
                        return QStringLiteral("Erreur de connexion: ") + p.description;
                    },
                .write = true,
            };
            // Reported to the overlay apart from the text shown, because a failed write does not
            // prove that nothing was stored. The overlay can then have the list reloaded when the
            // dialog goes.
            core::ui::OverlayDialog::noteWriteFailure(self, read.problem());
            self->setMessage(texts.text(read.problem()));
            core::ui::showFloatingSnackBar(self, self->m_message, theme::kRed);
            return;
        }
        core::ui::showFloatingSnackBar(self, QStringLiteral("Cas social enregistré avec succès !"),
                                       theme::kGreen);
        // Copied out before finish(), since closing may destroy the dialog and m_onSuccess with
        // it. From finish() on, the code must use this copy and leave `self` alone.
        const std::function<void()> onSuccess = self->m_onSuccess;
        if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(self))
            dialog->finish(QVariant(true));
        if (onSuccess)
            onSuccess();
    });
}

} // namespace shared
