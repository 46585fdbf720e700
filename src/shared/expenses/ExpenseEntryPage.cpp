/*
 * Shows the form that records one expense and sends it to the family's save endpoint. The
 * constructor builds the widgets with the busy view in front; a deferred call then reads the
 * session church and requests its categories, whose arrival replaces the category field and
 * reveals the form. Saving checks the amount, the date and the category, copies the fields into a
 * request and shows the busy view until the reply. A good save empties the form and finishes the
 * surrounding dialog with true, which has the expense list read again; a failed one leaves the
 * typed values in place.
 */
#include "shared/expenses/ExpenseEntryPage.h"

#include "shared/PageKit.h"
#include "shared/expenses/ExpenseApi.h"

#include "core/AppContext.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/format/PlainText.h"
#include "core/session/ChurchName.h"
#include "core/ui/AmountField.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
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
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;

namespace {

} // namespace

ExpenseEntryPage::ExpenseEntryPage(ExpenseEntrySetup setup, QWidget* parent)
    : core::ui::DialogCard(12, Qt::white, parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("depenseFormBar"));
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("#depenseFormBar { background: %1; border-top-left-radius: 12px;"
                                      " border-top-right-radius: 12px; }")
                           .arg(theme::kRed800.name()));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 16, 0);
    barRow->addWidget(core::ui::dialogBackButton(this, bar));
    barRow->addWidget(core::ui::plainLabel(QStringLiteral("Ajouter une Dépense"),
                                           theme::font(theme::kPoppins, 20, QFont::Medium), Qt::white, bar));
    column->addWidget(bar);

    // Page 0 is the scrolled form and page 1 the progress ring, by the order of the addWidget
    // calls below. setBusy picks them by these numbers, so the order must stay.
    m_body = new QStackedWidget(this);
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The slim bar of every form's scroll area.
    scroll->setStyleSheet(core::ui::thinScrollBarStyle());
    auto* form = new QWidget(scroll);
    form->setObjectName(QStringLiteral("depenseForm"));
    auto* fields = new QVBoxLayout(form);
    fields->setContentsMargins(24, 24, 24, 24);
    fields->setSpacing(18);
    core::ui::OutlinedFieldStyle style;
    style.radius = 10;
    // Copied after the radius is set, so the amount field keeps the common corners and differs in
    // its icon colour alone.
    core::ui::OutlinedFieldStyle amountStyle = style;
    amountStyle.iconColor = theme::kRed;
    m_montantController = new core::ui::OutlinedField(QStringLiteral("Montant de la Dépense (FCFA)"),
                                                      QStringLiteral("Ex: 50 000,00"),
                                                      QStringLiteral("money"), amountStyle, form);
    m_montantController->setObjectName(QStringLiteral("montantField"));
    // Installed on the inner line edit, the same one that _ajouterDepense later hands to rulesOf
    // and amountOf.
    core::ui::AmountField::install(m_montantController->edit());
    fields->addWidget(m_montantController);
    m_dateController = new core::ui::OutlinedField(QStringLiteral("Date de la Dépense"), QString(),
                                                   QStringLiteral("calendar_today"), style, form);
    m_dateController->setObjectName(QStringLiteral("dateField"));
    // The options come from a function, so the chosen day and today's date are read when the
    // picker asks for them, not when the form is built. The range runs from 1 January 2020 to
    // today: an expense cannot be dated in the future.
    auto* date = new core::ui::DateField(m_dateController->edit(), m_dateController, [this] {
        core::ui::DatePickerOptions options;
        options.initialDate = m_selectedDate.isValid() ? m_selectedDate : QDate::currentDate();
        options.firstDate = QDate(2020, 1, 1);
        options.lastDate = QDate::currentDate();
        options.primary = theme::kRed800;
        return options;
    });
    // m_selectedDate is what a save sends; the field's text is written from it and is not read
    // back as a date.
    connect(date, &core::ui::DateField::picked, this, [this](const QDate& day) {
        m_selectedDate = day;
        showDate();
    });
    fields->addWidget(m_dateController);
    // Keeps the category field's place between date and comment, so that buildCategoryField can
    // swap the field without disturbing the order.
    m_typeSlot = new QVBoxLayout;
    fields->addLayout(m_typeSlot);
    // Builds a field without choices for now, so that m_typeField is set even if the categories do
    // not arrive.
    buildCategoryField();
    m_commentaireController = new TextAreaField(QStringLiteral("Commentaire (Facultatif)"),
                                                QStringLiteral("Notes supplémentaires sur la dépense"),
                                                QStringLiteral("comment"), m_setup.commentLines, form);
    m_commentaireController->setObjectName(QStringLiteral("commentaireField"));
    fields->addWidget(m_commentaireController);
    core::ui::IconTextLook look;
    look.background = theme::kRed800;
    look.minimumHeight = 50;
    m_save = core::ui::iconTextButton(QStringLiteral("Enregistrer la Dépense"), QStringLiteral("save"), look,
                                      form);
    m_save->setObjectName(QStringLiteral("enregistrerDepenseButton"));
    connect(m_save, &QPushButton::clicked, this, &ExpenseEntryPage::_ajouterDepense);
    fields->addWidget(m_save);
    fields->addStretch(1);
    scroll->setWidget(form);
    m_body->addWidget(scroll);
    auto* busy = new QWidget(m_body);
    busy->setObjectName(QStringLiteral("busyView"));
    auto* busyRow = new QVBoxLayout(busy);
    busyRow->addWidget(new core::ui::CircularProgress(theme::kRed800, 4, 36, busy), 0, Qt::AlignCenter);
    m_body->addWidget(busy);
    column->addWidget(m_body, 1);
    // Agrees with m_isLoading, which starts as true: the ring shows until the start-up reads are
    // over.
    m_body->setCurrentIndex(1);

    // Runs from the event loop once the constructor has returned, when the opener has had time to
    // put the form in its dialog; a missing church shows a snackbar at once. With this as context,
    // the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, &ExpenseEntryPage::_loadInitialData);
}

