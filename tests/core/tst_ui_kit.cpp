#include "core/Bounds.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"
#include "core/format/PlainText.h"
#include "core/platform/FilePicker.h"
#include "core/platform/ImagePicker.h"
#include "core/platform/Printer.h"
#include "core/ui/AlertCard.h"
#include "core/ui/CardGrid.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/ControlKind.h"
#include "core/ui/Controls.h"
#include "core/ui/DatePicker.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/FocusRules.h"
#include "core/ui/FormLook.h"
#include "core/ui/FormRules.h"
#include "core/ui/LatestRequest.h"
#include "core/ui/LoadProgress.h"
#include "core/ui/LoadView.h"
#include "core/ui/LogoutDialog.h"
#include "core/ui/MultiLineField.h"
#include "core/ui/Navigator.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/PickerField.h"
#include "core/ui/PieChart.h"
#include "core/ui/Progress.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/RowScope.h"
#include "core/ui/SearchDebounce.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/StaggeredColumn.h"
#include "core/ui/SuccessDialog.h"
#include "core/ui/Theme.h"
#include "core/ui/TimePicker.h"
#include "core/ui/WindowLayers.h"
#include "core/ui/WrappingText.h"
#include "core/ui/YearPicker.h"

#include "support/ChoiceListLook.h"
#include "support/FieldLook.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A field as the validation table sees it, with the message of an earlier run under it.
struct Field {
    QString value;
    QString error = QStringLiteral("stale");
    QString text() const { return value; }
    void setErrorText(const QString& e) { error = e; }
};

} // namespace

namespace {

// A turn of the mouse wheel over the middle of `field`, as the window system delivers it: to the
// widget under the pointer, then on to its parents while none takes it. `notches` > 0 turns away from
// the user (up).
void turnWheel(QWidget* field, int notches)
{
    const QPoint middle = field->rect().center();
    QWidget* under = field->childAt(middle);
    QWidget* target = under ? under : field;
    const QPoint local = target->mapFrom(field, middle);
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

// A window built as the program's are: the route stack over it all, a shell on it with its side menu
// and its page area (a stack of pages, marked for snackbars), and the window's snackbar host.
struct SnackbarScene {
    std::unique_ptr<QWidget> window;
    core::ui::Navigator* navigator = nullptr;
    QStackedWidget* pages = nullptr;
    core::ui::SnackbarHost* host = nullptr;
    // Set by a case: what gives up room (the page, the pushed page, the dialog's content), a host of
    // a form's own, and what the page does once its snackbar shows (in the same turn).
    QWidget* content = nullptr;
    QPointer<core::ui::SnackbarHost> ownHost;
    std::function<void()> afterShow;

    explicit SnackbarScene(QSize size) : window(std::make_unique<QWidget>())
    {
        window->resize(size);
        auto* stack = new QVBoxLayout(window.get());
        stack->setContentsMargins(0, 0, 0, 0);
        navigator = new core::ui::Navigator(window.get());
        stack->addWidget(navigator);
        auto* shell = new QWidget;
        auto* row = new QHBoxLayout(shell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* menu = new QWidget(shell);
        menu->setFixedWidth(250);
        auto* logout = new QPushButton(QStringLiteral("Déconnexion"), menu);
        logout->setGeometry(16, size.height() - 56, 200, 40);
        row->addWidget(menu);
        pages = new QStackedWidget(shell);
        core::ui::SnackbarHost::showOver(pages);
        row->addWidget(pages, 1);
        navigator->push(shell);
        host = new core::ui::SnackbarHost(window.get());
        window->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window.get());
    }
    void showPage(QWidget* page)
    {
        pages->addWidget(page);
        pages->setCurrentWidget(page);
        content = page;
    }
};
using SnackbarCase = std::function<void(SnackbarScene&)>;

// A scroll area showing `content` whole across, scrolled to its end once laid out.
QScrollArea* scrolledToItsEnd(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    QTimer::singleShot(0, area,
                       [area] { area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum()); });
    return area;
}

// A column of `count` labelled fields.
QWidget* fields(int count)
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    for (int i = 0; i < count; ++i) {
        column->addWidget(new QLabel(QStringLiteral("Champ %1").arg(i + 1)));
        column->addWidget(new QLineEdit);
    }
    return form;
}

QWidget* buttonRow(const QStringList& names)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addStretch(1);
    for (const QString& name : names)
        layout->addWidget(new QPushButton(name));
    return row;
}

// The dues list: a card over a table of 862 rows, ten a page, its pager "1–10 sur 862" below it, the
// whole page scrolling and scrolled to its end.
void pagerInAScrolledPage(SnackbarScene& scene)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* filters = new QLabel(QStringLiteral("Filtres"));
    filters->setMinimumHeight(360);
    column->addWidget(filters);
    auto* model = new QStandardItemModel(862, 2, content);
    for (int row = 0; row < 862; ++row)
        model->setItem(row, 0, new QStandardItem(QStringLiteral("Jeune %1").arg(row)));
    auto* table = new core::ui::PaginatedTable(content);
    table->setColumns({{QStringLiteral("Nom Jeune"), 2}, {QStringLiteral("Actions"), 0, 56}});
    table->setRowsPerPage(10);
    table->setShowFirstLastButtons(true);
    table->setModel(model);
    table->setCellWidgetFactory([](int, int column, QWidget* parent) -> QWidget* {
        return column == 1 ? new QToolButton(parent) : nullptr;
    });
    column->addWidget(table);
    scene.showPage(scrolledToItsEnd(content));
}

// The member list: a table of 40 rows that scrolls, a bin on every row, scrolled to its end.
void tableThatScrolls(SnackbarScene& scene)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* search = new QLineEdit(page);
    column->addWidget(search);
    auto* view = new QTableView(page);
    auto* model = new QStandardItemModel(40, 2, view);
    view->setModel(model);
    for (int row = 0; row < 40; ++row) {
        model->setItem(row, 0, new QStandardItem(QStringLiteral("Fidèle %1").arg(row)));
        view->setIndexWidget(model->index(row, 1), new QToolButton);
    }
    column->addWidget(view, 1);
    scene.showPage(page);
    QTimer::singleShot(0, view, [view] { view->scrollToBottom(); });
}

// The cell form: a page pushed over the shell, its card and its "Quitter" at the end of a scroll.
void pushedFormThatScrolls(SnackbarScene& scene)
{
    auto* card = fields(8);
    card->layout()->addWidget(buttonRow({QStringLiteral("Quitter"), QStringLiteral("Enregistrer")}));
    QWidget* page = scrolledToItsEnd(card);
    scene.navigator->push(page);
    scene.content = page;
}

// A page that keeps its floating "Ajouter Membre" in its lower corner, wherever its foot is.
class PageWithFloatingAdd : public QWidget {
public:
    QPushButton* add = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        add->move(width() - add->width() - 24, height() - add->height() - 24);
        add->raise();
    }
};

// The bureau list: `members` cards with their bins, low on the page, under its floating "Ajouter Membre";
// with `ownRoom`, the list keeps room of its own beneath its last card. Kept at its end, as a user
// scrolls to the last card.
void cardsUnderAFloatingAdd(SnackbarScene& scene, int members, bool ownRoom)
{
    auto* page = new PageWithFloatingAdd;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* cards = new QWidget;
    auto* list = new QVBoxLayout(cards);
    list->addStretch(1);
    for (int member = 1; member <= members; ++member) {
        auto* card = new QWidget(cards);
        card->setFixedHeight(80);
        auto* row = new QHBoxLayout(card);
        row->addWidget(new QLabel(QStringLiteral("Membre %1").arg(member), card), 1);
        auto* bin = new QToolButton(card);
        bin->setText(QStringLiteral("Supprimer"));
        row->addWidget(bin);
        list->addWidget(card);
    }
    page->add = new QPushButton(QStringLiteral("Ajouter Membre"), page);
    page->add->resize(180, 52);
    if (ownRoom)
        list->addSpacing(page->add->height() + 24);
    auto* area = new QScrollArea(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(cards);
    QObject::connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, area,
                     [area](int, int end) { area->verticalScrollBar()->setValue(end); });
    column->addWidget(area);
    core::ui::keepClearOfSnackbars({page->add});
    scene.showPage(page);
}

// The foot is free for a snackbar, but the button risen above it would lie over the last bin.
void shortListUnderAFloatingAdd(SnackbarScene& scene)
{
    cardsUnderAFloatingAdd(scene, 4, true);
}

// The page keeps no room of its own: the button would lie over the last bin, where the list ends.
void shortListWithoutRoomUnderAFloatingAdd(SnackbarScene& scene)
{
    cardsUnderAFloatingAdd(scene, 5, false);
}

// A list longer than the page: at each scroll position some bin would pass under the button.
void longListUnderAFloatingAdd(SnackbarScene& scene)
{
    cardsUnderAFloatingAdd(scene, 14, false);
}

// The bureau list failed: its failure view, "Réessayer" low on the page under a header card, comes in
// place of the list in the same turn as the failure's snackbar.
void failureViewShownWithItsMessage(SnackbarScene& scene)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* header = new QLabel(QStringLiteral("Membres du Bureau"), page);
    header->setMinimumHeight(scene.window->height() - 220);
    column->addWidget(header);
    auto* view = new QStackedWidget(page);
    view->addWidget(new QLabel(QStringLiteral("Chargement…")));
    auto* failure = new QWidget;
    auto* failureColumn = new QVBoxLayout(failure);
    failureColumn->addStretch(1);
    failureColumn->addWidget(new QLabel(QStringLiteral("Une erreur s'est produite.")));
    failureColumn->addWidget(new QPushButton(QStringLiteral("Réessayer")), 0, Qt::AlignCenter);
    view->addWidget(failure);
    column->addWidget(view, 1);
    scene.showPage(page);
    scene.afterShow = [view, failure] { view->setCurrentWidget(failure); };
}

// The attendance sheets: the page's title, a date filter (a field of the kit, its label above the
// line typed on) and the sheets' cards scrolling below it.
void dateFilterOverScrollingCards(SnackbarScene& scene)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("Activités de Présence"));
    title->setMinimumHeight(80);
    column->addWidget(title);
    column->addWidget(new core::ui::FilledTextField(
        QStringLiteral("Date de début"), QStringLiteral("calendar_today"), core::ui::FieldStyle{}));
    auto* cards = new QWidget;
    auto* cardColumn = new QVBoxLayout(cards);
    for (int i = 0; i < 30; ++i)
        cardColumn->addWidget(new QPushButton(QStringLiteral("Voir la fiche %1").arg(i + 1)));
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setWidget(cards);
    column->addWidget(area, 1);
    scene.showPage(page);
}

// Tabs at the foot of a page, beside a boxed field of the page's own that the kit is told is one
// control (its line is looked at with it): the snackbar rises above both.
void tabsAndAMarkedFieldAtTheFoot(SnackbarScene& scene)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    auto* foot = new QHBoxLayout;
    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("Dîmes"));
    tabs->addTab(QStringLiteral("Offrandes"));
    foot->addWidget(tabs);
    auto* boxed = new QWidget;
    core::ui::markAsControl(boxed);
    auto* line = new QVBoxLayout(boxed);
    line->addWidget(new QLabel(QStringLiteral("Montant")));
    line->addWidget(new QLineEdit);
    foot->addWidget(boxed);
    column->addLayout(foot);
    scene.showPage(page);
}

// A form that would take more height than any window gives it.
class TallForm : public QWidget {
public:
    QSize sizeHint() const override { return {560, 2000}; }
};

// A form dialog as tall as a window of 800x600 lets it be: its title, then its fields, and its
// buttons either at the end of the fields' scroll or below it.
QWidget* tallDialogForm(bool buttonsScroll)
{
    auto* form = new TallForm;
    auto* column = new QVBoxLayout(form);
    column->addWidget(new QLabel(QStringLiteral("Nouveau membre du bureau")));
    QWidget* body = fields(12);
    QWidget* buttons =
        buttonRow({QStringLiteral("Annuler et revenir"), QStringLiteral("Enregistrer le Membre")});
    if (buttonsScroll)
        body->layout()->addWidget(buttons);
    column->addWidget(scrolledToItsEnd(body), 1);
    if (!buttonsScroll)
        column->addWidget(buttons);
    return form;
}

void dialogWithButtonsInItsScroll(SnackbarScene& scene)
{
    QWidget* form = tallDialogForm(true);
    core::ui::OverlayDialog::show(scene.window.get(), form);
    scene.content = form;
}

void dialogWithButtonsUnderItsScroll(SnackbarScene& scene)
{
    QWidget* form = tallDialogForm(false);
    core::ui::OverlayDialog::show(scene.window.get(), form);
    scene.content = form;
}

// The bureau member entry: a form given the window's height less 40, its fields and buttons
// scrolling inside it.
void dialogSizedAfterTheWindow(SnackbarScene& scene)
{
    QWidget* form = tallDialogForm(true);
    form->setFixedHeight(scene.window->height() - 40);
    core::ui::OverlayDialog::show(scene.window.get(), form);
    scene.content = form;
}

// The meeting entry: its messages show in its own snackbar area, at the foot of the form.
void dialogWithItsOwnSnackbars(SnackbarScene& scene)
{
    QWidget* form = tallDialogForm(false);
    form->setFixedHeight(500);
    scene.ownHost = core::ui::SnackbarHost::inside(form);
    core::ui::OverlayDialog::show(scene.window.get(), form);
    scene.content = form;
}

// The meeting entry pushed as a page of the route stack with a snackbar area of its own: the room
// is made inside its margins, its snackbars staying at its foot below what it holds.
void pushedPageWithItsOwnSnackbars(SnackbarScene& scene)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* card = fields(8);
    card->layout()->addWidget(buttonRow({QStringLiteral("Enregistrer la réunion")}));
    column->addWidget(scrolledToItsEnd(card));
    scene.ownHost = core::ui::SnackbarHost::inside(page);
    scene.navigator->push(page);
    scene.content = page;
}

// The youth meeting entry: the same, its save button floating over the form at its foot.
void dialogWithItsOwnSnackbarsAndAFloatingSave(SnackbarScene& scene)
{
    dialogWithItsOwnSnackbars(scene);
    auto* save = new QPushButton(QStringLiteral("Enregistrer la réunion"), scene.content);
    save->setGeometry(200, scene.content->height() - 56, 200, 40);
    save->show();
    new QObject(save); // its busy ring
    core::ui::keepClearOfSnackbars({save});
}

} // namespace

Q_DECLARE_METATYPE(SnackbarCase)
using WidgetMaker = std::function<QWidget*(QWidget* parent)>;
Q_DECLARE_METATYPE(WidgetMaker)
Q_DECLARE_METATYPE(core::ui::ChoiceFieldLook)

// A small form for the focus rules, built as `kind` says: a back arrow in a bar ("back"), the fields
// "nom" and "prenom" (and "montant", "date" where named), and "save". Its controls are made in
// another order than they are drawn, as some forms do.
QWidget* focusFixture(const QString& kind)
{
    auto* form = new QWidget;
    form->setFixedSize(420, 360);
    auto* column = new QVBoxLayout(form);
    auto* bar = new QWidget(form);
    auto* barRow = new QHBoxLayout(bar);
    auto* save = new QPushButton(QStringLiteral("Enregistrer"), bar);
    save->setObjectName(QStringLiteral("save"));
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("back"));
    back->setFocusPolicy(Qt::StrongFocus);
    barRow->addWidget(back);
    barRow->addStretch(1);
    column->addWidget(bar);
    QWidget* body = new QWidget(form);
    body->setObjectName(QStringLiteral("body"));
    QScrollArea* scroll = nullptr;
    if (kind == QLatin1String("scrolled")) {
        scroll = new QScrollArea(form);
        scroll->setObjectName(QStringLiteral("scroll"));
        scroll->setWidgetResizable(true);
        scroll->setFixedHeight(120);
        scroll->setWidget(body);
        column->addWidget(scroll);
    } else {
        column->addWidget(body);
    }
    auto* fields = new QVBoxLayout(body);
    if (kind == QLatin1String("saveInTheBar")) {
        save->setParent(bar);
        barRow->addWidget(save);
    } else {
        save->setParent(body);
    }
    auto* montant = new QLineEdit(body);
    montant->setObjectName(QStringLiteral("montant"));
    auto* prenom = new QLineEdit(body);
    prenom->setObjectName(QStringLiteral("prenom"));
    auto* nom = new QLineEdit(body);
    nom->setObjectName(QStringLiteral("nom"));
    if (kind == QLatin1String("pickerFirst")) {
        auto* date = new QLineEdit(body);
        date->setObjectName(QStringLiteral("date"));
        new core::ui::CustomPickerField(date, date, [] {});
        fields->addWidget(date);
    }
    if (kind == QLatin1String("sideBySide")) {
        auto* row = new QHBoxLayout;
        row->addWidget(nom);
        row->addWidget(prenom);
        fields->addLayout(row);
    } else {
        fields->addWidget(nom);
        if (kind != QLatin1String("pickerFirst"))
            fields->addWidget(prenom);
    }
    if (kind == QLatin1String("pickerFirst"))
        prenom->hide();
    if (kind == QLatin1String("sideBySide") || kind == QLatin1String("scrolled")) {
        if (kind == QLatin1String("scrolled"))
            fields->addSpacing(200);
        fields->addWidget(montant);
    } else {
        montant->hide();
    }
    if (kind != QLatin1String("saveInTheBar")) {
        if (scroll)
            column->addWidget(save);
        else
            fields->addWidget(save);
    }
    return form;
}

