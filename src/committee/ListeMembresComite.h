#pragma once

#include "committee/MembreComite.h"

#include "core/ui/ConfirmAction.h"
#include "core/ui/LatestRequest.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core::ui {
class LoadView;
} // namespace core::ui

namespace committee {

class ComiteCardGrid;

// The committee of the session church as a grid of cards: search by name or post, add, change,
// delete after a confirmation, and a PDF report of the members shown.
class ListeMembresComite : public QWidget {
    Q_OBJECT
public:
    explicit ListeMembresComite(QWidget* parent = nullptr);

    // Placeholders and the covering layer stand while this is true.
    bool isBusy() const { return (m_load.isLoading() && m_placeholders) || m_printing; }
    bool isLoading() const { return m_load.isLoading(); }
    const QList<MembreComite>& membres() const { return m_membres; }
    const QList<MembreComite>& membresAffiches() const { return m_filteredMembres; }
    QString errorMessage() const { return m_errorMessage; }

    void refreshMembres();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadNomEgliseAndFetchData();
    // `placeholders`: the grid shows placeholder cards under the covering layer while it runs.
    void _fetchData(bool placeholders, std::function<void()> after = {});
    void _filterMembres();
    void _openAddMembreDialog();
    void _openEditMembreDialog(const MembreComite& membre);
    void _confirmSuppression(const MembreComite& membre);
    void supprimerMembre(std::optional<qint64> id, const core::ui::CloseConfirmation& close);
    void _generatePdfAndPrint();
    void showSnackBar(const QString& message, const QColor& colour);

    QWidget* buildHeader();
    QWidget* buildEmptyView();
    void render();

    std::optional<QString> m_church;
    QList<MembreComite> m_membres;
    QList<MembreComite> m_filteredMembres;
    QString m_errorMessage;
    core::ui::LatestRequest m_load;
    bool m_placeholders = false;
    bool m_printing = false;

    QWidget* m_header = nullptr;
    QLineEdit* m_searchController = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_emptyText = nullptr;
    core::ui::LoadView* m_content = nullptr;
    ComiteCardGrid* m_grid = nullptr;
    QPushButton* m_fab = nullptr;
    QWidget* m_cover = nullptr;
};

} // namespace committee
