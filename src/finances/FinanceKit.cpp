/*
 * Supplies the widgets and report parts that give the finance pages one look. FinanceField wraps
 * either a one-line or a multi-line editor behind the same text, hint and error calls, and
 * FinanceHeader paints a band that can shrink with scrolling. For printing, financeReport starts a
 * report with its title, the page adds what it needs, appendTableWithTotal adds the table and its
 * total, and printFinanceReport hands the result on. The remaining functions fill in the colours
 * and sizes of shared controls.
 */
#include "finances/FinanceKit.h"

#include "core/pdf/PrintReport.h"
#include "core/ui/Controls.h"
#include "core/ui/FieldBox.h"
#include "core/ui/LoadView.h"
#include "core/ui/MultiLineField.h"
#include "core/ui/PickerField.h"
#include "core/ui/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace finances {

namespace theme = core::theme;

// `lines` decides which editor exists: above 1 m_area is made, otherwise m_edit, and the other
// pointer stays null. The other methods rely on this and test m_edit to find the editor in use.
// `edit` is looked at only in the one-line case.
FinanceField::FinanceField(const QString& label, const QString& icon, const QColor& accent, QWidget* parent,
                           QLineEdit* edit, int lines)
    : QWidget(parent), m_label(label)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_title = core::ui::plainLabel(label, theme::font(theme::kPoppins, 13, QFont::Medium),
                                   theme::kSecondaryText, this);
    column->addWidget(m_title);

    core::ui::FieldBoxLook boxLook;
    boxLook.border = theme::kGrey400;
    boxLook.focusedBorder = accent;
    boxLook.errorBorder = theme::kRed;
    m_box = new core::ui::FieldBox(boxLook, this);
    m_box->setObjectName(QStringLiteral("financeFieldBox"));
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);
    m_icon = new QLabel(m_box);
    m_icon->setObjectName(QStringLiteral("fieldIcon"));
    m_icon->setPixmap(theme::iconPixmap(icon, 22, accent, devicePixelRatioF()));
    // Beside a multi-line box the icon stays level with the first line instead of floating at
    // mid-height.
    row->addWidget(m_icon, 0, lines > 1 ? Qt::AlignTop : Qt::AlignVCenter);
    // Created empty and hidden for every field, so that setPrefix has just to fill and show it and
    // the layout order stays fixed.
    m_prefix = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 15), theme::kBlueDeep, m_box);
    m_prefix->hide();
    row->addWidget(m_prefix);
    const QString inputStyle =
        QStringLiteral("border: none; background: transparent; color: %1;").arg(theme::kBlueDeep.name());
    if (lines > 1) {
        m_area = new core::ui::MultiLineField(label, QString(), m_box);
        m_area->setStyleSheet(QStringLiteral("QPlainTextEdit { ") + inputStyle + QStringLiteral(" }"));
        m_area->setFont(theme::font(theme::kPoppins, 15));
        // Room for `lines` lines plus 12 pixels: with a line spacing of 22 and 4 lines, 22 * 4 +
        // 12 = 100. The font must be set before this, since the height is measured from it.
        m_area->setFixedHeight(QFontMetrics(m_area->font()).lineSpacing() * lines + 12);
        row->addWidget(m_area, 1);
    } else {
        m_edit = edit ? edit : new QLineEdit(m_box);
        // An editor passed in may have another parent or none; from here on the box owns it.
        m_edit->setParent(m_box);
        m_edit->setStyleSheet(QStringLiteral("QLineEdit { ") + inputStyle + QStringLiteral(" }"));
        m_edit->setFont(theme::font(theme::kPoppins, 15));
        m_edit->setMinimumHeight(40);
        // The visible label is a separate widget, so without this a screen reader would have no
        // name for the input.
        m_edit->setAccessibleName(label);
        row->addWidget(m_edit, 1);
    }
    column->addWidget(m_box);
    m_error = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 12), theme::kFailure, this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setWordWrap(true);
    // A hidden widget takes no room in the layout, so the field grows by the error line when an
    // error is set and shrinks back when it is cleared.
    m_error->hide();
    column->addWidget(m_error);
}

