/*
 * Shows a board's members as a searchable grid of cards, from which they can be added, changed,
 * deleted and printed. Data takes one path: _fetchData fills m_membres, _filterMembres copies the
 * matches of the search text into m_filteredMembres, and render rebuilds the count, the cards or
 * failure text, and the busy cover from those fields. Adding, changing and deleting do not touch
 * the lists themselves but end in a new load. The session church has to be read before the first
 * load, because no list is requested without a named one.
 */
#include "shared/board/BoardMemberListPage.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/BusyOverlay.h"
#include "core/ui/CardGrid.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/FieldIcon.h"
#include "core/ui/LeadWrapLayout.h"
#include "core/ui/LoadView.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/Skeleton.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"
#include "shared/board/BoardMemberReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// Serves both as the floating message and as the text left on the page when _fetchData finds no
// named church.
const QString kBoardListMissingChurch =
    QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter.");
const QString kBoardListLoadPrefix = QStringLiteral("Erreur lors du chargement des membres: ");
const QString kBoardListUnexpected = QStringLiteral("Exception: Une erreur inattendue est survenue: ");
constexpr int kBoardCardMaxWidth = 300;
constexpr int kBoardCardGap = 20;
constexpr int kBoardGridMargin = 16;
// A cell's height follows from its width: at the full 300 px it is 300 / 0.6 = 500 px high.
constexpr qreal kBoardCardAspect = 0.6; // width over height
constexpr int kBoardPlaceholderCards = 6;

const QString kBoardListUndecoded =
    QStringLiteral("Exception: Erreur lors du décodage des données du serveur.");

// Built from the constants above, so it has to stay below them: objects at namespace scope in one
// file are initialised in the order they are written. The prefixes add up, so an undecodable reply
// reads "Exception: Une erreur inattendue est survenue: Exception: Erreur lors du décodage des
// données du serveur."
const core::FailureTexts kBoardListTexts{
    .leadIn = kBoardListLoadPrefix,
    // A refusal in place of the list is told in its own words; one that says nothing is no list.
    .general = kBoardListUnexpected + kBoardListUndecoded,
    .messageForm = core::MessageForm::TextOnly,
    .connection = core::fixedWords(QStringLiteral("Exception: Votre connexion est inactive")),
    .transport = [](const core::Problem& p) { return kBoardListUnexpected + p.errorText; },
    .status =
        [](const core::Problem& p) {
            return kBoardListUnexpected +
                   QStringLiteral(
                       "Exception: Impossible de récupérer les membres du comité depuis l'API. Statut: ") +
                   p.statusText();
        },
    .otherwise = core::fixedWords(kBoardListUnexpected + kBoardListUndecoded),
};

// The wording of a failed deletion, built on the first call and kept for the later ones. Unlike
// the list's texts, these tell the user nothing technical: no status code and no transport error
// text.
const core::FailureTexts& boardDeletionTexts()
{
    const QString unreadable = QStringLiteral("Erreur lors du traitement de la réponse du serveur.");
    static const core::FailureTexts texts{
        .refusalLeadIn = QStringLiteral("Erreur lors de la suppression du membre: "),
        .messageForm = core::MessageForm::TextOnly,
        .connection = core::fixedWords(QStringLiteral("Votre connexion est inactive")),
        .transport =
            [](const core::Problem& p) {
                // The technical text goes to the diagnostics only, while the user reads the fixed
                // sentence returned below. Asking for the text is therefore what logs the error,
                // and asking twice would log it twice.
                core::diag(QStringLiteral("Erreur lors de la suppression: ") + p.errorText);
                return QStringLiteral("Une erreur s'est produite. Vérifiez votre connexion.");
            },
        .status = core::fixedWords(QStringLiteral("Erreur de communication avec le serveur.")),
        .notJson = core::fixedWords(unreadable),
        .shape = core::fixedWords(unreadable),
    };
    return texts;
}

// The one look the page's text buttons share. Callers adjust the returned button afterwards, as
// the print button does with its border and the floating one with its height.
QPushButton* boardListButton(const QString& text, const QString& icon, const QColor& background,
                             const QColor& foreground, QWidget* parent)
{
    core::ui::IconTextLook look;
    look.background = background;
    look.foreground = foreground;
    look.padding = QStringLiteral("0 16px");
    look.minimumHeight = 40;
    return core::ui::iconTextButton(text, icon, look, parent);
}

