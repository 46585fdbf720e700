/*
 * Shows the cells of one church in a paged table that can be searched, added to, refreshed and
 * deleted from. A search change, a refresh, a retry, an added cell and a confirmed deletion all
 * end in _filterCellules(), which fetches the whole list again and filters the reply here by
 * m_searchText. m_load numbers the loads so that only the latest counts. Its result goes into
 * m_loadState, m_failureText and m_cellules, from which render() picks the view. The constructor
 * has to build the bar and the table before it starts the first load, which uses both.
 */
#include "members/ListeCellulesDovuduzScreen.h"

#include "core/ui/ConfirmAction.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/Snackbars.h"
#include "members/ApiCellule.h"
#include "members/CelluleDataSource.h"
#include "members/SaisieDesCellulesPage.h"

#include "core/backend/Diagnostics.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FocusRules.h"
#include "core/ui/LeadWrapLayout.h"
#include "core/ui/LoadView.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace members {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

using core::theme::kBlue;
using core::theme::kGreen;

using core::ui::plainLabel;

// Gives the bar's text buttons and the retry button of the failure view the same shape; only
// colour, icon and texts differ. An empty tooltip, as the retry button passes, shows none.
QPushButton* barButton(const QString& text, const QString& icon, const QColor& background,
                       const QString& tooltip, QWidget* parent)
{
    core::ui::IconTextLook look;
    look.background = background;
    look.radius = 8;
    look.padding = QStringLiteral("10px 15px");
    look.greyWhenDisabled = false;
    QPushButton* button = core::ui::iconTextButton(text, icon, look, parent);
    button->setToolTip(tooltip);
    return button;
}

// The blue bar above the table, on its soft shadow.
class SearchBarFrame : public QWidget {
public:
    explicit SearchBarFrame(QWidget* parent) : QWidget(parent) {}

protected:
    // Fills only the rounded shape and leaves the corners to the screen behind. The shadow falls
    // outside this widget's own rectangle, where it cannot paint, so the screen's paintEvent()
    // draws it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, kBlue);
    }
};

} // namespace

ListeCellulesDovuduzScreen::ListeCellulesDovuduzScreen(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church)
{
    setObjectName(QStringLiteral("ListeCellulesDovuduzScreen"));
    // Qt no longer clears the background before painting, so paintEvent() has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    // Comes first because it also makes m_searchController, which the connections below need.
    m_searchBar = _buildSearchBar();
    column->addWidget(m_searchBar);
    column->addSpacing(16);

    // Also makes m_table and m_dataSource, which the reply of a load writes to. The stretch gives
    // this view the height the bar leaves.
    m_content = buildLoadView();
    column->addWidget(m_content, 1);

    // One edit of the field (text and cursor together) counts as one change.
    m_searchChange = new QTimer(this);
    // With an interval of 0 the timer fires once control is back in the event loop. Typing one
    // letter sends both a text and a cursor signal; each restarts the same timer, so one load
    // follows instead of two.
    m_searchChange->setSingleShot(true);
    m_searchChange->setInterval(0);
    connect(m_searchChange, &QTimer::timeout, this, [this] {
        m_searchText = m_searchController->text();
        _filterCellules();
    });
    // Focus coming back to the field after a dialog closes changes neither text, cursor nor selection,
    // and is no change.
    const auto changed = [this] {
        // Cursor, selection and text in one string: "ab" with the cursor at its end and nothing
        // selected gives "2|-1|0|ab". The text stands last, so a "|" typed by the user cannot be
        // taken for a separator. Moving the cursor alone changes the string, and so loads the list
        // again.
        const QString value = QString::number(m_searchController->cursorPosition()) + u'|' +
                              QString::number(m_searchController->selectionStart()) + u'|' +
                              QString::number(m_searchController->selectionLength()) + u'|' +
                              m_searchController->text();
        if (value == m_searchValue)
            return;
        m_searchValue = value;
        m_searchChange->start();
    };
    connect(m_searchController, &QLineEdit::textChanged, this, changed);
    connect(m_searchController, &QLineEdit::cursorPositionChanged, this, changed);
    connect(m_searchController, &QLineEdit::selectionChanged, this, changed);
    // Records the field's starting state, so that the first signal without a real change is
    // ignored. The timer this starts is stopped at once, since the load below is started directly.
    changed();
    m_searchChange->stop();

    _filterCellules();
}

