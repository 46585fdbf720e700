/*
 * Presses Space, Down and Return on each combo box of a form that Tab can reach, and compares what
 * its list shows after each key with the index held before the first one. The combos are gathered
 * up front, then driven one at a time, with pending events settled between a key and the look that
 * follows it. Each mismatch becomes a fault under the field's name, and a combo whose list opened
 * has its former choice restored before the next is tried.
 */
#include "catalogue/ChoiceLists.h"

#include "core/ui/ChoiceField.h"
#include "core/ui/Theme.h"
#include "core/ui/WindowLayers.h"
#include "support/ChoiceListLook.h"
#include "support/PageDriver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QTest>

#include <optional>

namespace catalogue {

namespace {

// Bounds the wait for a list to close after Return as well as the wait for it to open.
constexpr int kListOpensMs = 2000;

// Climbs from the combo itself, so an unnamed combo takes the name of its nearest named holder.
// Names starting with "qt_" are Qt's own for its inner widgets and would tell a reader nothing.
QString fieldName(const QComboBox* combo)
{
    if (!combo->accessibleName().isEmpty())
        return combo->accessibleName();
    for (const QWidget* up = combo; up; up = up->parentWidget())
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_")))
            return up->objectName();
    return QStringLiteral("QComboBox");
}

QString entry(const QComboBox* combo, int row)
{
    return row < 0 ? QStringLiteral("nothing") : QLatin1Char('"') + combo->itemText(row) + QLatin1Char('"');
}

} // namespace

QList<KeyboardFault> judgeChoiceLists(QWidget* form)
{
    QList<KeyboardFault> faults;
    // Taking a choice can make a form rebuild itself, so the combos are held by QPointer: one
    // destroyed meanwhile reads as null and is passed over.
    QList<QPointer<QComboBox>> combos;
    for (QComboBox* combo : form->findChildren<QComboBox*>())
        if (combo->isVisible() && combo->isEnabled() && combo->count() > 0 &&
            (combo->focusPolicy() & Qt::TabFocus) && !core::ui::layers::isOutOfReach(combo))
            combos.append(combo);
    for (const QPointer<QComboBox>& combo : combos) {
        if (!combo || !combo->isVisible())
            continue;
        const QString name = fieldName(combo);
        const auto fault = [&](const QString& detail) {
            faults.append({QStringLiteral("choice list"), name, detail});
        };
        // Null for a combo that stands outside a ChoiceField; its index is then what gets restored
        // at the end.
        const QPointer<core::ui::ChoiceField> field =
            qobject_cast<core::ui::ChoiceField*>(combo->parentWidget());
        const int before = combo->currentIndex();
        const std::optional<QString> valueBefore = field ? field->value() : std::nullopt;
        QAbstractItemView* list = combo->view();
        combo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(combo, Qt::Key_Space);
        if (!QTest::qWaitFor([list] { return list->isVisible(); }, kListOpensMs)) {
            fault(QStringLiteral("Space does not open its list"));
            continue;
        }
        PageDriver::settle();
        const ChoiceListLook opened = lookOfOpenList(list);
        // With an empty field `before` is -1, and a highlighted row of -1 is not enough: no row
        // may stand apart from the others either.
        if (opened.highlightedRow != before || (before < 0 && opened.rowsApart > 0))
            fault(QStringLiteral("opens on %1 with %2").arg(entry(combo, before), opened.describe()));
        QTest::keyClick(list, Qt::Key_Down);
        PageDriver::settle();
        // From the last entry Down stays put: with 3 entries, 2 gives min(3, 2) = 2. From an empty
        // field, -1 gives 0, the first entry.
        const int expected = qMin(before + 1, combo->count() - 1);
        const ChoiceListLook moved = lookOfOpenList(list);
        // Contrast and colour are judged only once the right row is highlighted, so one Down
        // yields at most one fault. Entries are counted from 1 in the message, hence expected + 1.
        if (moved.highlightedRow != expected)
            fault(QStringLiteral("Down from %1 shows %2, not entry %3 (%4) highlighted")
                      .arg(entry(combo, before), moved.describe())
                      .arg(expected + 1)
                      .arg(entry(combo, expected)));
        else if (moved.groundContrast < kHighlightGroundContrast ||
                 moved.textContrast < kHighlightTextContrast)
            fault(QStringLiteral("the entry Down highlights is not plainly seen: ") + moved.describe());
        else if (moved.highlightGround != core::theme::kChoiceHighlight)
            fault(
                QStringLiteral("the entry Down highlights is drawn in %1, not in the program's highlight %2")
                    .arg(moved.highlightGround.name(), core::theme::kChoiceHighlight.name()));
        QTest::keyClick(list, Qt::Key_Return);
        if (!QTest::qWaitFor([list] { return !list->isVisible(); }, kListOpensMs)) {
            fault(QStringLiteral("Return leaves its list open"));
            // A list left open would stay in the way of the keys meant for the next combo.
            combo->hidePopup();
        }
        PageDriver::settle();
        if (!combo)
            continue;
        // Measured against the row seen highlighted, not the expected one, so a wrong Down is not
        // reported a second time here.
        if (combo->currentIndex() != moved.highlightedRow)
            fault(QStringLiteral("Return took %1 where the list showed %2 highlighted")
                      .arg(entry(combo, combo->currentIndex()), entry(combo, moved.highlightedRow)));
        // What the field held before, as the form had it; a page's filter is chosen again, so that
        // the page shows what it showed before.
        if (field) {
            field->setValue(valueBefore);
        } else if (combo->currentIndex() != before) {
            combo->setCurrentIndex(before);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so listeners to that signal are told by hand. An index of -1 is no choice to
            // announce.
            if (before >= 0)
                emit combo->activated(before);
        }
    }
    PageDriver::settle();
    return faults;
}

} // namespace catalogue
