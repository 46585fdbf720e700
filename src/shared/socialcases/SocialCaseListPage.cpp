/*
 * Shows the social cases of the session church in a paged table with a search, a date range, a
 * count and a total, and lets the user add, delete and print them. A fetch fills m_casSociaux;
 * _filterCasSociaux derives m_filteredCasSociaux from it, which the table model reads through a
 * pointer; render() then sets the visible state and the labels from the members. A search, a date
 * change or a new reply goes through that same filter step. Adding and deleting do not edit the
 * lists: they lead to a new fetch. Dialogs and replies may outlast the page, so their callbacks
 * hold it by QPointer.
 */
#include "shared/socialcases/SocialCaseListPage.h"

#include "shared/PageKit.h"
#include "shared/socialcases/SocialCaseApi.h"
#include "shared/socialcases/SocialCaseReport.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/format/PlainText.h"
#include "core/pdf/PrintReport.h"
#include "core/platform/Printer.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/FadeIn.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/FocusRules.h"
#include "core/ui/LeadWrapLayout.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/PickerField.h"
#include "core/ui/SearchDebounce.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/Timing.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace shared {

namespace theme = core::theme;

namespace {

// These indexes are used by data() and by the cell widget factory, and must match the order of
// casColumns in the constructor. Moving a column means changing all of these together, along with
// the literal cases 0 to 2 in data() and the count of 5 in columnCount().
constexpr int kCasActionsColumn = 4;
constexpr int kCasSummaryColumn = 3;

QPushButton* casHeaderButton(const QString& text, const QString& icon, QWidget* parent)
{
    core::ui::IconTextLook look;
    look.background = Qt::white;
    look.foreground = theme::kDeepPurple;
    look.minimumHeight = 44;
    look.radius = 10;
    return core::ui::iconTextButton(text, icon, look, parent);
}

// The words for each kind of problem a load can end with. The table is built on the first call and
// shared afterwards, so its entries must depend on the problem passed in and not on a particular
// page.
const core::FailureTexts& caseListFailureTexts()
{
    static const core::FailureTexts texts{
        // A refusal in place of the list is told in its own words; one that says nothing reads as
        // the list it is not.
        .general = QStringLiteral("Erreur de décodage JSON. Vérifiez le format des données ou le modèle "
                                  "CasSocial: la réponse n'est pas une liste"),
        .messageForm = core::MessageForm::TextOnly,
        .transport = core::fixedWords(QStringLiteral("Erreur réseau: Impossible de se connecter au serveur. "
                                                     "Vérifiez votre connexion Internet.")),
        .status =
            [](const core::Problem& p) {
                return QStringLiteral("Erreur de connexion au serveur: ") + p.statusText() +
                       QStringLiteral(". Veuillez réessayer.");
            },
        .otherwise =
            [](const core::Problem& p) {
                return QStringLiteral("Erreur de décodage JSON. Vérifiez le format des données ou le modèle "
                                      "CasSocial: ") +
                       p.description;
            },
    };
    return texts;
}

// The words for a failed deletion. Both refusals prefer what the server said and fall back to
// fixed words: a 400 without words reads "Erreur: ID du cas social non valide.", while a 200
// without words gets the longer text about the missing keys.
const core::FailureTexts& caseDeletionFailureTexts()
{
    static const core::FailureTexts texts{
        .transport =
            [](const core::Problem& p) {
                return QStringLiteral("Erreur réseau ou de traitement lors de la suppression: ") +
                       p.errorText;
            },
        .status =
            [](const core::Problem& p) {
                return QStringLiteral("Erreur serveur (") + p.statusText() +
                       QStringLiteral(") lors de la suppression.");
            },
        // A refused id (a 400) is told apart from a deletion the server would not make.
        .refused =
            [](const core::Problem& p) {
                if (p.status == 400)
                    return QStringLiteral("Erreur: ") +
                           core::refusalWords(p, QStringLiteral("ID du cas social non valide."));
                return QStringLiteral("Erreur lors de la suppression: ") +
                       core::refusalWords(
                           p, QStringLiteral("Une erreur est survenue (pas de clé message ou error)."));
            },
        .otherwise =
            [](const core::Problem& p) {
                return QStringLiteral("Erreur réseau ou de traitement lors de la suppression: ") +
                       p.description;
            },
    };
    return texts;
}

} // namespace