// Builds the blue bar and sets m_searchController on the way. Its signals are not connected here
// but in the constructor, once the load view exists.
QWidget* ListeCellulesDovuduzScreen::_buildSearchBar()
{
    auto* bar = new SearchBarFrame(this);
    bar->setObjectName(QStringLiteral("searchBar"));
    // Too narrow for one row, the search goes on a row of its own above the buttons.
    auto* row = new core::ui::LeadWrapLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);

    m_searchController = new QLineEdit(bar);
    m_searchController->setObjectName(QStringLiteral("searchField"));
    m_searchController->setPlaceholderText(QStringLiteral("Rechercher par nom, responsable, quartier..."));
    m_searchController->setAccessibleName(QStringLiteral("Rechercher par nom, responsable, quartier..."));
    m_searchController->setFont(theme::font(kPoppins, 15));
    m_searchController->setMinimumHeight(40);
    m_searchController->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; color: white; border: none; }"));
    QPalette pal = m_searchController->palette();
    // The hint has its own palette role, in a fainter white than the typed text: 179 of 255 is
    // about 70 %.
    pal.setColor(QPalette::PlaceholderText, theme::whiteAt(179));
    pal.setColor(QPalette::Text, Qt::white);
    m_searchController->setPalette(pal);
    core::ui::fieldIcon(m_searchController, theme::icon(QStringLiteral("search"), 22, Qt::white),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    // Measured on the hint text after the font is set, since the width depends on it. The layout
    // can then move the field to its own row rather than squeeze it below this width.
    m_searchController->setMinimumWidth(
        core::ui::lineEditWidthFor(m_searchController, m_searchController->placeholderText(), 0));
    row->addWidget(m_searchController, 1);

    auto* ajouter = barButton(QStringLiteral("Ajouter"), QStringLiteral("add"), theme::kCyan,
                              QStringLiteral("Ajouter une nouvelle cellule"), bar);
    ajouter->setObjectName(QStringLiteral("ajouterButton"));
    connect(ajouter, &QPushButton::clicked, this, [this] {
        // Without a navigator around the screen the click does nothing.
        auto* nav = core::ui::Navigator::of(this);
        if (!nav)
            return;
        // The entry page calls back later, when this screen may be gone; the pointer is then null
        // and the reload is skipped. The reload keeps the current search, so a new cell that does
        // not match it stays out of the table.
        QPointer<ListeCellulesDovuduzScreen> self(this);
        nav->push(new SaisieDesCellulesPage(m_church, [self] {
            if (self)
                self->_filterCellules();
        }));
    });
    row->addWidget(ajouter, 0, 16);

    auto* imprimer = barButton(QStringLiteral("Imprimer"), QStringLiteral("print"), theme::kDeepPurple,
                               QStringLiteral("Imprimer la liste des cellules"), bar);
    imprimer->setObjectName(QStringLiteral("imprimerButton"));
    connect(imprimer, &QPushButton::clicked, this,
            [] { core::diag(QStringLiteral("Bouton Imprimer cliqué.")); });
    row->addWidget(imprimer);

    auto* refresh = new QToolButton(bar);
    refresh->setObjectName(QStringLiteral("actualiserButton"));
    refresh->setToolTip(QStringLiteral("Actualiser la liste"));
    refresh->setAccessibleName(QStringLiteral("Actualiser la liste"));
    refresh->setIcon(theme::icon(QStringLiteral("refresh"), 24, Qt::white));
    refresh->setIconSize(QSize(24, 24));
    refresh->setCursor(Qt::PointingHandCursor);
    refresh->setFixedSize(42, 42);
    refresh->setStyleSheet(
        theme::sheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 21px; }"
                                    "QToolButton:hover { background: $blue400; }"))
            .arg(theme::kBlueDark.name()));
    connect(refresh, &QToolButton::clicked, this, [this] {
        m_searchController->clear();
        // Clearing the field only arms the search timer, which fires later. The text is therefore
        // taken over here, or the load started on the next line would still filter by the old
        // search.
        m_searchText = m_searchController->text();
        _filterCellules();
        core::diag(QStringLiteral("Bouton Actualiser cliqué."));
    });
    row->addWidget(refresh);
    return bar;
}

