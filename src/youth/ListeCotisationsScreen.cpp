/*
 * Shows a church's dues for one year, and for one month on demand, with their total, and lets the
 * user add or delete one. Filters, refresh, a newly named church and a closed entry dialog all
 * lead to the same load, whose answer replaces rows and total together; render() then picks the
 * view from the state held. Each load carries a ticket, so a late answer to older filters is
 * dropped. Rows held and table model must keep the same order, because the delete buttons find
 * their due by row number.
 */
#include "youth/ListeCotisationsScreen.h"

#include "youth/SaisieCotisationJeuneScreen.h"
#include "youth/YouthUi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/backend/Outcome.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FigureLabel.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;
using core::format::currencyAmountWithCents;

namespace {

// Both the first entry of the month list and the value _fetchCotisations() turns into "no month",
// so the two places must share this one text.
const QString kDuesAllMonths = QStringLiteral("Tous les mois");
// Counted from 0, the last of the table's seven columns. It must move along if a column is added
// before it.
constexpr int kDuesActionsColumn = 6;
// What the shell hands over while it reads the session's church.
const QString kDuesNoChurch = QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

QLabel* duesFilterLabel(const QString& text, QWidget* parent)
{
    return core::ui::plainLabel(text, theme::font(theme::kPoppins, 14, QFont::Medium), theme::kSecondaryText,
                                parent);
}

} // namespace

