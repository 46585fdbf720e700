/*
 * Shows the members of the church named in the session, as a table on a wide page and as cards on
 * a narrow one. Loading, searching, sorting and paging change the state held in m_query and the
 * load fields, and refresh() then redraws the page from that state. The refresh button, the
 * refresh key, the retry button and the forms' callbacks lead back to _loadNomEgliseAndFideles(),
 * where a reply is applied only if no newer load has started. The table model and the card list
 * hold pointers into the records of m_query, so they must be emptied before those records are
 * replaced. Edit and delete requests from both layouts reach the same two handlers.
 */
#include "members/ListeFidelesPage.h"

#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/FieldIcon.h"
#include "members/FideleCard.h"
#include "members/FideleCardList.h"
#include "members/FidelePhoto.h"
#include "members/FidelesApi.h"
#include "members/FidelesPrintFlow.h"
#include "members/FidelesTableModel.h"
#include "members/ModificationDesFidelesPage.h"
#include "members/SaisieFidelePage.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FocusRules.h"
#include "core/ui/LoadView.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace members {

namespace theme = core::theme;
using core::theme::kMontserrat;
using core::theme::kPoppins;

namespace {

// Compared with the width of the list area, not of the window: 700 px gives the table, 699 px the
// cards.
constexpr int kWideThreshold = 700;
// The page sizes offered in the table's footer; a choice comes back through setRowsPerPage().
const QList<int> kRowsChoices = {10, 25, 50, 100};

using core::theme::kBlue;

// The nom comes first. A missing part counts as empty text but the joining space stays, so a
// member with only a prenom gives a text that starts with a space.
QString fullName(const FideleData& fidele)
{
    return fidele.nom.value_or(QString()) + QLatin1Char(' ') + fidele.prenom.value_or(QString());
}

using core::ui::plainLabel;

// The minimum height of 48 px equals that of the search field, so the field and the buttons beside
// it line up in the header row.
QPushButton* filledButton(const QString& text, const QString& icon, const QColor& colour, QWidget* parent)
{
    core::ui::IconTextLook look;
    look.background = colour;
    look.minimumHeight = 48;
    return core::ui::iconTextButton(text, icon, look, parent);
}

// The page's cards: white, rounded, on a light shadow that falls 2 px down, with `kCardShadowRoom`
// of room around them for it; an optional thin border. A layout set on one places its children
// from the visible card's edge.
constexpr int kCardShadowRoom = 6;

// An invalid colour as border asks for a card without one, as the header card does; the table's
// card passes a grey.
core::ui::ElevatedCard* fidelesCard(qreal radius, const QColor& border, QWidget* parent)
{
    core::ui::CardLook look;
    look.radius = radius;
    look.shadowColor = theme::blackAt(26);
    look.border = border;
    look.edgeInset = 0.5;
    auto* card = new core::ui::ElevatedCard(look, 0, parent);
    // With a room of 6 the insets are 6, 4, 6 and 8: the vertical total stays 12, but 2 px move
    // from top to bottom because the shadow falls downwards.
    card->setCardInsets({kCardShadowRoom, kCardShadowRoom - 2, kCardShadowRoom, kCardShadowRoom + 2});
    return card;
}

// The photo of a table row, 50 by 50, cut to a circle.
class PhotoCell : public QWidget {
public:
    // Built without a parent; the table's cell factory sets one right after construction.
    PhotoCell()
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_image = new core::ui::NetworkImage(this);
        m_image->setObjectName(QStringLiteral("fidelePhoto"));
        m_image->setCircular(true);
        // Drawn in place of a photo, so a member without a usable picture still fills the column.
        m_image->setFallback(paintDefaultAvatar);
        m_image->setFixedSize(50, 50);
        layout->addWidget(m_image, 0, Qt::AlignCenter);
    }
    // Called again whenever the cell is bound to a row, so it must replace whatever the previous
    // row left here.
    void setPhoto(const std::optional<QString>& photo)
    {
        const QString url = ListeFidelesPage::_getPhotoUrl(photo);
        // An address that fails the check becomes an empty QUrl instead of being skipped;
        // otherwise a cell bound to a new row would go on showing the photo of the member before.
        // fromEncoded() takes percent escapes already in the text as they are.
        m_image->setUrl(ListeFidelesPage::_isValidImageUrl(url) ? QUrl::fromEncoded(url.toUtf8()) : QUrl());
    }

private:
    core::ui::NetworkImage* m_image = nullptr;
};

