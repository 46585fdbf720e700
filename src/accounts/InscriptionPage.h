#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace core::ui {
class FilledButton;
class OutlinedField;
} // namespace core::ui

namespace accounts {

// Sign-up, step 1: the login, the e-mail address and the password, checked by the backend, then
// step 2 with what it answered. The terms of use must be accepted first.
class InscriptionPage : public QWidget {
    Q_OBJECT
public:
    explicit InscriptionPage(QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

private:
    void _sinscrire();
    void _clearFormFields();
    void _showErrorDialog(const QString& message);
    void _showTermsOfUseDialog();

    // Runs every field's rules and shows the messages under the fields; true when all pass.
    bool validateForm();
    void setBusy(bool busy);

    core::ui::OutlinedField* m_login = nullptr;
    core::ui::OutlinedField* m_email = nullptr;
    core::ui::OutlinedField* m_password = nullptr;
    core::ui::OutlinedField* m_confirmation = nullptr;
    QCheckBox* m_terms = nullptr;
    core::ui::FilledButton* m_submit = nullptr;
    bool m_busy = false;
};

} // namespace accounts
