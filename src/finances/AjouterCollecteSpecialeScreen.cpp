/*
 * Builds the entry form for a special collection and posts it once its fields pass the rules. The
 * constructor lays out a loading page and a form page in one stack, then queues _loadEgliseLocale,
 * which reads the session's church and switches to the form. A click on the save button runs
 * _ajouterCollecte, which checks the fields, then the church, then the parsed amount, before it
 * hands them to saveCollecte. The button's busy state is shared between the click and the reply:
 * it blocks a second post until the reply clears it. A confirmed save finishes the surrounding
 * dialog, while a failure leaves the form open with its values.
 */
#include "finances/AjouterCollecteSpecialeScreen.h"

#include "finances/CollectesSpecialesApi.h"
#include "finances/FinanceKit.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AmountField.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace finances {

namespace theme = core::theme;

AjouterCollecteSpecialeScreen::AjouterCollecteSpecialeScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AjouterCollecteSpecialeScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("collecteAppBar"));
    appBar->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the object name so that the gradient stays off the label inside the
    // bar. The 16px top corners match the radius paintEvent uses for the whole screen; change both
    // together.
    appBar->setStyleSheet(
        QStringLiteral("#collecteAppBar { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                       "stop:0 %1, stop:1 %2); border-top-left-radius: 16px; "
                       "border-top-right-radius: 16px; }")
            .arg(theme::kBlueDeep.name(), theme::kBlue800.name()));
    auto* barRow = new QHBoxLayout(appBar);
    barRow->setContentsMargins(20, 16, 20, 16);
    barRow->addWidget(core::ui::plainLabel(QStringLiteral("Ajouter une Collecte Spéciale"),
                                           theme::font(theme::kPoppins, 19, QFont::Bold), Qt::white, appBar));
    column->addWidget(appBar);

    // Page order matters here: the loading page is added first, so it is index 0 and the one shown
    // at the start, and the form added later is index 1, the number _loadEgliseLocale switches to.
    m_stack = new QStackedWidget(this);
    auto* loading = new QWidget(m_stack);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new core::ui::CircularProgress(theme::kBlueDeep, 4, 36, loading), 0,
                             Qt::AlignHCenter);
    QLabel* loadingText =
        core::ui::plainLabel(QStringLiteral("Chargement des informations de l'église locale..."),
                             theme::font(theme::kPoppins, 15), theme::kGrey600, loading);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(loadingText);
    loadingColumn->addStretch(1);
    m_stack->addWidget(loading);

    // Created without a parent because the scroll area takes ownership of it in setWidget below.
    auto* form = new QWidget;
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(24, 20, 24, 20);
    fields->setSpacing(14);
    // The AmountField passed in is the editor that _ajouterCollecte reaches again through
    // m_montant->edit(), both for its validation rules and for the parsed amount.
    m_montant = new FinanceField(QStringLiteral("Montant Collecté (FCFA)"), QStringLiteral("attach_money"),
                                 theme::kGreen800, form, new core::ui::AmountField());
    m_montant->setObjectName(QStringLiteral("montantField"));
    m_montant->setHint(QStringLiteral("Ex: 150 000,00"));
    fields->addWidget(m_montant);
    m_date = new FinanceField(QStringLiteral("Date de la Collecte"), QStringLiteral("calendar_today"),
                              theme::kOrange800, form);
    m_date->setObjectName(QStringLiteral("dateField"));
    // The options come from a lambda so that the current day and the upper limit, 365 days from
    // today, are worked out when it is called and not when the form is built. It reads
    // m_dateField, which is assigned only once makeDateField returns.
    m_dateField = m_date->makeDateField([this] {
        return financeDateOptions(
            theme::kBlueDeep, m_dateField->day(), QDate(2000, 1, 1), QDate::currentDate().addDays(365),
            QStringLiteral("Sélectionnez la date de la collecte"), QStringLiteral("Confirmer"));
    });
    // The day is written back only when it differs from the one the field holds, so picking the
    // same day again changes nothing.
    connect(m_dateField, &core::ui::DateField::picked, this, [this](const QDate& day) {
        if (day != m_dateField->day())
            setDate(day);
    });
    fields->addWidget(m_date);
    m_commentaire = new FinanceField(QStringLiteral("Commentaire (facultatif)"), QStringLiteral("comment"),
                                     theme::kBlueGrey600, form, nullptr, 4);
    m_commentaire->setObjectName(QStringLiteral("commentaireField"));
    m_commentaire->setHint(QStringLiteral("Notes supplémentaires sur la collecte..."));
    fields->addWidget(m_commentaire);
    // The busy text and the ring settings belong to the state that _ajouterCollecte turns on with
    // setBusy(true) while a save is under way.
    core::ui::FilledButtonLook look;
    look.font = theme::font(theme::kPoppins, 16, QFont::Bold);
    look.background = theme::kBlueDeep;
    look.radius = 12;
    look.fixedHeight = 50;
    look.icon = QStringLiteral("add");
    look.iconSize = 22;
    look.busyText = QStringLiteral("Enregistrement en cours...");
    look.ringDiameter = 18;
    look.ringStroke = 2;
    look.ringGap = 10;
    m_save = new core::ui::FilledButton(QStringLiteral("Ajouter la Collecte Spéciale"), look, form);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this, &AjouterCollecteSpecialeScreen::_ajouterCollecte);
    fields->addWidget(m_save);
    fields->addStretch(1);
    auto* scroll = new QScrollArea(m_stack);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(form);
    scroll->setStyleSheet(core::ui::transparentScrollAreaStyle() + core::ui::thinScrollBarStyle());
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);

    // The form starts on today's date, so the required-date rule is already met unless the user
    // empties the field.
    setDate(QDate::currentDate());
    // Queued, so the church is read once control is back in the event loop. The constructor has
    // then finished, and a message from _loadEgliseLocale has a complete screen to attach to.
    QMetaObject::invokeMethod(this, &AjouterCollecteSpecialeScreen::_loadEgliseLocale, Qt::QueuedConnection);
}

