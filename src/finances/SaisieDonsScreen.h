#pragma once

#include "core/session/ChurchName.h"

#include <QDate>
#include <QWidget>

#include <optional>

namespace core::ui {
class DateField;
class FilledButton;
} // namespace core::ui

namespace finances {

class FinanceField;

// The form of one donation of the local church; after a save the backend confirmed, it closes its
// dialog with true.
class SaisieDonsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SaisieDonsScreen(QWidget* parent = nullptr);

    FinanceField* dateField() const { return m_date; }
    FinanceField* valeurField() const { return m_valeur; }
    FinanceField* natureField() const { return m_nature; }
    FinanceField* donateurField() const { return m_donateur; }
    FinanceField* commentaireField() const { return m_commentaire; }
    core::ui::FilledButton* saveButton() const { return m_save; }
    void setDate(const QDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _recupererEgliseLocale();
    void _enregistrerDon();

    core::SessionChurch m_church = core::SessionChurch::loading();
    FinanceField* m_date = nullptr;
    core::ui::DateField* m_dateField = nullptr;
    FinanceField* m_valeur = nullptr;
    FinanceField* m_nature = nullptr;
    FinanceField* m_donateur = nullptr;
    FinanceField* m_commentaire = nullptr;
    core::ui::FilledButton* m_save = nullptr;
};

} // namespace finances
