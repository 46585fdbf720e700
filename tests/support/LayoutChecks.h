#pragma once

#include "core/ui/ChoiceField.h"
#include "core/ui/ControlKind.h"
#include "core/ui/FigureLabel.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/WindowOverlay.h"
#include "core/ui/WrappingText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

// Whether `text` shows whole in `field` at its present size: set as its text with the cursor at its
// end, the end sits as far from the start as the text is wide, so nothing scrolled out on the left.
// What the field held is put back, without a signal.
inline bool showsWhole(QLineEdit* field, const QString& text)
{
    const auto cursor = [field] { return field->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    const QString kept = field->text();
    const bool blocked = field->blockSignals(true);
    field->setText(QString());
    field->grab(); // the scroll of the line is worked out while painting
    const int start = cursor().center().x();
    field->setText(text);
    field->setCursorPosition(int(text.size()));
    field->grab();
    const int end = cursor().center().x();
    const bool inside = cursor().right() <= field->width();
    field->setText(kept);
    field->blockSignals(blocked);
    return inside && end - start >= field->fontMetrics().horizontalAdvance(text) - 1;
}

// Whether a button shows its whole label and lies across the width of its window (a page that
// scrolls may hold it below the fold).
inline bool showsWhole(const QAbstractButton* button)
{
    const int left = button->mapTo(button->window(), QPoint(0, 0)).x();
    return button->width() >= button->sizeHint().width() && left >= 0 &&
           left + button->width() <= button->window()->width();
}

// Whether, scrolled to its end, a list shows every button it holds clear of `floating`, a button
// laid over the list's foot: the list keeps room after its last row.
// A list's height settles over several rounds of layout once its rows are in, and a slow machine
// may leave some for after the load is seen: ask it with QTRY_VERIFY.
inline bool endsClearOf(QAbstractScrollArea* list, const QWidget* floating)
{
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const auto inWindow = [](const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    };
    const QRect over = inWindow(floating);
    const QRect shown = inWindow(list->viewport());
    for (const QAbstractButton* button : list->viewport()->findChildren<QAbstractButton*>()) {
        const QRect at = inWindow(button);
        if (button->isVisible() && at.intersects(shown) && at.intersects(over))
            return false;
    }
    return true;
}

// The window widths a layout test goes through, from the narrowest the pages are used at to a wide
// one, as the rows of a "width" column.
inline const QList<int> kWindowWidths{690, 800, 950, 1200};
inline void addWindowWidthRows()
{
    QTest::addColumn<int>("width");
    for (const int width : kWindowWidths)
        QTest::newRow(qPrintable(QString::number(width))) << width;
}

// The controls a person works, as the kit tells them: buttons, text fields, choice lists, tab bars,
// and the kit's fields that hold one of them with its label.
using core::ui::isControl;

// Whether `widget` is a working part of a control that Qt or the kit draws whole: a line edit's clear
// button, a combo's or spin box's inner parts, a calendar's or a tab bar's own buttons, a kit field's
// line edit. The control holding it is the one looked at.
inline bool isPartOfControl(const QWidget* widget)
{
    for (const QWidget* at = widget->parentWidget(); at && !at->isWindow(); at = at->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(at) || qobject_cast<const QComboBox*>(at) ||
            qobject_cast<const QAbstractSpinBox*>(at) || qobject_cast<const QCalendarWidget*>(at) ||
            qobject_cast<const QTabBar*>(at) || core::ui::isMarkedControl(at))
            return true;
        // A list's own corner button, beside its viewport's rows.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(at))
            if (!view->viewport()->isAncestorOf(widget))
                return true;
    }
    return false;
}

// The scroll area whose viewport `widget` is, or null.
inline const QAbstractScrollArea* scrollAreaOfViewport(const QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget ? area : nullptr;
}

// Whether the user can scroll `area` that way: a view scrolls up and down with the wheel while it
// has somewhere to go, and sideways only with a scroll bar it may show.
inline bool scrollsSideways(const QAbstractScrollArea* area)
{
    return area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
           area->horizontalScrollBar()->maximum() > 0;
}
inline bool scrollsUpAndDown(const QAbstractScrollArea* area)
{
    return area->verticalScrollBar()->maximum() > 0;
}

