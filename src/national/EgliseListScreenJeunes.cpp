/*
 * Shows the youth counts of all churches as cards, with a way to reload them. The refresh button,
 * the shortcut, the retry signal, the button of the empty page and the first load all go through
 * _refreshEglises(). That method shows the ring, takes a ticket and then ends on the failure,
 * empty or list page. A failure is turned into a text and an icon by two separate functions, which
 * have to agree on how they group the kinds of problem.
 */
#include "national/EgliseListScreenJeunes.h"

#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/StaggeredColumn.h"
#include "core/ui/Theme.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

EgliseListScreenJeunes::EgliseListScreenJeunes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EgliseListScreenJeunes"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageBar(QStringLiteral("Effectifs des Jeunes"), theme::kDeepPurple, true, this);
    QToolButton* refresh =
        core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white, QStringLiteral("Actualiser"), bar);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    connect(refresh, &QToolButton::clicked, this, &EgliseListScreenJeunes::_refreshEglises);
    bar->addAction(refresh);
    column->addWidget(bar);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut works while the focus is on this page or one of its children, so other pages in
    // the same window can have their own.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &EgliseListScreenJeunes::_refreshEglises);

    core::ui::LoadViewLook bodyLook = listFailureLook(theme::kDeepPurple, theme::kFailure);
    bodyLook.ringColor = theme::kDeepPurple;
    m_body = new core::ui::LoadView(bodyLook, this);
    connect(m_body, &core::ui::LoadView::retryRequested, this, &EgliseListScreenJeunes::_refreshEglises);

    // Made without a parent, then handed to emptyStateView() below together with the view it
    // belongs to.
    QPushButton* again = actionButton(QStringLiteral("Actualiser la liste"), QStringLiteral("refresh"),
                                      theme::kDeepPurple, nullptr);
    again->setObjectName(QStringLiteral("refreshListButton"));
    connect(again, &QPushButton::clicked, this, &EgliseListScreenJeunes::_refreshEglises);
    core::ui::EmptyStateLook look;
    look.icon = QStringLiteral("church");
    look.font = theme::font(theme::kPoppins, 16);
    look.textColor = theme::kSecondaryText;
    m_body->setEmpty(core::ui::emptyStateView(
        look, QStringLiteral("Aucune église n'a été trouvée pour le moment."), again, m_body));

    const ScrolledColumn list = scrolledColumn(QStringLiteral("churchList"), 16, 16, 12, m_body);
    list.scroll->setAccessibleName(QStringLiteral("Effectifs des Jeunes"));
    m_list = list.column;
    m_body->setContent(list.scroll);
    // The fade is tied to the scroll area, and is played after the list page is shown.
    m_fade = new Fade(list.scroll, 600, true, 1.0);
    column->addWidget(m_body, 1);
    // Queued so that the first load starts from the event loop, once the constructor is done.
    QTimer::singleShot(0, this, &EgliseListScreenJeunes::_refreshEglises);
}

QString EgliseListScreenJeunes::shownState() const
{
    // The names stand in the order of the pages in LoadView, since the current index picks one; a
    // change of that order must be made here too.
    static const QString names[] = {QStringLiteral("loading"), QStringLiteral("error"),
                                    QStringLiteral("empty"), QStringLiteral("list")};
    return names[m_body->currentIndex()];
}

QString EgliseListScreenJeunes::errorText() const
{
    // Reads the label whatever page is on show, so use shownState() to know whether the text
    // applies.
    return m_body->failureLabel()->text();
}

void EgliseListScreenJeunes::_refreshEglises()
{
    m_body->showLoading();
    // The reload can be asked for again while a reply is awaited. The ticket identifies this
    // request, and finish() tells whether its reply is still wanted.
    const quint64 ticket = m_request.start();
    // The first function is the check on the ticket, the second handles the outcome; both are tied
    // to this page as context.
    api::effectifsJeunesParEglise(
        this, [this, ticket] { return m_request.finish(ticket); },
        [this](const core::Outcome<QList<EgliseJeunes>>& eglises) {
            // A failed reload returns before m_eglises is touched, so eglises() still gives the
            // churches of the last success.
            if (!eglises) {
                showFailure(eglises.problem());
                return;
            }
            m_eglises = eglises.value();
            // The old rows go first, so the empty case below leaves no cards of an earlier load
            // behind.
            m_list->setRows(0, {});
            if (m_eglises.isEmpty()) {
                m_body->showEmpty();
                return;
            }
            // Cards are made as they come into view: the association counts hundreds of churches.
            m_list->setRows(int(m_eglises.size()),
                            [this, list = m_eglises](int row) { return _buildEgliseCard(list.at(row)); });
            m_body->showContent();
            // Played after the switch of page, so the fade runs on a list that is already on show.
            m_fade->play();
        });
}