core::ui::ElevatedCard* boardCardFrame(QWidget* parent)
{
    core::ui::CardLook look;
    look.radius = 15;
    look.shadowOffset = QPoint(0, 3);
    auto* card = new core::ui::ElevatedCard(look, 12, parent);
    card->setCardInsets({6, 4, 6, 8});
    return card;
}

} // namespace

// Builds the page from top to bottom, then starts the first load. The header comes first because
// the search field and the count label made there are used further down.
BoardMemberListPage::BoardMemberListPage(BoardListSetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    // Read from m_setup and not from the parameter, which has been moved from by now.
    setObjectName(m_setup.objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = buildHeader();
    column->addWidget(m_header);

    core::ui::LoadViewLook look;
    look.failureFont = theme::font(kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    look.failureMargins = QMargins(40, 0, 40, 0);
    look.retryButton = [](QWidget* parent) {
        return boardListButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), theme::kBlueAccent,
                               Qt::white, parent);
    };
    m_content = new core::ui::LoadView(look, this);
    m_content->setObjectName(QStringLiteral("comiteContent"));
    connect(m_content, &core::ui::LoadView::retryRequested, this, &BoardMemberListPage::refreshMembres);
    auto* scroll = new QScrollArea(m_content);
    scroll->setObjectName(QStringLiteral("comiteScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The grid takes the width of the viewport and works out its columns from it, so with the
    // horizontal bar off the page scrolls only downwards.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(core::ui::transparentScrollAreaStyle());
    // As many columns of at most 300 px as the width holds, 20 px between cells, each cell 0.6 times
    // as wide as it is high, a 16 px margin around.
    core::ui::CardGridLook grid;
    grid.maxCellWidth = kBoardCardMaxWidth;
    grid.gap = kBoardCardGap;
    grid.aspect = kBoardCardAspect;
    grid.margin = kBoardGridMargin;
    m_grid = new core::ui::CardGrid(grid, scroll);
    m_grid->setObjectName(QStringLiteral("comiteGrid"));
    scroll->setWidget(m_grid);
    m_content->setContent(scroll);
    // buildEmptyView also sets m_emptyText, which render writes to on each pass, so this has to
    // come before the first load.
    m_content->setEmpty(buildEmptyView());
    m_content->addSummary(m_count);
    column->addWidget(m_content, 1);

    m_fab = boardListButton(QStringLiteral("Ajouter Membre"), QStringLiteral("person_add"),
                            theme::kBlueAccent, Qt::white, this);
    m_fab->setObjectName(QStringLiteral("ajouterMembreButton"));
    m_fab->setMinimumHeight(48);
    connect(m_fab, &QPushButton::clicked, this, &BoardMemberListPage::_openAddMembreDialog);
    core::ui::keepClearOfSnackbars({m_fab});

    // Black at half opacity over the whole page with a white ring.
    core::ui::BusyOverlayLook cover;
    cover.veil = theme::blackAt(128);
    cover.stroke = 4;
    cover.diameter = 40;
    m_cover = new core::ui::BusyOverlay(cover, this);
    m_cover->setObjectName(QStringLiteral("busyCover"));

    // Each keystroke filters the members already held; nothing is requested from the backend.
    connect(m_searchController, &QLineEdit::textChanged, this, &BoardMemberListPage::_filterMembres);
    // F5 stands for the pull that reloads the list.
    auto* refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The key works only while the focus is on the page or on a widget inside it, so other pages
    // in the same window do not react to it.
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, [this] {
        // While the page is busy the key does nothing, so holding it down does not start one load
        // after another.
        if (!isBusy())
            refreshMembres();
    });
    // Has to stay last: it calls render before returning, and render uses the search field, the
    // count, the empty text, the grid and the cover.
    _loadNomEgliseAndFetchData();
}

// Creates m_searchController and m_count as a side effect and returns the panel. The panel paints
// no background itself; paintEvent draws the white shape behind it from its geometry.
QWidget* BoardMemberListPage::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("comiteHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    // The title whole on a line of its own above the buttons when the row cannot hold all three.
    auto* row = new core::ui::LeadWrapLayout;
    row->setSpacing(6);
    row->setLineSpacing(10);
    auto* title = core::ui::plainLabel(QStringLiteral("Liste des Membres du Comité"),
                                       theme::font(kPoppins, 22, QFont::Bold), theme::kBlueDeep, header);
    title->setObjectName(QStringLiteral("titreComite"));
    row->addWidget(title, 1);
    // Keeps the buttons at the right end of their line.
    row->addWidget(new QWidget(header), 1, 0);
    auto* ajouter = boardListButton(QStringLiteral("Ajouter"), QStringLiteral("add"), theme::kBlueAccent,
                                    Qt::white, header);
    ajouter->setObjectName(QStringLiteral("ajouterButton"));
    connect(ajouter, &QPushButton::clicked, this, &BoardMemberListPage::_openAddMembreDialog);
    row->addWidget(ajouter);
    auto* imprimer = boardListButton(QStringLiteral("Imprimer"), QStringLiteral("print"), Qt::white,
                                     theme::kBlueAccent, header);
    imprimer->setObjectName(QStringLiteral("imprimerButton"));
    // The border rule is appended to the style sheet the button already has. Setting it alone
    // would drop the colours and padding given by boardListButton.
    imprimer->setStyleSheet(
        imprimer->styleSheet() +
        QStringLiteral("QPushButton { border: 1px solid %1; }").arg(theme::kBlueAccent.name()));
    connect(imprimer, &QPushButton::clicked, this, &BoardMemberListPage::_generatePdfAndPrint);
    row->addWidget(imprimer);
    column->addLayout(row);

    m_searchController = new QLineEdit(header);
    m_searchController->setObjectName(QStringLiteral("searchField"));
    m_searchController->setPlaceholderText(QStringLiteral("Rechercher un membre..."));
    m_searchController->setAccessibleName(QStringLiteral("Rechercher un membre..."));
    m_searchController->setFixedHeight(40);
    m_searchController->setFont(theme::font(kPoppins, 14));
    core::ui::fieldIcon(m_searchController, theme::icon(QStringLiteral("search"), 20, theme::kBlueGrey),
                        QLineEdit::LeadingPosition, QStringLiteral("Rechercher"));
    m_searchController->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 10px;"
                       " padding: 0 8px; color: %2; }"
                       "QLineEdit:focus { border: 2px solid %3; }")
            .arg(theme::kDivider.name(), theme::kGrey900.name(), theme::kBlueAccent.name()));
    column->addWidget(m_searchController);

    // Left empty here, as render writes the text each time.
    m_count =
        core::ui::plainLabel(QString(), theme::font(kPoppins, 16, QFont::DemiBold), theme::kGrey800, header);
    m_count->setObjectName(QStringLiteral("totalLabel"));
    column->addWidget(m_count);
    return header;
}