QString FinanceField::text() const
{
    return m_edit ? m_edit->text() : m_area->toPlainText();
}

void FinanceField::setText(const QString& text)
{
    if (m_edit)
        m_edit->setText(text);
    else
        m_area->setPlainText(text);
}

void FinanceField::setPrefix(const QString& prefix)
{
    m_prefix->setText(prefix);
    m_prefix->setVisible(!prefix.isEmpty());
}

void FinanceField::setIconAtEnd()
{
    // The unchecked cast holds because the constructor gives the box a QHBoxLayout; another kind
    // of layout there would have to change this line too.
    auto* row = static_cast<QHBoxLayout*>(m_box->layout());
    // Read before the removal, because the alignment belongs to the layout item that removeWidget
    // discards. It keeps the icon at the top in a multi-line field.
    const Qt::Alignment alignment = row->itemAt(row->indexOf(m_icon))->alignment();
    row->removeWidget(m_icon);
    row->addWidget(m_icon, 0, alignment);
}

void FinanceField::setLabelColor(const QColor& colour)
{
    // HexArgb keeps the opacity, which a plain name() would lose: white with an alpha of 128 is
    // written #80ffffff.
    m_title->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(colour.name(QColor::HexArgb)));
}

void FinanceField::setHint(const QString& hint)
{
    if (m_edit)
        m_edit->setPlaceholderText(hint);
    else
        m_area->setPlaceholderText(hint);
}

// Meant for a field built with one line: it hands over m_edit, which is null in a multi-line one.
core::ui::DateField* FinanceField::makeDateField(std::function<core::ui::DatePickerOptions()> options)
{
    return new core::ui::DateField(m_edit, m_box, std::move(options));
}

// Keeps the error line and the box's error state in step; an empty text clears both.
void FinanceField::setErrorText(const QString& error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_box->setError(!error.isEmpty());
}

QString FinanceField::errorText() const
{
    return m_error->text();
}

FinanceHeader::FinanceHeader(const QString& title, const QColor& from, const QColor& to, int fullHeight,
                             QWidget* parent)
    : QWidget(parent), m_from(from), m_to(to), m_fullHeight(fullHeight)
{
    setFixedHeight(fullHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(56, 0, 8, 0);
    m_title = core::ui::plainLabel(title, theme::font(theme::kPoppins, 22, QFont::Bold), Qt::white, this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    row->addWidget(m_title, 1);
    m_refresh =
        core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white, QStringLiteral("Actualiser"), this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setAccessibleName(QStringLiteral("Actualiser"));
    // The shortcut acts as a click on the button, so F5 reaches refreshRequested through the
    // connection below.
    m_refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(m_refresh, &QToolButton::clicked, this, &FinanceHeader::refreshRequested);
    row->addWidget(m_refresh);
}

void FinanceHeader::foldBy(int scrolled)
{
    // With a full height of 180, a scroll of 50 gives 130, and a scroll of 200 gives 56 instead of
    // -20. A negative scroll counts as 0, so the band never grows beyond its full height.
    setFixedHeight(std::max(56, m_fullHeight - std::max(0, scrolled)));
}

void FinanceHeader::setDecorations(const QString& topLeft, const QString& bottomRight)
{
    m_topLeftIcon = topLeft;
    m_bottomRightIcon = bottomRight;
    // The icon names are read at painting time, so a change shows only after a repaint.
    update();
}

void FinanceHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Spans the current rectangle, so a folded band still runs from the first colour to the
    // second.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    const QPainterPath band = core::ui::bottomRoundedPath(rect(), 24);
    painter.fillPath(band, gradient);
    if (m_topLeftIcon.isEmpty() && m_bottomRightIcon.isEmpty())
        return;
    // The icons keep their size while the band folds: the band cuts them instead.
    painter.setClipPath(band);
    const QColor faint = theme::withOpacity(Qt::white, 0.1);
    const qreal ratio = devicePixelRatioF();
    // Starts 20 pixels left of the band and 30 above it, so at most 80 by 70 pixels of the 100
    // pixel icon show.
    if (!m_topLeftIcon.isEmpty())
        painter.drawPixmap(-20, -30, theme::iconPixmap(m_topLeftIcon, 100, faint, ratio));
    // Placed from the lower right corner, with 10 of its 120 pixels beyond the right edge and 50
    // below the bottom. As the band folds, the icon moves up with the lower edge.
    if (!m_bottomRightIcon.isEmpty())
        painter.drawPixmap(width() - 110, height() - 70,
                           theme::iconPixmap(m_bottomRightIcon, 120, faint, ratio));
}

core::ui::LoadView* financeLoadView(const QColor& accent, const QString& name, QWidget* parent)
{
    core::ui::LoadViewLook look;
    look.ringColor = accent;
    look.failureFont = theme::font(theme::kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    look.failureMargins = QMargins(40, 0, 40, 0);
    // `accent` is captured by value: the look holds on to this function, which may run after the
    // caller's colour is gone.
    look.retryButton = [accent](QWidget* buttonParent) {
        return financeButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), accent, buttonParent);
    };
    auto* view = new core::ui::LoadView(look, parent);
    view->setObjectName(name);
    return view;
}

