/*
 * Shows an item model one page at a time in a QTableView, with a heading band above and a pager
 * below. A small page model maps the view's rows to source rows through sourceRowAt(), starting
 * from m_firstRow; a delegate and a header paint from the table's style and columns, and cells may
 * hold widgets built by a factory and refilled by a binder. Changes of the source, the page or the
 * columns end in refreshPage(), which syncs the page model, then the cell widgets, the column
 * widths, the footer and the Tab order, in that sequence. Widths are also worked out again when
 * the viewport is resized. Sorting is left to the owner: the table emits the wish and draws the
 * arrow.
 */
#include "core/ui/PaginatedTable.h"

#include "core/ui/ChoiceField.h"
#include "core/ui/Controls.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/RowScope.h"
#include "core/ui/RowTab.h"
#include "core/ui/Theme.h"

#include <QComboBox>

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace core::ui {

TableCellButton::TableCellButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // It takes the whole cell, however the column aligns its widgets.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Paints nothing unless the button has the focus, so what the delegate painted in the cell stays
// visible under it; the dashed frame then shows where the keyboard is.
void TableCellButton::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    // A one pixel pen draws a rectangle one pixel wider and higher than its size, so without the
    // adjustment the right and bottom sides would fall outside the button.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The rows of the current page: as many as a page holds, those past the end of the list blank.
class PageModel : public QAbstractTableModel {
public:
    explicit PageModel(PaginatedTable* table) : QAbstractTableModel(table), m_table(table) {}

    // Follows the table by inserting, removing and changing rows rather than by a reset, which would
    // drop every cell widget of the view and the header's section sizes with them.
    void sync()
    {
        const int rows = m_table->shownRowCount();
        const int columns = int(m_table->m_columns.size());
        // A changed number of columns is the one case that resets the view: its cell widgets are
        // lost, and refreshPage() builds them again right after.
        if (columns != m_columns) {
            beginResetModel();
            m_rows = rows;
            m_columns = columns;
            endResetModel();
            return;
        }
        // Going from a full page of 10 rows to a last page of 7 removes page rows 7 to 9; the
        // widgets of rows 0 to 6 stay where they are.
        if (rows < m_rows) {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        } else if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        }
        // Sent even when the counts have not changed, since a page turn puts other source rows
        // behind the same page rows. An empty page is left out because it has no valid index to
        // name.
        if (rows > 0 && columns > 0)
            emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Blank rows map to -1 and answer nothing. The table may also have more columns than the
        // source, for instance one that only holds buttons; those cells have no data either.
        const int row = m_table->sourceRowAt(index.row());
        QAbstractItemModel* source = m_table->model();
        if (row < 0 || !source || index.column() >= source->columnCount())
            return {};
        return source->data(source->index(row, index.column()), role);
    }
    // The heading text comes from the table's columns and the tooltip from the source model. Other
    // roles answer nothing, as the header takes its fonts, colours and alignment from the style
    // and the columns.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_table->m_columns.size())
            return m_table->m_columns.at(section).heading;
        if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && m_table->model())
            return m_table->model()->headerData(section, orientation, role);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

private:
    PaginatedTable* m_table;
    // The counts last announced to the view, not the table's present ones. Qt needs rowCount() to
    // give the old number until a begin call has been made, so these change only between the begin
    // and end calls in sync().
    int m_rows = 0;
    int m_columns = 0;
};

class PaginatedTableDelegate : public QStyledItemDelegate {
public:
    explicit PaginatedTableDelegate(PaginatedTable* table) : QStyledItemDelegate(table), m_table(table) {}

    // Paints the cell from scratch, without the base class: first the fill, then the lines, then
    // the content, so that each lies over the one before. A blank row gets its lines but no fill
    // and no content.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TableStyle& style = m_table->m_style;
        const int sourceRow = m_table->sourceRowAt(index.row());
        const QRect cell = option.rect;
        painter->save();
        if (sourceRow >= 0) {
            const QVariant background = index.data(Qt::BackgroundRole);
            // A colour given by the model wins over the stripes. Stripes follow the source row,
            // not the page row: with 5 rows per page the second page starts at source row 5 and so
            // on the odd colour, carrying on where the first page ended.
            QColor fill = background.canConvert<QColor>() ? background.value<QColor>()
                          : sourceRow % 2 == 0            ? style.evenRowBackground
                                                          : style.oddRowBackground;
            if (fill.alpha() > 0)
                painter->fillRect(cell, fill);
        }
        // The grid and the divider exclude each other: a visible grid colour frames the cell on
        // four sides, and the divider under the row is drawn only without it.
        if (style.gridColor.alpha() > 0) {
            painter->setPen(QPen(style.gridColor, 1));
            painter->drawRect(cell.adjusted(0, 0, -1, -1));
        } else if (style.dividerColor.alpha() > 0) {
            painter->setPen(QPen(style.dividerColor, 1));
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        }
        if (sourceRow >= 0) {
            const int column = index.column();
            const Qt::Alignment alignment = m_table->m_columns.value(column).alignment;
            // The same paddings are used for the headings and for the holders of cell widgets,
            // which keeps the three lined up in a column.
            const QRect content =
                cell.adjusted(m_table->paddingLeft(column), 0, -m_table->paddingRight(column), 0);
            const QVariant decoration = index.data(Qt::DecorationRole);
            const QString text = index.data(Qt::DisplayRole).toString();
            // A valid decoration takes the place of the text: a cell that has both shows the
            // picture only.
            if (decoration.isValid()) {
                QPixmap pixmap = decoration.canConvert<QPixmap>() ? decoration.value<QPixmap>() : QPixmap();
                // A ready pixmap is drawn at its own size; an icon is rendered at 20 logical
                // pixels for the device's pixel ratio, so that it stays sharp on a dense screen.
                if (pixmap.isNull() && decoration.canConvert<QIcon>())
                    pixmap = decoration.value<QIcon>().pixmap(20, painter->device()->devicePixelRatioF());
                // The size in logical pixels is what the layout needs: a pixmap of 40 pixels with
                // a ratio of 2 takes 20 here.
                const QSize size = pixmap.deviceIndependentSize().toSize();
                const QRect target = QStyle::alignedRect(Qt::LeftToRight, alignment, size, content);
                painter->drawPixmap(target, pixmap);
            } else if (!text.isEmpty()) {
                QFont font = style.cellFont;
                if (const QVariant f = index.data(Qt::FontRole); f.canConvert<QFont>())
                    font = f.value<QFont>();
                QColor color = style.cellColor;
                if (const QVariant c = index.data(Qt::ForegroundRole); c.canConvert<QColor>())
                    color = c.value<QColor>();
                painter->setFont(font);
                painter->setPen(color);
                // These margins apply to text alone, not to pictures. They can leave a narrow
                // column with a negative width, hence the floor of 0 when the text is elided.
                const QRect textRect = content.marginsRemoved(style.cellTextMargins);
                const QString shown =
                    QFontMetrics(font).elidedText(text, Qt::ElideRight, qMax(0, textRect.width()));
                painter->drawText(textRect, int(alignment) | Qt::TextSingleLine, shown);
            }
        }
        painter->restore();
    }