// The edit and delete buttons of a table row; a member without an id gets neither.
class ActionsCell : public QWidget {
public:
    using Action = std::function<void(const FideleData&)>;
    // The callbacks are connected once, here, and read m_fidele at the moment of the click.
    // Binding the cell to another row therefore only has to change m_fidele, with no reconnecting.
    ActionsCell(Action onEdit, Action onDelete)
    {
        setObjectName(QStringLiteral("rowActions"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addStretch(1);
        m_edit = rowButton(QStringLiteral("edit"), kBlue, QStringLiteral("Modifier"));
        m_edit->setObjectName(QStringLiteral("editButton"));
        m_edit->setAccessibleName(kEditName);
        m_delete = rowButton(QStringLiteral("delete"), core::theme::kRedBright, QStringLiteral("Supprimer"));
        m_delete->setObjectName(QStringLiteral("deleteButton"));
        m_delete->setAccessibleName(kDeleteName);
        layout->addWidget(m_edit);
        layout->addWidget(m_delete);
        layout->addStretch(1);
        QObject::connect(m_edit, &QToolButton::clicked, this,
                         [this, onEdit = std::move(onEdit)] { onEdit(m_fidele); });
        QObject::connect(m_delete, &QToolButton::clicked, this,
                         [this, onDelete = std::move(onDelete)] { onDelete(m_fidele); });
    }
    void setFidele(const FideleData& fidele)
    {
        // A copy, not a pointer: the model's records can be replaced by a reload while this cell
        // still exists.
        m_fidele = fidele;
        // Told apart from the other rows' buttons by the member they act on.
        const QString name =
            (fidele.prenom.value_or(QString()) + QLatin1Char(' ') + fidele.nom.value_or(QString())).trimmed();
        m_edit->setAccessibleDescription(name);
        m_delete->setAccessibleDescription(name);
        // Visibility is set in both directions, because a cell that served a member without an id
        // may next serve one that has an id and needs its buttons back.
        const bool hasId = fidele.recordId().has_value();
        m_edit->setVisible(hasId);
        m_delete->setVisible(hasId);
    }

private:
    // Styled by the table's style sheet, not one sheet per button: rows are bound often.
    QToolButton* rowButton(const QString& icon, const QColor& colour, const QString& tip)
    {
        return core::ui::unstyledRoundIconButton(icon, colour, tip, this);
    }

    // The member of the row bound last; default-built until the first setFidele().
    FideleData m_fidele;
    QToolButton* m_edit = nullptr;
    QToolButton* m_delete = nullptr;
};

} // namespace

// The order of the steps matters: the header card creates m_total and m_search, the load view then
// takes m_total as its summary, and the signals and the first load come last because they redraw
// widgets built before them.
ListeFidelesPage::ListeFidelesPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeFidelesPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildAppBar());

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("fidelesBody"));
    column->addWidget(m_body, 1);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    // Kept as a widget of its own inside m_body, because the print flow is given the two
    // separately.
    m_content = new QWidget(m_body);
    bodyLayout->addWidget(m_content);
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(_buildHeaderCard());

    m_listArea = _buildLoadView();
    contentLayout->addWidget(m_listArea, 1);

    // The print flow reports through this callback, so its messages appear as the page's own
    // snackbars.
    m_print =
        new FidelesPrintFlow(this, m_body, m_content, [this](const QString& message, const QColor& colour) {
            _showSnackBar(message, colour);
        });

    core::ui::addRefreshKey(this, [this] { _loadNomEgliseAndFideles(); });

    // Connected only now that the list area exists: a change of text ends in refresh(), which
    // draws into it.
    connect(m_search, &QLineEdit::textChanged, this, &ListeFidelesPage::_filterFideles);
    // The first load redraws at once, before any reply, and so needs the label, the list area, the
    // model and the cards to be in place.
    _loadNomEgliseAndFideles();
}

ListeFidelesPage::~ListeFidelesPage() = default;

// ---------------------------------------------------------------------------------------------
// Building the screen

QWidget* ListeFidelesPage::_buildAppBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("fidelesAppBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#fidelesAppBar { background: %1; }").arg(theme::kBlue.name()));
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 8, 0);
    auto* title = plainLabel(QStringLiteral("Liste des Fidèles"), bar);
    title->setObjectName(QStringLiteral("fidelesTitle"));
    title->setFont(theme::font(kMontserrat, 20, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(title, 1);
    auto* refreshButton = core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white,
                                                    QStringLiteral("Actualiser la liste"), bar);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton->setStyleSheet(theme::sheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba($white, 40); }")));
    connect(refreshButton, &QToolButton::clicked, this, &ListeFidelesPage::_loadNomEgliseAndFideles);
    row->addWidget(refreshButton);
    return bar;
}

