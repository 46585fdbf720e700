// The layout checks the screen catalogue runs on every page, form and dialog: a control cut by what
// holds it or by its window, unless a view scrolls to it, and a control another one or a floating
// widget covers, unless a view scrolls it clear.

#include "support/LayoutChecks.h"

#include "core/ui/Controls.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/WrappingText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// A window holding one case, and the names of the controls it should find at fault.
struct Fixture {
    // Owns the whole case: what a builder makes hangs below this widget by Qt parentage and is
    // destroyed with it, so the raw pointers in the builders need no delete.
    std::unique_ptr<QWidget> window;
    // Compared whole, order included, so names stand in the order the check finds them. An empty
    // list means the check must stay silent.
    QStringList faulty;
};

using Builder = std::function<Fixture()>;

// Comes back hidden. Children added before show() appear along with the window, whereas a child
// added to a window already shown would stay hidden until shown itself.
std::unique_ptr<QWidget> window(QSize size)
{
    auto w = std::make_unique<QWidget>();
    w->resize(size);
    return w;
}

// `name` serves as the text and as the object name; the object name is what most tests compare.
QPushButton* button(const QString& name, QWidget* parent)
{
    auto* made = new QPushButton(name, parent);
    made->setObjectName(name);
    return made;
}

// A `minimumWidth` of 0 sets no minimum, so a layout falls back on the line edit's own size hint.
QLineEdit* field(const QString& name, int minimumWidth, QWidget* parent)
{
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    made->setMinimumWidth(minimumWidth);
    return made;
}

// A scroll area of `size` at the top left of `parent`, holding `content`.
QScrollArea* scrollArea(QWidget* parent, QSize size, QWidget* content, Qt::ScrollBarPolicy sideways)
{
    // The area takes ownership of `content`, which must already have its layout and children when
    // it is handed over.
    auto* area = new QScrollArea(parent);
    // The content is stretched to the view but never squeezed below its minimum size. That is what
    // makes content larger than the view overflow it instead of shrinking to fit.
    area->setWidgetResizable(true);
    // Only the sideways bar is set here; the vertical one keeps Qt's default and appears when
    // needed.
    area->setHorizontalScrollBarPolicy(sideways);
    area->setWidget(content);
    // Holds only while the area is in no layout: the cases that add it to a page layout have it
    // resized to fill the window.
    area->setGeometry(QRect(QPoint(0, 0), size));
    return area;
}

// A column of `count` buttons 50 high, "row0", "row1"..., with `roomAfter` below the last.
QWidget* column(int count, int roomAfter)
{
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    // The room after the last row is a bottom margin, so it counts in the height the view scrolls
    // over. Row n starts at 56 * n (50 of button, 6 of spacing): ten rows end at 10 * 50 + 9 * 6 =
    // 554, or 634 with 80 of room.
    rows->setContentsMargins(0, 0, 0, roomAfter);
    rows->setSpacing(6);
    for (int i = 0; i < count; ++i) {
        QPushButton* row = button(QStringLiteral("row%1").arg(i), content);
        row->setMinimumHeight(50);
        rows->addWidget(row);
    }
    // Takes up the spare height when the view is taller than the rows. Without it the rows would
    // spread out, and the positions the cases below count on would move.
    rows->addStretch(1);
    return content;
}

// Of the controls shown in `root`, those cutBy() names, by object name.
QStringList cutNames(const QWidget* root)
{
    QStringList names;
    // Goes through every descendant, the inner widgets of scroll areas included. Nothing is
    // visible until the window is shown, so calling this earlier would give an empty list and let
    // the cases that expect no fault pass untested.
    for (const QWidget* control : root->findChildren<QWidget*>())
        if (control->isVisible() && isControl(control) && !isPartOfControl(control) && cutBy(control))
            names.append(control->objectName());
    return names;
}

QStringList coveredNames(const QWidget* root)
{
    QStringList names;
    // One name for each entry returned, repeats kept: a control reported twice would fail the
    // comparison.
    for (const CoveredControl& covered : coveredControls(root))
        names.append(covered.control->objectName());
    return names;
}

} // namespace

