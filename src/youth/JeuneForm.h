#pragma once

#include "youth/YouthApi.h"

#include "core/backend/BackendClient.h"
#include "core/session/ChurchName.h"

#include <QImage>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

class QToolButton;
class QVBoxLayout;

namespace core::ui {
class ChoiceField;
class FilledButton;
class FilledTextField;
class NetworkImage;
} // namespace core::ui

namespace youth {

// What the youth entry and modification forms share: a scrolling column with the photo circle on
// top (tapped: "Galerie" or "Appareil photo"), the fields each form adds, its save button, the busy
// state, and the session church read at start.
class JeuneForm : public QWidget {
    Q_OBJECT
public:
    bool isBusy() const { return m_busy; }
    std::optional<QString> pickedPhoto() const { return m_photoPath; }
    std::optional<QString> egliseLocale() const { return m_egliseLocale.name(); }

    // The two entries of the source sheet.
    enum class Source { Gallery, Camera };
    void _pickImage(Source source);

protected:
    JeuneForm(int photoRadius, const QString& saveLabel, QWidget* parent);

    // The form's fields go here, in their order; the save button follows them.
    QVBoxLayout* fields() const { return m_fields; }
    // A text field or a choice among `values` in the register's look, named `name`, added to the
    // fields.
    core::ui::FilledTextField* addTextField(const QString& label, const QString& icon, const QString& name);
    core::ui::ChoiceField* addChoiceField(const QString& label, const QString& icon,
                                          const QStringList& values, const QString& name);
    core::ui::NetworkImage* photo() const { return m_photo; }
    virtual void submit() = 0;

    void setBusy(bool busy);
    // The picked photo as the request's file part, read now; none without a picked photo. Throws
    // core::AppError when the file can no longer be read.
    QList<core::FilePart> photoParts() const;
    // Ends the dialog that holds the form with true.
    void closeWithSuccess();
    // The request that saves the form: its fields, the photo part, and where the answer goes.
    using SaveRequest = void (*)(const core::Fields&, const QList<core::FilePart>&, QObject*,
                                 api::Done<api::Saved>);
    // Sends `sent` with the picked photo through `request` (the form is busy already), then shows the
    // answer and closes on success. `diagnosticHead` starts the printed line of a failure.
    void sendJeune(const core::Fields& sent, SaveRequest request, const QString& savedText,
                   const QString& refusedText, const QString& diagnosticHead);
    void _loadEgliseLocale();

private:
    void openSourceSheet();

    core::SessionChurch m_egliseLocale = core::SessionChurch::loading();
    std::optional<QString> m_photoPath;
    bool m_busy = false;
    core::ui::NetworkImage* m_photo = nullptr;
    QVBoxLayout* m_fields = nullptr;
    core::ui::FilledButton* m_save = nullptr;
};

} // namespace youth
