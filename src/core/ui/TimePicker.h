#pragma once

#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QFrame>
#include <QTime>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimeEdit;

namespace core::ui {

struct TimePickerOptions {
    QTime initialTime; // invalid: now
    QColor primary = theme::kDeepPurple;
    QColor onPrimary = Qt::white;
    QString helpText = QStringLiteral("Sélectionner l'heure");
    bool barrierDismissible = true;
};

// The time of day in French, on the 24-hour clock: a header with the chosen time ("09:05"), hour and
// minute fields, "Annuler" and "OK".
class TimePicker : public QFrame {
    Q_OBJECT
public:
    explicit TimePicker(const TimePickerOptions& options, QWidget* parent = nullptr);

    QTimeEdit* timeEdit() const { return m_edit; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Hours and minutes only: the picker offers no seconds.
    QTime selectedTime() const;

signals:
    void picked(const QTime& time);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TimePickerOptions m_options;
    QLabel* m_header = nullptr;
    QTimeEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// A time of day as the French locale writes it: "09:05", "18:30".
QString frenchTimeOfDay(const QTime& time);
// The time of day a time field shows, "HH:mm" or "HH:mm:ss" as the requests send it, spaces around
// it aside; none for any other text.
std::optional<QTime> parseTimeOfDay(const QString& text);

// Shows the picker over the window of `anyWidgetOfWindow`; `onClosed` gets the picked time, or none
// when the user cancelled or clicked beside the dialog.
OverlayDialog* showTimePicker(QWidget* anyWidgetOfWindow, const TimePickerOptions& options,
                              std::function<void(std::optional<QTime>)> onClosed);

} // namespace core::ui
