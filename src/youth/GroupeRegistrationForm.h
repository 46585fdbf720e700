#pragma once

#include <QWidget>

#include <functional>

namespace core::ui {
class FilledButton;
class FilledTextField;
class ScaleBox;
} // namespace core::ui

namespace youth {

// "Créer un Groupe": one youth group of a church from its name. Runs `onGroupAdded` after a
// successful creation, then closes the dialog that holds it.
class GroupeRegistrationForm : public QWidget {
    Q_OBJECT
public:
    GroupeRegistrationForm(const QString& egliseLocale, std::function<void()> onGroupAdded,
                           QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _submitForm();
    void _sendGroupData();
    void close();
    void setBusy(bool busy);

    QString m_egliseLocale;
    std::function<void()> m_onGroupAdded;
    bool m_busy = false;
    core::ui::FilledTextField* m_nom = nullptr;
    core::ui::FilledButton* m_save = nullptr;
    core::ui::ScaleBox* m_saveScale = nullptr;
};

} // namespace youth