private:
    PaginatedTable* m_table;
};

class PaginatedTableHeader : public QHeaderView {
public:
    // Sections are fixed because updateColumnWidths() decides every width, and the user cannot
    // drag them. They become clickable only once setSortableColumns() is given a function.
    explicit PaginatedTableHeader(PaginatedTable* table) : QHeaderView(Qt::Horizontal, table), m_table(table)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
    }
    QSize sizeHint() const override
    {
        return {QHeaderView::sizeHint().width(), m_table->m_style.headingHeight};
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The band runs under the whole width, also past the last column.
        QPainter painter(viewport());
        // The table's background goes down first so that a translucent heading colour blends with
        // it rather than with whatever the viewport held.
        painter.fillRect(viewport()->rect(), m_table->m_style.background);
        if (m_table->m_style.headingBackground.alpha() > 0)
            painter.fillRect(viewport()->rect(), m_table->m_style.headingBackground);
        // The base class opens its own painter on the same viewport, and a widget can have only
        // one active at a time, so this one must end first.
        painter.end();
        QHeaderView::paintEvent(event);
    }
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const TableStyle& style = m_table->m_style;
        // Giving the table a sort function switches the whole band to the other look, including
        // the columns that the function refuses.
        if (m_table->m_sortable) {
            paintSortableSection(painter, rect, logicalIndex);
            return;
        }
        painter->save();
        if (style.gridColor.alpha() > 0) {
            painter->setPen(QPen(style.gridColor, 1));
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
        } else if (style.dividerColor.alpha() > 0) {
            painter->setPen(QPen(style.dividerColor, 1));
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        const TableColumn column = m_table->m_columns.value(logicalIndex);
        const QRect content =
            rect.adjusted(m_table->paddingLeft(logicalIndex), 0, -m_table->paddingRight(logicalIndex), 0);
        painter->setFont(style.headingFont);
        painter->setPen(style.headingColor);
        // A heading longer than its column takes a second line where the band has room for it and
        // each of its words fits the column, and ends with "…" only when that is not enough: a word
        // is never broken in two.
        const QFontMetrics metrics(style.headingFont);
        const QStringList words = column.heading.split(u' ', Qt::SkipEmptyParts);
        const bool wordsFit = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return metrics.horizontalAdvance(word) <= content.width();
        });
        // With a line spacing of 16, a band of 40 gives 40 / 16 = 2 lines and a band of 24 gives
        // 1; a band of 100 would give 6 and is held to 2. The lower bound keeps one line even in a
        // band lower than the text.
        const int lines = wordsFit ? qBound(1, rect.height() / metrics.lineSpacing(), 2) : 1;
        const QString shown = elidedLines(style.headingFont, column.heading, content.width(), lines);
        painter->drawText(content, int(column.headingAlignment), shown);
        painter->restore();
    }

private:
    // Each heading on its own band; the arrow of the sort column sits just after its label.
    void paintSortableSection(QPainter* painter, const QRect& rect, int logicalIndex) const
    {
        const TableStyle& style = m_table->m_style;
        painter->save();
        painter->fillRect(rect, style.headingBackground);
        painter->setPen(style.headingDividerColor.alpha() > 0 ? style.headingDividerColor
                                                              : style.dividerColor);
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        const TableColumn column = m_table->m_columns.value(logicalIndex);
        const QString& text = column.heading;
        const QFont& font = style.headingFont;
        painter->setFont(font);
        painter->setPen(style.headingColor);
        const Qt::Alignment align = column.headingAlignment;
        // The arrow needs both the matching index and the function's consent, so an indicator left
        // on a column that cannot be sorted draws nothing. The function is known to be set, as
        // paintSection() comes here only then.
        const bool sorted = logicalIndex == m_table->m_sortColumn && m_table->m_sortable(logicalIndex);
        constexpr int kArrow = 18;
        const int inset = style.sortableHeadingInset;
        QRect textRect = rect.adjusted(m_table->paddingLeft(logicalIndex) + inset, 0,
                                       -m_table->paddingRight(logicalIndex) - inset, 0);
        const int textWidth = QFontMetrics(font).horizontalAdvance(text);
        if (sorted) {
            int arrowX;
            if (align & Qt::AlignHCenter) {
                // Label and arrow are centred as one block: a label of 60 pixels gives 60 + 4 + 18
                // = 82, so the text starts 41 pixels left of the section's centre and the arrow
                // follows it.
                const int total = textWidth + 4 + kArrow;
                textRect.setLeft(rect.center().x() - total / 2);
                textRect.setWidth(textWidth);
                arrowX = textRect.right() + 4;
            } else {
                arrowX = textRect.left() + textWidth + 4;
            }
            const QPixmap arrow = theme::iconPixmap(
                m_table->m_sortAscending ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"),
                kArrow, style.headingColor, painter->device()->devicePixelRatioF());
            painter->drawPixmap(arrowX, rect.center().y() - kArrow / 2, arrow);
            // For a centred column the rectangle has already been moved to where the text starts,
            // so the label is drawn from its left edge; centring is not applied a second time.
            painter->drawText(
                textRect, int((align & Qt::AlignHCenter ? Qt::AlignLeft | Qt::AlignVCenter : align)), text);
        } else {
            painter->drawText(textRect, int(align),
                              QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
        }
        painter->restore();
    }

    PaginatedTable* m_table;
};

