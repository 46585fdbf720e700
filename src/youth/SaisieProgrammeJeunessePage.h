#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace core::ui {
class ChoiceField;
class ElidedLabel;
class FilledTextField;
class ScaleBox;
} // namespace core::ui

namespace youth {

// Records one entry of the session church's yearly youth programme. Shown in the programme list's
// dialog; calls `onSaved` once after a saved entry, then starts again empty. A failed save keeps
// everything entered.
class SaisieProgrammeJeunessePage : public QWidget {
    Q_OBJECT
public:
    SaisieProgrammeJeunessePage(const QString& adminType, std::function<void()> onSaved,
                                QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    // The form card's scale: 0.95 as the form opens, growing to 1.
    qreal cardScale() const;
    void _enregistrerProgrammeJeunesse();

private:
    void _loadNomEglise();
    // Makes `field` a time, filled by the time picker.
    void pickTimesInto(core::ui::FilledTextField* field);
    void _clearForm();
    void render();

    QString m_adminType;
    std::function<void()> m_onSaved;
    std::optional<QString> m_church;
    bool m_busy = false;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_bannerBox = nullptr;
    core::ui::ElidedLabel* m_banner = nullptr;
    core::ui::FilledTextField* m_dateField = nullptr;
    core::ui::ChoiceField* m_type = nullptr;
    core::ui::FilledTextField* m_place = nullptr;
    core::ui::FilledTextField* m_leader = nullptr;
    core::ui::FilledTextField* m_speaker = nullptr;
    core::ui::FilledTextField* m_startField = nullptr;
    core::ui::FilledTextField* m_endField = nullptr;
    core::ui::FilledTextField* m_year = nullptr;
    QPushButton* m_save = nullptr;
    core::ui::ScaleBox* m_cardScale = nullptr;
};

} // namespace youth
