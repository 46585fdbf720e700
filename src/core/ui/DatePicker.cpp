/*
 * Lets the user choose a day inside an allowed range, on a month calendar with a typed entry or on
 * three wheels, and shows it in French. showDatePicker builds one of the two pickers from the
 * options, puts it in an overlay dialog and then moves the keyboard focus to its days. Each picker
 * repairs its own copy of the range before building widgets, and reports the outcome through
 * picked or cancelled. DatePicker keeps the chosen day in its calendar; WheelDatePicker keeps it
 * in m_date and rebuilds the wheels from it after a change, with m_filling holding off the signals
 * that the rebuild sets off.
 */
#include "core/ui/DatePicker.h"

#include "core/format/DateText.h"
#include "core/ui/AlertCard.h"
#include "core/ui/FocusRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace core::ui {

namespace {

constexpr qreal kRadius = 28;
// Fixed rather than taken from the system, so that month and day names are French on any machine.
const QLocale kFrench(QLocale::French, QLocale::France);

// Both bounds are inclusive and `first` must not lie after `last`, which both constructors see to.
// With a range of 1 January 2000 to 1 January 2101, 31 December 1999 becomes 1 January 2000.
QDate clampDate(const QDate& date, const QDate& first, const QDate& last)
{
    if (date < first)
        return first;
    if (date > last)
        return last;
    return date;
}

} // namespace