namespace {

// Makes a flat icon button for the pager. The radius of 20 on a fixed size of 40 turns the hover
// background into a circle. The button has no text, so the tooltip also serves as the name a
// screen reader speaks.
QToolButton* pageButton(const QString& icon, const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(theme::icon(icon, 24, theme::kTextMedium));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setFixedSize(40, 40);
    button->setStyleSheet(theme::sheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba($black, 15); }")));
    return button;
}

} // namespace

namespace {

// The toolkit's table tells a screen reader its cells but not the widgets placed in them: the buttons
// of the rows shown follow the table's own parts (its view and its footer), row by row, so that a
// screen reader reaches them as it reaches any other button.
class PaginatedTableAccessible : public QAccessibleWidget {
public:
    explicit PaginatedTableAccessible(PaginatedTable* table) : QAccessibleWidget(table) {}

    // The index space has two parts: first the children the base class knows, then the buttons of
    // the rows. With 2 own children and 3 buttons, the buttons have indexes 2 to 4. child() and
    // indexOfChild() must keep to the same split, or a screen reader would land on the wrong item.
    int childCount() const override { return QAccessibleWidget::childCount() + int(rowButtons().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<QAbstractButton*> buttons = rowButtons();
        return index - own < buttons.size() ? QAccessible::queryAccessibleInterface(buttons.at(index - own))
                                            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int own = QAccessibleWidget::indexOfChild(child);
        if (own >= 0 || !child)
            return own;
        // An interface that does not belong to a button casts to null, which is not in the list,
        // and so gives -1 like any stranger.
        const qsizetype at = rowButtons().indexOf(qobject_cast<QAbstractButton*>(child->object()));
        return at < 0 ? -1 : QAccessibleWidget::childCount() + int(at);
    }

private:
    // Collects the buttons anew on each call, row by row and from left to right, so the answer
    // follows page turns and rebuilt widgets with nothing to keep up to date.
    QList<QAbstractButton*> rowButtons() const
    {
        QList<QAbstractButton*> buttons;
        const QTableView* view = static_cast<PaginatedTable*>(widget())->view();
        const QAbstractItemModel* page = view->model();
        for (int row = 0; page && row < page->rowCount(); ++row) {
            for (int column = 0; column < page->columnCount(); ++column) {
                const QWidget* holder = view->indexWidget(page->index(row, column));
                if (!holder || holder->isHidden())
                    continue;
                // Visibility is asked relative to the view: buttons inside a widget that
                // refreshPage() hid for a blank row are left out, while a window that is itself
                // not shown makes no difference.
                for (QAbstractButton* button : holder->findChildren<QAbstractButton*>())
                    if (button->isVisibleTo(view))
                        buttons.append(button);
            }
        }
        return buttons;
    }
};

// Qt tries the factories with the class name of the object and then with those of its base
// classes, so a subclass of the table is served too. Null leaves the object to the other
// factories.
QAccessibleInterface* paginatedTableFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(PaginatedTable::staticMetaObject.className()))
        if (auto* table = qobject_cast<PaginatedTable*>(object))
            return new PaginatedTableAccessible(table);
    return nullptr;
}

} // namespace

PaginatedTable::PaginatedTable(QWidget* parent) : QWidget(parent)
{
    // The initialiser of a static local runs once, so the factory is installed with the first
    // table and not again for the next ones.
    static const bool accessible = [] {
        QAccessible::installFactory(paginatedTableFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("paginatedTable"));
    m_style.headingFont = theme::font(theme::kRoboto, 14, QFont::Medium);
    m_style.cellFont = theme::font(theme::kRoboto, 14);
    m_style.footerFont = theme::font(theme::kRoboto, 12);

    m_page = new PageModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("paginatedTableView"));
    m_view->setHorizontalHeader(new PaginatedTableHeader(this));
    m_view->setModel(m_page);
    // A view does not take ownership of its delegate; the table, as its parent, keeps it alive and
    // deletes it.
    m_view->setItemDelegate(new PaginatedTableDelegate(this));
    m_view->setShowGrid(false);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    // The rows take no focus: Tab goes from one row's buttons to the next row's, then out of the
    // table, never to the view's current cell.
    m_view->setTabKeyNavigation(false);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setWordWrap(false);
    // Although hidden, the vertical header still sets the height of the rows; setTableStyle()
    // passes the style's height to it.
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setMouseTracking(true);
    // Lets eventFilter() see the viewport's resizes, after which the columns are shared out again.
    m_view->viewport()->installEventFilter(this);
    // This signal reports focus changes of the whole program; bringFocusIntoView() drops the
    // widgets that are not inside this table's viewport.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { bringFocusIntoView(now); });
    // Tab goes through the rows of the page as through the rows of every list of the kit, then to
    // the pager (the focus chain's order, see orderTabStops()).
    const auto holdersOf = [this](int pageRow) {
        QList<QWidget*> holders;
        for (int column = 0; column < m_page->columnCount(); ++column)
            if (QWidget* holder = m_view->indexWidget(m_page->index(pageRow, column));
                holder && !isColumnHidden(column))
                holders.append(holder);
        return holders;
    };
    // orderTabStops() looks this object up among the table's direct children, so the table must
    // stay its parent.
    new RowTab(this, {
                         .count = [this] { return m_page->rowCount(); },
                         .parts = holdersOf,
                         .rowOf =
                             [this](const QWidget* widget) {
                                 // The widget may lie at any depth inside a cell's holder, so
                                 // ancestry is tested and not just identity. A widget outside the
                                 // rows, such as a pager button, gives -1.
                                 for (int pageRow = 0; pageRow < m_page->rowCount(); ++pageRow)
                                     for (int column = 0; column < m_page->columnCount(); ++column)
                                         if (const QWidget* holder =
                                                 m_view->indexWidget(m_page->index(pageRow, column));
                                             holder && (holder == widget || holder->isAncestorOf(widget)))
                                             return pageRow;
                                 return -1;
                             },
                         .bringIntoView = [this](int, QWidget* control) { bringFocusIntoView(control); },
                     });

    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("paginatedTableFooter"));
    m_footer->setFixedHeight(56);
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(16, 0, 8, 0);
    footer->setSpacing(4);
    footer->addStretch(1);
    m_range = new QLabel(m_footer);
    m_range->setObjectName(QStringLiteral("pageRange"));
    m_range->setTextFormat(Qt::PlainText);
    footer->addWidget(m_range);
    footer->addSpacing(32);
    m_first = pageButton(QStringLiteral("first_page"), QStringLiteral("Première page"), m_footer);
    m_first->setObjectName(QStringLiteral("firstPageButton"));
    m_previous = pageButton(QStringLiteral("chevron_left"), QStringLiteral("Page précédente"), m_footer);
    m_previous->setObjectName(QStringLiteral("previousPageButton"));
    m_next = pageButton(QStringLiteral("chevron_right"), QStringLiteral("Page suivante"), m_footer);
    m_next->setObjectName(QStringLiteral("nextPageButton"));
    m_last = pageButton(QStringLiteral("last_page"), QStringLiteral("Dernière page"), m_footer);
    m_last->setObjectName(QStringLiteral("lastPageButton"));
    for (QToolButton* button : {m_first, m_previous, m_next, m_last})
        footer->addWidget(button);
    // The buttons to the first and last page exist from the start but stay hidden until
    // setShowFirstLastButtons(true); updateFooter() sets their state either way.
    m_first->hide();
    m_last->hide();
    connect(m_first, &QToolButton::clicked, this, &PaginatedTable::firstPage);
    connect(m_previous, &QToolButton::clicked, this, &PaginatedTable::previousPage);
    connect(m_next, &QToolButton::clicked, this, &PaginatedTable::nextPage);
    connect(m_last, &QToolButton::clicked, this, &PaginatedTable::lastPage);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_view, 1);
    column->addWidget(m_footer);
    // Has to come last, since it touches the view, the range label and the footer made above. With
    // no columns yet, its width calculation returns at once.
    setTableStyle(m_style);
}

