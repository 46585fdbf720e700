#pragma once

#include "shared/Family.h"
#include "shared/expenses/Expense.h"

#include "core/backend/Outcome.h"
#include "core/format/Money.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/LatestRequest.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVariantAnimation;

namespace core::ui {
class LoadView;
class OutlinedField;
class RecyclingList;
} // namespace core::ui

namespace shared {

// What tells one family's expense list from another's: its endpoints and the key of
// an expense's id.
struct ExpenseListSetup {
    // Youth: tells an empty body, a body that is not JSON and a reply of the wrong shape apart
    // (Local words them all as a network failure), and refuses, with a snackbar, to delete an
    // expense that came without an id.
    Family family = Family::Local;
    QString objectName;
    QString listPath;
    QString deletePath;
    QString idKey;
};

// The expenses of the session church for an optional period: the period's total, one card per
// expense, deletion after confirmation, the entry form in a dialog, and the printed list.
class ExpenseListPage : public QWidget {
    Q_OBJECT
public:
    ExpenseListPage(ExpenseListSetup setup, QWidget* parent);

    bool isLoading() const { return m_isLoading; }
    std::optional<QString> message() const { return m_message; }
    const QList<Depense>& depenses() const { return m_depenses; }
    core::format::Money total() const { return m_total; }
    core::ui::RecyclingList* list() const { return m_list; }
    // The delete button of each card in view, top first; null for a card without an id, which
    // offers none.
    QList<QToolButton*> shownDeleteButtons() const;

    // "0 F" for an empty text, the amount rounded to the franc with "F", or the text and " F (Invalide)".
    static QString _formatMontant(const QString& text);
    static QString _formatMontant(core::format::Money amount);

protected:
    // The family's entry form, the content of the add dialog.
    virtual QWidget* makeEntryForm() const = 0;

    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadEgliseLocaleAndFetchDepenses();
    QString failureText(const core::Problem& problem) const;
    void _fetchDepenses();
    void _deleteDepense(const Depense& depense);
    void _generatePdf();
    void _refresh();
    void render();
    void applyLayout();

    ExpenseListSetup m_setup;
    std::optional<QString> m_egliseLocale;
    QList<Depense> m_depenses;
    bool m_isLoading = true;
    std::optional<QString> m_message;
    core::format::Money m_total;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    core::ui::LatestRequest m_load;

    core::ui::OutlinedField* m_startField = nullptr;
    core::ui::OutlinedField* m_endField = nullptr;
    QWidget* m_filterBand = nullptr;
    QWidget* m_dates = nullptr;
    QWidget* m_printHolder = nullptr;
    QPushButton* m_printButton = nullptr;
    QToolButton* m_printAction = nullptr;
    QLabel* m_totalLabel = nullptr;
    core::ui::LoadView* m_body = nullptr;
    core::ui::RecyclingList* m_list = nullptr;
    QVariantAnimation* _animation = nullptr;
    QPushButton* m_fab = nullptr;
};

} // namespace shared
