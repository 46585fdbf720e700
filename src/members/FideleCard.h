#pragma once

#include "members/FideleData.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace core::ui {
class NetworkImage;
}

namespace members {

// What a screen reader calls a member's edit and delete buttons, on the cards and in the table: the
// tooltips say only the verb, which the row around them completes for the eye.
inline const QString kEditName = QStringLiteral("Modifier le fidèle");
inline const QString kDeleteName = QStringLiteral("Supprimer le fidèle");

// The default avatar of a member without a usable photo: a grey disc with a white person.
void paintDefaultAvatar(QPainter& painter, const QRectF& rect);

// One member as a card of the narrow layout: photo, name, profession, role and phone, and the edit
// and delete buttons. A card can be bound to another member, so that a long list needs only the
// cards on screen.
class FideleCard : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(const FideleData& fidele)>;
    using PhotoUrl = std::function<QString(const std::optional<QString>& photo)>;
    using ImageTest = std::function<bool(const QString& url)>;

    FideleCard(const FideleData& fidele, Action onEdit, Action onDelete, PhotoUrl getPhotoUrl,
               ImageTest isValidImageUrl, QWidget* parent = nullptr);

    void setFidele(const FideleData& fidele);
    const FideleData& fidele() const { return m_fidele; }

    // The height of a card of `fidele`, its outer margin included.
    static int heightFor(const FideleData& fidele);
    static constexpr int kMargin = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTexts();

    FideleData m_fidele;
    Action m_onEdit;
    Action m_onDelete;
    PhotoUrl m_getPhotoUrl;
    ImageTest m_isValidImageUrl;
    core::ui::NetworkImage* m_photo = nullptr;
    QLabel* m_name = nullptr;
    QList<QLabel*> m_lines;
    QToolButton* m_edit = nullptr;
    QToolButton* m_delete = nullptr;
};

} // namespace members