// The view for a list without members or without matches. Its sentence depends on the search, so
// the label is handed back through m_emptyText and filled by render.
QWidget* BoardMemberListPage::buildEmptyView()
{
    auto* refresh = boardListButton(QStringLiteral("Actualiser la liste"), QStringLiteral("refresh"),
                                    theme::kBlueAccent, Qt::white, this);
    refresh->setObjectName(QStringLiteral("actualiserButton"));
    connect(refresh, &QPushButton::clicked, this, &BoardMemberListPage::refreshMembres);
    core::ui::EmptyStateLook look;
    look.icon = QStringLiteral("people");
    look.font = theme::font(kPoppins, 18);
    look.textColor = core::theme::kGrey600;
    return core::ui::emptyStateView(look, QString(), refresh, this, &m_emptyText);
}

// Redraws everything that depends on the page's state. It reads the fields and changes none of
// them, so a method that alters the lists, the error, the loading or the printing state has to
// call it afterwards.
void BoardMemberListPage::render()
{
    const QString search = m_searchController->text();
    // Counts the members that match the search, not those loaded: with 12 loaded and 3 matching it
    // reads "Total : 3 membres".
    m_count->setText(QStringLiteral("Total : ") + QString::number(m_filteredMembres.size()) +
                     QStringLiteral(" membres"));
    // An empty list and a search without matches show the same view, so the sentence is what tells
    // them apart.
    m_emptyText->setText(
        search.isEmpty() ? QStringLiteral("Aucun membre du comité n'est enregistré pour le moment.")
                         : QStringLiteral("Aucun membre trouvé pour \"") + search + QStringLiteral("\"."));
    QList<QWidget*> cards;
    // Comes before the error test so that a retry replaces the old failure text with placeholders.
    // A load started without placeholders, as after a deletion, skips this branch and leaves the
    // present cards up until the reply is in.
    if (m_load.isLoading() && m_placeholders) {
        for (int i = 0; i < kBoardPlaceholderCards; ++i)
            cards.append(new core::ui::SkeletonCard(core::ui::SkeletonKind::Tile, 100, m_grid));
        m_content->showContentWhileLoading();
    } else if (!m_errorMessage.isEmpty()) {
        m_content->showFailure(m_errorMessage);
    } else if (m_filteredMembres.isEmpty()) {
        m_content->showEmpty();
    } else {
        m_content->showContent();
    }
    // Placeholders already in the list keep the real cards out, even when members from the
    // previous load are still held. The error text is not tested here, which is why a failed load
    // has to clear m_filteredMembres.
    if (cards.isEmpty() && !m_filteredMembres.isEmpty()) {
        for (const BoardMember& membre : m_filteredMembres) {
            auto* card = boardCardFrame(m_grid);
            card->setObjectName(QStringLiteral("membreCard"));
            auto* column = new QVBoxLayout(card);
            column->setContentsMargins(card->contentMargins() + card->contentsMargins());
            column->setSpacing(8);
            // This stretch and the equal one at the end of the column centre the content
            // vertically in a cell whose height is set by the grid.
            column->addStretch(1);
            auto* photo = new core::ui::NetworkImage(card);
            photo->setObjectName(QStringLiteral("membrePhoto"));
            photo->setFixedSize(100, 100);
            photo->setCircular(true);
            const bool hasPhoto = !membre.photoUrl().isEmpty();
            // Whatever the reason for having no picture to show, the disc is drawn. The person
            // icon is added only for a member without a photo address, so a photo that cannot be
            // shown leaves a plain disc. The flag is captured by value because the painting
            // happens after this loop pass is over.
            photo->setFallback([hasPhoto](QPainter& painter, const QRectF& rect) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(theme::kBlueWash);
                painter.drawEllipse(rect);
                if (!hasPhoto) {
                    // Centres a 50 px icon: in the 100 px photo the centre is (50, 50), so the
                    // icon starts at (25, 25).
                    const QRectF icon(rect.center() - QPointF(25, 25), QSizeF(50, 50));
                    // The source rectangle covers the whole 100 px pixmap, which is scaled down to
                    // half its size. The two have to change together, or the icon is cropped.
                    painter.drawPixmap(icon,
                                       theme::iconPixmap(QStringLiteral("person"), 100, theme::kBlueGrey),
                                       QRectF(0, 0, 100, 100));
                }
            });
            photo->setUrl(QUrl(membre.photoUrl()));
            column->addWidget(photo, 0, Qt::AlignHCenter);
            // The name and the post on at most two lines each, cut with "…".
            QLabel* name = core::ui::cardText(membre.nom_prenom, theme::font(kPoppins, 20, QFont::Bold),
                                              theme::kGrey800, 2, card);
            name->setObjectName(QStringLiteral("membreNom"));
            name->setAlignment(Qt::AlignCenter);
            column->addWidget(name);
            QLabel* post =
                core::ui::cardText(membre.poste, theme::font(kPoppins, 16), theme::kBlueGrey, 2, card);
            post->setObjectName(QStringLiteral("membrePoste"));
            post->setAlignment(Qt::AlignCenter);
            column->addWidget(post);
            // A member without an id can be neither changed nor deleted.
            if (membre.id) {
                auto* actions = new QHBoxLayout;
                actions->addStretch(1);
                // Captures by reference, which holds only because it is called within this same
                // loop pass.
                const auto action = [&](const QString& icon, const QColor& colour, const QString& tip,
                                        const QString& objectName) {
                    auto* button = new QToolButton(card);
                    button->setObjectName(objectName);
                    button->setToolTip(tip);
                    button->setAccessibleName(tip);
                    // Told apart from the other cards' buttons by the member they act on.
                    button->setAccessibleDescription(membre.nom_prenom);
                    button->setIcon(theme::icon(icon, 24, colour));
                    button->setIconSize(QSize(24, 24));
                    button->setAutoRaise(true);
                    button->setCursor(Qt::PointingHandCursor);
                    button->setFixedSize(40, 40);
                    actions->addWidget(button);
                    return button;
                };
                // Boards that offer no change get only the delete button; makeEditForm has no form
                // to give by default.
                if (offersChange()) {
                    QToolButton* edit =
                        action(QStringLiteral("edit"), theme::kBlueAccent,
                               QStringLiteral("Modifier le membre"), QStringLiteral("modifierButton"));
                    // The member is copied into the handler: the loop variable refers to an entry
                    // of m_filteredMembres, and that list is cleared and refilled by each
                    // filtering.
                    connect(edit, &QToolButton::clicked, this,
                            [this, membre] { _openEditMembreDialog(membre); });
                }
                QToolButton* remove =
                    action(QStringLiteral("delete"), theme::kRedAccent, QStringLiteral("Supprimer le membre"),
                           QStringLiteral("supprimerButton"));
                connect(remove, &QToolButton::clicked, this, [this, membre] { _confirmSuppression(membre); });
                actions->addStretch(1);
                column->addLayout(actions);
            }
            column->addStretch(1);
            cards.append(card);
        }
    }
    // Called with an empty list too, so that a failure or an empty result does not leave the
    // previous cards in the grid.
    m_grid->setCards(cards);
    m_cover->setBusy(isBusy());
}

