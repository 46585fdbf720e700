/*
 * Lists the members of one bureau, given to the constructor, with a text filter, a button that
 * opens the entry form and a way to delete a member. _fetchData fills m_membres, _filterMembres
 * copies the matches into m_filteredMembres, and showBody draws the body and then the title.
 * Adding and deleting do not edit the list in place: both lead to a new _fetchData. The skeleton
 * belongs to the first load; a later reload leaves the current list up until its reply arrives.
 */
#include "national/ListeMembresDuBureau.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "national/CardListBody.h"
#include "national/MembreCard.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"
#include "national/SaisieMembreBureau.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

ListeMembresDuBureau::ListeMembresDuBureau(api::Bureau bureau, QWidget* parent)
    : QWidget(parent), m_bureau(bureau)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageBar(QString(), theme::kIndigo, false, this);
    m_title = bar->titleLabel();
    m_title->setTextFormat(Qt::RichText); // only the count is highlighted; names never reach it
    m_filter = filterField(QStringLiteral("Rechercher..."), bar);
    connect(m_filter, &QLineEdit::textChanged, this, &ListeMembresDuBureau::_filterMembres);
    bar->column()->addWidget(m_filter);
    column->addWidget(bar);
    m_body = new CardListBody(QStringLiteral("people"), QString(), this);
    m_body->setListName(QStringLiteral("Membres du Comité"));
    connect(m_body, &CardListBody::retryRequested, this, [this] { _fetchData(); });
    connect(m_body, &CardListBody::refreshRequested, this, [this] { _fetchData(); });
    column->addWidget(m_body, 1);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { _fetchData(); });

    core::ui::IconTextLook look;
    look.background = theme::kIndigo;
    look.minimumHeight = 52;
    look.radius = 16;
    m_add =
        core::ui::iconTextButton(QStringLiteral("Ajouter Membre"), QStringLiteral("person_add"), look, this);
    m_add->setObjectName(QStringLiteral("addMembre"));
    // The button sits in no layout, so it must get its size here; resizeEvent uses that size to
    // place it.
    m_add->adjustSize();
    connect(m_add, &QPushButton::clicked, this, &ListeMembresDuBureau::_navigateToAddMemberScreen);
    core::ui::keepClearOfSnackbars({m_add});

    m_isLoading = true;
    showBody(false);
    // Queued, so the request starts from the event loop once the constructor is done.
    QTimer::singleShot(0, this, [this] { _fetchData(); });
}

// Plain-text form of the title, which showTitle also sets as the accessible name so that it
// carries no markup. The count is that of the filtered list: with 40 members loaded and 12
// matching, it reads "Membres du Comité (12)".
QString ListeMembresDuBureau::title() const
{
    // The count tells about a list that loaded: beside a failure, or while loading, the title alone.
    if (!m_body->showsLoadedList())
        return QStringLiteral("Membres du Comité");
    return QStringLiteral("Membres du Comité (") + QString::number(m_filteredMembres.size()) +
           QStringLiteral(")");
}

void ListeMembresDuBureau::showTitle()
{
    if (m_body->showsLoadedList())
        m_title->setText(
            theme::sheet(QStringLiteral("Membres du Comité (<span style=\"color:$amber300;\">%1</span>)"))
                .arg(m_filteredMembres.size()));
    else
        m_title->setText(QStringLiteral("Membres du Comité"));
    m_title->setAccessibleName(title());
}

// Keeps the add button 24 pixels from the right and bottom edges, above the list. In a 1000 by 700
// screen, a button of 180 by 52 goes to x = 1000 - 180 - 24 = 796 and y = 700 - 52 - 24 = 624.
void ListeMembresDuBureau::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_add->move(width() - m_add->width() - 24, height() - m_add->height() - 24);
    m_add->raise();
}

namespace {

const core::FailureTexts& bureauDeletionTexts()
{
    const QString unreadable = QStringLiteral("Erreur lors du traitement de la réponse du serveur.");
    // Built on the first call and kept, so the reference returned below stays valid after the
    // function ends.
    static const core::FailureTexts texts{
        .general = QStringLiteral("null"),
        .refusalLeadIn = QStringLiteral("Erreur lors de la suppression du membre: "),
        .messageForm = core::MessageForm::AnyValue,
        .transport = core::fixedWords(QStringLiteral("Une erreur s'est produite. Vérifiez votre connexion.")),
        .status = core::fixedWords(QStringLiteral("Erreur de communication avec le serveur.")),
        .notJson = core::fixedWords(unreadable),
        .shape = core::fixedWords(unreadable),
    };
    return texts;
}

} // namespace

