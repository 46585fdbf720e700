#pragma once

#include <QWidget>

class QVariantAnimation;

namespace app {

class SplashLogo;
class SplashText;

// The first screen: the logo grows in with an elastic overshoot, the welcome text drops in with a
// bounce, and 4 seconds after it was built the login takes its place.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void replaceByLogin();

    QVariantAnimation* _logoAnimationController = nullptr;
    QVariantAnimation* _textAnimationController = nullptr;
    SplashLogo* m_logo = nullptr;
    SplashText* m_text = nullptr;
    bool m_restOfFontsQueued = false;
};

} // namespace app
