/*
 * Shows a heading, a fixed note and a return button over a gradient that the page paints itself.
 */
#include "PendingPage.h"

#include "ui/Navigator.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

PendingPage::PendingPage(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(20);
    auto* heading = new QLabel(title, this);
    // A label guesses its format by default; plain text keeps a title containing markup from being
    // rendered as rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(core::theme::font(core::theme::kMontserrat, 28, QFont::Bold));
    heading->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(heading);
    auto* note = new QLabel(QStringLiteral("Ce formulaire arrive bientôt."), this);
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(core::theme::font(core::theme::kMontserrat, 16));
    note->setStyleSheet(QStringLiteral("color: rgba(255,255,255,220);"));
    layout->addWidget(note);
    auto* back = new QPushButton(QStringLiteral("Retour"), this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setCursor(Qt::PointingHandCursor);
    back->setFont(core::theme::font(core::theme::kMontserrat, 16, QFont::Bold));
    back->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #1976D2; border: none; "
                                       "border-radius: 18px; padding: 12px 28px; }"));
    layout->addWidget(back, 0, Qt::AlignCenter);
    connect(back, &QPushButton::clicked, this, [this] {
        // The navigator is looked up at the click, not at construction, when the page may not be
        // in one yet. If none is found, the click does nothing.
        if (auto* nav = core::ui::Navigator::of(this))
            nav->pop();
    });
}

void PendingPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The gradient runs from the top left corner to the bottom right and is rebuilt from the
    // current size at every paint, so it follows a resize.
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, QColor(0xFF0D3B87));
    gradient.setColorAt(1, QColor(0xFF3F81D6));
    painter.fillRect(rect(), gradient);
}

} // namespace accounts