// The widget that hides part of `control` (a holder of it too small for it, or its window), or
// null when it can be seen whole. A view that scrolls to it does not hide it: its part below the
// fold, or past the side of a view that scrolls sideways, is brought into view by scrolling.
inline const QWidget* cutBy(const QWidget* control)
{
    QRect at = control->rect();
    for (const QWidget* child = control; !child->isWindow(); child = child->parentWidget()) {
        const QWidget* holder = child->parentWidget();
        at.translate(child->pos());
        const QRect room = holder->rect();
        if (room.contains(at))
            continue;
        const QAbstractScrollArea* area = scrollAreaOfViewport(holder);
        const bool sideways = area && scrollsSideways(area) && at.width() <= room.width();
        const bool upAndDown = area && scrollsUpAndDown(area) && at.height() <= room.height();
        if (!sideways && (at.left() < room.left() || at.right() > room.right()))
            return holder;
        if (!upAndDown && (at.top() < room.top() || at.bottom() > room.bottom()))
            return holder;
        // Scrolled to it, the control stands at the edge of the view it came in by.
        at.moveLeft(qBound(room.left(), at.left(), room.right() - at.width() + 1));
        at.moveTop(qBound(room.top(), at.top(), room.bottom() - at.height() + 1));
    }
    return nullptr;
}

// A name for `widget` in a report: its text, its object name or its class, and the window's rect it
// takes.
inline QString describeWidget(const QWidget* widget)
{
    QString name;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name = button->text();
    if (name.isEmpty())
        name = widget->accessibleName();
    if (name.isEmpty())
        name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    const QRect at(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return QStringLiteral("\"%1\" [%2,%3 %4x%5]")
        .arg(name.simplified())
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height());
}

// What of `widget` shows now, in its window's coordinates: its rect cut by every holder's.
inline QRect shownRect(const QWidget* widget)
{
    QRect at = widget->rect();
    for (const QWidget* child = widget; !child->isWindow(); child = child->parentWidget()) {
        at.translate(child->pos());
        at &= child->parentWidget()->rect();
    }
    return at;
}

// Whether `widget` floats: placed by hand over a holder whose layout sets out its other children,
// and taking the clicks that land on it (a floating button, a panel laid over a list).
inline bool floatsOverItsHolder(const QWidget* widget)
{
    const QWidget* holder = widget->parentWidget();
    return holder && holder->layout() && holder->layout()->indexOf(const_cast<QWidget*>(widget)) < 0 &&
           !widget->isWindow() && !widget->testAttribute(Qt::WA_TransparentForMouseEvents) &&
           !qobject_cast<const core::ui::WindowOverlay*>(widget) && !scrollAreaOfViewport(widget) &&
           !qobject_cast<const QAbstractScrollArea*>(holder);
}

// Whether `upper` is drawn over `lower` (neither holding the other): of their branches under the
// holder they share, the one created or raised last.
inline bool drawnOver(const QWidget* upper, const QWidget* lower)
{
    QList<const QWidget*> upperChain;
    for (const QWidget* at = upper; at; at = at->parentWidget())
        upperChain.prepend(at);
    QList<const QWidget*> lowerChain;
    for (const QWidget* at = lower; at; at = at->parentWidget())
        lowerChain.prepend(at);
    qsizetype depth = 0;
    while (depth < upperChain.size() && depth < lowerChain.size() && upperChain[depth] == lowerChain[depth])
        ++depth;
    if (depth == 0 || depth == upperChain.size() || depth == lowerChain.size())
        return false;
    const QObjectList& siblings = upperChain[depth - 1]->children();
    return siblings.indexOf(upperChain[depth]) > siblings.indexOf(lowerChain[depth]);
}