// Places by hand the two widgets that lie over the page outside its layout: the floating button
// and the busy cover.
void BoardMemberListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_fab->adjustSize();
    // Keeps the button 24 px from the right and bottom edges: a 180 by 48 button on a 1000 by 700
    // page goes to (796, 628).
    m_fab->move(width() - m_fab->width() - 24, height() - m_fab->height() - 24);
    m_fab->raise();
    m_cover->follow();
    // The button has just been raised, so a visible cover has to be raised after it, or the button
    // would show above the veil and could be clicked.
    if (m_cover->isVisible())
        m_cover->raise();
}

void BoardMemberListPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(rect().topLeft(), rect().bottomRight());
    ground.setColorAt(0, theme::kBlueWash);
    ground.setColorAt(1, theme::kBlue100);
    painter.fillRect(rect(), ground);
    // The header: white, its lower corners rounded.
    const QPainterPath panel = core::ui::bottomRoundedPath(m_header->geometry(), 20);
    // The same shape 2 px lower, painted first: once the white panel covers the rest, only a thin
    // shadow remains along its lower edge.
    painter.fillPath(panel.translated(0, 2), theme::blackAt(20));
    painter.fillPath(panel, Qt::white);
}

void BoardMemberListPage::_loadNomEgliseAndFetchData()
{
    // The church is read here and kept. refreshMembres goes straight to _fetchData and reuses the
    // kept value without asking the session again.
    m_church = core::SessionChurch::current();
    core::diag(QStringLiteral("Nom de l'église récupéré : ") +
               m_church.sessionText().value_or(QStringLiteral("null")));
    _fetchData(true);
}