// Replaces the whole field from m_typesDepense, so a choice made earlier is lost. It runs once
// with an empty list in the constructor and again when the categories arrive.
void ExpenseEntryPage::buildCategoryField()
{
    QStringList libelles;
    for (const expenses::ExpenseCategory& type : std::as_const(m_typesDepense))
        libelles.append(type.choiceText);
    // Deleting a widget also takes it out of its layout, so the slot holds one field after each
    // call. On the first call the pointer is null, and the delete does nothing.
    delete m_typeField;
    core::ui::ChoiceFieldLook look;
    look.style.radius = 10;
    look.labelAlwaysAbove = true;
    look.plainListView = true;
    // The choices are made from the categories' choiceText, so it is such a text, not an id, that
    // a save puts in expense.type.
    m_typeField = new core::ui::ChoiceField(QStringLiteral("Type de Dépense"), QStringLiteral("category"),
                                            core::ui::ChoiceField::sameValues(libelles), look,
                                            QStringLiteral("Sélectionnez un type de dépense"), this);
    m_typeField->setObjectName(QStringLiteral("typeDepenseField"));
    m_typeSlot->addWidget(m_typeField);
}

void ExpenseEntryPage::showDate()
{
    m_dateController->setText(core::format::frenchLongDate(m_selectedDate));
}

// Keeps the flag behind isBusy() and the page shown in step; changing one without the other would
// make isBusy() disagree with the screen.
void ExpenseEntryPage::setBusy(bool busy)
{
    m_isLoading = busy;
    m_body->setCurrentIndex(busy ? 1 : 0);
}

void ExpenseEntryPage::_loadInitialData()
{
    setBusy(true);
    m_selectedDate = QDate::currentDate();
    showDate();
    // The church has to be known first, because _chargerTypesDepense dereferences m_egliseLocale
    // without a test. Without one the form is shown all the same, its category field having no
    // choices.
    if (!_loadEgliseLocale()) {
        setBusy(false);
        return;
    }
    _chargerTypesDepense();
}

// The church is read here once and kept, so the categories and the save that follows refer to the
// same one.
bool ExpenseEntryPage::_loadEgliseLocale()
{
    m_egliseLocale = core::SessionChurch::current().name();
    if (!m_egliseLocale)
        core::ui::showSnackbar(this, core::ui::plainSnackbar(QStringLiteral(
                                         "Nom d'église locale non trouvé. Veuillez vous connecter.")));
    return m_egliseLocale.has_value();
}

void ExpenseEntryPage::_chargerTypesDepense()
{
    // The reply may come after the dialog has closed; the guarded pointer is then null and the
    // reply is dropped.
    QPointer<ExpenseEntryPage> self(this);
    expenses::listCategoryChoices(m_setup.typesPath, *m_egliseLocale, this, [self](const auto& read) {
        if (!self)
            return;
        // Lifted before the outcome is looked at, so that a failed read gives the form back too.
        self->setBusy(false);
        if (!read) {
            static const core::FailureTexts texts{
                .general = QStringLiteral("Erreur lors du chargement des types de dépense."),
                .messageForm = core::MessageForm::TextOnly,
                .status = core::fixedWords(
                    QStringLiteral("Erreur serveur lors du chargement des types de dépense:")),
                .otherwise = core::fixedWords(
                    QStringLiteral("Erreur réseau ou inattendue lors du chargement des types: ")),
            };
            core::ui::showSnackbar(self, core::ui::plainSnackbar(texts.text(read.problem())));
            return;
        }
        // Stored before the rebuild, which takes its choices from this member.
        self->m_typesDepense = read.value().categories;
        self->buildCategoryField();
    });
}

