#include "national/MembreCard.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/Theme.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

namespace {

// A text on at most two lines, cut with an ellipsis.
core::ui::ElidedLabel* clampedLabel(const QString& text, const QFont& font, const QColor& colour,
                                    QWidget* parent)
{
    auto* label = new core::ui::ElidedLabel(text, 2, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

QWidget* membreCard(const MembreCardContent& content, QWidget* parent, QToolButton** deleteButton)
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook(), 6, parent);
    card->setObjectName(QStringLiteral("membreCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(card->contentsMargins() + QMargins(14, 12, 14, 12));
    row->setSpacing(14);
    core::ui::NetworkImage* avatar = avatarImage(56, card);
    if (content.photo)
        avatar->setUrl(*content.photo);
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* name =
        clampedLabel(content.name, theme::font(theme::kPoppins, 16, QFont::Bold), QColor(0xFF212121), card);
    name->setObjectName(QStringLiteral("membreName"));
    column->addWidget(name);
    QFont italic = theme::font(theme::kPoppins, 14);
    italic.setItalic(true);
    auto* post = clampedLabel(content.post, italic, QColor(0xFF616161), card);
    post->setObjectName(QStringLiteral("membrePost"));
    column->addWidget(post);
    for (const auto& [icon, text] : content.details) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* mark = new QLabel(card);
        mark->setPixmap(theme::iconPixmap(icon, 16, QColor(0xFF757575), card->devicePixelRatioF()));
        line->addWidget(mark);
        QLabel* label =
            core::ui::plainLabel(text, theme::font(theme::kPoppins, 13), QColor(0xFF616161), card);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(label, 1);
        column->addLayout(line);
    }
    row->addLayout(column, 1);
    if (content.deletable) {
        QToolButton* remove = core::ui::roundIconButton(QStringLiteral("delete"), QColor(0xFFD32F2F),
                                                        QStringLiteral("Supprimer le membre"), card);
        remove->setObjectName(QStringLiteral("deleteMembre"));
        row->addWidget(remove, 0, Qt::AlignBottom);
        if (deleteButton)
            *deleteButton = remove;
    }
    return card;
}

} // namespace national
