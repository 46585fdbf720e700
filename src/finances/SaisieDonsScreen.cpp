/*
 * Builds the donation entry form and sends its content to the server. The constructor lays out a
 * title bar, a scrolling form and a footer, sets today's date and queues the reading of the
 * session church. Saving goes through the busy check, the field rules and the church check in that
 * order, and only then fills a NouveauDon and starts the request. The reply either clears the form
 * and finishes the surrounding dialog, or shows the reason for the failure and leaves the entries
 * in place.
 */
#include "finances/SaisieDonsScreen.h"

#include "finances/DonsApi.h"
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
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace finances {

namespace theme = core::theme;

namespace {

} // namespace

SaisieDonsScreen::SaisieDonsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SaisieDonsScreen"));
    // No margins or spacing, so the bar and the footer touch the widget's edges and their rounded
    // corners fall on its own.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("saisieDonAppBar"));
    appBar->setAttribute(Qt::WA_StyledBackground);
    // The selector names the object so that the gradient does not spread to the button and label
    // inside. theme::sheet handles the $ colour first, then arg fills %1.
    appBar->setStyleSheet(
        theme::sheet(QStringLiteral("#saisieDonAppBar { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                    "stop:0 %1, stop:1 $indigo600); border-top-left-radius: 20px; "
                                    "border-top-right-radius: 20px; }"))
            .arg(theme::kIndigo900.name()));
    auto* barRow = new QHBoxLayout(appBar);
    barRow->setContentsMargins(8, 10, 48, 10);
    barRow->addWidget(core::ui::dialogBackButton(this, appBar));
    QLabel* title = core::ui::plainLabel(QStringLiteral("Enregistrer un Nouveau Don"),
                                         theme::font(theme::kPoppins, 19, QFont::Bold), Qt::white, appBar);
    title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(title, 1);
    column->addWidget(appBar);

    auto* form = new QWidget(this);
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(24, 20, 24, 20);
    fields->setSpacing(14);
    m_date = new FinanceField(QStringLiteral("Date du don"), QStringLiteral("calendar_today"),
                              theme::kIndigo900, form);
    m_date->setObjectName(QStringLiteral("dateField"));
    // The lambda reaches m_dateField through this when it is called, not when it is created, so it
    // must not run before this assignment is done. The calendar then opens with the field's
    // current day.
    m_dateField = m_date->makeDateField([this] {
        return financeDateOptions(theme::kIndigo900, m_dateField->day(), QDate(2000, 1, 1),
                                  QDate(2050, 1, 1));
    });
    // Picking the day already shown changes nothing. An empty field compares unequal to any day,
    // so a first pick is accepted.
    connect(m_dateField, &core::ui::DateField::picked, this, [this](const QDate& day) {
        if (day != m_dateField->day())
            setDate(day);
    });
    fields->addWidget(m_date);
    // The edit inside has to stay an AmountField, since _enregistrerDon hands it to
    // AmountField::rulesOf and AmountField::amountOf.
    m_valeur = new FinanceField(QStringLiteral("Valeur du don (FCFA)"), QStringLiteral("attach_money"),
                                theme::kIndigo900, form,
                                new core::ui::AmountField(core::ui::AmountTerms{.wholeFrancs = true}));
    m_valeur->setObjectName(QStringLiteral("valeurField"));
    fields->addWidget(m_valeur);
    m_nature = new FinanceField(QStringLiteral("Nature du don (ex: Argent, Matériel)"),
                                QStringLiteral("category"), theme::kIndigo900, form);
    m_nature->setObjectName(QStringLiteral("natureField"));
    fields->addWidget(m_nature);
    m_donateur = new FinanceField(QStringLiteral("Nom du donateur (Optionnel)"), QStringLiteral("person"),
                                  theme::kIndigo900, form);
    m_donateur->setObjectName(QStringLiteral("donateurField"));
    fields->addWidget(m_donateur);
    m_commentaire = new FinanceField(QStringLiteral("Commentaire (Optionnel)"), QStringLiteral("comment"),
                                     theme::kIndigo900, form, nullptr, 4);
    m_commentaire->setObjectName(QStringLiteral("commentaireField"));
    fields->addWidget(m_commentaire);
    core::ui::FilledButtonLook look;
    look.font = theme::font(theme::kPoppins, 16, QFont::Bold);
    look.background = theme::kGreen;
    look.radius = 12;
    look.fixedHeight = 50;
    look.icon = QStringLiteral("save");
    look.iconSize = 22;
    m_save = new core::ui::FilledButton(QStringLiteral("Enregistrer le Don"), look, form);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this, &SaisieDonsScreen::_enregistrerDon);
    fields->addWidget(m_save);
    fields->addStretch(1);
    // Only the form scrolls: it takes the stretch of the column, while the title bar and the
    // footer stay in view.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(form);
    scroll->setStyleSheet(core::ui::transparentScrollAreaStyle() + core::ui::thinScrollBarStyle());
    column->addWidget(scroll, 1);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("saisieDonFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(
        QStringLiteral("#saisieDonFooter { background: %1; border-bottom-left-radius: 20px; "
                       "border-bottom-right-radius: 20px; }")
            .arg(theme::kIndigo900.name()));
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 8, 16, 8);
    footerRow->addStretch(1);
    auto* footerIcon = new QLabel(footer);
    footerIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("volunteer_activism"), 16, Qt::white, devicePixelRatioF()));
    footerRow->addWidget(footerIcon);
    footerRow->addWidget(core::ui::plainLabel(QStringLiteral("© TAVIRO - Tous droits réservés"),
                                              theme::font(theme::kPoppins, 12), Qt::white, footer));
    footerRow->addStretch(1);
    column->addWidget(footer);

    setDate(QDate::currentDate());
    // Queued on this object, so it runs from the event loop once the constructor has returned, and
    // is dropped if the screen is destroyed first.
    QMetaObject::invokeMethod(this, &SaisieDonsScreen::_recupererEgliseLocale, Qt::QueuedConnection);
}

void SaisieDonsScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The radius of 20 matches the top corners of the title bar and the bottom corners of the
    // footer; change the three together or the green will show past them.
    path.addRoundedRect(rect(), 20, 20);
    painter.fillPath(path, theme::kGreen50);
}

void SaisieDonsScreen::_recupererEgliseLocale()
{
    // _enregistrerDon works from this stored church and does not read the session again when
    // saving.
    m_church = core::SessionChurch::current();
    core::diag(QStringLiteral("Église locale récupérée dans _recupererEgliseLocale: ") +
               m_church.sessionText().value_or(QStringLiteral("null")));
}

void SaisieDonsScreen::setDate(const QDate& date)
{
    m_dateField->setDay(date);
}

void SaisieDonsScreen::_enregistrerDon()
{
    // The button stays busy from just before the request until its reply, so a second click in
    // between cannot record the donation twice.
    if (m_save->isBusy())
        return;
    core::ui::FormRules rules;
    // Donor and comment have no rule here because they are optional; they are sent even when
    // empty.
    rules
        .add(m_date, core::ui::textOf(m_date),
             {core::ui::required(QStringLiteral("Veuillez sélectionner la date du don"))})
        .add(m_valeur, core::ui::textOf(m_valeur),
             core::ui::AmountField::rulesOf(m_valeur->edit(),
                                            QStringLiteral("Veuillez entrer la valeur du don"),
                                            QStringLiteral("Veuillez entrer un nombre valide")))
        .add(m_nature, core::ui::textOf(m_nature),
             {core::ui::required(QStringLiteral("Veuillez entrer la nature du don"))});
    // A failed rule stops here, before any request is made.
    if (!rules.run())
        return;
    // Checked after the fields, so a user with both problems sees the field errors first. It also
    // guards the dereference of name() below.
    if (!m_church.isNamed()) {
        core::ui::showSnackbar(
            this,
            core::ui::floatingSnackbar(
                QStringLiteral("Nom de l'église non disponible. Veuillez vous reconnecter."), theme::kRed));
        return;
    }
    dons::NouveauDon don;
    // Dereferenced without a test: this counts on the amount rules above having accepted the text.
    // Loosening those rules means testing for a missing amount here.
    don.valeur = *core::ui::AmountField::amountOf(m_valeur->edit());
    don.nature = m_nature->text();
    don.eglise_locale = *m_church.name();
    don.commentaire = m_commentaire->text();
    don.donateur = m_donateur->text();
    // The required rule on the date text comes first, so the null date is only a fallback for a
    // field without a day.
    don.dateDon = m_dateField->day().value_or(QDate());
    m_save->setBusy(true);
    dons::saveDon(don, this, [this](const core::Outcome<shared::ActionReply>& outcome) {
        // Released before the outcome is looked at, so the form can be used again after a failure
        // as well as a success.
        m_save->setBusy(false);
        if (outcome) {
            core::ui::showSnackbar(this, core::ui::floatingSnackbar(
                                             QStringLiteral("Don enregistré avec succès !"), theme::kGreen));
            // The date is left out of this loop because it goes back to today rather than to
            // blank, as on opening.
            for (FinanceField* field : {m_valeur, m_nature, m_commentaire, m_donateur})
                field->setText(QString());
            setDate(QDate::currentDate());
            // Outside an overlay dialog there is nothing to finish, and the emptied form stays
            // open for the next donation. Inside one, true is the result handed to finish.
            if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
                dialog->finish(QVariant(true));
            return;
        }
        // Shared by every failed save, as the lambdas capture nothing. If statusText() gives 500,
        // the user reads "Erreur de connexion au serveur: Code 500".
        static const core::FailureTexts texts{
            .general = QStringLiteral("Une erreur inconnue s'est produite"),
            .refusalLeadIn = QStringLiteral("Erreur lors de l'enregistrement: "),
            .status =
                [](const core::Problem& p) {
                    return QStringLiteral("Erreur de connexion au serveur: Code ") + p.statusText();
                },
            .otherwise =
                [](const core::Problem& p) {
                    return QStringLiteral("Une erreur réseau ou inattendue s'est produite: ") +
                           (p.errorText.isEmpty() ? p.description : p.errorText);
                },
            .write = true,
        };
        const core::Problem& problem = outcome.problem();
        const QString text = texts.text(problem);
        core::diag(QStringLiteral("Erreur lors de l'enregistrement du don: ") + text);
        // The dialog receives the whole problem, not just the text shown. It is not finished on
        // this path, so the user can correct the entries and try again.
        core::ui::OverlayDialog::noteWriteFailure(this, problem);
        core::ui::showSnackbar(this, core::ui::floatingSnackbar(text, theme::kRed));
    });
}

} // namespace finances
