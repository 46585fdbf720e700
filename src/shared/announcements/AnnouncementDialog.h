#pragma once

#include "core/ui/DialogCard.h"
#include "shared/announcements/AnnouncementApi.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace shared {

// What differs between the organisations' announcement dialogs.
struct AnnouncementDialogSetup {
    PublicationEndpoints endpoints;
    // The button that closes the dialog with false.
    QString cancelText = QStringLiteral("Quitter");
    bool centredHeading = false;
};

// Publishes one announcement: a title, a description and one to five images, sent as one multipart
// request. Shown by the announcement list in a dialog; it closes with true once published and with
// false on its cancel button. A refused or failed publication keeps the dialog open with what was
// typed and picked, and says why.
class AnnouncementDialog : public core::ui::DialogCard {
    Q_OBJECT
public:
    explicit AnnouncementDialog(const AnnouncementDialogSetup& setup, QWidget* parent = nullptr);

    const QStringList& chosenImages() const { return m_images; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> nomEglise() const { return m_nomEglise; }

    void _removeImage(int index);

protected:
private:
    void _recupererNomEglise();
    void _getImages();
    void _saveImagesAndData();
    QWidget* _buildImageSelectionArea();
    void showImages();
    void setBusy(bool busy);
    void close(bool published);
    void showMessage(const QString& message, bool isError);

    AnnouncementDialogSetup m_setup;
    QStringList m_images;
    std::optional<QString> m_nomEglise;
    bool m_busy = false;

    QStackedWidget* m_pages = nullptr;
    QPushButton* m_area = nullptr;
    QWidget* m_placeholder = nullptr;
    QWidget* m_thumbnails = nullptr;
    QGridLayout* m_grid = nullptr;
    QLineEdit* m_titre = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_publish = nullptr;
};

} // namespace shared
