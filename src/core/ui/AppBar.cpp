/*
 * Builds and paints a fixed-height bar: a back button, a title that takes the spare width, then a
 * row of action buttons. The back button and the actions come from one helper, so they share size
 * and look. When the title is to be centred, each resize measures the buttons on both sides and
 * pads the title to match, and the title elides its text inside that padding.
 */
#include "core/ui/AppBar.h"

#include "core/ui/Navigator.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace core::ui {

namespace {

QToolButton* iconButton(const QString& iconName, const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(theme::icon(iconName, 24, Qt::white));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(48, 48);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setStyleSheet(theme::sheet(
        QStringLiteral("QToolButton { border: none; border-radius: 24px; background: transparent; }"
                       "QToolButton:hover { background: rgba($white, 30); }")));
    return button;
}

// A one-line title that takes the room the bar gives it and elides the rest, so that a long title
// (a meeting's agenda, a word of hundreds of letters) never widens the window. Its text stays whole.
class AppBarTitle : public QLabel {
public:
    using QLabel::QLabel;
    // A minimum width of zero lets the layout squeeze the title below its text's width; the height
    // is still the label's own.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The contents rect leaves out the margins AppBar::resizeEvent sets, so a centred title is
        // elided to the padded room.
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
};

} // namespace

AppBar::AppBar(const QString& title, const QBrush& background, bool centreTitle, QWidget* parent)
    : QWidget(parent), m_background(background), m_centre(centreTitle)
{
    setObjectName(QStringLiteral("appBar"));
    // The 48-pixel buttons plus the row's 4-pixel margins above and below.
    setFixedHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    m_back = iconButton(QStringLiteral("arrow_back"), QStringLiteral("Retour"), this);
    m_back->setObjectName(QStringLiteral("backButton"));
    connect(m_back, &QToolButton::clicked, this, [this] {
        // The navigator is looked up at each click, so the bar can be built before it is put in
        // one; with none found, the click does nothing.
        if (auto* nav = Navigator::of(this))
            nav->pop();
    });
    row->addWidget(m_back);
    m_title = new AppBarTitle(title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(theme::font(theme::kRoboto, 20, QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    m_title->setAlignment(centreTitle ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    row->addWidget(m_title, 1);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(0);
    row->addLayout(m_actions);
}

QToolButton* AppBar::addAction(const QString& iconName, const QString& tooltip, const QString& objectName)
{
    QToolButton* button = iconButton(iconName, tooltip, this);
    button->setObjectName(objectName);
    m_actions->addWidget(button);
    return button;
}

void AppBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_centre) {
        // Keep the title centred on the bar, not on the space the buttons leave.
        const int side = qMax(m_back->width() + 4, m_actions->sizeHint().width() + 4);
        // The title's contents end up `side` pixels from both edges of the bar. With two actions
        // (96 wide), side is 100: the left margin is 100 - 48 - 4 = 48 and the right one 0. With
        // no action, side is 52 and the margins are 0 and 48.
        m_title->setContentsMargins(side - m_back->width() - 4, 0,
                                    qMax(0, side - m_actions->sizeHint().width() - 4), 0);
    }
}

void AppBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

} // namespace core::ui
