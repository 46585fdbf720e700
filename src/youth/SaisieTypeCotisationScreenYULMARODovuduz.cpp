/*
 * Builds a one-card form for a contribution type and sends it for the session church. The
 * constructor lays out the fields and then reads the church name, which a save needs. A click on
 * the save button passes through the busy guard, the field rules and the church check, in that
 * order, before the request goes out. The reply ends the busy state, then either reports the
 * failure with the fields untouched or clears the label and amount and emits the signal. The busy
 * flag and the error text are shared state, and the message label is drawn from both.
 */
#include "youth/SaisieTypeCotisationScreenYULMARODovuduz.h"

#include "youth/CotisationsApi.h"
#include "youth/YouthUi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AmountField.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/YearPicker.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

// While a save runs the button takes no click and says so: a small white ring before "Ajout en cours...".
core::ui::FilledButtonLook typeEntrySaveLook()
{
    // The colours and sizes here serve both states of the button: the icon for the idle one, the
    // ring and busy text for the running one.
    core::ui::FilledButtonLook look;
    look.font = theme::font(theme::kPoppins, 14, QFont::Medium);
    look.background = theme::kPrimary;
    look.hover = theme::kPrimary.darker(110);
    // A lighter fill, so that the white ring and text still read on the disabled button.
    look.disabled = theme::kPrimary.lighter(140);
    look.radius = 10;
    look.minimumSize = QSize(0, 48);
    look.padding = QMargins(20, 0, 20, 0);
    look.icon = QStringLiteral("add");
    look.iconSize = 20;
    look.busyText = QStringLiteral("Ajout en cours...");
    // The busy indent below is the ring's 20 plus its gap of 10, so change the three values
    // together.
    look.ringDiameter = 20;
    look.ringStroke = 2;
    look.ringGap = 10;
    look.busyIndent = 30; // the ring and the text together stand in the middle
    return look;
}

// Gives nothing for text that is not a whole number in the 64-bit range, so callers can tell a bad
// entry from a real 0: "2024" gives 2024, while "20x4" and an empty text give no value.
std::optional<qint64> typeEntryWholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