void ListeMembresDuBureau::snack(const QString& message, const QColor& colour)
{
    core::ui::showSnackbar(this, core::ui::plainSnackbar(message, colour));
}

// Loads the list again and then runs the optional callback. m_isLoading is not raised here, so the
// filter keeps working on the old members while a reload is under way.
void ListeMembresDuBureau::_fetchData(std::function<void()> then)
{
    const quint64 ticket = m_request.start();
    api::listeMembresBureau(
        m_bureau, this, [this, ticket] { return m_request.finish(ticket); },
        [this, then](const core::Outcome<QList<MembreBureau>>& membres) {
            QString error;
            if (membres) {
                m_membres = membres.value();
            } else {
                error = memberLoadError(membres.problem(),
                                        QStringLiteral("Erreur lors du décodage des données du serveur."));
            }
            // True for the first accepted reply alone, even a failed one, so the cards animate and
            // the body fades in once and not on each reload.
            const bool first = !m_firstLoadDone;
            m_firstLoadDone = true;
            // Must drop before showBody runs, which would otherwise draw the skeleton again.
            m_isLoading = false;
            m_loadError.reset();
            if (!error.isEmpty()) {
                core::diag(QStringLiteral("Erreur lors du chargement des membres: ") + error);
                m_loadError = QStringLiteral("Erreur lors du chargement des membres: ") + error;
                snack(*m_loadError, theme::kRedAccent);
                // The old members go as well, so m_membres does not keep a list that the screen
                // reports as failed.
                m_membres.clear();
            } else {
                core::diag(QStringLiteral("DEBUG: Nombre de membres récupérés : ") +
                           QString::number(m_membres.size()));
            }
            _filterMembres();
            showBody(first);
            if (first)
                m_body->fadeIn();
            // Runs after a failed reload as well as a good one, and after the body is redrawn, so
            // its message comes after any error message from this load.
            if (then)
                then();
        });
}

// Matches the typed text against name or post, without regard to case: "PRÉ" finds a "Président".
// An empty text keeps all loaded members.
void ListeMembresDuBureau::_filterMembres()
{
    const QString text = m_filter->text().toLower();
    m_filteredMembres.clear();
    for (const MembreBureau& membre : std::as_const(m_membres)) {
        if (membre.nom_prenom.toLower().contains(text) || membre.poste.toLower().contains(text))
            m_filteredMembres.append(membre);
    }
    if (!m_isLoading)
        showBody(false);
}

// The view comes first because the title asks m_body whether it shows a loaded list; the other way
// round it would describe the previous state.
void ListeMembresDuBureau::showBody(bool animate)
{
    showView(animate);
    showTitle();
}

// Loading hides an error and an error hides the list. The empty message remains for a load that
// succeeded but left nothing to show, either because there are no members or because the filter
// matched none.
void ListeMembresDuBureau::showView(bool animate)
{
    if (m_isLoading) {
        m_body->showSkeleton();
        return;
    }
    if (m_loadError) {
        m_body->showFailure(*m_loadError);
        return;
    }
    if (!m_filteredMembres.isEmpty()) {
        QList<QWidget*> cards;
        for (const MembreBureau& membre : std::as_const(m_filteredMembres)) {
            MembreCardContent content;
            content.name = membre.nom_prenom;
            content.post = membre.poste;
            // A member whose id did not read cannot be deleted: its card offers no bin.
            content.deletable = membre.id.has_value();
            // A path that starts with "http" is passed on as it is; another one, such as "a.jpg",
            // gets the photo folder of this bureau in front. An empty path leaves the photo unset.
            if (!membre.photo_path.isEmpty())
                content.photo =
                    core::app().backend->mediaUrl(membre.photo_path.startsWith(QStringLiteral("http"))
                                                      ? membre.photo_path
                                                      : api::photoFolder(m_bureau) + membre.photo_path);
            // Stays null unless membreCard hands back a bin button, so it is tested before
            // connecting. The click handler holds its own copy of the member, because a reload or
            // a filter change rebuilds the list it came from.
            QToolButton* remove = nullptr;
            QWidget* card = membreCard(content, nullptr, &remove);
            if (remove)
                connect(remove, &QToolButton::clicked, this, [this, membre] { _confirmSuppression(membre); });
            cards.append(card);
        }
        m_body->showCards(cards, animate);
        return;
    }
    const QString filter = m_filter->text();
    m_body->showEmpty(filter.isEmpty()
                          ? QStringLiteral("Aucun membre du comité n'est enregistré pour le moment.")
                          : QStringLiteral("Aucun membre trouvé pour \"") + filter + QStringLiteral("\"."));
}

