#pragma once

#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QDate>
#include <QFrame>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QToolButton;
class QListWidget;
class QPushButton;

namespace core::ui {

class OutlinedField;

struct DatePickerOptions {
    QDate initialDate; // invalid: today
    QDate firstDate = QDate(2000, 1, 1);
    QDate lastDate = QDate(2101, 1, 1);
    QColor primary = theme::kDeepPurple; // header, selected day, today's ring
    QColor onPrimary = Qt::white;
    QColor buttonColor; // the text of "Annuler" and "OK"; invalid: `primary`
    QString helpText = QStringLiteral("Sélectionner une date");
    QString confirmText = QStringLiteral("OK");
    // The label of the field in which the day can be typed instead of picked (the pencil in the header).
    QString fieldLabelText = QStringLiteral("Saisir une date");
    bool barrierDismissible = true;
    // Wheel: day, month and year wheels in French under a bar with "Annuler" and "Confirmer", in
    // place of the month calendar.
    bool wheel = false;
};

// The material date picker in French: a header with the chosen day, a month calendar, "Annuler"
// and "OK". The first shown day is the initial date brought into [firstDate, lastDate]. The pencil
// in the header swaps the calendar for a field in which the day is typed as "jj/mm/aaaa".
class DatePicker : public QFrame {
    Q_OBJECT
public:
    explicit DatePicker(const DatePickerOptions& options, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QToolButton* entryModeToggle() const { return m_modeToggle; }
    OutlinedField* entryField() const { return m_entry; }
    bool isTypingMode() const;
    void setTypingMode(bool typing);
    // Puts the keyboard on the days: the arrows move through them, Return or Enter picks one.
    void focusDays();
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QDate selectedDate() const;
    QDate firstDate() const { return m_options.firstDate; }
    QDate lastDate() const { return m_options.lastDate; }

signals:
    void picked(const QDate& date);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateHeader();
    void greyOutOfRange(int year, int month);
    // The typed day, or none after its error line has been set.
    std::optional<QDate> typedDate();
    void confirm();

    DatePickerOptions m_options;
    QLabel* m_headerDate = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QToolButton* m_modeToggle = nullptr;
    OutlinedField* m_entry = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The wheel picker: three wheels (day, French month name, year) kept inside [firstDate, lastDate],
// the chosen day written out in French, "Annuler" in grey and "Confirmer" in white on the bar.
class WheelDatePicker : public QFrame {
    Q_OBJECT
public:
    explicit WheelDatePicker(const DatePickerOptions& options, QWidget* parent = nullptr);

    QListWidget* dayWheel() const { return m_days; }
    QListWidget* monthWheel() const { return m_months; }
    QListWidget* yearWheel() const { return m_years; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The chosen day as the picker writes it out: "dimanche 10 mars 2024".
    QString headerText() const;
    QDate selectedDate() const { return m_date; }
    // Turns the wheels to `date`, brought into the range.
    void setDate(const QDate& date);
    QDate firstDate() const { return m_options.firstDate; }
    QDate lastDate() const { return m_options.lastDate; }
    // Puts the keyboard on the day wheel: the arrows turn a wheel, Tab goes to the next, Return or
    // Enter picks the day shown.
    void focusDays();

signals:
    void picked(const QDate& date);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillWheels();
    void readWheels();

    DatePickerOptions m_options;
    QDate m_date;
    bool m_filling = false;
    QLabel* m_header = nullptr;
    QListWidget* m_days = nullptr;
    QListWidget* m_months = nullptr;
    QListWidget* m_years = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Shows the picker (the wheel one when options.wheel) over the window of `anyWidgetOfWindow`. `onClosed` gets
// the picked day, or none when the user cancelled or clicked beside the dialog.
OverlayDialog* showDatePicker(QWidget* anyWidgetOfWindow, const DatePickerOptions& options,
                              std::function<void(std::optional<QDate>)> onClosed);

} // namespace core::ui
