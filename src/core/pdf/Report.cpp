/*
 * Lays out a report's blocks on pages and paints them on a paged device, be it a PDF writer or a
 * printer. Engine works in two passes: layout() measures the blocks and records items with their
 * place in points, and paint() draws the items of one page at those places. Both passes take fonts
 * and metrics from the same StyleCache, so measured and drawn text agree. The layout is kept in
 * the report's m_layout and reused while its LayoutKey is equal. A table's row function is called
 * in both passes and must give the same cells each time.
 */
#include "core/pdf/Report.h"

#include "core/ui/Theme.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>

#include <map>
#include <memory>
#include <tuple>

namespace core::pdf {

namespace {

// The device's font size for a size in points: the painter is scaled to points, so the font must
// not be scaled a second time by the device's resolution.
qreal deviceFontSize(qreal points, const QPaintDevice* device)
{
    // At 1200 dpi, 12 points become 12 * 72 / 1200 = 0.72. The device turns that into 12 of its
    // units, and the painter's scale of 1200 / 72 makes them 12 points on paper. Without a device,
    // or with a resolution of 0, the size stays as it is.
    const int dpi = device ? device->logicalDpiY() : 72;
    return points * 72.0 / (dpi > 0 ? dpi : 72);
}

// A style resolved on one device: its font and metrics, built once per report and style.
struct Resolved {
    QFont font;
    QFontMetricsF metrics;
    QColor color;
    Qt::Alignment alignment;
    // Every text is measured while laying out and again while painting, and a long table repeats
    // many texts: each is shaped once.
    mutable QHash<QString, qreal> advances;

    qreal advance(const QString& text) const
    {
        auto it = advances.constFind(text);
        if (it == advances.cend())
            it = advances.insert(text, metrics.horizontalAdvance(text));
        return *it;
    }
};

// Entries are never removed and their addresses do not change, which callers rely on: they hold
// references while other styles are added, and TextPen recognises a style by its address.
class StyleCache {
public:
    explicit StyleCache(const QPaintDevice* device) : m_device(device) {}

    // The device the styles not met yet are resolved on; one of the same resolution as before, so
    // that the styles already resolved hold.
    void setDevice(const QPaintDevice* device) { m_device = device; }