QWidget* ListeFidelesPage::_buildHeaderCard()
{
    auto* holder = new QWidget(m_content);
    auto* holderLayout = new QVBoxLayout(holder);
    // The margins leave out the card's own shadow room. At the sides 10 + 6 puts the visible edge
    // 16 px in; at the top it is 10 + 4 = 14 and at the bottom 10 + 8 = 18, following the shifted
    // shadow.
    holderLayout->setContentsMargins(16 - kCardShadowRoom, 16 - kCardShadowRoom, 16 - kCardShadowRoom,
                                     16 - kCardShadowRoom);
    auto* card = fidelesCard(12, QColor(), holder);
    card->setObjectName(QStringLiteral("fidelesHeaderCard"));
    holderLayout->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_search = new QLineEdit(card);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher un fidèle..."));
    m_search->setAccessibleName(QStringLiteral("Rechercher un fidèle"));
    m_search->setFont(theme::font(kPoppins, 14));
    m_search->setMinimumHeight(48);
    core::ui::fieldIcon(m_search, theme::icon(QStringLiteral("search"), 24, kBlue),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 10px; "
                                           "padding: 0 12px 0 6px; color: %2; }")
                                .arg(theme::kBlueWash.name(), theme::kOnSurface.name()));
    // The sheet above gives the colour of typed text; the paler placeholder colour goes through
    // the palette.
    QPalette searchPalette = m_search->palette();
    searchPalette.setColor(QPalette::PlaceholderText, theme::kGrey500);
    m_search->setPalette(searchPalette);
    row->addWidget(m_search, 1);
    row->addSpacing(16);
    m_addButton = filledButton(QStringLiteral("Ajouter"), QStringLiteral("person_add_alt_1"), kBlue, card);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    connect(m_addButton, &QPushButton::clicked, this, &ListeFidelesPage::_handleAddFidele);
    row->addWidget(m_addButton);
    row->addSpacing(10);
    m_printButton =
        filledButton(QStringLiteral("Imprimer"), QStringLiteral("print"), core::theme::kPrimary, card);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    connect(m_printButton, &QPushButton::clicked, this, &ListeFidelesPage::_handlePrintList);
    row->addWidget(m_printButton);
    column->addLayout(row);

    // Left empty here: refresh() writes the count. Though it sits in the header card, the load
    // view takes it as a summary in _buildLoadView(), so that it can follow the state of the list.
    m_total = plainLabel(QString(), card);
    m_total->setObjectName(QStringLiteral("totalLabel"));
    m_total->setFont(theme::font(kPoppins, 16, QFont::DemiBold));
    m_total->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                       "border-radius: 8px; padding: 8px 12px; }")
            .arg(theme::kBlueDeep.name(), theme::kBlueWash.name(), theme::kBlueLight.name()));
    column->addWidget(m_total, 0, Qt::AlignLeft);
    return holder;
}

// One view serves both empty cases, no members at all and no match for the search. The two labels
// are handed back through the pointers, which must not be null, so that refreshList() can set the
// icon and message of the case at hand.
QWidget* ListeFidelesPage::_buildNoDataWidget(const QString& objectName, QLabel** message, QLabel** icon)
{
    auto* view = new QWidget(m_listArea);
    view->setObjectName(objectName);
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    *icon = new QLabel(view);
    (*icon)->setObjectName(QStringLiteral("emptyIcon"));
    column->addWidget(*icon, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    *message = plainLabel(QString(), view);
    (*message)->setObjectName(QStringLiteral("emptyMessage"));
    (*message)->setFont(theme::font(kPoppins, 20, QFont::DemiBold));
    (*message)->setStyleSheet(core::ui::textColourStyle(theme::kGrey500));
    (*message)->setAlignment(Qt::AlignCenter);
    (*message)->setWordWrap(true);
    column->addWidget(*message);
    column->addStretch(1);
    return view;
}

core::ui::LoadView* ListeFidelesPage::_buildLoadView()
{
    core::ui::LoadViewLook look;
    look.ringColor = kBlue;
    look.failureName = QStringLiteral("fidelesError");
    look.failureMargins = QMargins(32, 16, 32, 16);
    look.failureIconSize = 80;
    look.failureIconColor = core::theme::kRedBright;
    look.iconGap = 20;
    look.failureFont = theme::font(kPoppins, 16, QFont::Medium);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    look.retryGap = 20;
    look.failureSpacing = -1;
    // A factory rather than a finished button: the parent is known only when the load view calls
    // it.
    look.retryButton = [](QWidget* parent) {
        return filledButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), kBlue, parent);
    };
    auto* view = new core::ui::LoadView(look, m_content);
    // Set before the builders below run, since they use m_listArea as the parent of their widgets.
    // The constructor later assigns the same pointer again.
    m_listArea = view;
    view->setObjectName(QStringLiteral("fidelesListArea"));
    view->loadingView()->setObjectName(QStringLiteral("fidelesLoading"));
    // The layout below the header card follows the list area's own width.
    view->installEventFilter(this);
    connect(view, &core::ui::LoadView::retryRequested, this, &ListeFidelesPage::_loadNomEgliseAndFideles);
    // Also fills m_emptyMessage and m_emptyIcon, which refreshList() writes to.
    m_emptyView = _buildNoDataWidget(QStringLiteral("fidelesEmpty"), &m_emptyMessage, &m_emptyIcon);
    view->setEmpty(m_emptyView);
    m_tableLayout = _buildDovuduzLayout();
    // Only the table is registered as the content, so showContent() means the table; the cards are
    // an extra page that refreshList() selects by itself.
    view->setContent(m_tableLayout);
    view->addSummary(m_total);
    // The narrow layout: the same list as cards.
    view->addWidget(_buildMobileLayout());
    return view;
}

