/*
 * Matches the PNG files of two folders by name, compares each pair pixel by pixel and prints the
 * outcome to standard output. A pair passes through checks in order: present on both sides,
 * readable, of equal size, then equal in pixels; the first that fails settles its line. The pixel
 * helpers rely on those earlier checks, since they walk both images with one set of bounds. The
 * counts gathered on the way decide the return value.
 */
#include "catalogue/Compare.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace catalogue {

namespace {

QTextStream& report()
{
    static QTextStream stream(stdout);
    return stream;
}

// `box` is set only when `changed` is above 0; otherwise it stays a null rectangle.
struct Difference {
    qint64 changed = 0;
    QRect box;
};

// Both images must have the same size and a 32-bit format, because rows of `b` are read as QRgb up
// to the width and height of `a`.
Difference differenceOf(const QImage& a, const QImage& b)
{
    Difference d;
    // The edges start at opposite extremes, so the first changed pixel sets all four. Changes at
    // (3,5) and (7,6) give a box of 5x2 at 3,5, both corners included.
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] == rowB[x])
                continue;
            ++d.changed;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (d.changed)
        d.box = QRect(QPoint(left, top), QPoint(right, bottom));
    return d;
}

// B faded to a light grey, the changed pixels in magenta and the box around them outlined.
QImage diffPicture(const QImage& a, const QImage& b, const QRect& box)
{
    QImage picture(b.size(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            if (rowA[x] != rowB[x]) {
                row[x] = qRgb(255, 0, 255);
                continue;
            }
            // Squeezes brightness into 180 to 255: black becomes 180, a grey of 128 becomes 217
            // and white stays 255, so the magenta stands out.
            const int grey = 180 + qGray(rowB[x]) * 75 / 255;
            row[x] = qRgb(grey, grey, grey);
        }
    }
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's right and bottom, hence
    // 1 there against 2 at left and top. A box over columns 3 to 7 is outlined at columns 1 and 9,
    // so no changed pixel is painted over.
    painter.drawRect(box.adjusted(-2, -2, 1, 1));
    return picture;
}

QStringList picturesIn(const QDir& dir)
{
    return dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

} // namespace

int compareCatalogues(const QString& folderA, const QString& folderB, const QString& diffFolder)
{
    const QDir a(folderA), b(folderB);
    for (const QDir& dir : {a, b}) {
        if (!dir.exists()) {
            report() << "no folder " << dir.path() << Qt::endl;
            return 2;
        }
    }
    QDir diffs;
    if (!diffFolder.isEmpty()) {
        diffs = QDir(diffFolder);
        // Making "." creates the folder itself with any missing parents, and succeeds too when it
        // already exists.
        if (!diffs.mkpath(QStringLiteral("."))) {
            report() << "cannot make the folder " << diffFolder << Qt::endl;
            return 2;
        }
    }

    const QStringList inA = picturesIn(a), inB = picturesIn(b);
    // The union of both folders, sorted so that pictures found on one side only are reported in
    // their place among the rest.
    QStringList names = inA + inB;
    names.sort();
    names.removeDuplicates();
    int identical = 0, differ = 0, onlyA = 0, onlyB = 0;
    for (const QString& name : names) {
        if (!inB.contains(name)) {
            ++onlyA;
            report() << "only in A  " << name << Qt::endl;
            continue;
        }
        if (!inA.contains(name)) {
            ++onlyB;
            report() << "only in B  " << name << Qt::endl;
            continue;
        }
        // Gives both pictures the 32-bit layout the pixel loops read, whatever the PNG stored. A
        // file that cannot be loaded stays a null image through the conversion and is caught
        // below.
        const QImage pictureA = QImage(a.filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QImage pictureB = QImage(b.filePath(name)).convertToFormat(QImage::Format_RGB32);
        if (pictureA.isNull() || pictureB.isNull()) {
            ++differ;
            report() << "differs    " << name << "  (cannot be read)" << Qt::endl;
            continue;
        }
        if (pictureA.size() != pictureB.size()) {
            ++differ;
            report() << "differs    " << name << "  (size " << pictureA.width() << 'x' << pictureA.height()
                     << " against " << pictureB.width() << 'x' << pictureB.height() << ')' << Qt::endl;
            continue;
        }
        const Difference d = differenceOf(pictureA, pictureB);
        if (!d.changed) {
            ++identical;
            report() << "identical  " << name << Qt::endl;
            continue;
        }
        ++differ;
        // 50 changed pixels in a 200x100 picture give 0.250. One pixel in 1000x1000 prints as
        // 0.000 yet still counts as differing, because the verdict rests on the count.
        const double share = 100.0 * double(d.changed) / (double(pictureA.width()) * pictureA.height());
        report() << "differs    " << name << "  " << QString::number(share, 'f', 3) << " % of the pixels, in "
                 << d.box.width() << 'x' << d.box.height() << " at " << d.box.x() << ',' << d.box.y()
                 << Qt::endl;
        if (!diffFolder.isEmpty())
            diffPicture(pictureA, pictureB, d.box).save(diffs.filePath(name), "PNG");
    }
    report() << identical << " identical, " << differ << " differ, " << onlyA << " only in A, " << onlyB
             << " only in B" << Qt::endl;
    // Two folders without any PNG count as equal and return 0.
    return differ == 0 && onlyA == 0 && onlyB == 0 ? 0 : 1;
}

} // namespace catalogue
