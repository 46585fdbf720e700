/*
 * Shows the worship programmes of the session's church as a column of cards that can be added to,
 * deleted from and reloaded. m_state decides what is seen: refreshProgrammes sets it together with
 * the list or the failure text, and render then shows the matching view. The church name is read
 * once the event loop runs after construction, and later reloads use the stored name. Adding and
 * deleting do not edit the list in place; on success they fetch it again, so the cards follow what
 * the backend returns.
 */
#include "committee/ListeProgrammesCultePage.h"

#include "committee/NouveauProgrammeDeCulte.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace committee {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// render compares the failure text with this string to choose its icon, so the load's connection
// failure must use exactly this text.
const QString kProgrammesOffline = QStringLiteral("Votre connexion est inactive");
const QString kProgrammesUnexpected = QStringLiteral("Une erreur inattendue est survenue: ");
const QString kProgrammesNoChurch = QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter.");
const QString kProgrammesEmpty = QStringLiteral("Aucun programme de culte disponible pour cette église.");

// The error view's message: what the list's failure says, as the user reads it.
QString programmesLoadFailureText(const core::Problem& problem)
{
    // Built on the first failure and reused after that. The handlers take the problem as an
    // argument, so nothing of one failure is kept for the next.
    static const core::FailureTexts texts{
        .connection = [](const core::Problem&) { return kProgrammesOffline; },
        .protocol =
            [](const core::Problem&) {
                return QStringLiteral("Impossible de trouver la ressource demandée.");
            },
        .transport = [](const core::Problem& p) { return kProgrammesUnexpected + p.errorText; },
        .status =
            [](const core::Problem& p) {
                return kProgrammesUnexpected +
                       QStringLiteral("Exception: Erreur lors du chargement des programmes (code: ") +
                       p.statusText() + u')';
            },
        .notJson =
            [](const core::Problem&) {
                return QStringLiteral("Données reçues invalides. Veuillez réessayer.");
            },
        // A refusal in place of the list is told in its own words, or as one that gave none or
        // words that cannot be read.
        .refused = [](const core::Problem& p) { return core::failureWords(p); },
        .otherwise = [](const core::Problem& p) { return kProgrammesUnexpected + p.description; },
    };
    return texts.text(problem);
}

// Words a failed deletion for the snackbar. The transport and fallback texts give no cause, which
// is why the caller logs it before asking for the text.
QString programmesDeleteFailureText(const core::Problem& problem)
{
    static const core::FailureTexts texts{
        .general = core::unexplainedRefusalText(),
        .refusalLeadIn = QStringLiteral("Erreur du serveur : "),
        .messageForm = core::MessageForm::AnyValue,
        .connection = [](const core::Problem&) { return kProgrammesOffline; },
        .transport =
            [](const core::Problem&) {
                return QStringLiteral("Une erreur est survenue lors de la suppression.");
            },
        .status =
            [](const core::Problem& p) {
                return QStringLiteral("Erreur HTTP lors de la suppression (code: ") + p.statusText() +
                       QStringLiteral(").");
            },
        .otherwise =
            [](const core::Problem&) {
                return QStringLiteral("Erreur lors du traitement de la réponse du serveur.");
            },
        .deletion = true,
    };
    return texts.text(problem);
}

} // namespace

