#include "core/ui/OverlayDialog.h"

#include "core/ui/Controls.h"
#include "core/ui/DialogCard.h"
#include "core/ui/SnackbarHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <utility>

namespace core::ui {

OverlayDialog::OverlayDialog(QWidget* anyWidgetOfWindow, QWidget* content, const DialogOptions& options,
                             CloseCallback onClose)
    : WindowOverlay(anyWidgetOfWindow), m_content(content), m_options(options), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("overlayDialog"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    content->setParent(this);
    content->show();
}

OverlayDialog* OverlayDialog::show(QWidget* anyWidgetOfWindow, QWidget* content, const DialogOptions& options,
                                   CloseCallback onClose)
{
    auto* dialog = new OverlayDialog(anyWidgetOfWindow, content, options, std::move(onClose));
    dialog->m_previousFocus = QApplication::focusWidget();
    dialog->reposition();
    dialog->centreContent();
    dialog->QWidget::show();
    dialog->raise();
    // Snackbars stay readable above any barrier.
    if (auto* host = SnackbarHost::of(anyWidgetOfWindow))
        host->raise();
    content->setFocus();
    return dialog;
}

OverlayDialog* OverlayDialog::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<OverlayDialog*>(const_cast<QWidget*>(w)))
            return dialog;
    }
    return nullptr;
}

QList<OverlayDialog*> OverlayDialog::openDialogs(const QWidget* anyWidgetOfWindow)
{
    QList<OverlayDialog*> result;
    for (auto* dialog :
         anyWidgetOfWindow->window()->findChildren<OverlayDialog*>(Qt::FindDirectChildrenOnly)) {
        if (!dialog->m_finished)
            result.append(dialog);
    }
    return result;
}

void OverlayDialog::finish(const std::optional<QVariant>& result)
{
    if (m_finished)
        return;
    m_finished = true;
    // Hiding the widget that has the focus would pass it on as if by Tab, and the next button of the
    // page would wear the keyboard's focus ring after a mouse click.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        if (m_previousFocus && !isAncestorOf(m_previousFocus) && m_previousFocus->isVisible())
            m_previousFocus->setFocus(Qt::OtherFocusReason);
        else
            focus->clearFocus();
    }
    hide();
    deleteLater();
    if (m_onClose) {
        auto callback = std::move(m_onClose);
        callback(result);
    }
}

void OverlayDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_options.barrierColor);
}

bool OverlayDialog::onBarrier(const QMouseEvent* event) const
{
    return !(m_content && m_content->geometry().contains(event->position().toPoint()));
}

// A click dismisses when it both starts and ends on the barrier. The second click of a double
// click that opened the dialog lands on the barrier: its press is cancelled by the double click
// that follows it, so the dialog stays open.
void OverlayDialog::mousePressEvent(QMouseEvent* event)
{
    m_barrierPressed = onBarrier(event);
}

void OverlayDialog::mouseDoubleClickEvent(QMouseEvent*)
{
    m_barrierPressed = false;
}

void OverlayDialog::mouseReleaseEvent(QMouseEvent* event)
{
    const bool pressed = std::exchange(m_barrierPressed, false);
    if (pressed && onBarrier(event) && m_options.barrierDismissible)
        finish(std::nullopt);
}

void OverlayDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_options.barrierDismissible) {
        finish(std::nullopt);
        return;
    }
    WindowOverlay::keyPressEvent(event);
}

bool OverlayDialog::event(QEvent* event)
{
    // The content grew or shrank (an error line, another mode): it keeps its place on the barrier.
    if (event->type() == QEvent::LayoutRequest)
        centreContent();
    return WindowOverlay::event(event);
}

void OverlayDialog::resizeEvent(QResizeEvent* event)
{
    WindowOverlay::resizeEvent(event);
    centreContent();
}

void OverlayDialog::centreContent()
{
    if (!m_content)
        return;
    if (m_options.bottomSheet) {
        const int h = qMin(m_content->sizeHint().expandedTo(m_content->minimumSize()).height(), height());
        m_content->setGeometry(QRect(0, height() - h, width(), h));
        return;
    }
    const QSize available = dialogRoom(this);
    QSize hint =
        m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
    if (m_content->hasHeightForWidth())
        hint.setHeight(m_content->heightForWidth(qMin(hint.width(), available.width())));
    const QSize s = hint.boundedTo(available.expandedTo(m_content->minimumSize()));
    m_content->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
}

QToolButton* dialogBackButton(QWidget* form, QWidget* bar)
{
    QToolButton* back =
        roundIconButton(QStringLiteral("arrow_back"), Qt::white, QStringLiteral("Retour"), bar);
    back->setObjectName(QStringLiteral("backButton"));
    QObject::connect(back, &QToolButton::clicked, form, [form] {
        if (OverlayDialog* dialog = OverlayDialog::of(form))
            dialog->finish();
    });
    return back;
}

} // namespace core::ui