// The filter comes off the viewport first, so that no event sent while the view is being torn down
// gets back to eventFilter(), which reads m_view.
PaginatedTable::~PaginatedTable()
{
    // The view's header reads this table's style as the view goes; past this body the table is only a
    // QWidget, so the view goes now.
    m_view->viewport()->removeEventFilter(this);
    delete m_view;
}

void PaginatedTable::setColumns(const QList<TableColumn>& columns)
{
    m_columns = columns;
    refreshPage();
}

// Hands the style to the parts that keep a copy of their own: row height, heading height, the
// view's background, the footer's font and colours. The delegate and the header read m_style as
// they paint and need only a repaint. Widths are recomputed because margins, spacing and the least
// width belong to the style.
void PaginatedTable::setTableStyle(const TableStyle& style)
{
    m_style = style;
    m_view->verticalHeader()->setDefaultSectionSize(style.rowHeight);
    // Qt does not let a section go below its minimum size; 1 leaves the row height to the style.
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->horizontalHeader()->setFixedHeight(style.headingHeight);
    // The colour is written with its alpha, so a translucent or fully transparent background
    // survives the trip through the style sheet.
    m_view->setStyleSheet(QStringLiteral("QTableView { border: none; background: %1; }")
                              .arg(style.background.name(QColor::HexArgb)));
    m_range->setFont(style.footerFont);
    m_range->setStyleSheet(QStringLiteral("color: %1;").arg(style.footerColor.name(QColor::HexArgb)));
    m_footer->setAutoFillBackground(true);
    QPalette pal = m_footer->palette();
    pal.setColor(QPalette::Window, style.background);
    m_footer->setPalette(pal);
    updateColumnWidths();
    m_view->viewport()->update();
}

// At least one row per page is kept, because the page calculations divide by this number.
void PaginatedTable::setRowsPerPage(int rows)
{
    if (qMax(1, rows) == m_rowsPerPage)
        return;
    m_rowsPerPage = qMax(1, rows);
    // Moves back to the start of the page that holds the row shown first until now: from 10 to 15
    // rows per page, a first row of 20 becomes 20 / 15 * 15 = 15, and row 20 stays on the page
    // shown. m_firstRow has to remain a multiple of the page size.
    m_firstRow = (m_firstRow / m_rowsPerPage) * m_rowsPerPage;
    refreshPage();
}

void PaginatedTable::setShowFirstLastButtons(bool show)
{
    m_first->setVisible(show);
    m_last->setVisible(show);
}

// When filling, a short last page is padded with blank rows up to a full page, so that the table
// keeps its height from one page to the next (see shownRowCount()).
void PaginatedTable::setFillLastPage(bool fill)
{
    m_fillLastPage = fill;
    refreshPage();
}

// Takes the test that tells which columns can be sorted; an empty function turns sorting off and
// brings back the plain headings. A click on an accepted column only emits sortRequested(): the
// owner sorts the source and then calls setSortIndicator().
void PaginatedTable::setSortableColumns(std::function<bool(int)> sortable)
{
    m_sortable = std::move(sortable);
    auto* header = m_view->horizontalHeader();
    header->setSectionsClickable(bool(m_sortable));
    // Without this a second call would leave the earlier connection in place, and one click would
    // emit the request twice.
    disconnect(header, &QHeaderView::sectionClicked, this, nullptr);
    if (m_sortable) {
        connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
            if (m_sortable(column))
                emit sortRequested(column);
        });
    }
    header->viewport()->update();
}

// Changes the arrow alone and moves no row. The arrow is seen only while a sort function is set
// and accepts the column.
void PaginatedTable::setSortIndicator(int column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    m_view->horizontalHeader()->viewport()->update();
}