DatePicker::DatePicker(const DatePickerOptions& options, QWidget* parent) : QFrame(parent), m_options(options)
{
    setObjectName(QStringLiteral("datePicker"));
    // The corners outside the rounded card that paintEvent draws stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    if (!m_options.firstDate.isValid())
        m_options.firstDate = QDate(2000, 1, 1);
    // A missing or reversed end is replaced, never left before the start. With a first day of 1
    // January 2150 and a last day in 2120, qMax gives 1 January 2150: a range of that single day.
    if (!m_options.lastDate.isValid() || m_options.lastDate < m_options.firstDate)
        m_options.lastDate = qMax(m_options.firstDate, QDate(2101, 1, 1));
    if (!m_options.buttonColor.isValid())
        m_options.buttonColor = m_options.primary;
    // Clamped only now, because it needs the repaired range; the calendar, the entry field and the
    // first greyed page all start from it.
    const QDate initial =
        clampDate(m_options.initialDate.isValid() ? m_options.initialDate : QDate::currentDate(),
                  m_options.firstDate, m_options.lastDate);
    setFixedWidth(360);

    auto* column = new QVBoxLayout(this);
    // No margin at the top and sides, so that the header band reaches the card's edges.
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    // paintEvent finds the header by this name to paint its coloured band; the two strings must
    // stay the same.
    header->setObjectName(QStringLiteral("datePickerHeader"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(24, 16, 24, 12);
    headerColumn->setSpacing(20);
    auto* help = new QLabel(m_options.helpText, header);
    help->setTextFormat(Qt::PlainText);
    help->setFont(theme::font(theme::kRoboto, 14, QFont::Medium));
    // HexArgb writes the alpha as well (#AARRGGBB), which a plain name() would drop along with the
    // 75 % opacity.
    help->setStyleSheet(QStringLiteral("color: %1;")
                            .arg(theme::withOpacity(m_options.onPrimary, 0.75).name(QColor::HexArgb)));
    headerColumn->addWidget(help);
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerDate = new QLabel(header);
    m_headerDate->setObjectName(QStringLiteral("datePickerHeaderDate"));
    m_headerDate->setTextFormat(Qt::PlainText);
    m_headerDate->setFont(theme::font(theme::kRoboto, 32));
    m_headerDate->setStyleSheet(QStringLiteral("color: %1;").arg(m_options.onPrimary.name(QColor::HexArgb)));
    // The stretch gives the date all the spare width, which pushes the toggle to the right edge.
    headerRow->addWidget(m_headerDate, 1);
    m_modeToggle = new QToolButton(header);
    m_modeToggle->setObjectName(QStringLiteral("datePickerEntryMode"));
    m_modeToggle->setAutoRaise(true);
    m_modeToggle->setIconSize(QSize(24, 24));
    m_modeToggle->setCursor(Qt::PointingHandCursor);
    m_modeToggle->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    headerRow->addWidget(m_modeToggle, 0, Qt::AlignBottom);
    headerColumn->addLayout(headerRow);
    column->addWidget(header);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setLocale(kFrench);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setDateRange(m_options.firstDate, m_options.lastDate);
    m_calendar->setSelectedDate(initial);
    m_calendar->setFont(theme::font(theme::kRoboto, 14));
    m_calendar->setMinimumHeight(300);
    // The grid of days takes the keys: a screen reader names it as the picker's help text does.
    if (auto* days = m_calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview")))
        days->setAccessibleName(m_options.helpText.isEmpty() ? QStringLiteral("Calendrier")
                                                             : m_options.helpText);
    const QString primary = m_options.primary.name(QColor::HexArgb);
    // theme::sheet works on the text first, as the $ names are not style sheet syntax; %1 and %2
    // then take the colours of the selected day from the options.
    m_calendar->setStyleSheet(
        theme::sheet(
            QStringLiteral(
                "QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }"
                "QCalendarWidget QToolButton { color: $onSurface; background: transparent; border: none;"
                " padding: 4px 8px; font-size: 14px; font-weight: 500; }"
                "QCalendarWidget QToolButton:hover { background: rgba($black, 15); border-radius: 16px; }"
                "QCalendarWidget QToolButton::menu-indicator { image: none; }"
                "QCalendarWidget QSpinBox { background: white; color: $onSurface; }"
                "QCalendarWidget QAbstractItemView { background: white; color: $onSurface;"
                " selection-background-color: %1; selection-color: %2; outline: 0; }"
                "QCalendarWidget QAbstractItemView:disabled { color: rgba($black, 97); }"))
            .arg(primary, m_options.onPrimary.name(QColor::HexArgb)));
    // QCalendarWidget has no accessor for its arrows, so they are looked up by the object names Qt
    // gives them internally.
    m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))
        ->setIcon(theme::icon(QStringLiteral("chevron_left"), 24, theme::kOnSurfaceVariant));
    m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))
        ->setIcon(theme::icon(QStringLiteral("chevron_right"), 24, theme::kOnSurfaceVariant));
    m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))
        ->setAccessibleName(QStringLiteral("Mois précédent"));
    m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))
        ->setAccessibleName(QStringLiteral("Mois suivant"));
    // Qt draws Saturdays and Sundays in red by default; this gives them the colour of the other
    // days.
    QTextCharFormat weekend;
    weekend.setForeground(theme::kOnSurface);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat today;
    today.setForeground(m_options.primary);
    today.setFontWeight(QFont::Bold);
    // Today stands out in bold and in the primary colour only when it can be picked; outside the
    // range it is left to the grey of greyOutOfRange.
    if (QDate::currentDate() >= m_options.firstDate && QDate::currentDate() <= m_options.lastDate)
        m_calendar->setDateTextFormat(QDate::currentDate(), today);
    auto* calendarRow = new QHBoxLayout;
    calendarRow->setContentsMargins(12, 4, 12, 0);
    calendarRow->addWidget(m_calendar);
    // The field shares a row with the calendar, and setTypingMode shows one of them at a time.
    m_entry = new OutlinedField(m_options.fieldLabelText, QStringLiteral("jj/mm/aaaa"), QString(), {}, this);
    m_entry->setObjectName(QStringLiteral("datePickerEntry"));
    m_entry->setText(format::frenchDate(initial));
    // Hidden explicitly, so that showing the picker does not bring it up too; isTypingMode reads
    // this same flag.
    m_entry->hide();
    calendarRow->addWidget(m_entry, 0, Qt::AlignTop);
    column->addLayout(calendarRow, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(8, 4, 12, 0);
    actions->setSpacing(8);
    actions->addStretch(1);
    const QFont buttonFont = theme::font(theme::kRoboto, 14, QFont::Medium);
    m_cancel = makeTextButton(QStringLiteral("Annuler"), buttonFont, m_options.buttonColor, this);
    m_cancel->setObjectName(QStringLiteral("datePickerCancel"));
    m_ok = makeTextButton(m_options.confirmText, buttonFont, m_options.buttonColor, this);
    m_ok->setObjectName(QStringLiteral("datePickerOk"));
    actions->addWidget(m_cancel);
    actions->addWidget(m_ok);
    column->addLayout(actions);

    // Connected after the initial day was set, so that change is not seen here: the header and the
    // first page are brought up to date by direct calls below.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DatePicker::updateHeader);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &DatePicker::greyOutOfRange);
    greyOutOfRange(initial.year(), initial.month());
    // Return, Enter or a double click on a day picks it at once, without "OK"; a change of
    // selection alone only updates the header.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& date) { emit picked(date); });
    connect(m_ok, &QPushButton::clicked, this, &DatePicker::confirm);
    connect(m_entry->edit(), &QLineEdit::returnPressed, this, &DatePicker::confirm);
    // textEdited fires for the user's typing but not for setText, so the error goes away as soon
    // as the text is corrected.
    connect(m_entry->edit(), &QLineEdit::textEdited, this, [this] { m_entry->setErrorText(QString()); });
    connect(m_cancel, &QPushButton::clicked, this, &DatePicker::cancelled);
    connect(m_modeToggle, &QToolButton::clicked, this, [this] { setTypingMode(!isTypingMode()); });
    // Also gives the toggle its first icon, tooltip and accessible name. The calendar is not
    // visible yet, so no focus is moved.
    setTypingMode(false);
    updateHeader();
}