class TestUiKit : public QObject {
    Q_OBJECT

private slots:
    // A grid of cards in a scroll area keeps the kit's rule for lists: Tab goes through every card's
    // buttons in the cards' order, each card coming wholly into the view whichever of its buttons
    // takes the focus (a card's top button alone in view leaves its bottom one out of sight), then out
    // of the grid; Shift+Tab comes back to the last card's last button, whole in view.
    void cardGridTabBringsEachCardWhole()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* before = new QPushButton(QStringLiteral("before"), &window);
        column->addWidget(before);
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // As the kit's rules make every view that scrolls: no stop of Tab of its own.
        scroll->setFocusPolicy(Qt::NoFocus);
        column->addWidget(scroll, 1);
        core::ui::CardGridLook look;
        look.maxCellWidth = 300;
        look.gap = 10;
        look.margin = 8;
        look.aspect = 300.0 / 180;
        auto* grid = new core::ui::CardGrid(look);
        scroll->setWidget(grid);
        constexpr int kCards = 9;
        QList<QWidget*> cards;
        QStringList expected;
        for (int i = 0; i < kCards; ++i) {
            auto* card = new QWidget;
            card->setObjectName(QString::number(i));
            auto* parts = new QVBoxLayout(card);
            for (const QString& name : {QStringLiteral("edit"), QStringLiteral("delete")}) {
                auto* button = new QPushButton(name);
                button->setObjectName(name);
                parts->addWidget(button);
                if (name == QStringLiteral("edit"))
                    parts->addStretch(1);
                expected << QStringLiteral("%1 %2").arg(i).arg(name);
            }
            cards.append(card);
        }
        grid->setCards(cards);
        auto* after = new QPushButton(QStringLiteral("after"), &window);
        column->addWidget(after);
        window.resize(320, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PageDriver::settle();
        QCOMPARE(grid->columnsFor(grid->width()), 1);

        const auto wholeInView = [scroll](const QWidget* widget) {
            return scroll->viewport()->rect().contains(
                QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size()));
        };
        before->setFocus(Qt::OtherFocusReason);
        QStringList reached;
        for (int tabs = 0; tabs <= expected.size(); ++tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            PageDriver::settle();
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !grid->isAncestorOf(focus))
                break;
            QWidget* card = focus->parentWidget();
            const QString stop = card->objectName() + QLatin1Char(' ') + focus->objectName();
            QVERIFY2(wholeInView(card), qPrintable(stop + QStringLiteral(": its card is not whole in view")));
            reached << stop;
        }
        QCOMPARE(reached, expected);
        QCOMPARE(QApplication::focusWidget(), after);
        QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        PageDriver::settle();
        QCOMPARE(QApplication::focusWidget(), cards.last()->findChild<QWidget*>(QStringLiteral("delete")));
        QVERIFY(wholeInView(cards.last()));
    }

    // A column of cards built as they come into view: each row as high as its own card asks (three
    // heights here), and Tab goes through every card's button, those not built yet included, each card
    // coming wholly into the view, then out of the column.
    void staggeredColumnRowsAndTab()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus);
        column->addWidget(scroll, 1);
        auto* cards = new core::ui::StaggeredColumn(0);
        scroll->setWidget(cards);
        auto* after = new QPushButton(QStringLiteral("after"), &window);
        column->addWidget(after);
        constexpr int kRows = 40;
        int built = 0;
        cards->setRows(kRows, [&built](int row) {
            ++built;
            auto* card = new QWidget;
            card->setObjectName(QString::number(row));
            auto* parts = new QVBoxLayout(card);
            auto* text = new QLabel(QStringLiteral("ligne\n").repeated(1 + row % 3).trimmed());
            parts->addWidget(text);
            auto* button = new QPushButton(QStringLiteral("act"));
            button->setObjectName(QStringLiteral("act"));
            parts->addWidget(button);
            return card;
        });
        window.resize(320, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PageDriver::settle();
        QVERIFY(built < kRows);
        for (QWidget* card : cards->cards())
            QCOMPARE(card->height(), card->sizeHint().height());
        const QList<QWidget*> first = cards->cards();
        QVERIFY(first.size() >= 3);
        QVERIFY(first.at(1)->height() > first.at(0)->height());
        QVERIFY(first.at(2)->y() > first.at(1)->geometry().bottom());

        first.first()->findChild<QWidget*>(QStringLiteral("act"))->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (int tabs = 0; tabs <= kRows; ++tabs) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !cards->isAncestorOf(focus))
                break;
            QWidget* card = focus->parentWidget();
            QVERIFY2(scroll->viewport()->rect().contains(
                         QRect(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size())),
                     qPrintable(card->objectName()));
            QCOMPARE(card->height(), card->sizeHint().height());
            reached << card->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
            PageDriver::settle();
        }
        QCOMPARE(reached.size(), kRows);
        QCOMPARE(reached.last(), QString::number(kRows - 1));
        QCOMPARE(QApplication::focusWidget(), after);
    }

    void latestRequestAppliesOnlyTheLastReply()
    {
        core::ui::LatestRequest guard;
        QVERIFY(!guard.isLoading());
        const quint64 first = guard.start();
        const quint64 second = guard.start();
        // The first reply comes back last but too late: dropped, and the page still loads.
        QVERIFY(!guard.finish(first));
        QVERIFY(guard.isLoading());
        QVERIFY(guard.finish(second));
        QVERIFY(!guard.isLoading());
        // A reply of a load dropped by cancel() applies no more.
        const quint64 third = guard.start();
        guard.cancel();
        QVERIFY(!guard.isLoading());
        QVERIFY(!guard.isLatest(third));
    }

    void searchDebounceFiresOnceAfterTheLastKeystroke()
    {
        constexpr int kWait = 400;
        core::ui::SearchDebounce debounce;
        debounce.setInterval(kWait);
        QSignalSpy fired(&debounce, &QTimer::timeout);
        debounce.start();
        for (int i = 0; i < 4; ++i) {
            // Part of the wait goes by (a keystroke's rhythm, read from the timer, not slept)...
            QTRY_VERIFY(debounce.remainingTime() < kWait * 3 / 4);
            QCOMPARE(fired.count(), 0);
            // ... and the next keystroke starts the whole wait again.
            debounce.start();
            QVERIFY2(debounce.remainingTime() > kWait * 3 / 4,
                     qPrintable(QString::number(debounce.remainingTime())));
        }
        QCOMPARE(fired.count(), 0);
        QTRY_COMPARE(fired.count(), 1);
        // Once fired, nothing more is due: a single shot, not a repeating timer.
        QVERIFY(debounce.isSingleShot());
        QVERIFY(!debounce.isActive());
        QCOMPARE(fired.count(), 1);
    }

    // The pause is never cut short, wherever the clock stands when the keystroke comes: a coarse
    // timer ends some of them up to a twentieth early.
    void searchDebounceNeverEndsEarly()
    {
        constexpr int kWait = 200;
        core::ui::SearchDebounce debounce;
        debounce.setInterval(kWait);
        for (int phase = 0; phase < 10; ++phase) {
            QElapsedTimer sinceKeystroke;
            bool fired = false;
            const auto connection = connect(&debounce, &QTimer::timeout, this, [&] {
                fired = true;
                QVERIFY2(sinceKeystroke.elapsed() >= kWait,
                         qPrintable(QString::number(sinceKeystroke.elapsed())));
            });
            sinceKeystroke.start();
            debounce.start();
            QTRY_VERIFY(fired);
            disconnect(connection);
            // The next keystroke comes at another point of the clock's round.
            QTest::qWait(23);
        }
    }

    void loadViewShowsEachStateAndAsksForRetry()
    {
        core::ui::LoadViewLook look;
        look.failureName = QStringLiteral("failure");
        auto* content = new QWidget;
        auto* empty = new QWidget;
        core::ui::LoadView view(look);
        view.setContent(content);
        view.setEmpty(empty);
        QSignalSpy retried(&view, &core::ui::LoadView::retryRequested);

        view.showLoading();
        QCOMPARE(view.currentWidget(), view.loadingView());
        view.showFailure(QStringLiteral("<b>Erreur</b>"));
        QCOMPARE(view.currentWidget()->objectName(), QStringLiteral("failure"));
        // Error texts come from the backend: shown as written.
        QCOMPARE(view.failureLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(view.failureLabel()->text(), QStringLiteral("<b>Erreur</b>"));
        QCOMPARE(view.retryButton()->text(), QStringLiteral("Réessayer"));
        view.retryButton()->click();
        QCOMPARE(retried.count(), 1);
        view.showEmpty();
        QCOMPARE(view.currentWidget(), empty);
        view.showContent();
        QCOMPARE(view.currentWidget(), content);
    }

    // A page gives its own loading view (placeholder cards, say); with negative gaps the failure's
    // icon, text and button sit the layout's spacing apart, and a text in a row stays centred when
    // narrower than the view.
    void loadViewTakesThePagesLoadingViewAndLeavesOutNegativeGaps()
    {
        core::ui::LoadViewLook look;
        QWidget* cards = nullptr;
        look.loadingView = [&cards](QWidget* parent) { return cards = new QWidget(parent); };
        look.failureSpacing = 5;
        look.iconGap = -1;
        look.retryGap = -1;
        look.failureTextInRow = true;
        core::ui::LoadView view(look);
        view.resize(400, 400);
        view.showLoading();
        QVERIFY(cards);
        QCOMPARE(view.currentWidget(), cards);
        QCOMPARE(cards->parentWidget(), &view);

        view.failureLabel()->setMaximumWidth(100);
        view.showFailure(QStringLiteral("Erreur"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect icon = view.failureIcon()->geometry();
        const QRect text = view.failureLabel()->geometry();
        const QRect retry = view.retryButton()->geometry();
        QCOMPARE(text.top() - icon.bottom() - 1, 5);
        QCOMPARE(retry.top() - text.bottom() - 1, 5);
        QCOMPARE(text.width(), 100);
        QVERIFY(qAbs(text.center().x() - view.failureView()->rect().center().x()) <= 1);
    }

    void boundKeepsToItsRangeAndGivesItsLowEndWhenTheRangeIsEmpty_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("kept");
        QTest::newRow("inside") << 0 << 5 << 10 << 5;
        QTest::newRow("below") << 0 << -3 << 10 << 0;
        QTest::newRow("above") << 0 << 12 << 10 << 10;
        QTest::newRow("one value") << 4 << 9 << 4 << 4;
        // A least height above the greatest, a view not yet placed (-1 high), a count of none (0 - 1).
        QTest::newRow("crossed, value between") << 80 << 60 << 40 << 80;
        QTest::newRow("crossed, value above both") << 80 << 100 << 40 << 80;
        QTest::newRow("crossed, value below both") << 0 << -5 << -1 << 0;
    }

    void boundKeepsToItsRangeAndGivesItsLowEndWhenTheRangeIsEmpty()
    {
        QFETCH(int, low);
        QFETCH(int, value);
        QFETCH(int, high);
        QFETCH(int, kept);
        QCOMPARE(core::bounded(low, value, high), kept);
        QCOMPARE(core::bounded(qreal(low), qreal(value), qreal(high)), qreal(kept));
    }

    // A view shown at its own height whose least height is above its greatest (its layout asks for
    // more than its page allows it) is asked for at its least height, as Qt lays it out.
    void loadViewAsksTheLeastHeightOfAViewThatCannotHaveIt()
    {
        core::ui::LoadViewLook look;
        look.heightOfShownView = true;
        core::ui::LoadView view(look);
        auto* content = new QWidget;
        content->setMaximumHeight(40);
        content->setMinimumHeight(80);
        view.setContent(content);
        view.showContent();
        QCOMPARE(view.sizeHint().height(), 80);
        QCOMPARE(view.minimumSizeHint().height(), 80);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(content->height(), 80);
    }

    // A long load tells how much has come, under the ring and its words; a short one says nothing, and
    // the next load starts without the last one's figure.
    void loadProgressShowsTheMegabytesReceived()
    {
        const qint64 mb = 1024 * 1024;
        QCOMPARE(core::ui::receivedText(12 * mb + mb / 2, -1), QStringLiteral("12,5 Mo reçus"));
        QCOMPARE(core::ui::receivedText(15 * mb, 75 * mb),
                 QStringLiteral("15,0 Mo reçus sur 75,0 Mo (20\u00A0%)"));

        core::ui::LoadViewLook look;
        look.loadingText = QStringLiteral("Chargement...");
        core::ui::LoadView view(look);
        view.showLoading();
        view.show();
        core::ui::showLoadProgress(&view, mb / 2, -1);
        QVERIFY(!view.findChild<QLabel*>(QStringLiteral("loadingProgress")));
        core::ui::showLoadProgress(&view, 3 * mb, -1);
        auto* line = view.findChild<QLabel*>(QStringLiteral("loadingProgress"));
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("3,0 Mo reçus"));
        QVERIFY(view.loadingView()->isAncestorOf(line));

        view.showFailure(QStringLiteral("Erreur"));
        view.showLoading();
        QVERIFY(!line->isVisible());
    }

    void confirmThenRunKeepsTheDialogOpenAndDisabledWhileTheActionRuns()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const core::ui::AlertSpec alert =
            core::ui::deleteConfirmation({.barrierDismissible = false, .deleteFill = Qt::red});

        int runs = 0;
        core::ui::CloseConfirmation close;
        std::optional<QVariant> result;
        core::ui::OverlayDialog* dialog = core::ui::confirmThenRun(&window, alert, [&](const auto& done) {
            ++runs;
            close = done;
        });
        QPointer<core::ui::OverlayDialog> open(dialog);
        auto* supprimer = dialog->findChild<QPushButton*>(QStringLiteral("confirmerSuppression"));
        auto* annuler = dialog->findChild<QPushButton*>(QStringLiteral("annulerSuppression"));
        QVERIFY(supprimer && annuler);
        QTest::mouseClick(supprimer, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(!supprimer->isEnabled());
        QVERIFY(!annuler->isEnabled());
        // A second click while the action runs starts nothing.
        QTest::mouseClick(supprimer, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(open && !open->isFinished());
        close(true);
        QVERIFY(!open || open->isFinished());
        // Closing again once the dialog is gone is harmless.
        QTRY_VERIFY(!open);
        close(false);
    }

    void confirmThenRunCancelRunsNothing()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const core::ui::AlertSpec alert = core::ui::deleteConfirmation({.deleteFill = Qt::red});
        bool ran = false;
        bool cancelled = false;
        core::ui::OverlayDialog* dialog = core::ui::confirmThenRun(
            &window, alert, [&](const auto&) { ran = true; }, [&] { cancelled = true; });
        QPointer<core::ui::OverlayDialog> open(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("annulerSuppression")),
                          Qt::LeftButton);
        QVERIFY(cancelled);
        QVERIFY(!ran);
        QTRY_VERIFY(!open);
    }

    // What a page is told after a failed write: its own words, except where the client's replace
    // them, and the list read again only when the write may have been carried out all the same.
    void reportWriteWordsAFailureAndReloadsOnlyWhenItMayHaveBeenDone_data()
    {
        QTest::addColumn<int>("kind"); // core::ProblemKind
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<bool>("redirectRefused");
        QTest::addColumn<bool>("deletion");
        QTest::addColumn<bool>("wordsRefusedRedirect");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("reloaded");
        const int transport = int(core::ProblemKind::Transport);
        const int refused = int(core::ProblemKind::Refused);
        const int status = int(core::ProblemKind::Status);
        const QString page = QStringLiteral("Le texte de la page");
        QTest::newRow("refused") << refused << false << false << true << true << page << false;
        QTest::newRow("status") << status << false << false << false << true << page << false;
        QTest::newRow("line down") << transport << false << false << true << true << page << false;
        QTest::newRow("deletion timed out")
            << transport << true << false << true << true << core::timedOutDeleteText() << true;
        QTest::newRow("save timed out")
            << transport << true << false << false << true << core::timedOutWriteText() << true;
        QTest::newRow("redirect refused")
            << transport << false << true << true << true << core::refusedWriteRedirectText() << false;
        QTest::newRow("redirect refused, page's words")
            << transport << false << true << false << false << page << false;
        QTest::newRow("timed out, page's words for a redirect")
            << transport << true << false << true << false << core::timedOutDeleteText() << true;
    }

    void reportWriteWordsAFailureAndReloadsOnlyWhenItMayHaveBeenDone()
    {
        QFETCH(int, kind);
        QFETCH(bool, timedOut);
        QFETCH(bool, redirectRefused);
        QFETCH(bool, deletion);
        QFETCH(bool, wordsRefusedRedirect);
        QFETCH(QString, said);
        QFETCH(bool, reloaded);
        core::Problem problem;
        problem.kind = core::ProblemKind(kind);
        problem.failure = core::Failure::Connection;
        problem.timedOut = timedOut;
        problem.redirectRefused = redirectRefused;
        QStringList told;
        int reloads = 0;
        int unchanged = 0;
        core::ui::reportWrite<core::Accepted>(
            problem,
            {
                .kind = deletion ? core::ui::WriteKind::Deletion : core::ui::WriteKind::Save,
                .succeeded = [&](const core::Accepted&) { told << QStringLiteral("succès"); },
                .failureText = [](const core::Problem&) { return QStringLiteral("Le texte de la page"); },
                .sayFailure = [&](const QString& text, const core::Problem&) { told << text; },
                .reload = [&] { ++reloads; },
                .unchanged = [&] { ++unchanged; },
                .wordsRefusedRedirect = wordsRefusedRedirect,
            });
        QCOMPARE(told, QStringList{said});
        QCOMPARE(reloads, reloaded ? 1 : 0);
        QCOMPARE(unchanged, reloaded ? 0 : 1);
    }

    // A confirmed write closes its question once the request has ended, then says what became of
    // it: a success in the page's words, a time-out with the list read again.
    void confirmWriteClosesThenSaysWhatBecameOfTheWrite()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const core::ui::AlertSpec alert = core::ui::deleteConfirmation({.deleteFill = Qt::red});
        for (const bool succeeds : {true, false}) {
            std::function<void(const core::Outcome<QString>&)> reply;
            QStringList told;
            int reloads = 0;
            QPointer<core::ui::OverlayDialog> dialog;
            dialog = core::ui::confirmWrite<QString>(
                &window, alert, [&](auto done) { reply = std::move(done); },
                {
                    .succeeded =
                        [&](const QString& message) {
                            QVERIFY(!dialog || dialog->isFinished());
                            told << message;
                        },
                    .failureText = [](const core::Problem&) { return QStringLiteral("Échec"); },
                    .sayFailure =
                        [&](const QString& text, const core::Problem&) {
                            QVERIFY(!dialog || dialog->isFinished());
                            told << text;
                        },
                    .reload = [&] { ++reloads; },
                });
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmerSuppression")),
                              Qt::LeftButton);
            QVERIFY(reply);
            QVERIFY(dialog && !dialog->isFinished());
            QVERIFY(told.isEmpty());
            core::Problem timedOut;
            timedOut.failure = core::Failure::Connection;
            timedOut.timedOut = true;
            if (succeeds)
                reply(QStringLiteral("Supprimé."));
            else
                reply(timedOut);
            QCOMPARE(told, QStringList{succeeds ? QStringLiteral("Supprimé.") : core::timedOutDeleteText()});
            QCOMPARE(reloads, succeeds ? 0 : 1);
            QTRY_VERIFY(!dialog);
        }
    }

    // A style sheet names its colours by role; the theme writes them out and leaves every other
    // character alone: placeholders still to fill, object names that look like hex, plain text.
    void themeSheetWritesTheRolesOut_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("written");
        QTest::newRow("opaque") << "color: $grey200;"
                                << "color: #eeeeee;";
        QTest::newRow("white and black") << "color: $white; background: $black;"
                                         << "color: #ffffff; background: #000000;";
        QTest::newRow("translucent") << "background: rgba($black, 20); border: 1px solid rgba($teal, 30);"
                                     << "background: rgba(0,0,0,20); border: 1px solid rgba(0,121,107,30);";
        QTest::newRow("placeholders and object names kept")
            << "#fab { color: %1; background: $indigo50; } QLabel { color: %2; }"
            << "#fab { color: %1; background: #e8eaf6; } QLabel { color: %2; }";
        QTest::newRow("a role at the very end") << "stop:1 $indigo600"
                                                << "stop:1 #3949ab";
        QTest::newRow("nothing to write") << "border: none;"
                                          << "border: none;";
    }
    void themeSheetWritesTheRolesOut()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, written);
        QCOMPARE(core::theme::sheet(sheet), written);
    }

    // A filled action may keep its colours while the confirmed action runs (its buttons disabled)
    // instead of turning the material grey.
    void alertFilledActionKeepsItsFillWhileDisabledWhenAsked()
    {
        for (const bool grey : {true, false}) {
            core::ui::DeleteConfirmation confirmation;
            confirmation.deleteFill = core::theme::kDanger;
            confirmation.deleteHoverFill = core::theme::kDangerPressed;
            confirmation.deleteGreyWhenDisabled = grey;
            core::ui::AlertCard card(core::ui::deleteConfirmation(confirmation));
            card.resize(card.sizeHint());
            card.show();
            QVERIFY(QTest::qWaitForWindowExposed(&card));
            auto* supprimer = card.findChild<QPushButton*>(QStringLiteral("confirmerSuppression"));
            QVERIFY(supprimer);
            supprimer->setEnabled(false);
            const QImage image = supprimer->grab().toImage();
            // A point inside the pill, clear of the label's letters.
            const QColor fill = image.pixelColor(image.width() / 2, 3);
            QCOMPARE(fill == core::theme::kDanger, !grey);
        }
    }

    // The value sent is the chosen entry's value, not its text; a value given that is no choice is
    // kept (nothing shows as chosen) until the user picks.
    void choiceFieldSendsTheValueAndKeepsAnUnknownOne()
    {
        core::ui::ChoiceField field(
            QStringLiteral("Chrétien(ne)"), QStringLiteral("church"),
            {{QStringLiteral("Oui"), QStringLiteral("1")}, {QStringLiteral("Non"), QStringLiteral("0")}}, {});
        QCOMPARE(field.value(), std::nullopt);
        field.combo()->setCurrentIndex(1);
        QCOMPARE(field.value(), std::optional<QString>(QStringLiteral("0")));
        field.setValue(QStringLiteral("homme"));
        QCOMPARE(field.combo()->currentIndex(), -1);
        QCOMPARE(field.value(), std::optional<QString>(QStringLiteral("homme")));
        field.setValue(QStringLiteral("1"));
        QCOMPARE(field.combo()->currentText(), QStringLiteral("Oui"));
        field.setValue(std::nullopt);
        QCOMPARE(field.value(), std::nullopt);
        QCOMPARE(field.combo()->currentIndex(), -1);
    }

    void choiceFieldErrorLineTakesRoomOnlyWhileSet()
    {
        core::ui::ChoiceField field(QStringLiteral("Sexe"), QStringLiteral("wc"),
                                    core::ui::ChoiceField::sameValues({QStringLiteral("Masculin")}), {});
        const int bare = field.sizeHint().height();
        field.setErrorText(QStringLiteral("Veuillez sélectionner le sexe."));
        QCOMPARE(field.errorText(), QStringLiteral("Veuillez sélectionner le sexe."));
        QVERIFY(field.sizeHint().height() > bare);
        field.setErrorText(QString());
        QCOMPARE(field.errorText(), QString());
        QCOMPARE(field.sizeHint().height(), bare);
    }

    // Whatever look it is given, a choice field's drop-down paints nothing over the field's box but
    // the choice: no frame and no arrow of its own beside the field's; a hint shows in the hint's
    // grey, never as dark as a choice made.
    void choiceFieldDropDownDrawsNoFrameOfItsOwn_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("hint");
        const QString colours =
            QStringLiteral("QComboBox { color: black; } QComboBox QAbstractItemView { background: white; }");
        QTest::newRow("no sheet") << QString() << QString();
        QTest::newRow("a sheet of colours") << colours << QString();
        QTest::newRow("no sheet, a hint") << QString() << QStringLiteral("Sélectionnez un type");
        QTest::newRow("a sheet of colours, a hint") << colours << QStringLiteral("Sélectionnez un type");
    }
    void choiceFieldDropDownDrawsNoFrameOfItsOwn()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, hint);
        core::ui::ChoiceFieldLook look;
        look.style.fill = Qt::white;
        look.style.textFont = core::theme::font(core::theme::kPoppins, 15);
        look.style.labelFont = core::theme::font(core::theme::kPoppins, 14);
        look.labelAlwaysAbove = true;
        look.comboSheet = sheet;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new core::ui::ChoiceField(QStringLiteral("Type d'Activité"), QStringLiteral("category"),
                                                core::ui::ChoiceField::sameValues({QStringLiteral("Culte")}),
                                                look, hint, &window);
        column->addWidget(field);
        window.resize(420, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PageDriver::settle();
        // Nothing is chosen: where the drop-down stands, left of the field's own arrow (24 px, 12 px
        // in from the right), the box shows its fill, and the hint if any.
        const QImage picture = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRect combo = field->combo()->geometry().adjusted(1, 1, -1, -1);
        combo.setRight(qMin(combo.right(), field->width() - 12 - 24 - 2));
        int marked = 0;
        int darkest = 255;
        for (int y = combo.top(); y <= combo.bottom(); ++y) {
            for (int x = combo.left(); x <= combo.right(); ++x) {
                marked += picture.pixel(x, y) != qRgb(255, 255, 255);
                darkest = qMin(darkest, qGray(picture.pixel(x, y)));
            }
        }
        if (hint.isEmpty()) {
            QVERIFY2(marked == 0, qPrintable(QStringLiteral("%1 pixels drawn in %2x%3")
                                                 .arg(marked)
                                                 .arg(combo.width())
                                                 .arg(combo.height())));
        } else {
            QVERIFY(marked > 0);
            QVERIFY2(darkest >= qGray(core::theme::kGrey600.rgb()) - 8, qPrintable(QString::number(darkest)));
        }
    }

    // Both busy looks disable the button; the second says what runs, and gets its label and icon
    // back when the request ends (a failed save can be tried again).
    void busyButtonLooks()
    {
        core::ui::FilledButtonLook look;
        look.background = Qt::darkGreen;
        core::ui::FilledButton ring(QStringLiteral("Suivant"), look);
        ring.setBusy(true);
        QVERIFY(!ring.isEnabled());
        QCOMPARE(ring.text(), QString());
        QCOMPARE(ring.accessibleName(), QStringLiteral("Suivant"));
        ring.setBusy(false);
        QCOMPARE(ring.text(), QStringLiteral("Suivant"));

        look.busyText = QStringLiteral("Enregistrement...");
        look.icon = QStringLiteral("save");
        look.iconSize = 20;
        look.padding = QMargins(20, 10, 20, 10);
        core::ui::FilledButton text(QStringLiteral("Enregistrer"), look);
        QVERIFY(!text.icon().isNull());
        text.setBusy(true);
        QVERIFY(!text.isEnabled());
        QVERIFY(text.isBusy());
        QCOMPARE(text.text(), QStringLiteral("Enregistrement..."));
        QVERIFY(text.icon().isNull());
        text.setBusy(false);
        QVERIFY(text.isEnabled());
        QCOMPARE(text.text(), QStringLiteral("Enregistrer"));
        QVERIFY(!text.icon().isNull());
    }

    // The ring alone takes the place of both the icon and the label, and the button keeps the room
    // it had: the layout around it does not jump while the request runs.
    void busyRingButtonKeepsItsRoom()
    {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        core::ui::FilledButtonLook look;
        look.background = Qt::darkBlue;
        look.fullWidth = false;
        look.icon = QStringLiteral("save");
        look.iconSize = 20;
        look.ringDiameter = 20;
        auto* button = new core::ui::FilledButton(QStringLiteral("Enregistrer"), look, &window);
        row->addWidget(button);
        row->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize idle = button->size();
        QVERIFY(!button->icon().isNull());
        QVERIFY(!button->ring()->isVisible());

        button->setBusy(true);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QString());
        QVERIFY(button->icon().isNull());
        QVERIFY(button->ring()->isVisible());
        QApplication::processEvents();
        QCOMPARE(button->size(), idle);
        QVERIFY(button->rect().contains(button->ring()->geometry()));

        button->setBusy(false);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("Enregistrer"));
        QVERIFY(!button->icon().isNull());
        QVERIFY(!button->ring()->isVisible());
    }

    // The snackbar's action hides it at once and lets the next one show; a snackbar without an
    // action shows no button.
    void snackbarActionDismisses()
    {
        QWidget window;
        window.resize(600, 400);
        auto* host = new core::ui::SnackbarHost(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        core::ui::Snackbar first;
        first.message = QStringLiteral("Programme supprimé avec succès!");
        first.action = QStringLiteral("OK");
        first.durationMs = 60000;
        core::ui::Snackbar second;
        second.message = QStringLiteral("Suivant");
        second.durationMs = 60000;
        host->show(first);
        host->show(second);
        auto* action = host->findChild<QPushButton*>(QStringLiteral("snackbarAction"));
        QVERIFY(action);
        QVERIFY(action->isVisible());
        QCOMPARE(action->text(), QStringLiteral("OK"));
        QVERIFY(host->geometry().contains(action->mapTo(&window, action->rect().center())));
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(host->currentMessage(), QStringLiteral("Suivant"));
        QVERIFY(!action->isVisible());
        host->hideCurrent();
        QVERIFY(!host->isShowing());
    }

    // A snackbar never hides a control: it spans only the area marked for it (a shell's page, not
    // its menu), and floating buttons rise above it together while it shows, then go back; a page
    // that places its buttons again meanwhile keeps them clear.
    void snackbarsLeaveControlsClear()
    {
        QWidget window;
        window.resize(800, 600);
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* menu = new QWidget(&window);
        menu->setFixedWidth(250);
        auto* logout = new QPushButton(QStringLiteral("Se déconnecter"), menu);
        logout->setGeometry(16, 540, 200, 40);
        row->addWidget(menu);
        auto* page = new QWidget(&window);
        row->addWidget(page, 1);
        core::ui::SnackbarHost::showOver(page);
        auto* print = new QPushButton(QStringLiteral("Imprimer"), page);
        auto* add = new QPushButton(QStringLiteral("Ajouter"), page);
        const auto place = [&] {
            add->setGeometry(page->width() - 140, page->height() - 80, 124, 56);
            print->setGeometry(page->width() - 140, add->y() - 68, 124, 56);
        };
        auto* host = new core::ui::SnackbarHost(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        place();
        core::ui::keepClearOfSnackbars({print, add});
        const QPoint addAtRest = add->pos();
        const QPoint printAtRest = print->pos();
        const auto inWindow = [&](const QWidget* widget) {
            return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        };

        for (const bool floating : {false, true}) {
            core::ui::Snackbar snackbar;
            snackbar.message = QStringLiteral("Membre ajouté avec succès");
            snackbar.floating = floating;
            snackbar.durationMs = 60000;
            host->show(snackbar);
            QVERIFY(host->isVisible());
            QVERIFY(!host->geometry().intersects(inWindow(logout)));
            QCOMPARE(host->geometry().left(), 250 + (floating ? snackbar.margin : 0));
            QVERIFY(!host->geometry().intersects(inWindow(add)));
            QVERIFY(!host->geometry().intersects(inWindow(print)));
            QCOMPARE(add->y() - print->y(), addAtRest.y() - printAtRest.y());

            // The page places its buttons again (a resize): they stay clear.
            place();
            QVERIFY(!host->geometry().intersects(inWindow(add)));
            QCOMPARE(add->y() - print->y(), addAtRest.y() - printAtRest.y());

            host->hideCurrent();
            QCOMPARE(add->pos(), addAtRest);
            QCOMPARE(print->pos(), printAtRest);
        }

        // Buttons a page kept clear and placed before it was first shown stay where it put them.
        {
            QWidget early;
            early.resize(400, 300);
            auto* earlyAdd = new QPushButton(QStringLiteral("Ajouter"), &early);
            auto* earlyPrint = new QPushButton(QStringLiteral("Imprimer"), &early);
            core::ui::keepClearOfSnackbars({earlyPrint, earlyAdd});
            earlyAdd->setGeometry(260, 220, 124, 56);
            earlyPrint->setGeometry(260, 152, 124, 56);
            early.show();
            QVERIFY(QTest::qWaitForWindowExposed(&early));
            QCOMPARE(earlyAdd->pos(), QPoint(260, 220));
            QCOMPARE(earlyPrint->pos(), QPoint(260, 152));
        }

        // With no marked area shown, the window's whole width serves.
        page->hide();
        core::ui::Snackbar snackbar;
        snackbar.message = QStringLiteral("Déconnecté");
        snackbar.durationMs = 60000;
        host->show(snackbar);
        QCOMPARE(host->geometry().left(), 0);
        QCOMPARE(host->geometry().width(), window.width());
    }

    // A snackbar stands clear of the controls at the foot of the page shown (a pager), never over
    // the menu beside the page; over a page pushed on top it keeps clear of that page's buttons,
    // and when that page goes it finds its place over the page shown again. A list that scrolls
    // would pass its rows under it: the page makes room for it below them.
    void snackbarsStandAboveThePagesControls()
    {
        QWidget window;
        window.resize(800, 600);
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(0, 0, 0, 0);
        auto* navigator = new core::ui::Navigator(&window);
        stack->addWidget(navigator);

        auto* shell = new QWidget;
        auto* row = new QHBoxLayout(shell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* menu = new QWidget(shell);
        menu->setFixedWidth(250);
        auto* logout = new QPushButton(QStringLiteral("Se déconnecter"), menu);
        logout->setGeometry(16, 550, 200, 40);
        row->addWidget(menu);
        auto* page = new QWidget(shell);
        row->addWidget(page, 1);
        core::ui::SnackbarHost::showOver(page);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* list = new QScrollArea(page);
        auto* rows = new QWidget;
        auto* rowsColumn = new QVBoxLayout(rows);
        for (int i = 0; i < 30; ++i)
            rowsColumn->addWidget(new QPushButton(QStringLiteral("Supprimer %1").arg(i)));
        list->setWidget(rows);
        column->addWidget(list, 1);
        auto* pager = new QWidget(page);
        auto* pagerRow = new QHBoxLayout(pager);
        pagerRow->addStretch(1);
        auto* rowsPerPage = new QComboBox(pager);
        rowsPerPage->addItems({QStringLiteral("10"), QStringLiteral("25")});
        auto* previous = new QToolButton(pager);
        auto* next = new QToolButton(pager);
        for (QWidget* control : QList<QWidget*>{rowsPerPage, previous, next})
            pagerRow->addWidget(control);
        column->addWidget(pager);
        navigator->push(shell);

        auto* host = new core::ui::SnackbarHost(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto inWindow = [&](const QWidget* widget) {
            return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        };
        const auto clearOf = [&](const QList<QWidget*>& controls) {
            for (const QWidget* control : controls) {
                if (host->geometry().intersects(inWindow(control)))
                    return false;
            }
            return true;
        };

        for (const bool floating : {false, true}) {
            core::ui::Snackbar snackbar;
            snackbar.message = QStringLiteral("Cotisation supprimée avec succès !");
            snackbar.floating = floating;
            snackbar.durationMs = 60000;
            host->show(snackbar);
            QVERIFY(host->isVisible());
            PageDriver::settle();
            QVERIFY(clearOf({logout, rowsPerPage, previous, next, list}));
            QVERIFY(host->geometry().left() >= 250);
            host->hideCurrent();
        }

        // A form that is a page of its own, its button at its foot, across the whole window.
        auto* form = new QWidget;
        auto* formColumn = new QVBoxLayout(form);
        formColumn->addWidget(new QLineEdit(form));
        formColumn->addStretch(1);
        auto* save = new QPushButton(QStringLiteral("Enregistrer"), form);
        formColumn->addWidget(save);
        navigator->push(form);
        PageDriver::settle();
        core::ui::Snackbar saved;
        saved.message = QStringLiteral("Cellule enregistrée avec succès.");
        saved.durationMs = 60000;
        host->show(saved);
        QVERIFY(clearOf({save}));
        navigator->pop();
        PageDriver::settle();
        QVERIFY(host->isShowing());
        QVERIFY(clearOf({logout, rowsPerPage, previous, next, list}));
        QVERIFY(host->geometry().left() >= 250);
    }

    // What a widget is to a person, as the snackbar, the dialogs and the checks of whole pages ask it:
    // a text only shown is no control, a field filled by its picker is one though no text field, and a
    // field of the kit counts whole while its line is the text field.
    void whatAWidgetIs_data()
    {
        QTest::addColumn<WidgetMaker>("make");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("textField");
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("text");
        const QString typed = QStringLiteral("Kouassi");
        const auto line = [typed](bool readOnly) {
            return WidgetMaker([typed, readOnly](QWidget* parent) -> QWidget* {
                auto* edit = new QLineEdit(typed, parent);
                edit->setReadOnly(readOnly);
                return edit;
            });
        };
        const auto lines = [typed](bool readOnly) {
            return WidgetMaker([typed, readOnly](QWidget* parent) -> QWidget* {
                auto* edit = new QPlainTextEdit(typed, parent);
                edit->setReadOnly(readOnly);
                return edit;
            });
        };
        QTest::newRow("line edit") << line(false) << true << true << false << typed;
        QTest::newRow("read-only line edit") << line(true) << true << false << false << typed;
        QTest::newRow("multi-line text") << lines(false) << true << true << true << typed;
        QTest::newRow("read-only multi-line text") << lines(true) << false << false << false << typed;
        QTest::newRow("read-only rich text") << WidgetMaker([typed](QWidget* parent) -> QWidget* {
            auto* edit = new QTextEdit(parent);
            edit->setPlainText(typed);
            edit->setReadOnly(true);
            return edit;
        }) << false << false << false << typed;
        QTest::newRow("label") << WidgetMaker([typed](QWidget* parent) -> QWidget* {
            return new QLabel(typed, parent);
        }) << false << false << false
                               << QString();
        QTest::newRow("tab bar") << WidgetMaker(
                                        [](QWidget* parent) -> QWidget* { return new QTabBar(parent); })
                                 << true << false << false << QString();
        QTest::newRow("scroll bar") << WidgetMaker(
                                           [](QWidget* parent) -> QWidget* { return new QScrollBar(parent); })
                                    << false << false << false << QString();
        QTest::newRow("filled field of the kit") << WidgetMaker([](QWidget* parent) -> QWidget* {
            return new core::ui::FilledTextField(QStringLiteral("Nom"), QString(), core::ui::FieldStyle{},
                                                 parent);
        }) << true << false << false << QString();
        QTest::newRow("outlined field of the kit") << WidgetMaker([](QWidget* parent) -> QWidget* {
            return new core::ui::OutlinedField(QStringLiteral("Nom"), QString(), QString(),
                                               core::ui::OutlinedFieldStyle{}, parent);
        }) << true << false << false << QString();
        QTest::newRow("choice field of the kit") << WidgetMaker([](QWidget* parent) -> QWidget* {
            return new core::ui::ChoiceField(QStringLiteral("Genre"), QString(), {},
                                             core::ui::ChoiceFieldLook{}, QString(), parent);
        }) << true << false << false << QString();
    }

    void whatAWidgetIs()
    {
        QFETCH(WidgetMaker, make);
        QFETCH(bool, control);
        QFETCH(bool, textField);
        QFETCH(bool, multiLine);
        QFETCH(QString, text);
        QWidget holder;
        const QWidget* widget = make(&holder);
        QCOMPARE(core::ui::isControl(widget), control);
        QCOMPARE(core::ui::isTextField(widget), textField);
        QCOMPARE(core::ui::isMultiLineTextField(widget), multiLine);
        QCOMPARE(core::ui::fieldText(widget), text);
        // The line a kit field is typed on is the text field, and looked at as part of its field.
        for (const QLineEdit* inner : widget->findChildren<QLineEdit*>()) {
            QVERIFY(core::ui::isTextField(inner));
            QVERIFY(isPartOfControl(inner));
        }
    }

    // A snackbar covers no control in view, whatever the page or dialog shows at its foot: the list
    // or form that scrolls (whose last row or button would come under it at the end), the rows and
    // the scroll bar of a table, a pager, a dialog's buttons, a failure view shown with its message;
    // nor does a floating button risen above it, as on a short list with a free foot.
    // Where no band is free, the page or dialog makes room, and takes it back once the snackbar goes.
    void snackbarsNeverCoverAControl_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<SnackbarCase>("build");
        for (const QSize size : {QSize(800, 600), QSize(1400, 900)}) {
            const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(QStringLiteral("pager at the foot of a scrolled page") + at))
                << size << SnackbarCase(pagerInAScrolledPage);
            QTest::newRow(qPrintable(QStringLiteral("table rows, their bins and its scroll bar") + at))
                << size << SnackbarCase(tableThatScrolls);
            QTest::newRow(qPrintable(QStringLiteral("pushed form, its buttons at the end") + at))
                << size << SnackbarCase(pushedFormThatScrolls);
            QTest::newRow(qPrintable(QStringLiteral("\"Réessayer\" of a failure view") + at))
                << size << SnackbarCase(failureViewShownWithItsMessage);
            QTest::newRow(qPrintable(QStringLiteral("date filter above cards that scroll") + at))
                << size << SnackbarCase(dateFilterOverScrollingCards);
            QTest::newRow(qPrintable(QStringLiteral("tabs and a marked field at the foot") + at))
                << size << SnackbarCase(tabsAndAMarkedFieldAtTheFoot);
            QTest::newRow(qPrintable(QStringLiteral("short list under a floating add button") + at))
                << size << SnackbarCase(shortListUnderAFloatingAdd);
            QTest::newRow(qPrintable(QStringLiteral("short list without room under a floating add") + at))
                << size << SnackbarCase(shortListWithoutRoomUnderAFloatingAdd);
            QTest::newRow(qPrintable(QStringLiteral("long list under a floating add button") + at))
                << size << SnackbarCase(longListUnderAFloatingAdd);
        }
        const QSize small(800, 600);
        QTest::newRow("dialog buttons at the end of its scrolling form 800x600")
            << small << SnackbarCase(dialogWithButtonsInItsScroll);
        QTest::newRow("dialog buttons under its scrolling fields 800x600")
            << small << SnackbarCase(dialogWithButtonsUnderItsScroll);
        QTest::newRow("dialog as tall as the window, its fields scrolling 800x600")
            << small << SnackbarCase(dialogSizedAfterTheWindow);
        QTest::newRow("form in a dialog with a snackbar area of its own 800x600")
            << small << SnackbarCase(dialogWithItsOwnSnackbars);
        QTest::newRow("floating save of a form with a snackbar area of its own 800x600")
            << small << SnackbarCase(dialogWithItsOwnSnackbarsAndAFloatingSave);
        QTest::newRow("pushed page with a snackbar area of its own 800x600")
            << small << SnackbarCase(pushedPageWithItsOwnSnackbars);
    }

    void snackbarsNeverCoverAControl()
    {
        QFETCH(QSize, size);
        QFETCH(SnackbarCase, build);
        SnackbarScene scene(size);
        build(scene);
        PageDriver::settle();
        // What is in view: the dialog on top, or the window.
        const auto inView = [&]() -> const QWidget* {
            const QList<core::ui::OverlayDialog*> dialogs =
                core::ui::OverlayDialog::openDialogs(scene.window.get());
            return dialogs.isEmpty() ? scene.window.get() : dialogs.last();
        };
        const auto contentAt = [&] {
            return QRect(scene.content->mapTo(scene.window.get(), QPoint(0, 0)), scene.content->size());
        };
        const QRect before = contentAt();
        // With no snackbar, no button floating over the page lies over a control, whatever each of
        // its views is scrolled to.
        QStringList underAtRest;
        const auto lookAtRest = [&](const QString& when) {
            for (const QWidget* over : floatingOver(inView())) {
                if (qobject_cast<const core::ui::SnackbarHost*>(over))
                    continue;
                for (const QString& control : controlsUnder(inView(), over))
                    underAtRest.append(control + QStringLiteral(" under ") + describeWidget(over) + when);
            }
        };
        lookAtRest(QString());
        for (QAbstractScrollArea* area : inView()->findChildren<QAbstractScrollArea*>()) {
            if (!area->isVisible() || !scrollsUpAndDown(area))
                continue;
            QScrollBar* bar = area->verticalScrollBar();
            const int kept = bar->value();
            for (int value = bar->minimum();;
                 value = qMin(bar->maximum(), value + qMax(1, bar->pageStep()))) {
                bar->setValue(value);
                PageDriver::settle();
                lookAtRest(QStringLiteral(" scrolled to %1").arg(value));
                if (value >= bar->maximum())
                    break;
            }
            bar->setValue(kept);
            PageDriver::settle();
        }
        QVERIFY2(underAtRest.isEmpty(), qPrintable(underAtRest.join(QStringLiteral(", "))));
        core::ui::SnackbarHost* host = scene.ownHost ? scene.ownHost.data() : scene.host;
        core::ui::Snackbar failure;
        failure.message = QStringLiteral("Erreur lors de l'enregistrement : le serveur a refusé la demande. "
                                         "Vérifiez les champs et réessayez.");
        failure.background = Qt::red;
        failure.durationMs = 60000;
        core::ui::Snackbar success;
        success.message = QStringLiteral("Cotisation supprimée avec succès !");
        success.icon = QStringLiteral("check_circle");
        success.floating = true;
        success.radius = 10;
        success.durationMs = 60000;
        for (const core::ui::Snackbar& snackbar : {failure, success}) {
            host->show(snackbar);
            if (scene.afterShow)
                scene.afterShow();
            PageDriver::settle();
            QVERIFY(host->isVisible());
            QVERIFY(QRect(QPoint(0, 0), size)
                        .contains(QRect(host->mapTo(scene.window.get(), QPoint(0, 0)), host->size())));
            const QStringList under = controlsUnder(inView(), host);
            QVERIFY2(under.isEmpty(), qPrintable(snackbar.message + QStringLiteral(" over ") +
                                                 under.join(QStringLiteral(", "))));
            // Nor does a button floating over the form, risen above the snackbar.
            QStringList floatingOverControls;
            for (const UnderFloating& covered : controlsUnderFloating(inView(), floatingOver(inView())))
                if (!qobject_cast<const core::ui::SnackbarHost*>(covered.over))
                    floatingOverControls.append(describeWidget(covered.control));
            QVERIFY2(
                floatingOverControls.isEmpty(),
                qPrintable(floatingOverControls.join(QStringLiteral(", ")) + QStringLiteral(" covered")));
            // An area with snackbars of its own keeps its place and size: it shows them at its foot.
            if (scene.ownHost && scene.ownHost->parentWidget() == scene.content)
                QCOMPARE(contentAt(), before);
            host->hideCurrent();
            PageDriver::settle();
            QCOMPARE(contentAt(), before);
        }
    }

    // A dialog given a size after the window it opened in (the dues entry: 70 % of its width, 80 % of
    // its height) fits the window whenever the window changes: narrowed with the window, its back
    // arrow, title and buttons stay whole inside it; widened again, it takes its own size back.
    void dialogFitsTheWindowWhenItChanges_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::newRow("1400x900 to 800x600") << QSize(1400, 900) << QSize(800, 600);
        QTest::newRow("1400x900 to 690x520") << QSize(1400, 900) << QSize(690, 520);
        QTest::newRow("800x600 to 1400x900") << QSize(800, 600) << QSize(1400, 900);
    }

    void dialogFitsTheWindowWhenItChanges()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        SnackbarScene scene(from);
        QWidget* form = tallDialogForm(false);
        auto* bar = new QWidget(form);
        auto* barRow = new QHBoxLayout(bar);
        barRow->addWidget(core::ui::dialogBackButton(form, bar));
        barRow->addWidget(new QLabel(QStringLiteral("Saisie Cotisation Jeune"), bar), 1);
        static_cast<QVBoxLayout*>(form->layout())->insertWidget(0, bar);
        const QSize own(qMax(600, int(from.width() * 0.7)), qMax(500, int(from.height() * 0.8)));
        form->setFixedSize(own);
        core::ui::OverlayDialog::show(scene.window.get(), form);
        PageDriver::settle();
        QCOMPARE(form->size(), own);

        const auto inWindow = [&] {
            return QRect(form->mapTo(scene.window.get(), QPoint(0, 0)), form->size());
        };
        scene.window->resize(to);
        PageDriver::settle();
        QVERIFY2(QRect(QPoint(0, 0), to).contains(inWindow()),
                 qPrintable(describeWidget(form) + QStringLiteral(" in ") + QString::number(to.width())));
        for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
            QVERIFY2(showsWhole(button) && !cutBy(button), qPrintable(describeWidget(button)));
        if (own.width() <= to.width() && own.height() <= to.height())
            QCOMPARE(form->size(), own);

        scene.window->resize(from);
        PageDriver::settle();
        QCOMPARE(form->size(), own);
        QVERIFY((inWindow().center() - QRect(QPoint(0, 0), from).center()).manhattanLength() <= 2);
    }

    // A page whose list fills it under a floating add button, as the expense categories in a dialog
    // that follows a low window: the room the button asks is kept below the list's sight, so that
    // the page asks its window for no more height than it did without the button, while the last
    // row's button, scrolled to, still shows clear of it.
    void floatingRoomAsksNoMoreHeight_data()
    {
        QTest::addColumn<bool>("recycling");
        QTest::newRow("scroll area of cards") << false;
        QTest::newRow("recycling list") << true;
    }

    void floatingRoomAsksNoMoreHeight()
    {
        QFETCH(bool, recycling);
        QWidget window;
        auto* windowColumn = new QVBoxLayout(&window);
        windowColumn->setContentsMargins(0, 0, 0, 0);
        auto* page = new PageWithFloatingAdd;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(QStringLiteral("Types de Dépense"), page);
        title->setFixedHeight(64);
        column->addWidget(title);
        column->addWidget(new QLineEdit(page));
        const auto card = [](QWidget* parent) {
            auto* item = new QWidget(parent);
            item->setFixedHeight(60);
            auto* row = new QHBoxLayout(item);
            row->addWidget(new QLabel(QStringLiteral("Catégorie"), item), 1);
            row->addWidget(new QToolButton(item));
            return item;
        };
        QAbstractScrollArea* list = nullptr;
        if (recycling) {
            auto* rows = new core::ui::RecyclingList(
                card, [](QWidget*, int) {}, [](int, int) { return 60; }, page);
            rows->setCount(20);
            list = rows;
        } else {
            auto* cards = new QWidget;
            auto* cardColumn = new QVBoxLayout(cards);
            for (int type = 1; type <= 20; ++type)
                cardColumn->addWidget(card(cards));
            auto* area = new QScrollArea(page);
            area->setWidgetResizable(true);
            area->setWidget(cards);
            list = area;
        }
        column->addWidget(list, 1);
        windowColumn->addWidget(page);
        const int least = window.minimumSizeHint().height();
        page->add = new QPushButton(QStringLiteral("Ajouter"), page);
        page->add->resize(56, 56);
        core::ui::keepClearOfSnackbars({page->add});
        window.resize(700, 420);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PageDriver::settle();
        QTRY_VERIFY(endsClearOf(list, page->add));
        // The room and the layout settle: passes of the event loop with nothing new change neither
        // the list's sight nor the page's margins.
        const QRect sight = list->viewport()->geometry();
        const QMargins margins = page->contentsMargins();
        for (int pass = 0; pass < 20; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QCOMPARE(list->viewport()->geometry(), sight);
            QCOMPARE(page->contentsMargins(), margins);
        }

        QCOMPARE(window.minimumSizeHint().height(), least);
        // Lower than the page and the button's room together, the field above the list still clear
        // of the button: the window keeps the height it is given.
        const int low = least + 60;
        window.resize(700, low);
        PageDriver::settle();
        QCOMPARE(window.height(), low);
        QTRY_VERIFY(endsClearOf(list, page->add));
    }

    // A page whose list fills it under a title bar that holds no control (the expense categories): the
    // free band over the title is no place for a message; it shows at the page's foot, which the page
    // gives up for it, and covers nothing.
    void snackbarStaysAtTheFootOfAListThatScrolls()
    {
        const core::ui::SnackbarHost::ScopedHeldTime heldTime;
        SnackbarScene scene(QSize(800, 600));
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(QStringLiteral("Types de Dépense"), page);
        title->setFixedHeight(64);
        column->addWidget(title);
        column->addWidget(new QLineEdit(page));
        auto* cards = new QWidget;
        auto* list = new QVBoxLayout(cards);
        for (int type = 1; type <= 20; ++type) {
            auto* card = new QWidget(cards);
            auto* row = new QHBoxLayout(card);
            row->addWidget(new QLabel(QStringLiteral("Catégorie %1").arg(type), card), 1);
            row->addWidget(new QToolButton(card));
            list->addWidget(card);
        }
        auto* area = new QScrollArea(page);
        area->setWidgetResizable(true);
        area->setWidget(cards);
        column->addWidget(area, 1);
        scene.showPage(page);
        PageDriver::settle();
        QVERIFY(area->verticalScrollBar()->maximum() > 0);

        core::ui::Snackbar failure;
        failure.message = QStringLiteral("Erreur lors de la suppression du type de dépense.");
        scene.host->show(failure);
        PageDriver::settle();
        QCOMPARE(scene.host->geometry().bottom(), scene.window->height() - 1);
        const QStringList under = controlsUnder(scene.window.get(), scene.host);
        QVERIFY2(under.isEmpty(), qPrintable(under.join(QStringLiteral(", "))));
        scene.host->hideCurrent();
    }

    // A table whose rows all show, with a pager under it (the youth register in a tall window): a
    // message never stands over the table's header or between its rows, mid-page; it shows at the
    // foot, as the page's other messages do, and covers nothing.
    void snackbarNeverStandsOverATablesHeader()
    {
        const core::ui::SnackbarHost::ScopedHeldTime heldTime;
        SnackbarScene scene(QSize(1400, 900));
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QLineEdit(page));
        auto* title = new QLabel(QStringLiteral("Registre des jeunes"), page);
        title->setFixedHeight(200);
        column->addWidget(title);
        auto* table = new QTableWidget(4, 3, page);
        // Its rows fill it: nothing of it scrolls, and no band is free under them.
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->setHorizontalHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Groupe"), QString()});
        for (int row = 0; row < 4; ++row)
            table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("Jeune %1").arg(row)));
        column->addWidget(table, 1);
        auto* pager = new QHBoxLayout;
        pager->addStretch();
        pager->addWidget(new QPushButton(QStringLiteral("Suivant"), page));
        column->addLayout(pager);
        scene.showPage(page);
        PageDriver::settle();
        QVERIFY(table->verticalScrollBar()->maximum() == 0);

        core::ui::Snackbar refusal;
        refusal.message = QStringLiteral("Suppression refusée.");
        scene.host->show(refusal);
        PageDriver::settle();
        const QRect header(table->horizontalHeader()->mapTo(scene.window.get(), QPoint(0, 0)),
                           table->horizontalHeader()->size());
        QVERIFY2(!scene.host->geometry().intersects(header), "the message lies over the table's header");
        QCOMPARE(scene.host->geometry().bottom(), scene.window->height() - 1);
        const QStringList under = controlsUnder(scene.window.get(), scene.host);
        QVERIFY2(under.isEmpty(), qPrintable(under.join(QStringLiteral(", "))));
        scene.host->hideCurrent();
    }

    // The outcome of an action that replaces its progress message shows for its whole time, and a
    // floating button that rose above either goes back once the last has gone.
    void snackbarOutcomeReplacesItsProgress()
    {
        // The snackbar's time stands still, so that a busy machine cannot run it out before the checks.
        const core::ui::SnackbarHost::ScopedHeldTime heldTime;
        QWidget window;
        window.resize(800, 600);
        auto* add = new QPushButton(QStringLiteral("Ajouter Réunion"), &window);
        add->setGeometry(640, 520, 140, 56);
        auto* host = new core::ui::SnackbarHost(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        core::ui::keepClearOfSnackbars({add});
        const QPoint resting = add->pos();

        core::ui::Snackbar progress;
        progress.message = QStringLiteral("Suppression en cours...");
        progress.durationMs = 3000;
        progress.floating = true;
        progress.behaviour = core::ui::Snackbar::Behaviour::ReplaceCurrent;
        host->show(progress);
        QVERIFY(add->y() < resting.y());
        core::ui::Snackbar outcome = progress;
        outcome.message = QStringLiteral("Réunion supprimée avec succès !");
        host->hideCurrent();
        host->show(outcome);
        PageDriver::settle();
        QCOMPARE(host->currentMessage(), outcome.message);
        QVERIFY(host->isVisible());
        auto* text = host->findChild<QLabel*>(QStringLiteral("snackbarText"));
        QVERIFY(text->isVisible());
        QVERIFY(!text->size().isEmpty());
        QVERIFY(host->geometry().contains(QRect(text->mapTo(&window, QPoint(0, 0)), text->size())));
        QVERIFY(host->remainingMs() > 2000);
        QVERIFY(!host->geometry().intersects(add->geometry()));

        // Replaced while it shows, rather than hidden first: the same.
        host->show(progress);
        host->show(outcome);
        PageDriver::settle();
        QCOMPARE(host->currentMessage(), outcome.message);
        QVERIFY(host->remainingMs() > 2000);
        QVERIFY(!host->geometry().intersects(add->geometry()));

        host->expireCurrent();
        QVERIFY(!host->isShowing());
        QCOMPARE(add->pos(), resting);
    }

    // A button raised while its page is out of sight hears of that move only when the page shows
    // again: it is still the rise, not a new resting place, and the button goes back down after.
    void aButtonRaisedOutOfSightComesBack()
    {
        QWidget window;
        window.resize(800, 600);
        auto* page = new QWidget(&window);
        page->setGeometry(0, 0, 800, 600);
        auto* add = new QPushButton(QStringLiteral("Ajouter Réunion"), page);
        add->setGeometry(640, 520, 140, 56);
        auto* host = new core::ui::SnackbarHost(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        core::ui::keepClearOfSnackbars({add});
        const QPoint resting = add->pos();

        page->hide();
        core::ui::Snackbar outcome;
        outcome.message = QStringLiteral("Réunion supprimée avec succès !");
        outcome.durationMs = 3000;
        outcome.floating = true;
        host->show(outcome);
        page->show();
        PageDriver::settle();
        QVERIFY(!host->geometry().intersects(add->geometry()));
        host->expireCurrent();
        PageDriver::settle();
        QCOMPARE(add->pos(), resting);
    }

    // The suffix shows only once the label has left the box, and the typed text stops before it.
    void outlinedFieldSuffix()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* elsewhere = new QLineEdit(&window);
        column->addWidget(elsewhere);
        auto* field = new core::ui::OutlinedField(QStringLiteral("Montant (F CFA)"), QString(),
                                                  QStringLiteral("attach_money"));
        field->setSuffixText(QStringLiteral("F CFA"));
        column->addWidget(field);
        window.resize(350, 160);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus();
        QVERIFY(!field->isSuffixTextShown());
        // The focus alone lifts the label, and brings the suffix.
        field->edit()->setFocus();
        QVERIFY(field->isSuffixTextShown());
        elsewhere->setFocus();
        const int wholeWidth = field->edit()->width();
        field->setText(QStringLiteral("500.0"));
        QVERIFY(field->isSuffixTextShown());
        const int suffixWidth = field->edit()->fontMetrics().horizontalAdvance(QStringLiteral("F CFA"));
        QVERIFY(field->edit()->width() <= wholeWidth - suffixWidth);
        field->setText(QString());
        QVERIFY(!field->isSuffixTextShown());
        QCOMPARE(field->edit()->width(), wholeWidth);
    }

    // Items of 350 with gaps of 20 wrap to the width there is, never overlap, never leave the area,
    // and share their line's whole width, from edge to edge (narrowed only when one line cannot hold
    // even one of them).
    void flowLayoutWraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        QTest::newRow("wide: two a line") << 752 << 2;
        QTest::newRow("very wide: three") << 1100 << 3;
        QTest::newRow("just under two") << 719 << 1;
        QTest::newRow("narrow: one, narrowed") << 300 << 1;
    }

    void flowLayoutWraps()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        QWidget host;
        auto* flow = new core::ui::FlowLayout(350, 20, &host);
        flow->setContentsMargins(0, 0, 0, 0);
        QList<QWidget*> items;
        for (int i = 0; i < 6; ++i) {
            auto* item = new QWidget(&host);
            item->setMinimumSize(100, 40 + (i == 1 ? 20 : 0)); // a taller one: its line grows
            flow->addWidget(item);
            items.append(item);
        }
        const int height = flow->heightForWidth(width);
        host.resize(width, height);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(host.size(), QSize(width, height));
        flow->activate();
        for (int i = 0; i < items.size(); ++i) {
            const QRect r = items.at(i)->geometry();
            QVERIFY(r.width() >= qMin(350, width));
            QVERIFY(QRect(0, 0, width, height).contains(r));
            QCOMPARE(r.top() == items.first()->geometry().top(), i < perLine);
            // A line starts at the left edge and ends at the right one.
            if (i % perLine == 0)
                QCOMPARE(r.left(), 0);
            if (i % perLine == perLine - 1)
                QCOMPARE(r.right(), width - 1);
            for (int j = 0; j < i; ++j)
                QVERIFY(!r.intersects(items.at(j)->geometry()));
        }
        const int lines = (items.size() + perLine - 1) / perLine;
        const int expected = lines * 40 + 20 + (lines - 1) * 20;
        QCOMPARE(height, expected);
    }

    // Every kind of button of the kit shows the one focus ring while the keyboard has brought the
    // focus to it, and after a click neither the ring nor the style's own dark focus frame.
    void focusRingOnlyFromTheKeyboard()
    {
        core::theme::applyApplicationTheme();
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: white;"));
        auto* column = new QVBoxLayout(&window);
        auto* start = new QLineEdit(&window);
        column->addWidget(start);
        core::ui::FilledButtonLook filled;
        filled.background = core::theme::kBlueDeep;
        filled.radius = 10;
        filled.minimumSize = QSize(160, 48);
        core::ui::IconTextLook iconText;
        iconText.background = core::theme::kTeal;
        iconText.minimumHeight = 40;
        auto* pill = new QPushButton(QStringLiteral("Réessayer"), &window);
        pill->setStyleSheet(QStringLiteral("QPushButton { background: #3F51B5; color: white; border: none; "
                                           "border-radius: 22px; padding: 12px 20px; }"));
        core::theme::setFocusRingShape(pill, 22);
        const QList<QAbstractButton*> buttons{
            new core::ui::FilledButton(QStringLiteral("Enregistrer"), filled, &window),
            core::ui::roundIconButton(QStringLiteral("refresh"), Qt::black, QStringLiteral("Recharger"),
                                      &window),
            core::ui::linkButton(QStringLiteral("Se connecter"), QFont(), core::theme::kBlue, &window),
            core::ui::iconTextButton(QStringLiteral("Ajouter"), QStringLiteral("add"), iconText, &window),
            pill,
        };
        QWidget* previous = start;
        for (QAbstractButton* button : buttons) {
            column->addWidget(button, 0, Qt::AlignLeft);
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        start->setFocus(Qt::MouseFocusReason);

        const auto close = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60;
        };
        for (QAbstractButton* button : buttons) {
            const QString name = button->text().isEmpty() ? button->toolTip() : button->text();
            const QImage plain = button->grab().toImage();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(button->hasFocus(), qPrintable(name));
            QVERIFY2(core::theme::hasKeyboardFocus(button), qPrintable(name));
            const QImage ringed = button->grab().toImage();
            const int middle = ringed.height() / 2;
            QVERIFY2(close(ringed.pixelColor(1, middle), core::theme::kFocusRing), qPrintable(name));
            QVERIFY2(close(ringed.pixelColor(ringed.width() - 2, middle), core::theme::kFocusRing),
                     qPrintable(name));
            // Inside the ring the button is as it was: no frame of the style's own.
            // (Clear of the rounded ends, where the ring curves inwards.)
            const int end = qobject_cast<QToolButton*>(button) ? 12 : button->height() / 2;
            const QRect inside = button->rect().adjusted(end, qMin(end, 7), -end, -qMin(end, 7));
            QVERIFY2(ringed.copy(inside) == plain.copy(inside), qPrintable(name));

            // A click keeps the focus there but takes the ring away, and brings no frame either.
            start->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(button, Qt::LeftButton);
            if (!button->hasFocus())
                button->setFocus(Qt::MouseFocusReason); // the link-like ones take no focus from a click
            QVERIFY2(!core::theme::hasKeyboardFocus(button), qPrintable(name));
            QVERIFY2(button->grab().toImage() == plain, qPrintable(name));
        }
    }

    // A button that keeps its focus ring while it shrinks to nothing (a save giving way to its progress
    // ring) is drawn at every size on the way: the ring goes once the button has no room left for it.
    void aFocusRingIsDrawnAtEverySizeOfItsButton()
    {
        core::theme::applyApplicationTheme();
        QWidget window;
        window.resize(300, 200);
        core::ui::FilledButtonLook filled;
        filled.background = core::theme::kBlueDeep;
        filled.minimumSize = QSize(0, 0);
        auto* pill = new QPushButton(QStringLiteral("Réessayer"), &window);
        core::theme::setFocusRingShape(pill, 22, QMargins(4, 4, 4, 4));
        const QList<QAbstractButton*> buttons{
            new core::ui::FilledButton(QStringLiteral("Enregistrer"), filled, &window),
            core::ui::roundIconButton(QStringLiteral("refresh"), Qt::black, QStringLiteral("Recharger"),
                                      &window),
            pill,
        };
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (QAbstractButton* button : buttons) {
            button->setMinimumSize(0, 0);
            button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(core::theme::hasKeyboardFocus(button));
            for (int side = 48; side >= 0; --side) {
                button->setGeometry(10, 10, side * 4, side);
                QCOMPARE(button->height(), side);
                window.grab();
            }
        }
    }

    // Closing a dialog hands the focus back where it was, not on to the page's next button as if by Tab.
    void closedDialogGivesTheFocusBack()
    {
        core::theme::applyApplicationTheme();
        QWidget window;
        window.resize(500, 400);
        auto* column = new QVBoxLayout(&window);
        auto* opener = new QPushButton(QStringLiteral("Ouvrir"), &window);
        auto* next = new QPushButton(QStringLiteral("Supprimer"), &window);
        column->addWidget(opener);
        column->addWidget(next);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        opener->setFocus(Qt::MouseFocusReason);

        auto* content = new QPushButton(QStringLiteral("Fermer"));
        core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(&window, content);
        content->setFocus(Qt::MouseFocusReason);
        QVERIFY(content->hasFocus());
        dialog->finish();
        QVERIFY(opener->hasFocus());
        QVERIFY(!core::theme::hasKeyboardFocus(opener));
        QVERIFY(!core::theme::hasKeyboardFocus(next));

        // Opened by the keys, the opener wears its ring again.
        next->setFocus(Qt::MouseFocusReason);
        opener->setFocus(Qt::TabFocusReason);
        content = new QPushButton(QStringLiteral("Fermer"));
        dialog = core::ui::OverlayDialog::show(&window, content);
        QVERIFY(content->hasFocus());
        dialog->finish();
        QVERIFY(opener->hasFocus());
        QVERIFY(core::theme::hasKeyboardFocus(opener));
    }

    // Escape on a pushed page that holds choices no field shows (rows ticked), or whose save runs,
    // asks before it leaves; holding neither, the page leaves at once.
    void escapeAsksWhileChoicesOrASaveAreHeld_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << QStringLiteral("nothing") << false;
        QTest::newRow("rows ticked") << QStringLiteral("ticked") << true;
        QTest::newRow("a save runs") << QStringLiteral("saving") << true;
    }

    void escapeAsksWhileChoicesOrASaveAreHeld()
    {
        QFETCH(QString, held);
        QFETCH(bool, asks);
        QWidget window;
        window.resize(500, 400);
        auto* column = new QVBoxLayout(&window);
        auto* navigator = new core::ui::Navigator(&window);
        column->addWidget(navigator);
        navigator->push(new QLabel(QStringLiteral("Liste")));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        auto* back = new QToolButton(page);
        back->setText(QStringLiteral("Retour"));
        back->setFocusPolicy(Qt::StrongFocus);
        connect(back, &QToolButton::clicked, navigator, [navigator] { navigator->pop(); });
        auto* box = new QCheckBox(QStringLiteral("Kouassi Aya"), page);
        core::ui::FilledButtonLook look;
        look.background = core::theme::kBlueDeep;
        auto* save = new core::ui::FilledButton(QStringLiteral("Affecter"), look, page);
        rows->addWidget(back);
        rows->addWidget(box);
        rows->addWidget(save);
        core::ui::holdsInputWhile(page, [box] { return box->isChecked(); });
        navigator->push(page);
        const QPointer<QWidget> shown(page);
        if (held == QLatin1String("ticked")) {
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Space);
            QVERIFY(box->isChecked());
        } else if (held == QLatin1String("saving")) {
            save->setFocus(Qt::TabFocusReason);
            save->setBusy(true);
        } else {
            box->setFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        PageDriver::settle();
        QCOMPARE(core::ui::OverlayDialog::openDialogs(&window).size(), asks ? 1 : 0);
        QCOMPARE(bool(shown) && navigator->top() == page, asks);
        if (asks) {
            auto* drop = window.findChild<QAbstractButton*>(QStringLiteral("abandonnerSaisie"));
            QVERIFY(drop);
            drop->click();
            PageDriver::settle();
            QVERIFY(navigator->top() != page);
        }
    }

    // A form in a dialog or on a pushed page that holds typed input, or whose save is on its way,
    // never closes without asking: Escape, its close cross "Fermer" (clicked, pressed by Return or
    // Space, pressed by a screen reader) and closing the window all bring the one question, and the
    // form stays with what it holds until the user gives it up. Holding nothing, each closes at once.
    void aFormNeverClosesWithoutAsking_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("held");
        for (const bool pushed : {false, true})
            for (const char* gesture :
                 {"Escape", "click", "Return", "Space", "screen reader", "window close"})
                for (const char* held : {"nothing", "typed", "saving"})
                    QTest::addRow("%s, %s, %s", pushed ? "pushed page" : "dialog", gesture, held)
                        << pushed << QString::fromLatin1(gesture) << QString::fromLatin1(held);
    }

    void aFormNeverClosesWithoutAsking()
    {
        QFETCH(bool, pushed);
        QFETCH(QString, gesture);
        QFETCH(QString, held);
        QWidget window;
        window.resize(600, 500);
        auto* column = new QVBoxLayout(&window);
        auto* navigator = new core::ui::Navigator(&window);
        column->addWidget(navigator);
        navigator->push(new QLabel(QStringLiteral("Liste")));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto* form = new QWidget;
        form->setFixedSize(420, 300);
        auto* rows = new QVBoxLayout(form);
        QToolButton* close =
            core::ui::roundIconButton(QStringLiteral("close"), Qt::white, QStringLiteral("Fermer"), form);
        auto* nom = new QLineEdit(form);
        core::ui::FilledButtonLook look;
        look.background = core::theme::kBlueDeep;
        auto* save = new core::ui::FilledButton(QStringLiteral("Enregistrer"), look, form);
        rows->addWidget(close);
        rows->addWidget(nom);
        rows->addWidget(save);
        int closes = 0;
        QPointer<core::ui::OverlayDialog> dialog;
        connect(close, &QToolButton::clicked, form, [&] {
            ++closes;
            if (dialog)
                dialog->finish();
            else
                navigator->pop();
        });
        connect(save, &QPushButton::clicked, form, [save] { save->setBusy(true); });
        // What the form puts in a field itself is no input of the user's.
        nom->setText(QStringLiteral("Yao"));
        if (pushed)
            navigator->push(form);
        else
            dialog = core::ui::OverlayDialog::show(&window, form);
        const QPointer<QWidget> shown(form);
        const auto formShown = [&] {
            return shown && shown->isVisible() && (pushed ? navigator->top() == form : !dialog->isFinished());
        };
        if (held == QLatin1String("typed")) {
            nom->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(nom, QStringLiteral(" Kouassi"));
        } else if (held == QLatin1String("saving")) {
            save->setFocus(Qt::TabFocusReason);
            QTest::keyClick(save, Qt::Key_Return);
            QVERIFY(save->isBusy());
        }
        const QString kept = nom->text();
        const qsizetype dialogsBefore = core::ui::OverlayDialog::openDialogs(&window).size();

        if (gesture == QLatin1String("Escape")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (gesture == QLatin1String("click")) {
            QTest::mouseClick(close, Qt::LeftButton);
        } else if (gesture == QLatin1String("Return") || gesture == QLatin1String("Space")) {
            close->setFocus(Qt::TabFocusReason);
            QTest::keyClick(close, gesture == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Space);
        } else if (gesture == QLatin1String("screen reader")) {
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(close);
            QVERIFY(reader && reader->actionInterface());
            reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // A press by a screen reader lets the button go a moment later.
            QTRY_VERIFY(!close->isDown());
        } else {
            window.close();
        }
        PageDriver::settle();

        const bool byWindow = gesture == QLatin1String("window close");
        if (held == QLatin1String("nothing")) {
            QCOMPARE(core::ui::OverlayDialog::openDialogs(&window).size(), byWindow ? dialogsBefore : 0);
            if (byWindow) {
                QVERIFY(!window.isVisible());
            } else {
                QVERIFY(!formShown());
                QCOMPARE(closes, 1);
            }
            return;
        }
        // Asked, and nothing has gone yet.
        QVERIFY2(window.isVisible() && formShown(), "the form closed without asking");
        QCOMPARE(closes, 0);
        QCOMPARE(nom->text(), kept);
        const QList<core::ui::OverlayDialog*> open = core::ui::OverlayDialog::openDialogs(&window);
        QCOMPARE(open.size(), dialogsBefore + 1);
        bool asked = false;
        for (const QLabel* label : open.last()->content()->findChildren<QLabel*>())
            asked = asked || label->text() == QStringLiteral("Abandonner la saisie ?");
        QVERIFY(asked);
        // Given up, the form leaves as its close cross does, asking nothing more.
        auto* giveUp = open.last()->findChild<QPushButton*>(QStringLiteral("abandonnerSaisie"));
        QVERIFY(giveUp);
        QTest::mouseClick(giveUp, Qt::LeftButton);
        PageDriver::settle();
        if (byWindow) {
            QVERIFY(!window.isVisible());
        } else {
            QVERIFY(!formShown());
            QCOMPARE(closes, 1);
        }
    }

    // Return on a button drawn inside a picker field's box (one that clears the filter) presses that
    // button; the picker opens by the keys from the field alone.
    void returnOnAButtonInAPickerFieldPressesIt()
    {
        QWidget window;
        window.resize(500, 300);
        auto* column = new QVBoxLayout(&window);
        auto* navigator = new core::ui::Navigator(&window);
        column->addWidget(navigator);
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        auto* face = new QWidget(page);
        auto* faceRow = new QHBoxLayout(face);
        auto* edit = new QLineEdit(face);
        auto* clear = new QToolButton(face);
        clear->setText(QStringLiteral("Effacer les filtres de date"));
        clear->setFocusPolicy(Qt::StrongFocus);
        faceRow->addWidget(edit);
        faceRow->addWidget(clear);
        row->addWidget(face);
        int opened = 0;
        int cleared = 0;
        new core::ui::CustomPickerField(edit, face, [&opened] { ++opened; });
        connect(clear, &QToolButton::clicked, page, [&cleared] { ++cleared; });
        navigator->push(page);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        clear->setFocus(Qt::TabFocusReason);
        QTest::keyClick(clear, Qt::Key_Return);
        QCOMPARE(opened, 0);
        QCOMPARE(cleared, 1);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(opened, 1);
    }

    // A page pushed over another and popped gives the focus back to what had it when it was pushed
    // (the button that opened it), its ring as it was then; when that has gone meanwhile (its list
    // was drawn again), to the first control of the page under it, never to nothing.
    void poppedPageGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::newRow("by the keys") << QStringLiteral("keys");
        QTest::newRow("by a click") << QStringLiteral("click");
        QTest::newRow("opener gone") << QStringLiteral("gone");
    }

    void poppedPageGivesTheFocusBack()
    {
        QFETCH(QString, opened);
        core::theme::applyApplicationTheme();
        QWidget window;
        window.resize(500, 400);
        auto* column = new QVBoxLayout(&window);
        auto* navigator = new core::ui::Navigator(&window);
        column->addWidget(navigator);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        auto* first = new QPushButton(QStringLiteral("Rechercher"), list);
        first->setObjectName(QStringLiteral("first"));
        auto* opener = new QPushButton(QStringLiteral("Modifier"), list);
        opener->setObjectName(QStringLiteral("opener"));
        rows->addWidget(first);
        rows->addWidget(opener);
        navigator->push(list);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        opener->setFocus(opened == QLatin1String("click") ? Qt::MouseFocusReason : Qt::TabFocusReason);

        auto* form = new QWidget;
        auto* fields = new QVBoxLayout(form);
        fields->addWidget(new QLineEdit(form));
        navigator->push(form);
        QVERIFY(!opener->hasFocus());
        if (opened == QLatin1String("gone"))
            delete opener;
        navigator->pop();
        PageDriver::settle();
        if (opened == QLatin1String("gone")) {
            QCOMPARE(QApplication::focusWidget(), first);
            return;
        }
        QCOMPARE(QApplication::focusWidget(), opener);
        QCOMPARE(core::theme::hasKeyboardFocus(opener), opened == QLatin1String("keys"));
    }

    // An open dialog holds the keyboard: it opens on its first field, Tab and Shift+Tab go round its
    // own controls and never reach the page behind, Return presses the focused button, and a
    // shortcut of the page behind does not act. A dialog without a field opens on its first button.
    void dialogHoldsTheKeyboard()
    {
        QWidget window;
        window.resize(600, 400);
        auto* menu = new QPushButton(QStringLiteral("Les Fidèles"), &window);
        menu->setGeometry(10, 10, 150, 40);
        int refreshed = 0;
        auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), &window);
        connect(refresh, &QShortcut::activated, &window, [&refreshed] { ++refreshed; });
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        menu->setFocus(Qt::MouseFocusReason);

        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        auto* title = new QPushButton(QStringLiteral("Retour"), form);
        auto* nom = new QLineEdit(form);
        auto* prenom = new QLineEdit(form);
        auto* annuler = new QPushButton(QStringLiteral("Annuler"), form);
        auto* enregistrer = new QPushButton(QStringLiteral("Enregistrer le membre"), form);
        for (QWidget* widget : QList<QWidget*>{title, nom, prenom, annuler, enregistrer})
            column->addWidget(widget);
        int saved = 0;
        connect(enregistrer, &QPushButton::clicked, form, [&saved] { ++saved; });
        core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(&window, form);
        QVERIFY(nom->hasFocus());

        const QList<QWidget*> round{prenom, annuler, enregistrer, title, nom, prenom};
        for (QWidget* expected : round) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), nom);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), enregistrer);

        QTest::keyClick(enregistrer, Qt::Key_Return);
        QCOMPARE(saved, 1);
        QTest::keyClick(enregistrer, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(saved, 2);
        // Return in a field presses nothing.
        nom->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(nom, Qt::Key_Return);
        QCOMPARE(saved, 2);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(refreshed, 0);
        QVERIFY(!dialog->isFinished());
        dialog->finish();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(refreshed, 1);

        const core::ui::AlertSpec alert =
            core::ui::deleteConfirmation({.message = QStringLiteral("Supprimer ce membre ?")});
        core::ui::OverlayDialog* question = core::ui::confirmThenRun(&window, alert, [](const auto&) {});
        auto* cancel = question->findChild<QPushButton*>(QStringLiteral("annulerSuppression"));
        QVERIFY(cancel);
        QVERIFY(cancel->hasFocus());
        QTest::keyClick(cancel, Qt::Key_Return);
        QVERIFY(question->isFinished());
    }

    // A click beside a dialog closes it only while none of its fields holds text the user put there
    // (typed, or put in without keys): that input goes only through its own buttons. Escape leaves as
    // the form's "Annuler" does, and asks first while the input is there. A form without a button to
    // leave by asks before it throws the input away (see below).
    void dialogKeepsTypedInput_data()
    {
        QTest::addColumn<QString>("typed");  // typed into the field, key by key
        QTest::addColumn<QString>("put");    // put there by the form itself
        QTest::addColumn<bool>("multiline"); // a text box rather than a line
        QTest::addColumn<bool>("escape");    // Escape rather than a click beside it
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("wayOut"); // the form has its own "Annuler"
        QTest::addColumn<bool>("asks");   // "Abandonner la saisie ?" comes up
        QTest::newRow("empty, click beside")
            << QString() << QString() << false << false << true << true << false;
        QTest::newRow("empty, Escape") << QString() << QString() << false << true << true << true << false;
        QTest::newRow("empty, Escape, no way out")
            << QString() << QString() << false << true << true << false << false;
        QTest::newRow("typed, click beside")
            << QStringLiteral("25000") << QString() << false << false << false << true << false;
        QTest::newRow("typed, Escape")
            << QStringLiteral("25000") << QString() << false << true << false << true << true;
        QTest::newRow("typed in a text box")
            << QStringLiteral("Culte") << QString() << true << false << false << true << false;
        QTest::newRow("typed then erased")
            << QStringLiteral("a\b") << QString() << false << false << true << true << false;
        QTest::newRow("typed then erased, Escape")
            << QStringLiteral("a\b") << QString() << false << true << true << true << false;
        // What the form puts there as it is built is its own; what comes after the dialog opened, by
        // whatever way (a screen reader, an on-screen keyboard), is the user's.
        QTest::newRow("filled by the form")
            << QString() << QStringLiteral("2024-03-05") << false << false << true << true << false;
        QTest::newRow("filled once open, without keys")
            << QString() << QStringLiteral("2024-03-05") << false << false << false << true << false;
        // A value picked into a field its picker fills is the user's as well.
        QTest::newRow("picked, Escape")
            << QString() << QStringLiteral("picked") << false << true << false << true << true;
    }

    void dialogKeepsTypedInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, put);
        QFETCH(bool, multiline);
        QFETCH(bool, escape);
        QFETCH(bool, closes);
        QFETCH(bool, wayOut);
        QFETCH(bool, asks);
        QWidget window;
        window.resize(600, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* form = new QWidget;
        form->setFixedSize(300, 200);
        auto* column = new QVBoxLayout(form);
        QWidget* field = multiline ? static_cast<QWidget*>(new QPlainTextEdit(form)) : new QLineEdit(form);
        column->addWidget(field);
        const bool picked = put == QLatin1String("picked");
        if (picked) {
            // A date field: read-only, its picker fills it.
            qobject_cast<QLineEdit*>(field)->setReadOnly(true);
            core::ui::markAsFieldPicker(new QObject(field));
            put = QStringLiteral("05/03/2024");
        }
        QPushButton* cancel = nullptr;
        if (wayOut) {
            cancel = new QPushButton(QStringLiteral("Annuler"), form);
            column->addWidget(cancel);
        }
        std::optional<std::optional<QVariant>> closed;
        const bool putFirst = QLatin1String(QTest::currentDataTag()) == QLatin1String("filled by the form");
        if (!put.isEmpty() && putFirst)
            qobject_cast<QLineEdit*>(field)->setText(put);
        core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(
            &window, form, {}, [&closed](const std::optional<QVariant>& result) { closed = result; });
        if (cancel)
            connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->finish(QVariant(false)); });
        if (!put.isEmpty() && !putFirst)
            qobject_cast<QLineEdit*>(field)->setText(put);
        for (const QChar c : typed) {
            if (c == u'\b')
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, QString(c));
        }
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(dialog->isFinished(), closes);
        QCOMPARE(closed.has_value(), closes);
        // A click beside a form with its own way out keeps the input without a word; Escape asks.
        QCOMPARE(core::ui::OverlayDialog::openDialogs(&window).size(), closes ? 0 : (asks ? 2 : 1));
        if (asks) {
            auto* giveUp = window.findChild<QPushButton*>(QStringLiteral("abandonnerSaisie"));
            QVERIFY(giveUp);
            QTest::mouseClick(giveUp, Qt::LeftButton);
            // Given up, the form leaves as its "Annuler" does.
            QVERIFY(dialog->isFinished());
            QVERIFY(closed && *closed && !(*closed)->toBool());
            return;
        }
        if (!closes) {
            dialog->finish(QVariant(false));
            QVERIFY(closed && *closed);
        }
    }

    // A field says it has the focus, whoever draws it: the kit's filled field on its outline, a
    // plain line edit that a page framed with a style sheet of its own by the kit's ring. Its text
    // selected is plainly seen, on a light ground and on a dark one.
    void fieldsShowTheirFocusAndSelection_data()
    {
        QTest::addColumn<int>(
            "kind"); // 0 a framed line edit, 1 the kit's field, 2 its light text on a dark ground
        QTest::newRow("line edit framed by a page") << 0;
        QTest::newRow("the kit's field") << 1;
        QTest::newRow("the kit's field, light on dark") << 2;
    }
    void fieldsShowTheirFocusAndSelection()
    {
        QFETCH(int, kind);
        // The program's own selection roles and focus rings, as it starts with them.
        core::theme::applyApplicationTheme();
        auto* home = new QWidget;
        auto* column = new QVBoxLayout(home);
        auto* other = new QPushButton(QStringLiteral("Ailleurs"), home);
        column->addWidget(other);
        QWidget* field = nullptr;
        if (kind == 0) {
            auto* edit = new QLineEdit(QStringLiteral("Ama Testa"), home);
            edit->setStyleSheet(core::theme::sheet(QStringLiteral(
                "QLineEdit { border: 1px solid $grey400; border-radius: 8px; padding: 6px; }")));
            column->addWidget(edit);
            field = edit;
        } else {
            core::ui::FieldStyle style;
            if (kind == 2) {
                style.textColor = Qt::white;
                style.fill = core::theme::kPrimary;
            }
            auto* filled =
                new core::ui::FilledTextField(QStringLiteral("Nom"), QStringLiteral("person"), style, home);
            filled->setText(QStringLiteral("Ama Testa"));
            column->addWidget(filled);
            field = filled->findChild<QLineEdit*>();
        }
        column->addStretch(1);
        PageDriver driver(home, {500, 300});
        QApplication::setActiveWindow(driver.window());
        QVERIFY(QTest::qWaitForWindowActive(driver.window()));
        other->setFocus();
        QString detail;
        QVERIFY2(drawsItsFocus(field, &detail), qPrintable(detail));
        const SelectionLook look = lookOfSelection(field);
        QVERIFY2(look.plainlySeen(), qPrintable(look.describe()));
    }

    // A choice the user made in a form's drop-down is input as typed text is: Escape and the form's
    // "Fermer" ask before dropping it. A choice moved back to the one the form showed, or none made,
    // leaves nothing to lose.
    void dialogKeepsChosenInput_data()
    {
        QTest::addColumn<int>("downs"); // presses of Down in the open list, -1: the list is not opened
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing chosen, Escape") << -1 << true << false;
        QTest::newRow("chosen, Escape") << 1 << true << true;
        QTest::newRow("chosen, Fermer") << 1 << false << true;
        QTest::newRow("the same chosen again, Fermer") << 0 << false << false;
    }
    void dialogKeepsChosenInput()
    {
        QFETCH(int, downs);
        QFETCH(bool, escape);
        QFETCH(bool, asks);
        QWidget window;
        window.resize(600, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* form = new QWidget;
        form->setFixedSize(300, 200);
        auto* column = new QVBoxLayout(form);
        auto* choice = new core::ui::ChoiceField(
            QStringLiteral("Civilité"), QStringLiteral("wc"),
            core::ui::ChoiceField::sameValues({QStringLiteral("M."), QStringLiteral("Mme")}),
            core::ui::ChoiceFieldLook{}, QString(), form);
        choice->setValue(QStringLiteral("M."));
        column->addWidget(choice);
        auto* close = new QPushButton(QStringLiteral("Fermer"), form);
        column->addWidget(close);
        std::optional<std::optional<QVariant>> closed;
        core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(
            &window, form, {}, [&closed](const std::optional<QVariant>& result) { closed = result; });
        connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->finish(QVariant(false)); });
        const QPointer<core::ui::OverlayDialog> held(dialog);
        if (downs >= 0)
            QVERIFY(chooseByKeys(choice->combo(), downs));
        QCOMPARE(choice->value(), downs > 0 ? QStringLiteral("Mme") : QStringLiteral("M."));
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(close, Qt::LeftButton);
        PageDriver::settle();
        QCOMPARE(closed.has_value(), !asks);
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("continuerSaisie")) != nullptr, asks);
        if (asks) {
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("continuerSaisie")),
                              Qt::LeftButton);
            PageDriver::settle();
            QVERIFY(held && !held->isFinished());
            QCOMPARE(choice->value(), QStringLiteral("Mme"));
            held->finish(QVariant(false));
        }
        QVERIFY(closed.has_value());
    }

    // A form whose only ways out are Escape and a click beside it asks before it throws away what
    // was typed: going on keeps the form, its text and the focus in it; "Abandonner" closes it with
    // no result. While the question is open, a second Escape answers it and asks nothing more.
    void dialogWithoutAWayOutAsksBeforeDiscarding_data()
    {
        QTest::addColumn<bool>("escape");    // Escape rather than a click beside the form
        QTest::addColumn<QString>("answer"); // the button pressed in the question, empty: Escape
        QTest::addColumn<bool>("discarded");
        QTest::newRow("Escape, then go on") << true << QStringLiteral("continuerSaisie") << false;
        QTest::newRow("Escape, then Escape") << true << QString() << false;
        QTest::newRow("Escape, then give up") << true << QStringLiteral("abandonnerSaisie") << true;
        QTest::newRow("click beside, then give up") << false << QStringLiteral("abandonnerSaisie") << true;
    }

    void dialogWithoutAWayOutAsksBeforeDiscarding()
    {
        QFETCH(bool, escape);
        QFETCH(QString, answer);
        QFETCH(bool, discarded);
        QWidget window;
        window.resize(600, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* form = new QWidget;
        form->setFixedSize(300, 200);
        auto* column = new QVBoxLayout(form);
        auto* montant = new QLineEdit(form);
        column->addWidget(montant);
        column->addWidget(new QPushButton(QStringLiteral("Ajouter la Collecte Spéciale"), form));
        std::optional<std::optional<QVariant>> closed;
        // A dialog that has finished is deleted once the events have run: it is held by a guard.
        const QPointer<core::ui::OverlayDialog> dialog = core::ui::OverlayDialog::show(
            &window, form, {}, [&closed](const std::optional<QVariant>& result) { closed = result; });
        QVERIFY(montant->hasFocus());
        QTest::keyClicks(montant, QStringLiteral("25000"));
        if (escape)
            QTest::keyClick(montant, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(core::ui::OverlayDialog::openDialogs(&window).size(), 2);
        const QPointer<core::ui::OverlayDialog> question =
            core::ui::OverlayDialog::openDialogs(&window).last();
        QVERIFY(question->content()->findChild<QLabel*>());
        bool asked = false;
        for (const QLabel* label : question->content()->findChildren<QLabel*>())
            asked = asked || label->text() == QStringLiteral("Abandonner la saisie ?");
        QVERIFY(asked);
        if (answer.isEmpty()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            auto* button = question->findChild<QPushButton*>(answer);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        PageDriver::settle();
        QVERIFY(!question || question->isFinished());
        QCOMPARE(!dialog || dialog->isFinished(), discarded);
        QCOMPARE(closed.has_value(), discarded);
        if (discarded) {
            QVERIFY(!closed->has_value());
            return;
        }
        QCOMPARE(montant->text(), QStringLiteral("25000"));
        QVERIFY(montant->hasFocus());
        QCOMPARE(core::ui::OverlayDialog::openDialogs(&window).size(), 1);
    }

    // A form opens on its first field as drawn, a picker field included, and Tab goes through it as it
    // is drawn, top to bottom and a row left to right, whatever the order its controls were made in;
    // the save button comes after the last field, even when it is drawn in the bar above them. The
    // same in a dialog and in a page pushed over the window's first one, where Tab goes round the
    // page and never reaches the one under it.
    void formTabFollowsTheDrawing_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("round"); // from the control the form opens on
        QTest::newRow("made bottom up")
            << QStringLiteral("bottomUp") << QStringList{"nom", "prenom", "save", "back", "nom"};
        QTest::newRow("a picker first")
            << QStringLiteral("pickerFirst") << QStringList{"date", "nom", "save", "back", "date"};
        QTest::newRow("save in the bar")
            << QStringLiteral("saveInTheBar") << QStringList{"nom", "prenom", "save", "back", "nom"};
        QTest::newRow("side by side")
            << QStringLiteral("sideBySide") << QStringList{"nom", "prenom", "montant", "save", "back", "nom"};
        // The scrolled part is no stop of its own: its fields are.
        QTest::newRow("scrolled") << QStringLiteral("scrolled")
                                  << QStringList{"nom", "prenom", "montant", "save", "back", "nom"};
    }

    void formTabFollowsTheDrawing()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, round);
        for (const bool pushed : {false, true}) {
            const QString host = pushed ? QStringLiteral("pushed") : QStringLiteral("dialog");
            QWidget window;
            window.resize(600, 500);
            auto* windowColumn = new QVBoxLayout(&window);
            auto* navigator = new core::ui::Navigator(&window);
            windowColumn->addWidget(navigator);
            auto* first = new QWidget;
            auto* menu = new QPushButton(QStringLiteral("Les Fidèles"), first);
            menu->setGeometry(10, 10, 150, 40);
            navigator->push(first);
            window.show();
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            menu->setFocus(Qt::MouseFocusReason);

            QWidget* content = focusFixture(form);
            if (pushed)
                navigator->push(content);
            else
                core::ui::OverlayDialog::show(&window, content);
            PageDriver::settle();
            // Scrolled to its foot, the form keeps its order.
            if (auto* scroll = content->findChild<QScrollArea*>()) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                QVERIFY(scroll->verticalScrollBar()->value() > 0);
            }
            for (qsizetype i = 0; i < round.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* focus = QApplication::focusWidget();
                QVERIFY2(focus && focus->objectName() == round.at(i),
                         qPrintable(host + QStringLiteral(": step %1 on ").arg(i) +
                                    (focus ? focus->objectName() : QStringLiteral("nothing"))));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), round.at(round.size() - 2));
        }
    }

    // A control that had the focus when it was disabled, or hidden in its place, while its request
    // ran (the save button) takes it back once it can, so that Return tries again; not when the user
    // has moved the focus meanwhile. A box that told of the failure gives it back to the save too.
    void focusComesBackToTheSaveAfterItsRequest_data()
    {
        QTest::addColumn<QString>("busy"); // how the request holds the form
        QTest::addColumn<bool>("moved");   // the user pressed Tab while it ran
        QTest::addColumn<bool>("box");     // a box tells of the failure, closed after
        QTest::addColumn<QString>("after");
        QTest::newRow("save disabled")
            << QStringLiteral("disable") << false << false << QStringLiteral("save");
        QTest::newRow("save hidden in place")
            << QStringLiteral("hide") << false << false << QStringLiteral("save");
        QTest::newRow("whole form disabled")
            << QStringLiteral("form") << false << false << QStringLiteral("save");
        QTest::newRow("a box told the failure")
            << QStringLiteral("disable") << false << true << QStringLiteral("save");
        // Tab from the save, which kept the focus, goes round to the back arrow first.
        QTest::newRow("the user moved on")
            << QStringLiteral("disable") << true << false << QStringLiteral("back");
    }

    void focusComesBackToTheSaveAfterItsRequest()
    {
        QFETCH(QString, busy);
        QFETCH(bool, moved);
        QFETCH(bool, box);
        QFETCH(QString, after);
        QWidget window;
        window.resize(600, 500);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* content = focusFixture(QStringLiteral("bottomUp"));
        auto* body = content->findChild<QWidget*>(QStringLiteral("body"));
        auto* save = content->findChild<QPushButton*>(QStringLiteral("save"));
        core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(&window, content);
        int saves = 0;
        connect(save, &QPushButton::clicked, content, [&saves] { ++saves; });
        save->setFocus(Qt::TabFocusReason);
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(saves, 1);
        const auto hold = [&](bool held) {
            if (busy == QLatin1String("disable"))
                save->setEnabled(!held);
            else if (busy == QLatin1String("hide"))
                save->setVisible(!held);
            else
                body->setEnabled(!held);
        };
        hold(true);
        // Disabled, it keeps the focus; hidden, it cannot.
        QCOMPARE(save->hasFocus(), busy != QLatin1String("hide"));
        if (moved)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QPointer<core::ui::OverlayDialog> told;
        if (box) {
            auto* ok = new QPushButton(QStringLiteral("OK"));
            told = core::ui::OverlayDialog::show(&window, ok);
            QVERIFY(ok->hasFocus());
        }
        hold(false);
        if (told) {
            QVERIFY(!save->hasFocus()); // the box keeps the keys while it is open
            told->finish();
        }
        QVERIFY2(QApplication::focusWidget(), "the focus went nowhere");
        QCOMPARE(QApplication::focusWidget()->objectName(), after);
        if (after == QLatin1String("save")) {
            // Reached by Tab, it wears its focus ring again.
            QVERIFY(core::theme::hasKeyboardFocus(save));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(saves, 2);
        }
        QVERIFY(!dialog->isFinished());
    }

    // While a save runs, its button (disabled) keeps the focus: a second Return or Space presses
    // nothing, neither the close button that comes after it nor anything else, and what was typed
    // stays; Tab moves on from it. Once the request has ended, Return saves again. Alike in a dialog
    // and on a pushed page, whether the kit's busy button, a plain button or the whole form is put
    // out of use.
    void aSecondReturnWhileTheSaveRunsPressesNothing_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("busy");
        for (const bool pushed : {false, true}) {
            const char* where = pushed ? "pushed page" : "dialog";
            QTest::addRow("%s, busy button", where) << pushed << QStringLiteral("busyButton");
            QTest::addRow("%s, save disabled", where) << pushed << QStringLiteral("disable");
            QTest::addRow("%s, whole form disabled", where) << pushed << QStringLiteral("form");
            QTest::addRow("%s, save hidden behind its ring", where) << pushed << QStringLiteral("hide");
        }
    }

    void aSecondReturnWhileTheSaveRunsPressesNothing()
    {
        QFETCH(bool, pushed);
        QFETCH(QString, busy);
        core::theme::applyApplicationTheme();
        QWidget window;
        window.resize(600, 500);
        auto* column = new QVBoxLayout(&window);
        auto* navigator = new core::ui::Navigator(&window);
        column->addWidget(navigator);
        navigator->push(new QLabel(QStringLiteral("Liste")));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto* form = new QWidget;
        form->setFixedSize(420, 300);
        auto* rows = new QVBoxLayout(form);
        auto* close = new QPushButton(QStringLiteral("Fermer"), form);
        close->setObjectName(QStringLiteral("close"));
        auto* body = new QWidget(form);
        auto* fields = new QVBoxLayout(body);
        auto* nom = new QLineEdit(body);
        nom->setObjectName(QStringLiteral("nom"));
        core::ui::FilledButtonLook look;
        look.background = core::theme::kBlueDeep;
        look.minimumSize = QSize(160, 48);
        auto* save = new core::ui::FilledButton(QStringLiteral("Enregistrer"), look, body);
        save->setObjectName(QStringLiteral("save"));
        fields->addWidget(nom);
        fields->addWidget(save);
        rows->addWidget(close);
        rows->addWidget(body);
        int saves = 0;
        int closes = 0;
        QPointer<core::ui::OverlayDialog> dialog;
        connect(close, &QPushButton::clicked, form, [&] {
            ++closes;
            if (dialog)
                dialog->finish();
            else
                navigator->pop();
        });
        const auto hold = [&](bool held) {
            if (busy == QLatin1String("busyButton"))
                save->setBusy(held);
            else if (busy == QLatin1String("disable"))
                save->setEnabled(!held);
            else if (busy == QLatin1String("hide"))
                save->setVisible(!held);
            else
                body->setEnabled(!held);
        };
        const bool hides = busy == QLatin1String("hide");
        connect(save, &QPushButton::clicked, form, [&] {
            ++saves;
            hold(true);
        });
        if (pushed)
            navigator->push(form);
        else
            dialog = core::ui::OverlayDialog::show(&window, form);
        const QPointer<QWidget> held(form);
        QVERIFY(nom->hasFocus());
        QTest::keyClicks(nom, QStringLiteral("Kouassi"));
        QTest::keyClick(nom, Qt::Key_Tab);
        QVERIFY(save->hasFocus());
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(saves, 1);
        PageDriver::settle();

        const auto focusName = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                               : QStringLiteral("nothing");
        };
        if (hides) {
            // Hidden, it cannot keep the focus: what holds it does, which acts on no key.
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus && form->isAncestorOf(focus) && !qobject_cast<QAbstractButton*>(focus) &&
                         !core::ui::isTextField(focus),
                     qPrintable(focusName()));
        } else {
            QVERIFY(!save->isEnabled());
            QVERIFY2(save->hasFocus(), qPrintable(focusName()));
            QVERIFY(core::theme::hasKeyboardFocus(save));
        }
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            PageDriver::settle();
        }
        QVERIFY(held && held->isVisible());
        QCOMPARE(closes, 0);
        QCOMPARE(saves, 1);
        QCOMPARE(nom->text(), QStringLiteral("Kouassi"));
        QCOMPARE(save->hasFocus(), !hides);

        // The request ends: Return saves again.
        hold(false);
        PageDriver::settle();
        QVERIFY(save->hasFocus());
        QVERIFY(core::theme::hasKeyboardFocus(save));
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(saves, 2);
        if (hides)
            return;
        // Tab moves on from the save while it runs, and the focus stays where the user put it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* movedTo = QApplication::focusWidget();
        QVERIFY(movedTo && movedTo != save && form->isAncestorOf(movedTo));
        hold(false);
        PageDriver::settle();
        QCOMPARE(QApplication::focusWidget(), movedTo);
        QCOMPARE(closes, 0);
    }

    // The control with the focus stays wholly in view however its form is laid out again: a save
    // button reached by Tab at the foot of a scrolled form, put out of use while its request runs
    // (it keeps the focus meanwhile), given room at its foot to a snackbar, or pushed down by a line
    // that shows above it. A field taller than its view is left as it is.
    void focusStaysWhollyInView_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("save put out of use and back") << QStringLiteral("busy");
        QTest::newRow("room given at the foot") << QStringLiteral("room");
        QTest::newRow("a line shows above") << QStringLiteral("line");
        QTest::newRow("focus given by the program") << QStringLiteral("program");
    }

    void focusStaysWhollyInView()
    {
        QFETCH(QString, change);
        QWidget window;
        window.resize(600, 500);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* content = new QWidget;
        content->setFixedSize(420, 320);
        auto* outer = new QVBoxLayout(content);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(content);
        scroll->setWidgetResizable(true);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        QList<QLineEdit*> edits;
        for (int i = 0; i < 8; ++i) {
            column->addWidget(new QLabel(QStringLiteral("Champ %1").arg(i + 1), body));
            edits.append(new QLineEdit(body));
            column->addWidget(edits.last());
        }
        auto* line = new QLabel(QStringLiteral("Ce champ est obligatoire"), body);
        line->setFixedHeight(90);
        line->hide();
        column->addWidget(line);
        auto* save = new QPushButton(QStringLiteral("Enregistrer"), body);
        save->setObjectName(QStringLiteral("save"));
        column->addWidget(save);
        scroll->setWidget(body);
        outer->addWidget(scroll);
        core::ui::OverlayDialog::show(&window, content);
        PageDriver::settle();
        const auto wholeInView = [](const QWidget* widget) {
            return shownRect(widget) == QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
        };
        QVERIFY(edits.first()->hasFocus());
        QVERIFY(!wholeInView(save)); // below the fold

        if (change == QLatin1String("program")) {
            save->setFocus(Qt::OtherFocusReason);
        } else {
            edits.last()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edits.last(), Qt::Key_Tab);
            QVERIFY(save->hasFocus());
        }
        PageDriver::settle();
        QVERIFY(wholeInView(save));

        if (change == QLatin1String("busy")) {
            save->setEnabled(false);
            PageDriver::settle();
            save->setEnabled(true);
        } else if (change == QLatin1String("room")) {
            content->setContentsMargins(0, 0, 0, 120);
        } else if (change == QLatin1String("line")) {
            line->show();
        }
        PageDriver::settle();
        QVERIFY(save->hasFocus());
        QVERIFY2(wholeInView(save), qPrintable(describeWidget(save) + QStringLiteral(" in ") +
                                               describeWidget(scroll->viewport())));

        // A field taller than its view keeps the place the user scrolled it to.
        auto* notes = new QPlainTextEdit(body);
        notes->setFixedHeight(600);
        column->insertWidget(0, notes);
        PageDriver::settle();
        scroll->verticalScrollBar()->setValue(200);
        notes->setFocus(Qt::OtherFocusReason);
        line->setVisible(!line->isVisible());
        PageDriver::settle();
        QCOMPARE(scroll->verticalScrollBar()->value(), 200);

        // A control the user has scrolled wholly out of sight is left there when what the view
        // scrolls is laid out again (a list filling in as it comes into sight): the view does not
        // jump back to it.
        edits.first()->setFocus(Qt::OtherFocusReason);
        PageDriver::settle();
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->maximum());
        PageDriver::settle();
        QVERIFY(edits.first()->visibleRegion().isEmpty());
        const int scrolledTo = bar->value();
        save->setText(QStringLiteral("Enregistrer les champs"));
        PageDriver::settle();
        QVERIFY(edits.first()->hasFocus());
        QCOMPARE(bar->value(), scrolledTo);
    }

    // Under an open dialog the window is out of reach, whatever presses it (a screen reader
    // included); the topmost dialog's own controls are not.
    void behindADialogIsOutOfReach()
    {
        QWidget window;
        window.resize(600, 400);
        auto* menu = new QPushButton(QStringLiteral("Les Fidèles"), &window);
        menu->setGeometry(10, 10, 150, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!core::ui::layers::isOutOfReach(menu));
        auto* first = new QPushButton(QStringLiteral("Fermer"));
        core::ui::OverlayDialog* lower = core::ui::OverlayDialog::show(&window, first);
        QVERIFY(core::ui::layers::isOutOfReach(menu));
        QVERIFY(!core::ui::layers::isOutOfReach(first));
        auto* second = new QPushButton(QStringLiteral("OK"));
        core::ui::OverlayDialog* upper = core::ui::OverlayDialog::show(&window, second);
        QVERIFY(core::ui::layers::isOutOfReach(first));
        QVERIFY(!core::ui::layers::isOutOfReach(second));
        upper->finish();
        QVERIFY(!core::ui::layers::isOutOfReach(first));
        lower->finish();
        QVERIFY(!core::ui::layers::isOutOfReach(menu));
    }

    // What a screen reader presses, focuses, types or sets in a control under an open dialog, or on a
    // page under a pushed one, does nothing, and the control offers no action; the dialog's own
    // controls, and what the window draws above its dialogs, answer as before, and so does the page
    // once the dialog has closed.
    void aScreenReaderReachesNothingOutOfReach()
    {
        QWidget window;
        window.resize(600, 400);
        auto* column = new QVBoxLayout(&window);
        auto* navigator = new core::ui::Navigator(&window);
        column->addWidget(navigator);
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        auto* remove = new QPushButton(QStringLiteral("Supprimer"));
        auto* search = new QLineEdit;
        search->setAccessibleName(QStringLiteral("Rechercher"));
        auto* count = new QSpinBox;
        count->setAccessibleName(QStringLiteral("Nombre"));
        row->addWidget(remove);
        row->addWidget(search);
        row->addWidget(count);
        navigator->push(page);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy pressed(remove, &QPushButton::pressed);

        const auto ask = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); };
        const auto press = [&ask](QWidget* widget) {
            if (QAccessibleActionInterface* actions = ask(widget)->actionInterface())
                actions->doAction(QAccessibleActionInterface::pressAction());
        };
        const auto focus = [&ask](QWidget* widget) {
            if (QAccessibleActionInterface* actions = ask(widget)->actionInterface())
                actions->doAction(QAccessibleActionInterface::setFocusAction());
        };
        // Tried on everything under the dialog: none of it answers.
        const auto triesAll = [&] {
            press(remove);
            focus(remove);
            focus(search);
            if (QAccessibleEditableTextInterface* text = ask(search)->editableTextInterface())
                text->insertText(0, QStringLiteral("x"));
            ask(search)->setText(QAccessible::Value, QStringLiteral("y"));
            if (QAccessibleValueInterface* value = ask(count)->valueInterface())
                value->setCurrentValue(7);
        };

        auto* close = new QPushButton(QStringLiteral("Fermer"));
        core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(&window, close);
        QTRY_COMPARE(QApplication::focusWidget(), close);
        // A snackbar's action stands above the barrier: it stays in reach.
        auto* above = new QPushButton(QStringLiteral("Réessayer"), &window);
        above->show();
        above->raise();
        triesAll();
        QCOMPARE(pressed.size(), 0);
        QVERIFY(!remove->isDown());
        QCOMPARE(QApplication::focusWidget(), close);
        QCOMPARE(search->text(), QString());
        QCOMPARE(count->value(), 0);
        QVERIFY(ask(remove)->actionInterface()->actionNames().isEmpty());
        QVERIFY(!ask(search)->state().focusable);
        QVERIFY(!ask(close)->actionInterface()->actionNames().isEmpty());
        QVERIFY(!core::ui::layers::isOutOfReach(above));
        focus(above);
        QCOMPARE(QApplication::focusWidget(), above);
        focus(close);
        QCOMPARE(QApplication::focusWidget(), close);
        dialog->finish();

        // A page pushed over it keeps it out of reach as well, though it is only hidden.
        auto* pushed = new QPushButton(QStringLiteral("Enregistrer"));
        navigator->push(pushed);
        QVERIFY(core::ui::layers::isOutOfReach(remove));
        triesAll();
        QCOMPARE(pressed.size(), 0);
        QCOMPARE(search->text(), QString());
        QCOMPARE(count->value(), 0);
        navigator->pop();

        // Back on top, the page answers again.
        press(remove);
        QCOMPARE(pressed.size(), 1);
        QTRY_VERIFY(!remove->isDown());
        focus(search);
        QCOMPARE(QApplication::focusWidget(), search);
        ask(search)->editableTextInterface()->insertText(0, QStringLiteral("x"));
        QCOMPARE(search->text(), QStringLiteral("x"));
        ask(count)->valueInterface()->setCurrentValue(7);
        QCOMPARE(count->value(), 7);
    }

    // While a box of the system's own stands over the window (the print box, a file or photo box;
    // the real file box, and the test doubles of each, held open), nothing in the window answers a
    // screen reader, not even a kit dialog's button or what stands above the dialogs; the box's
    // answer comes once it has closed, the window in reach again.
    void aSystemBoxKeepsTheWindowOutOfReach_data()
    {
        QTest::addColumn<QString>("box");
        for (const char* box : {"print", "file", "image", "images", "real file"})
            QTest::newRow(box) << QString::fromLatin1(box);
    }
    void aSystemBoxKeepsTheWindowOutOfReach()
    {
        QFETCH(QString, box);
        QWidget window;
        window.resize(600, 400);
        auto* remove = new QPushButton(QStringLiteral("Supprimer"), &window);
        remove->setGeometry(10, 10, 150, 40);
        auto* search = new QLineEdit(&window);
        search->setAccessibleName(QStringLiteral("Rechercher"));
        search->setGeometry(10, 60, 150, 30);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* close = new QPushButton(QStringLiteral("Fermer"));
        core::ui::OverlayDialog* form = core::ui::OverlayDialog::show(&window, close);
        auto* above = new QPushButton(QStringLiteral("Réessayer"), &window);
        above->show();
        above->raise();
        QSignalSpy pressed(remove, &QPushButton::pressed);
        QSignalSpy closePressed(close, &QPushButton::pressed);
        QSignalSpy abovePressed(above, &QPushButton::pressed);
        const auto press = [](QWidget* widget) {
            if (QAccessibleActionInterface* actions =
                    QAccessible::queryAccessibleInterface(widget)->actionInterface())
                actions->doAction(QAccessibleActionInterface::pressAction());
        };

        core::FakePrinter printer;
        core::FakeFilePicker files;
        core::FakeImagePicker images;
        core::FakeSystemBox* fake =
            box == QLatin1String("print")  ? static_cast<core::FakeSystemBox*>(&printer)
            : box == QLatin1String("file") ? static_cast<core::FakeSystemBox*>(&files)
                                           : static_cast<core::FakeSystemBox*>(&images);
        fake->holdOpen = true;
        int answers = 0;
        bool inReachAtAnswer = false;
        const auto answered = [&] {
            ++answers;
            inReachAtAnswer = !core::ui::layers::isOutOfReach(close);
        };
        if (box == QLatin1String("print"))
            printer.print(close, {}, [&](core::Printer::Outcome, const QString&) { answered(); });
        else if (box == QLatin1String("file"))
            files.pickFile(close, {QStringLiteral("pdf")},
                           [&](const std::optional<QString>&) { answered(); });
        else if (box == QLatin1String("image"))
            images.pickImage(close, {QStringLiteral("*.png")},
                             [&](const std::optional<QString>&) { answered(); });
        else if (box == QLatin1String("images"))
            images.pickImages(close, {QStringLiteral("*.png")},
                              [&](const std::optional<QStringList>&) { answered(); });
        else
            core::FileDialogFilePicker().pickFile(close, {QStringLiteral("pdf")},
                                                  [&](const std::optional<QString>&) { answered(); });
        QFileDialog* real = nullptr;
        if (box == QLatin1String("real file")) {
            const auto shown = [] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
                        return dialog;
                return static_cast<QFileDialog*>(nullptr);
            };
            QTRY_VERIFY((real = shown()));
        }
        QTest::qWait(20);
        QCOMPARE(answers, 0);
        QVERIFY(core::ui::layers::hasSystemBox(&window));
        for (QWidget* under : std::initializer_list<QWidget*>{remove, search, close, above}) {
            QVERIFY2(core::ui::layers::isOutOfReach(under), qPrintable(under->accessibleName()));
            QVERIFY(QAccessible::queryAccessibleInterface(under)->actionInterface()->actionNames().isEmpty());
            press(under);
        }
        QAccessible::queryAccessibleInterface(search)->editableTextInterface()->insertText(
            0, QStringLiteral("x"));
        QCOMPARE(search->text(), QString());
        QCOMPARE(pressed.size() + closePressed.size() + abovePressed.size(), 0);
        // The box's own controls are not held.
        if (real)
            QVERIFY(!core::ui::layers::isOutOfReach(real->findChild<QAbstractButton*>()));

        if (real)
            real->reject();
        else
            QVERIFY(fake->closeHeld());
        QTRY_COMPARE(answers, 1);
        QVERIFY(inReachAtAnswer);
        QVERIFY(!core::ui::layers::hasSystemBox(&window));
        press(close);
        QCOMPARE(closePressed.size(), 1);
        form->finish();
        press(remove);
        QCOMPARE(pressed.size(), 1);
    }

    // A test double's box stands from its opening until it answers, as the real one does, though
    // no test holds it open.
    void aSystemBoxDoubleStandsUntilItAnswers()
    {
        QWidget window;
        auto* remove = new QPushButton(QStringLiteral("Supprimer"), &window);
        window.show();
        // On the heap: on the stack, gcc at -O1 wrongly warns that the double's optional path may be
        // read before it is set.
        const auto files = std::make_unique<core::FakeFilePicker>();
        files->nextPath = QStringLiteral("/tmp/ordre-du-jour.pdf");
        std::optional<QString> picked;
        bool inReachAtAnswer = false;
        files->pickFile(remove, {QStringLiteral("pdf")}, [&](const std::optional<QString>& path) {
            picked = path;
            inReachAtAnswer = !core::ui::layers::isOutOfReach(remove);
        });
        QVERIFY(files->isOpen());
        QVERIFY(core::ui::layers::isOutOfReach(remove));
        QTRY_COMPARE(picked, std::optional<QString>(QStringLiteral("/tmp/ordre-du-jour.pdf")));
        QVERIFY(inReachAtAnswer);
        QVERIFY(!files->isOpen());
        QVERIFY(!core::ui::layers::isOutOfReach(remove));
    }

    // The grid of days of the date picker takes the keys as it opens: a screen reader names it.
    void datePickerGridIsNamed()
    {
        core::ui::DatePicker picker(core::ui::DatePickerOptions{});
        auto* days =
            picker.calendar()->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        QCOMPARE(QAccessible::queryAccessibleInterface(days)->text(QAccessible::Name),
                 QStringLiteral("Sélectionner une date"));
    }

    // The window's layers as the focus rules and the snackbars ask them: the page the route stack
    // shows, then the dialogs over it, topmost last; and what the navigator and the dialogs tell
    // them, each at once, to whoever listens while its context lives.
    void windowLayersFollowThePagesAndTheDialogs()
    {
        using core::ui::layers::Change;
        QWidget window;
        window.resize(600, 400);
        auto* column = new QVBoxLayout(&window);
        auto* navigator = new core::ui::Navigator(&window);
        column->addWidget(navigator);
        auto* first = new QPushButton(QStringLiteral("Les Fidèles"));
        navigator->push(first);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(core::ui::layers::isRouteStack(navigator));
        QCOMPARE(core::ui::layers::shownPage(&window), first);

        QList<Change> told;
        auto listening = std::make_unique<QObject>();
        core::ui::layers::listen(listening.get(), [&told, &window](const QWidget* where, Change change) {
            if (where->window() == &window)
                told.append(change);
        });
        auto* pushed = new QPushButton(QStringLiteral("Enregistrer"));
        navigator->push(pushed);
        QCOMPARE(told, QList<Change>{Change::ViewChanged});
        QCOMPARE(core::ui::layers::shownPage(first), pushed);
        QVERIFY(core::ui::layers::isLayerShown(pushed));
        QVERIFY(!core::ui::layers::isLayerShown(first));

        core::ui::OverlayDialog* lower =
            core::ui::OverlayDialog::show(&window, new QPushButton(QStringLiteral("Fermer")));
        core::ui::OverlayDialog* upper =
            core::ui::OverlayDialog::show(&window, new QPushButton(QStringLiteral("OK")));
        QCOMPARE(told, (QList<Change>{Change::ViewChanged, Change::DialogOpened, Change::DialogOpened}));
        QCOMPARE(core::ui::layers::openDialogs(pushed), (QList<core::ui::DialogLayer*>{lower, upper}));
        QCOMPARE(core::ui::layers::topDialog(pushed), upper);
        QCOMPARE(core::ui::layers::dialogOf(upper->content()), upper);
        QVERIFY(core::ui::layers::dialogOf(pushed) == nullptr);
        QVERIFY(core::ui::layers::isLayerShown(lower->content()));
        upper->finish();
        QCOMPARE(told.size(), 4);
        QCOMPARE(told.last(), Change::ViewChanged);
        QVERIFY(!core::ui::layers::isLayerShown(upper->content()));
        QCOMPARE(core::ui::layers::topDialog(pushed), lower);
        lower->finish();
        navigator->pop();
        QCOMPARE(told.size(), 6);
        QCOMPARE(core::ui::layers::shownPage(&window), first);
        QVERIFY(core::ui::layers::openDialogs(&window).isEmpty());

        // Its context gone, the listener hears no more.
        listening.reset();
        navigator->push(new QPushButton(QStringLiteral("Retour")));
        QCOMPARE(told.size(), 6);
        navigator->hide();
        QVERIFY(core::ui::layers::shownPage(&window) == nullptr);
    }

    // The success box opens on its "OK", and Return or Escape close it as "OK" does; a click
    // beside it does not.
    void successBoxClosesFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void successBoxClosesFromTheKeyboard()
    {
        QFETCH(int, key);
        QWidget window;
        window.resize(600, 500);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        std::optional<QVariant> result;
        core::ui::OverlayDialog* box = core::ui::showSuccessDialog(
            &window, {.message = QStringLiteral("Membre du comité enregistré avec succès !")},
            [&result](const std::optional<QVariant>& closed) { result = closed.value_or(QVariant()); });
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("successDialogOk"));
        QVERIFY(ok->hasFocus());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!box->isFinished());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(box->isFinished());
        QVERIFY(result && result->toBool());
    }

    // Each field shows its first failing rule only, a passing field is cleared, and the value
    // looked at is the one the table is given (here trimmed, as a request that trims sends it).
    // A search or a page turn binds the widgets already on the page to their new rows; only rows the
    // page gains get new widgets, and the page starts again at its top.
    void tableReusesBoundCellWidgets()
    {
        QStandardItemModel model(25, 2);
        for (int r = 0; r < 25; ++r)
            model.setItem(r, 0, new QStandardItem(QString::number(r)));
        core::ui::PaginatedTable table;
        table.resize(600, 300); // shorter than a page: the view scrolls
        table.setColumns({{QStringLiteral("N°")}, {QStringLiteral("Actions")}});
        table.setFillLastPage(false);
        int made = 0;
        table.setCellWidgetFactory([&made](int, int column, QWidget* parent) -> QWidget* {
            if (column != 1)
                return nullptr;
            ++made;
            return new QLabel(parent);
        });
        table.setCellWidgetBinder([](QWidget* widget, int row, int) {
            static_cast<QLabel*>(widget)->setText(QString::number(row));
        });
        table.setModel(&model);
        table.show();
        const auto boundRows = [&table] {
            QStringList rows;
            for (int r = table.firstRowIndex(); r < table.firstRowIndex() + table.shownRowCount(); ++r)
                rows << static_cast<QLabel*>(table.cellWidget(r, 1))->text();
            return rows.join(QLatin1Char(','));
        };
        QCOMPARE(made, 10);
        QCOMPARE(boundRows(), QStringLiteral("0,1,2,3,4,5,6,7,8,9"));
        const QPointer<QWidget> first = table.cellWidget(0, 1);

        QScrollBar* scroll = table.view()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        QVERIFY(scroll->value() > 0);
        table.nextPage();
        QCOMPARE(made, 10);
        QCOMPARE(scroll->value(), 0);
        QCOMPARE(boundRows(), QStringLiteral("10,11,12,13,14,15,16,17,18,19"));
        QCOMPARE(table.cellWidget(10, 1), first.data());

        // A reload to fewer rows: the page keeps the widgets of the rows it still shows.
        scroll->setValue(scroll->maximum());
        model.removeRows(3, 22);
        QCOMPARE(table.firstRowIndex(), 0);
        QCOMPARE(boundRows(), QStringLiteral("0,1,2"));
        QCOMPARE(table.cellWidget(0, 1), first.data());
        QCOMPARE(table.cellWidget(3, 1), nullptr);
        QCOMPARE(scroll->value(), 0);
        model.insertRows(3, 4);
        QCOMPARE(made, 14);
        QCOMPARE(boundRows(), QStringLiteral("0,1,2,3,4,5,6"));
    }

    // Too narrow for all its columns, a table hides those that give way, lowest order first, until the
    // others fit at their least widths: those kept show their headings whole and the row's button in
    // sight, with no sideways scroll. Wide again, it shows every column.
    void narrowTableHidesTheColumnsThatGiveWay_data()
    {
        // How many columns' room the table lacks, and the headings of the columns hidden then.
        QTest::addColumn<int>("lacking");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("room for all") << 0 << QString();
        QTest::newRow("a little short") << 1 << QStringLiteral("Téléphone");
        QTest::newRow("shorter still") << 2 << QStringLiteral("Provenance,Téléphone");
    }
    void narrowTableHidesTheColumnsThatGiveWay()
    {
        QFETCH(int, lacking);
        QFETCH(QString, hidden);
        QStandardItemModel model(3, 5);
        for (int r = 0; r < 3; ++r) {
            model.setItem(r, 0, new QStandardItem(QStringLiteral("Akossiwa Dossou")));
            model.setItem(r, 1, new QStandardItem(QStringLiteral("Atakpamé")));
            model.setItem(r, 2, new QStandardItem(QStringLiteral("+228 90 10 10 10")));
            model.setItem(r, 3, new QStandardItem(QStringLiteral("14/05/2025")));
        }
        core::ui::TableStyle style;
        style.columnSpacing = 20;
        style.horizontalMargin = 10;
        const auto column = [&](const QString& heading, int hideOrder, const QString& longest) {
            core::ui::TableColumn c{heading, 1};
            c.minimumWidth = core::ui::wholeTextWidth(style, heading, longest);
            c.hideOrder = hideOrder;
            return c;
        };
        const QList<core::ui::TableColumn> columns{
            column(QStringLiteral("Nom & Prénom"), 0, QString()),
            column(QStringLiteral("Provenance"), 2, QString()),
            column(QStringLiteral("Téléphone"), 1, QString()),
            column(QStringLiteral("Date de Visite"), 0, QStringLiteral("00/00/0000")),
            {QStringLiteral("Actions"), 0, 80},
        };
        core::ui::PaginatedTable table;
        table.setTableStyle(style);
        table.setColumns(columns);
        table.setRowsPerPage(3);
        table.setCellWidgetFactory([](int, int c, QWidget* parent) -> QWidget* {
            if (c != 4)
                return nullptr;
            auto* remove = new QToolButton(parent);
            remove->setObjectName(QStringLiteral("remove"));
            remove->setFixedSize(40, 40);
            return remove;
        });
        table.setModel(&model);
        // Every column at its least width; then that less a few pixels, or less the telephone's room too.
        int all = 2 * style.horizontalMargin + int(columns.size() - 1) * style.columnSpacing;
        for (const core::ui::TableColumn& c : columns)
            all += qMax(c.fixedWidth, c.minimumWidth);
        const int width = lacking == 0   ? all + 100
                          : lacking == 1 ? all - 10
                                         : all - style.columnSpacing - columns.at(2).minimumWidth - 10;
        table.resize(width, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        PageDriver::settle();

        QStringList gone;
        for (int c = 0; c < columns.size(); ++c) {
            if (table.isColumnHidden(c)) {
                QVERIFY(table.view()->horizontalHeader()->isSectionHidden(c));
                gone << columns.at(c).heading;
                continue;
            }
            const QFontMetrics heading(style.headingFont);
            QVERIFY2(table.view()->columnWidth(c) >= heading.horizontalAdvance(columns.at(c).heading),
                     qPrintable(columns.at(c).heading));
        }
        QCOMPARE(gone.join(QLatin1Char(',')), hidden);
        QCOMPARE(table.view()->horizontalScrollBar()->maximum(), 0);
        auto* remove = qobject_cast<QToolButton*>(table.cellWidget(0, 4));
        QVERIFY(remove && remove->isVisible());
        const QRect inView(remove->mapTo(table.view()->viewport(), QPoint()), remove->size());
        QVERIFY(table.view()->viewport()->rect().contains(inView));

        // Wide again: every column is back.
        table.resize(900, 400);
        PageDriver::settle();
        for (int c = 0; c < columns.size(); ++c)
            QVERIFY(!table.isColumnHidden(c) && !table.view()->horizontalHeader()->isSectionHidden(c));
    }

    // Tab goes from what comes before the table through the rows' buttons in order, each row's from the
    // first to the last, then to the pager and out of the table, and Shift+Tab the same way back; on
    // the next page too, whose rows are built again. A button past the side of a table too narrow
    // for its columns, or below its fold, comes into view when it takes the focus.
    void tabGoesThroughTheRowsButtonsInView()
    {
        QStandardItemModel model(6, 4);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("Avant"), &window);
        column->addWidget(before);
        auto* table = new core::ui::PaginatedTable(&window);
        table->setColumns({{QStringLiteral("Modifier"), 0, 60},
                           {QStringLiteral("Nom"), 0, 300},
                           {QStringLiteral("Adresse"), 0, 300},
                           {QStringLiteral("Supprimer"), 0, 60}});
        table->setRowsPerPage(4);
        table->setFillLastPage(false);
        column->addWidget(table);
        auto* after = new QPushButton(QStringLiteral("Après"), &window);
        column->addWidget(after);
        // Made once the table is in its window, as a page's rows are once it has loaded: the cells'
        // widgets join the focus chain after the pager and the button below.
        table->setCellWidgetFactory([](int, int c, QWidget* parent) -> QWidget* {
            if (c != 0 && c != 3)
                return nullptr;
            auto* button = new QToolButton(parent);
            button->setFixedSize(40, 40);
            return button;
        });
        table->setModel(&model);
        // Narrower than the columns, lower than the rows: the view scrolls both ways.
        window.resize(400, 320);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PageDriver::settle();
        QTableView* view = table->view();
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        const auto inView = [view](QWidget* button) {
            const QRect at(button->mapTo(view->viewport(), QPoint()), button->size());
            return view->viewport()->rect().contains(at);
        };
        const auto tab = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        for (const int first : {0, 4}) {
            before->setFocus(Qt::TabFocusReason);
            QList<QWidget*> buttons;
            for (int row = first; row < qMin(first + 4, model.rowCount()); ++row) {
                for (const int c : {0, 3}) {
                    tab(Qt::Key_Tab);
                    QWidget* button = table->cellWidget(row, c);
                    const QString place = QStringLiteral("row %1, column %2").arg(row).arg(c);
                    QVERIFY2(button && QApplication::focusWidget() == button, qPrintable(place));
                    QVERIFY2(inView(button), qPrintable(place));
                    buttons.append(button);
                }
            }
            // The pager's buttons that work come after the rows, then what follows the table.
            QAbstractButton* pager = first == 0 ? table->nextButton() : table->previousButton();
            tab(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), pager);
            tab(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), after);
            tab(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), pager);
            for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
                tab(Qt::Key_Backtab);
                QCOMPARE(QApplication::focusWidget(), buttons.at(i));
            }
            tab(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), before);
            table->nextPage();
            PageDriver::settle();
        }
    }

    // A card whose least height is above its greatest (its content asks for more than a height its
    // page caps) is laid out at its least height, as Qt does: its row is that high, and the rows
    // neither overlap nor stand apart.
    void aCardListRowTakesTheLeastHeightOfACardThatCannotHaveIt()
    {
        const auto create = [](QWidget* parent) -> QWidget* {
            auto* card = new QWidget(parent);
            auto* column = new QVBoxLayout(card);
            column->setContentsMargins(0, 0, 0, 0);
            auto* tall = new QLabel(QStringLiteral("Carte"), card);
            tall->setFixedHeight(100);
            column->addWidget(tall);
            card->setMaximumHeight(30);
            card->setMinimumHeight(60);
            return card;
        };
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* list = new core::ui::RecyclingList(
            create, [](QWidget*, int) {}, &window);
        list->setMargins(8, 6);
        column->addWidget(list);
        list->setCount(12);
        window.resize(420, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PageDriver::settle();
        QList<QWidget*> items = list->visibleItems();
        QVERIFY(items.size() > 2);
        std::sort(items.begin(), items.end(),
                  [list](const QWidget* a, const QWidget* b) { return list->rowOf(a) < list->rowOf(b); });
        for (qsizetype i = 0; i < items.size(); ++i) {
            QCOMPARE(items.at(i)->height(), 60);
            if (i > 0)
                QCOMPARE(items.at(i)->y() - items.at(i - 1)->geometry().bottom() - 1, 6);
        }
    }

    // A card list given no height for its rows makes each row as high as its card's layout asks at
    // the card's width, whatever the row shows (a line more or less, a comment of one line or of many)
    // and whatever the row measured before it showed; at a narrower width the rows are measured again.
    // The rows follow each other with the list's spacing between them, neither overlapping nor apart.
    void aCardListRowIsAsHighAsItsCardAsks()
    {
        struct Row {
            bool named;
            QString comment;
            bool deletable;
        };
        const QString longComment =
            QStringLiteral("Une offrande pour la construction du nouveau temple et l'achat des bancs. ")
                .repeated(4);
        // Each kind after another that lays the card out otherwise.
        const QList<Row> kinds{
            {false, QString(), true},  {true, QString(), false},    {false, longComment, true},
            {false, QString(), false}, {true, longComment, true},   {false, QStringLiteral("Merci"), true},
            {true, QString(), true},   {false, longComment, false}, {false, QString(), true},
        };
        constexpr int kRows = 81;
        // As the pages' cards are made: lines held in widgets of their own, a row of a layout of its own.
        const auto create = [](QWidget* parent) -> QWidget* {
            auto* card = new QWidget(parent);
            card->setObjectName(QStringLiteral("card"));
            auto* column = new QVBoxLayout(card);
            column->setContentsMargins(12, 8, 12, 10);
            column->setSpacing(4);
            auto* top = new QHBoxLayout;
            auto* title = new QLabel(card);
            title->setObjectName(QStringLiteral("title"));
            top->addWidget(title, 1);
            // Taller than the title: the row is lower without it.
            auto* erase = new QPushButton(QStringLiteral("Supprimer"), card);
            erase->setObjectName(QStringLiteral("delete"));
            erase->setFixedHeight(44);
            top->addWidget(erase);
            column->addLayout(top);
            auto* line = new QWidget(card);
            line->setObjectName(QStringLiteral("nameLine"));
            auto* lineRow = new QHBoxLayout(line);
            lineRow->setContentsMargins(0, 0, 0, 0);
            lineRow->addWidget(new QLabel(QStringLiteral("Nom"), line), 1);
            column->addWidget(line);
            auto* commentLine = new QWidget(card);
            commentLine->setObjectName(QStringLiteral("commentLine"));
            auto* commentRow = new QHBoxLayout(commentLine);
            commentRow->setContentsMargins(0, 0, 0, 0);
            commentRow->addWidget(new QLabel(QStringLiteral("Note"), commentLine), 0, Qt::AlignTop);
            auto* comment = core::ui::wrappingLabel(QString(), QFont(), Qt::black, commentLine);
            comment->setObjectName(QStringLiteral("comment"));
            commentRow->addWidget(comment, 1);
            column->addWidget(commentLine);
            return card;
        };
        const auto bind = [&kinds](QWidget* card, int row) {
            const Row& kind = kinds.at(row % kinds.size());
            card->findChild<QLabel*>(QStringLiteral("title"))->setText(QString::number(row));
            card->findChild<QWidget*>(QStringLiteral("delete"))->setVisible(kind.deletable);
            card->findChild<QWidget*>(QStringLiteral("nameLine"))->setVisible(kind.named);
            card->findChild<QLabel*>(QStringLiteral("comment"))->setText(kind.comment);
            card->findChild<QWidget*>(QStringLiteral("commentLine"))->setVisible(!kind.comment.isEmpty());
        };
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* list = new core::ui::RecyclingList(create, bind, &window);
        list->setMargins(8, 6);
        column->addWidget(list);
        list->setCount(kRows);
        window.resize(420, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PageDriver::settle();

        QHash<int, int> heightAt420;
        const auto checkRowsInSight = [&](QHash<int, int>* heights) {
            const QList<QWidget*> items = list->visibleItems();
            QVERIFY(items.size() > 1);
            for (qsizetype i = 0; i < items.size(); ++i) {
                QWidget* card = items.at(i);
                const int row = list->rowOf(card);
                // A card without its comment has no height that follows its width.
                const int asked = card->hasHeightForWidth() ? card->heightForWidth(card->width())
                                                            : card->sizeHint().height();
                QVERIFY2(card->height() == asked,
                         qPrintable(QStringLiteral("row %1 (%2) is %3 high, its card asks %4 at %5")
                                        .arg(row)
                                        .arg(row % kinds.size())
                                        .arg(card->height())
                                        .arg(asked)
                                        .arg(card->width())));
                if (i > 0)
                    QCOMPARE(card->y(), items.at(i - 1)->geometry().bottom() + 1 + 6);
                // Its parts stand where its row has them, inside it, as soon as it is bound.
                for (const QWidget* part : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    QVERIFY2(part->isHidden() || card->rect().contains(part->geometry()),
                             qPrintable(QStringLiteral("row %1: %2 runs past its card")
                                            .arg(row)
                                            .arg(part->objectName())));
                if (heights)
                    heights->insert(row, card->height());
            }
        };
        // From the top to the end, a view at a time: each row is measured as it first comes into sight.
        QScrollBar* bar = list->verticalScrollBar();
        checkRowsInSight(&heightAt420);
        for (int step = 0; step < 200 && !QTest::currentTestFailed() && bar->value() < bar->maximum();
             ++step) {
            // Judged before the events the binding posted have run, as Tab judges a row it brings in.
            bar->setValue(bar->value() + bar->pageStep());
            checkRowsInSight(&heightAt420);
            PageDriver::settle();
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(list->rowOf(list->visibleItems().constLast()), kRows - 1);
        // A long comment takes more lines than a short one, a hidden line or button none.
        QVERIFY(heightAt420.value(2) > heightAt420.value(5));
        QVERIFY(heightAt420.value(6) > heightAt420.value(0));
        QVERIFY(heightAt420.value(3) < heightAt420.value(0));
        QCOMPARE(heightAt420.value(8), heightAt420.value(0));

        // Narrower: the long comments wrap on more lines, and the rows follow.
        window.resize(260, 500);
        bar->setValue(0);
        PageDriver::settle();
        QHash<int, int> heightAt260;
        checkRowsInSight(&heightAt260);
        QVERIFY(heightAt260.value(2) > heightAt420.value(2));
        QCOMPARE(heightAt260.value(0), heightAt420.value(0));
    }

    // A card list of more rows than fit, scrolling alone or with its page (a band above it that
    // scrolls away): Tab goes from what comes before it through every row's buttons in order, the rows
    // not laid out yet included, each row whole in view as its button takes the focus, then out of the
    // list; Shift+Tab from there comes back to the last row's last button and on up to the first, then
    // out. A row without buttons is passed over, and no row's buttons are met twice.
    void tabGoesThroughEveryRowOfACardList_data()
    {
        QTest::addColumn<bool>("withPage");
        QTest::newRow("scrolling alone") << false;
        QTest::newRow("scrolled by its page") << true;
    }

    void tabGoesThroughEveryRowOfACardList()
    {
        QFETCH(bool, withPage);
        // A scroll area that holds controls is no stop of its own, as in every page.
        core::ui::keepScrolledPartsOffTab();
        constexpr int kRows = 30;
        constexpr int kBare = 7; // a row that offers no action
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* before = new QLineEdit(&window);
        column->addWidget(before);
        const auto create = [](QWidget* parent) -> QWidget* {
            auto* card = new QWidget(parent);
            auto* row = new QHBoxLayout(card);
            row->addWidget(new QLabel(card), 1);
            for (const QString& name : {QStringLiteral("edit"), QStringLiteral("delete")}) {
                auto* button = new QPushButton(card);
                button->setObjectName(name);
                row->addWidget(button);
            }
            return card;
        };
        const auto bind = [](QWidget* card, int row) {
            for (QPushButton* button : card->findChildren<QPushButton*>()) {
                button->setText(QStringLiteral("%1 %2").arg(button->objectName()).arg(row));
                button->setVisible(row != kBare);
            }
        };
        // Rows of several heights, a few of them measured only as they come into sight.
        auto* list =
            new core::ui::RecyclingList(create, bind, [](int row, int) { return 44 + (row % 3) * 20; });
        list->setMargins(8, 8);
        list->setTrailingSpace(40);
        QScrollArea* page = nullptr;
        if (withPage) {
            page = new QScrollArea(&window);
            page->setWidgetResizable(true);
            auto* content = new QWidget;
            auto* body = new QVBoxLayout(content);
            body->setContentsMargins(0, 0, 0, 0);
            auto* band = new QLabel(QStringLiteral("Totaux"), content);
            band->setFixedHeight(120);
            body->addWidget(band);
            body->addWidget(list);
            page->setWidget(content);
            list->scrollWithPage(page);
            column->addWidget(page, 1);
        } else {
            column->addWidget(list, 1);
        }
        auto* after = new QPushButton(QStringLiteral("Après"), &window);
        column->addWidget(after);
        list->setCount(kRows);
        window.resize(360, 320);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PageDriver::settle();
        QVERIFY(list->visibleItems().size() < kRows / 3);

        // What scrolls the rows: the list, or its page.
        QWidget* sight = withPage ? page->viewport() : list->viewport();
        const auto rowOfFocus = [list] {
            QWidget* focus = QApplication::focusWidget();
            return focus ? list->rowOf(focus->parentWidget()) : -1;
        };
        const auto checkFocusOn = [&](int row, const QString& name) {
            QWidget* focus = QApplication::focusWidget();
            const QString expected = QStringLiteral("%1 %2").arg(name).arg(row);
            auto* button = qobject_cast<QPushButton*>(focus);
            QVERIFY2(button && button->text() == expected,
                     qPrintable(QStringLiteral("%1 expected, the focus is on %2")
                                    .arg(expected, button ? button->text() : QStringLiteral("another"))));
            QCOMPARE(rowOfFocus(), row);
            // Its whole row (its card) shows in the view, with the button.
            QWidget* card = focus->parentWidget();
            const QRect at(card->mapTo(sight, QPoint()), card->size());
            QVERIFY2(sight->rect().contains(at),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a view %6 high")
                                    .arg(expected)
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(at.width())
                                    .arg(at.height())
                                    .arg(sight->height())));
        };
        const auto tab = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

        before->setFocus(Qt::OtherFocusReason);
        // Down the rows by Tab and out to `after`, then back up by Shift+Tab and out to `before`.
        for (const bool down : {true, false}) {
            const Qt::Key key = down ? Qt::Key_Tab : Qt::Key_Backtab;
            for (int step = 0; step < kRows; ++step) {
                const int row = down ? step : kRows - 1 - step;
                if (row == kBare)
                    continue;
                for (const QString& name :
                     down ? QStringList{QStringLiteral("edit"), QStringLiteral("delete")}
                          : QStringList{QStringLiteral("delete"), QStringLiteral("edit")}) {
                    tab(key);
                    checkFocusOn(row, name);
                    if (QTest::currentTestFailed())
                        return;
                }
            }
            tab(key);
            QCOMPARE(QApplication::focusWidget(), down ? static_cast<QWidget*>(after) : before);
        }
        // The list is no stop of its own while its rows offer some.
        QVERIFY(!(list->focusPolicy() & Qt::TabFocus));
    }

    // The card list keeps the row of the button that has the focus while it scrolls, whether that
    // row stays in sight or leaves it: the focus never passes to another row's button by itself, Return
    // still acts on the row chosen, and Tab goes on to the next row's button, brought back into view.
    void aCardListKeepsTheFocusOnItsRowWhileItScrolls()
    {
        QList<int> deleted;
        core::ui::RecyclingList list([](QWidget* parent) -> QWidget* { return new QPushButton(parent); },
                                     [&deleted](QWidget* item, int row) {
                                         auto* button = static_cast<QPushButton*>(item);
                                         button->setText(QString::number(row));
                                         QObject::connect(button, &QPushButton::clicked,
                                                          core::ui::rowScope(item),
                                                          [&deleted, row] { deleted.append(row); });
                                     },
                                     [](int, int) { return 40; });
        list.setMargins(0, 0);
        list.resize(300, 200);
        list.setCount(100);
        list.show();
        QApplication::setActiveWindow(&list);
        QVERIFY(QTest::qWaitForWindowActive(&list));
        PageDriver::settle();
        QWidget* third = list.visibleItems().at(2);
        third->setFocus(Qt::MouseFocusReason);
        QScrollBar* bar = list.verticalScrollBar();
        for (const int value : {40, 60, 2000, 3000}) {
            bar->setValue(value);
            PageDriver::settle();
            QCOMPARE(QApplication::focusWidget(), third);
            QCOMPARE(static_cast<QPushButton*>(third)->text(), QStringLiteral("2"));
            QCOMPARE(list.rowOf(third), 2);
            // Out of sight, it is not one of the items on screen.
            QCOMPARE(list.visibleItems().contains(third), value < 80);
        }
        QTest::keyClick(third, Qt::Key_Space);
        QCOMPARE(deleted, QList<int>{2});
        QTest::keyClick(third, Qt::Key_Tab);
        auto* next = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(next);
        QCOMPARE(next->text(), QStringLiteral("3"));
        QVERIFY(
            list.viewport()->rect().contains(QRect(next->mapTo(list.viewport(), QPoint()), next->size())));
    }

    // The focus a program gives to a row of a list whose window is not the active one stays on that
    // row as the list scrolls, as it would in the active window.
    void aCardListKeepsTheFocusOnItsRowInAWindowNotActive()
    {
        core::ui::RecyclingList list(
            [](QWidget* parent) -> QWidget* { return new QPushButton(parent); },
            [](QWidget* item, int row) { static_cast<QPushButton*>(item)->setText(QString::number(row)); },
            [](int, int) { return 60; });
        list.setMargins(0, 0);
        list.resize(300, 420);
        list.setCount(40);
        list.show();
        QWidget other;
        other.resize(100, 100);
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        PageDriver::settle();
        QVERIFY(!list.isActiveWindow());
        QWidget* first = list.visibleItems().at(0);
        first->setFocus(Qt::OtherFocusReason);
        QCOMPARE(list.focusWidget(), first);
        for (const int value : {112, 400, 0}) {
            list.verticalScrollBar()->setValue(value);
            PageDriver::settle();
            QCOMPARE(list.rowOf(first), 0);
            QCOMPARE(static_cast<QPushButton*>(first)->text(), QStringLiteral("0"));
            QCOMPARE(list.focusWidget(), first);
        }
    }

    // The focus put on another row's button, by the program or a click, while the button that had it
    // is kept out of sight for its row: that button is let go as any other, and when the list shows it
    // again for a row coming into sight, the focus stays where it was put. The kit's rule that gives
    // the focus back to a control hidden while it had it must not take the list's letting go for that.
    void aCardListKeepsTheFocusPutOnAnotherRowWhileItScrolls_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("withPage");
        QTest::newRow("by the program") << Qt::OtherFocusReason << false;
        QTest::newRow("by a click") << Qt::MouseFocusReason << false;
        QTest::newRow("by the program, scrolled by its page") << Qt::OtherFocusReason << true;
    }

    void aCardListKeepsTheFocusPutOnAnotherRowWhileItScrolls()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, withPage);
        core::ui::keepFocusThroughBusy();
        auto* list = new core::ui::RecyclingList(
            [](QWidget* parent) -> QWidget* { return new QPushButton(parent); },
            [](QWidget* item, int row) { static_cast<QPushButton*>(item)->setText(QString::number(row)); },
            [](int, int) { return 60; });
        list->setMargins(0, 0);
        QScrollArea page;
        QWidget* window = list;
        if (withPage) {
            // A band above the list scrolls away with it, as the totals above the cards of a page.
            page.setWidgetResizable(true);
            auto* content = new QWidget;
            auto* body = new QVBoxLayout(content);
            body->setContentsMargins(0, 0, 0, 0);
            auto* band = new QLabel(QStringLiteral("Totaux"), content);
            band->setFixedHeight(120);
            body->addWidget(band);
            body->addWidget(list);
            page.setWidget(content);
            list->scrollWithPage(&page);
            window = &page;
        }
        const std::unique_ptr<QWidget> alone(withPage ? nullptr : list);
        window->resize(300, 320);
        list->setCount(21);
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        PageDriver::settle();
        QScrollBar* bar = withPage ? page.verticalScrollBar() : list->verticalScrollBar();
        // The last row's button has the focus and keeps its row while the list goes back to its top.
        bar->setValue(bar->maximum());
        PageDriver::settle();
        QWidget* last = list->visibleItems().constLast();
        QCOMPARE(list->rowOf(last), 20);
        last->setFocus(Qt::OtherFocusReason);
        bar->setValue(0);
        PageDriver::settle();
        QCOMPARE(QApplication::focusWidget(), last);
        QWidget* first = list->visibleItems().constFirst();
        QCOMPARE(list->rowOf(first), 0);
        first->setFocus(reason);
        PageDriver::settle();
        for (const int share : {1, 2, 3}) {
            const int value = bar->maximum() * share / 3;
            bar->setValue(value);
            PageDriver::settle();
            auto* focus = qobject_cast<QPushButton*>(QApplication::focusWidget());
            QVERIFY2(focus == first, qPrintable(QStringLiteral("scrolled to %1, the focus is on row %2")
                                                    .arg(value)
                                                    .arg(focus ? focus->text() : QStringLiteral("none"))));
            QCOMPARE(list->rowOf(first), 0);
            QCOMPARE(static_cast<QPushButton*>(first)->text(), QStringLiteral("0"));
        }
    }

    // The wheel over a drop-down or a spin field without the keyboard focus scrolls the page around it
    // and leaves the value alone; with the focus, it turns the value.
    void wheelTurnsAFieldOnlyWithItsFocus()
    {
        QScrollArea area;
        area.resize(400, 300);
        area.setWidgetResizable(true);
        auto* content = new QWidget;
        content->setMinimumHeight(1600);
        auto* column = new QVBoxLayout(content);
        auto* elsewhere = new QLineEdit; // where the focus is while the wheel turns
        column->addWidget(elsewhere);
        auto* choice = new core::ui::ChoiceField(
            QStringLiteral("Civilité"), QStringLiteral("wc"),
            core::ui::ChoiceField::sameValues(
                {QStringLiteral("Homme"), QStringLiteral("Femme"), QStringLiteral("Enfant")}),
            core::ui::ChoiceFieldLook{});
        choice->setValue(QStringLiteral("Homme"));
        column->addWidget(choice);
        auto* table = new core::ui::PaginatedTable;
        table->usePageNumberFooter({10, 25, 50}, QFont());
        column->addWidget(table->footer());
        auto* picker = new core::ui::TimePicker(core::ui::TimePickerOptions{QTime(9, 5)});
        column->addWidget(picker);
        column->addStretch(1);
        area.setWidget(content);
        area.show();
        QApplication::setActiveWindow(&area);
        QVERIFY(QTest::qWaitForWindowActive(&area));

        struct Field {
            QWidget* widget;
            std::function<QString()> value;
        };
        auto* rowsChoice = table->footer()->findChild<QComboBox*>(QStringLiteral("rowsPerPage"));
        const QList<Field> fields{
            {choice->combo(), [choice] { return choice->combo()->currentText(); }},
            {rowsChoice, [rowsChoice] { return rowsChoice->currentText(); }},
            {picker->timeEdit(), [picker] { return picker->timeEdit()->time().toString(); }},
        };
        QScrollBar* scroll = area.verticalScrollBar();
        for (const Field& field : fields) {
            elsewhere->setFocus();
            area.ensureWidgetVisible(field.widget);
            const QString before = field.value();
            const int scrolled = scroll->value();
            turnWheel(field.widget, scrolled == scroll->maximum() ? 1 : -1);
            QVERIFY(!field.widget->hasFocus());
            QCOMPARE(field.value(), before);
            QVERIFY2(scroll->value() != scrolled, qPrintable(field.widget->objectName()));

            field.widget->setFocus();
            QVERIFY(field.widget->hasFocus());
            const int held = scroll->value();
            turnWheel(field.widget, -1);
            QVERIFY2(field.value() != before, qPrintable(field.widget->objectName()));
            QCOMPARE(scroll->value(), held);
        }
    }

    // A list that scrolls with its page still makes only the rows in the page's view, and binds the
    // rows the page scrolls to; what sits above it scrolls away, and the wheel over a row turns the page.
    void aListScrolledByItsPageMakesOnlyTheRowsInView()
    {
        QScrollArea page;
        page.setWidgetResizable(true);
        page.resize(300, 400);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* above = new QLabel(QStringLiteral("Totaux"));
        above->setFixedHeight(250);
        column->addWidget(above);
        int measured = 0;
        auto* list = new core::ui::RecyclingList(
            [](QWidget* parent) -> QWidget* { return new QPushButton(parent); },
            [](QWidget* item, int row) { static_cast<QPushButton*>(item)->setText(QString::number(row)); },
            [&measured](int, int) {
                ++measured;
                return 40;
            });
        list->setMargins(0, 0);
        list->setTrailingSpace(100);
        column->addWidget(list);
        page.setWidget(content);
        list->scrollWithPage(&page);
        list->setCount(5000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PageDriver::settle();

        QCOMPARE(list->height(), 5000 * 40 + 100);
        QCOMPARE(list->verticalScrollBar()->maximum(), 0);
        const auto shownRows = [list] {
            QList<int> rows;
            for (QWidget* item : list->visibleItems())
                rows.append(list->rowOf(item));
            return rows;
        };
        // 150 px of the view are left under what stands above the list: rows 0 to 3.
        QCOMPARE(shownRows(), (QList<int>{0, 1, 2, 3}));
        // The rows in sight, once for each width the list had while the page came up.
        QVERIFY(measured < 30);

        QScrollBar* down = page.verticalScrollBar();
        down->setValue(250 + 40 * 1000 + 20);
        const QList<int> middle = shownRows();
        QCOMPARE(middle.first(), 1000);
        QCOMPARE(middle.last(), 1010);
        QWidget* first = list->visibleItems().first();
        QCOMPARE(static_cast<QPushButton*>(first)->text(), QStringLiteral("1000"));
        QCOMPARE(first->mapTo(page.viewport(), QPoint(0, 0)).y(), -20);
        // The page's height changes which rows are in its view.
        page.resize(300, 200);
        PageDriver::settle();
        QCOMPARE(shownRows().last(), 1000 + (20 + page.viewport()->height() - 1) / 40);

        down->setValue(down->maximum());
        QCOMPARE(shownRows().last(), 4999);
        QVERIFY(measured < 100);
        QCOMPARE(static_cast<QPushButton*>(list->visibleItems().last())->text(), QStringLiteral("4999"));

        down->setValue(250 + 40 * 100);
        turnWheel(list->visibleItems().at(1), -1);
        QVERIFY(down->value() > 250 + 40 * 100);
        QVERIFY(shownRows().first() > 100);
    }

    // A list measures a row when it first comes into sight and keeps its height: showing 5,000 rows
    // measures only those on screen, scrolling back measures nothing again. Scrolled to its end, it
    // shows the last row whole at the foot; scrolled up from there, the rows in sight move by the step
    // alone while the rows coming in are measured. A new width measures the rows in sight afresh.
    void aListMeasuresOnlyTheRowsThatComeIntoSight()
    {
        QList<int> measured; // rows, in the order measured
        int lastWidth = 0;
        const auto height = [&measured, &lastWidth](int row, int width) {
            measured.append(row);
            lastWidth = width;
            return 24 + (row % 5) * 12 + (width < 250 ? 30 : 0);
        };
        core::ui::RecyclingList list(
            [](QWidget* parent) -> QWidget* { return new QPushButton(parent); },
            [](QWidget* item, int row) { static_cast<QPushButton*>(item)->setText(QString::number(row)); },
            height);
        list.setMargins(8, 8);
        list.setTrailingSpace(40);
        list.resize(300, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCount(5000);
        PageDriver::settle();
        const auto rowsShown = [&list] {
            QList<int> rows;
            for (QWidget* item : list.visibleItems())
                rows.append(list.rowOf(item));
            return rows;
        };
        const QList<int> first = rowsShown();
        QCOMPARE(first.first(), 0);
        QVERIFY2(*std::max_element(measured.cbegin(), measured.cend()) <= first.last(),
                 qPrintable(QString::number(measured.size())));
        // The rows shown stand where their measured heights put them.
        int y = 8;
        for (QWidget* item : list.visibleItems()) {
            QCOMPARE(item->y(), y);
            QCOMPARE(item->height(), 24 + (list.rowOf(item) % 5) * 12);
            y += item->height() + 8;
        }

        QScrollBar* bar = list.verticalScrollBar();
        bar->setValue(600);
        bar->setValue(0);
        const qsizetype afterScroll = measured.size();
        bar->setValue(600);
        bar->setValue(0);
        QCOMPARE(measured.size(), afterScroll);
        QCOMPARE(rowsShown(), first);

        bar->setValue(bar->maximum());
        QCOMPARE(bar->value(), bar->maximum());
        QWidget* last = list.visibleItems().last();
        QCOMPARE(list.rowOf(last), 4999);
        // Under the last row: the spacing, the margin and the room asked for.
        QCOMPARE(last->geometry().bottom() + 1 + 8 + 8 + 40, list.viewport()->height());
        QVERIFY(measured.size() < 100);

        QHash<int, int> tops; // row, its top on screen
        for (QWidget* item : list.visibleItems())
            tops.insert(list.rowOf(item), item->y());
        const qsizetype measuredBefore = measured.size();
        for (int step = 1; step <= 8; ++step) {
            bar->setValue(bar->value() - 24);
            for (QWidget* item : list.visibleItems())
                if (tops.contains(list.rowOf(item)))
                    QCOMPARE(item->y(), tops.value(list.rowOf(item)) + 24 * step);
        }
        QVERIFY(measured.size() > measuredBefore);

        bar->setValue(0);
        measured.clear();
        list.resize(200, 400);
        PageDriver::settle();
        QCOMPARE(lastWidth, list.viewport()->width() - 2 * 8);
        QCOMPARE(rowsShown().first(), 0);
        for (const int row : rowsShown())
            QVERIFY(measured.contains(row));
        QVERIFY(*std::max_element(measured.cbegin(), measured.cend()) <= rowsShown().last());
        QCOMPARE(list.visibleItems().first()->height(), 24 + 30);
    }

    // Scrolled by its page, a list of rows of many heights keeps the rows in sight in place as the
    // rows coming into sight above them are measured, from its end as from its middle; at the end of
    // the page its last row stands whole above the room left under it.
    void aListScrolledByItsPageKeepsTheRowsInSightInPlace()
    {
        QScrollArea page;
        page.setWidgetResizable(true);
        page.resize(300, 400);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* above = new QLabel(QStringLiteral("Totaux"));
        above->setFixedHeight(250);
        column->addWidget(above);
        auto* list = new core::ui::RecyclingList(
            [](QWidget* parent) -> QWidget* { return new QPushButton(parent); },
            [](QWidget* item, int row) { static_cast<QPushButton*>(item)->setText(QString::number(row)); },
            [](int row, int) { return 24 + (row % 5) * 12; });
        list->setMargins(0, 0);
        list->setTrailingSpace(100);
        column->addWidget(list);
        page.setWidget(content);
        list->scrollWithPage(&page);
        list->setCount(5000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PageDriver::settle();

        QScrollBar* down = page.verticalScrollBar();
        const auto topOf = [&page](QWidget* item) { return item->mapTo(page.viewport(), QPoint(0, 0)).y(); };
        down->setValue(down->maximum());
        PageDriver::settle();
        QCOMPARE(down->value(), down->maximum());
        QWidget* last = list->visibleItems().last();
        QCOMPARE(list->rowOf(last), 4999);
        QCOMPARE(topOf(last) + last->height() + 100, page.viewport()->height());

        for (const bool fromMiddle : {false, true}) {
            if (fromMiddle) {
                down->setValue(down->maximum() / 2);
                PageDriver::settle();
            }
            QHash<int, int> tops; // row, its top in the page's view
            for (QWidget* item : list->visibleItems())
                tops.insert(list->rowOf(item), topOf(item));
            for (int step = 1; step <= 10; ++step) {
                down->setValue(down->value() - 24);
                for (QWidget* item : list->visibleItems())
                    if (tops.contains(list->rowOf(item)))
                        QCOMPARE(topOf(item), tops.value(list->rowOf(item)) + 24 * step);
            }
        }
    }

    // From the keyboard, a list of rows of many heights goes down a step and a page at a time to its
    // last row, which stands whole at the foot; each row shown lies right under the one before, as high
    // as measured, and no row is measured twice on the way. Back up a step, the rows move by the step.
    void aListWalkedByKeyboardReachesItsLastRow()
    {
        QList<int> measured;
        const auto heightOf = [](int row) { return 24 + (row * 7 % 5) * 12; };
        core::ui::RecyclingList list(
            [](QWidget* parent) -> QWidget* { return new QPushButton(parent); },
            [](QWidget* item, int row) { static_cast<QPushButton*>(item)->setText(QString::number(row)); },
            [&measured, &heightOf](int row, int) {
                measured.append(row);
                return heightOf(row);
            });
        list.setMargins(8, 8);
        list.setTrailingSpace(40);
        list.resize(300, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCount(2000);
        list.setFocus();
        PageDriver::settle();
        // The rows first in sight, measured again once the scroll bar came and narrowed them.
        QList<int> rows;
        for (QWidget* item : list.visibleItems())
            rows.append(list.rowOf(item));
        measured.clear();
        QScrollBar* bar = list.verticalScrollBar();
        const auto checkRowsShown = [&] {
            const QList<QWidget*> items = list.visibleItems();
            QVERIFY(!items.isEmpty());
            for (qsizetype i = 0; i < items.size(); ++i) {
                const int row = list.rowOf(items.at(i));
                QCOMPARE(items.at(i)->height(), heightOf(row));
                if (i > 0) {
                    QCOMPARE(row, list.rowOf(items.at(i - 1)) + 1);
                    QCOMPARE(items.at(i)->y(), items.at(i - 1)->geometry().bottom() + 1 + 8);
                }
            }
            QVERIFY(items.first()->y() <= 8);
            QVERIFY(items.last()->geometry().bottom() >= list.viewport()->height() - 1 - 8 - 8 - 40);
        };
        const auto topsShown = [&list] {
            QHash<int, int> tops; // row, its top on screen
            for (QWidget* item : list.visibleItems())
                tops.insert(list.rowOf(item), item->y());
            return tops;
        };
        const auto checkMovedBy = [&list](const QHash<int, int>& tops, int by) {
            for (QWidget* item : list.visibleItems())
                if (tops.contains(list.rowOf(item)))
                    QCOMPARE(item->y(), tops.value(list.rowOf(item)) + by);
        };
        for (int step = 0; step < 10; ++step) {
            const int before = bar->value();
            const QHash<int, int> tops = topsShown();
            QTest::keyClick(&list, Qt::Key_Down);
            QCOMPARE(bar->value(), before + 24);
            checkMovedBy(tops, -24);
            checkRowsShown();
            if (QTest::currentTestFailed())
                return;
        }
        for (int press = 0; press < 2000 && bar->value() < bar->maximum(); ++press) {
            QTest::keyClick(&list, Qt::Key_PageDown);
            checkRowsShown();
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(bar->value(), bar->maximum());
        QWidget* last = list.visibleItems().last();
        QCOMPARE(list.rowOf(last), 1999);
        QCOMPARE(last->geometry().bottom() + 1 + 8 + 8 + 40, list.viewport()->height());
        rows += measured;
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows.size(), 2000);
        QVERIFY(std::adjacent_find(rows.cbegin(), rows.cend()) == rows.cend());

        const QHash<int, int> tops = topsShown();
        QTest::keyClick(&list, Qt::Key_Up);
        checkMovedBy(tops, 24);
        checkRowsShown();
    }

    // Row widgets are bound to other rows by searches, page turns and reloads; what a bind connects to
    // the row's scope acts once, on the row shown, and a widget that shows no row acts no more.
    void reboundRowsActOnceOnTheRowShown()
    {
        QList<int> acted;
        const auto bindClick = [&acted](QWidget* widget, int row) {
            QObject::connect(static_cast<QPushButton*>(widget), &QPushButton::clicked,
                             core::ui::rowScope(widget), [&acted, row] { acted.append(row); });
        };

        QStandardItemModel model(25, 2);
        core::ui::PaginatedTable table;
        table.resize(600, 700);
        table.setColumns({{QStringLiteral("N°")}, {QStringLiteral("Actions")}});
        table.setFillLastPage(false);
        table.setCellWidgetFactory([](int, int column, QWidget* parent) -> QWidget* {
            return column == 1 ? new QPushButton(parent) : nullptr;
        });
        table.setCellWidgetBinder([&bindClick](QWidget* widget, int row, int) { bindClick(widget, row); });
        table.setModel(&model);
        table.show();
        table.nextPage();
        table.previousPage();
        model.removeRows(0, 24); // a search that leaves one row
        model.insertRows(1, 24); // and the reload after it
        static_cast<QPushButton*>(table.cellWidget(3, 1))->click();
        QCOMPARE(acted, QList<int>{3});
        // The page loses rows: their widgets go (later), their actions at once.
        QPointer<QPushButton> last = static_cast<QPushButton*>(table.cellWidget(9, 1));
        model.removeRows(5, 20);
        QVERIFY(last);
        last->click();
        QCOMPARE(acted, QList<int>{3});

        acted.clear();
        core::ui::RecyclingList list([](QWidget* parent) -> QWidget* { return new QPushButton(parent); },
                                     bindClick, [](int, int) { return 40; });
        list.resize(300, 200);
        list.setCount(50);
        list.show();
        list.verticalScrollBar()->setValue(600);
        list.verticalScrollBar()->setValue(0);
        list.setCount(50);
        QWidget* first = list.visibleItems().at(0);
        QCOMPARE(list.rowOf(first), 0);
        static_cast<QPushButton*>(first)->click();
        QCOMPARE(acted, QList<int>{0});
        list.setCount(0);
        static_cast<QPushButton*>(first)->click();
        QCOMPARE(acted, QList<int>{0});
    }

    void formRulesShowTheFirstFailurePerField()
    {
        Field login{QStringLiteral("   ")};
        Field password{QStringLiteral("abc")};
        Field ok{QStringLiteral("x")};
        const auto trimmed = [](Field* f) { return [f] { return f->value.trimmed(); }; };
        core::ui::FormRules rules;
        rules.add(&login, trimmed(&login), {core::ui::required(QStringLiteral("requis"))})
            .add(
                &password, core::ui::textOf(&password),
                {core::ui::required(QStringLiteral("requis")),
                 core::ui::rule([](const QString& v) { return v.size() >= 6; }, QStringLiteral("trop court")),
                 core::ui::checked(
                     [](const QString&) { return std::optional<QString>(QStringLiteral("jamais")); })})
            .add(&ok, core::ui::textOf(&ok), {core::ui::required(QStringLiteral("requis"))});
        QVERIFY(!rules.run());
        QCOMPARE(login.error, QStringLiteral("requis"));
        QCOMPARE(password.error, QStringLiteral("trop court"));
        QCOMPARE(ok.error, QString());
        // Nothing typed is changed by a failed check.
        QCOMPARE(login.value, QStringLiteral("   "));
        login.value = QStringLiteral("a");
        password.value = QStringLiteral("abcdef");
        QVERIFY(!rules.run());
        QCOMPARE(password.error, QStringLiteral("jamais"));
        QCOMPARE(login.error, QString());
    }

    // A gate is reached only while every row before it passed; when it fails it reports once and
    // the rows after it are cleared, not checked.
    void formRulesGates_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("church");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("fieldError");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("all pass") << true << "3" << true << true << "" << QStringList();
        QTest::newRow("first gate clears the field after it")
            << false << "x" << false << false << "" << QStringList{QStringLiteral("remplir")};
        QTest::newRow("failing field keeps the last gate silent")
            << true << "x" << false << false << "entier" << QStringList();
        QTest::newRow("last gate") << true << "3" << false << false << ""
                                   << QStringList{QStringLiteral("église")};
    }
    void formRulesGates()
    {
        QFETCH(bool, filled);
        QFETCH(QString, count);
        QFETCH(bool, church);
        Field field{count};
        QStringList reports;
        const auto report = [&reports](const QString& message) { reports.append(message); };
        const bool valid = core::ui::FormRules()
                               .gate([filled] { return filled; }, QStringLiteral("remplir"), report)
                               .add(&field, core::ui::textOf(&field),
                                    {core::ui::rule([](const QString& v) { return v == QStringLiteral("3"); },
                                                    QStringLiteral("entier"))})
                               .gate([church] { return church; }, QStringLiteral("église"), report)
                               .run();
        QTEST(valid, "valid");
        QTEST(field.error, "fieldError");
        QTEST(reports, "reports");
        QCOMPARE(field.value, count);
    }

    // A card value wraps between words as a word-wrapped label does, and breaks inside a word only
    // when the word alone is longer than the line: it never runs past its card, painted or laid out.
    void cardValuesWrapInsideTheirWidth()
    {
        const QFont font = core::theme::font(core::theme::kPoppins, 14);
        const QFontMetrics metrics(font);
        const QString words = QStringLiteral("Achat de fournitures pour la fête des jeunes de la paroisse");
        for (const int width : {120, 200, 320})
            QCOMPARE(core::ui::wrappedTextHeight(font, words, width),
                     metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, words).height());
        const QString longWord = QStringLiteral("Référence:") + QString(120, QLatin1Char('X'));
        const int wordWidth = metrics.horizontalAdvance(longWord);
        QVERIFY(core::ui::wrappedTextHeight(font, longWord, 200) >= (wordWidth / 200) * metrics.height());

        QWidget card;
        card.setFixedWidth(240);
        auto* column = new QVBoxLayout(&card);
        column->setContentsMargins(16, 16, 16, 16);
        auto* value = core::ui::wrappingLabel(longWord, font, Qt::black, &card);
        column->addWidget(value);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QApplication::processEvents();
        QVERIFY2(value->geometry().right() <= card.width() - 16, qPrintable(QString::number(value->width())));
        QVERIFY(value->height() >= value->heightForWidth(value->width()));
        QVERIFY(value->heightForWidth(value->width()) > 3 * metrics.height());

        // Painted, the text stays inside the rectangle given.
        QImage image(240, 400, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        const QRect room(20, 0, 200, 400);
        const QRect used = core::ui::drawWrappedText(painter, room, longWord);
        painter.end();
        QVERIFY2(used.left() >= room.left() && used.right() <= room.right() + 1,
                 qPrintable(QStringLiteral("%1..%2").arg(used.left()).arg(used.right())));
        for (int y = 0; y < image.height(); ++y)
            for (int x = room.right() + 2; x < image.width(); ++x)
                QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }

    // A value sure to take one line is measured without being laid out, and is as high as laid out;
    // one with a line break, a character its font lacks, another script or too little room is laid out.
    void cardValuesOnOneLineMeasureAsLaidOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        const QFontMetrics metrics(core::theme::font(core::theme::kPoppins, 14));
        const QString month = QStringLiteral("Facture du mois de mars");
        QTest::newRow("a word") << QStringLiteral("Électricité") << 400;
        QTest::newRow("a date") << QStringLiteral("05 janvier 2024") << 400;
        QTest::newRow("a single letter on a narrow line") << QStringLiteral("x") << 30;
        QTest::newRow("as wide as its line") << month << metrics.horizontalAdvance(month);
        QTest::newRow("a pixel wider than its line") << month << metrics.horizontalAdvance(month) - 1;
        QTest::newRow("a line break") << QStringLiteral("Facture\nmars") << 400;
        QTest::newRow("a tab") << QStringLiteral("Facture\tmars") << 400;
        QTest::newRow("symbols the font lacks") << QStringLiteral("Reçu \u2713 \u260E \u2603") << 400;
        QTest::newRow("an emoji") << QStringLiteral("Merci \U0001F64F") << 400;
        QTest::newRow("another script") << QStringLiteral("Ευχαριστώ") << 400;
    }
    void cardValuesOnOneLineMeasureAsLaidOut()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QFont font = core::theme::font(core::theme::kPoppins, 14);
        QCOMPARE(core::ui::wrappedTextHeight(font, text, width),
                 QFontMetrics(font).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height());
    }

    // A card text of one unbroken word of 300 letters never makes its card wider than its list: on as
    // many lines as it needs, every letter shown in a label as high as its lines; or on at most the
    // card's line count, the last ending with "…", the whole text kept for a screen reader.
    void cardTextKeepsALongWordInsideItsList_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("italic");
        QTest::newRow("all its lines") << 0 << false;
        QTest::newRow("all its lines, in italics") << 0 << true;
        QTest::newRow("one line") << 1 << false;
        QTest::newRow("two lines") << 2 << false;
    }
    void cardTextKeepsALongWordInsideItsList()
    {
        QFETCH(int, lines);
        QFETCH(bool, italic);
        const QString word(300, QLatin1Char('W'));
        QFont font = core::theme::font(core::theme::kPoppins, 20, QFont::Bold);
        font.setItalic(italic);
        QScrollArea list;
        list.setWidgetResizable(true);
        list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.resize(420, 700);
        auto* column = new QWidget;
        auto* cards = new QVBoxLayout(column);
        auto* card = new core::ui::ElevatedCard(core::ui::CardLook{}, 16);
        card->setObjectName(QStringLiteral("card"));
        auto* rows = new QVBoxLayout(card);
        rows->setContentsMargins(card->contentMargins());
        QLabel* text = core::ui::cardText(word, font, Qt::black, lines, card);
        text->setObjectName(QStringLiteral("cardText"));
        rows->addWidget(text);
        auto* remove = new QToolButton(card);
        remove->setText(QStringLiteral("Supprimer"));
        rows->addWidget(remove, 0, Qt::AlignRight);
        cards->addWidget(card);
        cards->addStretch(1);
        list.setWidget(column);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        PageDriver::settle();

        const int room = list.viewport()->width();
        QVERIFY2(card->geometry().right() < room, qPrintable(QString::number(card->width())));
        QVERIFY(remove->mapTo(column, QPoint(remove->width(), 0)).x() <= room);
        const QStringList past = labelsPastTheirCard(card);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
        const QList<CutText> cut = textsCutWithoutEllipsis(&list);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
        const QFontMetrics metrics(font);
        if (lines == 0) {
            QCOMPARE(text->text(), word);
            QVERIFY(text->height() >= text->heightForWidth(text->width()));
            QVERIFY(text->height() >= 3 * metrics.height());
            // The label is as high as the lines its text is drawn on: no line is cut at its foot.
            QImage drawn(text->size(), QImage::Format_ARGB32);
            drawn.fill(Qt::transparent);
            text->render(&drawn);
            int lowestInk = -1;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (qAlpha(drawn.pixel(x, y)) > 0)
                        lowestInk = y;
            const int lastLineFoot = text->heightForWidth(text->width()) - metrics.descent();
            QVERIFY2(lowestInk < text->height() && lowestInk >= lastLineFoot - metrics.ascent(),
                     qPrintable(QStringLiteral("ink down to %1 in %2").arg(lowestInk).arg(text->height())));
        } else {
            const auto* elided = qobject_cast<core::ui::ElidedLabel*>(text);
            QVERIFY(elided);
            QCOMPARE(elided->fullText(), word);
            QCOMPARE(text->accessibleName(), word);
            QVERIFY(text->text().endsWith(QChar(0x2026)));
            const QStringList shown = text->text().split(QLatin1Char('\n'));
            QCOMPARE(shown.size(), lines);
            for (const QString& line : shown)
                QVERIFY(metrics.horizontalAdvance(line) <= text->contentsRect().width());
            QVERIFY(text->height() >= lines * metrics.height());
        }
    }

    // Justified, a card value spreads a line at its blanks only: a word alone on its line before a
    // word longer than the line keeps its letters together at the left, as does a piece of that word;
    // a line of several words still reaches the right edge.
    void justifiedCardValueSpreadsOnlyAtBlanks()
    {
        const QFont font = core::theme::font(core::theme::kPoppins, 15);
        const QFontMetrics metrics(font);
        const QString text = QStringLiteral("Annonce ") + QString(60, QLatin1Char('W')) +
                             QStringLiteral(" fin de la semaine prochaine pour tous les membres");
        const QRect room(0, 0, 300, 600);
        QImage image(room.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        core::ui::drawWrappedText(painter, room, text, Qt::AlignJustify | Qt::AlignTop);
        painter.end();
        // The rightmost ink of each line, by the line's rows.
        const int line = metrics.height();
        const auto rightmostInk = [&](int top) {
            int right = -1;
            for (int y = top; y < top + line && y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        right = qMax(right, x);
            return right;
        };
        const int word = metrics.horizontalAdvance(QStringLiteral("Annonce"));
        const int first = rightmostInk(0);
        QVERIFY2(first >= 0 && first <= word + 2,
                 qPrintable(QStringLiteral("%1 for %2").arg(first).arg(word)));
        // The line after the long word holds several words: it is spread to the edge.
        const int lines = core::ui::wrappedTextHeight(font, text, room.width()) / line;
        QVERIFY(lines >= 4);
        int spread = -1;
        for (int at = 0; at < lines - 1; ++at) {
            const int right = rightmostInk(at * line);
            if (right > spread)
                spread = right;
        }
        QVERIFY(spread >= room.width() - 4);
    }

    // A drop-down too narrow for its choice shows it on one line ending with "…"; its text and the
    // name a screen reader says stay whole. A short choice shows whole.
    void dropDownCutsALongChoiceWithAnEllipsis_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::newRow("the style's own") << QString();
        QTest::newRow("a style sheet")
            << QStringLiteral("QComboBox { background: white; border: none; border-radius: "
                              "8px; padding: 4px 10px; font-size: 14px; }"
                              "QComboBox::drop-down { border: none; width: 32px; }");
    }

    void dropDownCutsALongChoiceWithAnEllipsis()
    {
        QFETCH(QString, sheet);
        const QString church = QStringLiteral("Église Locale d'Emmaüs de la Nouvelle Alliance");
        QWidget host;
        auto* box = new core::ui::ElidingComboBox(&host);
        box->setStyleSheet(sheet);
        box->addItem(church);
        box->addItem(QStringLiteral("Béthel"));
        box->setGeometry(10, 10, 180, 36);
        host.resize(300, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(box->currentText(), church);
        QVERIFY(box->shownText().endsWith(QChar(0x2026)));
        QVERIFY(church.startsWith(box->shownText().chopped(1)));
        QVERIFY(box->fontMetrics().horizontalAdvance(box->shownText()) < box->width());
        box->setCurrentIndex(1);
        QCOMPARE(box->shownText(), QStringLiteral("Béthel"));
        // The kit's choice field shows its choices so.
        core::ui::ChoiceField field(QStringLiteral("Église"), QStringLiteral("church"),
                                    core::ui::ChoiceField::sameValues({church}), core::ui::ChoiceFieldLook{});
        QVERIFY(qobject_cast<core::ui::ElidingComboBox*>(field.combo()));
    }

    // A failure whose text needs more lines than the view has room for scrolls: no line is lost. Room
    // kept for floating buttons under it holds the text above them.
    void loadViewFailureKeepsEveryLineAndClearsTheFloatingButtons()
    {
        core::ui::LoadViewLook look;
        look.failureMargins = QMargins(40, 0, 40, 0);
        core::ui::LoadView view(look);
        view.resize(300, 140);
        view.showFailure(QStringLiteral("Une erreur inattendue est survenue: ").repeated(6));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QApplication::processEvents();
        QLabel* text = view.failureLabel();
        QVERIFY(text->isVisible());
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
        auto* scroll = qobject_cast<QScrollArea*>(view.failureView());
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);

        view.showFailure(QStringLiteral("Erreur de chargement."));
        view.resize(300, 400);
        view.setFailureTrailingSpace(150);
        QApplication::processEvents();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QApplication::processEvents();
        const QRect at(text->mapTo(&view, QPoint(0, 0)), text->size());
        QVERIFY2(at.bottom() < view.height() - 150, qPrintable(QString::number(at.bottom())));
        const QRect retry(view.retryButton()->mapTo(&view, QPoint(0, 0)), view.retryButton()->size());
        QVERIFY(retry.bottom() < view.height() - 150);
    }

    void plainLabelShowsMarkupAsText()
    {
        std::unique_ptr<QLabel> label(core::ui::plainLabel(QStringLiteral("<img src=x>")));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        std::unique_ptr<QLabel> styled(core::ui::plainLabel(QStringLiteral("<i>a</i>"), QFont(), Qt::red));
        QCOMPARE(styled->textFormat(), Qt::PlainText);
    }

    void dateTexts_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("wire");
        QTest::newRow("padded") << QDate(2024, 3, 5) << "05/03/2024"
                                << "2024-03-05";
        QTest::newRow("end of year") << QDate(2101, 12, 31) << "31/12/2101"
                                     << "2101-12-31";
        QTest::newRow("unknown") << QDate() << ""
                                 << "";
    }
    void dateTexts()
    {
        QFETCH(QDate, day);
        QFETCH(QString, french);
        QFETCH(QString, wire);
        QCOMPARE(core::format::frenchDate(day), french);
        QCOMPARE(core::format::wireDate(day), wire);
    }

    // The whole text is the date: a line break or anything else around it is not a date.
    void isoDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("read");
        const QDateTime none;
        QTest::newRow("date") << "2026-01-02" << QDateTime(QDate(2026, 1, 2), QTime(0, 0));
        QTest::newRow("date and time") << "2024-03-05T18:30" << QDateTime(QDate(2024, 3, 5), QTime(18, 30));
        QTest::newRow("basic form with zone")
            << "20240305T183000Z" << QDateTime(QDate(2024, 3, 5), QTime(18, 30), QTimeZone(0)).toLocalTime();
        QTest::newRow("trailing line break") << "2026-01-02\n" << none;
        QTest::newRow("time and trailing line break") << "2024-03-05T18:30:00Z\n" << none;
        QTest::newRow("leading line break") << "\n2026-01-02" << none;
        QTest::newRow("second line") << "2026-01-02\n2026-01-03" << none;
        QTest::newRow("trailing blank") << "2026-01-02 " << none;
        QTest::newRow("impossible day") << "2026-02-30" << none;
        QTest::newRow("letters for the year") << "abcd-05-14" << none;
        QTest::newRow("a signed year") << "-0001-05-14T10:00" << none;
        QTest::newRow("a plus-signed year") << "+2024-05-14" << none;
        QTest::newRow("basic form") << "20240305" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("five-digit year") << "20242-03-05" << none;
        QTest::newRow("five-digit year, basic time") << "2024203-05T1000" << none;
        QTest::newRow("six-digit year") << "202420-03-05T10:00" << none;
        QTest::newRow("six-digit year, basic form") << "2024200305" << none;
        QTest::newRow("three-digit year") << "202-03-05" << none;
    }
    void isoDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, read);
        QString error;
        const std::optional<QDateTime> got = core::format::parseIsoDateTime(text, &error);
        QCOMPARE(got.value_or(QDateTime()), read);
        QCOMPARE(error.isEmpty(), read.isValid());
    }

    // Whatever a tooltip holds, what Qt shows of it is the text itself, never its markup at work.
    void toolTipsShowOutsideTextLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Kouassi Jean";
        QTest::newRow("ampersand") << "Jean & Marie";
        QTest::newRow("less than") << "3 < 4";
        QTest::newRow("heading") << "<h1>Titre</h1>";
        QTest::newRow("link") << "<a href=\"https://exemple.test\">lien</a>";
        QTest::newRow("image") << "<img src=x onerror=y>";
        QTest::newRow("entity") << "&lt;b&gt;gras&lt;/b&gt;";
        QTest::newRow("markup with blanks and lines") << "<b>a</b>  b\n  c";
        QTest::newRow("empty") << "";
    }
    void toolTipsShowOutsideTextLiterally()
    {
        QFETCH(QString, text);
        const QString tip = core::format::plainToolTip(text);
        // What QToolTip does: rich text when Qt guesses so, else the characters as they are.
        QString shown = tip;
        if (Qt::mightBeRichText(tip)) {
            QTextDocument document;
            document.setHtml(tip);
            shown = document.toPlainText();
        }
        QCOMPARE(shown, text);
        if (!Qt::mightBeRichText(text))
            QCOMPARE(tip, text);
        QCOMPARE(core::format::plainToolTip(QVariant()), QVariant());
    }

    // The multi-line field: Return starts a line, Tab and Shift+Tab leave it and never reach the text.
    void multiLineFieldKeepsTabForTheFocus()
    {
        auto* home = new QWidget;
        auto* column = new QVBoxLayout(home);
        auto* before = new QLineEdit(home);
        auto* field =
            new core::ui::MultiLineField(QStringLiteral("Résumé"), QStringLiteral("Décrivez"), home);
        auto* after = new QPushButton(QStringLiteral("Enregistrer"), home);
        column->addWidget(before);
        column->addWidget(field);
        column->addWidget(after);
        PageDriver driver(home);
        QApplication::setActiveWindow(driver.window());
        QVERIFY(QTest::qWaitForWindowActive(driver.window()));
        QCOMPARE(field->accessibleName(), QStringLiteral("Résumé"));
        // A screen reader that lands on the part showing the text hears the same name.
        QCOMPARE(field->viewport()->accessibleName(), QStringLiteral("Résumé"));
        QCOMPARE(field->placeholderText(), QStringLiteral("Décrivez"));

        field->setFocus();
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("ligne"));
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, QStringLiteral("deux"));
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(before->hasFocus());
        QCOMPARE(field->toPlainText(), QStringLiteral("ligne\ndeux"));
    }

    // A screen reader reads a drop-down by its label (its accessible name, or the label it is the
    // buddy of) and its choice as its value, where the toolkit on this platform reads the choice as
    // its name; and the part of a scrolled part that has the focus along with it says the scrolled
    // part's name.
    void screenReaderReadsDropDownsAndScrolledPartsByTheirNames()
    {
        // As the route stacks and the dialogs do before the first page is made.
        core::ui::keepScrolledPartsOffTab();
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* named = new QComboBox(&window);
        named->addItems({QStringLiteral("Tout"), QStringLiteral("Homme")});
        named->setAccessibleName(QStringLiteral("Civilité"));
        core::ui::takeWheelOnlyWithFocus(named);
        column->addWidget(named);
        auto* label = new QLabel(QStringLiteral("Par page"), &window);
        auto* buddied = new QComboBox(&window);
        buddied->addItems({QStringLiteral("10"), QStringLiteral("20")});
        label->setBuddy(buddied);
        core::ui::takeWheelOnlyWithFocus(buddied);
        column->addWidget(label);
        column->addWidget(buddied);
        auto* menu = new QScrollArea(&window);
        menu->setAccessibleName(QStringLiteral("Menu"));
        column->addWidget(menu);
        const auto said = [](QWidget* widget, QAccessible::Text text) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            return iface ? iface->text(text) : QString();
        };
        QCOMPARE(said(named, QAccessible::Name), QStringLiteral("Civilité"));
        QCOMPARE(said(named, QAccessible::Value), QStringLiteral("Tout"));
        QCOMPARE(said(buddied, QAccessible::Name), QStringLiteral("Par page"));
        QCOMPARE(said(buddied, QAccessible::Value), QStringLiteral("10"));
        QCOMPARE(said(menu->viewport(), QAccessible::Name), QStringLiteral("Menu"));
        // The viewport passes the focus on to its scrolled part, which a screen reader is told of.
        QCOMPARE(menu->viewport()->focusProxy(), menu);
    }

    // A scroll area is no stop of Tab while a control inside it takes Tab: Tab goes from the field
    // before it to its button. Once none does (hidden, disabled), it is a stop again, as it was; one
    // that shows only a text stays one, so that the keys can scroll it, and so does one named (a menu
    // that takes the keys on purpose).
    void scrollAreaLeavesTabToTheControlsItHolds()
    {
        core::ui::keepScrolledPartsOffTab();
        auto* home = new QWidget;
        auto* column = new QVBoxLayout(home);
        auto* before = new QLineEdit(home);
        auto* withControls = new QScrollArea(home);
        withControls->setWidgetResizable(true);
        auto* inside = new QWidget;
        auto* insideColumn = new QVBoxLayout(inside);
        auto* button = new QPushButton(QStringLiteral("Modifier"), inside);
        insideColumn->addWidget(button);
        withControls->setWidget(inside);
        auto* textOnly = new QScrollArea(home);
        textOnly->setWidget(new QLabel(QStringLiteral("Total : 12")));
        auto* menu = new QScrollArea(home);
        menu->setAccessibleName(QStringLiteral("Menu"));
        menu->setWidget(new QPushButton(QStringLiteral("Accueil")));
        column->addWidget(before);
        column->addWidget(withControls);
        column->addWidget(textOnly);
        column->addWidget(menu);
        PageDriver driver(home);
        QApplication::setActiveWindow(driver.window());
        QVERIFY(QTest::qWaitForWindowActive(driver.window()));
        QTRY_COMPARE(withControls->focusPolicy(), Qt::NoFocus);
        QCOMPARE(textOnly->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(menu->focusPolicy(), Qt::StrongFocus);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(button->hasFocus());

        button->hide();
        QTRY_COMPARE(withControls->focusPolicy(), Qt::StrongFocus);
        // A control come while the area shows takes Tab over again, until it is disabled.
        auto* added = new QLineEdit(inside);
        insideColumn->addWidget(added);
        added->show();
        QTRY_COMPARE(withControls->focusPolicy(), Qt::NoFocus);
        added->setEnabled(false);
        QTRY_COMPARE(withControls->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(textOnly->focusPolicy(), Qt::StrongFocus);
    }

    // A field filled by its picker opens it on a click on its text, on its face or on its icon, and on
    // Return, Enter or Space; other keys and the right button do not. The day or time picked comes out,
    // a dismissed picker says so.
    void pickerFieldOpensOnEveryGesture_data()
    {
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("opens");
        for (const bool time : {false, true}) {
            const char* kind = time ? "time" : "date";
            for (const char* gesture : {"text", "face", "icon", "return", "enter", "space"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kind), QLatin1String(gesture))))
                    << time << QString::fromLatin1(gesture) << true;
            for (const char* gesture : {"letter", "right button"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kind), QLatin1String(gesture))))
                    << time << QString::fromLatin1(gesture) << false;
        }
    }
    void pickerFieldOpensOnEveryGesture()
    {
        QFETCH(bool, time);
        QFETCH(QString, gesture);
        QFETCH(bool, opens);
        auto* home = new QWidget;
        auto* column = new QVBoxLayout(home);
        auto* face = new QWidget(home);
        auto* row = new QHBoxLayout(face);
        auto* glyph = new QLabel(QStringLiteral("[]"), face);
        auto* edit = new QLineEdit(face);
        row->addWidget(glyph);
        row->addWidget(edit, 1);
        column->addWidget(face);
        column->addStretch(1);
        PageDriver driver(home);
        QApplication::setActiveWindow(driver.window());
        QVERIFY(QTest::qWaitForWindowActive(driver.window()));

        core::ui::PickerField* field = nullptr;
        QDate pickedDay;
        QTime pickedTime;
        if (time) {
            auto* times = new core::ui::TimeField(edit, face, [] {
                core::ui::TimePickerOptions options;
                options.initialTime = QTime(9, 5);
                return options;
            });
            connect(times, &core::ui::TimeField::picked, this, [&](const QTime& t) { pickedTime = t; });
            field = times;
        } else {
            auto* dates = new core::ui::DateField(edit, face, [] {
                core::ui::DatePickerOptions options;
                options.initialDate = QDate(2024, 3, 10);
                return options;
            });
            connect(dates, &core::ui::DateField::picked, this, [&](const QDate& d) { pickedDay = d; });
            field = dates;
        }
        QSignalSpy dismissed(field, &core::ui::PickerField::dismissed);
        QPixmap square(16, 16);
        square.fill(Qt::black);
        QAction* icon = field->addIcon(QIcon(square), QLineEdit::TrailingPosition, QStringLiteral("Choisir"));
        QToolButton* iconButton = nullptr;
        for (QToolButton* button : edit->findChildren<QToolButton*>())
            if (button->defaultAction() == icon)
                iconButton = button;
        QVERIFY(iconButton);
        QCOMPARE(iconButton->accessibleName(), QStringLiteral("Choisir"));
        QVERIFY(edit->isReadOnly());
        edit->setFocus();
        QVERIFY(edit->hasFocus());

        if (gesture == QLatin1String("text"))
            QTest::mouseClick(edit, Qt::LeftButton);
        else if (gesture == QLatin1String("face"))
            QTest::mouseClick(glyph, Qt::LeftButton);
        else if (gesture == QLatin1String("icon"))
            QTest::mouseClick(iconButton, Qt::LeftButton);
        else if (gesture == QLatin1String("return"))
            QTest::keyClick(edit, Qt::Key_Return);
        else if (gesture == QLatin1String("enter"))
            QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        else if (gesture == QLatin1String("space"))
            QTest::keyClick(edit, Qt::Key_Space);
        else if (gesture == QLatin1String("letter"))
            QTest::keyClick(edit, Qt::Key_A);
        else
            QTest::mouseClick(edit, Qt::RightButton);
        PageDriver::settle();
        core::ui::OverlayDialog* dialog = driver.dialog();
        QCOMPARE(dialog != nullptr, opens);
        QVERIFY(edit->text().isEmpty());
        if (!opens)
            return;

        // Cancelled: nothing picked, the field is told.
        auto* cancel = time ? driver.find<core::ui::TimePicker>()->cancelButton()
                            : driver.find<core::ui::DatePicker>()->cancelButton();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!driver.dialog());
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(!pickedDay.isValid() && !pickedTime.isValid());

        // Opened again and confirmed: the value of the options comes out.
        field->open();
        PageDriver::settle();
        QVERIFY(driver.dialog());
        auto* ok = time ? driver.find<core::ui::TimePicker>()->okButton()
                        : driver.find<core::ui::DatePicker>()->okButton();
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_VERIFY(!driver.dialog());
        if (time)
            QCOMPARE(pickedTime, QTime(9, 5));
        else
            QCOMPARE(pickedDay, QDate(2024, 3, 10));
        QCOMPARE(dismissed.count(), 1);
    }

    // Escape in a time or date picker leaves it as its "Annuler" does, the value moved to or not:
    // the field keeps what it showed.
    void escapeLeavesAPickerAsItsCancelDoes_data()
    {
        QTest::addColumn<bool>("time");
        QTest::addColumn<int>("moves"); // presses of the Up arrow before Escape
        QTest::newRow("time, at once") << true << 0;
        QTest::newRow("time, moved") << true << 2;
        QTest::newRow("date, moved") << false << 1;
    }
    void escapeLeavesAPickerAsItsCancelDoes()
    {
        QFETCH(bool, time);
        QFETCH(int, moves);
        auto* home = new QWidget;
        auto* column = new QVBoxLayout(home);
        auto* edit = new QLineEdit(home);
        column->addWidget(edit);
        column->addStretch(1);
        PageDriver driver(home);
        QApplication::setActiveWindow(driver.window());
        QVERIFY(QTest::qWaitForWindowActive(driver.window()));
        core::ui::PickerField* field = nullptr;
        if (time)
            field = new core::ui::TimeField(edit, nullptr, {});
        else
            field = new core::ui::DateField(edit, nullptr, {});
        QSignalSpy dismissed(field, &core::ui::PickerField::dismissed);
        const QString shown = time ? QStringLiteral("18:30") : QStringLiteral("2023-11-28");
        edit->setText(shown);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        PageDriver::settle();
        QVERIFY(driver.dialog());
        for (int i = 0; i < moves; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        PageDriver::settle();
        QTRY_VERIFY(!driver.dialog());
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(edit->text(), shown);
    }

    // Driven by the keys, a choice list takes the entry it shows highlighted: an empty field's list
    // opens by Space with none, the first Down highlights the first entry and Return takes it;
    // Return at once leaves the field as it was; a field that holds a choice opens on it,
    // highlighted, and Down goes on from there.
    void choiceListTakesTheEntryItHighlights_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("moves"); // presses of the Down arrow in the open list
        QTest::addColumn<QString>("after");
        QTest::newRow("empty, at once") << QString() << 0 << QString();
        QTest::newRow("empty, one Down") << QString() << 1 << QStringLiteral("Enfant");
        QTest::newRow("empty, two Downs") << QString() << 2 << QStringLiteral("Femme");
        QTest::newRow("chosen, at once") << QStringLiteral("Homme") << 0 << QStringLiteral("Homme");
        QTest::newRow("chosen, one Down") << QStringLiteral("Enfant") << 1 << QStringLiteral("Femme");
    }
    void choiceListTakesTheEntryItHighlights()
    {
        QFETCH(QString, before);
        QFETCH(int, moves);
        QFETCH(QString, after);
        auto* home = new QWidget;
        auto* column = new QVBoxLayout(home);
        const QStringList entries{QStringLiteral("Enfant"), QStringLiteral("Femme"), QStringLiteral("Homme")};
        auto* choice = new core::ui::ChoiceField(QStringLiteral("Civilité"), QStringLiteral("wc"),
                                                 core::ui::ChoiceField::sameValues(entries),
                                                 core::ui::registerChoiceLook(), QString(), home);
        column->addWidget(choice);
        column->addStretch(1);
        PageDriver driver(home);
        QApplication::setActiveWindow(driver.window());
        QVERIFY(QTest::qWaitForWindowActive(driver.window()));
        if (!before.isEmpty())
            choice->setValue(before);
        choice->combo()->setFocus();
        QTest::keyClick(choice->combo(), Qt::Key_Space);
        QTRY_VERIFY(choice->combo()->view()->isVisible());
        QAbstractItemView* list = choice->combo()->view();
        PageDriver::settle();
        int shown = int(entries.indexOf(before));
        ChoiceListLook look = lookOfOpenList(list);
        QVERIFY2(look.highlightedRow == shown && (shown >= 0 || look.rowsApart == 0),
                 qPrintable(look.describe()));
        for (int i = 0; i < moves; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
            shown = qMin(shown + 1, int(entries.size()) - 1);
            PageDriver::settle();
            look = lookOfOpenList(list);
            QVERIFY2(look.highlightedRow == shown, qPrintable(look.describe()));
        }
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(choice->combo()->currentText(), after);
        QCOMPARE(choice->value().value_or(QString()), after);
        QCOMPARE(after, shown < 0 ? QString() : entries.at(shown));
    }

    // Whatever look a choice field has (its own colours for the list, a plain list, none), the
    // entry its open list highlights stands out plainly from the others, its text from its ground.
    void choiceListHighlightIsPlainlySeen_data()
    {
        QTest::addColumn<core::ui::ChoiceFieldLook>("look");
        core::ui::ChoiceFieldLook bare;
        bare.labelAlwaysAbove = true;
        QTest::newRow("no colours of its own") << bare;
        QTest::newRow("the registers' look") << core::ui::registerChoiceLook();
        core::ui::ChoiceFieldLook washed;
        washed.plainListView = true;
        washed.comboSheet = core::theme::sheet(
            QStringLiteral("QComboBox QAbstractItemView { background: white; color: $onSurface; "
                           "selection-background-color: $blueWash; selection-color: white; }"
                           "QComboBox QAbstractItemView::item { min-height: 36px; padding-left: 8px; }"));
        QTest::newRow("a plain list washed in its own colours") << washed;
    }
    void choiceListHighlightIsPlainlySeen()
    {
        QFETCH(core::ui::ChoiceFieldLook, look);
        auto* home = new QWidget;
        auto* column = new QVBoxLayout(home);
        auto* choice = new core::ui::ChoiceField(
            QStringLiteral("Type d'Activité"), QStringLiteral("category"),
            core::ui::ChoiceField::sameValues(
                {QStringLiteral("Culte"), QStringLiteral("Répétition Chorale"), QStringLiteral("Sortie")}),
            look, QStringLiteral("Sélectionnez un type"), home);
        column->addWidget(choice);
        column->addStretch(1);
        PageDriver driver(home);
        QApplication::setActiveWindow(driver.window());
        QVERIFY(QTest::qWaitForWindowActive(driver.window()));
        choice->setValue(QStringLiteral("Répétition Chorale"));
        choice->combo()->setFocus();
        QTest::keyClick(choice->combo(), Qt::Key_Space);
        QAbstractItemView* list = choice->combo()->view();
        QTRY_VERIFY(list->isVisible());
        PageDriver::settle();
        for (const int row : {1, 2}) {
            const ChoiceListLook seen = lookOfOpenList(list);
            QVERIFY2(seen.highlightedRow == row, qPrintable(seen.describe()));
            QVERIFY2(seen.groundContrast >= kHighlightGroundContrast, qPrintable(seen.describe()));
            QVERIFY2(seen.textContrast >= kHighlightTextContrast, qPrintable(seen.describe()));
            QTest::keyClick(list, Qt::Key_Down);
            PageDriver::settle();
        }
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
    }

    // Escape on a page pushed over the window's first one leaves it as its back arrow does; with
    // what the user typed there, it asks first.
    void escapeLeavesAPushedPageAsItsBackArrowDoes()
    {
        QWidget window;
        window.resize(600, 400);
        auto* column = new QVBoxLayout(&window);
        auto* navigator = new core::ui::Navigator(&window);
        column->addWidget(navigator);
        navigator->push(new QPushButton(QStringLiteral("Les Fidèles")));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto pushForm = [navigator] {
            auto* page = new QWidget;
            auto* rows = new QVBoxLayout(page);
            auto* back = new QPushButton(QStringLiteral("Retour"), page);
            QObject::connect(back, &QPushButton::clicked, navigator, [navigator] { navigator->pop(); });
            rows->addWidget(back);
            auto* name = new QLineEdit(page);
            rows->addWidget(name);
            navigator->push(page);
            return name;
        };
        QLineEdit* name = pushForm();
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Escape);
        QTRY_COMPARE(navigator->depth(), 1);

        name = pushForm();
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTest::keyClicks(name, QStringLiteral("Kouassi"));
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(navigator->depth(), 2);
        auto* goOn = window.findChild<QPushButton*>(QStringLiteral("continuerSaisie"));
        QVERIFY(goOn && goOn->isVisible());
        QTest::mouseClick(goOn, Qt::LeftButton);
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(name->text(), QStringLiteral("Kouassi"));
        QTest::keyClick(name, Qt::Key_Escape);
        QPushButton* giveUp = nullptr;
        for (QPushButton* button : window.findChildren<QPushButton*>(QStringLiteral("abandonnerSaisie")))
            if (button->isVisible())
                giveUp = button;
        QVERIFY(giveUp);
        QTest::mouseClick(giveUp, Qt::LeftButton);
        QTRY_COMPARE(navigator->depth(), 1);
    }

    // A focused multi-line field is brought wholly into view, clear of a button floating over the
    // view's foot; one taller than its view keeps the line typed into in sight as the text grows.
    void focusedMultiLineFieldShowsWhole()
    {
        QWidget window;
        window.resize(800, 600);
        auto* column = new QVBoxLayout(&window);
        auto* page = new QWidget(&window);
        column->addWidget(page);
        auto* pageColumn = new QVBoxLayout(page);
        auto* scroll = new QScrollArea(page);
        scroll->setWidgetResizable(true);
        pageColumn->addWidget(scroll);
        auto* content = new QWidget;
        auto* fields = new QVBoxLayout(content);
        auto* first = new QLineEdit(content);
        fields->addWidget(first);
        fields->addSpacing(900);
        auto* agenda = new core::ui::MultiLineField(QStringLiteral("Ordre du jour"), QString(), content);
        agenda->setFixedHeight(120);
        fields->addWidget(agenda);
        auto* tall = new core::ui::MultiLineField(QStringLiteral("Description"), QString(), content);
        tall->setFixedHeight(1200);
        fields->addWidget(tall);
        scroll->setWidget(content);
        // A save laid over the view's foot, as a form floats its save.
        auto* save = new QPushButton(QStringLiteral("Enregistrer"), page);
        save->setProperty("snackbarStepsAside", true);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QRect sight(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
        save->setGeometry(QRect(page->mapFrom(&window, QPoint(sight.center().x() - 80, sight.bottom() - 70)),
                                QSize(160, 56)));
        save->raise();
        core::ui::keepFocusInView();
        first->setFocus(Qt::TabFocusReason);
        PageDriver::settle();
        agenda->setFocus(Qt::TabFocusReason);
        PageDriver::settle();
        const QRect field(agenda->mapTo(&window, QPoint(0, 0)), agenda->size());
        QVERIFY2(sight.contains(field),
                 qPrintable(QStringLiteral("the field (%1, %2 high) is not wholly in its view (%3 to %4)")
                                .arg(field.top())
                                .arg(field.height())
                                .arg(sight.top())
                                .arg(sight.bottom())));
        const QRect floating(save->mapTo(&window, QPoint(0, 0)), save->size());
        QVERIFY2(!field.intersects(floating), "the field lies under the floating save");

        tall->setFocus(Qt::TabFocusReason);
        PageDriver::settle();
        for (int line = 0; line < 60; ++line) {
            QTest::keyClicks(tall, QStringLiteral("ligne %1").arg(line));
            QTest::keyClick(tall, Qt::Key_Return);
        }
        PageDriver::settle();
        const QRect cursor(tall->viewport()->mapTo(&window, tall->cursorRect().topLeft()),
                           tall->cursorRect().size());
        QVERIFY2(sight.contains(cursor), "what is typed goes out of sight");
    }

    // While a form is open over a page, no key reaches the page, whatever has the focus: after
    // "Continuer la saisie" asked over a save still on its way, the focus is back on that save (held
    // while it waits), Tab goes round the form alone, typing and Return reach nothing under it, and a
    // key sent to the window with nothing focused (or to a control under the form that was given the
    // focus) brings the focus back into the form. Once the save's answer comes, the save has it.
    void noKeyReachesUnderAnOpenForm_data()
    {
        QTest::addColumn<QString>("lost"); // how the focus left the form before the keys
        QTest::newRow("after the question") << QString();
        QTest::newRow("nothing focused") << QStringLiteral("nothing");
        QTest::newRow("a control under it focused") << QStringLiteral("under");
    }

    void noKeyReachesUnderAnOpenForm()
    {
        QFETCH(QString, lost);
        QWidget window;
        window.resize(800, 600);
        auto* row = new QHBoxLayout(&window);
        auto* menu = new QPushButton(QStringLiteral("Visiteurs"), &window);
        int menuPressed = 0;
        connect(menu, &QPushButton::clicked, this, [&menuPressed] { ++menuPressed; });
        row->addWidget(menu);
        auto* navigator = new core::ui::Navigator(&window);
        row->addWidget(navigator);
        auto* page = new QWidget;
        auto* search = new QLineEdit(page);
        search->setAccessibleName(QStringLiteral("Rechercher"));
        auto* remove = new QPushButton(QStringLiteral("Supprimer"), page);
        int removed = 0;
        connect(remove, &QPushButton::clicked, this, [&removed] { ++removed; });
        auto* pageRows = new QVBoxLayout(page);
        pageRows->addWidget(search);
        pageRows->addWidget(remove);
        navigator->push(page);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto* form = new QWidget;
        auto* name = new QLineEdit(form);
        name->setAccessibleName(QStringLiteral("Nom et Prénom"));
        auto* close = new QPushButton(QStringLiteral("Fermer"), form);
        auto* save = new QPushButton(QStringLiteral("Enregistrer"), form);
        save->setObjectName(QStringLiteral("enregistrerButton"));
        // The save is sent and its answer held: the button waits, disabled.
        connect(save, &QPushButton::clicked, save, [save] { save->setEnabled(false); });
        auto* formRows = new QVBoxLayout(form);
        formRows->addWidget(name);
        formRows->addWidget(close);
        formRows->addWidget(save);
        core::ui::DialogOptions options;
        options.barrierDismissible = false;
        core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::show(&window, form, options);
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTest::keyClicks(name, QStringLiteral("Ama"));
        save->setFocus(Qt::TabFocusReason);
        QTest::keyClick(save, Qt::Key_Return);
        QVERIFY(!save->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Escape);
        QPushButton* goOn = nullptr;
        for (QPushButton* button : window.findChildren<QPushButton*>(QStringLiteral("continuerSaisie")))
            if (button->isVisible())
                goOn = button;
        QVERIFY(goOn);
        goOn->setFocus(Qt::TabFocusReason);
        QTest::keyClick(goOn, Qt::Key_Return);
        PageDriver::settle();
        QCOMPARE(core::ui::layers::topDialog(&window), dialog);
        QVERIFY2(
            QApplication::focusWidget() == save,
            qPrintable(QApplication::focusWidget()
                           ? QApplication::focusWidget()->objectName() + QLatin1Char('/') +
                                 QApplication::focusWidget()->accessibleName() +
                                 QString::fromLatin1(QApplication::focusWidget()->metaObject()->className())
                           : QStringLiteral("nothing")));
        if (lost == QLatin1String("nothing")) {
            QApplication::focusWidget()->clearFocus();
            QVERIFY(!QApplication::focusWidget());
        } else if (lost == QLatin1String("under")) {
            search->setFocus(Qt::OtherFocusReason);
        }
        const auto keyTarget = [&window] {
            return QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&window);
        };
        for (int tab = 0; tab < 8; ++tab) {
            QTest::keyClick(keyTarget(), Qt::Key_Tab);
            PageDriver::settle();
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus && form->isAncestorOf(focus),
                     qPrintable(QStringLiteral("Tab %1 reaches %2")
                                    .arg(tab)
                                    .arg(focus ? focus->objectName() + focus->accessibleName()
                                               : QStringLiteral("nothing"))));
        }
        search->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(keyTarget(), QStringLiteral("zz"));
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        remove->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(keyTarget(), Qt::Key_Space);
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        PageDriver::settle();
        QCOMPARE(search->text(), QString());
        QCOMPARE(removed, 0);
        QCOMPARE(menuPressed, 0);
        QVERIFY(QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(name->text().left(3), QStringLiteral("Ama"));
        // The answer comes: the save is in use again, the form still open with the keys.
        save->setEnabled(true);
        PageDriver::settle();
        QVERIFY(QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(core::ui::layers::topDialog(&window), dialog);
        dialog->finish();
        PageDriver::settle();
        QTest::keyClicks(keyTarget(), QStringLiteral("yy"));
        QVERIFY(search->text().isEmpty() || search->text() == QLatin1String("yy"));
    }

    // Leaving the window (the logout, closing it) while a form holds what the user typed asks first
    // whether to drop it; going on with the entry leaves everything as it was. With nothing typed,
    // the logout asks only its own question.
    void leavingWithTypedInputAsksFirst_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("answer"); // in "Abandonner la saisie ?"
        QTest::addColumn<bool>("loggedOut");
        QTest::newRow("nothing typed") << false << QString() << true;
        QTest::newRow("typed, go on") << true << QStringLiteral("continuerSaisie") << false;
        QTest::newRow("typed, give up") << true << QStringLiteral("abandonnerSaisie") << true;
    }
    void leavingWithTypedInputAsksFirst()
    {
        QFETCH(bool, typed);
        QFETCH(QString, answer);
        QFETCH(bool, loggedOut);
        QWidget window;
        window.resize(600, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        auto* name = new QLineEdit(form);
        column->addWidget(name);
        column->addWidget(new QPushButton(QStringLiteral("Annuler"), form));
        core::ui::OverlayDialog::show(&window, form);
        if (typed)
            QTest::keyClicks(name, QStringLiteral("Kouassi"));
        bool out = false;
        core::ui::confirmLogout(&window, [&out] { out = true; });
        PageDriver::settle();
        if (typed) {
            auto* reply = window.findChild<QPushButton*>(answer);
            QVERIFY(reply);
            QTest::mouseClick(reply, Qt::LeftButton);
            PageDriver::settle();
        }
        auto* confirm = window.findChild<QPushButton*>(QStringLiteral("logoutConfirm"));
        QCOMPARE(confirm != nullptr && confirm->isVisible(), loggedOut);
        if (confirm && confirm->isVisible())
            QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(out, loggedOut);
        if (!loggedOut)
            QCOMPARE(name->text(), QStringLiteral("Kouassi"));
    }

    // Opened by Return, a date or time picker starts on what its field shows, whatever the page's
    // options start on, so that Return at once keeps it; a field that shows none, or something that
    // is not a day or a time, starts on the options' value. The day is brought into the range.
    void pickerFieldsOpenOnTheShownValue_data()
    {
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("picked");
        // The options start on 2024-03-10, within 2000-01-01 to 2101-01-01, and on 09:05.
        QTest::newRow("day as sent") << false << "2023-11-28"
                                     << "2023-11-28";
        QTest::newRow("day as French") << false << "28/11/2023"
                                       << "2023-11-28";
        QTest::newRow("day with blanks") << false << " 2023-11-28 "
                                         << "2023-11-28";
        QTest::newRow("day before the range") << false << "1999-05-01"
                                              << "2000-01-01";
        QTest::newRow("no day") << false << ""
                                << "2024-03-10";
        QTest::newRow("long French day") << false << "28 novembre 2023"
                                         << "2024-03-10";
        QTest::newRow("impossible day") << false << "2023-02-30"
                                        << "2024-03-10";
        QTest::newRow("time") << true << "18:30"
                              << "18:30:00";
        QTest::newRow("time with seconds") << true << "07:45:00"
                                           << "07:45:00";
        QTest::newRow("no time") << true << ""
                                 << "09:05:00";
        QTest::newRow("impossible time") << true << "25:10"
                                         << "09:05:00";
    }
    void pickerFieldsOpenOnTheShownValue()
    {
        QFETCH(bool, time);
        QFETCH(QString, shown);
        QFETCH(QString, picked);
        auto* home = new QWidget;
        auto* column = new QVBoxLayout(home);
        auto* edit = new QLineEdit(home);
        column->addWidget(edit);
        column->addStretch(1);
        PageDriver driver(home);
        QApplication::setActiveWindow(driver.window());
        QVERIFY(QTest::qWaitForWindowActive(driver.window()));
        QString got;
        if (time) {
            auto* times = new core::ui::TimeField(edit, nullptr, [] {
                core::ui::TimePickerOptions options;
                options.initialTime = QTime(9, 5);
                return options;
            });
            connect(times, &core::ui::TimeField::picked, this,
                    [&](const QTime& t) { got = t.toString(Qt::ISODate); });
        } else {
            auto* dates = new core::ui::DateField(edit, nullptr, [] {
                core::ui::DatePickerOptions options;
                options.initialDate = QDate(2024, 3, 10);
                return options;
            });
            connect(dates, &core::ui::DateField::picked, this,
                    [&](const QDate& d) { got = d.toString(Qt::ISODate); });
        }
        edit->setText(shown);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        PageDriver::settle();
        QVERIFY(driver.dialog());
        // The keys are on the value itself, not on a button of the picker.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QWidget* value = time ? static_cast<QWidget*>(driver.find<core::ui::TimePicker>()->timeEdit())
                              : static_cast<QWidget*>(driver.find<core::ui::DatePicker>()->calendar());
        QVERIFY2(focus == value || value->isAncestorOf(focus), qPrintable(focus->objectName()));
        QTest::keyClick(focus, Qt::Key_Return);
        PageDriver::settle();
        QTRY_VERIFY(!driver.dialog());
        QCOMPARE(got, picked);
    }

    // The year grid opens with the keys on the year selected, scrolled into view, else on this year,
    // else on its first year: Return at once picks that year.
    // The day a date field holds is the one its form gave it, shown as a request writes it, and an
    // emptied field holds none: the form hands its Api that day, never its text read back.
    void dateFieldHoldsTheDayGiven()
    {
        QLineEdit edit;
        auto* field = new core::ui::DateField(&edit, nullptr, {});
        QVERIFY(!field->day());
        field->setDay(QDate(2024, 3, 5));
        QCOMPARE(edit.text(), QStringLiteral("2024-03-05"));
        QCOMPARE(field->day(), std::optional<QDate>(QDate(2024, 3, 5)));
        field->setDay(QDate(2023, 12, 31));
        QCOMPARE(field->day(), std::optional<QDate>(QDate(2023, 12, 31)));
        edit.setText(QString());
        QVERIFY(!field->day());
    }

    void yearPickerOpensOnTheSelectedYear_data()
    {
        const int now = QDate::currentDate().year();
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("picked");
        QTest::newRow("selected, first") << now - 10 << now + 5 << now - 10 << now - 10;
        QTest::newRow("selected, this year") << now - 10 << now + 5 << now << now;
        QTest::newRow("selected, last of a long list") << now - 80 << now + 5 << now + 5 << now + 5;
        QTest::newRow("none selected") << now - 10 << now + 5 << 0 << now;
        QTest::newRow("selected out of the range") << now - 10 << now + 5 << now + 40 << now;
        QTest::newRow("none, this year out of the range") << now + 1 << now + 9 << 0 << now + 1;
    }
    void yearPickerOpensOnTheSelectedYear()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, selected);
        QFETCH(int, picked);
        PageDriver driver(new QWidget, {800, 600});
        QApplication::setActiveWindow(driver.window());
        QVERIFY(QTest::qWaitForWindowActive(driver.window()));
        core::ui::YearPickerOptions options;
        options.firstYear = first;
        options.lastYear = last;
        options.selectedYear = selected;
        options.size = QSize(280, 300);
        std::optional<int> got;
        core::ui::showYearPicker(driver.window(), options, [&](std::optional<int> year) { got = year; });
        PageDriver::settle();
        auto* picker = driver.find<core::ui::YearPicker>();
        QVERIFY(picker);
        QPushButton* button = picker->yearButton(picked);
        QCOMPARE(QApplication::focusWidget(), button);
        const QWidget* viewport = picker->findChild<QScrollArea*>()->viewport();
        const QRect inView(button->mapTo(viewport, QPoint(0, 0)), button->size());
        QVERIFY2(viewport->rect().contains(inView), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                   .arg(inView.x())
                                                                   .arg(inView.y())
                                                                   .arg(inView.width())
                                                                   .arg(inView.height())));
        QTest::keyClick(button, Qt::Key_Return);
        PageDriver::settle();
        QTRY_VERIFY(!driver.dialog());
        QCOMPARE(got, std::optional<int>(picked));
    }

    // A chart view starts with a chart of its own; the chart put in its place must not outlive it.
    void replacedChartIsDeleted()
    {
        QChartView view;
        const QPointer<QChart> first = view.chart();
        QVERIFY(first);
        auto* chart = new QChart;
        core::ui::replaceChart(&view, chart);
        QVERIFY(first.isNull());
        QCOMPARE(view.chart(), chart);
        core::ui::replaceChart(&view, chart);
        QCOMPARE(view.chart(), chart);
    }
};

QTEST_MAIN(TestUiKit)
#include "tst_ui_kit.moc"