ListeProgrammesCultePage::ListeProgrammesCultePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeProgrammesCultePage"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_view = buildLoadView();
    m_view->setMaximumWidth(800);
    // Centred, at most 800 wide.
    row->addStretch(1);
    // A stretch of 1000 against 1 on each side gives the view nearly the full width until it
    // reaches its maximum of 800; the side stretches then share what is left. In a page 1400 wide,
    // about 300 stays free on either side.
    row->addWidget(m_view, 1000);
    row->addStretch(1);

    core::ui::IconTextLook look;
    look.background = theme::kBlueAccent;
    look.radius = 16;
    look.padding = QStringLiteral("0 20px");
    look.minimumHeight = 56;
    // The button belongs to no layout: it floats over the view, and resizeEvent puts it in its
    // place.
    m_addButton =
        core::ui::iconTextButton(QStringLiteral("Ajouter Programme"), QStringLiteral("add"), look, this);
    m_addButton->setObjectName(QStringLiteral("ajouterProgrammeButton"));
    connect(m_addButton, &QPushButton::clicked, this, &ListeProgrammesCultePage::openAddDialog);

    // The desktop's stand-in for pulling the list down.
    auto* reload = new QShortcut(QKeySequence::Refresh, this);
    // The key works while the focus is on this page or on one of its children, so it does not
    // reload the list from elsewhere in the window.
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, &ListeProgrammesCultePage::refreshProgrammes);

    // Draws the initial state at once, while the church and the first request wait for the event
    // loop. The timer is tied to the page, so nothing is loaded if the page is deleted before
    // that.
    render();
    QTimer::singleShot(0, this, &ListeProgrammesCultePage::_loadNomEgliseAndProgrammes);
}

