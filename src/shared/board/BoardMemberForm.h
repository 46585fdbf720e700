#pragma once

#include "core/backend/Outcome.h"
#include "core/session/ChurchName.h"
#include "shared/Family.h"
#include "shared/board/BoardMemberApi.h"

#include <QFrame>
#include <QImage>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace core::ui {
class FilledButton;
class FilledTextField;
} // namespace core::ui

namespace shared {

class BoardPhotoCard;

// What a board's entry and change forms share: the dark blue header with its close button, the name
// and post fields, the amber save button and the form's own messages. Shown in an overlay dialog, a
// form closes it with the result true after a save, and with none on "Fermer".
class BoardMemberForm : public QFrame {
    Q_OBJECT
public:
    bool isSaving() const { return m_isSaving; }
    QSize sizeHint() const override;

protected:
    BoardMemberForm(const QString& title, const QString& nameHint, const QString& nameIcon,
                    const QString& postIcon, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;

    // Where a form adds what comes before the two fields.
    QVBoxLayout* formColumn() const { return m_formColumn; }
    // Checks both fields as they are sent: an empty one shows "Ce champ est essentiel.".
    bool validateFields();
    void setSaving(bool saving);
    // The form's floating message, shown only while the form is open.
    void showMessage(const QString& message, const QColor& colour);
    void close(const std::optional<QVariant>& result = std::nullopt);
    bool isClosed() const;

    core::ui::FilledTextField* m_nomPrenomController = nullptr;
    core::ui::FilledTextField* m_posteController = nullptr;
    core::ui::FilledButton* m_saveButton = nullptr;

private:
    QWidget* m_header = nullptr;
    QWidget* m_form = nullptr;
    QVBoxLayout* m_formColumn = nullptr;
    QScrollArea* m_scroll = nullptr;
    bool m_isSaving = false;
};

// What one board's entry form says and how it reads its save.
struct BoardEntrySetup {
    QString objectName;
    QString title;
    QString intro;
    QString nameHint;
    QString nameIcon;
    QString postIcon;
    QString incomplete; // told when a field is empty
    BoardMemberRoutes routes;
    // Local: a kept member is confirmed by a message as the form closes. Youth: it is confirmed in a
    // dialog whose "OK" closes the form (with the reply's message), and a status the save does not
    // accept is told with the reply's message after the code.
    Family family = Family::Local;
};

// Adds a member to the session church's board: name, post and an optional photo.
class BoardMemberEntryForm : public BoardMemberForm {
    Q_OBJECT
public:
    std::optional<QString> chosenPhoto() const { return m_photoPath; }

protected:
    BoardMemberEntryForm(BoardEntrySetup setup, QWidget* parent);

private:
    void _recupererNomEglise();
    void _getImage();
    void _enregistrerMembre();
    void _effacerChamps();
    void _showSuccessDialog(const QString& message);
    void updateSaveButton();

    BoardEntrySetup m_setup;
    core::SessionChurch m_church = core::SessionChurch::loading();
    bool m_churchLoaded = false;
    std::optional<QString> m_photoPath;
    BoardPhotoCard* m_photoCard = nullptr;
};

} // namespace shared
