#pragma once

#include "core/ui/Theme.h"
#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QModelIndex;
class QComboBox;
class QLabel;
class QTableView;
class QToolButton;

namespace core::ui {

class PageModel;

// The action of a cell whose text the table paints (a summary shown whole when pressed), laid over
// the cell as its widget: it paints nothing but a frame while it has the focus, so the cell looks as
// the others do, while Tab reaches it, Space or Return presses it, and a screen reader reads its
// accessible name.
class TableCellButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TableCellButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct TableColumn {
    QString heading;
    qreal flex = 1.0;   // share of the width that the fixed columns leave
    int fixedWidth = 0; // > 0: the content is this wide, the column takes no share
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment headingAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    int minimumWidth = 0; // a share never makes the content narrower than this
    // 0: always shown. Otherwise the column goes out of sight while the table is too narrow to show
    // its other columns at their least widths: of those that can go, the lowest number first. What a
    // narrow window keeps is then whole (a name, a date, the row's buttons) rather than all cut to
    // "…", or pushed past the side.
    int hideOrder = 0;
};

struct TableStyle {
    int rowHeight = 48;
    int headingHeight = 56;
    int horizontalMargin = 24; // before the first column and after the last
    int columnSpacing = 56;    // between two columns
    int minimumWidth = 0;      // a narrower table scrolls sideways
    QFont headingFont;
    QColor headingColor = theme::kTextHigh;
    QColor headingBackground = Qt::transparent;
    QFont cellFont;
    QColor cellColor = theme::kTextHigh;
    QColor evenRowBackground = Qt::transparent; // rows 0, 2, 4 ... of the list
    QColor oddRowBackground = Qt::transparent;
    QColor dividerColor = theme::kHairline; // a line under every row; transparent: none
    QColor gridColor = Qt::transparent;     // a line around every cell; transparent: none
    QColor background = Qt::white;
    QFont footerFont;
    QColor footerColor = theme::kTextMedium;
    QColor headingDividerColor = Qt::transparent; // transparent: the row divider
    QMargins cellTextMargins;                     // a cell's text sits this much inside its padding
    QMargins cellWidgetMargins;                   // and a cell's widget this much
    int sortableHeadingInset = 0;                 // and a sortable heading this much on either side
    bool columnsUnderScrollBar = false;           // the columns share the width the scroll bar also covers
};

// The least width of a column whose heading shows whole in `style`'s heading font, on at most
// `headingLines` lines (a heading longer than its column takes a second line where the band is high
// enough), and `longest` (a date, an amount) whole in its cell font.
int wholeTextWidth(const TableStyle& style, const QString& heading, const QString& longest = QString(),
                   int headingLines = 1);

// Lets the columns of `columns` that share the width give way, down to `least` pixels each (a letter
// and "…", the whole text in its tooltip), before the fixed ones (a row's buttons) go out of sight: a
// table with `style` then scrolls sideways only when narrower than its margins, spacing, fixed
// columns and those least widths.
void giveWayBeforeFixedColumns(QList<TableColumn>& columns, TableStyle& style, int least);

// A data table that shows one page of a model at a time, always as many rows as a page holds (the
// last page is filled up with blank rows), with a footer "11–20 sur 25" and page buttons.
// The model gives the text (DisplayRole), an icon (DecorationRole), a tooltip and, optionally,
// a row background (BackgroundRole); a cell widget factory adds buttons to the rows of the page.
class PaginatedTable : public QWidget {
    Q_OBJECT
public:
    using CellWidgetFactory = std::function<QWidget*(int sourceRow, int column, QWidget* parent)>;
    using CellWidgetBinder = std::function<void(QWidget* widget, int sourceRow, int column)>;

    explicit PaginatedTable(QWidget* parent = nullptr);
    ~PaginatedTable() override;