// Builds the view that switches between loading, failure, empty and content. It also sets m_cards
// and m_cardColumn, and through buildEmptyView the empty icon and text, so it must run before the
// first render.
core::ui::LoadView* ListeProgrammesCultePage::buildLoadView()
{
    core::ui::LoadViewLook look;
    look.ringColor = theme::kBlueAccent;
    look.failureMargins = QMargins(24, 0, 24, 0);
    look.failureIconColor = theme::kRedAccent;
    look.failureIconSize = 60;
    look.failureFont = theme::font(kPoppins, 18);
    look.failureStyle = core::ui::textColourStyle(theme::kRedAccent);
    look.retryButton = core::ui::retryIconButton(
        {.background = theme::kBlueAccent, .radius = 8, .padding = QStringLiteral("10px 20px")});
    auto* view = new core::ui::LoadView(look, this);
    view->setObjectName(QStringLiteral("programmesContent"));
    view->loadingView()->setObjectName(QStringLiteral("loadingView"));
    connect(view, &core::ui::LoadView::retryRequested, this, &ListeProgrammesCultePage::refreshProgrammes);
    view->setEmpty(buildEmptyView());

    auto* scroll = new QScrollArea(view);
    scroll->setObjectName(QStringLiteral("programmesList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(core::ui::transparentScrollAreaStyle() + core::ui::thinScrollBarStyle());
    m_cards = new QWidget(scroll);
    m_cards->setObjectName(QStringLiteral("programmeCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(12, 12, 12, 12);
    m_cardColumn->setSpacing(0);
    // This stretch must stay the last item of the column. It keeps the cards at the top, and
    // render counts on it when it clears the column down to one item.
    m_cardColumn->addStretch(1);
    scroll->setWidget(m_cards);
    view->setContent(scroll);
    return view;
}

// One view serves both an empty list and a missing church. The icon and text given here are only a
// start, since render sets both again before it shows the view.
QWidget* ListeProgrammesCultePage::buildEmptyView()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("emptyView"));
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    m_emptyIcon = new QLabel(view);
    m_emptyIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("calendar_today"), 80, theme::kGrey400, devicePixelRatioF()));
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyIcon);
    column->addSpacing(16);
    m_emptyText =
        core::ui::plainLabel(kProgrammesEmpty, theme::font(kPoppins, 18), core::theme::kGrey500, view);
    m_emptyText->setObjectName(QStringLiteral("emptyMessage"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    column->addWidget(m_emptyText);
    column->addStretch(1);
    return view;
}

void ListeProgrammesCultePage::_loadNomEgliseAndProgrammes()
{
    m_nomEglise = core::SessionChurch::current();
    core::diag(QStringLiteral("Nom de l'église pour les programmes : ") +
               m_nomEglise.sessionText().value_or(QString()));
    refreshProgrammes();
}

// Loads the list for the stored church. It runs after the church is read, on the refresh key, on a
// retry, and after an addition or a deletion.
void ListeProgrammesCultePage::refreshProgrammes()
{
    const quint64 ticket = m_load.start();
    // No church, no request: the page says why instead of waiting for ever or looking empty.
    if (!m_nomEglise.isNamed()) {
        // No request follows, so no answer will come to close this ticket; it is closed here.
        m_load.finish(ticket);
        m_state = LoadState::NoChurch;
        m_programmes.clear();
        render();
        return;
    }
    // The loading state is drawn before the request is sent, so it cannot cover the result,
    // however soon the answer comes.
    m_state = LoadState::Loading;
    render();
    programmes::fetchProgrammes(*m_nomEglise.name(), this,
                                [this, ticket](const core::Outcome<QList<ProgrammeCulte>>& outcome) {
                                    // An answer whose ticket is turned down changes neither the
                                    // state nor the view.
                                    if (!m_load.finish(ticket))
                                        return;
                                    if (outcome) {
                                        m_state = LoadState::Done;
                                        m_programmes = outcome.value();
                                    } else {
                                        m_state = LoadState::Failed;
                                        // A failed reload also drops the programmes loaded
                                        // earlier, so the list never holds old entries beside a
                                        // failure.
                                        m_programmes.clear();
                                        m_failureText = programmesLoadFailureText(outcome.problem());
                                    }
                                    render();
                                });
}

// Shows the view for m_state without changing any state, so it has to be called after each change
// to m_state, m_programmes or m_failureText. Loading, failure and a missing church return from
// inside the switch; the code after it handles a finished load, whether empty or not.
void ListeProgrammesCultePage::render()
{
    switch (m_state) {
    // Until the church is read the page already shows the loading view, because the empty message
    // would claim that there are no programmes.
    case LoadState::ReadingChurch:
    case LoadState::Loading:
        m_view->showLoading();
        return;
    case LoadState::Failed:
        // The problem itself is not kept, only its text, so the icon is chosen from that: the
        // offline message gets wifi_off and every other failure error_outline.
        m_view->failureIcon()->setPixmap(theme::iconPixmap(m_failureText == kProgrammesOffline
                                                               ? QStringLiteral("wifi_off")
                                                               : QStringLiteral("error_outline"),
                                                           60, theme::kRedAccent, devicePixelRatioF()));
        m_view->showFailure(m_failureText);
        return;
    case LoadState::NoChurch:
        // Icon and text are set together on each pass, since the view may still hold those of an
        // empty list.
        m_emptyIcon->setPixmap(
            theme::iconPixmap(QStringLiteral("error_outline"), 80, theme::kGrey400, devicePixelRatioF()));
        m_emptyText->setText(kProgrammesNoChurch);
        m_view->showEmpty();
        return;
    case LoadState::Done:
        break;
    }
    if (m_programmes.isEmpty()) {
        m_emptyIcon->setPixmap(
            theme::iconPixmap(QStringLiteral("calendar_today"), 80, theme::kGrey400, devicePixelRatioF()));
        m_emptyText->setText(kProgrammesEmpty);
        m_view->showEmpty();
        return;
    }
    // Cards are taken from the front until only the closing stretch is left: with three cards the
    // count goes from 4 down to 1. takeAt gives back the layout item but does not delete the
    // widget, so both are deleted.
    while (m_cardColumn->count() > 1) {
        QLayoutItem* item = m_cardColumn->takeAt(0);
        // The card goes at once, along with its delete button, so render must not be called
        // directly from that button's click.
        delete item->widget();
        delete item;
    }
    // Inserting at index i places each card before the stretch and keeps the order of
    // m_programmes.
    for (qsizetype i = 0; i < m_programmes.size(); ++i)
        m_cardColumn->insertWidget(int(i), _buildProgrammeCard(m_programmes.at(i)));
    m_view->showContent();
}

// Builds the card for one programme, with a replacement text for each of the day, label and time
// that is absent. The card belongs to m_cards and lives until render next rebuilds the column.
QWidget* ListeProgrammesCultePage::_buildProgrammeCard(const ProgrammeCulte& programme)
{
    // A white raised card, 10 px clear of its neighbours above and below.
    core::ui::CardLook look;
    look.shadowOffset = QPoint(0, 3);
    auto* card = new core::ui::ElevatedCard(look, 0, m_cards);
    // The side insets follow the reach of the shadow, so a larger shadow in the look widens them
    // too. The column has no spacing of its own, so the gaps between cards come from the 10s given
    // here.
    card->setCardInsets({core::ui::shadowReach(look), 10, core::ui::shadowReach(look), 10});
    card->setObjectName(QStringLiteral("programmeCard"));
    // Placed inside the card's contents rect, clear of its shadow.
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 12, 8);
    column->setSpacing(6);

    // However long a word they hold, the texts break inside the card rather than widen it.
    auto* jour = core::ui::cardText(programme.jour.value_or(QStringLiteral("Jour non spécifié")),
                                    theme::font(kPoppins, 26, QFont::Black), theme::kBlueDeep, 0, card);
    jour->setObjectName(QStringLiteral("jourText"));
    column->addWidget(jour);
    auto* libelle =
        core::ui::cardText(programme.libelle.value_or(QStringLiteral("Libellé non disponible")),
                           theme::font(kPoppins, 20, QFont::Bold), core::theme::kGrey700, 0, card);
    libelle->setObjectName(QStringLiteral("libelleText"));
    column->addWidget(libelle);

    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    auto* clock = new QLabel(card);
    clock->setPixmap(
        theme::iconPixmap(QStringLiteral("access_time"), 22, theme::kRedAccent, devicePixelRatioF()));
    timeRow->addWidget(clock);
    auto* heure = core::ui::cardText(programme.heure.value_or(QStringLiteral("Heure non spécifiée")),
                                     theme::font(kPoppins, 18, QFont::DemiBold), theme::kRedAccent, 0, card);
    heure->setObjectName(QStringLiteral("heureText"));
    // The stretch gives the time all the width beside the clock, so a long text has room before it
    // wraps.
    timeRow->addWidget(heure, 1);
    column->addLayout(timeRow);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    // A programme without an id cannot be named to the backend: it offers no deletion.
    if (programme.id) {
        auto* supprimer = new QToolButton(card);
        supprimer->setObjectName(QStringLiteral("supprimerProgramme"));
        supprimer->setToolTip(QStringLiteral("Supprimer le programme"));
        supprimer->setAccessibleName(QStringLiteral("Supprimer le programme"));
        // Told apart from the other cards' deletes by the programme it deletes.
        supprimer->setAccessibleDescription(QStringList{programme.libelle.value_or(QString()),
                                                        programme.jour.value_or(QString()),
                                                        programme.heure.value_or(QString())}
                                                .join(QStringLiteral(", ")));
        supprimer->setIcon(theme::icon(QStringLiteral("delete_forever"), 30, core::theme::kRedBright));
        supprimer->setIconSize(QSize(30, 30));
        supprimer->setAutoRaise(true);
        supprimer->setCursor(Qt::PointingHandCursor);
        supprimer->setStyleSheet(
            theme::sheet(QStringLiteral("QToolButton { border: none; padding: 4px; border-radius: 20px; }"
                                        "QToolButton:hover { background: rgba($redBright, 25); }")));
        // The programme is captured by value, because a reload replaces m_programmes and a
        // reference into it would no longer be valid.
        connect(supprimer, &QToolButton::clicked, this,
                [this, programme] { _confirmSuppression(programme); });
        actions->addWidget(supprimer);
    } else {
        // Takes the width of the absent button: an icon of 30 with a padding of 4 on both sides
        // makes 38.
        actions->addSpacing(38);
    }
    column->addLayout(actions);
    return card;
}