core::ui::LoadView* ListeCellulesDovuduzScreen::buildLoadView()
{
    core::ui::LoadViewLook look;
    look.ringColor = kBlue;
    look.failureName = QStringLiteral("failureView");
    look.failureTextName = QStringLiteral("failureMessage");
    look.failureMargins = QMargins(40, 0, 40, 0);
    look.failureIconColor = theme::kPureRed;
    look.iconGap = 10;
    look.failureFont = theme::font(kPoppins, 16);
    look.failureStyle = theme::sheet(QStringLiteral("color: $pureRed;"));
    look.retryGap = 20;
    look.failureSpacing = -1;
    // Called by the load view with the parent to use, so the button belongs to the failure view
    // and not to the search bar.
    look.retryButton = [](QWidget* parent) {
        return barButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), theme::kCyan, QString(),
                         parent);
    };
    auto* view = new core::ui::LoadView(look, this);
    view->setObjectName(QStringLiteral("cellulesContent"));
    view->loadingView()->setObjectName(QStringLiteral("waitingView"));
    view->failureLabel()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A retry leaves m_searchText alone, so the same search is applied to the new reply.
    connect(view, &core::ui::LoadView::retryRequested, this, &ListeCellulesDovuduzScreen::_filterCellules);
    // Unlike the bar's refresh button, the key reloads without emptying the search field.
    core::ui::addRefreshKey(this, [this] { _filterCellules(); });
    view->setEmpty(buildEmptyView());
    // m_table and m_dataSource are set in here, before any load can answer.
    view->setContent(buildTableView());
    return view;
}

