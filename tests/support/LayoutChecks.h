#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QWidget>

// Whether `text` shows whole in `field` at its present size: set as its text with the cursor at its
// end, the end sits as far from the start as the text is wide, so nothing scrolled out on the left.
// What the field held is put back, without a signal.
inline bool showsWhole(QLineEdit* field, const QString& text)
{
    const auto cursor = [field] { return field->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    const QString kept = field->text();
    const bool blocked = field->blockSignals(true);
    field->setText(QString());
    field->grab(); // the scroll of the line is worked out while painting
    const int start = cursor().center().x();
    field->setText(text);
    field->setCursorPosition(int(text.size()));
    field->grab();
    const int end = cursor().center().x();
    const bool inside = cursor().right() <= field->width();
    field->setText(kept);
    field->blockSignals(blocked);
    return inside && end - start >= field->fontMetrics().horizontalAdvance(text) - 1;
}

// Whether a button shows its whole label and lies across the width of its window (a page that
// scrolls may hold it below the fold).
inline bool showsWhole(const QAbstractButton* button)
{
    const int left = button->mapTo(button->window(), QPoint(0, 0)).x();
    return button->width() >= button->sizeHint().width() && left >= 0 &&
           left + button->width() <= button->window()->width();
}

// Whether, scrolled to its end, a list shows every button it holds clear of `floating`, a button
// laid over the list's foot: the list keeps room after its last row.
inline bool endsClearOf(QAbstractScrollArea* list, const QWidget* floating)
{
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const auto inWindow = [](const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    };
    const QRect over = inWindow(floating);
    const QRect shown = inWindow(list->viewport());
    for (const QAbstractButton* button : list->viewport()->findChildren<QAbstractButton*>()) {
        const QRect at = inWindow(button);
        if (button->isVisible() && at.intersects(shown) && at.intersects(over))
            return false;
    }
    return true;
}

// The window widths a layout test goes through, from the narrowest the pages are used at to a wide
// one, as the rows of a "width" column.
inline const QList<int> kWindowWidths{690, 800, 950, 1200};
inline void addWindowWidthRows()
{
    QTest::addColumn<int>("width");
    for (const int width : kWindowWidths)
        QTest::newRow(qPrintable(QString::number(width))) << width;
}