SaisieTypeCotisationScreenYULMARODovuduz::SaisieTypeCotisationScreenYULMARODovuduz(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SaisieTypeCotisationScreenYULMARODovuduz"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("typeEntryBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bar, so the fill does not become a rule for the label inside it.
    bar->setStyleSheet(QStringLiteral("#typeEntryBar { background: %1; }").arg(theme::kPrimary.name()));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 12, 16, 12);
    barRow->addWidget(core::ui::plainLabel(QStringLiteral("Retour"),
                                           theme::font(theme::kPoppins, 20, QFont::Medium), Qt::white, bar));
    column->addWidget(bar);

    auto* card = new core::ui::ElevatedCard(core::ui::CardLook{}, 0, this);
    auto* fields = new QVBoxLayout(card);
    fields->setContentsMargins(24, 24, 24, 24);
    fields->setSpacing(16);
    auto* heading =
        core::ui::plainLabel(QStringLiteral("Ajouter un nouveau type de cotisation"),
                             theme::font(theme::kPoppins, 20, QFont::DemiBold), theme::kPrimary, card);
    heading->setWordWrap(true);
    fields->addWidget(heading);
    // Read once for both the example in the hint and the starting value, so the two agree.
    const QString year = QString::number(QDate::currentDate().year());
    m_libelle = new core::ui::OutlinedField(QStringLiteral("Libellé du type de cotisation"),
                                            QStringLiteral("Ex: Dîme, Offrande, Action de grâce"),
                                            QStringLiteral("label"), {}, card);
    m_libelle->setObjectName(QStringLiteral("libelleField"));
    fields->addWidget(m_libelle);
    m_montant = new core::ui::OutlinedField(QStringLiteral("Montant (FCFA)"), QStringLiteral("Ex: 1000"),
                                            QStringLiteral("payments"), {}, card);
    m_montant->setObjectName(QStringLiteral("montantField"));
    // This edit is later read through the same helper, for its rules and for its value, so the
    // form deals in whole francs from typing to sending.
    core::ui::AmountField::install(m_montant->edit(), {.wholeFrancs = true});
    fields->addWidget(m_montant);
    m_annee = new core::ui::OutlinedField(QStringLiteral("Année"), QStringLiteral("Ex: ") + year,
                                          QStringLiteral("calendar_today"), {}, card);
    m_annee->setObjectName(QStringLiteral("anneeField"));
    m_annee->setText(year);
    // The year is picked in a dialog, which writes its choice back into this edit as text; the
    // save then parses that text again.
    new core::ui::CustomPickerField(m_annee->edit(), m_annee, [this] { _selectYear(); });
    fields->addWidget(m_annee);
    m_save = new core::ui::FilledButton(QStringLiteral("Ajouter le type de cotisation"), typeEntrySaveLook(),
                                        card);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this,
            &SaisieTypeCotisationScreenYULMARODovuduz::_ajouterTypeCotisation);
    fields->addWidget(m_save);
    m_message = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 14), theme::kRed, card);
    m_message->setObjectName(QStringLiteral("formMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    fields->addWidget(m_message);
    // The stretch of 1 gives the scrolling body the height left under the bar.
    column->addWidget(core::ui::centredScrollBody(card, 700, QMargins(16, 16, 16, 16), this), 1);

    // Comes last because it ends by updating the message label, which must exist by then.
    _loadEgliseLocale();
}

// The name is read once, as the page is built. Without one the error stands under the button from
// the start, and a save stops at its own church check.
void SaisieTypeCotisationScreenYULMARODovuduz::_loadEgliseLocale()
{
    m_egliseLocale = core::SessionChurch::current().name();
    if (!m_egliseLocale)
        m_errorMessage = QStringLiteral("Nom d'église locale non trouvé. Veuillez vous connecter.");
    showMessage();
}

// Call this after a change to the error text or to the busy flag, since it reads both. The text is
// kept while a save runs and is merely hidden, so it can come back afterwards.
void SaisieTypeCotisationScreenYULMARODovuduz::showMessage()
{
    m_message->setText(m_errorMessage.value_or(QString()));
    m_message->setVisible(m_errorMessage.has_value() && !m_busy);
}

void SaisieTypeCotisationScreenYULMARODovuduz::_selectYear()
{
    // The choice runs from ten years back to five ahead: in 2024, from 2014 to 2029. This is
    // narrower than the 1900 to 2100 that the save accepts.
    const int current = QDate::currentDate().year();
    core::ui::YearPickerOptions options;
    options.firstYear = current - 10;
    options.lastYear = current + 5;
    // Text that is not a number opens the picker on the current year.
    options.selectedYear = typeEntryWholeNumber(m_annee->text()).value_or(current);
    options.primary = theme::kPrimary;
    const QWidget* window = this->window();
    // Takes 30% of the window's width and half its height, with floors of 280 and 300. A window of
    // 1200 by 800 gives 360 by 400; one of 800 by 500 gives 280 by 300.
    options.size = QSize(qMax(280, int(window->width() * 0.3)), qMax(300, int(window->height() * 0.5)));
    // The picker answers later, when the page may be gone; the guarded pointer is then null and
    // the choice is dropped. An answer without a year leaves the field as it was.
    QPointer<SaisieTypeCotisationScreenYULMARODovuduz> self(this);
    core::ui::showYearPicker(this, options, [self](std::optional<int> year) {
        if (self && year)
            self->m_annee->setText(QString::number(*year));
    });
}

void SaisieTypeCotisationScreenYULMARODovuduz::setBusy(bool busy)
{
    // Set before the message is refreshed, because its visibility depends on this flag.
    m_busy = busy;
    // A second click cannot send the same type twice.
    m_save->setBusy(busy);
    showMessage();
}

// Checks run from cheapest to last needed, and nothing changes on the page's busy state until all
// have passed. From there the reply handler is what makes the form usable again.
void SaisieTypeCotisationScreenYULMARODovuduz::_ajouterTypeCotisation()
{
    if (m_busy)
        return;
    core::ui::FormRules rules;
    rules
        .add(m_libelle, core::ui::textOf(m_libelle),
             {core::ui::required(QStringLiteral("Veuillez entrer un libellé"))})
        .add(m_montant, core::ui::textOf(m_montant),
             core::ui::AmountField::rulesOf(m_montant->edit(), QStringLiteral("Veuillez entrer un montant"),
                                            QStringLiteral("Veuillez entrer un nombre entier valide")))
        .add(m_annee, core::ui::textOf(m_annee),
             {core::ui::required(QStringLiteral("Veuillez entrer une année")),
              core::ui::rule(
                  [](const QString& text) {
                      // The test for a value comes first, so the range check never reads an empty
                      // optional. Both ends count: 1900 and 2100 pass, 1899 and 2101 do not.
                      const std::optional<qint64> year = typeEntryWholeNumber(text);
                      return year && *year >= 1900 && *year <= 2100;
                  },
                  QStringLiteral("Veuillez entrer une année valide (ex: 2024)"))});
    // The request below dereferences the parsed amount and year without a further test. It relies
    // on the rules having passed, so loosening a rule means handling an empty value there.
    if (!rules.run())
        return;
    if (!m_egliseLocale) {
        core::ui::showSnackbar(
            this,
            core::ui::plainSnackbar(
                QStringLiteral("Nom d'église locale manquant. Impossible d'ajouter le type de cotisation."),
                theme::kRedBright));
        return;
    }
    // Goes busy before the request is sent, so the state is already right if a reply comes at
    // once.
    setBusy(true);
    m_errorMessage.reset();
    showMessage();
    // The reply handler holds the page through a guarded pointer, as the page can be destroyed
    // while the request runs.
    QPointer<SaisieTypeCotisationScreenYULMARODovuduz> self(this);
    cotisations::addTypeCotisation(
        m_libelle->text(), *core::ui::AmountField::amountOf(m_montant->edit()), *m_egliseLocale,
        *typeEntryWholeNumber(m_annee->text()), this, [self](const core::Outcome<Verdict>& outcome) {
            if (!self)
                return;
            // Done ahead of the success test, so both outcomes free the button.
            self->setBusy(false);
            if (!outcome) {
                // Built at the first failure and reused afterwards; it holds fixed texts and
                // nothing of this page.
                static const core::FailureTexts texts{
                    .general = QStringLiteral("Échec de l'ajout du type de cotisation."),
                    .messageForm = core::MessageForm::TextOnly,
                    .otherwise =
                        [](const core::Problem&) {
                            return QStringLiteral("Erreur réseau ou inattendue lors de l'ajout.");
                        },
                    .write = true,
                };
                // The log gets the cause of the problem, while the user gets the text chosen from
                // the table above.
                core::diag(QStringLiteral("Erreur lors de l'ajout du type de cotisation: ") +
                           core::problemCause(outcome.problem()));
                core::ui::showSnackbar(
                    self, core::ui::plainSnackbar(texts.text(outcome.problem()), theme::kRedBright));
                core::ui::OverlayDialog::noteWriteFailure(self, outcome.problem());
                return;
            }
            // The reply's own message wins; the fixed sentence stands in when there is none.
            core::ui::showSnackbar(self, core::ui::successSnackbar(outcome.value().message.value_or(
                                             QStringLiteral("Type de cotisation ajouté avec succès."))));
            // Label and amount are emptied for the next type. The year stays, so several types of
            // one year can be entered in a row.
            self->m_libelle->setText(QString());
            self->m_montant->setText(QString());
            // Emitted last, with the form already idle and cleared, so a slot sees the finished
            // state and nothing here touches the page after it.
            emit self->saved();
        });
}

} // namespace youth
