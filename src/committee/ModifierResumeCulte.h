#pragma once

#include "committee/ResumeCulte.h"

#include <QFrame>

namespace core::ui {
class FilledButton;
} // namespace core::ui

namespace committee {

class ResumeField;

// The modification form of one service summary, shown in a dialog by the summary list. Its dialog
// ends with true once the change is saved and acknowledged, with no result when the user closes it.
class ModifierResumeCulte : public QFrame {
    Q_OBJECT
public:
    explicit ModifierResumeCulte(const ResumeCulte& resume, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

private:
    void _modifierCulte();
    void _showSnackBar(const QString& message);
    void setBusy(bool busy);

    ResumeCulte m_resume;
    bool m_busy = false;

    ResumeField* m_dateController = nullptr;
    ResumeField* m_dirigeantController = nullptr;
    ResumeField* m_predicateurController = nullptr;
    ResumeField* m_passageController = nullptr;
    ResumeField* m_themeController = nullptr;
    ResumeField* m_resumerController = nullptr;
    core::ui::FilledButton* m_save = nullptr;
};

} // namespace committee
