#pragma once

#include "core/format/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace core::ui {
class LoadView;
class OutlinedField;
} // namespace core::ui

namespace finances {

class BilanCardRow;

// The general balance of the session church for a period: tithes, offerings, special collections,
// donations and expenses, asked of the backend in four calls sent together, and the net balance
// they give.
class BilanGeneralTabbedScreen : public QWidget {
    Q_OBJECT
public:
    explicit BilanGeneralTabbedScreen(QWidget* parent = nullptr);

    // One figure of the balance: its amount, or why it could not be had.
    struct Figure {
        core::format::Money amount;
        std::optional<QString> unavailable;
    };
    struct CombinedTotals {
        Figure totalDimes, totalOffrandes, totalCollectesSpeciales, totalDons, totalDepenses;
    };

    bool isLoading() const { return m_pending; }
    // None while the net balance cannot be computed (a figure is missing).
    std::optional<core::format::Money> soldeNet() const { return m_soldeNet; }
    std::optional<CombinedTotals> totals() const { return m_totals; }
    QString errorText() const { return m_error; }
    std::optional<QDateTime> startDate() const { return m_startDate; }
    std::optional<QDateTime> endDate() const { return m_endDate; }
    void setPeriod(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);

protected:
    // Each time the page is opened its figures are read again: records entered meanwhile count.
    void showEvent(QShowEvent* event) override;

private:
    void _loadInitialData();
    void _fetchCombinedBilanData();
    // The start or end day picked: the other end follows it when they would cross.
    void pickDate(bool isStart, const QDate& day);
    void _clearDateFilters();
    void render();

    std::optional<QString> m_nomEglise;
    std::optional<core::format::Money> m_soldeNet = core::format::Money();
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    std::optional<CombinedTotals> m_totals;
    QString m_error;
    bool m_pending = false;
    bool m_started = false;       // the first load has been started
    bool m_defaultPeriod = false; // the period is the one the page opened on, not one the user chose
    quint64 m_generation = 0;

    core::ui::OutlinedField* m_startField = nullptr;
    core::ui::OutlinedField* m_endField = nullptr;
    QPushButton* m_clear = nullptr;
    QWidget* m_soldeCard = nullptr;
    QLabel* m_soldeAmount = nullptr;
    QLabel* m_soldeText = nullptr;
    core::ui::LoadView* m_content = nullptr;
    BilanCardRow* m_cards = nullptr;
};

} // namespace finances