// Replaces the range footer by a box to choose the rows per page and a page number between two
// arrows. The widgets of the old footer that updateFooter() goes on writing to are hidden and
// kept, while the old previous and next buttons are deleted and their members pointed at new ones.
void PaginatedTable::usePageNumberFooter(const QList<int>& rowsChoices, const QFont& font)
{
    // A widget accepts a new layout only once the old one is gone. Deleting the layout leaves its
    // widgets alive, so they are hidden one by one below.
    delete m_footer->layout();
    for (QWidget* child : m_footer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->hide();
    m_footer->setObjectName(QStringLiteral("paginationBar"));
    // Undoes the fixed height of 56 given by the constructor, so that the new content decides the
    // height.
    m_footer->setMinimumHeight(0);
    m_footer->setMaximumHeight(QWIDGETSIZE_MAX);
    m_footer->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(m_footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Kept so that updateFooter() can find the position of the current page size in the list.
    m_rowsChoices = rowsChoices;
    auto* rowsBox = new QWidget(m_footer);
    rowsBox->setObjectName(QStringLiteral("rowsPerPageBox"));
    rowsBox->setAttribute(Qt::WA_StyledBackground);
    rowsBox->setStyleSheet(
        theme::sheet(QStringLiteral("#rowsPerPageBox { background: white; border: 1px solid $grey300; "
                                    "border-radius: 8px; }")));
    auto* boxRow = new QHBoxLayout(rowsBox);
    boxRow->setContentsMargins(12, 4, 8, 4);
    boxRow->setSpacing(8);
    auto* rowsLabel = plainLabel(QStringLiteral("Lignes par page:"), rowsBox);
    rowsLabel->setFont(font);
    boxRow->addWidget(rowsLabel);
    m_rowsChoice = dropDown(QStringLiteral("Lignes par page"), rowsBox);
    m_rowsChoice->setObjectName(QStringLiteral("rowsPerPage"));
    m_rowsChoice->setFont(font);
    for (int rows : rowsChoices)
        m_rowsChoice->addItem(QString::number(rows), rows);
    rowsLabel->setBuddy(m_rowsChoice);
    // activated() fires for a choice of the user and not when updateFooter() sets the index, so
    // there is no loop. The page size is not changed here: whoever receives rowsPerPageChosen()
    // has to call setRowsPerPage().
    connect(m_rowsChoice, &QComboBox::activated, this,
            [this](int index) { emit rowsPerPageChosen(m_rowsChoice->itemData(index).toInt()); });
    boxRow->addWidget(m_rowsChoice);
    row->addWidget(rowsBox);
    row->addSpacing(20);

    m_pageLabel = plainLabel(QString(), m_footer);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setFont(font);
    row->addWidget(m_pageLabel);
    row->addSpacing(8);
    // The range footer's buttons give way to these, under the names the page always had.
    delete m_previous;
    delete m_next;
    m_previous = roundIconButton(QStringLiteral("chevron_left"), theme::kOnSurface,
                                 QStringLiteral("Page précédente"), m_footer);
    m_previous->setObjectName(QStringLiteral("previousPage"));
    connect(m_previous, &QToolButton::clicked, this, &PaginatedTable::previousPage);
    row->addWidget(m_previous);
    m_next = roundIconButton(QStringLiteral("chevron_right"), theme::kOnSurface,
                             QStringLiteral("Page suivante"), m_footer);
    m_next->setObjectName(QStringLiteral("nextPage"));
    connect(m_next, &QToolButton::clicked, this, &PaginatedTable::nextPage);
    row->addWidget(m_next);
    // With m_pageLabel now set, this fills the page number and the chosen page size too, and gives
    // the new arrows their enabled state.
    updateFooter();
    orderTabStops();
}

// Follows another source, or none: with null the table is simply empty. The earlier source is
// disconnected first, or its changes would go on refreshing this table. The source's parent is
// left as it is.
void PaginatedTable::setModel(QAbstractItemModel* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &QAbstractItemModel::modelReset, this, &PaginatedTable::rowsReplaced);
        connect(source, &QAbstractItemModel::layoutChanged, this, &PaginatedTable::rowsReplaced);
        connect(source, &QAbstractItemModel::rowsInserted, this, &PaginatedTable::rowsReplaced);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &PaginatedTable::rowsReplaced);
        // A change of values keeps the scroll position; the signals connected to rowsReplaced()
        // also bring the view back to the top of the page.
        connect(source, &QAbstractItemModel::dataChanged, this, &PaginatedTable::sourceChanged);
        connect(source, &QObject::destroyed, this, &PaginatedTable::rowsReplaced);
    }
    rowsReplaced();
}

QAbstractItemModel* PaginatedTable::model() const
{
    return m_source;
}

// Sets what builds the widget of a cell; an empty function leaves the cells to the delegate. The
// old widgets must go before the refresh, because with a binder set refreshPage() would keep those
// it finds and just fill them again.
void PaginatedTable::setCellWidgetFactory(CellWidgetFactory factory)
{
    m_factory = std::move(factory);
    // Widgets of the earlier factory give way to those of this one.
    for (int pageRow = 0; pageRow < m_page->rowCount(); ++pageRow) {
        for (int column = 0; column < m_page->columnCount(); ++column)
            m_view->setIndexWidget(m_page->index(pageRow, column), nullptr);
    }
    refreshPage();
}

// With a binder, a cell's widget is built once and filled again for each row that comes to its
// place, so the factory must not tie it for good to the row it was built for. Without one,
// refreshPage() builds new widgets each time.
void PaginatedTable::setCellWidgetBinder(CellWidgetBinder binder)
{
    m_binder = std::move(binder);
    refreshPage();
}

int PaginatedTable::rowCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

// With 23 rows, 10 per page and a first row of 20, this gives 3, or 10 when the last page is
// filled. The lower bound of 0 covers a source that has shrunk to before the first row.
int PaginatedTable::shownRowCount() const
{
    return m_fillLastPage ? m_rowsPerPage : qBound(0, rowCount() - m_firstRow, m_rowsPerPage);
}

int PaginatedTable::pageCount() const
{
    const int rows = rowCount();
    // Rounds up: 23 rows at 10 per page give (23 + 9) / 10 = 3 pages. An empty list has none.
    return rows == 0 ? 0 : (rows + m_rowsPerPage - 1) / m_rowsPerPage;
}