void BoardMemberListPage::refreshMembres()
{
    _fetchData(true);
}

// Loads the list anew. With placeholders the grid shows skeleton cards meanwhile; without them the
// present cards stay. The callback runs only after a successful load that is still the latest, so
// a failure, a newer load or a missing church drops it without a call.
void BoardMemberListPage::_fetchData(bool placeholders, std::function<void()> after)
{
    if (!m_church.isNamed()) {
        // Nothing is asked of the backend without a church: the page says so and stays usable.
        m_load.cancel();
        core::diag(QStringLiteral("Nom de l'église non disponible. Impossible de charger les membres."));
        showSnackBar(kBoardListMissingChurch, theme::kOrange);
        // The lists are emptied along with setting the error, because render counts and draws
        // m_filteredMembres whatever the error text says.
        m_membres.clear();
        m_filteredMembres.clear();
        m_errorMessage = kBoardListMissingChurch;
        render();
        return;
    }
    // The ticket ties the reply to this load. If F5 is followed by a deletion's reload, the first
    // reply no longer matches and is ignored, whichever arrives first.
    const quint64 ticket = m_load.start();
    // Set before render, which reads it to choose between the placeholders and the present cards.
    m_placeholders = placeholders;
    render();
    listBoardMembers(
        m_setup.routes, *m_church.name(), this,
        [this, ticket, after = std::move(after)](const core::Outcome<QList<BoardMember>>& outcome) {
            // A newer load has started since: its outcome is the one to show.
            if (!m_load.finish(ticket))
                return;
            m_placeholders = false;
            if (outcome) {
                m_membres = outcome.value();
                m_errorMessage.clear();
                core::diag(m_setup.fetchedLine + QString::number(m_membres.size()));
                // Has to come before _filterMembres, which rebuilds the cards and sets their photo
                // addresses, so that photos that failed earlier get another try.
                core::ui::NetworkImageCache::instance().forgetFailures();
                // Applies the text still in the search field to the new list and renders, so a
                // reload keeps the user's search.
                _filterMembres();
                if (!m_setup.filteredLine.isEmpty())
                    core::diag(m_setup.filteredLine + QString::number(m_filteredMembres.size()));
                if (after)
                    after();
                return;
            }
            const QString text = kBoardListTexts.text(outcome.problem());
            core::diag(text);
            showSnackBar(text, theme::kRedAccent);
            m_membres.clear();
            m_filteredMembres.clear();
            m_errorMessage = text;
            render();
        });
}

