#pragma once

// What the income list pages (donations, special collections, tithes and offerings) keep of their
// last load and how they show it. Each page keeps its own texts, snackbars and date rules; this is
// the state they share and the wiring of their card list.

#include "core/platform/Printer.h"
#include "core/session/ChurchName.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/LatestRequest.h"
#include "core/ui/RecyclingList.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace core::ui {
class LoadView;
}

namespace finances {

// The rows aside: the church read from the session, the failure of the last load, the ticket of the
// load in flight and the print under way.
class IncomeLoad {
public:
    IncomeLoad() = default;
    Q_DISABLE_COPY_MOVE(IncomeLoad)

    // Reads the session's church again.
    void readChurch();
    const std::optional<QString>& church() const { return m_church.sessionText(); }
    // False until the first readChurch().
    bool churchRead() const { return m_churchRead; }
    // True when the church read names one a load can ask for.
    bool hasUsableChurch() const;

    core::ui::LatestRequest& request() { return m_request; }
    bool isLoading() const { return m_request.isLoading(); }

    QString errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString& message) { m_errorMessage = message; }

    // Shows in `view` the loading ring while `loading`, else the failure, else the empty view when
    // `empty`, else the content. The page's totals are the view's summaries: they show only beside
    // a list that loaded.
    void show(core::ui::LoadView* view, bool loading, bool empty) const;

    // Runs `print` unless a print is under way; `done` runs once its dialog has closed, while `page`
    // lives. A second click while the dialog is open prints nothing more.
    void printOnce(QWidget* page, const std::function<void(core::Printer::Done)>& print,
                   core::Printer::Done done);

    // Asks `alert`, then runs `erase` with the dialog's close while `page` lives.
    static void confirmThenDelete(QWidget* page, const core::ui::AlertSpec& alert,
                                  std::function<void(const core::ui::CloseConfirmation& close)> erase);

private:
    core::SessionChurch m_church = core::SessionChurch::loading();
    bool m_churchRead = false;
    QString m_errorMessage;
    core::ui::LatestRequest m_request;
    bool m_printing = false;
};

// The state of an income list with its rows, and the card list that shows them. A `Card` is built
// from its delete action and a parent, and shows a row through bind(const Row&).
template <typename Row> class IncomeList : public IncomeLoad {
public:
    const QList<Row>& rows() const { return m_rows; }
    void setRows(const QList<Row>& rows)
    {
        m_rows = rows;
        m_cards->setCount(int(m_rows.size()));
    }
    void clearRows()
    {
        m_rows.clear();
        m_cards->setCount(0);
    }

    // Printing uses only what the last load brought: rows, and no failure beside them.
    bool hasPrintableRows() const { return !m_rows.isEmpty() && errorMessage().isEmpty(); }
    // The same, and no load under way.
    bool canPrintNow() const { return hasPrintableRows() && !isLoading(); }

    void show(core::ui::LoadView* view, bool loading) const
    {
        IncomeLoad::show(view, loading, m_rows.isEmpty());
    }

    // The card list, named `name`: a card per row; a card's delete button hands its row to `onDelete`.
    // Each card is as high as its layout makes it for its row.
    template <typename Card>
    core::ui::RecyclingList* makeCards(QWidget* page, const QString& name,
                                       std::function<void(int row)> onDelete)
    {
        m_cards = new core::ui::RecyclingList(
            [this, onDelete = std::move(onDelete)](QWidget* parent) -> QWidget* {
                return new Card([this, onDelete](Card* card) { onDelete(m_cards->rowOf(card)); }, parent);
            },
            [this](QWidget* item, int row) { static_cast<Card*>(item)->bind(m_rows.at(row)); }, page);
        m_cards->setObjectName(name);
        return m_cards;
    }
    core::ui::RecyclingList* cards() const { return m_cards; }

private:
    QList<Row> m_rows;
    core::ui::RecyclingList* m_cards = nullptr;
};

} // namespace finances