// Lets a Builder be a column of a Qt Test table and be read back with QFETCH. It has to stand at
// global scope, before the first addColumn<Builder>().
Q_DECLARE_METATYPE(Builder)

class TstLayoutChecks : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs each slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once per row.
    void cut_data();
    void cut();
    void covered_data();
    void covered();
    void underASnackbar_data();
    void underASnackbar();
    void underWhatFloats_data();
    void underWhatFloats();
    void cutTexts_data();
    void cutTexts();
    void scrollBarsWithArrows_data();
    void scrollBarsWithArrows();
};

void TstLayoutChecks::cut_data()
{
    // The table carries functions, not windows: a Fixture owns its window through a unique_ptr and
    // cannot be copied into a table. Each window is built only when its row runs.
    QTest::addColumn<Builder>("build");
    QTest::newRow("a form wider than a view that does not scroll sideways") << Builder([] {
        // Two fields of at least 200 need over 400 in a view of 300. "left" ends a little past 200
        // and fits; "right" begins there and ends past 400, cut at the view's edge with no bar to
        // reach it.
        Fixture f{window({400, 300}), {QStringLiteral("right")}};
        auto* form = new QWidget;
        auto* row = new QHBoxLayout(form);
        row->addWidget(field(QStringLiteral("left"), 200, form));
        row->addWidget(field(QStringLiteral("right"), 200, form));
        scrollArea(f.window.get(), {300, 200}, form, Qt::ScrollBarAlwaysOff);
        return f;
    });
    QTest::newRow("the same form in a view that scrolls sideways") << Builder([] {
        // Differs from the case above only by the sideways bar: "right" is still past the edge,
        // but the view can scroll to it.
        Fixture f{window({400, 300}), {}};
        auto* form = new QWidget;
        auto* row = new QHBoxLayout(form);
        row->addWidget(field(QStringLiteral("left"), 200, form));
        row->addWidget(field(QStringLiteral("right"), 200, form));
        scrollArea(f.window.get(), {300, 200}, form, Qt::ScrollBarAsNeeded);
        return f;
    });
    QTest::newRow("rows below the fold of a view that scrolls") << Builder([] {
        Fixture f{window({400, 300}), {}};
        // 554 of rows in a view 200 high: row 4 starts at 224 and is out of sight with those after
        // it. The vertical bar reaches them, so none is at fault.
        scrollArea(f.window.get(), {300, 200}, column(10, 0), Qt::ScrollBarAlwaysOff);
        return f;
    });
    QTest::newRow("a fixed form taller than the card that holds it") << Builder([] {
        Fixture f{window({400, 300}), {QStringLiteral("save")}};
        auto* card = new QWidget(f.window.get());
        // A plain widget clips its children and cannot scroll. The card shows 200 of the form's
        // 400, so "save", from 350 to 380, is lost while "first", from 10 to 40, is whole.
        card->setGeometry(0, 0, 300, 200);
        auto* form = new QWidget(card);
        form->setGeometry(0, 0, 300, 400);
        button(QStringLiteral("save"), form)->setGeometry(10, 350, 100, 30);
        button(QStringLiteral("first"), form)->setGeometry(10, 10, 100, 30);
        return f;
    });
    QTest::newRow("past the window's edge") << Builder([] {
        Fixture f{window({400, 300}), {QStringLiteral("edge")}};
        // Spans 350 to 450 in a window 400 wide, so half of it is lost.
        button(QStringLiteral("edge"), f.window.get())->setGeometry(350, 10, 100, 30);
        return f;
    });
}

void TstLayoutChecks::cut()
{
    QFETCH(Builder, build);
    Fixture fixture = build();
    // Showing the window activates its layouts and makes the controls visible; the geometry and
    // visibility the checks read are settled only after this.
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QCOMPARE(cutNames(fixture.window.get()), fixture.faulty);
}