QWidget* ListeFidelesPage::_buildDovuduzLayout()
{
    auto* layoutWidget = new QWidget(m_listArea);
    layoutWidget->setObjectName(QStringLiteral("fidelesTableLayout"));
    auto* column = new QVBoxLayout(layoutWidget);
    // The bottom margin is the full 16 because the footer comes last there and, unlike the card,
    // brings no shadow room of its own.
    column->setContentsMargins(16 - kCardShadowRoom, 16 - kCardShadowRoom, 16 - kCardShadowRoom, 16);
    column->setSpacing(16 - kCardShadowRoom);

    auto* card = fidelesCard(10, theme::kGrey300, layoutWidget);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 2);
    // Created before the columns, whose headings are read from it. It has no rows until
    // refreshList() hands it some.
    m_model = new FidelesTableModel(this);
    m_table = new core::ui::PaginatedTable(card);
    m_table->view()->setObjectName(QStringLiteral("fidelesTable"));
    m_table->view()->horizontalHeader()->setObjectName(QStringLiteral("fidelesHeader"));
    // Fixed widths for the number, photo and buttons; the texts share the rest, the longer kinds
    // (role, phone) a little more. The buttons' column holds its two round buttons and their gap
    // inside the cell margins: 2 * 12 + 40 + 4 + 40.
    static const int kFixed[] = {60, 80, 0, 0, 0, 0, 0, 108};
    // Both arrays are indexed by the model's columns and must keep its order and length; a column
    // has either a fixed width or a weight, the other being 0. The fixed widths take 60 + 80 + 108
    // = 248 px and the weights add up to 5.75, so in 823 px the remaining 575 px give 90 px to
    // weight 0.9 and 155 px to weight 1.55.
    static const double kWeights[] = {0, 0, 0.9, 1.0, 1.05, 1.25, 1.55, 0};
    QList<core::ui::TableColumn> columns;
    for (int c = 0; c < FidelesTableModel::ColumnCount; ++c) {
        core::ui::TableColumn column;
        column.heading = m_model->headerData(c, Qt::Horizontal).toString();
        column.flex = kWeights[c];
        column.fixedWidth = kFixed[c];
        column.headingAlignment = FidelesTableModel::alignment(c);
        // The photo and button cells fill their column and place their content themselves.
        const bool widgetCell = c == FidelesTableModel::Photo || c == FidelesTableModel::Actions;
        column.alignment = widgetCell ? Qt::Alignment() : column.headingAlignment;
        columns.append(column);
    }
    core::ui::TableStyle style;
    // Must stay above the 50 px of the photo cell.
    style.rowHeight = 66;
    style.headingHeight = 56;
    // No outer margin or column gap: the space between columns comes from the cell margins set
    // below, on which the 108 px of the button column are reckoned.
    style.horizontalMargin = 0;
    style.columnSpacing = 0;
    style.headingFont = theme::font(kMontserrat, 14, QFont::ExtraBold);
    style.headingColor = theme::kOnSurface;
    style.headingBackground = theme::kBlueWash;
    style.headingDividerColor = theme::kDivider;
    style.cellFont = theme::font(theme::kRoboto, 14);
    style.cellColor = theme::kOnSurface;
    style.dividerColor = theme::kGrey200;
    style.background = Qt::white;
    style.cellTextMargins = QMargins(15, 0, 15, 1);
    style.cellWidgetMargins = QMargins(12, 0, 12, 1);
    style.sortableHeadingInset = 12;
    m_table->setTableStyle(style);
    m_table->setColumns(columns);
    m_table->setFillLastPage(false);
    m_table->setSortableColumns(&FidelesTableModel::isSortable);
    m_table->usePageNumberFooter(kRowsChoices, theme::font(kPoppins, 14));
    m_table->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row buttons are styled here, not one sheet per button: rows are bound often.
    m_table->view()->setStyleSheet(
        m_table->view()->styleSheet() +
        theme::sheet(
            QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                           "QToolButton:hover { background: rgba($black, 20); }")));
    // Becomes null when the page is destroyed, so a click callback that outlives it does nothing.
    QPointer<ListeFidelesPage> self(this);
    // Makes widgets for the photo and button columns only. The cells start out without a member;
    // the binder below gives them one.
    m_table->setCellWidgetFactory([self](int, int column, QWidget* parent) -> QWidget* {
        if (column == FidelesTableModel::Photo) {
            auto* cell = new PhotoCell;
            cell->setParent(parent);
            return cell;
        }
        if (column == FidelesTableModel::Actions) {
            auto* cell = new ActionsCell(
                [self](const FideleData& f) {
                    if (self)
                        self->_handleEditFidele(f);
                },
                [self](const FideleData& f) {
                    if (self)
                        self->_handleDeleteFidele(f);
                });
            cell->setParent(parent);
            return cell;
        }
        // The other columns get no widget; their texts come from the model.
        return nullptr;
    });
    // Whatever is not the photo column is cast to ActionsCell. A further widget column therefore
    // needs its own branch both here and in the factory, or the cast would be to the wrong type.
    m_table->setCellWidgetBinder([this](QWidget* cell, int row, int column) {
        const FideleData& fidele = m_model->fidele(row);
        if (column == FidelesTableModel::Photo)
            static_cast<PhotoCell*>(cell)->setPhoto(fidele.photo);
        else
            static_cast<ActionsCell*>(cell)->setFidele(fidele);
    });
    m_table->setModel(m_model);
    // A click on the column already sorted by reverses its direction; a click on another column
    // starts ascending. Sorted ascending by column 2, a second click on 2 gives descending, and
    // then a click on 3 gives ascending.
    connect(m_table, &core::ui::PaginatedTable::sortRequested, this,
            [this](int column) { _sortFideles(column, column == sortColumn() ? !sortAscending() : true); });
    connect(m_table, &core::ui::PaginatedTable::rowsPerPageChosen, this, &ListeFidelesPage::setRowsPerPage);
    // Turns the first row shown into a page number counted from 1: with 25 rows per page, row 50
    // gives 50 / 25 + 1 = 3. The comparison ends the round trip, since refreshList() itself moves
    // the table with pageTo() and a report of the page already current must not start another
    // redraw.
    connect(m_table, &core::ui::PaginatedTable::pageChanged, this, [this](int firstRow) {
        const int page = firstRow / rowsPerPage() + 1;
        if (page != currentPage())
            _goToPage(page);
    });
    cardLayout->addWidget(m_table);
    column->addWidget(card, 1);
    // The footer belongs to the table but is placed below the card, outside its border.
    column->addWidget(m_table->footer(), 0, Qt::AlignRight);
    return layoutWidget;
}