// Stands in for the table both when the church has no cells and when the search leaves none. The
// equal stretches above and below keep icon and text in the middle.
QWidget* ListeCellulesDovuduzScreen::buildEmptyView()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("emptyView"));
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    auto* icon = new QLabel(view);
    // Drawn for the screen's pixel ratio, so that the icon stays sharp on a scaled display.
    icon->setPixmap(theme::iconPixmap(QStringLiteral("info_outline"), 60, kBlue, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    auto* text = plainLabel(QStringLiteral("Aucune cellule trouvée."), view);
    text->setObjectName(QStringLiteral("emptyMessage"));
    text->setFont(theme::font(kPoppins, 16));
    text->setStyleSheet(core::ui::textColourStyle(theme::kGrey600));
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

// Sets up the table once, with an empty data source; each successful load then swaps the source
// and leaves columns, style and cell factory in place.
QWidget* ListeCellulesDovuduzScreen::buildTableView()
{
    m_table = new core::ui::PaginatedTable(this);
    m_table->setObjectName(QStringLiteral("cellulesTable"));
    core::ui::TableStyle style;
    style.rowHeight = 48;
    style.headingHeight = 56;
    style.columnSpacing = 24;
    style.horizontalMargin = 16;
    style.headingBackground = theme::kBlueDark;
    style.headingFont = theme::font(kPoppins, 14, QFont::Bold);
    style.headingColor = Qt::white;
    style.cellFont = theme::font(kPoppins, 14);
    style.cellColor = theme::kTextHigh;
    style.gridColor = theme::kDivider;
    style.footerFont = theme::font(kPoppins, 12);
    m_table->setTableStyle(style);
    const qreal large = 1.2, medium = 1.0, small = 0.67;
    // Each column at least as wide as its heading. The table fits its window rather than scroll
    // sideways: beside the menu of a narrow window the district, the hours, the leader and then the
    // day give way, in that order, so that the cell's name stays in sight beside its delete button.
    const auto column = [&](const QString& heading, qreal flex, int hideOrder, const QString& longest) {
        core::ui::TableColumn shown{heading, flex};
        // Measured with the style's own fonts and margins, so the style has to be complete before
        // the columns are made.
        shown.minimumWidth = core::ui::wholeTextWidth(style, heading, longest);
        shown.hideOrder = hideOrder;
        return shown;
    };
    // The third value is the place in the hiding order: Quartier 1, Horaire 2, Responsable 3, Jour
    // 4. The 0 of the name and the actions marks the two that stay. The columns must follow the
    // order of CelluleDataSource, whose Actions index the cell factory compares with.
    m_table->setColumns({
        column(QStringLiteral("Nom Cellule"), large, 0, QString()),
        column(QStringLiteral("Responsable"), large, 3, QString()),
        column(QStringLiteral("Quartier"), medium, 1, QString()),
        column(QStringLiteral("Jour"), small, 4, QString()),
        column(QStringLiteral("Horaire"), medium, 2, QString()),
        column(QStringLiteral("Actions"), small, 0, QString()),
    });
    m_table->setRowsPerPage(10);
    // An empty source from the start means that m_dataSource is never null: the cell factory and
    // the first reply use it without a test.
    m_dataSource = new CelluleDataSource({}, this);
    m_table->setModel(m_dataSource);
    m_table->setCellWidgetFactory([this](int row, int column, QWidget* parent) -> QWidget* {
        // Only the actions column gets a widget; a null result leaves the cell to its text.
        if (column != CelluleDataSource::Actions)
            return nullptr;
        // m_dataSource is read at the time of the call, so rows made after a load come from the
        // new list. value() gives an empty cell for a row out of range instead of failing.
        const Cellule cellule = m_dataSource->cellules().value(row);
        auto* button = new QToolButton(parent);
        button->setObjectName(QStringLiteral("supprimerCellule"));
        button->setToolTip(QStringLiteral("Supprimer la cellule"));
        button->setAccessibleName(QStringLiteral("Supprimer la cellule"));
        // Told apart from the other rows' bins by the cell it deletes.
        button->setAccessibleDescription(cellule.nom_cellule);
        button->setIcon(theme::icon(QStringLiteral("delete"), 20, theme::kPureRed));
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(24, 24);
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
        // The cell is captured by value: the button goes on deleting the one it was made for, even
        // if the data source has been replaced since.
        connect(button, &QToolButton::clicked, this,
                [this, cellule] { _deleteCellule(cellule.ID_CELLULE_QUARTIER, cellule.nom_cellule); });
        return button;
    });
    // Only noted: the table turns its pages itself, and no load is needed for that.
    connect(m_table, &core::ui::PaginatedTable::pageChanged, this, [](int first) {
        core::diag(QStringLiteral("Changement de page vers: ") + QString::number(first));
    });
    return m_table;
}

void ListeCellulesDovuduzScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Covers every pixel, as WA_OpaquePaintEvent demands, and comes before the shadow, which would
    // otherwise be painted over.
    painter.fillRect(rect(), theme::kGrey50);
    // The search bar's shadow: black at 40 %, 4 down, blurred 10.
    core::ui::CardLook look;
    look.radius = 8;
    look.blur = 10;
    look.shadowColor = theme::blackAt(102);
    look.shadowOffset = QPoint(0, 4);
    // Uses the bar's present geometry, so the shadow follows when the layout makes the bar taller
    // for a second row.
    core::ui::paintCardShadow(painter, m_searchBar->geometry(), look);
}

// Keeps the reply's order and compares in small letters on both sides: "mar" finds a leader
// "Marie" as well as the day "Mardi". The text is not trimmed, so a blank typed at the end has to
// match too.
QList<Cellule> ListeCellulesDovuduzScreen::filtered(const QList<Cellule>& cellules) const
{
    if (m_searchText.isEmpty())
        return cellules;
    const QString needle = m_searchText.toLower();
    QList<Cellule> kept;
    for (const Cellule& c : cellules) {
        for (const QString* field : {&c.nom_cellule, &c.responsable, &c.quartier, &c.jour, &c.horaire}) {
            if (field->toLower().contains(needle)) {
                kept.append(c);
                // One matching field is enough; without the break a cell matching twice would be
                // listed twice.
                break;
            }
        }
    }
    return kept;
}

// Loads the list anew even when only the search text changed; the church name goes to the backend,
// the search does not. Callers that change the text must set m_searchText first.
void ListeCellulesDovuduzScreen::_filterCellules()
{
    // Marks this load as the current one. If "a" and then "ab" are searched, the reply to the
    // first no longer passes finish() once the second has started, however late it arrives.
    const quint64 generation = m_load.start();
    m_loadState = LoadState::Waiting;
    // Shows the waiting view before the request goes out.
    render();
    const std::optional<QString> church = m_church.name();
    if (!church) {
        // Without a church name no request is made, so the load is closed here; the user is told
        // to sign in again.
        m_load.finish(generation);
        m_loadState = LoadState::Failed;
        m_failureText = QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");
        render();
        return;
    }
    ApiCellule::fetchCellules(*church, this,
                              [this, generation](const core::Outcome<QList<Cellule>>& outcome) {
                                  // Only the load started last is shown.
                                  if (!m_load.finish(generation))
                                      return;
                                  if (!outcome) {
                                      // m_cellules and the table keep the previous list; the
                                      // failure view merely takes its place on screen.
                                      m_loadState = LoadState::Failed;
                                      m_failureText = QStringLiteral("Erreur de chargement des données: ") +
                                                      ApiCellule::fetchFailureText(outcome.problem());
                                  } else {
                                      m_loadState = LoadState::Done;
                                      // Filtered once here; the table and the empty test in
                                      // render() then work on the same short list.
                                      m_cellules = filtered(outcome.value());
                                      auto* previous = m_dataSource;
                                      m_dataSource = new CelluleDataSource(m_cellules, this);
                                      m_table->setModel(m_dataSource);
                                      // The new list may have fewer pages than the one that was
                                      // open, so paging starts over.
                                      m_table->firstPage();
                                      // Goes only after the table has the new source, and not
                                      // before control returns to the event loop, so nothing is
                                      // left working on a deleted model.
                                      previous->deleteLater();
                                  }
                                  render();
                              });
}

// The one place that turns the load's state into a view, so the state and its text or list must be
// set before the call. A finished load splits in two: no cells shows the empty message, otherwise
// the table.
void ListeCellulesDovuduzScreen::render()
{
    switch (m_loadState) {
    case LoadState::Waiting:
        m_content->showLoading();
        break;
    case LoadState::Failed:
        m_content->showFailure(m_failureText);
        break;
    case LoadState::Done:
        if (m_cellules.isEmpty())
            m_content->showEmpty();
        else
            m_content->showContent();
        break;
    }
}

// Asks first, then deletes by id; the name serves only the question and the diagnostics. Nothing
// is taken out of the table by hand: the list is loaded again once the backend has confirmed.
void ListeCellulesDovuduzScreen::_deleteCellule(const QString& id, const QString& nom)
{
    core::diag(QStringLiteral("--- _deleteCellule ---"));
    core::diag(
        QStringLiteral("Tentative de suppression de la cellule - ID: \"%1\", Nom: \"%2\"").arg(id, nom));

    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .message =
            QStringLiteral("Voulez-vous vraiment supprimer la cellule \"") + nom + QStringLiteral("\" ?"),
        .messageFont = theme::font(kPoppins, 15),
        .barrierDismissible = false,
        .deleteFill = core::theme::kRedBright,
    });

    // The dialog and the request both answer later, when the user may have left the screen. The id
    // is captured by value for the same reason, as the parameter is a reference.
    QPointer<ListeCellulesDovuduzScreen> self(this);
    core::ui::confirmThenRun(
        this, alert,
        [self, id](const core::ui::CloseConfirmation& close) {
            // The screen went away while the question was open: no deletion is sent.
            if (!self)
                return;
            ApiCellule::deleteCellule(
                id, self->nomEglise(), self,
                core::ui::closeAndReport<core::Accepted>(
                    close,
                    {
                        .succeeded =
                            [self](const core::Accepted&) {
                                // The reload starts before the message is shown, so the message
                                // appears while the list is still being fetched.
                                self->_filterCellules();
                                self->_showCustomSnackBar(kGreen, QStringLiteral("check_circle_outline"),
                                                          QStringLiteral("Cellule supprimée avec succès!"));
                                core::diag(
                                    QStringLiteral("Le serveur a confirmé la suppression de la cellule."));
                            },
                        .failureText =
                            [](const core::Problem& problem) {
                                // The reason is worded once and used twice, in the diagnostics and
                                // in the text handed on to sayFailure below.
                                const QString failure = ApiCellule::deleteFailureText(problem);
                                core::diag(QStringLiteral("Échec de la suppression de la cellule: ") +
                                           failure);
                                return QStringLiteral("Échec de la suppression de la cellule: ") + failure;
                            },
                        .sayFailure =
                            [self](const QString& text, const core::Problem&) {
                                self->_showCustomSnackBar(core::theme::kRedBright,
                                                          QStringLiteral("error_outline"), text);
                            },
                        .reload = [self] { self->_filterCellules(); },
                    }));
        },
        [] { core::diag(QStringLiteral("Suppression de la cellule annulée.")); });
}

void ListeCellulesDovuduzScreen::_showCustomSnackBar(const QColor& color, const QString& icon,
                                                     const QString& message)
{
    // The screen passes itself, so success and failure messages appear in the same place and
    // differ only in colour, icon and text.
    core::ui::showIconSnackBar(this, color, icon, message);
}

} // namespace members