void TstLayoutChecks::covered_data()
{
    QTest::addColumn<Builder>("build");
    QTest::newRow("an action row drawn over a field") << Builder([] {
        Fixture f{window({400, 300}), {QStringLiteral("participants")}};
        field(QStringLiteral("participants"), 0, f.window.get())->setGeometry(10, 10, 300, 30);
        // Made after the field, hence stacked above it: they share x 250 to 310 and y 20 to 40. In
        // the other order the field would cover the button.
        button(QStringLiteral("cancel"), f.window.get())->setGeometry(250, 20, 100, 30);
        return f;
    });
    QTest::newRow("side by side in a row") << Builder([] {
        Fixture f{window({400, 300}), {}};
        auto* row = new QHBoxLayout(f.window.get());
        row->addWidget(field(QStringLiteral("name"), 0, f.window.get()));
        row->addWidget(button(QStringLiteral("go"), f.window.get()));
        return f;
    });
    QTest::newRow("a floating button over a list that scrolls its rows clear") << Builder([] {
        Fixture f{window({300, 300}), {}};
        auto* page = new QVBoxLayout(f.window.get());
        // Without margins the list fills the window, so the button's coordinates and those of the
        // rows can be compared directly.
        page->setContentsMargins(0, 0, 0, 0);
        // The content is 634 high and scrolls by about 334. At the end the last row, at 504 in the
        // content, stands at 170 to 220, clear of the button that starts at 230.
        auto* list = scrollArea(f.window.get(), {300, 300}, column(10, 80), Qt::ScrollBarAlwaysOff);
        page->addWidget(list);
        // Kept out of the layout so that it floats where it is put, and made after the list so
        // that it lies on top.
        button(QStringLiteral("fab"), f.window.get())->setGeometry(150, 230, 120, 56);
        return f;
    });
    // Scrolled to its end, the list still leaves its last two rows partly under the button.
    QTest::newRow("a floating button over a list without room after its last row") << Builder([] {
        Fixture f{window({300, 300}), {QStringLiteral("row8"), QStringLiteral("row9")}};
        auto* page = new QVBoxLayout(f.window.get());
        page->setContentsMargins(0, 0, 0, 0);
        // Without the extra room the list scrolls by only about 254. At its end row 9 stands at
        // 250 to 300 and row 8 at 194 to 244, both meeting the button's 230 to 286; row 7 ends at
        // 188 and is clear.
        auto* list = scrollArea(f.window.get(), {300, 300}, column(10, 0), Qt::ScrollBarAlwaysOff);
        page->addWidget(list);
        button(QStringLiteral("fab"), f.window.get())->setGeometry(150, 230, 120, 56);
        return f;
    });
    QTest::newRow("a floating button over rows that cannot scroll") << Builder([] {
        Fixture f{window({300, 300}), {QStringLiteral("row3")}};
        auto* page = new QVBoxLayout(f.window.get());
        page->setContentsMargins(0, 0, 0, 0);
        // Four rows take 4 * 50 + 3 * 6 = 218 of 300, so nothing scrolls. Row 3, from 168 to 218,
        // stays under the button at 180 to 236, while row 2 ends at 162.
        auto* list = scrollArea(f.window.get(), {300, 300}, column(4, 0), Qt::ScrollBarAlwaysOff);
        page->addWidget(list);
        button(QStringLiteral("fab"), f.window.get())->setGeometry(150, 180, 120, 56);
        return f;
    });
}

void TstLayoutChecks::covered()
{
    QFETCH(Builder, build);
    Fixture fixture = build();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QCOMPARE(coveredNames(fixture.window.get()), fixture.faulty);
}

