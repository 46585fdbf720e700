#pragma once

#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace core::ui {
class ChoiceField;
class FilledTextField;
} // namespace core::ui

namespace youth {

// Records one youth activity of the session church. Shown in the activity list's dialog; calls
// `onAdded` once after a saved activity. A failed save keeps every value typed and picked.
class SaisieActiviteScreen : public QWidget {
    Q_OBJECT
public:
    SaisieActiviteScreen(const QString& adminType, std::function<void()> onAdded, QWidget* parent = nullptr);

    // The red line over the form after a failure, or the missing-church text.
    QString message() const;
    bool isBusy() const { return m_busy; }

    void _submitForm();

private:
    void _loadEgliseLocale();
    // Makes `field` the start or end time, filled by the time picker.
    void pickTimesInto(core::ui::FilledTextField* field, bool start);
    void showMessage(const QString& text);
    void render();

    QString m_adminType;
    std::function<void()> m_onAdded;
    std::optional<QString> m_church;
    std::optional<QDate> m_date;
    std::optional<QTime> m_startTime;
    std::optional<QTime> m_endTime;
    bool m_busy = false;
    bool m_churchMissing = false;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_form = nullptr;
    QLabel* m_message = nullptr;
    core::ui::ChoiceField* m_type = nullptr;
    core::ui::FilledTextField* m_dateField = nullptr;
    core::ui::FilledTextField* m_startField = nullptr;
    core::ui::FilledTextField* m_endField = nullptr;
    core::ui::FilledTextField* m_leader = nullptr;
    core::ui::FilledTextField* m_participants = nullptr;
    core::ui::FilledTextField* m_place = nullptr;
    QPlainTextEdit* m_summary = nullptr;
    QPushButton* m_submit = nullptr;
};

} // namespace youth