// Takes any source row and goes to the page that holds it: at 10 per page, row 27 leads to 20. A
// row outside the list is brought to the nearest end first. When that page is already shown,
// nothing is refreshed and pageChanged() is not emitted.
void PaginatedTable::pageTo(int row)
{
    const int rows = rowCount();
    const int target = rows == 0 ? 0 : (qBound(0, row, rows - 1) / m_rowsPerPage) * m_rowsPerPage;
    if (target == m_firstRow)
        return;
    m_firstRow = target;
    refreshPage();
    m_view->scrollToTop();
    emit pageChanged(m_firstRow);
}

QString PaginatedTable::rangeText() const
{
    const int rows = rowCount();
    if (rows == 0)
        return QStringLiteral("0–0 sur 0");
    // Rows are counted from 1 for the reader, and the end is cut to the list: a first row of 20 in
    // a list of 23 reads "21–23 sur 23".
    return QStringLiteral("%1–%2 sur %3")
        .arg(m_firstRow + 1)
        .arg(qMin(m_firstRow + m_rowsPerPage, rows))
        .arg(rows);
}

// The one mapping from page rows to source rows, shared by the model, the delegate and the cell
// widgets. It gives -1 for blank rows and for numbers outside the page, and callers test for that
// before they read the source.
int PaginatedTable::sourceRowAt(int pageRow) const
{
    const int row = m_firstRow + pageRow;
    return pageRow >= 0 && pageRow < m_rowsPerPage && row < rowCount() ? row : -1;
}

// The reverse way: takes a source row and gives null when it is not on the page shown or its cell
// has no widget. A later refresh may replace the widget, so the pointer is not one to keep.
QWidget* PaginatedTable::cellWidget(int sourceRow, int column) const
{
    const int pageRow = sourceRow - m_firstRow;
    if (pageRow < 0 || pageRow >= m_rowsPerPage || sourceRow >= rowCount())
        return nullptr;
    return cellWidgetAt(m_page->index(pageRow, column));
}

void PaginatedTable::sourceChanged()
{
    const int rows = rowCount();
    // When the list shrinks to before the page shown, the last page takes its place: with 10 per
    // page and a first row of 20, dropping to 20 rows gives (19 / 10) * 10 = 10. Otherwise the
    // user stays on the same page.
    if (m_firstRow >= rows)
        m_firstRow = rows == 0 ? 0 : ((rows - 1) / m_rowsPerPage) * m_rowsPerPage;
    refreshPage();
}

void PaginatedTable::rowsReplaced()
{
    sourceChanged();
    m_view->scrollToTop();
}

void PaginatedTable::refreshPage()
{
    // The rows the page loses take their widgets with them, though not at once: their actions go now.
    for (int pageRow = shownRowCount(); pageRow < m_page->rowCount(); ++pageRow) {
        for (int column = 0; column < m_page->columnCount(); ++column) {
            if (QWidget* widget = cellWidgetAt(m_page->index(pageRow, column)))
                renewRowScope(widget);
        }
    }
    // Must follow the loop above: once sync() has removed the rows, their widgets can no longer be
    // found by index. It must also come before the loop below, which walks the rows and columns it
    // has just announced.
    m_page->sync();
    if (m_factory) {
        for (int pageRow = 0; pageRow < m_page->rowCount(); ++pageRow) {
            const int row = sourceRowAt(pageRow);
            for (int column = 0; column < m_columns.size(); ++column) {
                const QModelIndex place = m_page->index(pageRow, column);
                // With a binder the widget already in the cell is used again. Its scope is renewed
                // first, so that the actions of the earlier row are gone before the binder adds
                // those of the new one. On a blank row it is hidden, not deleted, and so is ready
                // for the next full page.
                if (QWidget* widget = m_binder ? cellWidgetAt(place) : nullptr) {
                    renewRowScope(widget);
                    widget->setVisible(row >= 0);
                    if (row >= 0)
                        m_binder(widget, row, column);
                    continue;
                }
                if (row < 0) {
                    m_view->setIndexWidget(place, nullptr);
                    continue;
                }
                // The holder has no parent until setIndexWidget() hands it to the view, which is
                // why it is deleted by hand when the factory makes no widget.
                auto* holder = new QWidget;
                // Keeps the row's colour, painted by the delegate under the holder, in sight.
                holder->setAttribute(Qt::WA_TranslucentBackground);
                QWidget* widget = m_factory(row, column, holder);
                if (!widget) {
                    delete holder;
                    m_view->setIndexWidget(place, nullptr);
                    continue;
                }
                auto* layout = new QHBoxLayout(holder);
                layout->setContentsMargins(QMargins(paddingLeft(column), 0, paddingRight(column), 0) +
                                           m_style.cellWidgetMargins);
                // A widget that expands takes the whole cell; another keeps to the column's side.
                const bool fills = widget->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
                // An empty alignment lets the layout stretch the widget over the cell in both
                // directions; with an alignment the widget keeps its own size on that side.
                layout->addWidget(widget, 0, fills ? Qt::Alignment() : m_columns.at(column).alignment);
                // The view takes ownership of the holder and disposes of the one that was there
                // before.
                m_view->setIndexWidget(place, holder);
                if (m_binder)
                    m_binder(widget, row, column);
            }
        }
    }
    // Comes after sync(), since a reset has dropped the section sizes and only the sections now
    // announced can be resized.
    updateColumnWidths();
    updateFooter();
    orderTabStops();
}

void PaginatedTable::orderTabStops()
{
    // A cell's widget joins the window's focus chain at its end, past the pager and whatever follows
    // the table: the chain is put back in reading order, each row's controls from left to right, the
    // rows from top to bottom, then the pager's, where the table itself stands in the chain.
    QList<QWidget*> stops;
    const auto addStops = [&stops](QWidget* holder) {
        // A widget with a focus proxy passes the focus on to another one, so listing it as well
        // would give the same control two places.
        for (QWidget* widget : holder->findChildren<QWidget*>()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
                stops.append(widget);
        }
    };
    auto* rowTab = findChild<RowTab*>(QString(), Qt::FindDirectChildrenOnly);
    for (int pageRow = 0; pageRow < m_page->rowCount(); ++pageRow) {
        for (int column = 0; column < m_page->columnCount(); ++column) {
            if (QWidget* holder = m_view->indexWidget(m_page->index(pageRow, column))) {
                rowTab->watch(holder);
                addStops(holder);
            }
        }
    }
    // With no control in the rows there is nothing to put in order, and the chain stays as it was.
    if (stops.isEmpty())
        return;
    addStops(m_footer);
    // The view takes no focus of its own; it takes it for a moment only to be where the chain is hung.
    m_view->setFocusPolicy(Qt::TabFocus);
    // setTabOrder() ignores a widget that accepts no focus, hence the policy raised just above.
    // Each call puts one stop right after the previous one, so the loop lays the whole list behind
    // the view; the policy is taken back afterwards.
    QWidget* previous = m_view;
    for (QWidget* stop : std::as_const(stops)) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    m_view->setFocusPolicy(Qt::NoFocus);
}