// Whether scrolling a view that holds `control`, and not `over`, brings the control whole into the
// view and clear of `over` (a list scrolls its last row clear of the floating button over its foot).
inline bool scrollsClearOf(const QWidget* control, const QWidget* over)
{
    const QRect overAt = shownRect(over);
    for (const QWidget* at = control->parentWidget(); at && !at->isWindow(); at = at->parentWidget()) {
        const QAbstractScrollArea* area = scrollAreaOfViewport(at);
        if (!area || at->isAncestorOf(over))
            continue;
        const QRect view(at->mapTo(at->window(), QPoint(0, 0)), at->size());
        const QRect now(control->mapTo(control->window(), QPoint(0, 0)), control->size());
        const auto clearAt = [&](QPoint shift) {
            const QRect moved = now.translated(shift);
            return view.contains(moved) && !moved.intersects(overAt);
        };
        // Every place the view can scroll the control to, a few pixels apart.
        constexpr int kStep = 4;
        const QScrollBar* down = area->verticalScrollBar();
        for (int value = down->minimum(); scrollsUpAndDown(area) && value <= down->maximum() + kStep;
             value += kStep)
            if (clearAt(QPoint(0, down->value() - qMin(value, down->maximum()))))
                return true;
        const QScrollBar* across = area->horizontalScrollBar();
        for (int value = across->minimum(); scrollsSideways(area) && value <= across->maximum() + kStep;
             value += kStep)
            if (clearAt(QPoint(across->value() - qMin(value, across->maximum()), 0)))
                return true;
    }
    return false;
}

// A control another control, or a widget floating over its holder, covers: a click meant for it
// lands on the other.
struct CoveredControl {
    const QWidget* control;
    const QWidget* over;
};

// The controls shown in `root` that another one, or a floating widget, covers in part where no
// scrolling brings them clear. Parts of one control (a field's line edit) are looked at as the
// control that holds them.
// The viewport of the nearest view that scrolls `widget` up and down, or null.
inline const QWidget* scrollingViewportOf(const QWidget* widget)
{
    for (const QWidget* at = widget->parentWidget(); at && !at->isWindow(); at = at->parentWidget())
        if (const QAbstractScrollArea* area = scrollAreaOfViewport(at); area && scrollsUpAndDown(area))
            return at;
    return nullptr;
}

inline QList<CoveredControl> coveredControls(const QWidget* root)
{
    QList<const QWidget*> controls;
    QList<const QWidget*> floating;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || isPartOfControl(widget))
            continue;
        // A control below the fold of a list is looked at too: scrolled into view, it may still end
        // under what floats over the list's foot.
        const bool shown = !shownRect(widget).isEmpty();
        if (isControl(widget) && (shown || scrollingViewportOf(widget)))
            controls.append(widget);
        else if (shown && floatsOverItsHolder(widget))
            floating.append(widget);
    }
    QList<CoveredControl> covered;
    const auto overlaps = [](const QWidget* a, const QWidget* b) {
        if (a->isAncestorOf(b) || b->isAncestorOf(a))
            return false;
        if (shownRect(a).intersects(shownRect(b)))
            return true;
        const QWidget* view = scrollingViewportOf(a);
        return view && !view->isAncestorOf(b) && shownRect(view).intersects(shownRect(b));
    };
    for (const QWidget* control : controls) {
        for (const QWidget* other : controls + floating) {
            if (other == control || !overlaps(control, other) || !drawnOver(other, control) ||
                scrollsClearOf(control, other))
                continue;
            covered.append(CoveredControl{control, other});
            break;
        }
    }
    return covered;
}

// The labels of `card` a person cannot read whole: the card wider than what holds it, a label that
// runs past the card's right or lower edge, or a wrapped one given fewer lines than its text needs. Each is
// named by its object name and where it ends.
inline QStringList labelsPastTheirCard(const QWidget* card)
{
    QStringList faults;
    // A label that will not narrow widens the whole card past its column first.
    if (const QWidget* column = card->parentWidget(); column && card->geometry().right() >= column->width())
        faults.append(QStringLiteral("the card [%1,%2 %3x%4] in a column %5 wide")
                          .arg(card->x())
                          .arg(card->y())
                          .arg(card->width())
                          .arg(card->height())
                          .arg(column->width()));
    for (const QLabel* label : card->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        const QRect at(label->mapTo(card, QPoint(0, 0)), label->size());
        const bool wrapped = label->wordWrap() && label->hasHeightForWidth();
        if (at.right() >= card->width() || at.bottom() >= card->height() ||
            (wrapped && label->height() < label->heightForWidth(label->width())))
            faults.append(QStringLiteral("%1 [%2,%3 %4x%5] in %6x%7")
                              .arg(label->objectName())
                              .arg(at.x())
                              .arg(at.y())
                              .arg(at.width())
                              .arg(at.height())
                              .arg(card->width())
                              .arg(card->height()));
    }
    return faults;
}