void AjouterCollecteSpecialeScreen::paintEvent(QPaintEvent*)
{
    // Only the rounded shape is filled; the four corners outside it stay unpainted so that what
    // lies behind shows through.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect(), 16, 16);
    painter.fillPath(path, theme::kPaleGround);
}

void AjouterCollecteSpecialeScreen::_loadEgliseLocale()
{
    // The church is read here once and kept for the save. The form page is shown even when no name
    // is found: the user gets the message at once, and _ajouterCollecte refuses to send for as
    // long as the name is missing.
    m_church = core::SessionChurch::current();
    m_loadingChurch = false;
    m_stack->setCurrentIndex(1);
    if (!m_church.isNamed())
        core::ui::showSnackbar(
            this, core::ui::failureSnackbar(QStringLiteral(
                      "Erreur: Nom d'église locale non trouvé. Veuillez vous connecter à nouveau.")));
}

void AjouterCollecteSpecialeScreen::setDate(const QDate& date)
{
    m_dateField->setDay(date);
}

void AjouterCollecteSpecialeScreen::_ajouterCollecte()
{
    // A save already in flight makes this a no-op, so triggering the button twice cannot record
    // the same collection twice.
    if (m_save->isBusy())
        return;
    // Field rules run first, and a failure ends the attempt before the button turns busy, so
    // nothing has to be undone. The date is checked through its trimmed text, which means that
    // blanks alone count as empty.
    core::ui::FormRules rules;
    rules
        .add(m_montant, core::ui::textOf(m_montant),
             core::ui::AmountField::rulesOf(
                 m_montant->edit(), QStringLiteral("Veuillez entrer le montant collecté."),
                 QStringLiteral("Veuillez entrer un nombre valide (ex: 150 000,00).")))
        .add(m_date, core::ui::trimmedTextOf(m_date),
             {core::ui::required(QStringLiteral("Veuillez sélectionner une date."))});
    if (!rules.run())
        return;
    // Must stay ahead of the call below, which dereferences m_church.name() and so needs a church
    // that is named.
    if (!m_church.isNamed()) {
        core::ui::showSnackbar(
            this, core::ui::failureSnackbar(QStringLiteral(
                      "Impossible d'ajouter: Nom d'église locale manquant. Veuillez vous connecter.")));
        return;
    }
    m_save->setBusy(true);
    // The text is parsed again into a Money, since the rules only judge it and return no value. If
    // parsing gives nothing, the busy state has to be lifted before returning, or the guard at the
    // top would turn down every later click.
    const std::optional<core::format::Money> montant = core::ui::AmountField::amountOf(m_montant->edit());
    if (!montant) {
        core::ui::showSnackbar(this, core::ui::failureSnackbar(QStringLiteral(
                                         "Erreur: Montant invalide après nettoyage. Impossible d'envoyer.")));
        m_save->setBusy(false);
        return;
    }
    // The comment is trimmed, so one made of spaces goes out as an empty text. The reply comes
    // back in the lambda, after this method has returned.
    collectes::saveCollecte(
        *m_church.name(), *montant, m_dateField->day().value_or(QDate()), m_commentaire->text().trimmed(),
        this, [this](const core::Outcome<shared::ActionReply>& outcome) {
            // Cleared before the outcome is looked at, so that the button is usable again after a
            // failure as well as after a success.
            m_save->setBusy(false);
            if (outcome) {
                // Saved: a message that is not a text does not make it a failure.
                core::ui::showSnackbar(
                    this, core::ui::successSnackbar(outcome.value().message.value_or(QStringLiteral(
                                                        "Collecte spéciale ajoutée avec succès!")),
                                                    2000));
                // The lookup may find no dialog around the screen, in which case the message alone
                // reports the save and there is nothing to close.
                if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
                    dialog->finish(QVariant(true));
                return;
            }
            // Built at the first failure and reused afterwards. That works because its lambdas
            // capture nothing, neither this screen nor the problem at hand.
            static const core::FailureTexts texts{
                .general = QStringLiteral("Erreur lors de l'ajout de la collecte spéciale."),
                .status = [](const core::Problem&) { return QStringLiteral("Erreur serveur"); },
                .otherwise =
                    [](const core::Problem&) {
                        return QStringLiteral(
                            "Erreur réseau ou inattendue. Vérifiez votre connexion et l'URL du serveur.");
                    },
                .write = true,
            };
            const core::Problem& problem = outcome.problem();
            // A refusal in its own words is shown as long as any snackbar; the page's own texts longer.
            core::ui::showSnackbar(this, problem.refusedInWords()
                                             ? core::ui::failureSnackbar(texts.text(problem))
                                             : core::ui::failureSnackbar(texts.text(problem), 5000));
            // The dialog is told of the failed write but not finished, so the user can correct the
            // entry or try again from the same form.
            core::ui::OverlayDialog::noteWriteFailure(this, problem);
        });
}

} // namespace finances
