#pragma once

#include "core/ui/Theme.h"
#include "shared/Family.h"
#include "shared/meetings/MeetingApi.h"

#include <QColor>

#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace core::ui {
class CircularProgress;
class ElidedLabel;
class FilledTextField;
class SnackbarHost;
} // namespace core::ui

namespace shared {

// What differs between the organisations' meeting entry forms.
struct MeetingEntrySetup {
    // Local: a "Quitter" button beside the save button closes the dialog with no result. Youth: the
    // save button stands alone.
    Family family = Family::Local;
    ReunionEndpoints endpoints;
    QColor errorColor = core::theme::kFailure;
    QColor successColor = core::theme::kGreenDark;
};

// The entry form of a new meeting, shown by the meeting list in its add dialog: day, times, agenda,
// participants and an optional PDF attachment, sent as one multipart request. The number of
// participants must read as a whole number before anything is sent. Its messages show in a snackbar
// area of its own, inside the dialog. `onSaved` runs after each successful save.
class MeetingEntryPage : public QWidget {
    Q_OBJECT
public:
    MeetingEntryPage(const MeetingEntrySetup& setup, std::function<void()> onSaved,
                     QWidget* parent = nullptr);

    enum class ChurchState { Reading, Missing, Ready };
    ChurchState churchState() const { return m_churchState; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> pickedFilePath() const { return m_fichierPath; }
    core::ui::SnackbarHost* snackbars() const { return m_snackbars; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _recupererNomEglise();
    void _selectFile();
    void _enregistrerReunion();
    void _clearForm();
    void _showSnackbar(const QString& message, bool isError);
    void quit();
    void setBusy(bool busy);
    void showFileName();
    QWidget* buildForm();

    MeetingEntrySetup m_setup;
    std::function<void()> m_onSaved;
    ChurchState m_churchState = ChurchState::Reading;
    std::optional<QString> m_nomEglise;
    std::optional<QString> m_fichierName;
    std::optional<QString> m_fichierPath;
    bool m_busy = false;

    QStackedWidget* m_body = nullptr;
    core::ui::FilledTextField* m_date = nullptr;
    core::ui::FilledTextField* m_debut = nullptr;
    core::ui::FilledTextField* m_fin = nullptr;
    QPlainTextEdit* m_ordre = nullptr;
    core::ui::FilledTextField* m_participants = nullptr;
    core::ui::ElidedLabel* m_fileName = nullptr;
    QPushButton* m_save = nullptr;
    core::ui::CircularProgress* m_saveRing = nullptr;
    core::ui::SnackbarHost* m_snackbars = nullptr;
};

} // namespace shared
