#pragma once

#include "committee/MembreComite.h"

#include <QFrame>
#include <QImage>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace core::ui {
class FilledButton;
class FilledTextField;
} // namespace core::ui

namespace committee {

class ComitePhotoCard;

// What the committee entry and modification forms share: the dark blue header with its close
// button, the name and post fields, the amber save button and the form's own messages. Shown in an
// overlay dialog, a form closes it with the result true after a save, and with none on "Fermer".
class MembreComiteForm : public QFrame {
    Q_OBJECT
public:
    bool isSaving() const { return m_isSaving; }
    QSize sizeHint() const override;

protected:
    MembreComiteForm(const QString& title, const QString& nameHint, const QString& postIcon, QWidget* parent);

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

// Adds a member to the session church's committee: name, post and an optional photo.
class NouveauMembreComite : public MembreComiteForm {
    Q_OBJECT
public:
    explicit NouveauMembreComite(QWidget* parent = nullptr);

    std::optional<QString> chosenPhoto() const { return m_photoPath; }

private:
    void _recupererNomEglise();
    void _getImage();
    void _enregistrerMembre();
    void _effacerChamps();
    void updateSaveButton();

    std::optional<QString> m_church;
    bool m_churchLoaded = false;
    std::optional<QString> m_photoPath;
    ComitePhotoCard* m_photoCard = nullptr;
};

// Changes the name and the post of one committee member; its id and photo travel back unchanged.
class ModifierMembreEcran : public MembreComiteForm {
    Q_OBJECT
public:
    explicit ModifierMembreEcran(const MembreComite& membre, QWidget* parent = nullptr);

private:
    void _enregistrerModificationMembre();

    QString m_id;        // decimal, empty when the member has none
    QString m_photoPath; // as the backend gave it
};

} // namespace committee