// Keeps the pointer to the list, not a copy, so the list must stay at the same address for as long
// as the model is read. The page meets this by assigning new contents to the same member, followed
// by reset().
CasSocialDataSource::CasSocialDataSource(const QList<CasSocial>* cases, std::function<void(qint64)> onDelete,
                                         std::function<void(const QString&)> onSummary, QObject* parent)
    : QAbstractTableModel(parent), m_cases(cases), m_onDelete(std::move(onDelete)),
      m_onSummary(std::move(onSummary))
{
}

int CasSocialDataSource::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: a valid parent is a cell, and cells have no children. Answering
    // with the size there would make a view see rows below each cell.
    return parent.isValid() ? 0 : int(m_cases->size());
}

int CasSocialDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant CasSocialDataSource::data(const QModelIndex& index, int role) const
{
    // The page replaces the list before it calls reset(), so a row known to a view may briefly lie
    // past the new end. Such a request gets an empty value instead of reading outside the list.
    if (!index.isValid() || index.row() >= m_cases->size())
        return {};
    const CasSocial& cas = m_cases->at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return cas.personne_assistee;
        case 1:
            // A case of unknown day shows an empty cell, in keeping with the filter, which leaves
            // such a case out as soon as a bound is set.
            return cas.dateCas ? core::format::frenchDate(*cas.dateCas) : QString();
        case 2:
            return SocialCaseListPage::_formatMontant(cas.valeur_assistance);
        case kCasSummaryColumn:
            return shortResume(cas.resume_assistance);
        // The actions column has no text of its own; its delete button comes from the cell widget
        // factory.
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // A name too long for its column ends with "…": the whole of it shows on hovering.
        if (index.column() == 0)
            return core::format::plainToolTip(QVariant(cas.personne_assistee));
        return index.column() == kCasSummaryColumn ? QVariant(cas.resume_assistance) : QVariant();
    case Qt::FontRole:
        // The underline marks the summary as something to click. The click itself is taken by the
        // button that the factory lays over this cell.
        if (index.column() == kCasSummaryColumn) {
            QFont font = theme::font(theme::kRoboto, 14);
            font.setUnderline(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        // Stripes follow the row in the whole list, not the place on the page. With ten rows a
        // page, row 10 opens the second page and is even, so each page starts with the grey
        // stripe.
        return index.row() % 2 == 0 ? theme::kGrey100 : QColor(Qt::white);
    default:
        return {};
    }
}

// Tells the views that nothing they knew still holds, after the list behind m_cases has been given
// new contents. A full reset is used because a filter run can add, drop and move rows at once, and
// no record of single changes is kept.
void CasSocialDataSource::reset()
{
    beginResetModel();
    endResetModel();
}

// Used by the amount cells and by the total in the footer, so that both write money in the same
// form.
QString SocialCaseListPage::_formatMontant(core::format::Money amount)
{
    return core::format::currencyAmount(amount, QStringLiteral("FCFA"));
}

// Builds the header, the content area with its table and empty view, and the footer, then starts
// the first load. The order matters at the end: render() touches the labels, the date fields, the
// clear button and the content view, so it can run once these exist. The search signal is
// connected last, so nothing set up before it starts a filter run.
SocialCaseListPage::SocialCaseListPage(SocialCaseListSetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("casHeader"));
    header->setStyleSheet(QStringLiteral("#casHeader { background: %1; }").arg(theme::kDeepPurple.name()));
    // Too narrow for one row, the search goes on a line of its own above the dates and buttons.
    auto* row = new core::ui::LeadWrapLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    const QString fieldSheet =
        QStringLiteral("QLineEdit { background: white; border: none; border-radius: 10px;"
                       " padding: 0 8px; color: %1; }")
            .arg(theme::kGrey900.name());
    m_searchController = new QLineEdit(header);
    m_searchController->setObjectName(QStringLiteral("searchField"));
    m_searchController->setPlaceholderText(QStringLiteral("Rechercher par personne assistée ou résumé..."));
    m_searchController->setAccessibleName(m_searchController->placeholderText());
    m_searchController->setFixedHeight(44);
    m_searchController->setStyleSheet(fieldSheet);
    core::ui::fieldIcon(m_searchController, theme::icon(QStringLiteral("search"), 20, theme::kDeepPurple),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    // The padding of the fields' style sheet on each side.
    constexpr int casFieldSides = 8;
    m_searchController->setMinimumWidth(
        core::ui::lineEditWidthFor(m_searchController, m_searchController->placeholderText(), casFieldSides));
    row->addWidget(m_searchController, 2);
    // The dates with their clear button, and the two buttons, each break onto a line as a whole.
    auto* dates = new QWidget(header);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(row->spacing());
    // Builds either end of the range. `isStart` is captured by value and selects m_startDate or
    // m_endDate whenever a callback runs; the two fields share all the rest.
    const auto dateField = [&](const QString& hint, const QString& name, bool isStart) {
        auto* field = new QLineEdit(dates);
        field->setObjectName(name);
        field->setPlaceholderText(hint);
        field->setAccessibleName(hint);
        field->setFixedHeight(44);
        field->setStyleSheet(fieldSheet);
        auto* date = new core::ui::DateField(field, nullptr, [this, isStart] {
            core::ui::DatePickerOptions options;
            // The picker opens on the day already chosen for this bound, or on the current day
            // when the bound is not set.
            options.initialDate = (isStart ? m_startDate : m_endDate).value_or(QDate::currentDate());
            options.firstDate = QDate(2000, 1, 1);
            options.lastDate = QDate::currentDate().addDays(365);
            options.primary = theme::kDeepPurple;
            return options;
        });
        // A picked day filters at once, without the delay the search has, since it is one finished
        // choice. The field's text is not set here: render(), at the end of the filter run, writes
        // it from the member.
        connect(date, &core::ui::DateField::picked, this, [this, isStart](const QDate& day) {
            (isStart ? m_startDate : m_endDate) = day;
            _filterCasSociaux();
        });
        date->addIcon(theme::icon(QStringLiteral("calendar_today"), 20, theme::kDeepPurple),
                      QLineEdit::LeadingPosition, QStringLiteral("Choisir la date"));
        // Room for its hint or a whole date beside the calendar icon.
        field->setMinimumWidth(
            qMax(core::ui::lineEditWidthFor(field, hint, casFieldSides),
                 core::ui::lineEditWidthFor(field, QStringLiteral("00/00/0000"), casFieldSides)));
        dateRow->addWidget(field, 1);
        return field;
    };
    m_startDateController = dateField(QStringLiteral("Date début"), QStringLiteral("dateDebutField"), true);
    m_endDateController = dateField(QStringLiteral("Date fin"), QStringLiteral("dateFinField"), false);
    m_clearFilters = core::ui::roundIconButton(QStringLiteral("clear"), Qt::white,
                                               QStringLiteral("Effacer tous les filtres"), dates);
    m_clearFilters->setObjectName(QStringLiteral("clearFiltersButton"));
    connect(m_clearFilters, &QToolButton::clicked, this, &SocialCaseListPage::_clearDateFilters);
    dateRow->addWidget(m_clearFilters);
    // A share for each date beside the search's two.
    row->addWidget(dates, 2);
    auto* actions = new QWidget(header);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(row->spacing());
    auto* ajouter = casHeaderButton(QStringLiteral("Ajouter"), QStringLiteral("add"), actions);
    ajouter->setObjectName(QStringLiteral("ajouterButton"));
    connect(ajouter, &QPushButton::clicked, this, &SocialCaseListPage::_addCasSocial);
    actionRow->addWidget(ajouter);
    auto* imprimer = casHeaderButton(QStringLiteral("Imprimer"), QStringLiteral("print"), actions);
    imprimer->setObjectName(QStringLiteral("imprimerButton"));
    connect(imprimer, &QPushButton::clicked, this, &SocialCaseListPage::_printList);
    actionRow->addWidget(imprimer);
    row->addWidget(actions);
    column->addWidget(header);

    core::ui::LoadViewLook look;
    look.ringColor = theme::kDeepPurple;
    look.loadingText = QStringLiteral("Chargement des cas sociaux...");
    look.loadingFont = theme::font(theme::kRoboto, 16);
    look.loadingStyle = core::ui::textColourStyle(theme::kGrey600);
    look.failureIconColor = theme::kRed;
    look.failureFont = theme::font(theme::kRoboto, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    look.retryButton = core::ui::retryIconButton({.background = theme::kDeepPurple, .minimumHeight = 44});
    m_content = new core::ui::LoadView(look, this);
    // The retry button, the refresh key and the button of the empty view lead to the same fetch,
    // which reads the church name again and so notices a session that has changed.
    connect(m_content, &core::ui::LoadView::retryRequested, this, &SocialCaseListPage::_fetchCasSociaux);
    core::ui::addRefreshKey(this, [this] { _fetchCasSociaux(); });

    auto* card = new QFrame(m_content);
    card->setObjectName(QStringLiteral("casTableCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 16, 16, 16);
    m_table = new core::ui::PaginatedTable(card);
    m_table->setObjectName(QStringLiteral("casTable"));
    core::ui::TableStyle style;
    style.rowHeight = 60;
    style.headingFont = theme::font(theme::kRoboto, 14, QFont::Bold);
    style.headingColor = theme::kDeepPurple;
    style.headingBackground = core::theme::kDeepPurple50;
    style.cellFont = theme::font(theme::kRoboto, 14);
    style.horizontalMargin = 16;
    style.columnSpacing = 24;
    constexpr int casDateWidth = 120;
    constexpr int casAmountWidth = 150;
    constexpr int casActionsWidth = 80;
    // The fixed columns are that wide in all, their padding included.
    const int between = style.columnSpacing;
    // The name and the summary share the width, each at least as wide as its heading on one line;
    // beside the menu of a narrow window the case's date gives way first, so that the name stays
    // readable beside the delete button (a longer text ends with "…", whole in its tooltip, and a
    // click on a summary shows it).
    core::ui::TableColumn personne{QStringLiteral("Personne Assistée"), 1.0, 0};
    personne.minimumWidth = core::ui::wholeTextWidth(style, personne.heading);
    core::ui::TableColumn date{QStringLiteral("Date du Cas"), 0, casDateWidth - between};
    date.hideOrder = 1;
    core::ui::TableColumn resume{QStringLiteral("Résumé"), 1.0, 0};
    resume.minimumWidth = core::ui::wholeTextWidth(style, resume.heading);
    // With a spacing of 24, the date column gets 120 - 24 = 96 and the amount 150 - 24 = 126. The
    // last column gives up half a spacing and the outer margin instead: 80 - 12 - 16 = 52. A
    // change to the style's spacing or margin thus leaves the overall widths as they are.
    const QList<core::ui::TableColumn> casColumns{
        personne,
        date,
        {QStringLiteral("Valeur Assistance"), 0, casAmountWidth - between},
        resume,
        {QStringLiteral("Actions"), 0, casActionsWidth - between / 2 - style.horizontalMargin}};
    m_table->setTableStyle(style);
    m_table->setColumns(casColumns);
    m_table->setRowsPerPage(10);
    m_table->setFillLastPage(false);
    // The model gets the address of the filtered list and two callbacks, so it needs to know
    // nothing of dialogs or requests. A deletion is passed on by id and not by row, because rows
    // shift with each filter run while an id stays with its case.
    _casSocialDataSource = new CasSocialDataSource(
        &m_filteredCasSociaux, [this](qint64 id) { _confirmSupprimerCasSocial(id); },
        [this](const QString& text) { _showSummaryDialog(text); }, this);
    m_table->setModel(_casSocialDataSource);
    // Cell widgets can be bound to another row after they were made, so the row number and the
    // words for assistive tools are renewed here. TableCellButton must be tested first: it is
    // itself a QAbstractButton, and in the other order a summary button would get the words of a
    // delete button.
    m_table->setCellWidgetBinder([this](QWidget* widget, int sourceRow, int) {
        widget->setProperty("sourceRow", sourceRow);
        if (auto* summary = qobject_cast<core::ui::TableCellButton*>(widget))
            nameSummaryButton(summary, sourceRow);
        else if (auto* remove = qobject_cast<QAbstractButton*>(widget))
            nameRemoveButton(remove, sourceRow);
    });
    // Returns a widget for the summary and actions columns and null for the others, which then
    // show the model's text. The widgets are recognised in the binder above by their type, so a
    // new kind of cell button needs a branch there too.
    m_table->setCellWidgetFactory([this](int sourceRow, int columnIndex, QWidget* parent) -> QWidget* {
        if (columnIndex == kCasSummaryColumn) {
            // The summary the cell shows cut: pressed, it shows whole.
            auto* summary = new core::ui::TableCellButton(parent);
            summary->setObjectName(QStringLiteral("resumeCas"));
            summary->setProperty("sourceRow", sourceRow);
            nameSummaryButton(summary, sourceRow);
            connect(summary, &QAbstractButton::clicked, this, [this, summary] {
                // The row is read from the property at the click and not captured when the button
                // is made, since the binder may have moved the button to another row by then. The
                // range test covers a list that has become shorter.
                const int row = summary->property("sourceRow").toInt();
                if (row >= 0 && row < m_filteredCasSociaux.size())
                    _casSocialDataSource->summaryOf(row);
            });
            return summary;
        }
        if (columnIndex != kCasActionsColumn)
            return nullptr;
        auto* remove = core::ui::unstyledRoundIconButton(QStringLiteral("delete"), theme::kRed,
                                                         QStringLiteral("Supprimer"), parent);
        remove->setObjectName(QStringLiteral("supprimerCas"));
        remove->setProperty("sourceRow", sourceRow);
        nameRemoveButton(remove, sourceRow);
        connect(remove, &QToolButton::clicked, this, [this, remove] {
            // Read at the click for the same reason as in the summary button. Here a stale row
            // would put the wrong case up for deletion.
            const int row = remove->property("sourceRow").toInt();
            if (row < 0 || row >= m_filteredCasSociaux.size())
                return;
            core::diag(QStringLiteral("Suppression demandée pour le cas social ") +
                       QString::number(m_filteredCasSociaux.at(row).ID_CAS_SOCIAUX));
            _casSocialDataSource->deleteRow(row);
        });
        return remove;
    });
    cardColumn->addWidget(m_table);
    m_tableCard = card;
    m_content->setContent(card);

    auto* refresh = casHeaderButton(QStringLiteral("Actualiser la liste"), QStringLiteral("refresh"), this);
    refresh->setObjectName(QStringLiteral("actualiserButton"));
    connect(refresh, &QPushButton::clicked, this, &SocialCaseListPage::_fetchCasSociaux);
    core::ui::EmptyStateLook emptyLook;
    emptyLook.icon = QStringLiteral("info_outline");
    emptyLook.font = theme::font(theme::kRoboto, 18);
    emptyLook.textColor = theme::kGrey600;
    // This view serves both a church without cases and filters that let nothing pass, since
    // render() looks at the filtered list alone.
    m_content->setEmpty(core::ui::emptyStateView(
        emptyLook, QStringLiteral("Aucun cas social trouvé pour les filtres actuels."), refresh, m_content));
    column->addWidget(m_content, 1);

    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("casFooter"));
    m_footer->setStyleSheet(QStringLiteral("#casFooter { background: %1; }").arg(theme::kDeepPurple.name()));
    // The count and the total at the two ends of a line, or the total on a line of its own below
    // when both do not fit.
    auto* footerRow = new core::ui::LeadWrapLayout(m_footer);
    footerRow->setContentsMargins(16, 12, 16, 12);
    footerRow->setLineSpacing(4);
    m_countLabel =
        core::ui::plainLabel(QString(), theme::font(theme::kRoboto, 16, QFont::Bold), Qt::white, m_footer);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    footerRow->addWidget(m_countLabel);
    // An empty widget between the labels takes up the spare width and pushes the total to the far
    // end.
    footerRow->addWidget(new QWidget(m_footer), 1, 0);
    m_totalLabel =
        core::ui::plainLabel(QString(), theme::font(theme::kRoboto, 16, QFont::Bold), Qt::white, m_footer);
    m_totalLabel->setObjectName(QStringLiteral("totalLabel"));
    footerRow->addWidget(m_totalLabel);
    column->addWidget(m_footer);
    // The count and the total go with the table: not beside its empty text, a failure or a load.
    m_content->addSummary(m_footer, false);

    m_debounce = new core::ui::SearchDebounce(this);
    m_debounce->setInterval(core::ui::interval(core::ui::Interval::SearchDebounce));
    connect(m_debounce, &QTimer::timeout, this, &SocialCaseListPage::_filterCasSociaux);
    // Each change of the text starts the delay again, so a word typed quickly leads to one filter
    // run after the last key. The clear button does not wait for it: it appears or goes with the
    // first character.
    connect(m_searchController, &QLineEdit::textChanged, this, [this] {
        m_debounce->start();
        m_clearFilters->setVisible(!m_searchController->text().isEmpty() || m_startDate || m_endDate);
    });

    render();
    // The first load starts from the event loop, once the constructor has returned. The page
    // serves as context, so a page destroyed before then loads nothing.
    QTimer::singleShot(0, this, &SocialCaseListPage::_fetchCasSociaux);
}

// Brings the widgets in line with the members and changes no data, so it may be called after any
// change of state. The order of the tests sets the precedence: a running load hides an old error,
// and an error hides rows left from an earlier load. It does not refresh the table's rows, which
// is the task of the model's reset().
void SocialCaseListPage::render()
{
    if (m_isLoading)
        m_content->showLoading();
    else if (!m_errorMessage.isEmpty())
        m_content->showFailure(m_errorMessage);
    else if (!m_filteredCasSociaux.isEmpty())
        m_content->showContent();
    else
        m_content->showEmpty();
    // The count is that of the filtered list: with 40 cases loaded and 3 passing, it says 3.
    m_countLabel->setText(QStringLiteral("Nombre de cas sociaux: ") +
                          QString::number(m_filteredCasSociaux.size()));
    m_totalLabel->setText(QStringLiteral("Montant Total des Assistances: ") +
                          _formatMontant(_getTotalValeur()));
    // The date fields are copies of the members. A caller that changes a bound sets the member and
    // lets this line write the text or empty it.
    m_startDateController->setText(m_startDate ? core::format::frenchDate(*m_startDate) : QString());
    m_endDateController->setText(m_endDate ? core::format::frenchDate(*m_endDate) : QString());
    m_clearFilters->setVisible(!m_searchController->text().isEmpty() || m_startDate || m_endDate);
}

// Starts a load under a new ticket and shows the loading state. The rows of the last load stay in
// m_casSociaux until a good reply replaces them, so a filter run during the load works on the old
// rows while the ring stays visible. The old error is cleared here, at the start, and not when the
// reply comes.
void SocialCaseListPage::_fetchCasSociaux()
{
    const quint64 ticket = m_load.start();
    m_isLoading = true;
    m_errorMessage.clear();
    const std::optional<QString> church = core::SessionChurch::current().name();
    // Without a church there is no request to send, so the load ends here. The ticket has to be
    // finished by hand, because no reply will come to do it.
    if (!church) {
        m_load.finish(ticket);
        m_isLoading = false;
        m_errorMessage = QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");
        render();
        return;
    }
    render();
    QPointer<SocialCaseListPage> self(this);
    socialcases::listCases(
        m_setup.listPath, m_setup.idKey, *church, this,
        [self, ticket] { return self && self->m_load.finish(ticket); },
        [self](const core::Outcome<QList<CasSocial>>& read) {
            // `self` is used without a test because listCases asks the function above immediately
            // before it calls this one, within the same reply. Calling this from elsewhere would
            // need a check of its own.
            self->m_isLoading = false;
            if (read) {
                self->m_casSociaux = read.value();
                // The current search and dates apply to the new cases too, so a reload keeps the
                // user's filters. This call also renders; the failure path below does not pass
                // through it and has to call render() itself.
                self->_filterCasSociaux();
                core::ui::fadeIn(self->m_tableCard, 500, QEasingCurve::OutCubic);
                return;
            }
            const core::Problem& problem = read.problem();
            self->m_errorMessage = caseListFailureTexts().text(problem);
            // What the reply said, or what was wrong with it, goes to the diagnostics too.
            if (problem.kind != core::ProblemKind::Transport && problem.kind != core::ProblemKind::Status)
                core::diag(self->m_errorMessage);
            self->render();
        });
}

// Derives the shown list anew from the full one, so loosening a filter brings cases back without a
// request. The steps depend on their order: the list is replaced, then the model is reset to read
// it, then the labels and the visible state are set from it.
void SocialCaseListPage::_filterCasSociaux()
{
    // A run started directly, by a picked date for instance, already uses the current search text.
    // Stopping the timer spares a second, identical run shortly after.
    m_debounce->stop();
    m_filteredCasSociaux = filterCasSociaux(m_casSociaux, m_searchController->text(), m_startDate, m_endDate);
    _casSocialDataSource->reset();
    render();
}

// Sets both bounds with a single filter run. An empty value removes its bound, and the fields
// follow through render().
void SocialCaseListPage::setDates(const std::optional<QDate>& debut, const std::optional<QDate>& fin)
{
    m_startDate = debut;
    m_endDate = fin;
    _filterCasSociaux();
}

// Drops the search as well as both dates. Clearing a text that was not empty emits textChanged and
// starts the delay; the direct filter call then stops it and does the work at once. That call is
// needed in any case, since clearing an empty search emits nothing and the dates would otherwise
// stay applied to the table.
void SocialCaseListPage::_clearDateFilters()
{
    m_startDate.reset();
    m_endDate.reset();
    m_searchController->clear();
    _filterCasSociaux();
}

void SocialCaseListPage::_addCasSocial()
{
    QPointer<SocialCaseListPage> self(this);
    // One function serves two cases: the entry dialog gets it for a save that succeeded, the
    // overlay for a save whose result is not known. The list is fetched anew in both, so the table
    // shows what the server holds and not what the form contained.
    const auto reload = [self] {
        if (self)
            self->_fetchCasSociaux();
    };
    core::ui::OverlayDialog::show(this, makeEntryDialog(reload), {.reloadAfterUncertainWrite = reload});
}

namespace {
// The person and the day of a case: what tells its row's buttons apart from the other rows'.
QString caseWords(const CasSocial& cas)
{
    return cas.dateCas ? cas.personne_assistee + QStringLiteral(", ") +
                             cas.dateCas->toString(QStringLiteral("dd/MM/yyyy"))
                       : cas.personne_assistee;
}
} // namespace

void SocialCaseListPage::nameSummaryButton(QWidget* button, int row) const
{
    // A row outside the list leaves the button's words unchanged. The factory and the binder both
    // call this without a check of their own.
    if (row < 0 || row >= m_filteredCasSociaux.size())
        return;
    button->setAccessibleName(QStringLiteral("Résumé"));
    const CasSocial& cas = m_filteredCasSociaux.at(row);
    // The whole summary is given here, not the cut one of the cell, followed by the person and the
    // day. Two cases with the same summary can thus still be told apart without seeing the row.
    button->setAccessibleDescription(cas.resume_assistance + QStringLiteral(", ") + caseWords(cas));
}

// Sets the description and leaves the name alone, as the button already got "Supprimer" when it
// was made. The person and the day say which case it would delete.
void SocialCaseListPage::nameRemoveButton(QWidget* button, int row) const
{
    if (row < 0 || row >= m_filteredCasSociaux.size())
        return;
    button->setAccessibleDescription(caseWords(m_filteredCasSociaux.at(row)));
}

void SocialCaseListPage::_showSummaryDialog(const QString& text)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("summaryDialog"));
    card->setStyleSheet(QStringLiteral("#summaryDialog { background: white; border-radius: 16px; }"));
    // The card keeps its size however long the summary is. The text wraps to the width and scrolls
    // inside the area below the title, so the close button stays in view.
    card->setFixedSize(520, 360);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 16);
    column->addWidget(core::ui::plainLabel(QStringLiteral("Résumé du Cas"), theme::font(theme::kRoboto, 22),
                                           theme::kOnSurface, card));
    auto* scroll = new QScrollArea(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body =
        core::ui::plainLabel(text, theme::font(theme::kRoboto, 15), theme::kOnSurfaceVariant, scroll);
    body->setObjectName(QStringLiteral("summaryText"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto* close = core::ui::makeTextButton(
        QStringLiteral("Fermer"), theme::font(theme::kRoboto, 14, QFont::Medium), theme::kDeepPurple, card);
    close->setObjectName(QStringLiteral("fermerButton"));
    column->addWidget(close, 0, Qt::AlignRight);
    core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(this, card);
    // Connected after show() because the overlay to finish does not exist before it. The overlay
    // is also the context, so the connection ends with it.
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->finish(std::nullopt); });
}

// Asks before anything is sent. The id is captured instead of the row, so a reload or a filter run
// while the question is open cannot turn the answer towards another case.
void SocialCaseListPage::_confirmSupprimerCasSocial(qint64 id)
{
    const core::ui::AlertSpec alert = plainDeleteConfirmation(
        QStringLiteral("Êtes-vous sûr de vouloir supprimer ce cas social ? Cette action est irréversible."));
    QPointer<SocialCaseListPage> self(this);
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        if (self)
            self->_supprimerCasSocial(id, close);
        else
            close(false);
    });
}

