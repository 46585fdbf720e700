#pragma once

#include "accounts/LoginDecorations.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVariantAnimation;

namespace core::ui {
class FilledTextField;
class WindowOverlay;
} // namespace core::ui

namespace accounts {

// The login screen: identifier and password sent to the backend, the session written, and the
// shell of the administrator's type opened in its place. Watches the network while it lives.
class ConnexionPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnexionPage(QWidget* parent = nullptr);
    ~ConnexionPage() override;

    QString errorText() const { return m_errorText; }
    bool isBusy() const { return m_busy; }
    bool isOffline() const { return m_offline; }
    bool isWide() const { return m_wide; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _seConnecter();
    // False when the reply holds a value of the wrong type: the login then fails.
    bool _stockerInfosConnexion(const QJsonObject& reply);
    void _navigateToAppropriateAdminScreen();
    void _showCustomDialog();
    void _checkInitialConnectivity();
    void _updateConnectionStatus(const QStringList& results);
    void _showOfflineMessage();
    void _hideOfflineMessage();
    QWidget* _buildWelcomeSection();
    QWidget* _buildLoginForm();
    core::ui::FilledTextField* _buildTextField();
    core::ui::FilledTextField* _buildPasswordTextField();

    void refresh();
    void applyResponsiveLayout(bool force);
    void onFrame();
    QRegion hiddenUnderCard() const;
    void setEntrance(qreal v);

    // Text fields and request state.
    core::ui::FilledTextField* m_identifiant = nullptr;
    core::ui::FilledTextField* m_motDePasse = nullptr;
    bool m_busy = false;
    QString m_errorText;
    bool m_offline = false;
    QPointer<core::ui::WindowOverlay> m_banner;

    // Layout.
    bool m_wide = false;
    bool m_layoutBuilt = false;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_welcome = nullptr;
    QWidget* m_form = nullptr;
    FrostedCard* m_card = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_bienvenue = nullptr;
    SweepTitle* m_title = nullptr;
    QLabel* m_tagline = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_errorGap = nullptr;
    SweepButton* m_loginButton = nullptr;

    // Animations: one frame clock drives the background, the particles and both sweeps.
    LoginBackdrop m_backdrop;
    QTimer* m_frameTimer = nullptr;
    QElapsedTimer m_clock;
    QVariantAnimation* m_cardAnimationController = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    int m_slideOffset = 0;
};

} // namespace accounts
