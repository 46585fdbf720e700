#pragma once

#include "members/MembersApi.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"

#include <QByteArray>
#include <QImage>
#include <QPushButton>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace core::ui {
class ChoiceField;
class FilledButton;
class FilledTextField;
class FormRules;
} // namespace core::ui

namespace members {

// The photo of a member form: a circle showing the photo (or a person-add sign), with the camera
// button on its lower right edge.
class PhotoCircle : public QWidget {
    Q_OBJECT
public:
    explicit PhotoCircle(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    QToolButton* cameraButton() const { return m_camera; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QToolButton* m_camera = nullptr;
};

// The card the member entry and modification forms share: header with title, logo and close
// button, photo, church, and the member's fields in their order; each form adds its own save.
class FideleForm : public QWidget {
    Q_OBJECT
public:
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override;
    // Runs when the form goes after a save that timed out: the server may have stored it all the
    // same, so the list is read again.
    void setOnMayHaveSaved(std::function<void()> hook) { m_onMayHaveSaved = std::move(hook); }

protected:
    FideleForm(const QString& title, const QString& saveLabel, const QString& church, bool phoneRequired,
               qreal radius, QWidget* parent);

    // The save button's action.
    virtual void submit() = 0;
    // The picker or the reading of the picked file failed.
    virtual void photoPickFailed(const QString& description) = 0;

    // The rules of the member's fields, in their order; each form adds the checks of its own save
    // after them and runs the table.
    core::ui::FormRules fieldRules() const;
    void setBusy(bool busy);
    // Ends the dialog that holds the form; nothing arrives for the form after this.
    void closeRoute(const std::optional<QVariant>& result = std::nullopt);
    bool isClosed() const { return m_closed; }
    // A save failed that may have been stored all the same: the list is read again once the form goes.
    void noteMayHaveSaved() { m_mayHaveSaved = true; }
    // A save succeeded: its caller reads the list again itself.
    void noteSaved() { m_mayHaveSaved = false; }

    // How both forms word a failed save; `refusalLeadIn` goes before the backend's own refusal.
    static core::FailureTexts saveFailureTexts(const QString& refusalLeadIn);

    // The picked photo as the request's file part, read from its path now; none without a photo.
    // Throws core::AppError when the file cannot be read.
    std::optional<core::FilePart> photoPart() const;
    // The member as both the entry and the modification send it.
    api::FideleEntry memberEntry(const QString& church) const;
    void _clearFields();
    void _pickImage();
    void setPreview(const QImage& image);

    void paintEvent(QPaintEvent* event) override;

    core::ui::FilledTextField* m_eglise = nullptr;
    core::ui::ChoiceField* m_civilite = nullptr;
    core::ui::FilledTextField* m_nom = nullptr;
    core::ui::FilledTextField* m_prenom = nullptr;
    core::ui::FilledTextField* m_profession = nullptr;
    core::ui::FilledTextField* m_telephone = nullptr;
    core::ui::FilledTextField* m_domicile = nullptr;
    core::ui::FilledTextField* m_responsabilite = nullptr;
    core::ui::ChoiceField* m_baptise = nullptr;
    PhotoCircle* m_photo = nullptr;
    core::ui::FilledButton* m_save = nullptr;
    QToolButton* m_close = nullptr;
    QWidget* m_heading = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;

    std::optional<QString> m_photoPath; // the picked file

private:
    bool m_phoneRequired = false;
    bool m_busy = false;
    bool m_closed = false;
    bool m_mayHaveSaved = false;
    std::function<void()> m_onMayHaveSaved;
    qreal m_radius = 12;
};

} // namespace members