    void setColumns(const QList<TableColumn>& columns);
    void setTableStyle(const TableStyle& style);
    const TableStyle& tableStyle() const { return m_style; }
    void setRowsPerPage(int rows);
    int rowsPerPage() const { return m_rowsPerPage; }
    void setShowFirstLastButtons(bool show);
    // Off: the last page shows only its own rows, and the view's model holds exactly those.
    void setFillLastPage(bool fill);
    // Headings of the columns `sortable` accepts take clicks (sortRequested) and show the arrow.
    void setSortableColumns(std::function<bool(int)> sortable);
    void setSortIndicator(int column, bool ascending);
    // The footer "Lignes par page: [n]  Page X sur Y  < >" in place of "1–10 sur 25"; a choice is
    // reported by rowsPerPageChosen, the page size itself stays the owner's.
    void usePageNumberFooter(const QList<int>& rowsChoices, const QFont& font);
    // The footer, for an owner that lays it out elsewhere.
    QWidget* footer() const { return m_footer; }

    // Not owned. A reset of the model keeps the page when it still exists.
    void setModel(QAbstractItemModel* source);
    QAbstractItemModel* model() const;
    void setCellWidgetFactory(CellWidgetFactory factory);
    // With a binder, a cell's widget is made once for its place on the page and bound to the row shown
    // there each time the page changes: a search or a page turn then builds no widget. What the binder
    // connects for its row takes rowScope(widget) as context (core/ui/RowScope.h): the scope is renewed
    // before every bind, so no action of an earlier row stays connected.
    void setCellWidgetBinder(CellWidgetBinder binder);

    int rowCount() const;
    int firstRowIndex() const { return m_firstRow; }
    int pageCount() const;
    int shownRowCount() const;
    // Shows the page that holds `row` (clamped into the list).
    void pageTo(int row);
    void firstPage() { pageTo(0); }
    void previousPage() { pageTo(m_firstRow - m_rowsPerPage); }
    void nextPage() { pageTo(m_firstRow + m_rowsPerPage); }
    void lastPage() { pageTo(rowCount() - 1); }

    // "1–10 sur 25"
    QString rangeText() const;
    // The list row shown at `pageRow` of the page, or -1 for a blank row.
    int sourceRowAt(int pageRow) const;
    // The cell widget of a list row on the current page, if any.
    QWidget* cellWidget(int sourceRow, int column) const;

    QTableView* view() const { return m_view; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* firstButton() const { return m_first; }
    QToolButton* lastButton() const { return m_last; }
    QLabel* rangeLabel() const { return m_range; }

    QSize sizeHint() const override;
    // The width that shows every column at its minimum (or fixed) width, with the margins, the spacing
    // and a vertical scroll bar: an owner narrower than this can lay the table out otherwise.
    int wholeColumnsWidth() const;
    // Whether the column is out of sight now, the table being too narrow for it (hideOrder).
    bool isColumnHidden(int column) const { return m_hidden.value(column, false); }

signals:
    void pageChanged(int firstRowIndex);
    void sortRequested(int column);
    void rowsPerPageChosen(int rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sourceChanged();
    void refreshPage();
    // The rows shown are others now: the page starts again at its top.
    void rowsReplaced();
    QWidget* cellWidgetAt(const QModelIndex& place) const;
    void updateColumnWidths();
    // Hides the columns that give way (hideOrder) until the others fit in `available` at their least
    // widths, and shows again those that fit.
    void hideColumnsFor(int available);
    // The content, margins and spacing of the columns shown, each at its least width.
    int leastShownWidth() const;
    void updateFooter();
    int paddingLeft(int column) const;
    int paddingRight(int column) const;
    // Tab goes through the rows' controls in reading order, then the pager's, then out of the table.
    void orderTabStops();
    // The focus went to `widget`: when it is a row's widget, its cell comes whole into view.
    void bringFocusIntoView(QWidget* widget);

    friend class PageModel;
    friend class PaginatedTableDelegate;
    friend class PaginatedTableHeader;

    QList<TableColumn> m_columns;
    QList<bool> m_hidden; // per column: out of sight for want of width
    TableStyle m_style;
    int m_rowsPerPage = 10;
    int m_firstRow = 0;
    QPointer<QAbstractItemModel> m_source;
    PageModel* m_page = nullptr;
    CellWidgetFactory m_factory;
    CellWidgetBinder m_binder;
    QTableView* m_view = nullptr;
    QWidget* m_footer = nullptr;
    QLabel* m_range = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    bool m_fillLastPage = true;
    std::function<bool(int)> m_sortable;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    QComboBox* m_rowsChoice = nullptr;
    QList<int> m_rowsChoices;
    QLabel* m_pageLabel = nullptr;
};

} // namespace core::ui
