/*
 * Measures how an open choice list looks from a picture of its viewport, and works such a list
 * through key presses. The picture is cut into one area per row, each area is reduced to its
 * commonest colour, and the rows whose colour differs from the list's own ground are counted.
 * Contrast figures are filled in only when exactly one row differs; otherwise they stay at their
 * defaults.
 */
#include "ChoiceListLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QTest>

#include <cmath>

namespace {

double luminance(const QColor& colour)
{
    const auto channel = [](double c) {
        // Undoes the sRGB gamma, because the weights below apply to linear light; they add up to
        // 1, so black gives 0 and white 1.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The colour most pixels of `area` in `picture` have.
QRgb groundOf(const QImage& picture, const QRegion& area)
{
    // The alpha byte is forced to opaque so that equal colours share one key and compare equal to
    // QColor::rgb(). An empty area counts nothing and gives 0.
    QHash<QRgb, int> counts;
    for (const QRect& rect : area)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                ++counts[picture.pixel(x, y) | 0xFF000000];
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    return most;
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Lighter over darker, so the order of the arguments does not matter: white and black give
    // 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString ChoiceListLook::describe() const
{
    if (highlightedRow < 0)
        return rowsApart == 0 ? QStringLiteral("no entry drawn highlighted")
                              : QStringLiteral("%1 entries drawn apart").arg(rowsApart);
    return QStringLiteral("entry %1 drawn highlighted, its ground %2:1 against the others, its text %3:1")
        .arg(highlightedRow + 1)
        .arg(groundContrast, 0, 'f', 1)
        .arg(textContrast, 0, 'f', 1);
}

ChoiceListLook lookOfOpenList(QAbstractItemView* list)
{
    ChoiceListLook look;
    const QPixmap grabbed = list->viewport()->grab();
    const QImage picture = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = grabbed.devicePixelRatio();
    const QRect inside = picture.rect();
    const int rows = list->model() ? list->model()->rowCount(list->rootIndex()) : 0;
    QList<QRgb> grounds;
    QList<QRect> areas;
    for (int row = 0; row < rows; ++row) {
        const QRect shown = list->visualRect(list->model()->index(row, 0, list->rootIndex()));
        const QRect area = QRect(QPoint(qRound(shown.left() * scale), qRound(shown.top() * scale)),
                                 QSize(qRound(shown.width() * scale), qRound(shown.height() * scale)))
                               .intersected(inside);
        // Rows scrolled out of view are kept as empty areas, so that an index into either list
        // remains the row number.
        areas.append(area);
        grounds.append(area.isEmpty() ? QRgb(0) : groundOf(picture, area));
    }
    // The list's own ground: the one most rows in view share, of two as many the nearer to the
    // colour the list paints its ground in (two entries, one highlighted); with a single row, what
    // shows around it, or that colour.
    QHash<QRgb, int> shared;
    for (int row = 0; row < rows; ++row)
        if (!areas.at(row).isEmpty())
            ++shared[grounds.at(row)];
    const QColor base = list->viewport()->palette().color(list->viewport()->backgroundRole());
    QRgb listGround = base.rgb();
    int sharedBy = 0;
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        if (it.value() > sharedBy ||
            (it.value() == sharedBy && contrastRatio(QColor::fromRgb(it.key()), base) <
                                           contrastRatio(QColor::fromRgb(listGround), base))) {
            listGround = it.key();
            sharedBy = it.value();
        }
    // A lone row would otherwise be its own list ground and could never count as set apart.
    if (sharedBy <= 1 && rows <= 1) {
        QRegion around(inside);
        for (const QRect& area : std::as_const(areas))
            around -= area;
        if (!around.isEmpty())
            listGround = groundOf(picture, around);
    }
    for (int row = 0; row < rows; ++row) {
        if (areas.at(row).isEmpty() || grounds.at(row) == listGround)
            continue;
        ++look.rowsApart;
        look.highlightedRow = row;
    }
    // With several rows apart, highlightedRow holds the last of them, so it is reset.
    if (look.rowsApart != 1) {
        look.highlightedRow = -1;
        return look;
    }
    const QColor ground = QColor::fromRgb(grounds.at(look.highlightedRow));
    look.highlightGround = ground;
    look.groundContrast = contrastRatio(ground, QColor::fromRgb(listGround));
    const QRect area = areas.at(look.highlightedRow);
    // The strongest contrast of any pixel stands for the text, since smoothed glyph edges blend
    // into the ground and score lower.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            look.textContrast =
                std::max(look.textContrast, contrastRatio(QColor::fromRgb(picture.pixel(x, y)), ground));
    return look;
}

bool chooseByKeys(QComboBox* combo, int downs)
{
    QApplication::setActiveWindow(combo->window());
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Space);
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000))
        return false;
    // The moves start from the entry current when the list opens, so `downs` is an offset, not a
    // row number.
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    // True says that the list closed, not which entry was taken; callers check that on the combo.
    return QTest::qWaitFor([list] { return !list->isVisible(); }, 2000);
}
