/*
 * Builds the form for one entry of tithes and offerings and carries out its save. The church name
 * is fetched by a queued call once the constructor has returned. A click on the button then passes
 * three gates in order, no save under way, valid fields, a named church, before a request goes
 * out. The reply frees the button; success empties the fields and finishes the surrounding dialog,
 * while failure leaves the input in place and tells the reason in a snackbar.
 */
#include "finances/EnregistrementDimesOffrandesContent.h"

#include "finances/DimesOffrandesApi.h"
#include "finances/FinanceKit.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AmountField.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace finances {

namespace {

const QString kDimesFormMissingChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

// Tithes and offerings are whole francs, zero allowed.
constexpr core::ui::AmountTerms kTitheAmountTerms{.wholeFrancs = true};

} // namespace

EnregistrementDimesOffrandesContent::EnregistrementDimesOffrandesContent(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EnregistrementDimesOffrandesContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    m_date = new FinanceField(QStringLiteral("Date (AAAA-MM-JJ)"), QStringLiteral("calendar_today"),
                              core::theme::kBlueDark, this);
    m_date->setObjectName(QStringLiteral("dateField"));
    m_date->setIconAtEnd();
    // No initial day is passed, so the picker opens on the current day. The options are made anew
    // at each opening, which keeps that day right in a form left open past midnight. The choice
    // runs from 1 January 2000 to 1 January 2050.
    m_dateField = m_date->makeDateField([] {
        return financeDateOptions(core::theme::kBlueDeep, std::nullopt, QDate(2000, 1, 1), QDate(2050, 1, 1));
    });
    // A picked day goes through the public setDate, so the picker and a caller that sets the date
    // share one path.
    connect(m_dateField, &core::ui::DateField::picked, this, &EnregistrementDimesOffrandesContent::setDate);
    column->addWidget(m_date);

    // The amount field is created without a parent; FinanceField puts it into its own box, which
    // then owns and deletes it.
    m_dimes = new FinanceField(QStringLiteral("Montant des Dîmes"), QStringLiteral("attach_money"),
                               core::theme::kBlueDark, this, new core::ui::AmountField(kTitheAmountTerms));
    m_dimes->setObjectName(QStringLiteral("dimesField"));
    m_dimes->setPrefix(QStringLiteral("FCFA "));
    m_dimes->setIconAtEnd();
    column->addWidget(m_dimes);

    m_offrandes =
        new FinanceField(QStringLiteral("Montant des Offrandes"), QStringLiteral("savings"),
                         core::theme::kBlueDark, this, new core::ui::AmountField(kTitheAmountTerms));
    m_offrandes->setObjectName(QStringLiteral("offrandesField"));
    m_offrandes->setPrefix(QStringLiteral("FCFA "));
    m_offrandes->setIconAtEnd();
    column->addWidget(m_offrandes);

    core::ui::FilledButtonLook look;
    look.font = core::theme::font(core::theme::kPoppins, 16, QFont::Bold);
    look.background = core::theme::kGreen600;
    look.radius = 12;
    look.fixedHeight = 50;
    m_save = new core::ui::FilledButton(QStringLiteral("Enregistrer"), look, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this,
            &EnregistrementDimesOffrandesContent::_enregistrerDimesOffrandes);
    column->addSpacing(6);
    column->addWidget(m_save);

    // Queued, so it runs from the event loop after construction. Until then m_church keeps its
    // loading() value. With `this` as the receiver, Qt drops the call if the form is destroyed
    // first.
    QMetaObject::invokeMethod(this, &EnregistrementDimesOffrandesContent::_recupererNomEgliseDepuisPrefs,
                              Qt::QueuedConnection);
}

// The one place that replaces the loading() value. The constructor queues it once, so the form
// keeps the church it finds here.
void EnregistrementDimesOffrandesContent::_recupererNomEgliseDepuisPrefs()
{
    m_church = core::SessionChurch::current();
    core::diag(QStringLiteral("Église locale récupérée: ") +
               m_church.sessionText().value_or(QStringLiteral("null")));
}

