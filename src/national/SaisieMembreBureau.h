#pragma once

#include "national/Bureau.h"

#include <QFrame>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace core::ui {
class OutlinedField;
}

namespace national {

class BureauPhotoPanel;

// The form that adds a member, with an optional photo, to a national bureau. It leaves only
// through `onSuccess`, told whether a member was stored (true after a completed save, false when
// the user leaves by the bar's button or "Annuler et revenir").
class SaisieMembreBureau : public QFrame {
    Q_OBJECT
public:
    using OnSuccess = std::function<void(bool saved)>;

    SaisieMembreBureau(api::Bureau bureau, OnSuccess onSuccess, QWidget* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    std::optional<QString> photoPath() const { return m_image; }

    void _getImage();
    void _submitForm();

private:
    void _recupererNomEglise();
    void _showSnackBar(const QString& message, const QColor& colour);
    void setLoading(bool loading);
    void leave(bool saved);

    api::Bureau m_bureau;
    OnSuccess m_onSuccess;
    std::optional<QString> m_image;
    std::optional<QString> m_nomEglise;
    bool m_isLoading = false;
    bool m_left = false;

    BureauPhotoPanel* m_photo = nullptr;
    core::ui::OutlinedField* m_nomPrenomController = nullptr;
    core::ui::OutlinedField* m_posteController = nullptr;
    QStackedWidget* m_save = nullptr;
};

class SaisieMembreBureauBN : public SaisieMembreBureau {
    Q_OBJECT
public:
    explicit SaisieMembreBureauBN(OnSuccess onSuccess, QWidget* parent = nullptr)
        : SaisieMembreBureau(api::Bureau::Ulmaro, std::move(onSuccess), parent)
    {
        setObjectName(QStringLiteral("SaisieMembreBureauBN"));
    }
};

class SaisieMembreBureauBN_YULMARO : public SaisieMembreBureau {
    Q_OBJECT
public:
    explicit SaisieMembreBureauBN_YULMARO(OnSuccess onSuccess, QWidget* parent = nullptr)
        : SaisieMembreBureau(api::Bureau::Yulmaro, std::move(onSuccess), parent)
    {
        setObjectName(QStringLiteral("SaisieMembreBureauBN_YULMARO"));
    }
};

} // namespace national
