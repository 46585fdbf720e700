/*
 * Declares the page that lists one church's tithes and offerings and keeps the state behind it.
 * Rows, loading state and error message live in m_list, while the totals and the two date bounds
 * are members of their own. The public setters change a bound and load again, and the private
 * methods cover loading, deletion, entry and printing.
 */
#pragma once

#include "finances/DimeOffrande.h"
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

// The tithes and offerings history of the session church: a card per entry, an optional date
// range, the running totals, deletion after confirmation, the entry dialog and the printed report.
class ListeDimesOfrandes : public QWidget {
    Q_OBJECT
public:
    explicit ListeDimesOfrandes(QWidget* parent = nullptr);

    // A reference to the live rows: a load can replace them, so copy what must last.
    const QList<DimeOffrande>& records() const { return m_list.rows(); }
    core::format::Money totalDimes() const { return m_totalDimes; }
    core::format::Money totalOffrandes() const { return m_totalOffrandes; }
    QString errorMessage() const { return m_list.errorMessage(); }
    bool isLoading() const { return m_list.isLoading(); }
    // Empty when the range is open on that side.
    std::optional<QDate> du() const { return m_du; }
    std::optional<QDate> au() const { return m_au; }
    // The filter fields as the date picker would set them.
    void setDu(const std::optional<QDate>& day);
    // Sends a request on each call, even for an unchanged day.
    void setAu(const std::optional<QDate>& day);
    core::ui::RecyclingList* cards() const { return m_list.cards(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _recupererEgliseLocaleEtChargerListe();
    void _chargerListeDimesOffrandes(const std::optional<QDate>& du, const std::optional<QDate>& au);
    void _calculerTotal();
    void _resetFilters();
    void _confirmerSuppression(int row);
    void _supprimerDonnee(qint64 id, const core::ui::CloseConfirmation& close);
    void _ouvrirSaisie();
    void _genererRapportPDF();
    void render();
    void placeFloatingButtons();
    QWidget* buildTotalsCard();
    QWidget* m_totalsCard = nullptr;
    QWidget* buildEmptyView();

    IncomeList<DimeOffrande> m_list;
    // Sums over the rows of m_list, to be recomputed by _calculerTotal() whenever those change.
    core::format::Money m_totalDimes;
    core::format::Money m_totalOffrandes;
    std::optional<QDate> m_du;
    std::optional<QDate> m_au;

    // The widgets below belong to their Qt parents; these pointers are for access only.
    FinanceHeader* m_header = nullptr;
    FinanceField* m_duField = nullptr;
    FinanceField* m_auField = nullptr;
    QLabel* m_totalDimesLabel = nullptr;
    QLabel* m_totalOffrandesLabel = nullptr;
    QLabel* m_totalGeneralLabel = nullptr;
    core::ui::LoadView* m_view = nullptr;
    QPushButton* m_imprimer = nullptr;
    QPushButton* m_ajouter = nullptr;
};

} // namespace finances
