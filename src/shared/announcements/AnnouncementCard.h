#pragma once

#include "shared/Family.h"
#include "shared/announcements/AnnouncementApi.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace core::ui {
class NetworkImage;
} // namespace core::ui

namespace shared {

// One announcement: its title, a carousel of its images, its description (folded past 200
// characters) and its publication day, with a button that deletes it after a confirmation.
// What differs between the organisations' announcement cards.
struct AnnouncementCardSetup {
    // Youth: the chip shows the time of the publication after its day; Local: the day alone.
    Family family = Family::Local;
    PublicationEndpoints endpoints; // where the deletion goes
};

class AnnouncementCard : public QWidget {
    Q_OBJECT
public:
    AnnouncementCard(const Publication& publication, const AnnouncementCardSetup& setup,
                     std::function<void()> onDeleted, QWidget* parent = nullptr);

    int imageIndex() const { return m_index; }
    int imageCount() const { return int(m_images.size()); }
    bool isExpanded() const { return m_expanded; }
    core::ui::NetworkImage* image() const { return m_image; }

    void _nextImage();
    void _previousImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _confirmDelete();
    void _showCustomSnackBar(const QString& message, const QColor& color, const QString& icon);
    void showImage();
    void showDescription();
    QWidget* buildImageArea();

    Publication m_publication;
    AnnouncementCardSetup m_setup;
    std::function<void()> m_onDeleted;
    QList<QUrl> m_images;
    QString m_description;
    int m_index = 0;
    bool m_expanded = false;

    core::ui::NetworkImage* m_image = nullptr;
    QLabel* m_missing = nullptr;
    QLabel* m_badge = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_descriptionText = nullptr;
    QPushButton* m_toggle = nullptr;
};

} // namespace shared
