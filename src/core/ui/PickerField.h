#pragma once

#include "core/ui/DatePicker.h"
#include "core/ui/TimePicker.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QIcon;

namespace core::ui {

// A field filled by its picker alone. The page builds its look (a bare line edit with its own sheet, a
// kit outlined or filled field, a family's boxed field) and hands over the line edit that shows the
// value and, when there is one, the widget drawn around it. The field is then read-only, and a click
// on its text, on its face (its painted icon, its label) or on an icon added with addIcon, and Return,
// Enter or Space while it has the focus, open the picker.
class PickerField : public QObject {
    Q_OBJECT
public:
    QLineEdit* edit() const { return m_edit; }
    // Lets the value be typed as well as picked (a click, Return and Space still open the picker).
    void setTypeable(bool typeable);
    // An icon inside the line edit (fieldIcon) that opens the picker when clicked, named `name` for
    // a screen reader.
    QAction* addIcon(const QIcon& icon, QLineEdit::ActionPosition position, const QString& name);
    // Opens the picker over the window, as a click on the field does.
    virtual void open() = 0;

signals:
    // The picker closed with nothing picked (cancelled, or a click beside it).
    void dismissed();

protected:
    PickerField(QLineEdit* edit, QWidget* face);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_edit;
    QPointer<QWidget> m_face;
};

// A value picked in one of the kit's own pickers: `Options` is read each time the picker opens, so
// that a range that ends today moves with the day, and the picker opens on the value the field
// shows, else on the options' own. `Self` names the field and declares its `picked(Value)` signal,
// sent with the value chosen (not when the picker is cancelled or dismissed).
template <class Self, class Options, class Value> class KitPickerField : public PickerField {
public:
    KitPickerField(QLineEdit* edit, QWidget* face, std::function<Options()> options)
        : PickerField(edit, face), m_options(std::move(options))
    {
    }
    void open() override;

private:
    std::function<Options()> m_options;
};

// A day picked in the date picker. It opens on the day the field shows ("yyyy-MM-dd" or
// "dd/MM/yyyy"); when it shows none, on the options' initial day.
class DateField : public KitPickerField<DateField, DatePickerOptions, QDate> {
    Q_OBJECT
public:
    DateField(QLineEdit* edit, QWidget* face, std::function<DatePickerOptions()> options);

    // The day the field holds, for the form to hand its Api: the one last given to setDay; none
    // before that and once the field is emptied.
    std::optional<QDate> day() const { return m_day; }
    // Holds `day` and shows it as "yyyy-MM-dd".
    void setDay(const QDate& day);

signals:
    void picked(const QDate& day);

private:
    std::optional<QDate> m_day;
};

// A time of day picked in the time picker, the same way: it opens on the time the field shows
// ("HH:mm" or "HH:mm:ss").
class TimeField : public KitPickerField<TimeField, TimePickerOptions, QTime> {
    Q_OBJECT
public:
    using KitPickerField::KitPickerField;

signals:
    void picked(const QTime& time);
};

extern template class KitPickerField<DateField, DatePickerOptions, QDate>;
extern template class KitPickerField<TimeField, TimePickerOptions, QTime>;

// A field filled by a picker of the page's own (a year, a person from a list): `show` opens it, on
// the same click and keys as a date. Like the kit's pickers, the page's opens with the keyboard on
// the field's value (focusChosenEntry), so that Return at once keeps it.
class CustomPickerField : public PickerField {
    Q_OBJECT
public:
    CustomPickerField(QLineEdit* edit, QWidget* face, std::function<void()> show);
    void open() override;

private:
    std::function<void()> m_show;
};

} // namespace core::ui
