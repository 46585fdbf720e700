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

// The form of one tithes-and-offerings entry of the session church: a date and two whole amounts
// grouped as they are typed. It closes its dialog itself after a save the backend confirmed.
class EnregistrementDimesOffrandesContent : public QWidget {
    Q_OBJECT
public:
    explicit EnregistrementDimesOffrandesContent(QWidget* parent = nullptr);

    FinanceField* dateField() const { return m_date; }
    FinanceField* dimesField() const { return m_dimes; }
    FinanceField* offrandesField() const { return m_offrandes; }
    core::ui::FilledButton* saveButton() const { return m_save; }

    // Sets the date as the picker would.
    void setDate(const QDate& date);

private:
    void _recupererNomEgliseDepuisPrefs();
    void _enregistrerDimesOffrandes();

    core::SessionChurch m_church = core::SessionChurch::loading();
    FinanceField* m_date = nullptr;
    core::ui::DateField* m_dateField = nullptr;
    FinanceField* m_dimes = nullptr;
    FinanceField* m_offrandes = nullptr;
    core::ui::FilledButton* m_save = nullptr;
};

} // namespace finances
