#pragma once

#include "members/FideleCard.h"

#include "core/ui/RecyclingList.h"

#include <QList>

namespace members {

// The narrow layout's scrolling list of member cards, on the kit's card list: only the cards in view
// exist as widgets, bound to other members as the list scrolls, each as high as its member's card, and
// Tab goes through every card's buttons, each card scrolled wholly into view, as in every list.
class FideleCardList : public core::ui::RecyclingList {
    Q_OBJECT
public:
    FideleCardList(FideleCard::Action onEdit, FideleCard::Action onDelete, FideleCard::PhotoUrl getPhotoUrl,
                   FideleCard::ImageTest isValidImageUrl, QWidget* parent = nullptr);

    // The members shown, in order; the records must outlive the list's next call.
    void setFideles(QList<const FideleData*> fideles);
    // The cards on screen now, top first (tests and accessibility walk these).
    QList<FideleCard*> visibleCards() const;

    static constexpr int kOuterMargin = 8;

private:
    QList<const FideleData*> m_fideles;
};

} // namespace members