// Rebuilds m_filteredMembres from the full list each time, so shortening the search brings members
// back. A match anywhere in the name or the post is enough, whatever the case: "past" finds the
// post "Pasteur". An empty search is contained in every text and keeps all members. Spaces and
// accents count as typed.
void BoardMemberListPage::_filterMembres()
{
    const QString search = m_searchController->text().toLower();
    m_filteredMembres.clear();
    for (const BoardMember& membre : m_membres) {
        if (membre.nom_prenom.toLower().contains(search) || membre.poste.toLower().contains(search))
            m_filteredMembres.append(membre);
    }
    if (!m_setup.filterLine.isEmpty())
        core::diag(m_setup.filterLine + QString::number(m_filteredMembres.size()));
    render();
}

// Shows an entry or change form over the page and gives the text to tell after a save. The
// callbacks hold a guarded pointer, since the page may be gone by the time the form closes.
void BoardMemberListPage::openFormDialog(QWidget* form, const QString& saved)
{
    QPointer<BoardMemberListPage> self(this);
    const core::ui::DialogOptions options{.reloadAfterUncertainWrite = [self] {
        if (self)
            self->refreshMembres();
    }};
    core::ui::OverlayDialog::show(this, form, options, [self, saved](const std::optional<QVariant>& result) {
        // Only a result of true counts as a save; a form closed without a result changes nothing
        // on the page.
        if (!self || !result || !result->toBool())
            return;
        self->refreshMembres();
        self->showSnackBar(saved, theme::kGreen);
    });
}

// The default for boards that offer no change. A page whose offersChange() holds has to override
// this, as the edit button passes the returned form on to the dialog.
QWidget* BoardMemberListPage::makeEditForm(const BoardMember&) const
{
    return nullptr;
}

void BoardMemberListPage::_openAddMembreDialog()
{
    openFormDialog(makeEntryForm(), QStringLiteral("Membre ajouté avec succès!"));
}

void BoardMemberListPage::_openEditMembreDialog(const BoardMember& membre)
{
    openFormDialog(makeEditForm(membre), QStringLiteral("Membre modifié avec succès!"));
}

// Names the member and the post in the question, so that people with similar names can be told
// apart, and deletes only once the user has confirmed.
void BoardMemberListPage::_confirmSuppression(const BoardMember& membre)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleFont = theme::font(kPoppins, 20, QFont::Bold),
        .warningColor = theme::kOrange,
        .message = QStringLiteral("Voulez-vous vraiment supprimer \"") + membre.nom_prenom +
                   QStringLiteral("\" (") + membre.poste +
                   QStringLiteral(") ? Cette action est irréversible."),
        .messageFont = theme::font(kPoppins, 15),
        .radius = 15,
        .deleteFill = theme::kRedAccent,
        .cancelColor = m_setup.cancelColor,
    });
    // Only the id is taken along, by value: the member passed in may no longer exist when the user
    // answers.
    const std::optional<qint64> id = membre.id;
    QPointer<BoardMemberListPage> self(this);
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        if (self)
            self->supprimerMembre(id, close);
    });
}

