#include "catalogue/KeyboardWalk.h"

#include "catalogue/FocusSeen.h"

#include "catalogue/SaveInFlight.h"

#include "core/Bounds.h"
#include "core/platform/ImagePicker.h"
#include "core/ui/ControlKind.h"
#include "core/ui/DatePicker.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/TimePicker.h"
#include "core/ui/YearPicker.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

namespace catalogue {

namespace {

// A form's requests may wait on a busy machine as its pages' do.
constexpr int kQuietMs = 120000;
// More presses of Tab than any form has controls: a walk that goes on past it is going round.
constexpr int kMostTabs = 400;

// The faults the pages still show: a page whose name starts with `page`, of that kind, on that
// control. The walk lets them by and names one that no longer shows. As with the layout's known
// faults (Capture.cpp), one that shows at one size only names the size in its page.
struct KnownKeyboardFault {
    const char* page;
    const char* kind;
    const char* control;
};
const QList<KnownKeyboardFault> kKnownKeyboardFaults{};
QSet<int>& knownSeen()
{
    static QSet<int> seen;
    return seen;
}

// A save button, by its object name or, failing that, by the words it starts with.
const QRegularExpression kSaveName(QStringLiteral("save|enregistr|submit|valider|publier|sauvegard"),
                                   QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kSaveText(
    QStringLiteral("^\\s*(enregistrer|sauvegarder|ajouter|modifier|valider|publier|créer|mettre à jour|"
                   "soumettre|confirmer|affecter)"),
    QRegularExpression::CaseInsensitiveOption);

bool shown(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled();
}

// A control where one types or chooses a value. The line a spin box or a choice list types into is
// looked at as the box or the list.
bool isField(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget) &&
        (qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()) ||
         qobject_cast<const QComboBox*>(widget->parentWidget())))
        return false;
    return core::ui::isTextField(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

// The name a fault gives a control: what a screen reader says of it, or the names of what holds it.
QString nameOf(const QWidget* widget, const QWidget* form)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && !button->text().isEmpty())
        return button->text().simplified();
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    for (const QWidget* at = widget; at && at != form; at = at->parentWidget())
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            return at->objectName();
    return QString::fromLatin1(widget->metaObject()->className());
}

qsizetype openDialogCount(const QWidget* window)
{
    return core::ui::OverlayDialog::openDialogs(window).size();
}

// Closes the dialogs past the first `keep` of the window, with no result.
void closeDialogsPast(QWidget* window, qsizetype keep)
{
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    for (qsizetype i = dialogs.size() - 1; i >= keep; --i)
        dialogs.at(i)->finish();
    PageDriver::settle();
}

// A read-only line edit of the form that opens a dialog (a date, a time, a person) when clicked.
bool opensAPicker(QWidget* window, QLineEdit* field)
{
    const qsizetype before = openDialogCount(window);
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    PageDriver::settle();
    const bool opened = openDialogCount(window) > before;
    closeDialogsPast(window, before);
    return opened;
}

// Presses `key` on the control that has the focus.
void press(QWidget* window, Qt::Key key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key);
    PageDriver::settle();
}

// A value a field takes, after the words of its name: figures where a number goes.
QString valueFor(const QWidget* field, const QWidget* form)
{
    const QString name = (nameOf(field, form) + QLatin1Char(' ') + field->objectName()).toLower();
    if (name.contains(QLatin1String("date")))
        return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (name.contains(QLatin1String("mail")))
        return QStringLiteral("essai@exemple.ci");
    if (name.contains(QLatin1String("tél")) || name.contains(QLatin1String("tel")) ||
        name.contains(QLatin1String("phone")))
        return QStringLiteral("0102030405");
    static const QRegularExpression figures(
        QStringLiteral("montant|amount|valeur|prix|somme|fcfa|effectif|nombre|nbre|total|année|annee|"
                       "dime|dîme|offrande|quantit|hommes|femmes|enfants|jeunes|adultes"));
    if (figures.match(name).hasMatch())
        return QStringLiteral("1500");
    return QStringLiteral("Essai clavier");
}

// A button that attaches a picture or a file, by the words of its name.
const QRegularExpression kAttachName(QStringLiteral("image|photo|fichier|pdf|joindre|pièce jointe"),
                                     QRegularExpression::CaseInsensitiveOption);

// While it lives, the program's image picker (the catalogue's stand-in) answers with a picture.
class ImageAnswer {
public:
    ImageAnswer()
    {
        auto* fake = dynamic_cast<core::FakeImagePicker*>(&core::imagePicker());
        if (!fake || !m_dir.isValid())
            return;
        const QString path = m_dir.filePath(QStringLiteral("essai.png"));
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        if (!picture.save(path))
            return;
        m_fake = fake;
        m_kept = std::exchange(m_fake->nextPaths, QStringList{path});
    }
    ~ImageAnswer()
    {
        if (m_fake)
            m_fake->nextPaths = m_kept;
    }
    ImageAnswer(const ImageAnswer&) = delete;
    ImageAnswer& operator=(const ImageAnswer&) = delete;

private:
    core::FakeImagePicker* m_fake = nullptr;
    QTemporaryDir m_dir;
    std::optional<QStringList> m_kept;
};