// The cards use the same handlers and the same photo rules as the table, so an action behaves
// alike in both layouts.
QWidget* ListeFidelesPage::_buildMobileLayout()
{
    QPointer<ListeFidelesPage> self(this);
    m_cards = new FideleCardList(
        [self](const FideleData& fidele) {
            if (self)
                self->_handleEditFidele(fidele);
        },
        [self](const FideleData& fidele) {
            if (self)
                self->_handleDeleteFidele(fidele);
        },
        &ListeFidelesPage::_getPhotoUrl, &ListeFidelesPage::_isValidImageUrl, m_listArea);
    return m_cards;
}

// Switches between table and cards when the list area crosses the threshold. From 720 to 690 px
// the cards take over; from 720 to 710 px, or when only the height changes, nothing is rebuilt.
// The event is only observed and still goes on to the list area.
bool ListeFidelesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listArea && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        const bool wide = resize->size().width() >= kWideThreshold;
        if (resize->oldSize().width() != resize->size().width() && wide != m_wide) {
            m_wide = wide;
            // The count has not changed, so the total label is left alone.
            refreshList();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ListeFidelesPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The test covers a resize that comes before the constructor has made the print flow.
    if (m_print)
        m_print->followBody();
}

// ---------------------------------------------------------------------------------------------
// State

