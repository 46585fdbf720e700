#include "core/ui/SnackbarHost.h"

#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace core::ui {

SnackbarHost::SnackbarHost(QWidget* window) : WindowOverlay(window)
{
    build();
}

SnackbarHost::SnackbarHost(OverArea, QWidget* area) : WindowOverlay(OverArea{}, area)
{
    build();
}

SnackbarHost* SnackbarHost::inside(QWidget* area)
{
    return new SnackbarHost(OverArea{}, area);
}

void SnackbarHost::build()
{
    setObjectName(QStringLiteral("snackbarHost"));
    setAttribute(Qt::WA_TranslucentBackground);
    setPlacement([this](const QRect& area, const QWidget*) { return placementFor(area); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("snackbarIcon"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("snackbarText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("snackbarAction"));
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setFlat(true);
    m_action->setFocusPolicy(Qt::NoFocus);
    m_action->hide();
    connect(m_action, &QPushButton::clicked, this, &SnackbarHost::hideCurrent);
    layout->addWidget(m_icon);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_action);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_showing = false;
        QWidget::hide();
        showNext();
    });
    QWidget::hide();
}

SnackbarHost* SnackbarHost::of(const QWidget* anyWidgetOfWindow)
{
    if (!anyWidgetOfWindow)
        return nullptr;
    return anyWidgetOfWindow->window()->findChild<SnackbarHost*>(QString(), Qt::FindDirectChildrenOnly);
}

void SnackbarHost::show(const Snackbar& snackbar)
{
    if (snackbar.behaviour == Snackbar::Behaviour::ReplaceCurrent) {
        m_queue.clear();
        m_timer->stop();
        m_showing = false;
    }
    m_queue.append(snackbar);
    if (!m_showing)
        showNext();
}

void SnackbarHost::hideCurrent()
{
    if (!m_showing)
        return;
    m_timer->stop();
    m_showing = false;
    QWidget::hide();
    showNext();
}

QString SnackbarHost::currentMessage() const
{
    return m_showing ? m_current.message : QString();
}

void SnackbarHost::showNext()
{
    if (m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    m_showing = true;
    QFont font = m_current.font;
    if (theme::isUnset(font))
        font = theme::font(theme::kRoboto, 14);
    m_text->setFont(font);
    m_text->setText(m_current.message);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, m_current.foreground);
    m_text->setPalette(pal);
    if (m_current.icon.isEmpty()) {
        m_icon->hide();
    } else {
        m_icon->setPixmap(theme::iconPixmap(m_current.icon, 24, m_current.foreground, devicePixelRatioF()));
        m_icon->show();
    }
    if (m_current.action.isEmpty()) {
        m_action->hide();
    } else {
        const QColor actionColor =
            m_current.actionColor.isValid() ? m_current.actionColor : m_current.foreground;
        m_action->setText(m_current.action);
        m_action->setFont(theme::font(theme::kRoboto, 14, QFont::Medium));
        m_action->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                           " padding: 4px 8px; border-radius: 4px; }"
                           "QPushButton:hover { background: rgba(255,255,255,30); }")
                .arg(actionColor.name(QColor::HexArgb)));
        m_action->show();
    }
    layout()->setSpacing(m_current.iconGap);
    reposition();
    QWidget::show();
    raise();
    m_timer->start(m_current.durationMs);
}

QRect SnackbarHost::placementFor(const QRect& area) const
{
    const int margin = m_current.floating ? m_current.margin : 0;
    const int width = qMax(0, area.width() - 2 * margin);
    const int height = layout()
                           ? qMax(48, layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width)
                                                                          : layout()->sizeHint().height())
                           : 48;
    return QRect(margin, area.height() - margin - height, width, height);
}

void SnackbarHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_current.floating ? m_current.radius : 0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, m_current.background);
}

} // namespace core::ui
