#pragma once

#include <QWidget>

namespace core::ui {

// A page of a shell whose content is still being built: it says so plainly, under its title.
class InterimPage : public QWidget {
    Q_OBJECT
public:
    explicit InterimPage(const QString& title, QWidget* parent = nullptr);
};

} // namespace core::ui