void ListeFidelesPage::setAllFideles(QList<FideleData> fideles)
{
    // The card list and the table point into the records they show: they let go of them first.
    m_cards->setFideles({});
    // Both are emptied whichever one is on display, because the hidden one may still hold pointers
    // from before the last change of width.
    m_model->setRows({});
    // From here the views are blank until the next redraw, so a caller must go on to refresh() or
    // _filterFideles(), which hand out pointers to the new records.
    m_query.setFideles(std::move(fideles));
}

void ListeFidelesPage::_loadNomEgliseAndFideles()
{
    core::SessionStore* session = core::app().session;
    // Read again at each load, so a church or admin type changed in the session takes effect with
    // the next reload.
    m_nomEglise = core::SessionChurch::current();
    m_typeAdmin = session ? session->value(core::SessionStore::kTypeAdmin) : std::nullopt;
    core::diag(QStringLiteral("Nom de l'église pour la liste des fidèles : ") +
               m_nomEglise.sessionText().value_or(QString()));
    core::diag(QStringLiteral("Type d'admin pour la liste des fidèles : ") + m_typeAdmin.value_or(QString()));
    // Photos that failed before are tried again with the new list.
    core::ui::NetworkImageCache::instance().forgetFailures();
    // Only the latest load is applied: a slower earlier reply never overwrites a newer one.
    const quint64 generation = m_load.start();

    m_churchMissing = !m_nomEglise.isNamed();
    if (m_churchMissing) {
        // No request follows, so this load is closed at once. A reply still on its way for an
        // earlier load is refused all the same, since a newer one has started.
        m_load.finish(generation);
        // Counts as a finished load with an empty list: refreshList() then shows the empty view,
        // and m_churchMissing keeps the total away from it.
        m_loadState = LoadState::Done;
        m_loadedListEmpty = true;
        setAllFideles({});
        refresh();
        return;
    }
    // The earlier records stay in m_query until the reply arrives; the pending state alone makes
    // refreshList() show the loading view in their place.
    m_loadState = LoadState::Pending;
    refresh();
    // Reading the name relies on the return above for a church without one.
    fetchFideles(*m_nomEglise.name(), m_typeAdmin, this, [this, generation](const FidelesLoad& load) {
        // False when another load has started since, in which case the reply is dropped without
        // touching the state.
        if (!m_load.finish(generation))
            return;
        if (load.error) {
            core::diag(QStringLiteral("Erreur lors du chargement des fidèles: ") + load.error->text());
            m_loadState = LoadState::Failed;
            m_loadedListEmpty = true;
            m_loadError = QStringLiteral("Erreur lors du chargement des fidèles: ") +
                          withoutFirstException(load.error->text());
            // The earlier list is no longer known to be current: no total or report may show it.
            setAllFideles({});
            // Run on the emptied list too, so that the total falls to 0 along with the failure
            // message.
            _filterFideles();
            return;
        }
        m_loadState = LoadState::Done;
        m_loadedListEmpty = load.fideles.isEmpty();
        setAllFideles(load.fideles);
        // Filters instead of only redrawing: text still in the search field goes on applying to
        // the newly loaded list.
        _filterFideles();
        core::diag(QStringLiteral("Contenu de _allFideles après le chargement : ") +
                   QString::number(m_query.all().size()) + QStringLiteral(" fidèles"));
        // The search keys are made once the first page is on screen, before the first keystroke.
        QTimer::singleShot(0, this, [this, generation] {
            // Another load may have started before the event loop came round to this; preparing
            // the keys of a list about to be replaced would be wasted work.
            if (m_load.isLatest(generation))
                m_query.prepareSearch();
        });
    });
}

void ListeFidelesPage::_filterFideles()
{
    // Reads the field itself rather than the signal's argument, so the same method serves both a
    // keystroke and a finished load.
    m_query.filter(m_search->text());
    refresh();
}

void ListeFidelesPage::_sortFideles(int columnIndex, bool ascending)
{
    // The query keeps the column and direction, and refreshList() passes them to the header's
    // indicator, so the arrow follows the data and not the click.
    m_query.sort(columnIndex, ascending);
    refresh();
}

void ListeFidelesPage::_goToPage(int page)
{
    m_query.goToPage(page);
    refresh();
}