struct FormControls {
    QList<QWidget*> fields;
    QList<QPointer<QLineEdit>> pickers;
    QPointer<QAbstractButton> save;
};

FormControls controlsOf(QWidget* window, QWidget* form)
{
    FormControls controls;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!shown(widget))
            continue;
        if (isField(widget))
            controls.fields.append(widget);
    }
    for (QLineEdit* edit : form->findChildren<QLineEdit*>())
        if (shown(edit) && edit->isReadOnly() && opensAPicker(window, edit))
            controls.pickers.append(edit);
    QAbstractButton* byText = nullptr;
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (!shown(button))
            continue;
        if (kSaveName.match(button->objectName()).hasMatch()) {
            controls.save = button;
            break;
        }
        if (!byText && kSaveText.match(button->text()).hasMatch())
            byText = button;
    }
    if (!controls.save)
        controls.save = byText;
    return controls;
}

// The next control after `widget` that Tab would give the focus to, to go on past a field that
// keeps it.
QWidget* nextInTabOrder(QWidget* widget)
{
    for (QWidget* next = widget->nextInFocusChain(); next && next != widget; next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && shown(next) && !next->focusProxy())
            return next;
    return nullptr;
}

// Tab from where the focus is, round the form (or the window, for a pushed page) back to where it
// started: every control the focus went to, in order. Tab in a multi-line field must move on and
// leave its text as it was.
// The row a card list's item shows, for a widget in one; -1 elsewhere. An item is met again for the
// next rows the list binds it to, which is no round.
int cardRowOf(const QWidget* widget)
{
    for (const QWidget* at = widget; at && at->parentWidget(); at = at->parentWidget())
        if (const auto* list =
                qobject_cast<const core::ui::RecyclingList*>(at->parentWidget()->parentWidget());
            list && at->parentWidget() == list->viewport())
            return list->rowOf(at);
    return -1;
}

QList<QWidget*> tabRound(QWidget* form, QList<KeyboardFault>& faults)
{
    QList<QWidget*> visited;
    QList<std::pair<QWidget*, int>> met;
    QWidget* start = QApplication::focusWidget();
    if (!start || !(form == start || form->isAncestorOf(start))) {
        faults.append({QStringLiteral("tab"), QStringLiteral("the form"),
                       QStringLiteral("the focus is not in the form when it opens")});
        return visited;
    }
    visited.append(start);
    met.append({start, cardRowOf(start)});
    for (int presses = 0; presses < kMostTabs; ++presses) {
        QWidget* now = QApplication::focusWidget();
        if (!now)
            break;
        const bool multi = core::ui::isMultiLineTextField(now);
        const QString before = core::ui::fieldText(now);
        QTest::keyClick(now, Qt::Key_Tab);
        QWidget* after = QApplication::focusWidget();
        if (multi && (after == now || core::ui::fieldText(now) != before)) {
            faults.append({QStringLiteral("tab types"), nameOf(now, form),
                           QStringLiteral("Tab stays in the field or types into it")});
            if (auto* edit = qobject_cast<QPlainTextEdit*>(now))
                edit->setPlainText(before);
            else if (auto* rich = qobject_cast<QTextEdit*>(now))
                rich->setPlainText(before);
            if (after == now) {
                after = nextInTabOrder(now);
                if (after)
                    after->setFocus(Qt::TabFocusReason);
            }
        }
        if (!after || met.contains(std::pair<QWidget*, int>{after, cardRowOf(after)}))
            break;
        if (core::ui::isMultiLineTextField(after)) {
            PageDriver::settle();
            faults += judgeFieldWhole(form->window(), after);
        }
        visited.append(after);
        met.append({after, cardRowOf(after)});
    }
    return visited;
}

// Opens the picker of `picker` by Return (or Space): true when a dialog opened.
bool openPickerByKeys(QWidget* window, QLineEdit* picker)
{
    const qsizetype before = openDialogCount(window);
    picker->setFocus(Qt::TabFocusReason);
    press(window, Qt::Key_Return);
    if (openDialogCount(window) == before && picker) {
        picker->setFocus(Qt::TabFocusReason);
        press(window, Qt::Key_Space);
    }
    return openDialogCount(window) > before;
}

