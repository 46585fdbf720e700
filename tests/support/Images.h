#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// A real PNG image of one colour, as a picker or a server hands it over.
QByteArray pngBytes(QSize size, QColor colour = QColor(0x21, 0x96, 0xF3));
// The same, square.
QByteArray pngBytes(int side = 8, QColor colour = QColor(0x21, 0x96, 0xF3));