// The entry's hidden flag is the only record of the mode. isHidden is used rather than !isVisible,
// because nothing is visible before the picker itself is shown.
bool DatePicker::isTypingMode() const
{
    return !m_entry->isHidden();
}

// Switches between calendar and field and carries the day across. The old mode is read through
// isTypingMode, so the carrying over must come before the visibility changes.
void DatePicker::setTypingMode(bool typing)
{
    if (typing) {
        // The field starts again from the calendar's day each time, so text left from an earlier
        // switch is dropped.
        m_entry->setText(format::frenchDate(selectedDate()));
        m_entry->setErrorText(QString());
    } else if (isTypingMode()) {
        // A readable typed day carries over to the calendar; anything else leaves it as it was.
        const std::optional<QDate> typed = format::parseFrenchDate(m_entry->text().trimmed());
        // Unlike typedDate, this sets no error line: the field is about to disappear. An accepted
        // day changes the selection, which in turn refreshes the header.
        if (typed && *typed >= m_options.firstDate && *typed <= m_options.lastDate)
            m_calendar->setSelectedDate(*typed);
    }
    m_calendar->setVisible(!typing);
    m_entry->setVisible(typing);
    m_modeToggle->setIcon(theme::icon(typing ? QStringLiteral("calendar_today") : QStringLiteral("edit"), 24,
                                      m_options.onPrimary));
    m_modeToggle->setToolTip(typing ? QStringLiteral("Passer au calendrier")
                                    : QStringLiteral("Passer à la saisie"));
    // The button has only an icon, so a screen reader needs the tooltip's text, which names the
    // mode a click leads to.
    m_modeToggle->setAccessibleName(m_modeToggle->toolTip());
    if (typing)
        m_entry->edit()->setFocus();
    else if (m_calendar->isVisible())
        focusDays();
    // The calendar and the field differ in height, so the layout around the picker has to ask for
    // its size again.
    updateGeometry();
}

void DatePicker::focusDays()
{
    m_calendar->setFocus(Qt::OtherFocusReason);
}

// Tells unreadable text from a readable day outside the range, each with its own message. Both
// bounds are allowed: with a first day of 01/01/2000, that day passes and 31/12/1999 is "Hors de
// portée.".
std::optional<QDate> DatePicker::typedDate()
{
    const std::optional<QDate> typed = format::parseFrenchDate(m_entry->text().trimmed());
    if (!typed) {
        m_entry->setErrorText(QStringLiteral("Format non valide."));
        return std::nullopt;
    }
    if (*typed < m_options.firstDate || *typed > m_options.lastDate) {
        m_entry->setErrorText(QStringLiteral("Hors de portée."));
        return std::nullopt;
    }
    return typed;
}

// Serves both the "OK" button and Return in the field. When the typed day is refused nothing is
// emitted, and the error line set by typedDate stays for the user to correct.
void DatePicker::confirm()
{
    if (!isTypingMode()) {
        emit picked(selectedDate());
        return;
    }
    if (const std::optional<QDate> typed = typedDate())
        emit picked(*typed);
}

QDate DatePicker::selectedDate() const
{
    return m_calendar->selectedDate();
}

// Runs for each page the calendar turns to, so only the days around visited pages get a format,
// not every day outside the range. The range never changes after construction, so formats set
// earlier stay right.
void DatePicker::greyOutOfRange(int year, int month)
{
    // The calendar refuses days out of range but draws them like the others: they look disabled here.
    QTextCharFormat disabled;
    disabled.setForeground(theme::kTextDisabled);
    const QDate first(year, month, 1);
    // A page shows six weeks, so it includes days of the neighbouring months. For July 2024 the
    // loop runs from 24 June to 15 August, which covers them whichever weekday the month starts
    // on.
    for (QDate day = first.addDays(-7); day <= first.addMonths(1).addDays(14); day = day.addDays(1)) {
        if (day < m_options.firstDate || day > m_options.lastDate)
            m_calendar->setDateTextFormat(day, disabled);
    }
}