QFrame* financeDivider(QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    // A plain line frame is drawn in the widget's foreground colour, which is why a text colour
    // style tints it.
    divider->setStyleSheet(core::ui::textColourStyle(theme::kDivider));
    return divider;
}

void printFinanceReport(QWidget* anyWidget, const core::pdf::Report& report, core::Printer::Done done)
{
    // Copied into shared ownership, because callers may pass a temporary, as printDonsReport does,
    // and the report must last as long as the printing needs it.
    core::pdf::printReport(anyWidget, std::make_shared<core::pdf::Report>(report), std::move(done));
}

core::pdf::Report financeReport(const QString& title, qreal margin, const core::pdf::TextStyle& titleStyle)
{
    using namespace core::pdf;
    Report report;
    report.margins = QMarginsF(cm(margin), cm(margin), cm(margin), cm(margin));
    report.title = title;
    // Goes in first, so whatever a page appends afterwards lands under the title.
    report.body.append(Paragraph{title, titleStyle});
    return report;
}

QList<core::pdf::Cell> financeTextCells(const QStringList& texts,
                                        const std::optional<core::pdf::TextStyle>& style)
{
    QList<core::pdf::Cell> cells;
    cells.reserve(texts.size());
    for (const QString& text : texts) {
        core::pdf::Cell cell;
        cell.text = text;
        cell.style = style;
        cells.append(cell);
    }
    return cells;
}

void appendTableWithTotal(core::pdf::Report& report, const core::pdf::Table& table, const QString& total)
{
    using namespace core::pdf;
    report.body.append(table);
    report.body.append(Spacing{20});
    report.body.append(
        Paragraph{total, textStyle(16, QFont::Bold, Qt::black, Qt::AlignRight | Qt::AlignVCenter)});
}

QPushButton* financeButton(const QString& text, const QString& icon, const QColor& background,
                           QWidget* parent)
{
    core::ui::IconTextLook look;
    look.background = background;
    look.radius = 16;
    look.minimumHeight = 48;
    return core::ui::iconTextButton(text, icon, look, parent);
}

core::ui::DatePickerOptions financeDateOptions(const QColor& accent, const std::optional<QDate>& initial,
                                               const QDate& first, const QDate& last, const QString& helpText,
                                               const QString& confirmText)
{
    core::ui::DatePickerOptions options;
    // Assigned only when given: an empty text would overwrite the picker's own wording.
    if (!helpText.isEmpty())
        options.helpText = helpText;
    if (!confirmText.isEmpty())
        options.confirmText = confirmText;
    // Today is worked out at this call, so a caller that wants the current day at each opening has
    // to call again, as the function given to makeDateField does. The day is not compared with
    // `first` and `last` here.
    options.initialDate = initial.value_or(QDate::currentDate());
    options.firstDate = first;
    options.lastDate = last;
    options.primary = accent;
    return options;
}

} // namespace finances
