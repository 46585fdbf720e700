#include "members/FideleCardList.h"

#include <utility>

namespace members {

FideleCardList::FideleCardList(FideleCard::Action onEdit, FideleCard::Action onDelete,
                               FideleCard::PhotoUrl getPhotoUrl, FideleCard::ImageTest isValidImageUrl,
                               QWidget* parent)
    : core::ui::RecyclingList(
          [onEdit = std::move(onEdit), onDelete = std::move(onDelete), getPhotoUrl = std::move(getPhotoUrl),
           isValidImageUrl = std::move(isValidImageUrl)](QWidget* parent) -> QWidget* {
              // Its buttons act on the member the card shows when pressed.
              return new FideleCard(FideleData(), onEdit, onDelete, getPhotoUrl, isValidImageUrl, parent);
          },
          [this](QWidget* item, int row) { static_cast<FideleCard*>(item)->setFidele(*m_fideles.at(row)); },
          // A card's height follows the detail lines its member has.
          [this](int row, int) { return FideleCard::heightFor(*m_fideles.at(row)); }, parent)
{
    setObjectName(QStringLiteral("fideleCardList"));
    setAccessibleName(QStringLiteral("Liste des fidèles"));
    // The cards keep their own margins around what they draw: none between them.
    setMargins(kOuterMargin, 0);
}

void FideleCardList::setFideles(QList<const FideleData*> fideles)
{
    m_fideles = std::move(fideles);
    setCount(int(m_fideles.size()));
}

QList<FideleCard*> FideleCardList::visibleCards() const
{
    QList<FideleCard*> cards;
    for (QWidget* item : visibleItems())
        cards.append(static_cast<FideleCard*>(item));
    return cards;
}

} // namespace members
