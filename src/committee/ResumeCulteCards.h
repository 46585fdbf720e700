#pragma once

#include "committee/ResumeCulte.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace core::ui {
class StaggeredColumn;
}

namespace committee {

// The scrolling column of service summary cards, on the kit's column of cards: each as high as its
// card, and Tab through every card's buttons as in every list. A card's buttons hand its summary to the
// page; a click elsewhere on a card shows the service's date in a snackbar.
class ResumeCulteCards : public QWidget {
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
    core::ui::StaggeredColumn* m_cards = nullptr;
};

} // namespace committee