// Sends the deletion and hands `close` to closeAndReport, which receives the closing of the
// confirmation together with the callbacks for each result. These use `self` without a test, since
// deleteCase is given the page as context and runs its callback while the page lives.
void SocialCaseListPage::_supprimerCasSocial(qint64 id, const core::ui::CloseConfirmation& close)
{
    QPointer<SocialCaseListPage> self(this);
    socialcases::deleteCase(
        m_setup.deletePath, id, this,
        core::ui::closeAndReport<core::Accepted>(
            close,
            {
                .succeeded =
                    [self](const core::Accepted&) {
                        core::ui::showFloatingSnackBar(
                            self, QStringLiteral("Cas social supprimé avec succès !"), theme::kGreen);
                        // The row is not taken out of the lists here. The new fetch replaces them,
                        // and the count and the total are renewed with it.
                        self->_fetchCasSociaux();
                    },
                .failureText =
                    [](const core::Problem& problem) { return caseDeletionFailureTexts().text(problem); },
                .sayFailure =
                    [self](const QString& text, const core::Problem&) {
                        core::ui::showFloatingSnackBar(self, text, theme::kRed);
                    },
                .reload = [self] { self->_fetchCasSociaux(); },
            }));
}

// Prints the cases that pass the filters and not all that were loaded. The search text and both
// bounds go to the report along with the rows. With no rows it stops at a notice, and no report is
// built.
void SocialCaseListPage::_printList()
{
    if (m_filteredCasSociaux.isEmpty()) {
        core::ui::showFloatingSnackBar(this, QStringLiteral("Aucun cas social à imprimer."), theme::kOrange);
        return;
    }
    core::ui::showFloatingSnackBar(this, QStringLiteral("Génération du PDF en cours..."), theme::kBlue);
    CasSocialReportFilters filters;
    filters.church = core::SessionChurch::current().sessionText();
    filters.search = m_searchController->text();
    filters.debut = m_startDate;
    filters.fin = m_endDate;
    filters.today = QDate::currentDate();
    QPointer<SocialCaseListPage> self(this);
    // The report is built in full before printing begins, and a shared pointer keeps it alive for
    // as long as it is held. The callback comes later, when the page may have been closed, so it
    // tests `self` before it shows a snack bar.
    core::pdf::printReport(
        this, std::make_shared<core::pdf::Report>(buildCasSocialReport(m_filteredCasSociaux, filters)),
        [self](core::Printer::Outcome outcome, const QString& why) {
            if (!self)
                return;
            if (outcome == core::Printer::Outcome::Failed)
                core::ui::showFloatingSnackBar(
                    self, QStringLiteral("Erreur lors de l'impression du rapport: ") + why, theme::kRed);
            else
                core::ui::showFloatingSnackBar(
                    self, QStringLiteral("Le PDF a été généré et ouvert pour impression."), theme::kGreen);
        });
}

} // namespace shared
