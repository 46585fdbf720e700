#pragma once

#include "shared/expenses/ExpenseApi.h"

#include "core/backend/Outcome.h"
#include "core/ui/LatestRequest.h"
#include "core/ui/LoadView.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace shared {

// What tells one family's expense categories from another's: the endpoints, the words of its views
// and failures, and the entry form it opens.
struct ExpenseCategoryListSetup {
    QString objectName = {};
    QString listPath = {};
    QString deletePath = {};
    // Whether the delete request names the church beside the category's id.
    bool deleteNamesChurch = true;
    // Whether each load starts from an empty list, so that a failed load shows none.
    bool emptyBeforeLoad = false;
    // Snackbars in the toolkit's default colour and duration instead of green and red for 3 s.
    bool defaultSnackbars = false;
    // Whether a deletion hides the list behind the progress indicator until its reply.
    bool busyWhileDeleting = true;
    // Above 600 px of window width: larger text, icons and spacing.
    bool widensWithWindow = false;
    // The add dialog takes the largest size its bounds and the window allow; otherwise it is as
    // tall as the form.
    bool dialogFollowsWindow = false;
    // A refresh button in the title bar (and F5) that loads again.
    bool refreshAction = false;
    // A bottom bar with the product's name.
    bool bottomBar = false;
    // The icon of the view that shows when nothing passes a non-empty search.
    QString noResultIcon = QStringLiteral("category");
    QString noChurchText = {};
    QString loadWithoutChurchText = {};
    QString deleteWithoutChurchText = {};
    QString emptyText = {};
    std::function<QString(const QString& search)> noResultText = {};
    QString emptyAddText = {};
    QString unknownLibelle = {};
    QString confirmText = {};
    QString loadRefusedText = {};
    // Shown when a successful reply's list is not a list; none words it as an unreadable reply.
    std::optional<QString> notListText = {};
    std::function<QString(const core::Problem&)> loadFailureText = {};
    std::function<QString(const core::Problem&)> deleteFailureText = {};
    std::function<QWidget*()> makeEntryForm = {};
};

// The expense categories of the session church: searched as the user types, deleted after
// confirmation, added through the entry form in a dialog.
class ExpenseCategoryListPage : public QWidget {
    Q_OBJECT
public:
    ExpenseCategoryListPage(ExpenseCategoryListSetup setup, QWidget* parent);

    const QList<expenses::ExpenseCategory>& typesDepense() const { return m_typesDepense; }
    QList<expenses::ExpenseCategory> _filteredTypesDepense() const;
    bool isBusy() const { return m_isLoading || m_deleting; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _recupererEgliseLocaleEtChargerTypesDepense();
    void _chargerTypesDepense();
    void _supprimerTypeDepense(const QString& id);
    void _navigateToAddTypeDepense();
    void _showSnackBar(const QString& message, const QColor& colour);
    void setDeleting(bool deleting);
    void applyWidth();
    void render();
    QWidget* buildCard(const expenses::ExpenseCategory& type, QWidget* parent);

    ExpenseCategoryListSetup m_setup;
    QList<expenses::ExpenseCategory> m_typesDepense;
    std::optional<QString> m_egliseLocale;
    QLineEdit* m_searchController = nullptr;
    QString m_searchText;
    bool m_isLoading = true;
    bool m_deleting = false;
    std::optional<QString> m_loadError; // why the latest load failed; none after a good one
    core::ui::LatestRequest m_load;
    std::optional<bool> m_wide; // the look in place, none before the first

    QWidget* m_bar = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_searchRow = nullptr;
    QWidget* m_bottomBar = nullptr;
    core::ui::LoadView* m_content = nullptr;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QLabel* m_emptyText = nullptr;
    QPushButton* m_emptyAdd = nullptr;
    QPushButton* m_fab = nullptr;
};

} // namespace shared
