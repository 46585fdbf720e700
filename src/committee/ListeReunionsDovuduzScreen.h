#pragma once

#include "committee/ReunionApi.h"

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

namespace committee {

// The local church's meetings: cards in a grid, narrowed on the client to a range of days, an entry
// form in a dialog, and deletion after a confirmation. Built once by the shell and kept while hidden.
class ListeReunionsDovuduzScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListeReunionsDovuduzScreen(QWidget* parent = nullptr);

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
    void _selectDate(QLineEdit* field);
    void _confirmDelete(std::optional<qint64> id);
    void _showCustomSnackBar(const QString& message, const QColor& color, const QString& icon);
    void openAddDialog();
    QLineEdit* _buildDatePickerField(const QString& label, const QString& name);
    QWidget* buildBar();
    QWidget* buildFilterRow();
    core::ui::LoadView* buildLoadView();
    void render();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QString> m_nomEglise;
    QList<Reunion> m_all;
    QList<Reunion> m_filtered;
    LoadState m_loadState = LoadState::Done;
    core::ui::LatestRequest m_load;

    QLabel* m_title = nullptr;
    QLineEdit* m_debut = nullptr;
    QLineEdit* m_fin = nullptr;
    QToolButton* m_clearBoth = nullptr;
    core::ui::LoadView* m_view = nullptr;
    core::ui::CardGrid* m_grid = nullptr;
    QPushButton* m_addButton = nullptr;
};

} // namespace committee
