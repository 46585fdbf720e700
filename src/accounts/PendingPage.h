#pragma once

#include <QWidget>

namespace accounts {

// A page pushed over the login whose form is still being built: a title and a way back.
class PendingPage : public QWidget {
    Q_OBJECT
public:
    explicit PendingPage(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace accounts