// Where the picker just opened puts the keys, for a field that shows nothing: a date picker on
// today (brought into its range), a year grid on this year. Empty when it does, or when the picker
// is of another kind.
QString emptyFieldStartFault(QWidget* window)
{
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    QWidget* content = dialogs.isEmpty() ? nullptr : dialogs.last()->content();
    if (!content)
        return QString();
    const QDate today = QDate::currentDate();
    const auto dayFault = [&today](const QDate& shown, const QDate& first, const QDate& last) {
        const QDate expected = core::bounded(first, today, last);
        return shown == expected ? QString()
                                 : QStringLiteral("empty, its date picker opens on %1, not on %2")
                                       .arg(shown.toString(Qt::ISODate), expected.toString(Qt::ISODate));
    };
    if (auto* date = qobject_cast<core::ui::DatePicker*>(content))
        return dayFault(date->selectedDate(), date->firstDate(), date->lastDate());
    if (auto* wheel = qobject_cast<core::ui::WheelDatePicker*>(content))
        return dayFault(wheel->selectedDate(), wheel->firstDate(), wheel->lastDate());
    auto* years = qobject_cast<core::ui::YearPicker*>(content);
    if (!years)
        years = content->findChild<core::ui::YearPicker*>();
    if (years && years->years().contains(today.year()) &&
        QApplication::focusWidget() != years->yearButton(today.year())) {
        const QWidget* focus = QApplication::focusWidget();
        return QStringLiteral("empty, its year picker opens with the focus on %1, not on %2")
            .arg(focus ? focus->objectName() : QStringLiteral("nothing"),
                 QStringLiteral("year%1").arg(today.year()));
    }
    return QString();
}

// The picker open on top of the window.
QWidget* openPicker(QWidget* window)
{
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    return dialogs.isEmpty() ? nullptr : dialogs.last()->content();
}

// Moves the open picker off what it opened on by one key: an arrow for a day or a time (the first
// that moves it: a range or a wheel's end may stop one), Tab for a year or an entry of a list.
// Returns the key that brings it back, or none when no key moved it.
std::optional<Qt::Key> moveOffStart(QWidget* window)
{
    QWidget* content = openPicker(window);
    const bool arrows = qobject_cast<core::ui::DatePicker*>(content) ||
                        qobject_cast<core::ui::WheelDatePicker*>(content) ||
                        qobject_cast<core::ui::TimePicker*>(content);
    const QList<std::pair<Qt::Key, Qt::Key>> moves =
        arrows ? QList<std::pair<Qt::Key, Qt::Key>>{{Qt::Key_Left, Qt::Key_Right},
                                                    {Qt::Key_Up, Qt::Key_Down},
                                                    {Qt::Key_Right, Qt::Key_Left},
                                                    {Qt::Key_Down, Qt::Key_Up}}
               : QList<std::pair<Qt::Key, Qt::Key>>{{Qt::Key_Tab, Qt::Key_Backtab}};
    const QString start = PageDriver::pickerChoice(window);
    for (const auto& [away, back] : moves) {
        press(window, away);
        if (!openPicker(window))
            return std::nullopt;
        if (PageDriver::pickerChoice(window) != start)
            return back;
    }
    return std::nullopt;
}

// Opens the picker of `picker` by the keys and picks at once by Return: every picker opens with the
// keys on its field's value, so the field keeps what it showed; an empty one takes what the picker
// starts on (today, this year, the first of a list), and a second opening then keeps that. Moved
// off by a key and picked, the field's new value is again the one the next opening starts on; the
// opposite key then brings the field back. A picker that Return at once does not close is chosen in
// by Tab and Return, so that the form can go on.
void pickAtOnce(QWidget* window, QWidget* form, QLineEdit* picker, QList<KeyboardFault>& faults)
{
    const QString name = nameOf(picker, form);
    const qsizetype before = openDialogCount(window);
    QPointer<QLineEdit> field(picker);
    const auto fault = [&faults, &name](const QString& detail) {
        faults.append({QStringLiteral("picker"), name, detail});
    };
    const auto keptAtOnce =
        QStringLiteral("opened by Return and picked at once, it turns \"%1\" into \"%2\"");
    for (int opening = 0; opening < 2; ++opening) {
        const QString shown = field->text();
        if (!openPickerByKeys(window, field)) {
            fault(QStringLiteral("neither Return nor Space opens its picker"));
            return;
        }
        if (shown.isEmpty())
            if (const QString start = emptyFieldStartFault(window); !start.isEmpty())
                fault(start);
        press(window, Qt::Key_Return);
        if (openDialogCount(window) > before) {
            fault(QStringLiteral("Return at once picks nothing: the picker does not open on a choice"));
            press(window, Qt::Key_Tab);
            press(window, Qt::Key_Return);
            closeDialogsPast(window, before);
            return;
        }
        if (!field || !field->isVisible())
            return;
        if (!shown.isEmpty() && field->text() != shown) {
            fault(keptAtOnce.arg(shown, field->text()));
            return;
        }
        if (field->text().isEmpty()) {
            fault(QStringLiteral("empty, Return at once in its picker leaves it empty"));
            return;
        }
        if (!shown.isEmpty())
            break;
    }

    const QString kept = field->text();
    if (!openPickerByKeys(window, field))
        return;
    const std::optional<Qt::Key> back = moveOffStart(window);
    press(window, Qt::Key_Return);
    closeDialogsPast(window, before);
    // A key that left the picker on no choice ("Annuler" after the only entry) changes nothing.
    if (!back || !field || !field->isVisible() || field->text() == kept || field->text().isEmpty())
        return;
    const QString moved = field->text();
    if (!openPickerByKeys(window, field))
        return;
    press(window, Qt::Key_Return);
    closeDialogsPast(window, before);
    if (!field)
        return;
    if (field->text() != moved) {
        fault(keptAtOnce.arg(moved, field->text()));
        return;
    }
    if (!openPickerByKeys(window, field))
        return;
    press(window, *back);
    press(window, Qt::Key_Return);
    closeDialogsPast(window, before);
}