// The view knows the holder only; the widget made by the factory is the first item of the holder's
// layout. Null stands for a cell without a widget.
QWidget* PaginatedTable::cellWidgetAt(const QModelIndex& place) const
{
    QWidget* holder = m_view->indexWidget(place);
    if (!holder || !holder->layout() || holder->layout()->count() == 0)
        return nullptr;
    return holder->layout()->itemAt(0)->widget();
}

int PaginatedTable::paddingLeft(int column) const
{
    // The margin goes before the first column shown, the spacing between two shown.
    int first = 0;
    // The search stops at the last column at the latest, so an index in range comes out even if
    // every column were hidden.
    while (first < m_columns.size() - 1 && isColumnHidden(first))
        ++first;
    return column == first ? m_style.horizontalMargin : m_style.columnSpacing / 2;
}

int PaginatedTable::paddingRight(int column) const
{
    int last = int(m_columns.size()) - 1;
    while (last > 0 && isColumnHidden(last))
        --last;
    // Takes what the left half did not: a spacing of 15 is split into 7 on the left and 8 on the
    // right, so that the gap between two columns is 15 and no pixel is lost to the division.
    return column == last ? m_style.horizontalMargin : m_style.columnSpacing - m_style.columnSpacing / 2;
}

// The narrowest the visible columns can be, paddings included. A flexible column with no minimum
// counts for its paddings alone. The result depends on m_hidden, as the outer margins move to the
// new first or last column when one is hidden.
int PaginatedTable::leastShownWidth() const
{
    int width = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!isColumnHidden(c))
            width +=
                paddingLeft(c) + paddingRight(c) + qMax(m_columns[c].fixedWidth, m_columns[c].minimumWidth);
    }
    return width;
}

void PaginatedTable::hideColumnsFor(int available)
{
    // Starts with all columns shown each time, so that those hidden in a narrow window come back
    // when it grows.
    m_hidden = QList<bool>(m_columns.size(), false);
    QList<int> givers;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].hideOrder > 0)
            givers.append(c);
    }
    // The lowest order gives way first, and equal orders go from left to right thanks to the
    // stable sort. With orders 2, 0 and 1 the third column goes first, then the first; the middle
    // one, at 0, is never hidden.
    std::stable_sort(givers.begin(), givers.end(),
                     [this](int a, int b) { return m_columns[a].hideOrder < m_columns[b].hideOrder; });
    for (const int c : std::as_const(givers)) {
        // Measured again after each column hidden, so that no more go than the width requires.
        if (leastShownWidth() <= available)
            break;
        m_hidden[c] = true;
    }
    QHeaderView* header = m_view->horizontalHeader();
    // The header has only the sections the page model has announced, so the loop is bounded by
    // both counts. Sections already in the right state are left alone.
    for (int c = 0; c < m_columns.size() && c < header->count(); ++c) {
        if (header->isSectionHidden(c) != m_hidden[c])
            header->setSectionHidden(c, m_hidden[c]);
    }
}

void PaginatedTable::bringFocusIntoView(QWidget* widget)
{
    // Tab reaches a row's button wherever its cell stands: the view scrolls to it, up and down or
    // sideways, so that the button with the focus is seen.
    if (!widget || !m_view->viewport()->isAncestorOf(widget))
        return;
    for (int row = 0; row < m_page->rowCount(); ++row) {
        for (int column = 0; column < m_page->columnCount(); ++column) {
            const QModelIndex place = m_page->index(row, column);
            const QWidget* holder = m_view->indexWidget(place);
            if (holder && (holder == widget || holder->isAncestorOf(widget))) {
                m_view->scrollTo(place);
                return;
            }
        }
    }
}

