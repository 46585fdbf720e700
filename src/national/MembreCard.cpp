/*
 * Builds the card widget for one person: avatar on the left, texts in the middle, and a delete
 * button on the right if asked for. The card does nothing by itself when the button is pressed;
 * the caller gets the button through the out parameter and connects it.
 */
#include "national/MembreCard.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

// `deleteButton` is written when the card is deletable and the pointer is given. Otherwise it is
// left untouched, so the caller should set its variable to null first.
QWidget* membreCard(const MembreCardContent& content, QWidget* parent, QToolButton** deleteButton)
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook(), 6, parent);
    card->setObjectName(QStringLiteral("membreCard"));
    auto* row = new QHBoxLayout(card);
    // The card's own margins are added to the padding, so the content stays clear of the space the
    // card reserves at its edges.
    row->setContentsMargins(card->contentsMargins() + QMargins(14, 12, 14, 12));
    row->setSpacing(14);
    core::ui::NetworkImage* avatar = avatarImage(56, card);
    if (content.photo)
        avatar->setUrl(*content.photo);
    // Aligned to the top so that the avatar stays beside the name when the texts make the card
    // taller.
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // The name and the post on at most two lines each, cut with "…".
    QLabel* name = core::ui::cardText(content.name, theme::font(theme::kPoppins, 16, QFont::Bold),
                                      theme::kGrey900, 2, card);
    name->setObjectName(QStringLiteral("membreName"));
    column->addWidget(name);
    QFont italic = theme::font(theme::kPoppins, 14);
    italic.setItalic(true);
    QLabel* post = core::ui::cardText(content.post, italic, theme::kSecondaryText, 2, card);
    post->setObjectName(QStringLiteral("membrePost"));
    column->addWidget(post);
    // Details appear in the order given, one line per pair; an empty list adds nothing.
    for (const auto& [icon, text] : content.details) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* mark = new QLabel(card);
        // Drawn for the pixel ratio read as the card is made, so the icon is sharp on a dense
        // screen.
        mark->setPixmap(theme::iconPixmap(icon, 16, theme::kGrey600, card->devicePixelRatioF()));
        line->addWidget(mark);
        // One line, ended with "…" when longer than the card is wide.
        line->addWidget(
            core::ui::elidedLabel(text, theme::font(theme::kPoppins, 13), theme::kSecondaryText, card), 1);
        column->addLayout(line);
    }
    // The stretch gives the texts the width left over by the avatar and the button.
    row->addLayout(column, 1);
    if (content.deletable) {
        QToolButton* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                                        QStringLiteral("Supprimer le membre"), card);
        remove->setObjectName(QStringLiteral("deleteMembre"));
        // Told apart from the other cards' bins by the member it deletes.
        remove->setAccessibleDescription(content.name);
        row->addWidget(remove, 0, Qt::AlignBottom);
        if (deleteButton)
            *deleteButton = remove;
    }
    return card;
}

} // namespace national
