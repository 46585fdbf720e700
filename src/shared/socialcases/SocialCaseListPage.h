#pragma once

#include "shared/socialcases/SocialCase.h"

#include "core/ui/ConfirmAction.h"
#include "core/ui/LatestRequest.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace core::ui {
class LoadView;
class PaginatedTable;
class SearchDebounce;
} // namespace core::ui

namespace shared {

// The rows of the social-case table: the page's filtered cases, never a copy of them.
class CasSocialDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    CasSocialDataSource(const QList<CasSocial>* cases, std::function<void(qint64)> onDelete,
                        std::function<void(const QString&)> onSummary, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void reset();
    const CasSocial& at(int row) const { return m_cases->at(row); }
    void deleteRow(int row) const { m_onDelete(m_cases->at(row).ID_CAS_SOCIAUX); }
    void summaryOf(int row) const { m_onSummary(m_cases->at(row).resume_assistance); }

private:
    const QList<CasSocial>* m_cases;
    std::function<void(qint64)> m_onDelete;
    std::function<void(const QString&)> m_onSummary;
};

// What tells one family's social-case list from another's besides its entry dialog: its endpoints
// and the key of a case's id.
struct SocialCaseListSetup {
    QString objectName;
    QString listPath;
    QString deletePath;
    QString idKey;
};

// The social cases of the session church in a paginated table, narrowed by a search text and a
// range of days, with their count and total, deletion, entry and the printed list.
class SocialCaseListPage : public QWidget {
    Q_OBJECT
public:
    SocialCaseListPage(SocialCaseListSetup setup, QWidget* parent);

    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage; }
    const QList<CasSocial>& allCases() const { return m_casSociaux; }
    const QList<CasSocial>& filteredCases() const { return m_filteredCasSociaux; }
    core::format::Money _getTotalValeur() const { return totalValeur(m_filteredCasSociaux); }
    core::ui::PaginatedTable* table() const { return m_table; }
    void setDates(const std::optional<QDate>& debut, const std::optional<QDate>& fin);

    static QString _formatMontant(core::format::Money amount);

protected:
    // The family's entry dialog, given what to run after a save.
    virtual QWidget* makeEntryDialog(std::function<void()> onSuccess) const = 0;

private:
    void _fetchCasSociaux();
    void _filterCasSociaux();
    void _clearDateFilters();
    void _addCasSocial();
    void _showSummaryDialog(const QString& text);
    // Names a summary's cell button after the case it belongs to, for a screen reader.
    void nameSummaryButton(QWidget* button, int row) const;
    // Tells a delete's cell button apart from the other rows' by the person the case is for.
    void nameRemoveButton(QWidget* button, int row) const;
    void _confirmSupprimerCasSocial(qint64 id);
    void _supprimerCasSocial(qint64 id, const core::ui::CloseConfirmation& close);
    void _printList();
    void render();

    SocialCaseListSetup m_setup;
    QList<CasSocial> m_casSociaux;
    QList<CasSocial> m_filteredCasSociaux;
    bool m_isLoading = true;
    QString m_errorMessage;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    core::ui::LatestRequest m_load;

    QLineEdit* m_searchController = nullptr;
    QLineEdit* m_startDateController = nullptr;
    QLineEdit* m_endDateController = nullptr;
    QToolButton* m_clearFilters = nullptr;
    core::ui::SearchDebounce* m_debounce = nullptr;
    CasSocialDataSource* _casSocialDataSource = nullptr;
    core::ui::PaginatedTable* m_table = nullptr;
    core::ui::LoadView* m_content = nullptr;
    QWidget* m_footer = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_totalLabel = nullptr;
    QWidget* m_tableCard = nullptr; // fades in after each load
};

} // namespace shared
