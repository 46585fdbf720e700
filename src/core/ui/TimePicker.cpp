/*
 * Shows a dialog that lets the user choose an hour and a minute, and holds the two helpers that
 * turn a time into "HH:mm" text and back. showTimePicker() builds the card, hands it to the shared
 * picker dialog and then puts the focus in the time field. From there the field is the single
 * source of the time: each change rewrites the header, and OK or Return sends out what
 * selectedTime() reads from it. Cancelling just emits its signal, and the dialog's callback
 * receives the outcome as an optional time.
 */
#include "core/ui/TimePicker.h"
#include "core/ui/ChoiceField.h"

#include "core/ui/AlertCard.h"
#include "core/ui/FocusRules.h"
#include "core/ui/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace core::ui {

namespace theme = core::theme;

// Cuts the seconds and does not round them: 09:05:42 gives "09:05". An invalid time gives an empty
// string.
QString frenchTimeOfDay(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

std::optional<QTime> parseTimeOfDay(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A shape has to match the whole text, so "18:30:15" fails the first and is read by the
    // second. "25:00" and an empty text fail both and end in nullopt.
    for (const QString& shape : {QStringLiteral("HH:mm"), QStringLiteral("HH:mm:ss")}) {
        const QTime time = QTime::fromString(trimmed, shape);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

TimePicker::TimePicker(const TimePickerOptions& options, QWidget* parent) : QFrame(parent), m_options(options)
{
    setObjectName(QStringLiteral("timePicker"));
    // The corners outside the rounded card stay unpainted; without this attribute they would show
    // as a filled square behind it.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(320);
    const QTime now = QTime::currentTime();
    // An invalid initial time, the default of the options, stands for the present moment.
    const QTime initial = m_options.initialTime.isValid() ? m_options.initialTime : now;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("timePickerHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the fill off the labels inside the header. The 16px radii
    // repeat those of the card in paintEvent(): change one with the other, or the header's corners
    // stick out of the card or fall short of its edge.
    header->setStyleSheet(QStringLiteral("#timePickerHeader { background: %1; border-top-left-radius: 16px;"
                                         " border-top-right-radius: 16px; }")
                              .arg(m_options.primary.name(QColor::HexArgb)));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(24, 16, 24, 12);
    headerColumn->setSpacing(12);
    auto* help = new QLabel(m_options.helpText, header);
    // The text comes from the caller and is shown as it stands, never read as markup.
    help->setTextFormat(Qt::PlainText);
    help->setFont(theme::font(theme::kRoboto, 14, QFont::Medium));
    // HexArgb keeps the alpha that a plain name() would drop: white at 0.75 becomes "#bfffffff".
    help->setStyleSheet(QStringLiteral("color: %1;")
                            .arg(theme::withOpacity(m_options.onPrimary, 0.75).name(QColor::HexArgb)));
    headerColumn->addWidget(help);
    m_header = new QLabel(header);
    m_header->setObjectName(QStringLiteral("timePickerHeaderTime"));
    m_header->setTextFormat(Qt::PlainText);
    m_header->setFont(theme::font(theme::kRoboto, 40));
    m_header->setStyleSheet(QStringLiteral("color: %1;").arg(m_options.onPrimary.name(QColor::HexArgb)));
    headerColumn->addWidget(m_header);
    column->addWidget(header);

    m_edit = new QTimeEdit(this);
    takeWheelOnlyWithFocus(m_edit);
    m_edit->setObjectName(QStringLiteral("timePickerEdit"));
    m_edit->setAccessibleName(m_options.helpText);
    m_edit->setLocale(QLocale(QLocale::French, QLocale::France));
    m_edit->setDisplayFormat(QStringLiteral("HH:mm"));
    // The seconds are dropped on the way in, 18:30:45 becoming 18:30:00, because the field has no
    // section in which the user could see or change them.
    m_edit->setTime(QTime(initial.hour(), initial.minute()));
    m_edit->setFont(theme::font(theme::kRoboto, 24));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setMinimumHeight(56);
    auto* editRow = new QHBoxLayout;
    editRow->setContentsMargins(24, 20, 24, 12);
    editRow->addWidget(m_edit);
    column->addLayout(editRow);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(8, 4, 12, 0);
    actions->setSpacing(8);
    actions->addStretch(1);
    const QFont buttonFont = theme::font(theme::kRoboto, 14, QFont::Medium);
    m_cancel = makeTextButton(QStringLiteral("Annuler"), buttonFont, m_options.primary, this);
    m_cancel->setObjectName(QStringLiteral("timePickerCancel"));
    m_ok = makeTextButton(QStringLiteral("OK"), buttonFont, m_options.primary, this);
    m_ok->setObjectName(QStringLiteral("timePickerOk"));
    actions->addWidget(m_cancel);
    actions->addWidget(m_ok);
    column->addLayout(actions);

    // The signal is connected after the field got its first time and fires on later changes alone,
    // so the call to showTime() at the end of the constructor is what fills the header at the
    // start.
    const auto showTime = [this] { m_header->setText(frenchTimeOfDay(selectedTime())); };
    connect(m_edit, &QTimeEdit::timeChanged, this, showTime);
    connect(m_ok, &QPushButton::clicked, this, [this] { emit picked(selectedTime()); });
    connect(m_cancel, &QPushButton::clicked, this, &TimePicker::cancelled);
    showTime();
}

// Rebuilds the time from its hour and minute, which leaves seconds and milliseconds at zero
// whatever was set on the field through timeEdit().
QTime TimePicker::selectedTime() const
{
    const QTime time = m_edit->time();
    return QTime(time.hour(), time.minute());
}

void TimePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(card, Qt::white);
}

// Return in the time field emits the same signal as a click on OK. The focus may sit on a child of
// the field, hence the ancestor test beside hasFocus(). Other keys, and Return with the focus
// elsewhere, go on to the base class.
void TimePicker::keyPressEvent(QKeyEvent* event)
{
    // The time field lets Return go by once it has read what was typed: the time shown is the one
    // picked. On a button Return is the button's, which the dialog presses.
    if (isConfirmKey(event) && (m_edit->hasFocus() || m_edit->isAncestorOf(QApplication::focusWidget()))) {
        emit picked(selectedTime());
        return;
    }
    QFrame::keyPressEvent(event);
}

OverlayDialog* showTimePicker(QWidget* anyWidgetOfWindow, const TimePickerOptions& options,
                              std::function<void(std::optional<QTime>)> onClosed)
{
    // The barrier setting is the one option passed on to the dialog; its other options keep their
    // defaults.
    DialogOptions dialogOptions;
    dialogOptions.barrierDismissible = options.barrierDismissible;
    auto* picker = new TimePicker(options);
    OverlayDialog* dialog =
        showPickerDialog<QTime>(anyWidgetOfWindow, picker, dialogOptions, std::move(onClosed));
    // The keys start on the time shown, where Return picks it, whatever the dialog would choose.
    picker->timeEdit()->setFocus(Qt::OtherFocusReason);
    return dialog;
}

} // namespace core::ui
