#pragma once

#include <QBrush>
#include <QWidget>

class QLabel;
class QHBoxLayout;
class QToolButton;

namespace core::ui {

// The bar on top of a pushed page: the back arrow (pops the page), the title, then actions.
class AppBar : public QWidget {
    Q_OBJECT
public:
    AppBar(const QString& title, const QBrush& background, bool centreTitle, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QToolButton* backButton() const { return m_back; }
    // An icon button at the right, white, with its tooltip as accessible name.
    QToolButton* addAction(const QString& iconName, const QString& tooltip, const QString& objectName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QBrush m_background;
    bool m_centre;
    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    QHBoxLayout* m_actions = nullptr;
};

} // namespace core::ui
