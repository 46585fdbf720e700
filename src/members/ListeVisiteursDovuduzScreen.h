#pragma once

#include "core/ui/ConfirmAction.h"
#include "core/ui/LatestRequest.h"

#include "members/Visiteur.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace core::ui {
class LoadView;
class PaginatedTable;
class SearchDebounce;
} // namespace core::ui

namespace members {

class VisiteurDataSource;

// The visitor register of the session church: the backend searches by name and visit dates; the
// page shows the reply in a paginated table, deletes after confirmation, opens the entry dialog
// and prints a landscape report.
class ListeVisiteursDovuduzScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListeVisiteursDovuduzScreen(QWidget* parent = nullptr);
    ~ListeVisiteursDovuduzScreen() override;

    bool isLoading() const { return m_load.isLoading(); }
    QString errorMessage() const { return m_errorMessage; }
    const QList<Visiteur>& visiteurs() const { return m_visiteurs; }
    std::optional<QDate> dateDebut() const { return m_dateDebut; }
    std::optional<QDate> dateFin() const { return m_dateFin; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _fetchVisiteurs(const std::optional<QString>& nom = std::nullopt,
                         const std::optional<QDate>& dateDebut = std::nullopt,
                         const std::optional<QDate>& dateFin = std::nullopt);
    void _fetchWithCurrentFilters();
    void _confirmSupprimerVisiteur(qint64 id);
    void _supprimerVisiteur(qint64 id, const core::ui::CloseConfirmation& close);
    void _printList();
    void _addVisiteur();
    void _clearDateFilters();

    QWidget* buildHeader();
    core::ui::LoadView* buildLoadView();
    QWidget* buildTableView();
    QWidget* buildEmptyView();
    void render();
    void noteSearchChange();

    // State.
    QList<Visiteur> m_visiteurs;
    // The filters the shown list was loaded with: the report states these, not those typed since.
    QString m_loadedNom;
    std::optional<QDate> m_loadedDebut;
    std::optional<QDate> m_loadedFin;
    QString m_errorMessage;
    std::optional<QDate> m_dateDebut;
    std::optional<QDate> m_dateFin;
    core::ui::LatestRequest m_load;
    bool m_printing = false;
    // The search field's text, cursor and selection as last seen: only a change of them counts.
    QString m_searchValue;

    // Controls.
    QLineEdit* m_searchController = nullptr;
    QLineEdit* m_dateDebutController = nullptr;
    QLineEdit* m_dateFinController = nullptr;
    QToolButton* m_clearDates = nullptr;
    core::ui::SearchDebounce* m_debounce = nullptr;
    VisiteurDataSource* m_visiteurDataSource = nullptr;
    core::ui::LoadView* m_content = nullptr;
    core::ui::PaginatedTable* m_table = nullptr;
    QWidget* m_tableCard = nullptr; // fades in after each load
};

} // namespace members