void ListeMembresDuBureau::_navigateToAddMemberScreen()
{
    // The form may report back after this screen is gone, so the callback holds a QPointer, which
    // turns null on destruction, in place of a bare this.
    const QPointer<ListeMembresDuBureau> self(this);
    // The form needs its callback before the dialog exists. The shared holder closes that loop:
    // the callback keeps it now, and the dialog is put into it after show returns.
    auto holder = std::make_shared<QPointer<core::ui::OverlayDialog>>();
    const auto onSuccess = [self, holder](bool saved) {
        // The dialog is finished before self is checked, so it closes even if the screen has gone.
        if (*holder)
            (*holder)->finish();
        if (!self)
            return;
        // The list reloads whether or not something was saved; the success message needs both a
        // save and the Yulmaro bureau.
        self->_fetchData();
        if (saved && self->m_bureau == api::Bureau::Yulmaro)
            self->snack(QStringLiteral("Membre ajouté avec succès !"), theme::kGreen);
    };
    // The two forms are different classes, so one branch is cast to QWidget* to give the
    // conditional a common type.
    QWidget* form = m_bureau == api::Bureau::Ulmaro
                        ? static_cast<QWidget*>(new SaisieMembreBureauBN(onSuccess))
                        : new SaisieMembreBureauBN_YULMARO(onSuccess);
    // The height follows the window less 40 pixels, held between 480 and 800: a window of 700
    // gives 660, one of 1000 gives 800 and one of 400 gives 480.
    form->setFixedSize(600, qMin(800, qMax(480, window()->height() - 40)));
    core::ui::DialogOptions options;
    options.barrierDismissible = false;
    *holder = core::ui::OverlayDialog::show(this, form, options);
}

void ListeMembresDuBureau::_confirmSuppression(const MembreBureau& membre)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleFont = theme::font(theme::kPoppins, 20, QFont::Bold),
        .warningColor = theme::kOrange,
        .message = QStringLiteral("Voulez-vous vraiment supprimer \"") + membre.nom_prenom +
                   QStringLiteral("\" (") + membre.poste +
                   QStringLiteral(") ? Cette action est irréversible."),
        .messageFont = theme::font(theme::kPoppins, 15),
        .deleteFill = theme::kDelete,
    });
    // Copied out because membre is a reference, while the deletion runs later, once the user has
    // confirmed.
    const std::optional<qint64> id = membre.id;
    core::ui::confirmThenRun(
        this, alert, [this, id](const core::ui::CloseConfirmation& close) { supprimerMembre(id, close); });
}

// Deletes one member and reports the outcome through finished, which here closes the confirmation.
// The list changes through the reload, not by removing the entry locally.
void ListeMembresDuBureau::supprimerMembre(std::optional<qint64> id, std::function<void(bool)> finished)
{
    // Calling an empty std::function throws, so this wrapper lets callers pass none.
    const auto end = [finished](bool ok) {
        if (finished)
            finished(ok);
    };
    // Without an id there is nothing to send: the confirmation is ended as failed and a message
    // says why, with no request made.
    if (!id) {
        end(false);
        snack(QStringLiteral("Impossible de supprimer ce membre car son ID est inconnu."), theme::kCharcoal);
        return;
    }
    api::supprimerMembreBureau(
        m_bureau, *id, this,
        core::ui::closeAndReport<QString>(
            end, {
                     .succeeded =
                         [this](const QString&) {
                             // The reload comes first; the confirmation follows once the list shows it.
                             _fetchData([this] {
                                 snack(QStringLiteral("Membre supprimé avec succès."), theme::kGreen);
                             });
                         },
                     .failureText =
                         [](const core::Problem& problem) { return bureauDeletionTexts().text(problem); },
                     .sayFailure =
                         [this](const QString& text, const core::Problem& problem) {
                             // The colour tells the failures apart: one shade for a request the
                             // server refused, another for the remaining kinds of problem.
                             snack(text, problem.kind == core::ProblemKind::Refused ? theme::kRedAccent
                                                                                    : theme::kRedBright);
                         },
                     .reload = [this] { _fetchData(); },
                 }));
}

} // namespace national