// Asks before deleting, naming the programme by label, day and time with the same replacement
// texts as its card, so the user can match the two. confirmWrite is given the request and the
// handlers for its result.
void ListeProgrammesCultePage::_confirmSuppression(const ProgrammeCulte& programme)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .title = QStringLiteral("Confirmer"),
        .warningColor = theme::kWarning,
        .message = QStringLiteral("Voulez-vous vraiment supprimer le programme \"") +
                   programme.libelle.value_or(QStringLiteral("Libellé non disponible")) +
                   QStringLiteral("\" du ") + programme.jour.value_or(QStringLiteral("Jour non spécifié")) +
                   QStringLiteral(" à ") + programme.heure.value_or(QStringLiteral("Heure non spécifiée")) +
                   u'?',
        .messageFont = theme::font(kPoppins, 16),
        .radius = 16,
        .deleteFill = theme::kRedAccent,
        .actionFont = theme::font(kPoppins, 14, QFont::Bold),
        .cancelColor = theme::kBlueAccent,
    });

    // The delete button exists only on cards with an id, so the empty fallback is not used from
    // there.
    const QString id = programme.id.value_or(QString());
    QPointer<ListeProgrammesCultePage> self(this);
    core::ui::confirmWrite<shared::ActionReply>(
        this, alert,
        [self, id](const auto& done) {
            // If the page has gone by the time the user confirms, no request is sent.
            if (self)
                programmes::deleteProgramme(id, self, done);
        },
        {
            .succeeded =
                [self](const shared::ActionReply&) {
                    self->_showSnackBar(QStringLiteral("Programme supprimé avec succès."),
                                        core::theme::kGreen);
                    // The card is not removed by hand; the new fetch rebuilds the column without
                    // it once the backend no longer lists it.
                    self->refreshProgrammes();
                },
            .failureText =
                [](const core::Problem& problem) {
                    // The cause is logged here because several of the texts shown to the user
                    // leave it out.
                    core::diag(QStringLiteral("Erreur lors de la suppression: ") +
                               core::problemCause(problem));
                    return programmesDeleteFailureText(problem);
                },
            .sayFailure =
                [self](const QString& text, const core::Problem&) {
                    self->_showSnackBar(text, core::theme::kRedBright);
                },
            .reload = [self] { self->refreshProgrammes(); },
        });
}

