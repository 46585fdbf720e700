#include "core/ui/ChoiceField.h"

#include "core/ui/AccessibleNames.h"

#include "core/ui/ControlKind.h"
#include "core/ui/Theme.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QtMath>

namespace core::ui {

namespace {

constexpr int kChoiceIconLeft = 12;
constexpr int kChoiceIconSize = 24;
constexpr int kTextLeft = kChoiceIconLeft + kChoiceIconSize + 12;

// Passes the wheel over a field without the focus on to the field's parents: ignored and marked as
// handled, the event goes up to the next widget as if the field had not been there.
class WheelOnlyWithFocus : public QObject {
public:
    static WheelOnlyWithFocus* instance()
    {
        static auto* filter = new WheelOnlyWithFocus(QCoreApplication::instance());
        return filter;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
            !static_cast<QWidget*>(watched)->hasFocus()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
};

// Draws the entries of a choice field's open list, the one highlighted (under the keys or the
// pointer) in the theme's highlight, whatever colours the field's look or the style would give it:
// the user sees which entry Return takes.
class ChoiceListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->palette.setColor(QPalette::Highlight, theme::kChoiceHighlight);
        option->palette.setColor(QPalette::HighlightedText, theme::kOnChoiceHighlight);
        // No dotted frame around the entry under the keys: the highlight says it.
        option->state &= ~QStyle::State_HasFocus;
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Room around the text to aim at with the pointer, as a menu's entries have.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), option.fontMetrics.height() + 12));
        return size;
    }
};

} // namespace

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent)
{
    takeWheelOnlyWithFocus(this);
}

ElidingComboBox* dropDown(const QString& name, QWidget* parent)
{
    readControlsByTheirNames();
    auto* combo = new ElidingComboBox(parent);
    combo->setAccessibleName(name);
    return combo;
}

QString ElidingComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return shownText(option);
}

QString ElidingComboBox::shownText(const QStyleOptionComboBox& option) const
{
    QString text = option.currentText;
    if (currentIndex() < 0 && !placeholderText().isEmpty())
        text = placeholderText();
    int room =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    // A pixel or two to spare: the style may place the text a little in from the field's edge.
    return fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, room - 2));
}

// As QComboBox paints itself, with the text cut to the room there is.
void ElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        // The hint where the choice would stand, in the placeholder's colour whatever colour a style
        // sheet gives the choice: it never passes for a choice made.
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        painter.setPen(option.palette.color(QPalette::PlaceholderText));
        painter.drawText(field,
                         int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)),
                         shownText(option));
        return;
    }
    option.currentText = shownText(option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ElidingComboBox::showPopup()
{
    // The list may have been given after the drop-down was made: it takes the kit's look and keys
    // as it opens, its keys asked here before its own (installed after them).
    if (QAbstractItemView* list = view(); list && !dynamic_cast<ChoiceListDelegate*>(list->itemDelegate())) {
        list->setItemDelegate(new ChoiceListDelegate(list));
        list->installEventFilter(this);
    }
    QComboBox::showPopup();
}

bool ElidingComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // The keys of the open list start from the entry it shows highlighted, and Return takes that
    // one. The list of a drop-down with nothing chosen opens with none highlighted, though the
    // list, as it takes the focus, puts its keys on its first entry unseen: the first key that
    // moves starts from before the first entry (Down reaches the first), and Return with none
    // highlighted closes the list and leaves the choice as the user found it.
    auto* list = view();
    if (watched == list && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const QModelIndex under = list->currentIndex();
        const bool highlighted =
            under.isValid() && list->selectionModel() && list->selectionModel()->isSelected(under);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool confirms = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The list takes Return as it is offered to the shortcuts, before it comes as a key.
        if (confirms && !highlighted) {
            key->accept();
            hidePopup();
            return true;
        }
        if (!confirms && !highlighted && under.isValid() && event->type() == QEvent::KeyPress)
            list->setCurrentIndex(QModelIndex());
    }
    return QComboBox::eventFilter(watched, event);
}

void takeWheelOnlyWithFocus(QWidget* field)
{
    if (field->focusPolicy() == Qt::WheelFocus)
        field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(WheelOnlyWithFocus::instance());
}