// Where a control is drawn within the form.
QRect drawnRect(const QWidget* widget, const QWidget* form)
{
    return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
}

// `lower` is drawn wholly under `upper`'s middle: a form read top to bottom reaches `upper` first.
bool drawnBelow(const QWidget* lower, const QWidget* upper, const QWidget* form)
{
    const QRect low = drawnRect(lower, form);
    const QRect up = drawnRect(upper, form);
    return low.top() >= up.top() + up.height() / 2 && low.top() >= up.bottom() - low.height() / 2;
}

// The field a control stands for: the box around the line edit of a spin box or an editable list.
QWidget* fieldOf(QWidget* widget)
{
    if (widget && widget->parentWidget() &&
        (qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
         qobject_cast<QComboBox*>(widget->parentWidget())))
        return widget->parentWidget();
    return widget;
}

// The fields of the form and its picker fields, the highest drawn first (left first on a row).
QList<QWidget*> fieldsAsDrawn(const FormControls& controls, const QWidget* form)
{
    QList<QWidget*> all = controls.fields;
    for (const QPointer<QLineEdit>& picker : controls.pickers)
        if (picker && !all.contains(picker.data()))
            all.append(picker.data());
    std::stable_sort(all.begin(), all.end(), [form](const QWidget* a, const QWidget* b) {
        if (drawnBelow(b, a, form))
            return true;
        if (drawnBelow(a, b, form))
            return false;
        return drawnRect(a, form).left() < drawnRect(b, form).left();
    });
    return all;
}

// The form opens with the focus on its first field as drawn.
void judgeOpening(QWidget* opened, const FormControls& controls, QWidget* form, QList<KeyboardFault>& faults)
{
    const QList<QWidget*> drawn = fieldsAsDrawn(controls, form);
    if (drawn.isEmpty())
        return;
    QWidget* focus = fieldOf(opened);
    if (focus == drawn.first())
        return;
    // A field beside the first one, on the same row, is as good a start.
    if (focus && drawn.contains(focus) && !drawnBelow(focus, drawn.first(), form))
        return;
    faults.append({QStringLiteral("opening"), nameOf(drawn.first(), form),
                   QStringLiteral("the form opens on %1, not on its first field")
                       .arg(focus ? nameOf(focus, form) : QStringLiteral("nothing"))});
}

// Tab visits the fields in the order they are drawn, and the save button after the last of them.
// The round is read from the first field drawn, wherever it started.
void judgeTabOrder(const QList<QPointer<QWidget>>& visited, const FormControls& controls, QWidget* form,
                   QList<KeyboardFault>& faults)
{
    const QList<QWidget*> drawn = fieldsAsDrawn(controls, form);
    QList<QWidget*> round;
    for (const QPointer<QWidget>& control : visited)
        if (control && form->isAncestorOf(control))
            round.append(fieldOf(control));
    qsizetype start = -1;
    for (QWidget* field : drawn)
        if ((start = round.indexOf(field)) >= 0)
            break;
    if (start < 0)
        return;
    round = round.mid(start) + round.mid(0, start);
    QWidget* previous = nullptr;
    QWidget* lastField = nullptr;
    for (QWidget* control : round) {
        if (!drawn.contains(control))
            continue;
        if (previous && drawnBelow(previous, control, form))
            faults.append(
                {QStringLiteral("tab order"), nameOf(control, form),
                 QStringLiteral("Tab reaches it after %1, drawn under it").arg(nameOf(previous, form))});
        previous = control;
        lastField = control;
    }
    const qsizetype save = round.indexOf(controls.save.data());
    if (save >= 0 && lastField && save < round.indexOf(lastField))
        faults.append({QStringLiteral("tab order"), nameOf(controls.save, form),
                       QStringLiteral("Tab reaches the save button before %1").arg(nameOf(lastField, form))});
    // A box to tick drawn above the save button (a list of people present) comes before it too.
    for (qsizetype i = save + 1; save >= 0 && i < round.size(); ++i)
        if (auto* box = qobject_cast<QCheckBox*>(round.at(i)); box && drawnBelow(controls.save, box, form)) {
            faults.append({QStringLiteral("tab order"), nameOf(box, form),
                           QStringLiteral("Tab reaches it after the save button, drawn under it")});
            break;
        }
}