void EnregistrementDimesOffrandesContent::setDate(const QDate& date)
{
    m_dateField->setDay(date);
}

// The order of the steps matters: the field rules come before the church check, so a user with
// both problems is told of the fields first, and nothing is marked busy until every check has
// passed.
void EnregistrementDimesOffrandesContent::_enregistrerDimesOffrandes()
{
    // A second click while a save is under way does nothing, so the same entry is not posted
    // twice.
    if (m_save->isBusy())
        return;
    core::ui::FormRules rules;
    rules
        .add(m_date, core::ui::textOf(m_date),
             {core::ui::required(QStringLiteral("Veuillez sélectionner la date."))})
        .add(m_dimes, core::ui::textOf(m_dimes),
             core::ui::AmountField::rulesOf(m_dimes->edit(),
                                            QStringLiteral("Veuillez entrer le montant des dîmes."),
                                            QStringLiteral("Veuillez entrer un nombre valide.")))
        .add(m_offrandes, core::ui::textOf(m_offrandes),
             core::ui::AmountField::rulesOf(m_offrandes->edit(),
                                            QStringLiteral("Veuillez entrer le montant des offrandes."),
                                            QStringLiteral("Veuillez entrer un nombre valide.")));
    if (!rules.run())
        return;
    // Never a save for no church or a shell's placeholder: the backend would file it under none.
    if (!m_church.isNamed()) {
        core::ui::showSnackbar(this, core::ui::failureSnackbar(kDimesFormMissingChurch));
        return;
    }
    // The optionals are dereferenced without a test because the amount rules have just passed on
    // these same inputs. Read above rules.run(), an empty or malformed amount would be an empty
    // optional.
    const core::format::Money dimes = *core::ui::AmountField::amountOf(m_dimes->edit());
    const core::format::Money offrandes = *core::ui::AmountField::amountOf(m_offrandes->edit());
    core::diag(QStringLiteral("Église: ") + *m_church.name());
    core::diag(QStringLiteral("Date: ") + m_date->text());
    core::diag(QStringLiteral("Dîmes: ") + dimes.decimalText() + QStringLiteral(", Offrandes: ") +
               offrandes.decimalText());
    // Set after the last early return: a busy state set sooner would stay on after a failed check,
    // since only the reply's callback ends it.
    m_save->setBusy(true);
    const QDate date = m_dateField->day().value_or(QDate());
    dimes::saveDimesOffrandes(
        date, dimes, offrandes, *m_church.name(), this,
        [this](const core::Outcome<shared::ActionReply>& outcome) {
            // Comes before the outcome is examined, so a failed save also gives the button back
            // for another try.
            m_save->setBusy(false);
            if (outcome) {
                // Saved: a message that is not a text does not make it a failure.
                core::ui::showSnackbar(this, core::ui::successSnackbar(outcome.value().message.value_or(
                                                 QStringLiteral("Enregistrement réussi."))));
                // Emptied even though the dialog is about to finish: where the form has no
                // surrounding dialog, it stays on screen ready for the next entry.
                m_date->setText(QString());
                m_dimes->setText(QString());
                m_offrandes->setText(QString());
                // `of` can find no dialog, hence the test. The `true` handed to finish marks the
                // entry as saved.
                if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
                    dialog->finish(QVariant(true));
                return;
            }
            // Static, so built at the first failure and then shared by every instance of the form;
            // its functions must therefore capture nothing of `this`.
            static const core::FailureTexts texts{
                .general = core::unexplainedRefusalText(),
                .refusalLeadIn = QStringLiteral("Erreur lors de l'enregistrement: "),
                .messageForm = core::MessageForm::TextOnly,
                .status =
                    [](const core::Problem&) { return QStringLiteral("Erreur de connexion au serveur"); },
                .otherwise =
                    [](const core::Problem&) { return QStringLiteral("Une erreur réseau s'est produite"); },
                .write = true,
            };
            core::ui::showSnackbar(this, core::ui::failureSnackbar(texts.text(outcome.problem())));
        });
}

} // namespace finances
