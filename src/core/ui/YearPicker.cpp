/*
 * Builds a rounded card with a title and a scrolling grid of year buttons, and shows it in a
 * dialog. A click travels from the button through the picked signal to the dialog's finish(), and
 * the dialog's result comes back to the caller's onClosed as a year or as nothing. The buttons are
 * not kept in a list: they are found again by object name.
 */
#include "core/ui/YearPicker.h"

#include "core/ui/Controls.h"
#include "core/ui/FocusRules.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace core::ui {

YearPicker::YearPicker(const YearPickerOptions& options, QWidget* parent) : QFrame(parent), m_options(options)
{
    setObjectName(QStringLiteral("yearPicker"));
    // The corners outside the rounded card that paintEvent() fills stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // With a width or height of zero or less, the size is left to the layout.
    if (!options.size.isEmpty())
        setFixedSize(options.size);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    auto* title = plainLabel(options.title, theme::font(theme::kRoboto, 22), theme::kOnSurface, this);
    title->setObjectName(QStringLiteral("yearPickerTitle"));
    column->addWidget(title);
    auto* scroll = transparentScrollArea(QStringLiteral("yearPickerScroll"), this);
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(8);
    int index = 0;
    for (int year = options.firstYear; year <= options.lastYear; ++year, ++index) {
        auto* button = new QPushButton(QString::number(year), grid);
        // yearButton() looks the button up by this name, so the two patterns must stay the same.
        button->setObjectName(QStringLiteral("year%1").arg(year));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(36);
        button->setFont(theme::font(theme::kRoboto, 16));
        const bool chosen = year == options.selectedYear;
        // The 18px radius is half the minimum height of 36, which gives a button of that height
        // fully round ends.
        button->setStyleSheet(
            chosen
                ? QStringLiteral(
                      "QPushButton { background: %1; color: white; border: none; border-radius: 18px; }")
                      .arg(options.primary.name())
                : QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                                 "border-radius: 18px; } QPushButton:hover { background: %2; }")
                      .arg(theme::kOnSurface.name(), cssColour(theme::withOpacity(options.primary, 0.08))));
        connect(button, &QPushButton::clicked, this, [this, year] { emit picked(year); });
        // Three years to a row: the fifth year has index 4 and lands in row 1, column 1.
        cells->addWidget(button, index / 3, index % 3);
    }
    // Here index is the number of years. The stretch goes to an empty row below the last one, so
    // spare height does not spread the buttons apart: 10 years fill rows 0 to 3, and row 4
    // stretches.
    cells->setRowStretch(index / 3 + 1, 1);
    scroll->setWidget(grid);
    column->addWidget(scroll, 1);
}

// Null for a year outside the range the picker was built with.
QPushButton* YearPicker::yearButton(int year) const
{
    return findChild<QPushButton*>(QStringLiteral("year%1").arg(year));
}

QList<int> YearPicker::years() const
{
    QList<int> years;
    for (int year = m_options.firstYear; year <= m_options.lastYear; ++year)
        years.append(year);
    return years;
}

void YearPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 28, 28);
    painter.fillPath(card, theme::kSurfaceContainerLow);
}

OverlayDialog* showYearPicker(QWidget* anyWidgetOfWindow, const YearPickerOptions& options,
                              std::function<void(std::optional<int>)> onClosed)
{
    auto* picker = new YearPicker(options);
    OverlayDialog* dialog = OverlayDialog::show(
        anyWidgetOfWindow, picker, {},
        [onClosed = std::move(onClosed)](const std::optional<QVariant>& result) {
            if (onClosed)
                onClosed(result && result->typeId() == QMetaType::Int ? std::optional<int>(result->toInt())
                                                                      : std::nullopt);
        });
    // The year goes in as an int, the type the closing callback checks for; a missing result or
    // one of another type reaches onClosed as nullopt.
    QObject::connect(picker, &YearPicker::picked, dialog, [dialog](int year) { dialog->finish(year); });
    // The keys start on the year chosen, where Return keeps it; without one, on this year.
    QList<QWidget*> buttons;
    for (int year : picker->years())
        buttons.append(picker->yearButton(year));
    QPushButton* chosen = picker->yearButton(options.selectedYear);
    // A selected year outside the range has no button, hence the fallback; this year's button is
    // null too when the range leaves it out.
    focusChosenEntry(buttons, chosen ? chosen : picker->yearButton(QDate::currentDate().year()));
    return dialog;
}

} // namespace core::ui