// A list under a floating button: a row under it where the list cannot scroll on to bring it clear,
// at the list's end included, is named; a row the list scrolls on clear of it is not.
void TstLayoutChecks::underWhatFloats_data()
{
    QTest::addColumn<Builder>("build");
    // Puts a list over the whole window. Each case calls it before making its button, which keeps
    // the button above the list.
    const auto list = [](Fixture& f, int rows, int roomAfter) {
        auto* page = new QVBoxLayout(f.window.get());
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(
            scrollArea(f.window.get(), {300, 300}, column(rows, roomAfter), Qt::ScrollBarAlwaysOff));
    };
    QTest::newRow("rows that scroll on clear of the button, room after the last") << Builder([&list] {
        Fixture f{window({300, 300}), {}};
        list(f, 10, 80);
        button(QStringLiteral("fab"), f.window.get())->setGeometry(150, 230, 120, 56);
        return f;
    });
    QTest::newRow("the last rows under the button at the list's end") << Builder([&list] {
        Fixture f{window({300, 300}), {QStringLiteral("row8"), QStringLiteral("row9")}};
        list(f, 10, 0);
        button(QStringLiteral("fab"), f.window.get())->setGeometry(150, 230, 120, 56);
        return f;
    });
    QTest::newRow("a row under the button, the list too short to scroll") << Builder([&list] {
        Fixture f{window({300, 300}), {QStringLiteral("row3")}};
        list(f, 4, 0);
        // Placed at 180 and not at 230 as in the cases above: the rows end at 218, so a button at
        // 230 would touch none of them.
        button(QStringLiteral("fab"), f.window.get())->setGeometry(150, 180, 120, 56);
        return f;
    });
}

void TstLayoutChecks::underWhatFloats()
{
    QFETCH(Builder, build);
    Fixture fixture = build();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QStringList names;
    // Unlike coveredNames(), this keeps each name once, since a control may be reported more than
    // once.
    for (const UnderFloating& under :
         controlsUnderFloating(fixture.window.get(), floatingOver(fixture.window.get())))
        if (!names.contains(under.control->objectName()))
            names.append(under.control->objectName());
    // Sorted so that the order of discovery does not matter; the expected names must therefore be
    // in alphabetical order.
    names.sort();
    QCOMPARE(names, fixture.faulty);
}

// The fixture's window holds a widget named "snackbar" laid over its foot.
void TstLayoutChecks::underASnackbar_data()
{
    QTest::addColumn<Builder>("build");
    // Covers the full width from 250 to 300. Each case calls it last, so it is stacked above the
    // rest, and underASnackbar() finds it again by its object name.
    const auto snackbar = [](QWidget* window) {
        auto* over = new QWidget(window);
        over->setObjectName(QStringLiteral("snackbar"));
        over->setGeometry(0, 250, 400, 50);
        return over;
    };
    QTest::newRow("a button at the foot, a field above") << Builder([=] {
        // "save" spans 240 to 270 and reaches 20 under the snackbar; the field ends at 40. The
        // expected text has quotes because controlsUnder() returns descriptions, not bare object
        // names.
        Fixture f{window({400, 300}), {QStringLiteral("\"save\"")}};
        field(QStringLiteral("name"), 0, f.window.get())->setGeometry(10, 10, 200, 30);
        button(QStringLiteral("save"), f.window.get())->setGeometry(10, 240, 100, 30);
        snackbar(f.window.get());
        return f;
    });
    QTest::newRow("the last rows of a table") << Builder([=] {
        Fixture f{window({400, 300}), {QStringLiteral("row 5 of \"rows\"")}};
        auto* view = new QTableView(f.window.get());
        view->setObjectName(QStringLiteral("rows"));
        // With no frame and no headers, row n starts exactly at 50 * n. Row 4 ends at 250, where
        // the snackbar begins, so only row 5 lies under it; a header above would push row 4 under
        // it too.
        view->setFrameShape(QFrame::NoFrame);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(50);
        // Given the view as parent, because setModel() does not take ownership of a model.
        auto* model = new QStandardItemModel(6, 1, view);
        view->setModel(model);
        view->setGeometry(0, 0, 400, 300);
        snackbar(f.window.get());
        return f;
    });
    QTest::newRow("tabs at the foot, a text only shown beside them") << Builder([=] {
        Fixture f{window({400, 300}), {QStringLiteral("\"tabs\"")}};
        auto* tabs = new QTabBar(f.window.get());
        tabs->setObjectName(QStringLiteral("tabs"));
        tabs->addTab(QStringLiteral("Dîmes"));
        tabs->setGeometry(10, 260, 150, 30);
        auto* notes = new QPlainTextEdit(QStringLiteral("Lu seulement"), f.window.get());
        notes->setObjectName(QStringLiteral("notes"));
        // The text lies under the snackbar too, from 240 to 290, but being read-only it offers
        // nothing to operate and must not be named.
        notes->setReadOnly(true);
        // Both bars are turned off because a scroll bar counts as a control and would be named in
        // its own right.
        notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        notes->setGeometry(200, 240, 150, 50);
        snackbar(f.window.get());
        return f;
    });
    QTest::newRow("a field the kit counts whole, its label under") << Builder([=] {
        Fixture f{window({400, 300}), {QStringLiteral("\"boxed\"")}};
        auto* boxed = new QWidget(f.window.get());
        boxed->setObjectName(QStringLiteral("boxed"));
        // Makes the box count as one control. Its field ends at 230, above the snackbar, and only
        // the label, from 235 to 260, goes under; the box must still be named, and "amount" must
        // not.
        core::ui::markAsControl(boxed);
        boxed->setGeometry(10, 200, 200, 60);
        field(QStringLiteral("amount"), 0, boxed)->setGeometry(0, 0, 200, 30);
        (new QLabel(QStringLiteral("Montant"), boxed))->setGeometry(0, 35, 200, 25);
        snackbar(f.window.get());
        return f;
    });
    QTest::newRow("the scroll bar of a list, its rows out of view") << Builder([=] {
        Fixture f{window({400, 300}), {QStringLiteral("\"QScrollBar\"")}};
        auto* content = new QWidget;
        content->setMinimumHeight(1000);
        // At 600 in a view 300 high, the button is scrolled out of sight. It must not be named,
        // which leaves the scroll bar, expected under its class name.
        button(QStringLiteral("below"), content)->setGeometry(0, 600, 100, 30);
        scrollArea(f.window.get(), {400, 300}, content, Qt::ScrollBarAlwaysOff)
            ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        snackbar(f.window.get());
        return f;
    });
}

