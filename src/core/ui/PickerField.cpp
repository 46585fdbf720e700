/*
 * Turns a line edit into a field whose value comes from a picker. An event filter on the edit and
 * on its face turns a left click, a confirm key or Space into open(), which the kit's fields and
 * the page's own field each override. A kit field reads its options, starts them on the text shown
 * and opens the matching picker, whose closing comes back as picked or dismissed. Nothing here
 * writes the picked value into the field: whoever listens to picked does that, for a date through
 * setDay.
 */
#include "core/ui/PickerField.h"

#include "core/format/DateText.h"
#include "core/ui/ControlKind.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/FocusRules.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace core::ui {

namespace {

// Keypad aside, a held modifier disqualifies Space: Ctrl+Space leaves a bit after the mask and
// stays an ordinary key.
bool opensPicker(const QKeyEvent* event)
{
    if (isConfirmKey(event))
        return true;
    return event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier);
}

} // namespace

// The edit is the parent, so this object goes when the edit does. The face may be null or the edit
// itself; it then needs no cursor or filter of its own.
PickerField::PickerField(QLineEdit* edit, QWidget* face) : QObject(edit), m_edit(edit), m_face(face)
{
    markAsFieldPicker(this);
    edit->setReadOnly(true);
    edit->setCursor(Qt::PointingHandCursor);
    edit->installEventFilter(this);
    if (face && face != edit) {
        face->setCursor(Qt::PointingHandCursor);
        face->installEventFilter(this);
    }
}

void PickerField::setTypeable(bool typeable)
{
    // The event filter stays in place, so plain Space still opens the picker and is not typed into
    // the text.
    m_edit->setReadOnly(!typeable);
    m_edit->setCursor(typeable ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

QAction* PickerField::addIcon(const QIcon& icon, QLineEdit::ActionPosition position, const QString& name)
{
    QAction* action = fieldIcon(m_edit, icon, position, name);
    connect(action, &QAction::triggered, this, [this] { open(); });
    return action;
}

bool PickerField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit && watched != m_face)
        return QObject::eventFilter(watched, event);
    // A key that comes up from a control drawn inside the field's box or inside the field itself (a
    // button that clears it) is that control's: Return there presses it, and opens no picker.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto* box = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // The edit and the face are left out because a key pressed on either is the field's own
        // and must reach the switch below.
        if (focus && focus != m_face && focus != m_edit && box->isAncestorOf(focus)) {
            // Only the KeyPress may press the button; the ShortcutOverride that Qt sends first for
            // the same key just passes on.
            if (event->type() == QEvent::KeyPress && pressFocusedButton(static_cast<QKeyEvent*>(event), box))
                return true;
            return QObject::eventFilter(watched, event);
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = static_cast<QWidget*>(watched);
        // A press dragged off the widget before the release opens nothing, as with a button.
        if (mouse->button() != Qt::LeftButton || !widget->rect().contains(mouse->position().toPoint()))
            break;
        open();
        return true;
    }
    case QEvent::ShortcutOverride:
        // The key is the field's own, whatever shortcut lies around it.
        if (opensPicker(static_cast<QKeyEvent*>(event))) {
            // Once the override is accepted, Qt sends the key again as a KeyPress, and that case
            // opens the picker; opening here too would do it twice.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (opensPicker(static_cast<QKeyEvent*>(event))) {
            open();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// Where each picker of the kit opens, once the field shows a value of its kind, and how it shows.
void startOn(DatePickerOptions& options, const QString& shown)
{
    // Text that does not parse leaves the initial date as the options gave it.
    if (const std::optional<QDate> day = format::parseFieldDate(shown))
        options.initialDate = *day;
}

void startOn(TimePickerOptions& options, const QString& shown)
{
    if (const std::optional<QTime> time = parseTimeOfDay(shown))
        options.initialTime = *time;
}

// These overloads let the one open() template serve both kinds: the type of the options selects
// the picker.
void showPicker(QWidget* field, const DatePickerOptions& options,
                std::function<void(std::optional<QDate>)> closed)
{
    showDatePicker(field, options, std::move(closed));
}

void showPicker(QWidget* field, const TimePickerOptions& options,
                std::function<void(std::optional<QTime>)> closed)
{
    showTimePicker(field, options, std::move(closed));
}

} // namespace

DateField::DateField(QLineEdit* edit, QWidget* face, std::function<DatePickerOptions()> options)
    : KitPickerField(edit, face, std::move(options))
{
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            m_day.reset();
    });
}

void DateField::setDay(const QDate& day)
{
    // The day is stored before the text changes, so a slot on textChanged already reads the new
    // one from day().
    m_day = day;
    edit()->setText(format::wireDate(day));
}

template <class Self, class Options, class Value> void KitPickerField<Self, Options, Value>::open()
{
    // The picker may outlive the field; the guarded pointer then makes its closing do nothing.
    QPointer<Self> self(static_cast<Self*>(this));
    Options options = m_options ? m_options() : Options{};
    // The picker opens on the value the field shows, whatever the page would start it on.
    startOn(options, edit()->text());
    showPicker(edit(), options, [self](std::optional<Value> value) {
        if (self && value)
            emit self->picked(*value);
        else if (self)
            emit self->dismissed();
    });
}

// The body of open() is in this source file and the header declares these two instantiations
// extern, so a further kit field needs its own line in both places to link.
template class KitPickerField<DateField, DatePickerOptions, QDate>;
template class KitPickerField<TimeField, TimePickerOptions, QTime>;

CustomPickerField::CustomPickerField(QLineEdit* edit, QWidget* face, std::function<void()> show)
    : PickerField(edit, face), m_show(std::move(show))
{
}

void CustomPickerField::open()
{
    // An empty function makes the click do nothing, and no signal is sent from here when the
    // page's picker closes.
    if (m_show)
        m_show();
}

} // namespace core::ui
