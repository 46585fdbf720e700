/*
 * Lays out and paints the pieces of a statistics page. One widget draws shadows behind the cards
 * registered with it; two containers position their children by hand instead of using a layout; a
 * small row shows a coloured disc, a name and a share. In both containers the height reported for
 * a width and the actual placement come from the same arithmetic, so a change to one must be made
 * in the other. A resize or a real change of mode runs the placement again.
 */
#include "accounts/TableauDeBordWidgets.h"

#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/StatCard.h"
#include "core/ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;

namespace {

// Shared by the painted card and its shadow, so that their corners keep the same curve.
constexpr qreal kCardRadius = 15;
// The lift of an elevation-8 card: a soft shadow of black at 30 %, a little below it.
core::ui::CardLook cardLook()
{
    core::ui::CardLook look;
    look.radius = kCardRadius;
    look.blur = 14;
    look.shadowOffset = QPoint(0, 5);
    look.shadowColor = theme::blackAt(64);
    return look;
}

constexpr int kChartPadding = 20;
constexpr int kChartTopSpace = 20;
constexpr int kChartGap = 30;
constexpr qreal kPieAspect = 1.5;

// The texts of a card leave the pointer to the card under them.
QLabel* passThrough(QLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void paintCard(QWidget* card)
{
    QPainter painter(card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(card->rect()), kCardRadius, kCardRadius);
}

} // namespace

// --- surface ---

TableauDeBordSurface::TableauDeBordSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statsSurface"));
}

// Cards are watched, not owned: a destroyed card leaves a null QPointer that painting skips. The
// card has to be a descendant of this surface, because painting maps its position up to here.
void TableauDeBordSurface::addCard(QWidget* card)
{
    m_cards.append(card);
    card->installEventFilter(this);
}

bool TableauDeBordSurface::eventFilter(QObject* watched, QEvent* event)
{
    // A shadow lies outside its card's rectangle, on this widget, so the card's own repaint would
    // leave the old shadow behind. The event is only observed and still reaches the card.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TableauDeBordSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const core::ui::CardLook look = cardLook();
    const int margin = core::ui::shadowReach(look);
    for (const QPointer<QWidget>& card : std::as_const(m_cards)) {
        if (!card || !card->isVisible())
            continue;
        // Mapped rather than read from the card's geometry, since a card may sit several parents
        // below the surface.
        const QRect rect(card->mapTo(this, QPoint(0, 0)), card->size());
        const QRect shadowRect =
            rect.adjusted(-margin, -margin, margin, margin).translated(look.shadowOffset);
        // The test uses the card grown by the shadow's reach and shifted by its offset; testing
        // the bare card would drop shadows whose edge alone needs repainting.
        if (!shadowRect.intersects(event->rect()))
            continue;
        core::ui::paintCardShadow(painter, rect, look);
    }
}

// --- grid of cards ---

TableauDeBordStatGrid::TableauDeBordStatGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes an enclosing layout ask heightForWidth() instead of relying on the size hint's height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The grid becomes the card's parent. No geometry is set here: the card gets its place at the next
// resize or change of mode or basis.
void TableauDeBordStatGrid::addCard(core::ui::StatCard* card)
{
    card->setParent(this);
    m_cards.append(card);
    updateGeometry();
}

void TableauDeBordStatGrid::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    updateGeometry();
    place();
}

void TableauDeBordStatGrid::setColumnBasis(int width)
{
    if (width == m_columnBasis)
        return;
    m_columnBasis = width;
    updateGeometry();
    place();
}

int TableauDeBordStatGrid::columnsFor(int width) const
{
    if (!m_wide)
        return 1;
    // The basis replaces the real width for choosing the count only; cell sizes still follow the
    // real width. The count therefore stays put when a scroll bar narrows the grid. The bounds are
    // exclusive: 901 gives 3 columns, 900 gives 2, 600 gives 1.
    if (m_columnBasis > 0)
        width = m_columnBasis;
    if (width > 900)
        return 3;
    if (width > 600)
        return 2;
    return 1;
}

// All rows share one height, set by half the cell width or the tallest card's hint. At width 1000
// with 3 columns a cell is (1000 - 48) / 3 = 317 wide, so rows are 158 high unless a card needs
// more.
int TableauDeBordStatGrid::rowHeight(int columns, int width) const
{
    int content = 0;
    for (const core::ui::StatCard* card : m_cards)
        content = qMax(content, card->sizeHint().height());
    const int cellWidth = (width - (columns - 1) * kSpacing) / columns;
    // A short cell would cut the figure off: the row grows to what the cards need.
    return qMax(cellWidth / 2, content);
}

int TableauDeBordStatGrid::heightForWidth(int width) const
{
    // Without this return an empty grid would count minus one gap and report a negative height.
    if (m_cards.isEmpty())
        return 0;
    if (!m_wide) {
        int height = 0;
        for (const core::ui::StatCard* card : m_cards)
            height += card->sizeHint().height();
        return height + kStackedSpacing * int(m_cards.size() - 1);
    }
    const int columns = columnsFor(width);
    // Rounds up so that a partly filled last row counts: 5 cards in 2 columns give (5 + 1) / 2 = 3
    // rows.
    const int rows = int((m_cards.size() + columns - 1) / columns);
    return rows * rowHeight(columns, width) + (rows - 1) * kSpacing;
}

QSize TableauDeBordStatGrid::sizeHint() const
{
    const int width = 600;
    return {width, heightForWidth(width)};
}

void TableauDeBordStatGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void TableauDeBordStatGrid::place()
{
    const int width = this->width();
    if (!m_wide) {
        int y = 0;
        for (core::ui::StatCard* card : std::as_const(m_cards)) {
            const int h = card->sizeHint().height();
            card->setGeometry(0, y, width, h);
            y += h + kStackedSpacing;
        }
        return;
    }
    const int columns = columnsFor(width);
    const int cellWidth = (width - (columns - 1) * kSpacing) / columns;
    const int cellHeight = rowHeight(columns, width);
    // Fills row by row: with 3 columns, index 4 lands in row 1, column 1.
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_cards[i]->setGeometry(column * (cellWidth + kSpacing), row * (cellHeight + kSpacing), cellWidth,
                                cellHeight);
    }
}

// --- chart card ---

TableauDeBordChartCard::TableauDeBordChartCard(QWidget* pie, QWidget* legend, QWidget* parent)
    : QWidget(parent), m_pie(pie), m_legend(legend)
{
    setObjectName(QStringLiteral("chartCard"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Both widgets become children of the card and must not be null.
    m_pie->setParent(this);
    m_legend->setParent(this);
}

void TableauDeBordChartCard::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    updateGeometry();
    place();
}

// On a wide page the pie takes two thirds of what remains after padding and gap. At width 800,
// inner is 760, the pie is 730 * 2 / 3 = 486 wide and 324 high. Very small widths can turn the
// subtraction negative, hence the clamping on return.
QRect TableauDeBordChartCard::pieRect(int width) const
{
    const int inner = qMax(0, width - 2 * kChartPadding);
    const int pieWidth = m_wide ? (inner - kChartGap) * 2 / 3 : inner;
    const int pieHeight = int(std::lround(pieWidth / kPieAspect));
    int y = kChartPadding + kChartTopSpace;
    if (m_wide) {
        // The shorter of the two is centred against the other.
        const int legendHeight = m_legend->sizeHint().height();
        y += qMax(0, (legendHeight - pieHeight) / 2);
    }
    return {kChartPadding, y, qMax(0, pieWidth), qMax(0, pieHeight)};
}

QRect TableauDeBordChartCard::legendRect(int width) const
{
    const int inner = qMax(0, width - 2 * kChartPadding);
    const int legendHeight = m_legend->sizeHint().height();
    if (m_wide) {
        const int pieWidth = (inner - kChartGap) * 2 / 3;
        const int pieHeight = int(std::lround(pieWidth / kPieAspect));
        // Mirrors the centring in pieRect(): only the shorter side is moved down, the taller
        // starts at 40. A legend 200 high beside a pie 324 high starts at 40 + 62 = 102.
        const int y = kChartPadding + kChartTopSpace + qMax(0, (pieHeight - legendHeight) / 2);
        const int x = kChartPadding + pieWidth + kChartGap;
        return {x, y, qMax(0, width - kChartPadding - x), legendHeight};
    }
    const QRect pie = pieRect(width);
    // QRect::bottom() is the last row inside the rectangle, so one is added before the gap. At
    // width 400 the pie covers 40 to 279 and the legend starts at 310.
    return {kChartPadding, pie.bottom() + 1 + kChartGap, inner, legendHeight};
}

int TableauDeBordChartCard::heightForWidth(int width) const
{
    const QRect pie = pieRect(width);
    const QRect legend = legendRect(width);
    return qMax(pie.bottom(), legend.bottom()) + 1 + kChartPadding;
}

QSize TableauDeBordChartCard::sizeHint() const
{
    const int width = 600;
    return {width, heightForWidth(width)};
}

void TableauDeBordChartCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void TableauDeBordChartCard::place()
{
    m_pie->setGeometry(pieRect(width()));
    m_legend->setGeometry(legendRect(width()));
}

void TableauDeBordChartCard::paintEvent(QPaintEvent*)
{
    paintCard(this);
}

// --- legend ---

namespace {

// The pixmap holds 20 logical pixels at the screen's density, for example 30 by 30 real ones at
// ratio 1.5. The half-pixel inset keeps the one-pixel outline wholly inside it.
QPixmap legendDisc(const QColor& colour, qreal pixelRatio)
{
    constexpr int kSide = 20;
    QPixmap pixmap(QSize(kSide, kSide) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::blackAt(26), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, kSide - 1, kSide - 1));
    return pixmap;
}

} // namespace

TableauDeBordLegendItem::TableauDeBordLegendItem(const QColor& colour, const QString& label, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(0);
    auto* disc = new QLabel(this);
    // The density is read once, at construction.
    disc->setPixmap(legendDisc(colour, devicePixelRatioF()));
    disc->setFixedSize(20, 20);
    row->addWidget(disc);
    row->addSpacing(12);
    m_label = passThrough(core::ui::plainLabel(label, this));
    m_label->setObjectName(QStringLiteral("legendLabel"));
    m_label->setFont(theme::font(theme::kPoppins, 17, QFont::DemiBold));
    m_label->setStyleSheet(theme::sheet(QStringLiteral("color: rgba($black, 222);")));
    // The stretch gives the name all spare width, which pushes the share to the right edge. The
    // share stays empty until setPercentage() is called.
    row->addWidget(m_label, 1);
    m_percentage = passThrough(core::ui::plainLabel(QString(), this));
    m_percentage->setObjectName(QStringLiteral("legendPercentage"));
    m_percentage->setFont(theme::font(theme::kPoppins, 17, QFont::Bold));
    m_percentage->setStyleSheet(core::ui::textColourStyle(colour));
    row->addWidget(m_percentage);
}

void TableauDeBordLegendItem::setPercentage(const QString& text)
{
    m_percentage->setText(text);
}

QString TableauDeBordLegendItem::label() const
{
    return m_label->text();
}

QString TableauDeBordLegendItem::percentage() const
{
    return m_percentage->text();
}

} // namespace accounts