void TstLayoutChecks::underASnackbar()
{
    QFETCH(Builder, build);
    Fixture fixture = build();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    const auto* over = fixture.window->findChild<QWidget*>(QStringLiteral("snackbar"));
    QStringList names;
    // Drops the " [" and what follows it, so that only the control's description is compared. The
    // last " [" is the one sought, so an earlier one in a name is kept; with none, left(-1)
    // returns the whole text.
    for (const QString& under : controlsUnder(fixture.window.get(), over))
        names.append(under.left(under.lastIndexOf(QStringLiteral(" ["))));
    QCOMPARE(names, fixture.faulty);
}

// A label named `name` at `geometry` in `parent`.
template <typename Label> Label* placed(Label* label, const QString& name, QRect geometry)
{
    // The label takes exactly the rectangle given, with no layout to enlarge it, and comes back
    // with its own type.
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

void TstLayoutChecks::cutTexts_data()
{
    const QString sentence = QStringLiteral("Église Locale d'Emmaüs de la Nouvelle Alliance");
    const QString longWord = QStringLiteral("Rendez-vous:https://exemple.org/une/adresse/bien/trop/longue");
    QTest::addColumn<Builder>("build");
    QTest::newRow("a line wider than its label") << Builder([sentence] {
        Fixture f{window({400, 300}), {QStringLiteral("church")}};
        // Word wrap is off by default, so the sentence stays on one line, far wider than 120, and
        // is clipped without a sign.
        placed(new QLabel(sentence, f.window.get()), QStringLiteral("church"), {10, 10, 120, 30});
        return f;
    });
    QTest::newRow("the kit's elided label") << Builder([sentence] {
        Fixture f{window({400, 300}), {}};
        // Same text and rectangle as above, but a text shortened with an ellipsis is not a fault.
        placed(new core::ui::ElidedLabel(sentence, f.window.get()), QStringLiteral("church"),
               {10, 10, 120, 30});
        return f;
    });
    QTest::newRow("a wrapped text given one line of three") << Builder([sentence] {
        Fixture f{window({400, 300}), {QStringLiteral("failure")}};
        auto* label = new QLabel(sentence, f.window.get());
        label->setWordWrap(true);
        // The height is taken from the font's own metrics, so exactly one line fits whatever font
        // the machine has.
        placed(label, QStringLiteral("failure"), {10, 10, 120, label->fontMetrics().height()});
        return f;
    });
    QTest::newRow("a wrapped text given its lines") << Builder([sentence] {
        Fixture f{window({400, 300}), {}};
        auto* label = new QLabel(sentence, f.window.get());
        label->setWordWrap(true);
        // heightForWidth() gives the height the wrapped lines need at this width, so nothing is
        // cut.
        placed(label, QStringLiteral("failure"), {10, 10, 120, label->heightForWidth(120)});
        return f;
    });
    QTest::newRow("a word wider than a wrapped label") << Builder([longWord] {
        Fixture f{window({400, 300}), {QStringLiteral("theme")}};
        auto* label = new QLabel(longWord, f.window.get());
        label->setWordWrap(true);
        // The height suffices here, so the fault can only come from the width: plain word wrap
        // does not split a piece that is wider than the label.
        placed(label, QStringLiteral("theme"), {10, 10, 120, label->heightForWidth(120)});
        return f;
    });
    QTest::newRow("the same word in the kit's wrapping label") << Builder([longWord] {
        Fixture f{window({400, 300}), {}};
        auto* label = new core::ui::WrappingLabel(longWord, f.window.get());
        // The height is asked of this label itself, since it may break the word into more lines
        // than a QLabel would.
        placed(label, QStringLiteral("theme"), {10, 10, 120, label->heightForWidth(120)});
        return f;
    });
}

void TstLayoutChecks::cutTexts()
{
    QFETCH(Builder, build);
    Fixture fixture = build();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QStringList names;
    for (const CutText& cut : textsCutWithoutEllipsis(fixture.window.get()))
        names.append(cut.label->objectName());
    QCOMPARE(names, fixture.faulty);
}

void TstLayoutChecks::scrollBarsWithArrows_data()
{
    QTest::addColumn<Builder>("build");
    QTest::newRow("a form scrolling with the style's own bar") << Builder([] {
        Fixture f{window({300, 200}), {QStringLiteral("form")}};
        // Eight rows take 8 * 50 + 7 * 6 = 442 in a view 200 high, so the vertical bar must show.
        // The area gets a name because the test reports a bar by the area it belongs to.
        scrollArea(f.window.get(), {300, 200}, column(8, 0), Qt::ScrollBarAlwaysOff)
            ->setObjectName(QStringLiteral("form"));
        return f;
    });
    QTest::newRow("the same form with the kit's slim bar") << Builder([] {
        Fixture f{window({300, 200}), {}};
        QScrollArea* area = scrollArea(f.window.get(), {300, 200}, column(8, 0), Qt::ScrollBarAlwaysOff);
        area->setObjectName(QStringLiteral("form"));
        // A style sheet set on the area reaches its scroll bars as well. The rows still overflow,
        // so a bar is still there and only its look differs from the case above.
        area->setStyleSheet(core::ui::thinScrollBarStyle());
        return f;
    });
    QTest::newRow("a form with room for its rows") << Builder([] {
        Fixture f{window({300, 600}), {}};
        // Three rows take 162 of 600: no bar is needed, so there is none to report even in the
        // default style.
        scrollArea(f.window.get(), {300, 600}, column(3, 0), Qt::ScrollBarAlwaysOff)
            ->setObjectName(QStringLiteral("form"));
        return f;
    });
}

void TstLayoutChecks::scrollBarsWithArrows()
{
    QFETCH(Builder, build);
    Fixture fixture = build();
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QStringList names;
    // The leading :: picks the free function from the checks; without it the name would mean this
    // test slot, which takes no argument.
    for (const QScrollBar* bar : ::scrollBarsWithArrows(fixture.window.get()))
        names.append(bar->parentWidget()->parentWidget()->objectName());
    QCOMPARE(names, fixture.faulty);
}

// Supplies main() with the application object that widgets need, and runs every test slot.
QTEST_MAIN(TstLayoutChecks)
#include "tst_layout_checks.moc"
