#pragma once

#include "committee/ResumeCulte.h"

#include <QList>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace committee {

// The scrolling column of service summary cards. A card's buttons hand its summary to the page; a
// click elsewhere on a card shows the service's date in a snackbar.
class ResumeCulteCards : public QScrollArea {
    Q_OBJECT
public:
    using Action = std::function<void(const ResumeCulte&)>;

    ResumeCulteCards(Action onEdit, Action onDelete, QWidget* parent = nullptr);

    // Builds the cards of `resumes` in place of the ones shown.
    void setResumes(const QList<ResumeCulte>& resumes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildResumeCard(const ResumeCulte& resume, QWidget* parent);

    Action m_onEdit;
    Action m_onDelete;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
};

} // namespace committee