// Opens the entry form over the page. The form reports through the dialog's result, and only a
// result that converts to true counts as a programme added.
void ListeProgrammesCultePage::openAddDialog()
{
    auto* form = new NouveauProgrammeDeCulte;
    QPointer<ListeProgrammesCultePage> self(this);
    // Meant for a write whose outcome is unknown: the programme may have been saved all the same,
    // and fetching the list again shows whether it was.
    const core::ui::DialogOptions options{.reloadAfterUncertainWrite = [self] {
        if (self)
            self->refreshProgrammes();
    }};
    core::ui::OverlayDialog::show(this, form, options, [self](const std::optional<QVariant>& result) {
        // The page may have gone while the dialog was open. A dialog closed with no result, or
        // with a false one, leaves the list as it is and shows no message.
        if (!self || !result || !result->toBool())
            return;
        self->refreshProgrammes();
        core::ui::showSnackbar(self,
                               core::ui::successSnackbar(QStringLiteral("Programme ajouté avec succès!")));
    });
}

void ListeProgrammesCultePage::_showSnackBar(const QString& message, const QColor& color)
{
    core::ui::Snackbar snackbar = core::ui::floatingSnackbar(message, color);
    snackbar.margin = 10;
    // When the snackbar cannot be shown, its message goes to the log so that it is not lost.
    if (!core::ui::showSnackbar(this, snackbar))
        core::diag(message);
}

// Paints the ground as a diagonal gradient. It is built from the current rectangle on each paint,
// so its ends stay in the corners at any size, and the transparent scroll area lets it show around
// the cards.
void ListeProgrammesCultePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient ground(rect().topLeft(), rect().bottomRight());
    ground.setColorAt(0, theme::kBlueWash);
    ground.setColorAt(1, theme::kLightBlue100);
    painter.fillRect(rect(), ground);
}

void ListeProgrammesCultePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout moves the button, so without this call it would stay where it was when the page
    // changes size.
    core::ui::placeFloatingButton(m_addButton, this);
}

} // namespace committee
