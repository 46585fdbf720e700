#pragma once

#include "shared/board/BoardMember.h"
#include "shared/board/BoardMemberApi.h"

#include "core/session/ChurchName.h"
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
class BusyOverlay;
class CardGrid;
class LoadView;
} // namespace core::ui

namespace shared {

// What one board's list page calls and prints; the forms it opens are its subclass's.
struct BoardListSetup {
    QString objectName;
    BoardMemberRoutes routes;
    QString fetchedLine;  // followed by the number of members read
    QString filteredLine; // followed by the number shown after a load; empty: not printed
    QString filterLine;   // followed by the number shown after each search; empty: not printed
    QString removedLine;  // followed by the message of a kept deletion
    QString refusedLine;  // followed by the message of a refused deletion; empty: not printed
    QColor cancelColor = core::ui::DeleteConfirmation().cancelColor; // the confirmation's "Annuler"
};

// A board of the session church as a grid of cards: search by name or post, add, change where the
// board allows it, delete after a confirmation, and a PDF report of the members shown.
class BoardMemberListPage : public QWidget {
    Q_OBJECT
public:
    // Placeholders and the covering layer stand while this is true.
    bool isBusy() const { return (m_load.isLoading() && m_placeholders) || m_printing; }
    bool isLoading() const { return m_load.isLoading(); }
    const QList<BoardMember>& membres() const { return m_membres; }
    const QList<BoardMember>& membresAffiches() const { return m_filteredMembres; }
    QString errorMessage() const { return m_errorMessage; }

    void refreshMembres();

protected:
    BoardMemberListPage(BoardListSetup setup, QWidget* parent);

    // The entry form the add actions open, in a dialog that reloads on the result true.
    virtual QWidget* makeEntryForm() const = 0;
    // Whether the cards offer a change, and the change form of a card's edit action.
    virtual bool offersChange() const { return false; }
    virtual QWidget* makeEditForm(const BoardMember& membre) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadNomEgliseAndFetchData();
    // `placeholders`: the grid shows placeholder cards under the covering layer while it runs.
    void _fetchData(bool placeholders, std::function<void()> after = {});
    void _filterMembres();
    void _openAddMembreDialog();
    void _openEditMembreDialog(const BoardMember& membre);
    void _confirmSuppression(const BoardMember& membre);
    void supprimerMembre(std::optional<qint64> id, const core::ui::CloseConfirmation& close);
    void _generatePdfAndPrint();
    void showSnackBar(const QString& message, const QColor& colour);
    // Opens `form` in a dialog; the result true reloads the list and tells `saved`.
    void openFormDialog(QWidget* form, const QString& saved);

    QWidget* buildHeader();
    QWidget* buildEmptyView();
    void render();

    BoardListSetup m_setup;
    core::SessionChurch m_church = core::SessionChurch::loading();
    QList<BoardMember> m_membres;
    QList<BoardMember> m_filteredMembres;
    QString m_errorMessage;
    core::ui::LatestRequest m_load;
    bool m_placeholders = false;
    bool m_printing = false;

    QWidget* m_header = nullptr;
    QLineEdit* m_searchController = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_emptyText = nullptr;
    core::ui::LoadView* m_content = nullptr;
    core::ui::CardGrid* m_grid = nullptr;
    QPushButton* m_fab = nullptr;
    core::ui::BusyOverlay* m_cover = nullptr;
};

} // namespace shared
