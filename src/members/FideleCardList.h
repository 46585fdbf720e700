#pragma once

#include "members/FideleCard.h"

#include <QAbstractScrollArea>
#include <QList>

namespace members {

// The narrow layout's scrolling list of member cards. Only the cards in view exist as widgets; they
// are bound to other members as the list scrolls, so a list of thousands scrolls as lightly as ten.
class FideleCardList : public QAbstractScrollArea {
    Q_OBJECT
public:
    FideleCardList(FideleCard::Action onEdit, FideleCard::Action onDelete, FideleCard::PhotoUrl getPhotoUrl,
                   FideleCard::ImageTest isValidImageUrl, QWidget* parent = nullptr);

    // The members shown, in order; the records must outlive the list's next call.
    void setFideles(QList<const FideleData*> fideles);
    int count() const { return int(m_fideles.size()); }
    // The cards on screen now (tests and accessibility walk these).
    QList<FideleCard*> visibleCards() const;

    static constexpr int kOuterMargin = 8;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void placeCards();

    FideleCard::Action m_onEdit;
    FideleCard::Action m_onDelete;
    FideleCard::PhotoUrl m_getPhotoUrl;
    FideleCard::ImageTest m_isValidImageUrl;
    QList<const FideleData*> m_fideles;
    QList<int> m_tops; // top of each card, then the bottom of the last one
    QList<FideleCard*> m_pool;
};

} // namespace members
