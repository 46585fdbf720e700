/*
 * Declares a page widget that holds two lists of summaries, the loaded one and the one left after
 * filtering, next to the query, church, error text and request state that go with them. The query
 * holds the two optional day bounds, which the accessors read straight from it, so the dates have
 * no second copy to keep in step. Callers outside get read-only accessors, while loading,
 * filtering, deleting and printing stay private.
 */
#pragma once

#include "committee/ResumeCulte.h"
#include "committee/ResumeCulteQuery.h"

#include "core/session/ChurchName.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/LatestRequest.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

// These types appear here only as pointers, so naming them is enough. The members held by value,
// such as the query and the request tracker, need their full headers above.
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace core::ui {
class LoadView;
} // namespace core::ui

namespace committee {

class ResumeCulteCards;
class ResumeCultePrintFlow;

// The service summaries of the session church: loaded for an optional date range, narrowed by a
// search text, shown as cards, deleted after confirmation, added, changed, and printed as a report.
class ListeResumeCulte : public QWidget {
    Q_OBJECT
public:
    explicit ListeResumeCulte(QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    bool isBusy() const;
    QString errorMessage() const { return m_errorMessage; }
    // Both lists are handed out by reference to the widget's own members. A caller that must keep
    // the content across a reload or a new search has to copy it.
    const QList<ResumeCulte>& allResumes() const { return m_allResumes; }
    const QList<ResumeCulte>& filteredResumes() const { return m_filteredResumes; }
    std::optional<QDate> startDate() const { return m_query.startDate; }
    std::optional<QDate> endDate() const { return m_query.endDate; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadNomEgliseAndFetchData();
    void _fetchData();
    void _filterResumes();
    void _selectDate(bool isStart);
    void _clearDates();
    void _confirmSuppression(const ResumeCulte& resume);
    void _supprimerResume(const ResumeCulte& resume, const core::ui::CloseConfirmation& close);
    void _openAddResumeDialog();
    void _openEditResumeDialog(const ResumeCulte& resume);
    void _generatePdfAndPrint();

    QWidget* buildHeader();
    core::ui::LoadView* buildLoadView();
    QWidget* buildEmptyView();
    void render();
    void renderCards();

    // State.
    QList<ResumeCulte> m_allResumes;
    QList<ResumeCulte> m_filteredResumes;
    // Starts in the loading state, so the page has a defined church value before the session is
    // read.
    core::SessionChurch m_nomEglise = core::SessionChurch::loading();
    ResumeCulteQuery m_query;
    QString m_errorMessage;
    core::ui::LatestRequest m_load;

    // Controls.
    QWidget* m_header = nullptr;
    QLineEdit* m_searchController = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QToolButton* m_clearDates = nullptr;
    QLabel* m_total = nullptr;
    core::ui::LoadView* m_content = nullptr;
    ResumeCulteCards* m_cards = nullptr;
    QLabel* m_emptyText = nullptr;
    ResumeCultePrintFlow* m_print = nullptr;
};

} // namespace committee
