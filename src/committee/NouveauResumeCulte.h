#pragma once

#include "core/session/ChurchName.h"

#include <QDate>
#include <QFrame>
#include <QString>

#include <optional>

namespace core::ui {
class FilledButton;
} // namespace core::ui

namespace committee {

class ResumeField;

// The entry form of a new service summary, shown in a dialog by the summary list. Its dialog ends
// with true once the backend has recorded the summary, with no result when the user closes it.
class NouveauResumeCulte : public QFrame {
    Q_OBJECT
public:
    explicit NouveauResumeCulte(QWidget* parent = nullptr);

    // The day a save sends: picked on the wheels or typed.
    std::optional<QDate> selectedDate() const { return m_selectedDate; }
    bool isBusy() const { return m_busy; }

private:
    void _recupererNomEglise();
    void _parseDateFromInput();
    void _enregistrerResume();
    void _effacerChamps();
    void updateSaveButton();

    std::optional<QDate> m_selectedDate;
    core::SessionChurch m_nomEglise = core::SessionChurch::loading();
    bool m_churchLoaded = false;
    bool m_busy = false;

    ResumeField* m_dateController = nullptr;
    ResumeField* m_dirigeantController = nullptr;
    ResumeField* m_predicateurController = nullptr;
    ResumeField* m_passageController = nullptr;
    ResumeField* m_themeController = nullptr;
    ResumeField* m_resumeController = nullptr;
    core::ui::FilledButton* m_save = nullptr;
};

} // namespace committee
