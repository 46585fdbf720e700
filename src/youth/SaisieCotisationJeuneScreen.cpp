/*
 * Records a youth's due: the screen loads the due types and youths of the church, lets the user
 * pick a youth in a search dialog, a type and a month, and sends the due after asking the backend
 * whether it already exists. The selected youth and type are kept as whole records, and the
 * request takes their details from there rather than from the displayed text. setBusy() switches
 * between waiting and entry and bars a second submission. resetForm() and the load both go through
 * fillTypes(), which rebuilds the type choice around the selection held.
 */
#include "youth/SaisieCotisationJeuneScreen.h"

#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/FocusRules.h"
#include "core/ui/FormLook.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

// Shared by the initial load and by the submission, which both refuse to go on without a named
// church.
const QString kEntryNoChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

// The amount as the entry writes it: the shortest decimal that keeps a fraction part, no grouping.
QString entryAmountText(const core::format::Money& amount)
{
    return amount.realText();
}

QString entryCurrentMonth()
{
    // month() counts from 1 and the list from 0, so March, month 3, is read at index 2; the list
    // has to run from January to December. The month field is filled from the same list, so the
    // text returned is one of its choices.
    return cotisations::frenchMonths().at(QDate::currentDate().month() - 1);
}

// The header card: the wallet icon over the title and the church the due is recorded for.
QWidget* entryHeaderCard(const QString& church, QWidget* parent)
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook{}, 16, parent);
    card->setObjectName(QStringLiteral("entryHeader"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(card->contentsMargins() + card->contentMargins());
    column->setSpacing(6);
    auto* icon = new QLabel(card);
    icon->setPixmap(theme::iconPixmap(QStringLiteral("account_balance_wallet"), 70, theme::kSecondary,
                                      card->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title =
        core::ui::wrappingLabel(QStringLiteral("Enregistrer une nouvelle cotisation"),
                                theme::font(theme::kPoppins, 22, QFont::ExtraBold), theme::kOnSurface, card);
    title->setObjectName(QStringLiteral("entryTitle"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(title);
    QFont italic = theme::font(theme::kPoppins, 15);
    italic.setItalic(true);
    auto* line = core::ui::wrappingLabel(QStringLiteral("Église : ") + church, italic, theme::kGrey600, card);
    line->setObjectName(QStringLiteral("entryChurch"));
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(line);
    return card;
}

core::ui::OutlinedField* entryField(const QString& label, const QString& icon, const QString& name,
                                    QWidget* parent)
{
    auto* field = new core::ui::OutlinedField(label, QString(), icon, {}, parent);
    field->setObjectName(name);
    // Typing is shut off, so the text changes only through code: a picker, the chosen type or
    // resetForm().
    field->edit()->setReadOnly(true);
    return field;
}

} // namespace

// Both lists start with every youth; m_jeunes stays whole and m_shown is what the search narrows.
SelectionJeuneDialog::SelectionJeuneDialog(const QList<cotisations::Jeune>& jeunes, QWidget* parent)
    : QWidget(parent), m_jeunes(jeunes), m_shown(jeunes)
{
    setObjectName(QStringLiteral("SelectionJeuneDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#SelectionJeuneDialog { background: white; border-radius: 20px; }"));
    setFixedWidth(600);
    setMaximumHeight(700);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto* title = core::ui::plainLabel(QStringLiteral("Sélectionner un Jeune"),
                                       theme::font(theme::kPoppins, 22, QFont::Bold), theme::kPrimary, this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* search =
        new core::ui::OutlinedField(QStringLiteral("Rechercher un jeune"), QStringLiteral("Nom ou Prénom"),
                                    QStringLiteral("search"), {}, this);
    m_search = search->edit();
    m_search->setObjectName(QStringLiteral("searchField"));
    connect(m_search, &QLineEdit::textChanged, this, &SelectionJeuneDialog::_filterJeunes);
    connect(m_search, &QLineEdit::returnPressed, this, &SelectionJeuneDialog::_chooseFromSearch);
    column->addWidget(search);
    auto* scroll = core::ui::transparentScrollArea(QStringLiteral("jeunesScroll"), this);
    // Made without a parent, because setWidget() below hands it to the scroll area, which then
    // owns it.
    m_list = new QWidget;
    m_cards = new QVBoxLayout(m_list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(6);
    // The stretch holds the cards at the top when they are few. It stays the last item, and
    // render() relies on that.
    m_cards->addStretch(1);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);
    m_none = core::ui::plainLabel(QStringLiteral("Aucun jeune trouvé."), theme::font(theme::kPoppins, 16),
                                  theme::kGrey600, this);
    m_none->setObjectName(QStringLiteral("noJeune"));
    m_none->setAlignment(Qt::AlignCenter);
    // Shares the stretch factor of the scroll area; render() shows one of the two and hides the
    // other, so the space is filled either way.
    column->addWidget(m_none, 1);
    m_cancel = core::ui::makeTextButton(QStringLiteral("Annuler"), theme::font(theme::kPoppins, 15),
                                        theme::kError, this);
    m_cancel->setObjectName(QStringLiteral("cancelPicker"));
    connect(m_cancel, &QPushButton::clicked, this, &SelectionJeuneDialog::cancelled);
    column->addWidget(m_cancel, 0, Qt::AlignRight);
    // Comes last, since it uses the card list, the empty text and the cancel button.
    render();
}

void SelectionJeuneDialog::_filterJeunes()
{
    // Both sides are lowered, so KOU finds Kouadio. The surname and first name are tested
    // separately, and an empty query is contained in every text, which brings the whole list back.
    const QString query = m_search->text().toLower();
    m_shown.clear();
    for (const cotisations::Jeune& jeune : m_jeunes) {
        if (jeune.nom.toLower().contains(query) || jeune.prenom.toLower().contains(query))
            m_shown.append(jeune);
    }
    render();
}

void SelectionJeuneDialog::setChosen(const std::optional<cotisations::Jeune>& chosen)
{
    // Only the identifier is kept; _chooseFromSearch() looks for it among the youths shown, and
    // passing no youth clears it.
    m_chosenId = chosen ? std::optional<qint64>(chosen->id) : std::nullopt;
}

// Return in the search takes the youth it shows first, as the keys take the first entry of any list;
// with nothing typed, the youth the field already holds stays, when the list shows it.
void SelectionJeuneDialog::_chooseFromSearch()
{
    if (m_shown.isEmpty())
        return;
    // If the held youth is not in the list, the loop ends without a result and the first one shown
    // is taken below.
    if (m_search->text().isEmpty() && m_chosenId)
        for (const cotisations::Jeune& jeune : std::as_const(m_shown))
            if (jeune.id == *m_chosenId) {
                emit chosen(jeune);
                return;
            }
    emit chosen(m_shown.first());
}

void SelectionJeuneDialog::render()
{
    // Takes out the cards and leaves the stretch: with three cards the count is 4, and the loop
    // stops at 1. takeAt() gives up the layout item but does not delete its widget, so both are
    // deleted here.
    while (m_cards->count() > 1) {
        QLayoutItem* item = m_cards->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_shown.size(); ++i) {
        // A copy, which the click handler below captures, so that the handler does not depend on
        // m_shown staying as it is.
        const cotisations::Jeune jeune = m_shown.at(i);
        auto* card = new QPushButton(m_list);
        card->setObjectName(QStringLiteral("jeuneCard"));
        // Its texts are labels inside it: a screen reader reads the youth's name.
        card->setAccessibleName(jeune.nom + QLatin1Char(' ') + jeune.prenom);
        card->setCursor(Qt::PointingHandCursor);
        card->setMinimumHeight(64);
        card->setStyleSheet(
            theme::sheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; "
                                        "border-radius: 10px; text-align: left; }"
                                        "QPushButton:hover { background: $purple50; }"))
                .arg(theme::kDivider.name()));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        // A surname without letters shows an empty disc.
        auto* avatar = core::ui::plainLabel(jeune.nom.isEmpty() ? QString() : jeune.nom.left(1).toUpper(),
                                            theme::font(theme::kPoppins, 18, QFont::Bold), Qt::white, card);
        avatar->setObjectName(QStringLiteral("jeuneInitial"));
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 20px; color: white;").arg(theme::kPrimary.name()));
        // The label lets the mouse through, so that pressing or hovering over it acts on the
        // button beneath; the name and identifier labels do the same.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name =
            core::ui::plainLabel(jeune.nom + QLatin1Char(' ') + jeune.prenom,
                                 theme::font(theme::kPoppins, 15, QFont::Bold), theme::kOnSurface, card);
        name->setObjectName(QStringLiteral("jeuneName"));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        auto* id = core::ui::plainLabel(QStringLiteral("ID: ") + QString::number(jeune.id),
                                        theme::font(theme::kPoppins, 13), theme::kGrey600, card);
        id->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(id);
        row->addLayout(texts, 1);
        card->setProperty("jeuneId", jeune.id);
        connect(card, &QPushButton::clicked, this, [this, jeune] { emit chosen(jeune); });
        // Index i puts the card after those already added and before the stretch.
        m_cards->insertWidget(i, card);
    }
    // The cards are made after "Annuler": Tab goes from the search down the cards, then to it.
    QWidget* previous = m_search;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (QWidget* card = m_cards->itemAt(i)->widget()) {
            QWidget::setTabOrder(previous, card);
            previous = card;
        }
    }
    if (m_cancel)
        QWidget::setTabOrder(previous, m_cancel);
    // setWidget() placed the list in the viewport, whose parent is the scroll area, so two steps
    // up reach the area itself. Changing how the list is nested breaks this.
    m_list->parentWidget()->parentWidget()->setVisible(!m_shown.isEmpty());
    m_none->setVisible(m_shown.isEmpty());
}

SaisieCotisationJeuneScreen::SaisieCotisationJeuneScreen(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church)
{
    setObjectName(QStringLiteral("SaisieCotisationJeuneScreen"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("entryBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#entryBar { background: %1; border-top-left-radius: 12px; "
                                      "border-top-right-radius: 12px; }")
                           .arg(theme::kPrimary.name()));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 16, 8);
    barRow->addWidget(core::ui::dialogBackButton(this, bar));
    barRow->addWidget(core::ui::plainLabel(QStringLiteral("Saisie Cotisation Jeune"),
                                           theme::font(theme::kPoppins, 20, QFont::Bold), Qt::white, bar),
                      1);
    column->addWidget(bar);

    // Stands in for the form during the first load; setBusy() decides which of the two is seen.
    m_firstLoad = new QWidget(this);
    auto* waiting = new QVBoxLayout(m_firstLoad);
    waiting->addWidget(new core::ui::CircularProgress(theme::kPrimary, 4, 36, m_firstLoad), 0,
                       Qt::AlignCenter);
    column->addWidget(m_firstLoad, 1);

    auto* scroll = core::ui::transparentScrollArea(QStringLiteral("entryScroll"), this);
    m_body = scroll;
    auto* content = new QWidget;
    auto* centred = new QHBoxLayout(content);
    centred->setContentsMargins(16, 16, 16, 16);
    auto* inner = new QWidget(content);
    // 800 wide, or the window's width when it is narrower; the fields wrap to the width there is.
    inner->setMaximumWidth(800);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(inner);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    // The church name is written once, when the header is built; without a name the line ends
    // after its label.
    stack->addWidget(entryHeaderCard(church.name().value_or(QString()), inner));
    auto* formCard = new core::ui::ElevatedCard(core::ui::CardLook{}, 0, inner);
    formCard->setObjectName(QStringLiteral("entryForm"));
    auto* flow = new core::ui::FlowLayout(350, 20, formCard);
    flow->setContentsMargins(24, 24, 24, 24);
    m_jeune = entryField(QStringLiteral("Sélectionner le Jeune"), QStringLiteral("person"),
                         QStringLiteral("jeuneField"), formCard);
    m_jeune->setSuffixIcon(QStringLiteral("search"));
    new core::ui::CustomPickerField(m_jeune->edit(), m_jeune, [this] { _selectJeune(); });
    flow->addWidget(m_jeune);
    const core::ui::ChoiceFieldLook look = core::ui::registerChoiceLook();
    m_type = new core::ui::ChoiceField(QStringLiteral("Type de Cotisation"), QStringLiteral("price_change"),
                                       {}, look, QString(), formCard);
    m_type->setObjectName(QStringLiteral("typeField"));
    // activated comes only from a choice by the user, not from setCurrentIndex() or clear(), so
    // refilling the list does not run this.
    connect(m_type->combo(), &QComboBox::activated, this, [this](int index) {
        // Each entry carries its type's identifier as text, which is turned back into a number to
        // find the full record. That record supplies the label and amount sent later.
        const qint64 id = m_type->combo()->itemData(index).toLongLong();
        for (const cotisations::CotisationType& type : m_types) {
            if (type.id == id) {
                m_selectedType = type;
                m_type->setValue(QString::number(id));
                m_montant->setText(entryAmountText(type.montant));
            }
        }
    });
    flow->addWidget(m_type);
    m_montant = entryField(QStringLiteral("Montant (F CFA)"), QStringLiteral("attach_money"),
                           QStringLiteral("montantField"), formCard);
    m_montant->setSuffixText(QStringLiteral("F CFA"));
    flow->addWidget(m_montant);
    m_mois = new core::ui::ChoiceField(
        QStringLiteral("Mois de la cotisation"), QStringLiteral("calendar_month"),
        core::ui::ChoiceField::sameValues(cotisations::frenchMonths()), look, QString(), formCard);
    m_mois->setObjectName(QStringLiteral("moisField"));
    flow->addWidget(m_mois);
    m_annee = entryField(QStringLiteral("Année de la cotisation"), QStringLiteral("date_range"),
                         QStringLiteral("anneeField"), formCard);
    flow->addWidget(m_annee);
    m_date = entryField(QStringLiteral("Date de Paiement"), QStringLiteral("calendar_today"),
                        QStringLiteral("dateField"), formCard);
    // m_date is the visible field and m_dateField the picker attached to it, which also holds the
    // day as a QDate for the request.
    m_dateField = new core::ui::DateField(m_date->edit(), m_date, [] {
        core::ui::DatePickerOptions options;
        options.initialDate = QDate::currentDate();
        options.firstDate = QDate(2000, 1, 1);
        options.lastDate = QDate(2101, 1, 1);
        options.helpText = QStringLiteral("Sélectionner la date de paiement");
        options.confirmText = QStringLiteral("Confirmer");
        options.primary = theme::kPrimary;
        return options;
    });
    // A picked day goes through the same setDay() that resetForm() uses for today, and day() hands
    // it to the submission.
    connect(m_dateField, &core::ui::DateField::picked, m_dateField, &core::ui::DateField::setDay);
    flow->addWidget(m_date);
    stack->addWidget(formCard);
    core::ui::IconTextLook submitLook;
    submitLook.background = theme::kPrimary;
    submitLook.minimumHeight = 48;
    m_submit = core::ui::iconTextButton(QStringLiteral("Ajouter la cotisation"), QStringLiteral("add"),
                                        submitLook, inner);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    connect(m_submit, &QPushButton::clicked, this, &SaisieCotisationJeuneScreen::_submitCotisation);
    stack->addWidget(m_submit);
    m_submitting = new core::ui::CircularProgress(theme::kPrimary, 4, 36, inner);
    m_submitting->setObjectName(QStringLiteral("submitProgress"));
    stack->addWidget(m_submitting, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    centred->addWidget(inner, 0, Qt::AlignHCenter);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // Both need the widgets above: resetForm() writes to the fields, and the load switches the
    // views. The defaults are thus in place before the lists are asked for.
    resetForm();
    _fetchInitialData();
}

void SaisieCotisationJeuneScreen::paintEvent(QPaintEvent*)
{
    // The screen paints its own background; the radius of 12 matches the upper corners of the bar,
    // which would otherwise stick out of the rounding.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::kSurfaceContainerLow);
    painter.drawRoundedRect(rect(), 12, 12);
}

void SaisieCotisationJeuneScreen::resetForm()
{
    // Cleared before fillTypes(), which would otherwise select the old type again. The loaded
    // lists are kept, so the next due can be entered at once.
    m_selectedType.reset();
    m_selectedJeune.reset();
    m_jeune->setText(QString());
    m_montant->setText(QString());
    m_annee->setText(QString::number(QDate::currentDate().year()));
    m_dateField->setDay(QDate::currentDate());
    m_mois->setValue(entryCurrentMonth());
    fillTypes();
    for (core::ui::OutlinedField* field : {m_jeune, m_montant, m_annee, m_date})
        field->setErrorText(QString());
    m_type->setErrorText(QString());
    m_mois->setErrorText(QString());
}

void SaisieCotisationJeuneScreen::fillTypes()
{
    QComboBox* combo = m_type->combo();
    combo->clear();
    // The data is the identifier as text; findData() below compares with the same form, so both
    // must change together.
    for (const cotisations::CotisationType& type : m_types)
        combo->addItem(type.libelle + QStringLiteral(" (") + entryAmountText(type.montant) +
                           QStringLiteral(" F CFA)"),
                       QString::number(type.id));
    // The chosen type is found again among the new entries by its identifier.
    combo->setCurrentIndex(m_selectedType ? combo->findData(QString::number(m_selectedType->id)) : -1);
    // The field's own value is set along with the combo index, since a choice made in code does
    // not reach the activated handler; with no selection both are empty.
    m_type->setValue(m_selectedType ? std::optional<QString>(QString::number(m_selectedType->id))
                                    : std::nullopt);
}

void SaisieCotisationJeuneScreen::setBusy(bool busy)
{
    m_busy = busy;
    // The large waiting view is for a load with nothing to show yet; once either list has entries,
    // a load leaves the form on screen.
    m_firstLoad->setVisible(busy && m_types.isEmpty() && m_jeunes.isEmpty());
    m_body->setVisible(!m_firstLoad->isVisible());
    // The button gives way to the ring, and m_busy itself stops _submitCotisation() should it be
    // called anyway.
    m_submit->setVisible(!busy);
    m_submitting->setVisible(busy);
}

void SaisieCotisationJeuneScreen::_fetchInitialData()
{
    QPointer<SaisieCotisationJeuneScreen> self(this);
    if (!m_church.isNamed()) {
        // No church to ask the due types and youths of: nothing is sent, and the entry says why once
        // it is on screen.
        setBusy(false);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->_showResultDialog(QStringLiteral("Erreur de chargement"), kEntryNoChurch,
                                        theme::kRedBright);
        });
        return;
    }
    setBusy(true);
    // Used by both requests below: one failure text, and the form is released in either case.
    const auto failed = [self] {
        self->_showResultDialog(QStringLiteral("Erreur de chargement"),
                                QStringLiteral("Impossible de charger les données initiales."),
                                theme::kRedBright);
        self->setBusy(false);
    };
    // The types are asked for first and the youths only after they came; both lists are stored
    // together, so a failure in either leaves the earlier ones untouched.
    cotisations::getCotisationTypes(
        *m_church.name(), this,
        [self, failed](const core::Outcome<QList<cotisations::CotisationType>>& types) {
            if (!types.ok()) {
                failed();
                return;
            }
            // types is captured by value, because the reference handed to this callback need not
            // last until the youths arrive.
            cotisations::getJeunes(
                *self->m_church.name(), self,
                [self, failed, types](const core::Outcome<QList<cotisations::Jeune>>& jeunes) {
                    if (!jeunes.ok()) {
                        failed();
                        return;
                    }
                    self->m_types = types.value();
                    self->m_jeunes = jeunes.value();
                    // Needs m_types to be set first; it also selects again a type chosen while the
                    // load was running.
                    self->fillTypes();
                    self->setBusy(false);
                });
        });
}

void SaisieCotisationJeuneScreen::selectJeune(const cotisations::Jeune& jeune)
{
    // The record is what the submission reads; the text is only for display, so the two are set
    // together here.
    m_selectedJeune = jeune;
    m_jeune->setText(jeune.nom + QLatin1Char(' ') + jeune.prenom);
}

void SaisieCotisationJeuneScreen::_selectJeune()
{
    auto* picker = new SelectionJeuneDialog(m_jeunes);
    // Passes on the youth already held, so that Return with an empty search keeps it.
    picker->setChosen(m_selectedJeune);
    // The list opens with the focus on its search, where the dialog puts it: a name typed there finds
    // the youth, and its blank presses no card.
    core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(this, picker);
    QPointer<SaisieCotisationJeuneScreen> self(this);
    // The dialog is the context of the connection, so the connection ends with it. The screen may
    // be gone by then, hence the check, but the dialog is finished in any case.
    connect(picker, &SelectionJeuneDialog::chosen, dialog, [self, dialog](const cotisations::Jeune& jeune) {
        if (self)
            self->selectJeune(jeune);
        dialog->finish(true);
    });
    // Finished without a result, and the youth selected earlier stays.
    connect(picker, &SelectionJeuneDialog::cancelled, dialog, [dialog] { dialog->finish(); });
}

void SaisieCotisationJeuneScreen::_showResultDialog(const QString& title, const QString& message,
                                                    const QColor& colour)
{
    core::ui::AlertSpec alert;
    alert.title = title;
    alert.titleFont = theme::font(theme::kPoppins, 20, QFont::Bold);
    alert.titleColor = colour;
    // The colour also stands for the kind of message: green, bright red and orange pick their
    // icons, and any other colour gets info. A new shade for an error needs its own case here.
    alert.titleIcon = colour == theme::kGreen       ? QStringLiteral("check_circle")
                      : colour == theme::kRedBright ? QStringLiteral("error")
                      : colour == theme::kOrange    ? QStringLiteral("warning")
                                                    : QStringLiteral("info");
    alert.titleIconSize = 28;
    alert.titleIconColor = colour;
    alert.message = message;
    alert.messageFont = theme::font(theme::kPoppins, 15);
    alert.radius = 15;
    core::ui::AlertAction ok;
    ok.label = QStringLiteral("OK");
    ok.result = true;
    ok.color = theme::kTeal500;
    ok.objectName = QStringLiteral("resultOk");
    alert.actions = {ok};
    core::ui::showAlert(this, alert);
}

void SaisieCotisationJeuneScreen::_submitCotisation()
{
    if (m_busy)
        return;
    core::ui::FormRules rules;
    // The youth is judged by the selected record, not by the text shown. The amount has no rule,
    // since it follows from the type.
    rules
        .add(m_jeune, [this] { return m_selectedJeune ? QString::number(m_selectedJeune->id) : QString(); },
             {core::ui::required(QStringLiteral("Veuillez sélectionner un jeune."))})
        .add(m_type, core::ui::choiceOf(m_type),
             {core::ui::required(QStringLiteral("Veuillez sélectionner un type de cotisation."))})
        .add(m_mois, core::ui::choiceOf(m_mois),
             {core::ui::required(QStringLiteral("Veuillez sélectionner un mois."))})
        .add(m_annee, core::ui::textOf(m_annee),
             {core::ui::required(QStringLiteral("Veuillez entrer l'année."))})
        .add(m_date, core::ui::textOf(m_date),
             {core::ui::required(QStringLiteral("Veuillez sélectionner une date de paiement."))});
    // The value of the choice alone is not enough: the record gives the amount, label and
    // identifier below, so it must be there before it is dereferenced.
    if (!rules.run() || !m_selectedType) {
        _showResultDialog(QStringLiteral("Champs manquants"),
                          QStringLiteral("Veuillez remplir tous les champs requis."), theme::kOrange);
        return;
    }
    // name() is dereferenced below, which this check makes possible.
    if (!m_church.isNamed()) {
        _showResultDialog(QStringLiteral("Erreur"), kEntryNoChurch, theme::kRedBright);
        return;
    }
    setBusy(true);
    // A snapshot of the form at the press of the button. The callbacks carry copies of it, so what
    // is checked is what is added, even if a field changes in between.
    cotisations::NewCotisation due;
    // The field is read-only and was filled from a number by resetForm(), so toInt() reads that
    // year back.
    due.annee = m_annee->text().toInt();
    due.datePaiement = m_dateField->day().value_or(QDate());
    due.church = *m_church.name();
    due.idJeune = m_selectedJeune->id;
    due.mois = *m_mois->value();
    due.montant = m_selectedType->montant;
    due.nom = m_selectedJeune->nom;
    due.prenom = m_selectedJeune->prenom;
    due.typeCotisation = m_selectedType->libelle;
    QPointer<SaisieCotisationJeuneScreen> self(this);
    const auto failed = [self](const QString& message) {
        self->_showResultDialog(QStringLiteral("Erreur"),
                                QStringLiteral("Erreur lors de l'enregistrement: ") + message,
                                theme::kRedBright);
        self->setBusy(false);
    };
    // The question names year, youth, type and month; the amount and payment date are not part of
    // it, so another date does not make it a different due.
    cotisations::checkCotisationExists(
        due.annee, due.idJeune, m_selectedType->id, due.mois, this,
        [self, due, failed](const core::Outcome<cotisations::Existence>& check) {
            if (!check.ok()) {
                // Without a clear answer nothing is added: the same due is never recorded twice.
                failed(cotisations::failureMessage(check.problem()));
                return;
            }
            // Nothing is added and the form is not reset, so the user can change the month, say,
            // and try again.
            if (check.value().exists) {
                self->_showResultDialog(
                    QStringLiteral("Cotisation existante"),
                    check.value().message.value_or(
                        QStringLiteral("Cette cotisation existe déjà pour ce jeune, ce type et ce mois.")),
                    theme::kOrange);
                self->setBusy(false);
                return;
            }
            cotisations::addCotisation(
                due, self, [self, failed](const core::Outcome<std::optional<QString>>& added) {
                    if (!added.ok()) {
                        // The form keeps what was chosen, so that the user can send it again; the list
                        // behind is read again whenever the form closes.
                        failed(core::writeFailureText(added.problem(),
                                                      cotisations::failureMessage(added.problem())));
                        return;
                    }
                    self->_showResultDialog(
                        QStringLiteral("Succès"),
                        added.value().value_or(QStringLiteral("Cotisation enregistrée avec succès!")),
                        theme::kGreen);
                    // Clears the youth and type, and puts month, year and date back to today's,
                    // ready for the next due.
                    self->resetForm();
                    self->_fetchInitialData();
                    // The form takes the next due while the lists load again.
                    self->setBusy(false);
                });
        });
}

} // namespace youth
