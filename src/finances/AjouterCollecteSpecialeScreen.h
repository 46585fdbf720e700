#pragma once

#include "core/session/ChurchName.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace core::ui {
class DateField;
class FilledButton;
} // namespace core::ui

namespace finances {

class FinanceField;

// The form of one special collection: an amount with up to two decimals, a date and a comment. It
// closes its dialog with true after a save the backend confirmed, and only then.
class AjouterCollecteSpecialeScreen : public QWidget {
    Q_OBJECT
public:
    explicit AjouterCollecteSpecialeScreen(QWidget* parent = nullptr);

    FinanceField* montantField() const { return m_montant; }
    FinanceField* dateField() const { return m_date; }
    FinanceField* commentaireField() const { return m_commentaire; }
    core::ui::FilledButton* saveButton() const { return m_save; }
    bool isLoadingChurch() const { return m_loadingChurch; }
    void setDate(const QDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _loadEgliseLocale();
    void _ajouterCollecte();

    core::SessionChurch m_church = core::SessionChurch::loading();
    bool m_loadingChurch = true;
    QStackedWidget* m_stack = nullptr;
    FinanceField* m_montant = nullptr;
    FinanceField* m_date = nullptr;
    core::ui::DateField* m_dateField = nullptr;
    FinanceField* m_commentaire = nullptr;
    core::ui::FilledButton* m_save = nullptr;
};

} // namespace finances