// The controls shown in `root` (a window, or the dialog on top of it) that `over` lies across, in its
// window's coordinates (a snackbar): a button, a field, a choice list, a scroll bar, and each row of a
// list, where they show now. `over`'s own widgets are left out. Each is named by describeWidget.
inline QStringList controlsUnder(const QWidget* root, const QWidget* over)
{
    QStringList under;
    const QRect at(over->mapTo(over->window(), QPoint(0, 0)), over->size());
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget == over || over->isAncestorOf(widget))
            continue;
        if (qobject_cast<const QHeaderView*>(widget))
            continue;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            const QWidget* viewport = view->viewport();
            const QRect shown = shownRect(viewport);
            const QAbstractItemModel* model = view->model();
            for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
                const QRect cell = view->visualRect(model->index(row, 0, view->rootIndex()));
                const QRect line = QRect(viewport->mapTo(viewport->window(), QPoint(0, cell.top())),
                                         QSize(viewport->width(), cell.height())) &
                                   shown;
                if (line.intersects(at))
                    under.append(QStringLiteral("row %1 of %2").arg(row).arg(describeWidget(view)));
            }
            continue;
        }
        const bool scrollBar = qobject_cast<const QScrollBar*>(widget);
        if (!scrollBar && (!isControl(widget) || isPartOfControl(widget)))
            continue;
        if (shownRect(widget).intersects(at))
            under.append(describeWidget(widget));
    }
    return under;
}

// Whether the view that scrolls `control` (and does not hold `over`) can scroll on down its content
// to bring the control whole into the view and clear of `over`: a person reads a list on under a
// button floating over its foot, up to its last row, which the list must let stand above the button.
inline bool scrollsOnClearOf(const QWidget* control, const QWidget* over)
{
    const QRect overAt = shownRect(over);
    for (const QWidget* at = control->parentWidget(); at && !at->isWindow(); at = at->parentWidget()) {
        const QAbstractScrollArea* area = scrollAreaOfViewport(at);
        if (!area || at->isAncestorOf(over) || !scrollsUpAndDown(area))
            continue;
        const QRect view = shownRect(at);
        const QRect now(control->mapTo(control->window(), QPoint(0, 0)), control->size());
        const QScrollBar* down = area->verticalScrollBar();
        constexpr int kStep = 4;
        for (int value = down->value() + 1; value <= down->maximum() + kStep; value += kStep) {
            const QRect moved = now.translated(0, down->value() - qMin(value, down->maximum()));
            if (view.contains(moved) && !moved.intersects(overAt))
                return true;
        }
    }
    return false;
}

// A control that a snackbar or a floating button lies over where it shows.
struct UnderFloating {
    const QWidget* control;
    const QWidget* over;
};

// What floats over the controls of `root`: its buttons laid by hand over their page (a floating "+"),
// and the snackbars shown in its window, its forms' own included.
inline QList<const QWidget*> floatingOver(const QWidget* root)
{
    QList<const QWidget*> floating;
    for (const QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisible() && isControl(widget) && !isPartOfControl(widget) &&
            floatsOverItsHolder(widget) && !shownRect(widget).isEmpty())
            floating.append(widget);
    for (const QWidget* host : root->window()->findChildren<core::ui::SnackbarHost*>())
        if (host->isVisible() && !shownRect(host).isEmpty())
            floating.append(host);
    return floating;
}