// Builds the widgets once, then lays them out, draws the first state and loads if the church
// already has a name. Until then the page waits for setChurch() to bring one. The year filter
// starts at the current year and no month is chosen.
ListeCotisationsScreen::ListeCotisationsScreen(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church), m_selectedYear(QDate::currentDate().year())
{
    setObjectName(QStringLiteral("ListeCotisationsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("duesBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the colour on the bar itself; a bare rule would pass down to the label
    // and the button inside it.
    bar->setStyleSheet(QStringLiteral("#duesBar { background: %1; }").arg(theme::kPrimary.name()));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(20, 10, 12, 10);
    barRow->addWidget(core::ui::plainLabel(QStringLiteral("Liste des Cotisations"),
                                           theme::font(theme::kPoppins, 20, QFont::Bold), Qt::white, bar),
                      1);
    core::ui::IconTextLook addLook;
    addLook.background = theme::kSecondary;
    addLook.minimumHeight = 38;
    QPushButton* add = core::ui::iconTextButton(QStringLiteral("Ajouter une cotisation"),
                                                QStringLiteral("add_box"), addLook, bar);
    add->setObjectName(QStringLiteral("addCotisationButton"));
    connect(add, &QPushButton::clicked, this, &ListeCotisationsScreen::_openEntry);
    barRow->addWidget(add);
    column->addWidget(bar);

    m_row = new QBoxLayout(QBoxLayout::LeftToRight);
    m_row->setContentsMargins(16, 16, 16, 16);
    m_row->setSpacing(16);
    auto* panel = new core::ui::ElevatedCard(core::ui::CardLook{}, 0, this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("duesFilters"));
    auto* heading = core::ui::plainLabel(
        QStringLiteral("Filtres"), theme::font(theme::kPoppins, 18, QFont::Bold), theme::kOnSurface, panel);
    QLabel* yearLabel = duesFilterLabel(QStringLiteral("Année"), panel);
    m_year = core::ui::dropDown(QStringLiteral("Année"), panel);
    yearLabel->setBuddy(m_year);
    m_year->setObjectName(QStringLiteral("yearFilter"));
    // Ten years, five back and four ahead: opened in 2024, the list runs from 2019 to 2028. The
    // number is stored as item data, so that lookups don't depend on the text.
    for (int year = m_selectedYear - 5; year <= m_selectedYear + 4; ++year)
        m_year->addItem(QString::number(year), year);
    m_year->setCurrentIndex(m_year->findData(m_selectedYear));
    // activated fires on the user's choice only, not on setCurrentIndex(). That is why
    // selectYear() can set the box itself without starting a second load.
    connect(m_year, &QComboBox::activated, this,
            [this](int index) { selectYear(m_year->itemData(index).toInt()); });
    QLabel* monthLabel = duesFilterLabel(QStringLiteral("Mois"), panel);
    m_month = core::ui::dropDown(QStringLiteral("Mois"), panel);
    m_month->setObjectName(QStringLiteral("monthFilter"));
    m_month->addItem(kDuesAllMonths);
    m_month->addItems(cotisations::frenchMonths());
    // Nothing is chosen at first, and m_selectedMonth is unset to match; the load then covers the
    // whole year, just as with the "all months" entry.
    m_month->setCurrentIndex(-1);
    connect(m_month, &QComboBox::activated, this,
            [this](int index) { selectMonth(m_month->itemText(index)); });
    core::ui::IconTextLook refreshLook;
    refreshLook.background = theme::kPrimary;
    refreshLook.minimumHeight = 40;
    QPushButton* refresh =
        core::ui::iconTextButton(QStringLiteral("Actualiser"), QStringLiteral("refresh"), refreshLook, panel);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    // F5 acts as a click on the button, so it reloads with the filters as they stand.
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QPushButton::clicked, this, &ListeCotisationsScreen::_fetchCotisations);
    auto* totalCard = new QWidget(panel);
    m_totalCard = totalCard;
    totalCard->setObjectName(QStringLiteral("totalCard"));
    totalCard->setAttribute(Qt::WA_StyledBackground);
    totalCard->setStyleSheet(QStringLiteral("#totalCard { background: %1; border-radius: 12px; }")
                                 .arg(core::ui::cssColour(theme::withOpacity(theme::kPrimary, 0.08))));
    auto* totalColumn = new QVBoxLayout(totalCard);
    totalColumn->setContentsMargins(12, 12, 12, 12);
    totalColumn->addWidget(core::ui::plainLabel(QStringLiteral("Montant Total :"),
                                                theme::font(theme::kPoppins, 15, QFont::Medium),
                                                theme::kOnSurface, totalCard));
    // On one line, never broken between two digits: a total too wide for the card is drawn smaller.
    m_totalLabel =
        new core::ui::FigureLabel(theme::font(theme::kPoppins, 22, QFont::Bold), theme::kPrimary, totalCard);
    m_totalLabel->setObjectName(QStringLiteral("totalLabel"));
    totalColumn->addWidget(m_totalLabel);
    // arrange() picks the heading, the labels and the button out of this list by position (0, 1, 3
    // and 5). A new item in the middle would shift them.
    m_panelItems = {heading, yearLabel, m_year, monthLabel, m_month, refresh, totalCard};
    m_row->addWidget(panel);

    core::ui::LoadViewLook look;
    look.ringColor = theme::kPrimary;
    look.failureIconColor = theme::kError;
    look.failureFont = theme::font(theme::kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kError);
    look.retryButton = core::ui::retryIconButton({.background = theme::kPrimary, .minimumHeight = 40});
    m_view = new core::ui::LoadView(look, this);
    m_view->setObjectName(QStringLiteral("duesContent"));
    // Retrying repeats the load with the current year and month, not with those of the failed
    // attempt.
    connect(m_view, &core::ui::LoadView::retryRequested, this, &ListeCotisationsScreen::_fetchCotisations);
    auto* empty =
        core::ui::plainLabel(QStringLiteral("Aucune cotisation trouvée pour les filtres sélectionnés."),
                             theme::font(theme::kPoppins, 16), theme::kGrey600, this);
    empty->setObjectName(QStringLiteral("emptyMessage"));
    empty->setAlignment(Qt::AlignCenter);
    m_view->setEmpty(empty);

    auto* tableCard = new core::ui::ElevatedCard(core::ui::CardLook{16, 8}, 0, this);
    auto* tableColumn = new QVBoxLayout(tableCard);
    tableColumn->setContentsMargins(16, 12, 16, 8);
    tableColumn->addWidget(core::ui::plainLabel(QStringLiteral("Données"),
                                                theme::font(theme::kPoppins, 18, QFont::Bold),
                                                theme::kPrimary, tableCard));
    // An empty model to begin with, of the same seven columns as the one render() puts in its
    // place at each redraw of the rows.
    m_model = new QStandardItemModel(0, 7, this);
    m_table = new core::ui::PaginatedTable(tableCard);
    m_table->setObjectName(QStringLiteral("duesTable"));
    core::ui::TableStyle style;
    style.headingFont = theme::font(theme::kPoppins, 14, QFont::Bold);
    style.cellFont = theme::font(theme::kPoppins, 14);
    style.footerFont = theme::font(theme::kPoppins, 13);
    style.columnSpacing = 16;
    // Fonts and spacing must be set before the columns below are made, because their minimum
    // widths are measured from this style.
    style.horizontalMargin = 16;
    // Each column at least as wide as its heading and the longest value it usually holds; the names
    // and the due types take most of the width left over. A window too narrow for every column
    // scrolls the table sideways: each row keeps all it says (whose due, of which type and period),
    // and the date's long heading takes two lines, so that the scroll is short.
    const auto duesColumn = [&](const QString& heading, qreal flex, const QString& longest,
                                int headingLines = 1) {
        core::ui::TableColumn tc{heading, flex};
        tc.minimumWidth = core::ui::wholeTextWidth(style, heading, longest, headingLines);
        return tc;
    };
    // An empty sample leaves the heading alone to set the minimum, as for the first two columns,
    // which get twice the flex of the others. "Septembre" is the longest French month name, and
    // the digits stand for a full year or date.
    QList<core::ui::TableColumn> columns{
        duesColumn(QStringLiteral("Nom Jeune"), 2, QString()),
        duesColumn(QStringLiteral("Type de Cotisation"), 2, QString()),
        duesColumn(QStringLiteral("Montant"), 1,
                   currencyAmountWithCents(core::format::Money::fromUnits(100000), QStringLiteral("F"))),
        duesColumn(QStringLiteral("Mois"), 1, QStringLiteral("Septembre")),
        duesColumn(QStringLiteral("Année"), 1, QStringLiteral("0000")),
        duesColumn(QStringLiteral("Date de Paiement"), 1, QStringLiteral("00/00/0000"), 2),
    };
    // No flex and a width of 56: the column holds just the delete button and takes no share of the
    // spare width.
    columns.append({QStringLiteral("Actions"), 0, 56});
    m_table->setColumns(columns);
    m_table->setTableStyle(style);
    m_table->setRowsPerPage(10);
    m_table->setShowFirstLastButtons(true);
    m_table->setFillLastPage(false);
    m_table->setModel(m_model);
    // Makes the bin for the actions column and returns null for the other cells. The row number is
    // that of the model, which render() fills in the order of m_cotisations, so it serves as index
    // there too. The bounds check covers a table that still shows the previous model while the
    // list has become shorter.
    m_table->setCellWidgetFactory([this](int sourceRow, int column, QWidget* parent) -> QWidget* {
        if (column != kDuesActionsColumn || sourceRow < 0 || sourceRow >= m_cotisations.size())
            return nullptr;
        auto* remove = core::ui::roundIconButton(QStringLiteral("delete_forever"), theme::kError,
                                                 QStringLiteral("Supprimer"), parent);
        remove->setObjectName(QStringLiteral("deleteCotisation"));
        // Copied, not referenced: the button may still be there when a reload replaces
        // m_cotisations, and it must go on naming the due it was made for.
        const cotisations::Cotisation due = m_cotisations.at(sourceRow);
        // Told apart from the other rows' bins by the youth, the type and the month it deletes.
        remove->setAccessibleDescription(
            QStringList{due.prenom + QLatin1Char(' ') + due.nom, due.typeCotisation, due.mois}.join(
                QStringLiteral(", ")));
        connect(remove, &QToolButton::clicked, this, [this, due] { _deleteCotisation(due); });
        return remove;
    });
    tableColumn->addWidget(m_table, 1);
    m_view->setContent(tableCard);
    m_view->addSummary(m_totalCard);
    m_row->addWidget(m_view, 1);
    column->addLayout(m_row, 1);
    // Can't come earlier: the layout depends on the table's column widths and moves the widgets
    // gathered in m_panelItems.
    arrange();

    // Gives the page a first view even when no load can start yet. With a named church, the load
    // just below renders again and shows the ring.
    render();
    if (m_church.name())
        _fetchCotisations();
}

// Each resize may cross a limit between two arrangements; arrange() returns at once when it
// doesn't.
void ListeCotisationsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Chooses one of three arrangements from the window's size and rebuilds the filter panel's grid
// for it. Width is tested first: if the panel and the whole table fit side by side, height plays
// no part. Otherwise the panel goes on top, in the looser form if the height allows it and as a
// low band if not.
void ListeCotisationsScreen::arrange()
{
    constexpr int panelWidth = 250;
    constexpr int cardSides = 2 * 16;
    // Below this height, filters stacked in rows above the table would leave it a row or two.
    constexpr int compactBelowHeight = 700;
    // Outer margin, panel, gap, the table card's two inner margins, the columns and the outer
    // margin again: 330 plus the columns. With columns of 700, the panel sits beside the table
    // from a width of 1030.
    const int sideBySide = 16 + panelWidth + 16 + cardSides + m_table->wholeColumnsWidth() + 16;
    const Arrangement arrangement = width() >= sideBySide            ? Arrangement::Beside
                                    : height() >= compactBelowHeight ? Arrangement::Above
                                                                     : Arrangement::Band;
    // Without this, each pixel of a resize would tear down and rebuild the grid.
    if (m_arrangement == arrangement)
        return;
    m_arrangement = arrangement;
    // A widget holds one layout at a time, so the old one must go before the new grid is made.
    // Deleting a layout leaves its widgets alive, still children of the panel, and takes its
    // spacers and column stretches with it.
    delete m_panel->layout();
    auto* grid = new QGridLayout(m_panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(16);
    QWidget* const heading = m_panelItems.at(0);
    QWidget* const yearLabel = m_panelItems.at(1);
    QWidget* const monthLabel = m_panelItems.at(3);
    QWidget* const refresh = m_panelItems.at(5);
    // Back to the common values first, since a previous band arrangement may have left tighter
    // ones.
    m_row->setContentsMargins(16, 16, 16, 16);
    m_row->setSpacing(16);
    if (arrangement == Arrangement::Band) {
        // A low window: one band above the table, the button beside the heading and the total
        // beside the filters, so that the table keeps several rows in view.
        m_row->setDirection(QBoxLayout::TopToBottom);
        m_row->setContentsMargins(16, 8, 16, 8);
        m_row->setSpacing(8);
        // Lifts the fixed width that the side-by-side arrangement sets; otherwise the panel would
        // stay 250 wide above the table.
        m_panel->setMinimumWidth(0);
        m_panel->setMaximumWidth(QWIDGETSIZE_MAX);
        grid->setContentsMargins(16, 10, 16, 10);
        grid->setVerticalSpacing(6);
        grid->addWidget(heading, 0, 0);
        grid->addWidget(refresh, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(yearLabel, 1, 0);
        grid->addWidget(monthLabel, 1, 1);
        grid->addWidget(m_year, 2, 0);
        grid->addWidget(m_month, 2, 1);
        // Third column, across all three rows. It gets no stretch, so the spare width goes to the
        // two filters.
        grid->addWidget(m_totalCard, 0, 2, 3, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        return;
    }
    if (arrangement == Arrangement::Above) {
        // Above the table: the two filters side by side, then the button beside the total.
        m_row->setDirection(QBoxLayout::TopToBottom);
        m_panel->setMinimumWidth(0);
        m_panel->setMaximumWidth(QWIDGETSIZE_MAX);
        // The heading spans both columns, so that its length doesn't widen the year filter's
        // column.
        grid->addWidget(heading, 0, 0, 1, 2);
        grid->addWidget(yearLabel, 1, 0);
        grid->addWidget(monthLabel, 1, 1);
        grid->addWidget(m_year, 2, 0);
        grid->addWidget(m_month, 2, 1);
        grid->addWidget(refresh, 3, 0, Qt::AlignVCenter);
        grid->addWidget(m_totalCard, 3, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        return;
    }
    m_row->setDirection(QBoxLayout::LeftToRight);
    // Sets minimum and maximum together, which is why the two other arrangements reset both.
    m_panel->setFixedWidth(panelWidth);
    grid->addWidget(heading, 0, 0);
    grid->addWidget(yearLabel, 1, 0);
    grid->addWidget(m_year, 2, 0);
    grid->addWidget(monthLabel, 3, 0);
    grid->addWidget(m_month, 4, 0);
    // Extra air on top of the grid's own spacing: 8 before the button, and 12 before the total
    // further down.
    grid->addItem(new QSpacerItem(0, 8, QSizePolicy::Fixed, QSizePolicy::Fixed), 5, 0);
    grid->addWidget(refresh, 6, 0);
    grid->addItem(new QSpacerItem(0, 12, QSizePolicy::Fixed, QSizePolicy::Fixed), 7, 0);
    grid->addWidget(m_totalCard, 8, 0);
    // The last row takes the height left over and keeps the filters together at the top of the
    // panel.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 0);
}

// Called with the church as it becomes known or changes. A church with a name starts a load; one
// without only redraws, to show the waiting page or the missing church message.
void ListeCotisationsScreen::setChurch(const core::SessionChurch& church)
{
    // The same church again must not cost another request, nor replace the table by the ring.
    if (church == m_church)
        return;
    m_church = church;
    if (church.name())
        _fetchCotisations();
    else
        render();
}

// Shared by the box and by calls from code, hence the box is set here as well. A year outside the
// ten offered gives index -1: the box shows no choice, yet the load uses that year.
void ListeCotisationsScreen::selectYear(int year)
{
    m_selectedYear = year;
    m_year->setCurrentIndex(m_year->findData(year));
    _fetchCotisations();
}

void ListeCotisationsScreen::selectMonth(const QString& month)
{
    // Kept as chosen, "Tous les mois" included; the load is what turns that text into no filter.
    m_selectedMonth = month;
    m_month->setCurrentIndex(m_month->findText(month));
    _fetchCotisations();
}

namespace {

// The page's words for a failed load, then what failed: the line, the answer, or the refusal's words.
QString duesLoadFailureText(const core::Problem& problem)
{
    static const core::FailureTexts texts{
        .leadIn = QStringLiteral("Erreur de chargement des cotisations. "),
        .general = QStringLiteral("Échec de la récupération des cotisations."),
        // What was wrong in the answer goes to the diagnostic lines; the page says that it was.
        .shape = [](const core::Problem&) { return core::replyFault::unreadable(QString()); },
    };
    return texts.text(problem);
}

} // namespace

// The one way to load the list. It marks the load as running, draws that state, sends the request,
// and on the answer updates rows, total and error before drawing again. A failure leaves an empty
// list and a zero total along with the message.
void ListeCotisationsScreen::_fetchCotisations()
{
    // A placeholder or an empty church is never sent: the backend would file the record under no
    // church at all.
    if (!m_church.name())
        return;
    // Taken before render(), which asks m_load whether a load is running. Starting another load
    // makes this ticket stale: choose March then April quickly, and March's answer is dropped even
    // if it comes last.
    const quint64 ticket = m_load.start();
    // Needed before render() too: a reload after a deletion isn't drawn as loading, so an old
    // message would otherwise come up again.
    m_error.reset();
    render();
    // Both no choice yet and "Tous les mois" become nullopt; "Mars" goes through as it is.
    const std::optional<QString> month =
        m_selectedMonth && *m_selectedMonth != kDuesAllMonths ? m_selectedMonth : std::nullopt;
    cotisations::getCotisations(m_selectedYear, *m_church.name(), month, this,
                                [this, ticket](const core::Outcome<QList<cotisations::Cotisation>>& result) {
                                    // A later load (other filters) owns the page now.
                                    if (!m_load.finish(ticket))
                                        return;
                                    // Cleared after the ticket check, so an outdated answer can't
                                    // end the quiet reload that a newer load is still carrying
                                    // out.
                                    m_reloadAfterDelete = false;
                                    if (result.ok()) {
                                        m_cotisations = result.value();
                                        // Must follow each change of the rows and come before
                                        // render(), which draws m_total without working it out.
                                        _calculateTotalMontant();
                                    } else {
                                        // The dues of other filters never stay on screen as if they were
                                        // these.
                                        m_cotisations.clear();
                                        _calculateTotalMontant();
                                        m_error = duesLoadFailureText(result.problem());
                                    }
                                    render();
                                });
}

// Adds up the dues held, so the total covers every page of the table and not just the ten rows in
// view. It starts from zero each time: dues of 500 and 1500 give 2000 however often it runs, and
// an empty list gives zero.
void ListeCotisationsScreen::_calculateTotalMontant()
{
    m_total = core::format::Money();
    for (const cotisations::Cotisation& due : m_cotisations)
        m_total += due.montant;
}

// Asks the view first for loading and error, then falls back on the rows. An empty list therefore
// reads "empty" whichever other view is up.
QString ListeCotisationsScreen::shownView() const
{
    if (m_view->currentWidget() == m_view->loadingView())
        return QStringLiteral("loading");
    if (m_view->currentWidget() == m_view->failureView())
        return QStringLiteral("error");
    return m_cotisations.isEmpty() ? QStringLiteral("empty") : QStringLiteral("table");
}

// Draws the page from the members alone and starts no load, so it may be called at any time. The
// order of the tests is the priority: church, loading, error, empty list, then the table.
void ListeCotisationsScreen::render()
{
    m_totalLabel->setText(currencyAmountWithCents(m_total, QStringLiteral("F")));
    // A reload after a deletion doesn't count as loading here, so the tests below go on to the
    // rows still held.
    const bool loading = m_load.isLoading() && !m_reloadAfterDelete;
    if (!m_church.name()) {
        // While the shell still reads the church, the page waits with its empty text; with no
        // church at all it says so. Either way no total: nothing was loaded.
        if (m_church.isLoading())
            m_view->showEmpty(false);
        else
            m_view->showMissingChurch(kDuesNoChurch);
        // Returning here keeps rows held from an earlier church out of the table.
        return;
    }
    if (loading) {
        m_view->showLoading();
        return;
    }
    if (m_error) {
        m_view->showFailure(*m_error);
        return;
    }
    if (m_cotisations.isEmpty()) {
        m_view->showEmpty();
        return;
    }
    // The rows are written into a new model before the table sees it: one reset in place of a
    // signal per row, each of which would rebuild the page's buttons.
    auto* model = new QStandardItemModel(0, 7, this);
    for (const cotisations::Cotisation& due : m_cotisations) {
        QList<QStandardItem*> cells;
        for (const QString& text :
             {due.nom + QLatin1Char(' ') + due.prenom, due.typeCotisation,
              currencyAmountWithCents(due.montant, QStringLiteral("F")), due.mois, QString::number(due.annee),
              core::format::frenchDate(due.datePaiement.date()), QString()}) {
            auto* item = new QStandardItem(text);
            item->setEditable(false);
            // A name or a due type cut short in a narrow column shows whole on hover.
            if (cells.size() < 2)
                item->setToolTip(text);
            cells.append(item);
        }
        model->appendRow(cells);
    }
    // The table is moved to the new model before the old one is dropped, and deleteLater() puts
    // the deletion off until control is back in the event loop. Freed first, the old model would
    // leave the table without its rows in the middle of the change.
    m_table->setModel(model);
    m_model->deleteLater();
    m_model = model;
    m_view->showContent();
}

// Asks for confirmation, then sends the deletion. Success shows a message and reloads the list; a
// failure has its own text, and the page is drawn again from the rows held if nothing changed.
void ListeCotisationsScreen::_deleteCotisation(const cotisations::Cotisation& due)
{
    // The due is named as its row shows it: whose, of which type and period, how much, paid when.
    const QFont lineFont = theme::font(theme::kPoppins, 14, QFont::DemiBold);
    const auto line = [&](QStringList parts) {
        // Drops empty parts, so no separator is left hanging. "Mensuelle" with "Mars 2024" gives
        // "Mensuelle · Mars 2024"; without a type, only "Mars 2024" remains.
        parts.removeAll(QString());
        return core::ui::AlertLine{parts.join(QStringLiteral(" · ")), lineFont, theme::kOnSurface};
    };
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .message = QStringLiteral("Êtes-vous sûr de vouloir supprimer cette cotisation ?"),
        .lines = {line({due.nom + QLatin1Char(' ') + due.prenom}),
                  line({due.typeCotisation,
                        (due.mois + QLatin1Char(' ') + QString::number(due.annee)).trimmed()}),
                  line({currencyAmountWithCents(due.montant, QStringLiteral("F")),
                        core::format::frenchDate(due.datePaiement.date())})},
    });
    const qint64 id = due.id;
    // The page may be destroyed while the confirmation is open; the pointer then becomes null and
    // the deletion isn't sent.
    QPointer<ListeCotisationsScreen> self(this);
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        if (!self)
            return;
        // Shown directly, since m_load isn't running during the deletion and render() would bring
        // the table back.
        self->m_view->showLoading();
        // The rows stay in view, the deleted one with them, until the reload answers.
        const auto reload = [self] {
            // Set before the load, whose first render() then replaces the ring by the rows held.
            self->m_reloadAfterDelete = true;
            self->_fetchCotisations();
        };
        cotisations::deleteCotisation(
            id, self,
            core::ui::closeAndReport<cotisations::Nothing>(
                close, {
                           .succeeded =
                               [self, reload](const cotisations::Nothing&) {
                                   core::ui::showSnackbar(self, core::ui::plainSnackbar(QStringLiteral(
                                                                    "Cotisation supprimée avec succès !")));
                                   reload();
                               },
                           .failureText =
                               [](const core::Problem& problem) {
                                   return QStringLiteral("Erreur de suppression: ") +
                                          cotisations::failureText(problem);
                               },
                           .sayFailure =
                               [self](const QString& text, const core::Problem&) {
                                   core::ui::showSnackbar(self, core::ui::plainSnackbar(text));
                               },
                           .reload = reload,
                           .unchanged = [self] { self->render(); },
                       }));
    });
}

// Opens the entry form over the page with the church held at that moment, and reloads once it
// closes.
void ListeCotisationsScreen::_openEntry()
{
    core::diag(QStringLiteral("Valeur de userEgliseLocale avant affichage du dialogue: ") +
               m_church.name().value_or(QString()));
    auto* entry = new SaisieCotisationJeuneScreen(m_church);
    const QWidget* window = this->window();
    // 70% of the window's width and 80% of its height, but at least 600 by 500. A window of 1200
    // by 800 gives 840 by 640; one of 800 by 600 gives the minimum, as 560 and 480 fall short.
    entry->setFixedSize(qMax(600, int(window->width() * 0.7)), qMax(500, int(window->height() * 0.8)));
    QPointer<ListeCotisationsScreen> self(this);
    // The dialog's result is ignored, so closing it without adding anything reloads the list too.
    core::ui::OverlayDialog::show(this, entry, {}, [self](const std::optional<QVariant>&) {
        // Whatever was added, the list shows what the backend holds now.
        if (self)
            self->_fetchCotisations();
    });
}

} // namespace youth