void ExpenseEntryPage::resizeEvent(QResizeEvent* event)
{
    core::ui::DialogCard::resizeEvent(event);
    // The window's width decides, not the form's: 600 px still counts as narrow, 601 as wide. A
    // form that is its own window counts as narrow.
    const bool wide = window() != this && window()->width() > 600;
    m_commentaireController->setLines(wide ? m_setup.commentLines : m_setup.narrowCommentLines);
}

void ExpenseEntryPage::_ajouterDepense()
{
    core::ui::FormRules rules;
    rules.add(m_montantController, core::ui::textOf(m_montantController),
              core::ui::AmountField::rulesOf(m_montantController->edit(),
                                             QStringLiteral("Veuillez entrer le montant de la dépense"),
                                             QStringLiteral("Veuillez entrer un nombre valide")));
    rules.add(m_dateController, core::ui::textOf(m_dateController),
              {core::ui::required(QStringLiteral("Veuillez sélectionner une date"))});
    rules.add(m_typeField, core::ui::choiceOf(m_typeField),
              {core::ui::required(QStringLiteral("Veuillez sélectionner un type de dépense"))});
    // The dereferences of the amount and the category further down rely on these rules having
    // passed; neither is tested again.
    if (!rules.run())
        return;
    // Tested after the fields, so a form with errors shows those before it mentions the church.
    if (!m_egliseLocale) {
        core::ui::showSnackbar(this, core::ui::plainSnackbar(m_setup.noChurchOnSave));
        return;
    }
    setBusy(true);
    expenses::NewExpense expense;
    expense.church = *m_egliseLocale;
    expense.montant = *core::ui::AmountField::amountOf(m_montantController->edit());
    expense.date = m_selectedDate;
    expense.commentaire = m_commentaireController->text();
    expense.type = *m_typeField->value();
    // The step functions below use self without a test: the reply handler checks it once, before
    // it passes them to reportWrite.
    QPointer<ExpenseEntryPage> self(this);
    // Static, so the failureText function below can use it without capturing it, long after this
    // method has returned.
    static const core::FailureTexts texts{
        .general = QStringLiteral("Échec de l'ajout de la dépense."),
        .messageForm = core::MessageForm::TextOnly,
        .status = [](const core::Problem&) { return QStringLiteral("Erreur serveur"); },
        .otherwise =
            [](const core::Problem& p) {
                return core::format::joined(
                    {QStringLiteral("Erreur lors de la communication avec l'API: "), core::failureWords(p)});
            },
    };
    const core::ui::WriteSteps<ActionReply> steps{
        .kind = core::ui::WriteKind::Save,
        .succeeded =
            [self](const ActionReply& reply) {
                core::ui::showSnackbar(self, core::ui::plainSnackbar(reply.message.value_or(
                                                 QStringLiteral("Dépense ajoutée avec succès."))));
                // Emptied even though the dialog is about to close: a form shown without one stays
                // open, ready for the next expense.
                self->m_montantController->setText(QString());
                self->m_commentaireController->setText(QString());
                self->m_selectedDate = QDate::currentDate();
                self->showDate();
                self->m_typeField->setValue(std::nullopt);
                // Comes last, since it ends the dialog the form lives in. The true result is what
                // makes the list page reload.
                if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(self))
                    dialog->finish(QVariant(true));
            },
        .failureText = [](const core::Problem& problem) { return texts.text(problem); },
        .sayFailure =
            [self](const QString& text, const core::Problem& problem) {
                core::ui::showSnackbar(self, core::ui::plainSnackbar(text));
                // Closed whichever way, the form has the list read again.
                core::ui::OverlayDialog::noteWriteFailure(self, problem);
            },
        // The snackbar asks to check the list: the list behind is read again at once.
        .reload = [self] { emit self->mayHaveBeenSaved(); },
    };
    // The steps are captured by copy, as the local ones are gone by the time the reply arrives.
    expenses::saveExpense(m_setup.savePath, expense, this, [self, steps](const auto& read) {
        if (!self)
            return;
        // The form returns before the result is reported, so after a failure the user finds the
        // entries as typed and can save again.
        self->setBusy(false);
        core::ui::reportWrite(read, steps);
    });
}

} // namespace shared
