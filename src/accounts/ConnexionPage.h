#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QScrollArea;
class QVariantAnimation;

namespace accounts {

namespace api {
struct AdminSession;
}

class LoginForm;
class LoginMotion;
class OfflineBanner;
class SweepTitle;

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
    // False when the answer holds a value of the wrong type: the login then fails.
    bool _stockerInfosConnexion(const api::AdminSession& admin);
    void _navigateToAppropriateAdminScreen();
    void _showCustomDialog();
    void _checkInitialConnectivity();
    // A refused backend root or a session file that cannot be written, told from the start.
    void _checkSettings();
    // Keeps the text of a session that could not be written; false.
    bool sessionNotWritten();
    void _updateConnectionStatus(const QStringList& results);
    void _showOfflineMessage();
    void _hideOfflineMessage();
    QWidget* _buildWelcomeSection();
    QWidget* _buildLoginForm();

    void refresh();
    void applyResponsiveLayout(bool force);
    QRegion hiddenUnderCard() const;
    void setEntrance(qreal v);

    // Request state.
    bool m_busy = false;
    QString m_errorText;
    bool m_offline = false;
    QPointer<OfflineBanner> m_banner;

    // Layout.
    bool m_wide = false;
    bool m_layoutBuilt = false;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_welcome = nullptr;
    QWidget* m_form = nullptr;
    LoginForm* m_card = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_bienvenue = nullptr;
    SweepTitle* m_title = nullptr;
    QLabel* m_tagline = nullptr;

    // Animations: the backdrop's motion, and the entrance of the content.
    LoginMotion* m_motion = nullptr;
    QVariantAnimation* m_cardAnimationController = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    int m_slideOffset = 0;
};

} // namespace accounts
