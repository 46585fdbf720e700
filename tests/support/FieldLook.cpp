#include "FieldLook.h"

#include "ChoiceListLook.h"
#include "PageDriver.h"

#include "core/ui/ControlKind.h"
#include "core/ui/FieldBox.h"
#include "core/ui/WindowLayers.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

// The name a field holds for the while when it is empty: letters that fill the line.
const QString kSampleText = QStringLiteral("Ama Testa");
// How near the edge of a field the focus must show, beyond it or just inside it.
constexpr int kRingBand = 6;

QWidget* drawnArea(QWidget* field)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        return area->viewport();
    return field;
}

// `area` of the window as it is drawn now, with whatever lies over it.
QImage pictureOf(QWidget* area, const QRect& rect)
{
    QWidget* window = area->window();
    const QRect inWindow =
        QRect(area->mapTo(window, rect.topLeft()), rect.size()).intersected(window->rect());
    return window->grab(inWindow).toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb mostCommon(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    return most;
}

QString textOf(const QWidget* field)
{
    return core::ui::fieldText(field);
}

void putText(QWidget* field, const QString& text)
{
    const QSignalBlocker quiet(field);
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->setPlainText(text);
}

void selectAll(QWidget* field, bool all)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        // Either leaves the cursor at the end of the text.
        if (all) {
            line->selectAll();
        } else {
            line->deselect();
            line->end(false);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        QTextCursor cursor = plain->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::End, all ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        plain->setTextCursor(cursor);
    } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
        QTextCursor cursor = rich->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::End, all ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        rich->setTextCursor(cursor);
    }
}

// Where two pictures of one size differ.
QRect changed(const QImage& a, const QImage& b, const QRect& within, int* count = nullptr)
{
    QRect found;
    int n = 0;
    const QRect area = within.intersected(a.rect()).intersected(b.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                found |= QRect(x, y, 1, 1);
                ++n;
            }
    if (count)
        *count = n;
    return found;
}

} // namespace

QString SelectionLook::describe() const
{
    if (!shown)
        return QStringLiteral("selecting its text changes nothing drawn");
    return QStringLiteral("the selection's ground %1:1 against the field's, its text %2:1 against it")
        .arg(groundContrast, 0, 'f', 1)
        .arg(textContrast, 0, 'f', 1);
}

bool SelectionLook::plainlySeen() const
{
    return shown && groundContrast >= kHighlightGroundContrast && textContrast >= kHighlightTextContrast;
}

SelectionLook lookOfSelection(QWidget* field)
{
    SelectionLook look;
    const QString before = textOf(field);
    if (before.trimmed().isEmpty())
        putText(field, kSampleText);
    QApplication::setActiveWindow(field->window());
    field->setFocus(Qt::TabFocusReason);
    QWidget* area = drawnArea(field);
    selectAll(field, false);
    PageDriver::settle();
    const QImage plain = pictureOf(area, area->rect());
    selectAll(field, true);
    PageDriver::settle();
    const QImage selected = pictureOf(area, area->rect());
    selectAll(field, false);
    if (before.trimmed().isEmpty())
        putText(field, before);
    PageDriver::settle();
    // The text cursor, at the end of the text in both pictures, may blink between them: a few
    // pixels at either end of what changed are left out.
    QRect where = changed(plain, selected, plain.rect());
    if (where.width() > 8)
        where.adjust(3, 0, -3, 0);
    if (where.isEmpty())
        return look;
    look.shown = true;
    const QColor fieldGround = QColor::fromRgb(mostCommon(plain, where));
    const QColor ground = QColor::fromRgb(mostCommon(selected, where));
    look.groundContrast = contrastRatio(ground, fieldGround);
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            look.textContrast =
                std::max(look.textContrast, contrastRatio(QColor::fromRgb(selected.pixel(x, y)), ground));
    return look;
}

bool drawsItsFocus(QWidget* field, QString* detail)
{
    QWidget* window = field->window();
    QApplication::setActiveWindow(window);
    // Around the field, where a border or a ring is drawn, and just inside its edge.
    const QRect around = field->rect().adjusted(-kRingBand, -kRingBand, kRingBand, kRingBand);
    // Away from the field first, to a control outside what draws the field's box, as Tab would.
    if (field->hasFocus()) {
        const QWidget* box = field;
        for (const QWidget* up = field->parentWidget(); up && up != window; up = up->parentWidget())
            if (core::ui::isMarkedControl(up) || qobject_cast<const core::ui::FieldBox*>(up))
                box = up;
        for (QWidget* other : window->findChildren<QWidget*>())
            if (other->isVisible() && other->isEnabled() && (other->focusPolicy() & Qt::TabFocus) &&
                core::ui::isControl(other) && other != box && !box->isAncestorOf(other) &&
                !core::ui::layers::isOutOfReach(other)) {
                other->setFocus(Qt::TabFocusReason);
                break;
            }
    }
    PageDriver::settle();
    const QImage away = pictureOf(field, around);
    field->setFocus(Qt::TabFocusReason);
    PageDriver::settle();
    const QImage focused = pictureOf(field, around);
    if (away.size() != focused.size())
        return true;
    // The band along the field's edges: what lies deeper inside is its text and its cursor.
    const QPoint origin = field->mapTo(window, around.topLeft());
    const QRect inWindow = QRect(origin, around.size()).intersected(window->rect());
    const QRect fieldInPicture(field->mapTo(window, QPoint(0, 0)) - inWindow.topLeft(), field->size());
    const QRect inner = fieldInPicture.adjusted(3, 3, -3, -3);
    int inBand = 0;
    for (int y = 0; y < away.height(); ++y)
        for (int x = 0; x < away.width(); ++x)
            if (!inner.contains(x, y) && away.pixel(x, y) != focused.pixel(x, y))
                ++inBand;
    // A line along one side at least: more than a blinking cursor's few pixels.
    const int needed = qMax(8, qMin(field->width(), field->height()));
    if (inBand >= needed)
        return true;
    if (detail)
        *detail = QStringLiteral("taking the focus by Tab changes %1 pixels along its edges").arg(inBand);
    return false;
}

QList<QWidget*> typingFields(QWidget* scope)
{
    QList<QWidget*> fields;
    for (QWidget* widget : scope->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus) ||
            core::ui::layers::isOutOfReach(widget))
            continue;
        if (core::ui::isTextField(widget) || core::ui::isFilledByPicker(widget))
            fields.append(widget);
    }
    return fields;
}
