#pragma once

#include "core/session/ChurchName.h"

#include "youth/CotisationsApi.h"

#include "core/format/Money.h"
#include "core/ui/LatestRequest.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QStandardItemModel;

namespace core::ui {
class LoadView;
class PaginatedTable;
} // namespace core::ui

namespace youth {

// "Liste des Cotisations": the dues of the church the shell names, for a year and a month, with
// their total, their deletion and the dues entry. Loads for a real church only, and again when the
// shell names another one.
class ListeCotisationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListeCotisationsScreen(const core::SessionChurch& church, QWidget* parent = nullptr);

    // The shell's rebuild with a church name.
    void setChurch(const core::SessionChurch& church);
    const core::SessionChurch& church() const { return m_church; }

    void _fetchCotisations();
    void selectYear(int year);
    // "Tous les mois" or a month name.
    void selectMonth(const QString& month);

    // What the page shows, for its tests: "loading", "error", "empty" or "table".
    QString shownView() const;
    const QList<cotisations::Cotisation>& cotisationsShown() const { return m_cotisations; }
    core::format::Money total() const { return m_total; }
    int selectedYear() const { return m_selectedYear; }
    std::optional<QString> selectedMonth() const { return m_selectedMonth; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The filter panel beside the table; above it when the page is too narrow for both; and, when
    // the page is low as well, compacted into a band so that the table keeps several rows in view.
    enum class Arrangement { Beside, Above, Band };
    void arrange();
    void _calculateTotalMontant();
    void _deleteCotisation(const cotisations::Cotisation& due);
    void _openEntry();
    void render();

    core::SessionChurch m_church;
    QList<cotisations::Cotisation> m_cotisations;
    core::format::Money m_total;
    core::ui::LatestRequest m_load;
    bool m_reloadAfterDelete = false;
    std::optional<QString> m_error;
    int m_selectedYear = 0;
    std::optional<QString> m_selectedMonth;

    QBoxLayout* m_row = nullptr;
    QWidget* m_panel = nullptr;
    QList<QWidget*> m_panelItems; // heading, year label, year, month label, month, refresh, total
    std::optional<Arrangement> m_arrangement;
    QComboBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    QWidget* m_totalCard = nullptr;
    QLabel* m_totalLabel = nullptr;
    core::ui::LoadView* m_view = nullptr;
    core::ui::PaginatedTable* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
};

} // namespace youth
