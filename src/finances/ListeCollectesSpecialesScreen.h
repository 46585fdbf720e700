#pragma once

#include "finances/CollecteSpeciale.h"
#include "finances/IncomeList.h"

#include "core/format/Money.h"
#include "core/ui/ConfirmAction.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace core::ui {
class LoadView;
}

namespace finances {

class FinanceField;

// The special collections of the session church: their total, an optional date range, a card per
// collection, deletion after confirmation, the entry dialog and the printed report.
class ListeCollectesSpecialesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListeCollectesSpecialesScreen(QWidget* parent = nullptr);

    const QList<CollecteSpeciale>& collectes() const { return m_list.rows(); }
    core::format::Money total() const { return m_total; }
    QString errorMessage() const { return m_list.errorMessage(); }
    bool isLoading() const { return m_list.isLoading(); }
    std::optional<QDate> startDate() const { return m_startDate; }
    std::optional<QDate> endDate() const { return m_endDate; }
    // A bound as the picker would set it, the other one moved when they would cross.
    void pickDate(bool isStart, const QDate& day);
    core::ui::RecyclingList* cards() const { return m_list.cards(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadInitialData();
    void _fetchCollectes();
    void _calculateTotal();
    void _clearDateFilters();
    void _confirmDelete(int row);
    void _deleteCollecte(const QString& id, const core::ui::CloseConfirmation& close);
    void _ajouter();
    void _printCollectes();
    void render();

    IncomeList<CollecteSpeciale> m_list;
    core::format::Money m_total;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;

    QWidget* m_appBar = nullptr;
    QVBoxLayout* m_barLayout = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_filterBar = nullptr;
    QLabel* m_totalCaption = nullptr;
    QLabel* m_totalLabel = nullptr;
    FinanceField* m_startField = nullptr;
    FinanceField* m_endField = nullptr;
    QToolButton* m_clearStart = nullptr;
    QPushButton* m_clearFromEmpty = nullptr;
    core::ui::LoadView* m_view = nullptr;
};

} // namespace finances