// The year is left out: 10 March 2024 reads "dim. 10 mars".
void DatePicker::updateHeader()
{
    m_headerDate->setText(kFrench.toString(selectedDate(), QStringLiteral("ddd d MMM")));
}

void DatePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(card, Qt::white);
    // The header widget draws no background itself. Its band is painted here, clipped to the card,
    // so that its top corners follow the same curve.
    const QWidget* header = findChild<QWidget*>(QStringLiteral("datePickerHeader"));
    if (header) {
        painter.setClipPath(card);
        painter.fillRect(header->geometry(), m_options.primary);
    }
}

namespace {

constexpr int kWheelRow = 36;
// Must be odd, so that one row is the middle one: 5 rows of 36 px make a wheel 180 px high, with
// two rows on either side of the chosen one.
constexpr int kWheelRows = 5;

QListWidget* makeWheel(const QString& name, QWidget* parent)
{
    auto* wheel = new QListWidget(parent);
    wheel->setObjectName(name);
    wheel->setFont(theme::font(theme::kRoboto, 18));
    wheel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is only hidden: it still scrolls, and its valueChanged signal is what the
    // constructor of WheelDatePicker listens to.
    wheel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wheel->setFixedHeight(kWheelRow * kWheelRows);
    wheel->setFrameShape(QFrame::NoFrame);
    wheel->setStyleSheet(
        theme::sheet(QStringLiteral("QListWidget { background: white; color: $grey800; outline: 0; }"
                                    "QListWidget::item:selected { background: $purple50; color: $grey800;"
                                    " border-radius: 8px; }")));
    return wheel;
}

// Two empty rows above the first value and below the last, so that every value can reach the middle row.
void addWheelFillers(QListWidget* wheel)
{
    for (int i = 0; i < kWheelRows / 2; ++i) {
        auto* filler = new QListWidgetItem(wheel);
        // Without flags a filler can be neither selected nor enabled, so the keys pass over it and
        // a wheel at rest does not settle on it.
        filler->setFlags(Qt::NoItemFlags);
        filler->setSizeHint(QSize(0, kWheelRow));
    }
}

void addWheelItem(QListWidget* wheel, const QString& text, int value)
{
    auto* item = new QListWidgetItem(text, wheel);
    item->setTextAlignment(Qt::AlignCenter);
    // The number is kept beside the text, so that reading a wheel never has to parse a month name:
    // "mars" carries 3.
    item->setData(Qt::UserRole, value);
    item->setSizeHint(QSize(0, kWheelRow));
}

// Gives 0 when no row is current. Fillers carry no value and read as 0 too, which is no valid day
// or month.
int wheelValue(const QListWidget* wheel)
{
    const QListWidgetItem* item = wheel->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Makes the row holding `value` current and scrolls it to the middle. A value the wheel does not
// offer leaves it as it is.
void turnWheelTo(QListWidget* wheel, int value)
{
    for (int row = 0; row < wheel->count(); ++row) {
        if (wheel->item(row)->data(Qt::UserRole).toInt() == value) {
            wheel->setCurrentRow(row);
            wheel->scrollToItem(wheel->item(row), QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

} // namespace

WheelDatePicker::WheelDatePicker(const DatePickerOptions& options, QWidget* parent)
    : QFrame(parent), m_options(options)
{
    setObjectName(QStringLiteral("wheelDatePicker"));
    setAttribute(Qt::WA_TranslucentBackground);
    if (!m_options.firstDate.isValid())
        m_options.firstDate = QDate(2000, 1, 1);
    // The same repair as in DatePicker: fillWheels counts from the first year to the last and
    // would offer none if the range were reversed.
    if (!m_options.lastDate.isValid() || m_options.lastDate < m_options.firstDate)
        m_options.lastDate = qMax(m_options.firstDate, QDate(2101, 1, 1));
    setMinimumWidth(360);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(8);
    auto* bar = new QWidget(this);
    // paintEvent looks the bar up by this name to paint its colour.
    bar->setObjectName(QStringLiteral("wheelBar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 6, 8, 6);
    // The labels and colours of both buttons are fixed here: confirmText and buttonColor act on
    // the month calendar picker alone.
    m_cancel =
        makeTextButton(QStringLiteral("Annuler"), theme::font(theme::kRoboto, 16), theme::kGrey400, bar);
    m_cancel->setObjectName(QStringLiteral("datePickerCancel"));
    m_ok = makeTextButton(QStringLiteral("Confirmer"), theme::font(theme::kRoboto, 16, QFont::Bold),
                          Qt::white, bar);
    m_ok->setObjectName(QStringLiteral("datePickerOk"));
    barRow->addWidget(m_cancel);
    barRow->addStretch(1);
    barRow->addWidget(m_ok);
    column->addWidget(bar);

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("wheelHeader"));
    m_header->setTextFormat(Qt::PlainText);
    m_header->setAlignment(Qt::AlignCenter);
    m_header->setFont(theme::font(theme::kRoboto, 16, QFont::Medium));
    m_header->setStyleSheet(theme::sheet(QStringLiteral("color: $grey800;")));
    column->addWidget(m_header);

    auto* wheels = new QHBoxLayout;
    wheels->setContentsMargins(12, 0, 12, 0);
    wheels->setSpacing(24);
    m_days = makeWheel(QStringLiteral("dayWheel"), this);
    m_months = makeWheel(QStringLiteral("monthWheel"), this);
    m_years = makeWheel(QStringLiteral("yearWheel"), this);
    wheels->addWidget(m_days, 2);
    // The months get the largest share, since their names are longer than the numbers beside them.
    wheels->addWidget(m_months, 4);
    wheels->addWidget(m_years, 3);
    column->addLayout(wheels);

    for (QListWidget* wheel : {m_days, m_months, m_years}) {
        connect(wheel, &QListWidget::currentRowChanged, this, [this] { readWheels(); });
        // Like a wheel: once scrolling rests, the value in the middle row is the chosen one.
        auto* settle = new QTimer(wheel);
        // Each scroll step starts the timer afresh, so it fires once, 150 ms after the last step.
        settle->setSingleShot(true);
        settle->setInterval(150);
        connect(wheel->verticalScrollBar(), &QScrollBar::valueChanged, settle, [this, settle] {
            // A refill scrolls the wheels as well; those moves come from the code and must not
            // start a settling.
            if (!m_filling)
                settle->start();
        });
        connect(settle, &QTimer::timeout, wheel, [wheel] {
            QListWidgetItem* middle = wheel->itemAt(wheel->viewport()->rect().center());
            // Making the middle row current fires currentRowChanged, and so readWheels. A row that
            // is already current is left alone, which spares a rebuild.
            if (middle && (middle->flags() & Qt::ItemIsEnabled) && middle != wheel->currentItem())
                wheel->setCurrentItem(middle);
        });
    }
    connect(m_ok, &QPushButton::clicked, this, [this] { emit picked(m_date); });
    connect(m_cancel, &QPushButton::clicked, this, &WheelDatePicker::cancelled);
    // Comes last, because it fills the wheels and the header label created above.
    setDate(m_options.initialDate.isValid() ? m_options.initialDate : QDate::currentDate());
}

// The one place where m_date is written, so the day shown and picked is always in range.
void WheelDatePicker::setDate(const QDate& date)
{
    m_date = clampDate(date, m_options.firstDate, m_options.lastDate);
    fillWheels();
}

QString WheelDatePicker::headerText() const
{
    return format::frenchWeekday(m_date) + u' ' + QString::number(m_date.day()) + u' ' +
           format::frenchMonth(m_date.month()) + u' ' + QString::number(m_date.year());
}

// Rebuilds the three wheels from m_date, which must already be in range. Clearing a wheel or
// setting its row fires currentRowChanged; m_filling makes readWheels ignore that, as it would
// otherwise read half-filled wheels and call back into here.
void WheelDatePicker::fillWheels()
{
    // Only the days, months and years that the range allows around the chosen day are offered.
    m_filling = true;
    const QDate first = m_options.firstDate;
    const QDate last = m_options.lastDate;
    m_years->clear();
    addWheelFillers(m_years);
    for (int year = first.year(); year <= last.year(); ++year)
        addWheelItem(m_years, QString::number(year), year);
    addWheelFillers(m_years);
    m_months->clear();
    addWheelFillers(m_months);
    // The months are cut short only in the first and last year. With a range starting on 15 March
    // 2020, the year 2020 offers March to December and 2021 starts at January.
    const int firstMonth = m_date.year() == first.year() ? first.month() : 1;
    const int lastMonth = m_date.year() == last.year() ? last.month() : 12;
    for (int month = firstMonth; month <= lastMonth; ++month)
        addWheelItem(m_months, format::frenchMonth(month), month);
    addWheelFillers(m_months);
    m_days->clear();
    addWheelFillers(m_days);
    const bool firstMonthOfRange = m_date.year() == first.year() && m_date.month() == first.month();
    const bool lastMonthOfRange = m_date.year() == last.year() && m_date.month() == last.month();
    // The days are cut only in the very first and last month of the range. In the same example
    // March 2020 offers 15 to 31, while April 2020 offers 1 to 30.
    const int firstDay = firstMonthOfRange ? first.day() : 1;
    const int lastDay = lastMonthOfRange ? last.day() : m_date.daysInMonth();
    for (int day = firstDay; day <= lastDay; ++day)
        addWheelItem(m_days, QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')), day);
    addWheelFillers(m_days);
    // The wheels are turned once they are all filled; m_date being in range, each of its parts has
    // a row to be found.
    turnWheelTo(m_years, m_date.year());
    turnWheelTo(m_months, m_date.month());
    turnWheelTo(m_days, m_date.day());
    m_header->setText(headerText());
    m_filling = false;
}

// Takes the day from the three wheels after the user turned one. From 31 January 2024 to February,
// the day becomes min(31, 29) = 29; turning back to January then keeps 29, as the 31 is not
// remembered.
void WheelDatePicker::readWheels()
{
    if (m_filling)
        return;
    const int year = wheelValue(m_years);
    const int month = wheelValue(m_months);
    // A day beyond the new month's end falls back to its last day.
    const int day = qMin(wheelValue(m_days), QDate(year, month, 1).daysInMonth());
    // The wheels may still offer what suited the previous year or month, so setDate clamps and
    // refills. With a range from 15 March 2020, turning 10 January 2021 to 2020 gives 10 January
    // 2020, which becomes 15 March 2020.
    setDate(QDate(year, month, day));
}

void WheelDatePicker::focusDays()
{
    m_days->setFocus(Qt::OtherFocusReason);
}

void WheelDatePicker::keyPressEvent(QKeyEvent* event)
{
    // A wheel lets Return go by: the day the wheels show is the one picked. On a button Return is
    // the button's, which the dialog presses.
    QWidget* focus = QApplication::focusWidget();
    // A key that the focused child ignores travels up to its parent, which is how Return on a
    // wheel arrives here.
    if (isConfirmKey(event) && (focus == m_days || focus == m_months || focus == m_years)) {
        emit picked(m_date);
        // Returning without the base call leaves the event accepted, so it goes no further up.
        return;
    }
    QFrame::keyPressEvent(event);
}

void WheelDatePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A sheet on the window's bottom edge: only its top corners are rounded.
    QPainterPath card;
    // The shape reaches 16 px below the widget, so its lower rounded corners fall outside and are
    // cut off. At a height of 300 it ends at 316, and its lower curves begin right at 300.
    card.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 16, 16);
    painter.setClipRect(rect());
    painter.fillPath(card, Qt::white);
    if (const QWidget* bar = findChild<QWidget*>(QStringLiteral("wheelBar"))) {
        // Replaces the rectangular clip, so that the bar's colour follows the rounded top corners.
        painter.setClipPath(card);
        painter.fillRect(bar->geometry(), m_options.primary);
    }
}

OverlayDialog* showDatePicker(QWidget* anyWidgetOfWindow, const DatePickerOptions& options,
                              std::function<void(std::optional<QDate>)> onClosed)
{
    // Only these two options concern the dialog; the picker reads the others itself. The wheels
    // come up as a bottom sheet, which matches the square lower edge they paint.
    DialogOptions dialogOptions;
    dialogOptions.barrierDismissible = options.barrierDismissible;
    dialogOptions.bottomSheet = options.wheel;
    // The dialog would give its first button the focus (the switch to typing, "Annuler"): the keys
    // start on the days instead, where Return picks.
    if (options.wheel) {
        auto* wheel = new WheelDatePicker(options);
        OverlayDialog* dialog =
            showPickerDialog<QDate>(anyWidgetOfWindow, wheel, dialogOptions, std::move(onClosed));
        // Has to follow showPickerDialog, or the dialog's own choice of focus would replace this
        // one.
        wheel->focusDays();
        return dialog;
    }
    auto* picker = new DatePicker(options);
    OverlayDialog* dialog =
        showPickerDialog<QDate>(anyWidgetOfWindow, picker, dialogOptions, std::move(onClosed));
    picker->focusDays();
    return dialog;
}

} // namespace core::ui
