#pragma once

#include "committee/ProgrammeCulteApi.h"

#include "core/session/ChurchName.h"
#include "core/ui/LatestRequest.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace core::ui {
class LoadView;
} // namespace core::ui

namespace committee {

// The standing worship programmes of the session church: one card per programme, an add form in a
// dialog and deletion after a confirmation. Built once by the shell and kept while hidden.
class ListeProgrammesCultePage : public QWidget {
    Q_OBJECT
public:
    explicit ListeProgrammesCultePage(QWidget* parent = nullptr);

    enum class LoadState { ReadingChurch, Loading, Failed, Done, NoChurch };
    LoadState loadState() const { return m_state; }
    std::optional<QString> nomEglise() const { return m_nomEglise.sessionText(); }
    const QList<ProgrammeCulte>& programmes() const { return m_programmes; }
    QString failureText() const { return m_failureText; }

    // Loads the programmes again, or shows why it cannot.
    void refreshProgrammes();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadNomEgliseAndProgrammes();
    QWidget* _buildProgrammeCard(const ProgrammeCulte& programme);
    void _confirmSuppression(const ProgrammeCulte& programme);
    void _showSnackBar(const QString& message, const QColor& color);
    void openAddDialog();
    core::ui::LoadView* buildLoadView();
    QWidget* buildEmptyView();
    void render();

    core::SessionChurch m_nomEglise = core::SessionChurch::loading();
    LoadState m_state = LoadState::ReadingChurch;
    QList<ProgrammeCulte> m_programmes;
    QString m_failureText;
    core::ui::LatestRequest m_load;

    core::ui::LoadView* m_view = nullptr;
    QLabel* m_emptyText = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QPushButton* m_addButton = nullptr;
};

} // namespace committee
