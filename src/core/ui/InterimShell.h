#pragma once

#include <QWidget>

class QLabel;

namespace core::ui {

// The shell of an administrator space whose pages are still being built: it names the space and
// the church, and offers the logout with its confirmation.
class InterimShell : public QWidget {
    Q_OBJECT
public:
    InterimShell(const QString& spaceTitle, QWidget* parent = nullptr);
    QString churchName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void confirmLogout();
    QLabel* m_church = nullptr;
};

} // namespace core::ui