// The buttons of the form that leave it without saving, by the words of their names.
QList<QAbstractButton*> waysOut(const QWidget* form)
{
    static const QRegularExpression leaves(
        QStringLiteral("^(annuler|fermer|quitter|retour|back|close|cancel)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
        if (button->isVisible())
            for (const QString& name :
                 {button->text(), button->accessibleName(), button->toolTip(), button->objectName()})
                if (leaves.match(name.trimmed()).hasMatch()) {
                    found.append(button);
                    break;
                }
    return found;
}

bool hasWayOut(const QWidget* form)
{
    return !waysOut(form).isEmpty();
}

// Escape on a form that holds what was typed (`typed`) asks first, as its button to leave by would
// drop it; on one that holds nothing typed, it closes the form or asks. A question is answered by
// going on with the entry. False when the form has gone.
bool judgeEscape(QWidget* window, QWidget* form, bool typed, QList<KeyboardFault>& faults)
{
    const QPointer<QWidget> held(form);
    const qsizetype before = openDialogCount(window);
    QWidget* focus = QApplication::focusWidget();
    press(window, Qt::Key_Escape);
    if (!held || !held->isVisible()) {
        if (typed)
            faults.append({QStringLiteral("escape"), QStringLiteral("the form"),
                           QStringLiteral("Escape closes it and drops what was typed without asking")});
        return false;
    }
    if (openDialogCount(window) > before) {
        auto* keep = window->findChild<QAbstractButton*>(QStringLiteral("continuerSaisie"));
        if (keep && keep->isVisible())
            keep->click();
        else
            closeDialogsPast(window, before);
        PageDriver::settle();
        if (focus && focus->isVisible())
            focus->setFocus(Qt::TabFocusReason);
        return held && held->isVisible();
    }
    faults.append({QStringLiteral("escape"), QStringLiteral("the form"),
                   hasWayOut(form)
                       ? QStringLiteral("Escape neither closes it nor asks, as its button to leave by would")
                       : QStringLiteral("Escape neither closes it nor asks, and no button leaves it")});
    return true;
}

// Whether a request that writes has reached the stand-in since its requests were cleared.
bool wroteSince(TestEnv& env)
{
    for (const standin::RecordedRequest& request : env.server().requests())
        if (request.method != QLatin1String("GET"))
            return true;
    return false;
}

// Puts the focus on `control` by Tab from the control before it, as a person without a mouse
// reaches it: the view that holds it scrolls to it.
void tabTo(QWidget* control)
{
    QWidget* before = control->previousInFocusChain();
    for (; before && before != control; before = before->previousInFocusChain())
        if ((before->focusPolicy() & Qt::TabFocus) && shown(before) && !before->focusProxy() &&
            !core::ui::isMultiLineTextField(before))
            break;
    if (before && before != control) {
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        PageDriver::settle();
    }
    if (QApplication::focusWidget() != control)
        control->setFocus(Qt::TabFocusReason);
}

enum class RefusedSave { NotSent, Judged, FormGone };

// The save is refused once: the form stays open with the focus back on its save button (after the
// box that tells the refusal, if any, is closed), and a second Return sends the save again.
RefusedSave judgeRefusedSave(TestEnv& env, QWidget* window, QWidget* form, QAbstractButton* save,
                             const QByteArray& refusal, QList<KeyboardFault>& faults)
{
    const QPointer<QWidget> held(form);
    const QPointer<QAbstractButton> button(save);
    const qsizetype before = openDialogCount(window);
    env.server().clearRequests();
    env.server().scriptNextWrite(standin::ScriptedReply::respond(
        200, refusal.isEmpty() ? QByteArrayLiteral("{\"success\":false,\"message\":\"Refus d'essai\"}")
                               : refusal));
    // What the filling told (no photo chosen) has been read: the refusal shows in its place.
    for (auto* host : window->findChildren<core::ui::SnackbarHost*>())
        for (int left = host->queued() + 1; left > 0 && host->isShowing(); --left)
            host->hideCurrent();
    tabTo(save);
    press(window, Qt::Key_Return);
    env.waitUntilQuiet(kQuietMs);
    PageDriver::settle();
    if (!wroteSince(env)) {
        env.server().clearScripted();
        closeDialogsPast(window, before);
        return RefusedSave::NotSent;
    }
    // The box that tells of the refusal closes by the keys, and the focus comes back from it.
    for (int boxes = 0; openDialogCount(window) > before && boxes < 3; ++boxes)
        press(window, Qt::Key_Escape);
    if (!held || !held->isVisible()) {
        faults.append({QStringLiteral("refused save"), QStringLiteral("the form"),
                       QStringLiteral("the form closed after a refused save")});
        return RefusedSave::FormGone;
    }
    // The form made room for what tells of the refusal (a snackbar at its foot): the save that
    // kept the focus shows whole all the same.
    if (button && QApplication::focusWidget() == button) {
        const QRect whole(button->mapTo(button->window(), QPoint(0, 0)), button->size());
        if (const QRect seen = shownRect(button); seen != whole)
            faults.append({QStringLiteral("refused save"), nameOf(button, form),
                           QStringLiteral("after a refused save the save with the focus shows %1x%2 of %3x%4")
                               .arg(seen.width())
                               .arg(seen.height())
                               .arg(whole.width())
                               .arg(whole.height())});
    }
    if (button && QApplication::focusWidget() != button) {
        QWidget* focus = QApplication::focusWidget();
        faults.append({QStringLiteral("refused save"), nameOf(button, form),
                       QStringLiteral("after a refused save the focus is on %1, not on the save button")
                           .arg(focus ? nameOf(focus, form) : QStringLiteral("nothing"))});
        if (button->isVisible() && button->isEnabled())
            button->setFocus(Qt::TabFocusReason);
    }
    env.server().clearRequests();
    press(window, Qt::Key_Return);
    env.waitUntilQuiet(kQuietMs);
    PageDriver::settle();
    if (!wroteSince(env))
        faults.append({QStringLiteral("refused save"), button ? nameOf(button, form) : QString(),
                       QStringLiteral("a second Return after a refused save sends nothing")});
    return RefusedSave::Judged;
}
// The controls of `widget` (a cell's widget, or a table's pager) that Tab is to reach, in the order
// they were made: shown, enabled, taking the focus from Tab.
QList<QWidget*> tabStopsIn(QWidget* widget)
{
    QList<QWidget*> stops;
    QList<QWidget*> all{widget};
    all += widget->findChildren<QWidget*>();
    for (QWidget* control : std::as_const(all))
        if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy() && shown(control))
            stops.append(control);
    return stops;
}

// A row's action as a fault names it: "Supprimer (row 2)".
struct RowStop {
    QPointer<QWidget> control;
    int row = 0;
};

QString nameOfStop(const RowStop& stop, const QWidget* table)
{
    return stop.control ? QStringLiteral("%1 (row %2)").arg(nameOf(stop.control, table)).arg(stop.row + 1)
                        : QStringLiteral("row %1's action").arg(stop.row + 1);
}

QString nameOfFocus(const QWidget* focus, const QList<RowStop>& rows, const QWidget* table)
{
    if (!focus)
        return QStringLiteral("nothing");
    for (const RowStop& stop : rows)
        if (stop.control == focus)
            return nameOfStop(stop, table);
    return nameOf(focus, focus->window());
}

// Tab through the rows of `table` shown on its page: faults appended to `faults`.
void walkTable(core::ui::PaginatedTable* table, QList<KeyboardFault>& faults)
{
    QList<RowStop> rows;
    const int columns = table->view()->model() ? table->view()->model()->columnCount() : 0;
    for (int pageRow = 0; pageRow < table->rowsPerPage(); ++pageRow) {
        const int source = table->sourceRowAt(pageRow);
        if (source < 0)
            break;
        for (int column = 0; column < columns; ++column) {
            QWidget* cell = table->isColumnHidden(column) ? nullptr : table->cellWidget(source, column);
            if (cell)
                for (QWidget* control : tabStopsIn(cell))
                    rows.append({control, pageRow});
        }
    }
    if (rows.isEmpty())
        return;
    QList<QWidget*> pager;
    if (QWidget* footer = table->footer(); footer && footer->isVisible())
        pager = tabStopsIn(footer);
    const QString tableName = nameOf(table, table->window());
    const auto fault = [&](const QString& control, const QString& detail) {
        faults.append({QStringLiteral("table tab"), control, tableName + QStringLiteral(": ") + detail});
    };
    rows.first().control->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QWidget* from = QApplication::focusWidget();
        if (!rows.at(i).control || from != rows.at(i).control)
            return;
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* to = QApplication::focusWidget();
        if (i + 1 < rows.size()) {
            if (to != rows.at(i + 1).control) {
                fault(nameOfStop(rows.at(i), table),
                      QStringLiteral("Tab goes to %1, not to %2")
                          .arg(nameOfFocus(to, rows, table), nameOfStop(rows.at(i + 1), table)));
                return;
            }
            continue;
        }
        // Past the last row: the pager, or out of the table when it has none to work.
        const bool left = pager.isEmpty()
                              ? to && !std::any_of(rows.begin(), rows.end(),
                                                   [to](const RowStop& stop) { return stop.control == to; })
                              : to == pager.first();
        if (!left) {
            fault(nameOfStop(rows.at(i), table),
                  QStringLiteral("Tab after the last row goes to %1, not to %2")
                      .arg(nameOfFocus(to, rows, table), pager.isEmpty()
                                                             ? QStringLiteral("what follows the table")
                                                             : nameOf(pager.first(), table)));
            return;
        }
        QTest::keyClick(to, Qt::Key_Backtab);
        if (QApplication::focusWidget() != rows.last().control)
            fault(nameOf(to, to->window()), QStringLiteral("Shift+Tab goes to %1, not back to %2")
                                                .arg(nameOfFocus(QApplication::focusWidget(), rows, table),
                                                     nameOfStop(rows.last(), table)));
    }
}

} // namespace

