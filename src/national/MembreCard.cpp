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

// A label that wraps on at most `lines` lines and cuts the rest with an ellipsis.
class ClampedLabel : public QLabel {
public:
    ClampedLabel(const QString& text, const QFont& font, const QColor& colour, int lines, QWidget* parent)
        : QLabel(parent), m_full(text), m_lines(lines)
    {
        setTextFormat(Qt::PlainText);
        setFont(font);
        setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setAccessibleName(text);
        setText(text);
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        if (width() <= 0)
            return;
        // The lines' room, less a little for the words a wrap pushes down: cut once, no loop.
        const QFontMetrics metrics(font());
        const int room = width() * m_lines - metrics.averageCharWidth() * 4 * m_lines;
        const QString shown =
            metrics.elidedText(m_full, Qt::ElideRight, qMax(room, metrics.averageCharWidth()));
        if (shown != text())
            setText(shown);
    }

private:
    QString m_full;
    int m_lines;
};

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
    auto* name = new ClampedLabel(content.name, theme::font(theme::kPoppins, 16, QFont::Bold),
                                  theme::kGrey900, 2, card);
    name->setObjectName(QStringLiteral("membreName"));
    column->addWidget(name);
    QFont italic = theme::font(theme::kPoppins, 14);
    italic.setItalic(true);
    auto* post = new ClampedLabel(content.post, italic, theme::kSecondaryText, 2, card);
    post->setObjectName(QStringLiteral("membrePost"));
    column->addWidget(post);
    for (const auto& [icon, text] : content.details) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* mark = new QLabel(card);
        mark->setPixmap(theme::iconPixmap(icon, 16, theme::kGrey600, card->devicePixelRatioF()));
        line->addWidget(mark);
        // One line, ended with "…" when longer than the card is wide.
        line->addWidget(
            core::ui::elidedLabel(text, theme::font(theme::kPoppins, 13), theme::kSecondaryText, card), 1);
        column->addLayout(line);
    }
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
