#pragma once

#include <QWidget>

#include <functional>

namespace core::ui {
class OutlinedField;
} // namespace core::ui

namespace accounts {

class SubmitSlot;

// Password recovery, step 1: the e-mail address to which the backend sends a reset code; once it
// is accepted, the reset page follows.
class ForgotPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit ForgotPasswordPage(QWidget* parent = nullptr);

    bool isBusy() const;

private:
    void _requestPasswordReset();
    void _showErrorDialog(const QString& message);
    // Runs `onClosed` once the dialog has gone, whichever way it was closed.
    void _showSuccessDialog(const QString& message, std::function<void()> onClosed);

    bool validateForm();
    void setBusy(bool busy);

    core::ui::OutlinedField* m_email = nullptr;
    SubmitSlot* m_submitSlot = nullptr;
};

} // namespace accounts