QList<KeyboardFault> walkTablesByKeyboard(QWidget* root)
{
    QList<KeyboardFault> faults;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    for (core::ui::PaginatedTable* table : root->findChildren<core::ui::PaginatedTable*>()) {
        if (!table->isVisible())
            continue;
        // The walk leaves the table scrolled as it found it.
        QScrollBar* down = table->view()->verticalScrollBar();
        QScrollBar* across = table->view()->horizontalScrollBar();
        const int downAt = down->value();
        const int acrossAt = across->value();
        walkTable(table, faults);
        down->setValue(downAt);
        across->setValue(acrossAt);
    }
    putFocusBack(focus);
    return faults;
}

void putFocusBack(QWidget* focus)
{
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    else if (QWidget* now = QApplication::focusWidget())
        now->clearFocus();
    PageDriver::settle();
}

QList<KeyboardFault> walkFormByKeyboard(TestEnv& env, QWidget* window, QWidget* form, QWidget* openedOn,
                                        const QByteArray& refusal)
{
    QList<KeyboardFault> faults;
    QPointer<QWidget> held(form);
    const QPointer<QWidget> opened = openedOn;
    const FormControls controls = controlsOf(window, form);
    if (controls.fields.isEmpty() && controls.pickers.isEmpty())
        return faults; // a confirmation or a card of details: nothing to fill
    if (!controls.save) {
        faults.append({QStringLiteral("save"), QStringLiteral("the form"), QStringLiteral("no save button")});
        return faults;
    }
    judgeOpening(opened, controls, form, faults);
    if (opened && opened->isVisible())
        opened->setFocus(Qt::OtherFocusReason);
    // Where the form put the focus: it is on the first field again as after opening.
    const QList<QWidget*> reached = tabRound(form, faults);
    // The form may build some of them again while it is filled (a list read again): one gone is
    // passed over.
    const QList<QPointer<QWidget>> visited(reached.begin(), reached.end());
    if (visited.isEmpty())
        return faults;
    for (QWidget* field : controls.fields)
        if (held && field && !visited.contains(field))
            faults.append(
                {QStringLiteral("tab"), nameOf(field, form), QStringLiteral("Tab does not reach it")});
    for (const QPointer<QLineEdit>& picker : controls.pickers)
        if (picker && !visited.contains(picker))
            faults.append(
                {QStringLiteral("tab"), nameOf(picker, form), QStringLiteral("Tab does not reach it")});
    if (!visited.contains(controls.save))
        faults.append({QStringLiteral("tab"), nameOf(controls.save, form),
                       QStringLiteral("Tab does not reach the save button")});
    judgeTabOrder(visited, controls, form, faults);

    // What the walk types or picks into the form is the user's: Escape must not drop it silently.
    bool typed = false;
    QStringList pickedBefore;
    for (const QPointer<QLineEdit>& picker : controls.pickers)
        pickedBefore.append(picker ? picker->text() : QString());
    // Return or Space on each picker field opens its picker; the keys then choose in it, and Return at
    // once keeps what the field shows.
    for (const QPointer<QLineEdit>& picker : controls.pickers) {
        if (held && picker && picker->isVisible())
            pickAtOnce(window, form, picker, faults);
    }

    // Filled by typing, chosen by the arrow keys, saved by Return on the save button.
    for (const QPointer<QWidget>& field : visited) {
        if (!held || !field || !form->isAncestorOf(field) || !field->isVisible())
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(field)) {
            if (combo->currentIndex() < 0 && combo->count() > 0) {
                combo->setFocus(Qt::TabFocusReason);
                QTest::keyClick(combo, Qt::Key_Down);
            }
            continue;
        }
        // A search narrows what the form lists to choose from (the youths to tick): it is left empty.
        if (field->objectName() == QLatin1String("searchField"))
            continue;
        if (isField(field) && !qobject_cast<QAbstractSpinBox*>(field) &&
            core::ui::fieldText(field).trimmed().isEmpty()) {
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(field, valueFor(field, form));
            typed = true;
        }
    }
    // An attachment the form needs is chosen by Space on its button (the pickers answer with a
    // picture of the program's own), and a list to tick gets its first box ticked.
    const ImageAnswer image;
    bool ticked = false;
    for (const QPointer<QWidget>& control : visited)
        if (auto* box = qobject_cast<QCheckBox*>(control); box && box->isChecked())
            ticked = true;
    for (const QPointer<QWidget>& control : visited) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (!held || !button || !form->isAncestorOf(button) || !button->isVisible() ||
            button == controls.save)
            continue;
        const bool attaches =
            kAttachName.match(nameOf(button, form) + QLatin1Char(' ') + button->objectName()).hasMatch();
        // The press may build the list again: the box is asked afterwards only if it is still there.
        const QPointer<QCheckBox> box = qobject_cast<QCheckBox*>(button);
        if (!attaches && !(box && !ticked))
            continue;
        const qsizetype before = openDialogCount(window);
        button->setFocus(Qt::TabFocusReason);
        press(window, Qt::Key_Space);
        closeDialogsPast(window, before);
        if (box)
            ticked = box->isChecked();
    }
    PageDriver::settle();
    if (!held || !controls.save)
        return faults;
    for (qsizetype i = 0; i < controls.pickers.size(); ++i)
        if (const QLineEdit* picker = controls.pickers.at(i); picker && picker->isVisible() &&
                                                              !picker->text().isEmpty() &&
                                                              picker->text() != pickedBefore.value(i))
            typed = true;
    if (!judgeEscape(window, form, typed, faults) || !held || !controls.save)
        return faults;
    // Its buttons to leave by ask as Escape does.
    bool gone = false;
    if (typed)
        faults += judgeLeavingAsks(window, form, waysOut(form), gone);
    if (gone || !held || !controls.save)
        return faults;
    // A second Return while the save is on its way loses nothing.
    faults += judgeSaveInFlight(env, window, form, controls.save, gone);
    if (gone || !held || !controls.save)
        return faults;
    const qsizetype dialogsBefore = openDialogCount(window);
    switch (judgeRefusedSave(env, window, form, controls.save, refusal, faults)) {
    case RefusedSave::FormGone:
        return faults;
    case RefusedSave::Judged:
        // A result box says how it went: the keys close it.
        if (openDialogCount(window) > dialogsBefore)
            press(window, Qt::Key_Escape);
        if (!held || !held->isVisible())
            faults += judgeFocusAfterClosing(window);
        return faults;
    case RefusedSave::NotSent:
        break;
    }
    env.server().clearRequests();
    // A save that gives way to its progress ring comes back over a short animation after the refusal:
    // it is pressed once it stands whole again, as a person sees it.
    (void)QTest::qWaitFor(
        [&] {
            if (!held)
                return true;
            for (const QAbstractAnimation* animation : held->findChildren<QAbstractAnimation*>())
                if (animation->state() == QAbstractAnimation::Running)
                    return false;
            return true;
        },
        2000);
    if (!held || !controls.save)
        return faults;
    controls.save->setFocus(Qt::TabFocusReason);
    press(window, Qt::Key_Return);
    if (held && env.server().requests().isEmpty() && env.requestsStarted() == 0 && controls.save &&
        openDialogCount(window) == dialogsBefore) {
        controls.save->setFocus(Qt::TabFocusReason);
        press(window, Qt::Key_Space);
    }
    env.waitUntilQuiet(kQuietMs);
    PageDriver::settle();
    bool wrote = false;
    for (const standin::RecordedRequest& request : env.server().requests())
        if (request.method != QLatin1String("GET"))
            wrote = true;
    if (!wrote) {
        QStringList seen;
        if (held)
            for (const QLabel* label : form->findChildren<QLabel*>(QStringLiteral("fieldError")))
                if (label->isVisible() && !label->text().isEmpty())
                    seen.append(label->text());
        faults.append({QStringLiteral("save"), controls.save ? nameOf(controls.save, form) : QString(),
                       QStringLiteral("filled by keyboard, the save sent nothing") +
                           (seen.isEmpty() ? QString()
                                           : QStringLiteral(" (") + seen.join(QStringLiteral("; ")) +
                                                 QLatin1Char(')'))});
    }
    // A result box says how it went: the keys close it.
    if (openDialogCount(window) > dialogsBefore)
        press(window, Qt::Key_Escape);
    if (!held || !held->isVisible())
        faults += judgeFocusAfterClosing(window);
    return faults;
}

bool isKnownKeyboardFault(const QString& page, const KeyboardFault& fault)
{
    for (int i = 0; i < int(kKnownKeyboardFaults.size()); ++i) {
        const KnownKeyboardFault& known = kKnownKeyboardFaults.at(i);
        if (page.startsWith(QString::fromUtf8(known.page)) && fault.kind == QString::fromUtf8(known.kind) &&
            fault.control == QString::fromUtf8(known.control)) {
            knownSeen().insert(i);
            return true;
        }
    }
    return false;
}

QStringList goneKeyboardFaults(const std::function<bool(const QString& page)>& walked)
{
    QStringList gone;
    for (int i = 0; i < int(kKnownKeyboardFaults.size()); ++i)
        if (!knownSeen().contains(i) && walked(QString::fromUtf8(kKnownKeyboardFaults[i].page)))
            gone.append(QStringLiteral("%1*: keyboard %2 %3 is gone: take it off the known faults")
                            .arg(QString::fromUtf8(kKnownKeyboardFaults[i].page),
                                 QString::fromUtf8(kKnownKeyboardFaults[i].kind),
                                 QString::fromUtf8(kKnownKeyboardFaults[i].control)));
    return gone;
}

} // namespace catalogue