ChoiceField::ChoiceField(const QString& label, const QString& icon, const Choices& choices,
                         const ChoiceFieldLook& look, const QString& hint, QWidget* parent)
    : QWidget(parent), m_label(label), m_icon(icon), m_look(look)
{
    markAsControl(this);
    setAttribute(Qt::WA_TranslucentBackground);
    m_combo = dropDown(label, this);
    m_combo->setFont(look.style.textFont);
    if (!hint.isEmpty())
        m_combo->setPlaceholderText(hint);
    m_combo->setCursor(Qt::PointingHandCursor);
    if (look.plainListView)
        m_combo->setView(new QListView(m_combo));
    for (const auto& [text, value] : choices)
        m_combo->addItem(text, value);
    m_combo->setCurrentIndex(-1);
    // The field paints the box, the label and the arrow: the drop-down inside shows the choice alone,
    // without a frame, a ground or an arrow of its own, whatever sheet the look adds.
    m_combo->setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; padding: 0; }"
                                          "QComboBox::drop-down { border: none; width: 28px; }"
                                          "QComboBox::down-arrow { image: none; }") +
                           look.comboSheet);
    if (!hint.isEmpty()) {
        QPalette pal = m_combo->palette();
        pal.setColor(QPalette::PlaceholderText, core::theme::kGrey600);
        m_combo->setPalette(pal);
    }
    // The outline and the label follow the focus: both are painted here, so each change repaints.
    m_combo->installEventFilter(this);
    setFocusProxy(m_combo);
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_value = m_combo->itemData(index).toString();
        update();
    });

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(look.wrapError);
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_error->setFont(look.style.errorFont);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(look.style.errorColor.name()));
    m_error->hide();
}

ChoiceField::Choices ChoiceField::sameValues(const QStringList& texts)
{
    Choices choices;
    for (const QString& text : texts)
        choices.append({text, text});
    return choices;
}

void ChoiceField::setValue(const std::optional<QString>& value)
{
    m_combo->setCurrentIndex(value ? m_combo->findData(*value) : -1);
    m_value = value;
    update();
}

void ChoiceField::setErrorText(const QString& error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    updateGeometry();
    layoutChildren();
    update();
}

QString ChoiceField::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

int ChoiceField::boxHeight() const
{
    const FieldStyle& style = m_look.style;
    return 2 * style.paddingV + QFontMetrics(style.textFont).height() +
           qCeil(QFontMetrics(style.labelFont).height() * 0.75 * 0.6);
}

QSize ChoiceField::sizeHint() const
{
    int h = boxHeight();
    if (!m_error->isHidden())
        h += 4 + (m_look.wrapError ? m_error->sizeHint().height()
                                   : QFontMetrics(m_look.style.errorFont).height());
    return {200, h};
}

void ChoiceField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void ChoiceField::layoutChildren()
{
    const FieldStyle& style = m_look.style;
    const int h = boxHeight();
    const int textHeight = QFontMetrics(style.textFont).height() + m_look.comboExtraHeight;
    const int left = kTextLeft - m_look.comboShiftLeft;
    m_combo->setGeometry(left, h - style.paddingV - textHeight + m_look.comboDrop,
                         qMax(10, width() - kTextLeft - m_look.comboRightInset), textHeight);
    if (!m_error->isHidden()) {
        const int w = width() - 24;
        m_error->setGeometry(12, h + 4, w,
                             m_look.wrapError ? m_error->heightForWidth(w)
                                              : QFontMetrics(style.errorFont).height());
    }
}

bool ChoiceField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_combo && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void ChoiceField::paintEvent(QPaintEvent*)
{
    const FieldStyle& style = m_look.style;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int h = boxHeight();
    const QRectF box(0.5, 0.5, width() - 1.0, h - 1.0);
    QPainterPath path;
    path.addRoundedRect(box, style.radius, style.radius);
    painter.fillPath(path, style.fill);
    const bool focused = m_combo->hasFocus();
    const bool errorOutline = !m_error->isHidden() && style.errorBorderWidth > 0;
    const QColor outline = errorOutline ? style.errorColor
                           : focused    ? style.focusedBorder
                                        : style.enabledBorder;
    if (outline.alpha() > 0) {
        painter.setPen(QPen(outline, focused ? style.focusedBorderWidth : style.enabledBorderWidth));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), style.radius, style.radius);
    }
    painter.drawPixmap(kChoiceIconLeft, (h - kChoiceIconSize) / 2,
                       theme::iconPixmap(m_icon, kChoiceIconSize, style.iconColor, devicePixelRatioF()));
    painter.drawPixmap(width() - kChoiceIconLeft - kChoiceIconSize, (h - kChoiceIconSize) / 2,
                       theme::iconPixmap(QStringLiteral("arrow_drop_down"), kChoiceIconSize,
                                         m_look.arrowColor, devicePixelRatioF()));
    if (m_look.labelAlwaysAbove || m_combo->currentIndex() >= 0) {
        QFont small = style.labelFont;
        small.setPixelSize(qMax(1, qRound(small.pixelSize() * 0.75)));
        painter.setFont(small);
        painter.setPen(m_look.labelAlwaysAbove && focused ? style.focusedBorder : style.labelColor);
        painter.drawText(
            QPointF(kTextLeft, m_combo->geometry().top() - m_look.labelGap - QFontMetrics(small).descent()),
            m_label);
    } else {
        painter.setFont(style.labelFont);
        painter.setPen(style.labelColor);
        painter.drawText(QRectF(kTextLeft, 0, width() - kTextLeft - 36, h), Qt::AlignVCenter | Qt::AlignLeft,
                         m_label);
    }
}

} // namespace core::ui