// The controls shown in `root` that one of `floating` lies over, on the part of them that shows: as
// the page stands, unless a view scrolls the control on clear of it, and with each view that scrolls
// under one of them scrolled to its end (its last rows). Parts of one control are looked at as the
// control that holds them; what a floating widget holds is left out.
inline QList<UnderFloating> controlsUnderFloating(const QWidget* root, const QList<const QWidget*>& floating)
{
    QList<UnderFloating> under;
    const auto look = [&](const QWidget* within, bool scrollOn) {
        for (const QWidget* control : within->findChildren<QWidget*>()) {
            if (!control->isVisible() || !isControl(control) || isPartOfControl(control))
                continue;
            const QRect shown = shownRect(control);
            if (shown.isEmpty())
                continue;
            for (const QWidget* over : floating) {
                if (over == control || over->isAncestorOf(control) || control->isAncestorOf(over))
                    continue;
                // A floating button lies over what was made before it; a snackbar over all.
                if (!qobject_cast<const core::ui::SnackbarHost*>(over) && !drawnOver(over, control))
                    continue;
                if (!shown.intersects(shownRect(over)) || (scrollOn && scrollsOnClearOf(control, over)))
                    continue;
                const bool seen = std::any_of(under.cbegin(), under.cend(), [&](const UnderFloating& u) {
                    return u.control == control && u.over == over;
                });
                if (!seen)
                    under.append(UnderFloating{control, over});
                break;
            }
        }
    };
    look(root, true);
    for (const QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || !scrollsUpAndDown(area) || shownRect(area->viewport()).isEmpty())
            continue;
        const bool beneath = std::any_of(floating.cbegin(), floating.cend(), [&](const QWidget* over) {
            return !area->isAncestorOf(over) && shownRect(area->viewport()).intersects(shownRect(over));
        });
        if (!beneath)
            continue;
        QScrollBar* down = area->verticalScrollBar();
        const int kept = down->value();
        down->setValue(down->maximum());
        QCoreApplication::processEvents();
        look(area->viewport(), false);
        down->setValue(kept);
        QCoreApplication::processEvents();
    }
    return under;
}

// A label whose text a person cannot read whole, and why.
struct CutText {
    const QLabel* label;
    QString detail;
};

// The labels shown in `root` whose text is cut where nothing says so: a one-line text wider than
// its label that does not end with "…" (the kit's elided label ends so), a wrapped text given fewer
// lines than it needs, and a word wider than a wrapped label's line, which Qt cuts mid-letter (the
// kit's wrapping label breaks such a word where the line ends). Rich text is left out.
inline QList<CutText> textsCutWithoutEllipsis(const QWidget* root)
{
    QList<CutText> cut;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (!label->isVisible() || text.trimmed().isEmpty() || shownRect(label).isEmpty())
            continue;
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            continue;
        const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        // A figure is drawn in the size that fits its line, when its own is too large.
        const auto* figure = qobject_cast<const core::ui::FigureLabel*>(label);
        const QFontMetrics metrics(figure ? figure->fittedFont() : label->font());
        QString detail;
        if (!label->wordWrap()) {
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = qMax(widest, metrics.horizontalAdvance(line));
            if (widest > room + 1 && !text.endsWith(QChar(0x2026)))
                detail = QStringLiteral("%1 px of text in %2").arg(widest).arg(room);
        } else if (label->height() < label->heightForWidth(label->width())) {
            detail = QStringLiteral("%1 px high, %2 needed")
                         .arg(label->height())
                         .arg(label->heightForWidth(label->width()));
        } else if (!qobject_cast<const core::ui::WrappingLabel*>(label)) {
            static const QRegularExpression blanks(QStringLiteral("\\s+"));
            for (const QString& word : text.split(blanks, Qt::SkipEmptyParts)) {
                if (metrics.horizontalAdvance(word) > room + 1) {
                    detail = QStringLiteral("a word of %1 px in %2")
                                 .arg(metrics.horizontalAdvance(word))
                                 .arg(room);
                    break;
                }
            }
        }
        if (!detail.isEmpty())
            cut.append({label, detail});
    }
    return cut;
}

// The scroll bars shown in `root` that have arrow buttons at their ends: the kit's slim bar, which
// every form and dialog scrolls with, has none.
inline QList<const QScrollBar*> scrollBarsWithArrows(const QWidget* root)
{
    QList<const QScrollBar*> bare;
    for (const QScrollBar* bar : root->findChildren<QScrollBar*>()) {
        if (!bar->isVisible() || shownRect(bar).isEmpty())
            continue;
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        if (bar->orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QRect arrow =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
        if (!arrow.isEmpty())
            bare.append(bar);
    }
    return bare;
}