namespace {

// Shared by the connection and transport texts; at namespace scope, the lambdas below can use it
// without a capture.
const QString kYouthChurchesOffline =
    QStringLiteral("Impossible de se connecter au serveur. Vérifiez votre connexion internet.");
const QString kYouthChurchesServer =
    QStringLiteral("Erreur serveur: Erreur HTTP lors du chargement des églises:");

// One table for the page, built on first use. Protocol faults and bad statuses share the server's
// words, other line faults the offline words, and an unreadable reply has its own; the rest falls
// to the general unexpected text.
const core::FailureTexts& youthChurchesFailureTexts()
{
    // Static, because the lambda that returns it has no capture and outlives this call.
    static const QString unexpected =
        QStringLiteral("Une erreur inattendue est survenue: ") +
        exceptionText(QStringLiteral("Erreur inattendue lors du chargement des églises pour les jeunes: "));
    static const core::FailureTexts texts{
        .messageForm = core::MessageForm::TextOnly,
        .connection = [](const core::Problem&) { return kYouthChurchesOffline; },
        .protocol = [](const core::Problem&) { return kYouthChurchesServer; },
        .transport = [](const core::Problem&) { return kYouthChurchesOffline; },
        .status = [](const core::Problem&) { return kYouthChurchesServer; },
        .notJson =
            [](const core::Problem&) {
                return QStringLiteral("Les données reçues sont invalides. Veuillez contacter le support.");
            },
        .otherwise = [](const core::Problem&) { return unexpected; },
    };
    return texts;
}

// The icon beside the failure's words: the line, the server, the reply's format, or anything else.
QString youthChurchesFailureIcon(const core::Problem& problem)
{
    switch (problem.kind) {
    case core::ProblemKind::Transport:
        // A protocol fault arrives as a transport problem but gets the server's icon, in step with
        // the server's words it has in the table above. Other transport faults get the offline
        // icon.
        return problem.failure == core::Failure::Protocol ? QStringLiteral("cloud_off")
                                                          : QStringLiteral("wifi_off");
    case core::ProblemKind::Status:
        return QStringLiteral("cloud_off");
    case core::ProblemKind::NotJson:
        return QStringLiteral("sync_problem");
    // These two kinds are named instead of being left to a default, so a compiler that checks enum
    // switches can point out a kind added later.
    case core::ProblemKind::Shape:
    case core::ProblemKind::Refused:
        break;
    }
    return QStringLiteral("error_outline");
}

} // namespace

void EgliseListScreenJeunes::showFailure(const core::Problem& problem)
{
    // Kept in a member as well, since errorIcon() reports it after the view has been drawn.
    m_errorIconName = youthChurchesFailureIcon(problem);
    showListFailure(m_body, m_errorIconName, youthChurchesFailureTexts().text(problem));
}

QWidget* EgliseListScreenJeunes::_buildEgliseCard(const EgliseJeunes& eglise)
{
    // Builds the top of the card: icon, name, address in italics and a dividing line. It holds the
    // record by reference, so it must run while the record lives.
    const auto head = [this, &eglise](QVBoxLayout* column, QWidget* card) {
        auto* header = new QHBoxLayout;
        auto* mark = new QLabel(card);
        // The pixmap is made for the screen's pixel ratio, which keeps the icon sharp on dense
        // displays.
        mark->setPixmap(
            theme::iconPixmap(QStringLiteral("church"), 32, theme::kDeepPurple, devicePixelRatioF()));
        header->addWidget(mark);
        auto* names = new QVBoxLayout;
        QLabel* name = core::ui::plainLabel(eglise.nom_eglise, theme::font(theme::kPoppins, 17, QFont::Bold),
                                            theme::kGrey900, card);
        name->setObjectName(QStringLiteral("churchName"));
        names->addWidget(name);
        QFont italic = theme::font(theme::kPoppins, 13);
        italic.setItalic(true);
        QLabel* address = core::ui::plainLabel(eglise.adresse_eglise, italic, theme::kGrey600, card);
        address->setObjectName(QStringLiteral("churchAddress"));
        names->addWidget(address);
        // The stretch gives the names all the width left beside the icon.
        header->addLayout(names, 1);
        column->addLayout(header);
        auto* divider = new QFrame(card);
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(theme::sheet(QStringLiteral("color: $grey200;")));
        column->addWidget(divider);
    };
    return churchCountsCard(head,
                            peopleCounts(QStringLiteral("people_alt"), eglise.total_membres,
                                         eglise.total_hommes, eglise.total_femmes, eglise.total_enfants));
}

} // namespace national