void ListeFidelesPage::setRowsPerPage(int rows)
{
    // The page handler of the table divides by rowsPerPage(), so zero must never get into the
    // query.
    if (rows <= 0)
        return;
    m_query.setRowsPerPage(rows);
    refresh();
}

// Static, so that the photo cells can call it without a page and the card list can take it as a
// plain function.
QString ListeFidelesPage::_getPhotoUrl(const std::optional<QString>& photo)
{
    return fidelePhotoUrl(photo);
}

bool ListeFidelesPage::_isValidImageUrl(const QString& url)
{
    return isImageUrl(url);
}

// Asks what is on display, not how wide the page is: during loading, after a failure or with an
// empty list it is false even on a wide page.
bool ListeFidelesPage::showsTable() const
{
    return m_listArea->currentWidget() == m_tableLayout;
}

// ---------------------------------------------------------------------------------------------
// Drawing from the state

void ListeFidelesPage::refresh()
{
    // Counts the matches of the search, not the whole list: with 3 of 120 members matching, the
    // label reads 3.
    m_total->setText(QStringLiteral("Total : ") + QString::number(m_query.filteredCount()) +
                     QStringLiteral(" fidèles"));
    refreshList();
}

// Chooses one view from the state, and the order of the tests matters: loading, failure, nothing
// loaded, nothing matching, and only then the list itself.
void ListeFidelesPage::refreshList()
{
    const auto showEmpty = [this](const QString& icon, const QString& message) {
        // Drawn anew on each call, at the pixel ratio the page has at that moment.
        m_emptyIcon->setPixmap(
            theme::iconPixmap(icon, 80, theme::withAlpha(theme::kGrey500, 128), devicePixelRatioF()));
        m_emptyMessage->setText(message);
        // Without a church nothing was loaded: no total beside the empty view.
        m_listArea->showEmpty(!m_churchMissing);
    };
    // Tested first because the query may still hold the records of the previous load, which would
    // otherwise be shown as current.
    if (m_loadState == LoadState::Pending) {
        m_listArea->showLoading();
        return;
    }
    // Must come before the empty test: a failed load also leaves an empty list, which would then
    // be reported as a church without members.
    if (m_loadState == LoadState::Failed) {
        m_listArea->showFailure(m_loadError);
        return;
    }
    if (m_loadedListEmpty || m_query.all().isEmpty()) {
        showEmpty(QStringLiteral("group_off"), QStringLiteral("Aucun fidèle trouvé pour cette église."));
        return;
    }
    // Reached only when there are members, so an empty result here comes from the search; the text
    // test keeps the message to that case.
    if (m_query.filteredCount() == 0 && !m_search->text().isEmpty()) {
        showEmpty(QStringLiteral("person_off"),
                  QStringLiteral("Aucun fidèle ne correspond à votre recherche."));
        return;
    }
    // Only the layout on display is filled. The other catches up when the width crosses the
    // threshold, as the event filter then calls this method again.
    if (m_wide) {
        m_model->setRows(m_query.filteredPointers());
        m_table->setSortIndicator(m_query.sortColumn(), m_query.sortAscending());
        m_table->setRowsPerPage(rowsPerPage());
        // Comes after the rows and the page size, on which the offset depends. Page 3 of 25 rows
        // starts at (3 - 1) * 25 = 50, the reverse of the sum in the page handler.
        m_table->pageTo((currentPage() - 1) * rowsPerPage());
        m_listArea->showContent();
    } else {
        m_cards->setFideles(m_query.filteredPointers());
        m_listArea->setCurrentWidget(m_cards);
    }
}

void ListeFidelesPage::_showSnackBar(const QString& message, const QColor& background)
{
    core::ui::showSnackbar(this, core::ui::plainSnackbar(message, background));
}

// ---------------------------------------------------------------------------------------------
// User actions

void ListeFidelesPage::_handleAddFidele()
{
    // The form is built for a given church, so without a name it is not opened at all.
    if (!m_nomEglise.isNamed()) {
        _showSnackBar(
            QStringLiteral("Impossible d'ouvrir le formulaire: Nom de l'église locale non disponible."),
            core::theme::kRedBright);
        return;
    }
    auto* form = new SaisieFidelePage(m_nomEglise);
    form->setMinimumSize(400, 500);
    form->setMaximumWidth(700);
    QPointer<ListeFidelesPage> self(this);
    // Reloads even when the form does not end with a success result, since a save may have gone
    // through all the same.
    form->setOnMayHaveSaved([self] {
        if (self)
            self->_loadNomEgliseAndFideles();
    });
    core::ui::DialogOptions options;
    options.barrierDismissible = true;
    core::ui::OverlayDialog::show(this, form, options, [self](const std::optional<QVariant>& result) {
        // Only a true boolean counts as a member added. The type is tested first because QVariant
        // converts other values to bool as well: an integer 1 would pass toBool() alone.
        if (!result || result->typeId() != QMetaType::Bool || !result->toBool())
            return;
        if (!self)
            return;
        self->_loadNomEgliseAndFideles();
        self->_showSnackBar(QStringLiteral("Nouveau fidèle ajouté avec succès!"), kBlue);
    });
}

