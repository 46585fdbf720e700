#pragma once

#include <QString>
#include <QWidget>

namespace core::ui {
class OutlinedField;
} // namespace core::ui

namespace accounts {

class SubmitSlot;

// Sign-up, step 2: the church's contact number, location and member count, sent with the account
// data of step 1 to finish the sign-up. On success a new login screen is all that is left.
class AjouterEglisePage : public QWidget {
    Q_OBJECT
public:
    AjouterEglisePage(const QString& login, const QString& email, const QString& password,
                      const QString& nomEglise, QWidget* parent = nullptr);

    bool isBusy() const;
    QString churchName() const { return m_nomEglise; }

private:
    core::ui::OutlinedField* _buildTextFormField(const QString& label, const QString& hint,
                                                 const QString& icon, const QString& objectName);
    bool validateForm();
    void _finaliserInscription();
    void _showSuccessDialog();
    void _showErrorDialog(const QString& message);
    void _navigateToConnexion();

    void setBusy(bool busy);

    const QString m_login;
    const QString m_email;
    const QString m_password;
    const QString m_nomEglise;

    core::ui::OutlinedField* m_nombreFideles = nullptr;
    core::ui::OutlinedField* m_contact = nullptr;
    core::ui::OutlinedField* m_localisation = nullptr;
    SubmitSlot* m_submitSlot = nullptr;
};

} // namespace accounts