// Gives each section its width in three steps: hide the columns that do not fit, settle which
// flexible columns must be held at their minimum, then share the rest by flex. Fixed and minimum
// widths are those of the content; the paddings come on top.
void PaginatedTable::updateColumnWidths()
{
    if (m_columns.isEmpty())
        return;
    // The width the rows get, whether or not a vertical scroll bar shows at this moment: while the
    // view settles, the bar comes and goes and the viewport's own width lags behind.
    const QSize room = m_view->maximumViewportSize();
    // Judged by a full page and not by the rows shown, so that the columns do not shift on a short
    // last page. With 10 rows of 52 in a height of 400, 520 exceeds it and the bar's width is set
    // aside.
    const bool scrolls = !m_style.columnsUnderScrollBar && m_rowsPerPage * m_style.rowHeight > room.height();
    const int viewportWidth = room.width() - (scrolls ? m_view->verticalScrollBar()->sizeHint().width() : 0);
    // Below the style's least width the columns stop shrinking, and the view scrolls sideways
    // instead.
    const int available = qMax(viewportWidth, m_style.minimumWidth);
    hideColumnsFor(available);
    // A share below a column's minimum gives way to the minimum, and the other columns share what is
    // left; pinning one column can push another under its own, hence the rounds.
    QList<bool> pinned(m_columns.size(), false);
    int remaining = 0;
    qreal flexTotal = 0;
    // Take 300 pixels for three columns of flex 1 with minimums 150, 90 and 0. The share is 100,
    // so the first is pinned; the other two would get 75, so the second is pinned; the third is
    // left with 60. Each further round needs a newly pinned column, so the loop ends.
    for (bool settled = false; !settled;) {
        int taken = 0;
        flexTotal = 0;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (isColumnHidden(c))
                continue;
            taken += paddingLeft(c) + paddingRight(c);
            if (m_columns[c].fixedWidth > 0)
                taken += m_columns[c].fixedWidth;
            else if (pinned[c])
                taken += m_columns[c].minimumWidth;
            else
                flexTotal += qMax<qreal>(0, m_columns[c].flex);
        }
        remaining = qMax(0, available - taken);
        settled = true;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (isColumnHidden(c) || m_columns[c].fixedWidth > 0 || pinned[c] ||
                m_columns[c].minimumWidth <= 0)
                continue;
            // Without any flex the share is 0, so a column with a minimum but no flex ends up
            // pinned at that minimum.
            const qreal share = flexTotal > 0 ? remaining * m_columns[c].flex / flexTotal : 0;
            if (share < m_columns[c].minimumWidth) {
                pinned[c] = true;
                settled = false;
            }
        }
    }
    int handedOut = 0;
    int lastFlex = -1;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!isColumnHidden(c) && m_columns[c].fixedWidth <= 0 && !pinned[c])
            lastFlex = c;
    }
    for (int c = 0; c < m_columns.size(); ++c) {
        if (isColumnHidden(c))
            continue;
        int content = m_columns[c].fixedWidth;
        if (content <= 0 && pinned[c]) {
            content = m_columns[c].minimumWidth;
        } else if (content <= 0) {
            // The last flexible column takes what is left instead of its rounded share, so that no
            // gap appears at the right: 100 pixels for three equal columns give 33, 33 and 34.
            content = c == lastFlex ? remaining - handedOut
                                    : (flexTotal > 0 ? int(remaining * m_columns[c].flex / flexTotal) : 0);
            handedOut += content;
        }
        m_view->horizontalHeader()->resizeSection(c, paddingLeft(c) + content + paddingRight(c));
    }
}

void PaginatedTable::updateFooter()
{
    m_range->setText(rangeText());
    // The label and the choice of rows exist only after usePageNumberFooter(); the range text
    // above is written in both cases.
    if (m_pageLabel) {
        const int current = m_firstRow / m_rowsPerPage + 1;
        m_pageLabel->setText(QStringLiteral("Page ") + QString::number(current) + QStringLiteral(" sur ") +
                             QString::number(pageCount()));
        // A page size that is not among the choices gives -1, and the box then shows no choice.
        m_rowsChoice->setCurrentIndex(int(m_rowsChoices.indexOf(m_rowsPerPage)));
    }
    const bool hasPrevious = m_firstRow > 0;
    // True while a row lies beyond this page: with 23 rows at 10 per page, a first row of 10 gives
    // 20 < 23, and a first row of 20 gives 30, so there is no next page.
    const bool hasNext = m_firstRow + m_rowsPerPage < rowCount();
    m_first->setEnabled(hasPrevious);
    m_previous->setEnabled(hasPrevious);
    m_next->setEnabled(hasNext);
    m_last->setEnabled(hasNext);
}

// Asks for the height of a full page whatever the page shown holds, so that the wish does not
// change as the user turns pages.
QSize PaginatedTable::sizeHint() const
{
    return {m_style.minimumWidth > 0 ? m_style.minimumWidth : 600,
            m_style.headingHeight + m_rowsPerPage * m_style.rowHeight + m_footer->height() + 2};
}

// The width a column's content needs to show its heading and its longest text uncut, without the
// paddings of the column. Any headingLines above 1 counts as two lines, and a heading with no
// blank keeps its width on one line.
int wholeTextWidth(const TableStyle& style, const QString& heading, const QString& longest, int headingLines)
{
    const QFontMetrics metrics(style.headingFont);
    int headingWidth = metrics.horizontalAdvance(heading);
    if (headingLines > 1) {
        // On two lines, broken at the blank that leaves the longer line the shortest.
        for (qsizetype blank = heading.indexOf(u' '); blank > 0; blank = heading.indexOf(u' ', blank + 1)) {
            headingWidth = qMin(headingWidth, qMax(metrics.horizontalAdvance(heading.left(blank)),
                                                   metrics.horizontalAdvance(heading.mid(blank + 1))));
        }
    }
    // A pixel or two to spare: the painter may round a text's width up.
    return qMax(headingWidth, QFontMetrics(style.cellFont).horizontalAdvance(longest)) + 2;
}

// Sets `least` as the minimum of the columns without a fixed width, and the sum as the table's
// least width, so that a narrow table scrolls sideways before any column goes below it. With
// margins of 24, a spacing of 16, one column fixed at 100 and two at a least of 80, this is 48 +
// 32 + 100 + 160 = 340. Both arguments are changed in place; the table sees them once they are
// passed to it.
void giveWayBeforeFixedColumns(QList<TableColumn>& columns, TableStyle& style, int least)
{
    if (columns.isEmpty())
        return;
    int width = 2 * style.horizontalMargin + style.columnSpacing * int(columns.size() - 1);
    for (TableColumn& column : columns) {
        if (column.fixedWidth > 0) {
            width += column.fixedWidth;
            continue;
        }
        column.minimumWidth = least;
        width += least;
    }
    style.minimumWidth = width;
}

// The width at which the table can show all its columns with no sideways scrolling: the sum
// leastShownWidth() would give with none hidden, plus the frame and the room for a vertical scroll
// bar.
int PaginatedTable::wholeColumnsWidth() const
{
    if (m_columns.isEmpty())
        return 0;
    // Every column, those a narrow table hides included.
    int width = m_view->verticalScrollBar()->sizeHint().width() + 2 * m_view->frameWidth() +
                2 * m_style.horizontalMargin + int(m_columns.size() - 1) * m_style.columnSpacing;
    for (const TableColumn& column : m_columns)
        width += qMax(column.fixedWidth, column.minimumWidth);
    return width;
}

// Only watches the resize and lets it go on to the viewport. The recalculation starts from
// maximumViewportSize(), which leaves the scroll bars out, so a bar that comes or goes does not
// set the widths swinging back and forth.
bool PaginatedTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        updateColumnWidths();
    return QWidget::eventFilter(watched, event);
}

} // namespace core::ui