void ListeFidelesPage::_handleEditFidele(const FideleData& fidele)
{
    // The log line below dereferences the id and depends on this return.
    if (!fidele.recordId()) {
        _showSnackBar(QStringLiteral("ID du fidèle manquant pour la modification."), core::theme::kRedBright);
        return;
    }
    core::diag(QStringLiteral("Modifier le fidèle: ") + fullName(fidele) + QStringLiteral(" (ID: ") +
               *fidele.id + QStringLiteral(")"));
    QPointer<ListeFidelesPage> self(this);
    // Handed to the form twice, as its constructor argument and as its may-have-saved callback, so
    // either way of reporting a change leads to a new load.
    const auto reload = [self] {
        if (self)
            self->_loadNomEgliseAndFideles();
    };
    auto* form = new ModificationDesFidelesPage(fidele, reload);
    form->setOnMayHaveSaved(reload);
    form->setMaximumWidth(700);
    // At most nine tenths of the window but never under 200 px: a window of 800 px allows 720,
    // while one of 200 px would give 180 and is raised to 200.
    form->setMaximumHeight(qMax(200, int(window()->height() * 0.9)));
    core::ui::DialogOptions options;
    // Unlike the form for a new member, this one does not close on a click beside it.
    options.barrierDismissible = false;
    core::ui::OverlayDialog::show(this, form, options);
}

void ListeFidelesPage::_handleDeleteFidele(const FideleData& fidele)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleFont = theme::font(kMontserrat, 20, QFont::Medium),
        .titleColor = core::theme::kRedBright,
        .message = QStringLiteral("Voulez-vous vraiment supprimer ") + fullName(fidele) +
                   QStringLiteral(" ? Cette action est irréversible."),
        .messageFont = theme::font(theme::kRoboto, 14),
        .deleteFill = core::theme::kRedBright,
        .actionFont = QFont(),
        .cancelColor = core::ui::AlertAction().color,
        .cancelName = QStringLiteral("cancelDelete"),
        .confirmName = QStringLiteral("confirmDelete"),
    });

    QPointer<ListeFidelesPage> self(this);
    // The member is captured by value: the dialog can stay open across a reload, after which a
    // reference into the list would point to a record that is gone.
    core::ui::confirmThenRun(this, alert, [self, fidele](const core::ui::CloseConfirmation& close) {
        if (!self)
            return;
        const std::optional<QString> id = fidele.recordId();
        if (!id) {
            // The dialog is closed as not done before the message is shown on the page.
            close(false);
            self->_showSnackBar(QStringLiteral("Erreur lors de la suppression: ID du fidèle manquant."),
                                core::theme::kRedBright);
            return;
        }
        // The row is not taken out of the list here. Success starts a new load, so the table, the
        // cards and the total all follow from the same fresh reply.
        deleteFidele(*id, self,
                     core::ui::closeAndReport<core::Accepted>(
                         close, {
                                    .succeeded =
                                        [self](const core::Accepted&) {
                                            self->_showSnackBar(
                                                QStringLiteral("Fidèle supprimé avec succès!"), kBlue);
                                            self->_loadNomEgliseAndFideles();
                                        },
                                    .failureText = deleteFideleFailureText,
                                    .sayFailure =
                                        [self](const QString& text, const core::Problem&) {
                                            self->_showSnackBar(text, core::theme::kRedBright);
                                        },
                                    .reload = [self] { self->_loadNomEgliseAndFideles(); },
                                }));
    });
}

bool ListeFidelesPage::isPdfBusy() const
{
    return m_print->isBusy();
}

void ListeFidelesPage::_handlePrintList()
{
    // Looks at the filtered count, so a search without matches is refused just like an empty list.
    if (m_query.filteredCount() == 0) {
        _showSnackBar(QStringLiteral("Aucun fidèle à imprimer."), core::theme::kPrimary);
        return;
    }
    // The report takes the filtered records, so the current search narrows what is printed.
    m_print->start(m_query.filtered());
}

} // namespace members
