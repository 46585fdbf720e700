#pragma once

#include <QString>
#include <QWidget>

class QStackedWidget;

namespace core::ui {
class OutlinedField;
} // namespace core::ui

namespace accounts {

// Password recovery, step 2: the code received by e-mail and the new password. On success the
// login screen shows again, with both recovery pages gone.
class ResetPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit ResetPasswordPage(const QString& email, QWidget* parent = nullptr);

    QString email() const { return m_emailAddress; }
    bool isBusy() const { return m_busy; }

private:
    void _resetPassword();
    void _showErrorDialog(const QString& message);
    void _showSuccessDialog(const QString& message);

    bool validateForm();
    void setBusy(bool busy);

    const QString m_emailAddress;
    core::ui::OutlinedField* m_code = nullptr;
    core::ui::OutlinedField* m_password = nullptr;
    core::ui::OutlinedField* m_confirmation = nullptr;
    QStackedWidget* m_submitSlot = nullptr;
    bool m_busy = false;
};

} // namespace accounts
