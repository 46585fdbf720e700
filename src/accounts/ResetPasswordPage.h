#pragma once

#include <QString>
#include <QWidget>

namespace core::ui {
class OutlinedField;
} // namespace core::ui

namespace accounts {

class SubmitSlot;

// Password recovery, step 2: the code received by e-mail and the new password. On success the
// login screen shows again, with both recovery pages gone.
class ResetPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit ResetPasswordPage(const QString& email, QWidget* parent = nullptr);

    QString email() const { return m_emailAddress; }
    bool isBusy() const;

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
    SubmitSlot* m_submitSlot = nullptr;
};

} // namespace accounts
