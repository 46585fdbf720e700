#pragma once

#include "shared/announcements/AnnouncementCard.h"

#include "core/ui/LatestRequest.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace core::ui {
class CardGrid;
class LoadView;
} // namespace core::ui

namespace shared {

// What differs between the organisations' announcement lists besides their cards and dialog.
struct AnnouncementListSetup {
    PublicationEndpoints endpoints = {};
};

// An organisation's announcements: cards with an image carousel, narrowed to one day by the
// backend, a publish dialog and deletion from each card. Built once by the shell and kept while hidden.
class AnnouncementListPage : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementListPage(const AnnouncementListSetup& setup, QWidget* parent = nullptr);

    enum class LoadState { Pending, Done, Failed };
    LoadState loadState() const { return m_loadState; }
    std::optional<QString> nomEglise() const { return m_nomEglise; }
    std::optional<QDate> selectedDay() const { return m_day; }
    const QList<Publication>& publications() const { return m_publications; }
    QString title() const;

    void _refreshPublications();
    // Sets the day filter as the picker does: a different day reloads, the same day does nothing.
    void selectDay(const std::optional<QDate>& day);

protected:
    // The card of one announcement; `onDeleted` reloads the list.
    virtual AnnouncementCard* makeCard(const Publication& publication,
                                       std::function<void()> onDeleted) const = 0;
    // The publish dialog's content, closing with true once published.
    virtual QWidget* makeDialog() const = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    void _loadInitialData();
    void _selectDate();
    void _showAddPublicationDialog();
    void _showCustomSnackBar(const QString& message, const QColor& color, const QString& icon);
    QWidget* buildBar();
    core::ui::LoadView* buildLoadView();
    void render();

    AnnouncementListSetup m_setup;
    std::optional<QString> m_nomEglise;
    std::optional<QDate> m_day;
    QList<Publication> m_publications;
    LoadState m_loadState = LoadState::Done;
    QString m_loadFailure; // the failure view's text once a load failed
    core::ui::LatestRequest m_load;

    QLabel* m_title = nullptr;
    QToolButton* m_filter = nullptr;
    QToolButton* m_clear = nullptr;
    QLabel* m_emptyText = nullptr;
    core::ui::LoadView* m_view = nullptr;
    core::ui::CardGrid* m_grid = nullptr;
};

} // namespace shared
