#pragma once

#include "finances/Don.h"
#include "finances/IncomeList.h"

#include "core/format/Money.h"
#include "core/ui/ConfirmAction.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace core::ui {
class LoadView;
}

namespace finances {

class FinanceField;
class FinanceHeader;

// The donations of the session church: an optional date range, their total, a card per donation,
// deletion after confirmation, the entry dialog and the printed list.
class ListeDonsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListeDonsScreen(QWidget* parent = nullptr);

    const QList<Don>& dons() const { return m_list.rows(); }
    core::format::Money total() const { return m_total; }
    QString errorMessage() const { return m_list.errorMessage(); }
    bool isLoading() const { return m_list.isLoading(); }
    std::optional<QDate> dateDebut() const { return m_dateDebut; }
    std::optional<QDate> dateFin() const { return m_dateFin; }
    // The filter as the pickers would set it (a date equal to the current one changes nothing).
    void setDateDebut(const QDate& day);
    void setDateFin(const QDate& day);
    core::ui::RecyclingList* cards() const { return m_list.cards(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _recupererEgliseLocaleEtChargerDons();
    void _chargerListeDons(const std::optional<QDate>& dateDebut, const std::optional<QDate>& dateFin);
    void _appliquerFiltre();
    void _refresh();
    void _supprimerDon(int row);
    void _deleteDon(const QString& id, const core::ui::CloseConfirmation& close);
    void _navigateToAddDonScreen();
    void _imprimerListeDons();
    void _showSnackBar(const QString& message);
    void failLoad(const QString& message);
    void render();

    IncomeList<Don> m_list;
    core::format::Money m_total;
    std::optional<QDate> m_dateDebut;
    std::optional<QDate> m_dateFin;

    FinanceHeader* m_header = nullptr;
    FinanceField* m_debutField = nullptr;
    FinanceField* m_finField = nullptr;
    QWidget* m_totalBanner = nullptr;
    QLabel* m_totalLabel = nullptr;
    core::ui::LoadView* m_view = nullptr;
};

} // namespace finances
