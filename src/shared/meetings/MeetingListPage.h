#pragma once

#include "shared/meetings/MeetingCard.h"

#include "core/ui/LatestRequest.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace core::ui {
class CardGrid;
class LoadView;
} // namespace core::ui

namespace shared {

// What differs between the organisations' meeting lists besides their cards and entry form.
struct MeetingListSetup {
    ReunionEndpoints endpoints = {};
    QString emptyIcon = QStringLiteral("event_busy");
    QString addIcon = QStringLiteral("add");
};

// An organisation's meetings: cards in a grid, narrowed on the client to a range of days, an entry
// form in a dialog, and deletion after a confirmation. Built once by the shell and kept while hidden.
class MeetingListPage : public QWidget {
    Q_OBJECT
public:
    explicit MeetingListPage(const MeetingListSetup& setup, QWidget* parent = nullptr);

    // The state of the latest load: pending, ended, or failed.
    enum class LoadState { Pending, Done, Failed };
    LoadState loadState() const { return m_loadState; }
    std::optional<QString> nomEglise() const { return m_nomEglise; }
    const QList<Reunion>& reunions() const { return m_all; }
    const QList<Reunion>& shownReunions() const { return m_filtered; }
    QString title() const;

    // Loads the meetings again, or says why it cannot.
    void _refreshReunions();

private:
    void _loadNomEgliseAndReunions();
    void _filterReunionsByDate();
    void _confirmDelete(std::optional<qint64> id);
    void _showCustomSnackBar(const QString& message, const QColor& color, const QString& icon);
    void openAddDialog();
    // `spoken` names the date for a screen reader: "la date de début".
    QLineEdit* _buildDatePickerField(const QString& label, const QString& name, const QString& spoken);
    QWidget* buildBar();
    QWidget* buildFilterRow();
    core::ui::LoadView* buildLoadView();
    void render();

protected:
    // The card of one meeting. `onEdit` asks for its change, which only says that it is still to
    // come; a card that offers no change leaves it.
    virtual MeetingCard* makeCard(const Reunion& reunion, MeetingCard::DeleteCallback onDelete,
                                  MeetingCard::EditCallback onEdit) const = 0;
    // The entry form of the add dialog; `onSaved` closes the dialog with true.
    virtual QWidget* makeEntryForm(std::function<void()> onSaved) const = 0;

    void resizeEvent(QResizeEvent* event) override;

private:
    MeetingListSetup m_setup;
    std::optional<QString> m_nomEglise;
    QList<Reunion> m_all;
    QList<Reunion> m_filtered;
    LoadState m_loadState = LoadState::Done;
    QString m_loadFailure;          // the failure view's text once a load failed
    bool m_clearingFilters = false; // both date fields are being emptied at once
    core::ui::LatestRequest m_load;

    QLabel* m_title = nullptr;
    QLineEdit* m_debut = nullptr;
    QLineEdit* m_fin = nullptr;
    QToolButton* m_clearBoth = nullptr;
    core::ui::LoadView* m_view = nullptr;
    core::ui::CardGrid* m_grid = nullptr;
    QPushButton* m_addButton = nullptr;
};

} // namespace shared