    const Resolved& get(const TextStyle& style)
    {
        // Must hold every property that fontFor() or the drawing uses. Two styles that differ only
        // in something left out of the key would share one entry.
        const Key key{style.family, style.size, style.weight, style.color.rgba(), int(style.alignment)};
        auto it = m_styles.find(key);
        if (it == m_styles.end()) {
            const QFont font = fontFor(style, m_device);
            it =
                m_styles
                    .emplace(key, std::make_unique<Resolved>(Resolved{
                                      font, QFontMetricsF(font, m_device), style.color, style.alignment, {}}))
                    .first;
        }
        return *it->second;
    }

private:
    using Key = std::tuple<QString, qreal, int, QRgb, int>;
    const QPaintDevice* m_device;
    std::map<Key, std::unique_ptr<Resolved>> m_styles;
};

// A text that does not fit on one line: wrapped at word boundaries, and inside a word only when
// the word alone is wider than the line. Returns the height the lines take.
qreal layoutLines(QTextLayout& layout, const Resolved& style, qreal width)
{
    // Only the horizontal part is meant for QTextOption; the vertical part is applied when the
    // finished lines are placed.
    QTextOption option(style.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A column narrower than its two paddings gives a negative width. The floor of 1 keeps the
        // line breaking at work, with very short lines.
        line.setLineWidth(qMax<qreal>(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

QString layoutText(QString text)
{
    // QTextLayout handles one paragraph and does not break at a newline character, but it does
    // break at a line separator.
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// A single line may run into the cell's padding (`slack` on each side) rather than break: a
// number in a narrow column stays whole.
bool fitsOnOneLine(const Resolved& style, const QString& text, qreal width, qreal slack, qreal* advance)
{
    // A text with a newline goes to the text layout however short it is. `advance` is not written
    // then, so it may be used only when the result is true.
    if (text.contains(QLatin1Char('\n')))
        return false;
    *advance = style.advance(text);
    // With a width of 50 and a slack of 4, a text 57 wide stays whole. One 59 wide is wrapped, and
    // then to 50, not to 58.
    return *advance <= width + 2 * slack;
}

// Must choose between one line and wrapping exactly as TextPen::draw() does, with the same width
// and slack, or the rows would not have the height their text needs. An empty text counts as one
// line, so an empty paragraph still takes up room.
qreal textHeight(const Resolved& style, const QString& text, qreal width, qreal slack,
                 const QPaintDevice* device)
{
    qreal advance = 0;
    if (text.isEmpty() || fitsOnOneLine(style, text, width, slack, &advance))
        return style.metrics.height();
    QTextLayout layout(layoutText(text), style.font, const_cast<QPaintDevice*>(device));
    return layoutLines(layout, style, width);
}

// Paints text in a rect; one line that fits takes the short road (no text layout), which matters
// on tables of thousands of rows.
class TextPen {
public:
    TextPen(QPainter& painter, const QPaintDevice* device) : m_painter(painter), m_device(device) {}

    // After someone else painted with the painter: its font and pen are unknown again.
    void reset()
    {
        m_current = nullptr;
        m_color = QColor();
    }

    void draw(const QRectF& rect, const QString& text, const Resolved& style, qreal slack = 0)
    {
        if (text.isEmpty())
            return;
        use(style);
        const QFontMetricsF& fm = style.metrics;
        const Qt::Alignment align = style.alignment;
        qreal advance = 0;
        if (fitsOnOneLine(style, text, rect.width(), slack, &advance)) {
            qreal x = rect.left();
            // A text that runs into the padding is centred whatever its alignment, so that it
            // spills equally on both sides: 56 wide in a rect of 50, it starts 3 to the left of
            // the rect.
            if (advance > rect.width())
                x = rect.left() + (rect.width() - advance) / 2;
            else if (align & Qt::AlignHCenter)
                x = rect.left() + (rect.width() - advance) / 2;
            else if (align & Qt::AlignRight)
                x = rect.right() - advance;
            m_painter.drawText(QPointF(x, baseline(rect, fm.height(), align) + fm.ascent()), text);
            return;
        }
        QTextLayout layout(layoutText(text), style.font, const_cast<QPaintDevice*>(m_device));
        const qreal height = layoutLines(layout, style, rect.width());
        layout.draw(&m_painter, QPointF(rect.left(), baseline(rect, height, align)));
    }

private:
    // Gives the top edge of a text block `height` high, not a font's baseline. draw() adds the
    // ascent for a single line, because QPainter places text by its baseline, while
    // QTextLayout::draw() takes the top edge as it is. A block 12 high, centred in a rect that
    // starts at 100 and is 20 high, gets 104.
    static qreal baseline(const QRectF& rect, qreal height, Qt::Alignment align)
    {
        if (align & Qt::AlignVCenter)
            return rect.top() + (rect.height() - height) / 2;
        if (align & Qt::AlignBottom)
            return rect.bottom() - height;
        return rect.top();
    }

    // Touches the painter only when the font or colour differs from the last one set here. This
    // holds only while nobody else changes the painter; reset() must follow whenever somebody
    // does.
    void use(const Resolved& style)
    {
        if (m_current != &style) {
            m_painter.setFont(style.font);
            m_current = &style;
        }
        if (m_color != style.color) {
            m_painter.setPen(style.color);
            m_color = style.color;
        }
    }

    QPainter& m_painter;
    const QPaintDevice* m_device;
    const Resolved* m_current = nullptr;
    QColor m_color;
};

// The fitting rule of fittingSize, measuring with `advance` (a style and a word give its width).
template <typename Advance>
qreal fittedSize(const TextStyle& style, const QString& text, qreal width, qreal smallest, Advance advance)
{
    // Lines may break between words, so only the widest single word decides. From size 10 with a
    // smallest of 8, the sizes tried are 10, 9.5, 9, 8.5 and 8. A text without words keeps its
    // size.
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    TextStyle trial = style;
    for (qreal size = style.size; size >= smallest; size -= 0.5) {
        trial.size = size;
        bool fits = true;
        for (const QString& word : words)
            fits = fits && advance(trial, word) <= width;
        if (fits)
            return size;
    }
    // Reached when no size fits, or when the style is already below `smallest`; qMin keeps such a
    // style from being enlarged.
    return qMin(style.size, smallest);
}

// One thing to draw on a page. `block` is an index into the report's body, `row` is -1 except for
// a RowItem, and `top` and `height` are in points. Items hold no content, so the body must still
// be the same when they are painted.
struct Item {
    enum Kind : quint8 { ParagraphItem, HeadingItem, RowItem };
    Kind kind;
    int block;
    int row;
    qreal top;
    qreal height;
};

struct TableGeometry {
    QList<qreal> x;     // left edge of each column
    QList<qreal> width; // width of each column
    qreal left = 0;
    qreal right = 0;
};

// Fixed widths are served first and the flexible columns share the rest by weight. In a width of
// 500 with one fixed column of 100 and weights 1 and 3, the remaining 400 is split into 100 and
// 300. Fixed columns are not shrunk; when they use up the width, flexible ones get 0.
TableGeometry tableGeometry(const Table& table, qreal left, qreal width)
{
    TableGeometry geometry;
    geometry.left = left;
    geometry.right = left + width;
    qreal fixed = 0;
    qreal flex = 0;
    for (const Column& column : table.columns) {
        if (column.fixedWidth > 0)
            fixed += column.fixedWidth;
        else
            flex += qMax<qreal>(0, column.flex);
    }
    const qreal remaining = qMax<qreal>(0, width - fixed);
    qreal x = left;
    for (const Column& column : table.columns) {
        const qreal w = column.fixedWidth > 0 ? column.fixedWidth
                        : flex > 0            ? remaining * qMax<qreal>(0, column.flex) / flex
                                              : 0;
        geometry.x.append(x);
        geometry.width.append(w);
        x += w;
    }
    return geometry;
}

TextStyle aligned(TextStyle style, Qt::Alignment alignment)
{
    style.alignment = alignment;
    return style;
}

// What the layout found: every page's items, and per table its column geometry.
struct Layout {
    QList<QList<Item>> pages;
    QHash<int, TableGeometry> tables;
};

class Engine {
public:
    Engine(const Report& report, const QPaintDevice* device, StyleCache& styles)
        : m_report(report), m_device(device), m_styles(styles), m_page(report.pagePoints())
    {
        // The cache may come from a kept layout whose device no longer exists, so it is pointed at
        // the current one before any style is looked up.
        m_styles.setDevice(device);
        m_left = report.margins.left();
        m_width = m_page.width() - report.margins.left() - report.margins.right();
        // The body lies between the two bands. On a page 842 high with margins of 30, a header of
        // 50 and a footer of 20, it runs from 80 to 792.
        m_top = report.margins.top() + report.header.height;
        m_bottom = m_page.height() - report.margins.bottom() - report.footer.height;
    }

    // Moves one cursor, y, down the body and opens a page when the next piece would pass m_bottom.
    // The result has at least one page, even for an empty body.
    Layout layout()
    {
        Layout result;
        result.pages.append(QList<Item>());
        qreal y = m_top;
        const auto newPage = [&] {
            result.pages.append(QList<Item>());
            y = m_top;
        };
        for (int b = 0; b < m_report.body.size(); ++b) {
            const Block& block = m_report.body.at(b);
            if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
                const qreal h =
                    textHeight(m_styles.get(paragraph->style), paragraph->text, m_width, 0, m_device);
                // The second condition stops a paragraph taller than a page from leaving an empty
                // page before it: at the top of a page it is placed whatever its height. The
                // heading test below follows the same rule.
                if (y + h > m_bottom && y > m_top)
                    newPage();
                result.pages.last().append({Item::ParagraphItem, b, -1, y, h});
                y += h;
            } else if (const auto* spacing = std::get_if<Spacing>(&block)) {
                // Spacing is dropped at the top of a page. Spacing that reaches the bottom opens
                // the next page, and what is left of it is not carried over.
                if (y > m_top) {
                    y += spacing->height;
                    if (y >= m_bottom)
                        newPage();
                }
            } else if (const auto* table = std::get_if<Table>(&block)) {
                const TableGeometry geometry = tableGeometry(*table, m_left, m_width);
                result.tables.insert(b, geometry);
                const qreal headingHeight = headingRowHeight(*table, geometry);
                const qreal firstHeight = table->rowCount > 0 ? rowHeight(*table, geometry, 0) : 0;
                // Keeps the heading with its first row. With the bottom at 792, y at 750, a
                // heading of 20 and a first row of 25, the sum is 795, so both move to the next
                // page.
                if (y + headingHeight + firstHeight > m_bottom && y > m_top)
                    newPage();
                result.pages.last().append({Item::HeadingItem, b, -1, y, headingHeight});
                y += headingHeight;
                for (int r = 0; r < table->rowCount; ++r) {
                    const qreal h = r == 0 ? firstHeight : rowHeight(*table, geometry, r);
                    // The place where rows start on a continued page. A row too tall for a page
                    // stays there; compared with m_top alone, it would open yet another page and
                    // leave one that holds only a repeated heading.
                    const qreal pageStart = m_top + (table->repeatHeading ? headingHeight : 0);
                    if (y + h > m_bottom && y > pageStart) {
                        newPage();
                        if (table->repeatHeading) {
                            result.pages.last().append({Item::HeadingItem, b, -1, y, headingHeight});
                            y += headingHeight;
                        }
                    }
                    result.pages.last().append({Item::RowItem, b, r, y, h});
                    y += h;
                }
            }
        }
        return result;
    }

    // Draws in points and expects the painter to be scaled to them already. For each item the row
    // background comes first, then for each cell its background and its content; the grid follows
    // later.
    void paint(QPainter& painter, const QList<Item>& items, const QHash<int, TableGeometry>& tables)
    {
        TextPen pen(painter, m_device);
        // Grid lines are drawn in one call per table and page, over the cell backgrounds.
        QList<QLineF> grid;
        QPen gridPen;
        int gridBlock = -1;
        // Sets the painter's pen behind TextPen's back, hence the reset: without it, the next text
        // in an unchanged colour would be drawn with the grid's pen.
        const auto flushGrid = [&] {
            if (grid.isEmpty())
                return;
            painter.setPen(gridPen);
            painter.drawLines(grid);
            grid.clear();
            pen.reset();
        };
        for (const Item& item : items) {
            const Block& block = m_report.body.at(item.block);
            if (item.kind == Item::ParagraphItem) {
                const auto& paragraph = std::get<Paragraph>(block);
                pen.draw(QRectF(m_left, item.top, m_width, item.height), paragraph.text,
                         m_styles.get(paragraph.style));
                continue;
            }
            const auto& table = std::get<Table>(block);
            const TableGeometry geometry = tables.value(item.block);
            const QRectF rowRect(geometry.left, item.top, geometry.right - geometry.left, item.height);
            QList<Cell> cells;
            QColor background;
            if (item.kind == Item::HeadingItem) {
                cells = headingCells(table, geometry);
                background = table.headingBackground;
            } else {
                // Asks for the same cells that were measured during the layout. A table without a
                // row function still gets its background and grid, with rows one line high.
                cells = table.row ? table.row(item.row) : QList<Cell>{};
                background = table.rowBackground;
            }
            if (background.isValid() && background.alpha() > 0)
                painter.fillRect(rowRect, background);
            for (int c = 0; c < table.columns.size(); ++c) {
                const QRectF cellRect(geometry.x.at(c), item.top, geometry.width.at(c), item.height);
                // A row may give fewer cells than there are columns: the remaining ones show only
                // the row's background and the grid. Cells beyond the last column are ignored.
                if (c >= cells.size())
                    continue;
                const Cell& cell = cells.at(c);
                if (cell.background.isValid() && cell.background.alpha() > 0)
                    painter.fillRect(cellRect, cell.background);
                const QRectF inner =
                    cellRect.adjusted(table.padding, table.padding, -table.padding, -table.padding);
                const Qt::Alignment alignment = table.columns.at(c).alignment;
                // A box keeps its own size and is placed inside the padding by the column's
                // alignment, vertically centred unless that asks for top or bottom. A box 40 wide
                // in an inner width of 100, centred, starts 30 from the left.
                if (cell.box) {
                    const QSizeF size = cell.box->size;
                    qreal x = inner.left();
                    if (alignment & Qt::AlignHCenter)
                        x = inner.left() + (inner.width() - size.width()) / 2;
                    else if (alignment & Qt::AlignRight)
                        x = inner.right() - size.width();
                    qreal y = inner.top() + (inner.height() - size.height()) / 2;
                    if (alignment & Qt::AlignTop)
                        y = inner.top();
                    else if (alignment & Qt::AlignBottom)
                        y = inner.bottom() - size.height();
                    // save() and restore() confine what the box's function does to the painter,
                    // such as a transform or a clip, to this cell.
                    if (cell.box->paint) {
                        painter.save();
                        cell.box->paint(painter, QRectF(QPointF(x, y), size));
                        painter.restore();
                        pen.reset();
                    }
                } else {
                    // A cell's own style is used whole, including its alignment. The column's
                    // alignment applies only when the table's style is used.
                    const TextStyle style =
                        cell.style
                            ? *cell.style
                            : aligned(item.kind == Item::HeadingItem ? table.headingStyle : table.cellStyle,
                                      alignment);
                    pen.draw(inner, cell.text, m_styles.get(style), table.padding);
                }
            }
            if (table.gridWidth > 0) {
                // Rows of one table that follow each other share a batch and a pen. The first item
                // of another table draws the lines gathered so far before the pen changes.
                if (item.block != gridBlock) {
                    flushGrid();
                    gridPen = QPen(table.gridColor, table.gridWidth);
                    gridBlock = item.block;
                }
                grid.append(QLineF(rowRect.topLeft(), rowRect.topRight()));
                grid.append(QLineF(rowRect.bottomLeft(), rowRect.bottomRight()));
                // Draws the left edge of each column; the table's right edge follows separately. A
                // row of three columns thus gets four vertical and two horizontal lines.
                for (int c = 0; c < geometry.x.size(); ++c)
                    grid.append(QLineF(geometry.x.at(c), rowRect.top(), geometry.x.at(c), rowRect.bottom()));
                grid.append(QLineF(rowRect.topRight(), rowRect.bottomRight()));
            }
        }
        flushGrid();
    }

    QSizeF page() const { return m_page; }
    QRectF headerRect() const
    {
        return QRectF(m_left, m_report.margins.top(), m_width, m_report.header.height);
    }
    QRectF footerRect() const { return QRectF(m_left, m_bottom, m_width, m_report.footer.height); }

private:
    // The tallest cell decides, and the padding is added above and below: a tallest cell of 24
    // with a padding of 4 gives 32. `base` is used without the column's alignment, which does not
    // affect the height.
    qreal cellsHeight(const Table& table, const TableGeometry& geometry, const QList<Cell>& cells,
                      const TextStyle& base)
    {
        qreal height = 0;
        for (int c = 0; c < table.columns.size() && c < cells.size(); ++c) {
            const Cell& cell = cells.at(c);
            const qreal inner = geometry.width.at(c) - 2 * table.padding;
            qreal h;
            if (cell.box)
                h = cell.box->size.height();
            else
                h = textHeight(m_styles.get(cell.style ? *cell.style : base), cell.text, inner, table.padding,
                               m_device);
            height = qMax(height, h);
        }
        // Without cells, or with only boxes of no height, the row still gets one line of the base
        // style.
        if (height == 0)
            height = m_styles.get(base).metrics.height();
        return height + 2 * table.padding;
    }

    // Each heading in the table's heading style, aligned as its column, and set smaller where the
    // table asks for headings that never break inside a word.
    QList<Cell> headingCells(const Table& table, const TableGeometry& geometry)
    {
        QList<Cell> cells;
        for (int c = 0; c < table.columns.size(); ++c) {
            const Column& column = table.columns.at(c);
            TextStyle style = aligned(table.headingStyle, column.alignment);
            if (table.smallestHeadingSize > 0)
                style.size = fittedSize(style, column.heading, geometry.width.at(c) - 2 * table.padding,
                                        table.smallestHeadingSize,
                                        [this](const TextStyle& trial, const QString& word) {
                                            return m_styles.get(trial).advance(word);
                                        });
            cells.append(Cell{column.heading, style, {}, {}});
        }
        return cells;
    }

    qreal headingRowHeight(const Table& table, const TableGeometry& geometry)
    {
        return cellsHeight(table, geometry, headingCells(table, geometry), table.headingStyle);
    }

    qreal rowHeight(const Table& table, const TableGeometry& geometry, int row)
    {
        return cellsHeight(table, geometry, table.row ? table.row(row) : QList<Cell>{}, table.cellStyle);
    }

    const Report& m_report;
    const QPaintDevice* m_device;
    StyleCache& m_styles;
    QSizeF m_page;
    qreal m_left = 0;
    qreal m_width = 0;
    qreal m_top = 0;
    qreal m_bottom = 0;
};

// What decides a report's layout, besides its blocks' contents: the page, its margins and bands,
// the device's resolution (the fonts are measured at it), and how many blocks and rows there are.
struct LayoutKey {
    QSizeF page;
    QMarginsF margins;
    qreal headerHeight = 0;
    qreal footerHeight = 0;
    int dpiX = 0;
    int dpiY = 0;
    QList<int> rows; // per block, a table's row count or -1

    LayoutKey(const Report& report, const QPaintDevice& device)
        : page(report.pagePoints()), margins(report.margins), headerHeight(report.header.height),
          footerHeight(report.footer.height), dpiX(device.logicalDpiX()), dpiY(device.logicalDpiY())
    {
        rows.reserve(report.body.size());
        for (const Block& block : report.body) {
            const auto* table = std::get_if<Table>(&block);
            // A body of a paragraph and a table of 12 rows gives {-1, 12}. The -1 keeps a block
            // that is no table apart from a table with 0 rows.
            rows.append(table ? table->rowCount : -1);
        }
    }

    // The defaulted comparison covers every field, so a field added to the key takes part without
    // further change.
    bool operator==(const LayoutKey& other) const = default;
};

// A report's pages as laid out for one key, with the styles and texts measured on the way.
struct LaidOut {
    LaidOut(LayoutKey layoutKey, const QPaintDevice* device) : key(std::move(layoutKey)), styles(device) {}

    LayoutKey key;
    StyleCache styles;
    Layout layout;
};

// The report's layout for `device`: the one kept when nothing it depends on changed, else made
// now and kept. A report is laid out and painted on the interface thread.
std::shared_ptr<LaidOut> laidOut(const Report& report, LayoutMemo& memo, const QPaintDevice& device)
{
    LayoutKey key(report, device);
    // The memo does not know the type it keeps. The cast relies on this function being the one
    // that stores a LaidOut there.
    if (auto kept = std::static_pointer_cast<LaidOut>(memo.laidOut); kept && kept->key == key)
        return kept;
    auto made = std::make_shared<LaidOut>(std::move(key), &device);
    // The engine is needed only for this call: the layout it returns holds indexes and sizes, no
    // references to the engine.
    made->layout = Engine(report, &device, made->styles).layout();
    memo.laidOut = made;
    return made;
}

QString paintFailure()
{
    return QStringLiteral("Le document n'a pas pu être dessiné.");
}

} // namespace

// The family is not a parameter and stays at TextStyle's default.
TextStyle textStyle(qreal size, int weight, const QColor& color, Qt::Alignment alignment)
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    style.alignment = alignment;
    return style;
}

QList<Column> flexColumns(std::initializer_list<std::pair<QStringView, qreal>> columns,
                          Qt::Alignment alignment)
{
    QList<Column> made;
    for (const auto& [heading, flex] : columns) {
        Column column;
        column.heading = heading.toString();
        column.flex = flex;
        column.alignment = alignment;
        made.append(column);
    }
    return made;
}

QFont fontFor(const TextStyle& style, const QPaintDevice* device)
{
    // The families must be known to Qt before a font names them, or another face would be
    // substituted. This runs for every font made, not once per report.
    theme::registerFonts();
    QFont font(style.family);
    // Grouped amounts hold U+202F, which the report faces lack.
    font.setFamilies({style.family, theme::kNarrowSpace});
    font.setWeight(QFont::Weight(style.weight));
    // The size is right only for a painter scaled to points, as Report::paint() sets it up.
    font.setPointSizeF(deviceFontSize(style.size, device));
    // Metrics must scale linearly with the size for the layout to hold on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

qreal fittingSize(const TextStyle& style, const QString& text, qreal width, qreal smallest)
{
    // The writer is never painted on; it only supplies a PDF's resolution to the font and its
    // metrics.
    QBuffer sink;
    QPdfWriter writer(&sink);
    return fittedSize(style, text, width, smallest, [&writer](const TextStyle& trial, const QString& word) {
        return QFontMetricsF(fontFor(trial, &writer), &writer).horizontalAdvance(word);
    });
}

qreal lineHeight(const TextStyle& style)
{
    QBuffer sink;
    QPdfWriter writer(&sink);
    // The height comes out in points, because fontFor() has already divided the device's
    // resolution out of the font size.
    return QFontMetricsF(fontFor(style, &writer), &writer).height();
}

// Expects a painter scaled to points, and leaves its font and pen changed. A band or box function
// can call it freely, since the engine saves and restores the painter around them.
void drawText(QPainter& painter, const QRectF& rect, const QString& text, const TextStyle& style, bool wrap)
{
    painter.setFont(fontFor(style, painter.device()));
    painter.setPen(style.color);
    painter.drawText(rect, int(style.alignment) | (wrap ? Qt::TextWordWrap : 0), text);
}

QSizeF Report::pagePoints() const
{
    const QSizeF size = pageSize.size(QPageSize::Point);
    // Landscape swaps the two sides: A4, 595 by 842 points, becomes 842 by 595.
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

bool Report::paint(QPagedPaintDevice& device, QString* error) const
{
    // Otherwise a printer puts the origin at the corner of its printable area, and everything
    // would be shifted by the printer's own margins. This and the page layout are set before the
    // painter begins, so that they hold from the first page on.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    // The report keeps its own margins: the device's page is the whole sheet.
    device.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point));

    // Held for the whole painting: a band that lays the report out for another device leaves this
    // layout alive until the last page is drawn.
    const std::shared_ptr<LaidOut> kept = laidOut(*this, m_layout, device);
    // The second engine below paints with the styles kept beside the layout, so texts measured
    // earlier are not shaped again to find their width.
    LaidOut& laid = *kept;
    const Layout& layout = laid.layout;
    Engine engine(*this, &device, laid.styles);

    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = paintFailure();
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal scale = device.logicalDpiX() / 72.0;
    const int count = int(layout.pages.size());
    for (int p = 0; p < count; ++p) {
        // Beginning to paint already opens the first page, so newPage() is called only between
        // pages: twice for a report of three.
        if (p > 0 && !device.newPage()) {
            painter.end();
            if (error)
                *error = paintFailure();
            return false;
        }
        // The scale would otherwise build up from page to page. At 1200 dpi one point is about
        // 16.67 device units, and the horizontal and vertical resolutions are applied separately.
        painter.resetTransform();
        painter.scale(scale, device.logicalDpiY() / 72.0);
        // Page numbers start at 1. The total is known on the first page because the layout is
        // complete before any painting.
        const PageInfo info{p + 1, count};
        // A band needs both a function and a height above 0 to be painted. It is drawn between
        // save() and restore(), so its changes do not reach the body.
        if (header.paint && header.height > 0) {
            painter.save();
            header.paint(painter, engine.headerRect(), info);
            painter.restore();
        }
        engine.paint(painter, layout.pages.at(p), layout.tables);
        if (footer.paint && footer.height > 0) {
            painter.save();
            footer.paint(painter, engine.footerRect(), info);
            painter.restore();
        }
    }
    // Finishing the document can fail too, so success is reported only after this call.
    if (!painter.end()) {
        if (error)
            *error = paintFailure();
        return false;
    }
    return true;
}

std::optional<QByteArray> Report::toPdf(QString* error) const
{
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly)) {
        if (error)
            *error = paintFailure();
        return std::nullopt;
    }
    {
        // The writer's own scope ends it before the buffer is closed and read, so that the bytes
        // returned are the complete document. When painting fails, paint() has already filled in
        // `error`.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("TAVIRO"));
        if (!paint(writer, error))
            return std::nullopt;
    }
    buffer.close();
    return buffer.data();
}

// Lays the report out without painting it. The writer has the same default resolution as the one
// in toPdf(), so a PDF made afterwards reuses this layout if nothing in the key has changed.
int Report::pageCount() const
{
    QBuffer sink;
    QPdfWriter writer(&sink);
    writer.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    return int(laidOut(*this, m_layout, writer)->layout.pages.size());
}

} // namespace core::pdf