void BoardMemberListPage::supprimerMembre(std::optional<qint64> id, const core::ui::CloseConfirmation& close)
{
    // Cards without an id have no delete button, so this is a second guard. It also makes the
    // dereference in the request below valid, and it closes the confirmation before telling why
    // nothing was deleted.
    if (!id) {
        close(false);
        showSnackBar(QStringLiteral("Impossible de supprimer ce membre car son ID est inconnu."),
                     theme::kCharcoal);
        return;
    }
    deleteBoardMember(
        m_setup.routes, *id, this,
        core::ui::closeAndReport<BoardAnswer>(
            close,
            {
                .succeeded =
                    [this](const BoardAnswer& answer) {
                        core::diag(m_setup.removedLine + answer.message.value_or(QString()));
                        // Reloaded without the placeholders; the success is told once the list is back.
                        _fetchData(false, [this] {
                            showSnackBar(QStringLiteral("Membre supprimé avec succès."), theme::kGreen);
                        });
                    },
                .failureText =
                    [this](const core::Problem& problem) {
                        // A refusal is logged in the server's words only for boards that set a
                        // line for it; the user's text comes from boardDeletionTexts in either
                        // case.
                        if (problem.kind == core::ProblemKind::Refused && !m_setup.refusedLine.isEmpty())
                            core::diag(m_setup.refusedLine +
                                       core::refusalWords(problem, QStringLiteral("null")));
                        return boardDeletionTexts().text(problem);
                    },
                .sayFailure =
                    [this](const QString& text, const core::Problem& problem) {
                        // A line found down is told in the page's brighter red.
                        const bool lineDown = problem.kind == core::ProblemKind::Transport &&
                                              problem.failure == core::Failure::Connection &&
                                              !core::mayHaveBeenWritten(problem);
                        // All three conditions are needed for the brighter red: a connection lost
                        // once the deletion may have reached the server is told in the ordinary
                        // one.
                        showSnackBar(text, lineDown ? theme::kRedBright : theme::kRedAccent);
                    },
                .reload = [this] { _fetchData(false, {}); },
                .wordsRefusedRedirect = false,
            }));
}

// Prints what the page shows, so an active search limits the report to its matches. It runs in two
// asynchronous steps, first the photos and then the report, with m_printing set from the start to
// the end of both.
void BoardMemberListPage::_generatePdfAndPrint()
{
    if (m_filteredMembres.isEmpty()) {
        showSnackBar(QStringLiteral("Aucun membre à imprimer."), theme::kOrange);
        return;
    }
    // A second request during the photos or the printing is dropped without a message.
    if (m_printing)
        return;
    m_printing = true;
    render();
    // Copied because the search or a reload may change the list while the photos are fetched; the
    // report has to use the same members the photos were requested for.
    const QList<BoardMember> shown = m_filteredMembres;
    const std::optional<QString> church = m_church.sessionText();
    QPointer<BoardMemberListPage> self(this);
    fetchBoardPhotos(shown, this, [self, shown, church](const QList<QImage>& photos) {
        if (!self)
            return;
        printBoardReport(self, makeBoardReport(church, shown, photos),
                         [self](core::Printer::Outcome outcome, const QString& why) {
                             if (!self)
                                 return;
                             // Reset whatever the outcome, before the failure is looked at;
                             // otherwise the guard above would refuse all later printing.
                             self->m_printing = false;
                             self->render();
                             // Only a failure is told. Any other outcome just ends the busy state.
                             if (outcome == core::Printer::Outcome::Failed)
                                 self->showSnackBar(QStringLiteral("Erreur lors de la génération du PDF: ") +
                                                        why,
                                                    theme::kRedAccent);
                         });
    });
}

// Shows a floating message, or tries once more from the event loop when it cannot be shown yet.
// The timer is bound to the page, so nothing runs if the page is destroyed first.
void BoardMemberListPage::showSnackBar(const QString& message, const QColor& colour)
{
    if (core::ui::showSnackbar(this, core::ui::plainSnackbar(message, colour)))
        return;
    // The first load runs before the page stands in its window: told once it does.
    QTimer::singleShot(0, this, [this, message, colour] {
        // If there is still no host by then, the message is dropped and no further attempt is
        // made.
        if (core::ui::SnackbarHost::of(this))
            showSnackBar(message, colour);
    });
}

} // namespace shared
