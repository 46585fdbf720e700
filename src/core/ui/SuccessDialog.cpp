/*
 * Draws the card that reports a success and shows it over a window as a dialog with one answer.
 * The constructor stacks the band, the message and the OK button in a column; the band lays out
 * its icon and title, while paintEvent paints its green ground along with the white card.
 * showSuccessDialog builds the card and passes it with its button to showResultBox, which ends the
 * dialog with true on a click.
 */
#include "core/ui/SuccessDialog.h"

#include "core/ui/AlertCard.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace core::ui {

namespace {
} // namespace

SuccessDialog::SuccessDialog(const SuccessDialogOptions& options, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("successDialog"));
    // paintEvent fills the rounded shape alone, so what lies outside the four corners has to stay
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(options.width);

    auto* column = new QVBoxLayout(this);
    // No margin at the top or sides, so that the band reaches the card's edges, where paintEvent
    // paints its ground from.
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    m_band = new QWidget(this);
    m_band->setObjectName(QStringLiteral("successBand"));
    auto* band = new QVBoxLayout(m_band);
    band->setContentsMargins(16, 20, 16, 20);
    band->setSpacing(10);
    auto* icon = new QLabel(m_band);
    icon->setObjectName(QStringLiteral("successIcon"));
    icon->setAlignment(Qt::AlignCenter);
    // 60 is a size in logical pixels: on a screen of ratio 1.5 the pixmap is 90 pixels wide and
    // stays sharp.
    icon->setPixmap(
        theme::iconPixmap(QStringLiteral("check_circle_outline"), 60, Qt::white, devicePixelRatioF()));
    band->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Succès !"), m_band);
    title->setObjectName(QStringLiteral("successTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(options.titleFont);
    title->setStyleSheet(QStringLiteral("color: white;"));
    band->addWidget(title);
    column->addWidget(m_band);

    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("successMessage"));
    // Escaped: the message shows as it is, only set in lines 1.5 high.
    message->setTextFormat(Qt::RichText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setFont(options.messageFont);
    message->setStyleSheet(theme::sheet(QStringLiteral("color: $onSurface;")));
    message->setText(QStringLiteral("<div align=\"center\" style=\"line-height:150%\">") +
                     options.message.toHtmlEscaped() + QStringLiteral("</div>"));
    // Assistive tools get the message without the markup set around it.
    message->setAccessibleName(options.message);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 16, 24, 16);
    body->addWidget(message);
    column->addLayout(body);

    m_ok = makeTextButton(QStringLiteral("OK"), options.okFont, options.okColor, this);
    m_ok->setObjectName(QStringLiteral("successDialogOk"));
    column->addWidget(m_ok, 0, Qt::AlignHCenter);
    // For those who listen to the card itself; showResultBox connects to the button, so closing
    // does not depend on this signal.
    connect(m_ok, &QPushButton::clicked, this, &SuccessDialog::accepted);
}

void SuccessDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(card, Qt::white);
    // The band follows the card's rounded top and ends square.
    const QRectF band(0, 0, width(), m_band->height());
    QPainterPath top;
    top.addRect(band);
    painter.fillPath(card.intersected(top), theme::kGreen800);
}

OverlayDialog* showSuccessDialog(QWidget* anyWidgetOfWindow, const SuccessDialogOptions& options,
                                 OverlayDialog::CloseCallback onClose)
{
    auto* card = new SuccessDialog(options);
    return showResultBox(anyWidgetOfWindow, card, card->okButton(), std::move(onClose));
}

OverlayDialog* showResultBox(QWidget* anyWidgetOfWindow, QWidget* box, QAbstractButton* ok,
                             OverlayDialog::CloseCallback onClose)
{
    DialogOptions options;
    options.barrierDismissible = false;
    OverlayDialog* dialog = OverlayDialog::show(anyWidgetOfWindow, box, options, std::move(onClose));
    answerKeys(box, ok);
    // The dialog is also the context of the connection, which ends with it: a click cannot reach
    // the lambda once the dialog is destroyed.
    QObject::connect(ok, &QAbstractButton::clicked, dialog, [dialog] { dialog->finish(QVariant(true)); });
    return dialog;
}

} // namespace core::ui
