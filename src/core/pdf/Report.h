#pragma once

#include "core/ui/Theme.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace core::pdf {

// Every length of a report is in points (1/72 inch), whatever device it is painted on: the same
// report gives the same pages on a QPdfWriter and on the QPrinter of the print dialog.
inline constexpr qreal kPointsPerCm = 72.0 / 2.54;
constexpr qreal cm(qreal centimetres)
{
    return centimetres * kPointsPerCm;
}

struct TextStyle {
    QString family = QStringLiteral("Poppins");
    qreal size = 10; // points
    int weight = QFont::Normal;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// Text centred across its box, as the reports' titles and period lines are.
inline constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

// A style in the report face from the four things a report sets.
TextStyle textStyle(qreal size, int weight = QFont::Normal, const QColor& color = Qt::black,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A box of fixed size inside a cell (a photo, a badge): the cell makes room for it, aligns it as
// its column says, and lets `paint` draw inside it.
struct CellBox {
    QSizeF size;
    std::function<void(QPainter& painter, const QRectF& box)> paint;
};

struct Cell {
    QString text;                   // wrapped at word boundaries to the column's width
    std::optional<TextStyle> style; // none: the table's cell style, aligned as the column says
    std::optional<CellBox> box;     // drawn in place of the text
    QColor background;              // invalid: the table's row background
};

struct Column {
    QString heading;
    qreal fixedWidth = 0; // points; 0 makes the column flexible
    qreal flex = 1;       // a flexible column's share of the width that the fixed ones leave
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter; // of the heading and of the cells
};

// Flexible columns, each from its heading and its share of the width, aligned alike.
QList<Column> flexColumns(std::initializer_list<std::pair<QStringView, qreal>> columns,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A table across the body's width. Rows are asked for by index, during the layout and again while
// painting, so a long table needs no copy of its rows. A row is never split across two pages.
struct Table {
    QList<Column> columns;
    TextStyle headingStyle;   // its alignment is replaced by the column's
    TextStyle cellStyle;      // likewise
    QColor headingBackground; // invalid: none
    QColor rowBackground;     // invalid: none
    QColor gridColor = theme::kReportGrid;
    qreal gridWidth = 0.5;     // 0: no grid lines
    qreal padding = 5;         // free space inside each side of every cell
    bool repeatHeading = true; // the heading row on top of every page the table runs onto
    // > 0: a heading with a word too wide for its column is set smaller, in half-point steps down to
    // this size, rather than broken inside the word (see fittingSize).
    qreal smallestHeadingSize = 0;
    int rowCount = 0;
    std::function<QList<Cell>(int row)> row;
};

// A text wrapped to the body's width, aligned as its style says.
struct Paragraph {
    QString text;
    TextStyle style;
};

// Vertical space; dropped when it falls at the top of a page.
struct Spacing {
    qreal height = 0;
};

using Block = std::variant<Paragraph, Spacing, Table>;

struct PageInfo {
    int number = 1; // from 1
    int count = 1;
};

// A band painted on every page: the header at the top of the area inside the margins, the footer at
// its bottom. The body flows between them.
struct Band {
    qreal height = 0;
    std::function<void(QPainter& painter, const QRectF& band, const PageInfo& page)> paint;
};

// What a report keeps of its last layout, so that counting its pages, writing its PDF and printing
// it lay the pages out once. A copy of a report starts without it: the copy may be changed.
class LayoutMemo {
public:
    LayoutMemo() = default;
    LayoutMemo(const LayoutMemo&) noexcept {}
    LayoutMemo& operator=(const LayoutMemo&) noexcept
    {
        laidOut.reset();
        return *this;
    }
    ~LayoutMemo() = default;

    std::shared_ptr<void> laidOut; // of the layout engine's own type
};

// A document laid out in pages: page format, header and footer bands, and a flowing body of
// paragraphs, spaces and tables. Its pages are laid out once for a page format and a device
// resolution, and that layout serves every later page count, PDF and print: the body is not
// changed once the report has been painted or counted (a change of page format, margins, bands or
// of the number of blocks or rows lays it out again).
class Report {
public:
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{cm(1.5), cm(1.5), cm(1.5), cm(1.5)}; // points
    QString title;                                         // the PDF's title metadata
    Band header;
    Band footer;
    QList<Block> body;

    // Sets the device's page format to the report's and paints every page. Used as it is for a
    // QPdfWriter and for the printer that the print dialog returns. False, with a reason, when the
    // device refuses to be painted on.
    bool paint(QPagedPaintDevice& device, QString* error = nullptr) const;

    // The whole document as PDF bytes, with its fonts embedded; none (and a reason) on failure.
    std::optional<QByteArray> toPdf(QString* error = nullptr) const;

    // The number of pages the report takes (its layout only, nothing painted).
    int pageCount() const;

    // The page size in points, turned as the orientation says.
    QSizeF pagePoints() const;

private:
    mutable LayoutMemo m_layout;
};

// The largest size, from the style's own down to `smallest` in half-point steps, at which no word
// of `text` is wider than `width` points: set at that size the text wraps only between words. Below
// `smallest` it stays at `smallest`.
qreal fittingSize(const TextStyle& style, const QString& text, qreal width, qreal smallest);

// For band painters: the font of a style on the painter's device, sized in points; the painter of a
// band already works in points.
QFont fontFor(const TextStyle& style, const QPaintDevice* device);
// The height of one line of a style, in points.
qreal lineHeight(const TextStyle& style);
// Draws `text` in `rect` with the style's font, colour and alignment (wrapped when `wrap`).
void drawText(QPainter& painter, const QRectF& rect, const QString& text, const TextStyle& style,
              bool wrap = false);

} // namespace core::pdf
