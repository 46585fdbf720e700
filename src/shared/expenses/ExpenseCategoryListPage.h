#pragma once

#include "shared/Family.h"
#include "shared/expenses/ExpenseApi.h"

#include "core/backend/Outcome.h"
#include "core/ui/LatestRequest.h"
#include "core/ui/LoadView.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace shared {

// What tells one family's expense categories from another's: its endpoints and the
// words of its views.
struct ExpenseCategoryListSetup {
    // Local: grows its text, icons and spacing above 600 px of window width, and its add dialog with
    // the window; a deletion names the church and hides the list until its reply; green and red
    // snackbars for 3 s. Youth: one size, with a refresh action (and F5) in the title bar and a
    // bottom bar with the product's name; each load starts from an empty list, so that a failed load
    // shows none; a deletion names the category alone and leaves the list shown; snackbars in the
    // toolkit's default look.
    Family family = Family::Local;
    QString objectName = {};
    QString listPath = {};
    QString deletePath = {};
    // The icon of the view that shows when nothing passes a non-empty search.
    QString noResultIcon = QStringLiteral("category");
    QString noChurchText = {};
    QString loadWithoutChurchText = {};
    QString deleteWithoutChurchText = {};
    QString emptyText = {};
    // Shown when nothing passes a non-empty search, "%1" standing for the search.
    QString noResultText = {};
    QString emptyAddText = {};
    QString unknownLibelle = {};
    QString confirmText = {};
    // "Supprimer" of the confirmation as a red filled button, not red letters.
    bool confirmFilled = false;
    QString loadRefusedText = {};
    // Shown when a successful reply's list is not a list; none words it as an unreadable reply.
    std::optional<QString> notListText = {};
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
    // The words of a list or delete request that gave no usable answer.
    virtual QString loadFailureText(const core::Problem& problem) const = 0;
    virtual QString deleteFailureText(const core::Problem& problem) const = 0;
    // The family's entry form, the content of the add dialog.
    virtual QWidget* makeEntryForm() const = 0;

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
