/*
 * Lists the youth groups of one church as cards, with a bin beside each member that can be taken
 * out. The church comes from the constructor or setChurch; _fetchGroupedYouth loads its groups
 * under a ticket, and refresh turns m_church, m_load, m_removing, m_errorMessage and m_groups into
 * the view on show. Removing a member or assigning one on the pushed page leads back to
 * _fetchGroupedYouth, so the cards follow the server's list. The assign button exists twice, in
 * the bar and floating, and placeAction shows one of the two.
 */
#include "youth/ListeJeunesParGroupePage.h"

#include "youth/AffecterJeunesAuxGroupesPage.h"
#include "youth/GroupPageParts.h"
#include "youth/YouthApi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/Navigator.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/WrappingText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

} // namespace

ListeJeunesParGroupePage::ListeJeunesParGroupePage(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church)
{
    setObjectName(QStringLiteral("ListeJeunesParGroupePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout* row =
        groupPageBar(this, column, QStringLiteral("byGroupBar"), QStringLiteral("Jeunes par Groupe"));
    core::ui::IconTextLook look;
    look.background = theme::kOrange;
    look.minimumHeight = 38;
    m_barAction = core::ui::iconTextButton(QStringLiteral("Affecter un Jeune"), QStringLiteral("person_add"),
                                           look, row->parentWidget());
    m_barAction->setObjectName(QStringLiteral("assignButton"));
    connect(m_barAction, &QPushButton::clicked, this, &ListeJeunesParGroupePage::_navigateAndAssignYouth);
    row->addWidget(m_barAction);

    m_body = new core::ui::LoadView(
        groupLoadLook(theme::kIndigo, QStringLiteral("error_outline"), QStringLiteral("replay")), this);
    connect(m_body, &core::ui::LoadView::retryRequested, this, &ListeJeunesParGroupePage::_fetchGroupedYouth);
    QLabel* emptyView =
        core::ui::plainLabel(QStringLiteral("Aucun jeune affecté à un groupe pour cette église locale."),
                             theme::font(theme::kPoppins, 16), theme::kGrey700, m_body);
    emptyView->setObjectName(QStringLiteral("emptyView"));
    emptyView->setAlignment(Qt::AlignCenter);
    m_body->setEmpty(emptyView);
    auto* scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* listContent = new QWidget;
    auto* centre = new QHBoxLayout(listContent);
    auto* cardsHolder = new QWidget(listContent);
    // On a wide page the holder stops at 900 px; less its margins of 16 on both sides, a card is
    // then at most 868 px wide.
    cardsHolder->setMaximumWidth(900);
    m_cards = new QVBoxLayout(cardsHolder);
    m_cards->setContentsMargins(16, 16, 16, 16);
    m_cards->setSpacing(14);
    // The stretch stays last and takes the spare height, so that a few cards keep to the top.
    // refresh inserts the cards by index in front of it.
    m_cards->addStretch(1);
    centre->addWidget(cardsHolder);
    scroll->setWidget(listContent);
    m_body->setContent(scroll);
    column->addWidget(m_body, 1);

    // The same look serves the floating button, made taller and rounder; the bar's button has
    // already been built from it.
    look.minimumHeight = 48;
    look.radius = 16;
    m_floatingAction = core::ui::iconTextButton(QStringLiteral("Affecter un Jeune"),
                                                QStringLiteral("person_add"), look, this);
    m_floatingAction->setObjectName(QStringLiteral("assignFloatingButton"));
    connect(m_floatingAction, &QPushButton::clicked, this,
            &ListeJeunesParGroupePage::_navigateAndAssignYouth);
    core::ui::keepClearOfSnackbars({m_floatingAction});

    const QString received = m_church.name().value_or(QString());
    core::diag(QStringLiteral("ListeJeunesParGroupePage - église reçue: ") + received +
               QStringLiteral(" (longueur ") + QString::number(received.size()) + QLatin1Char(')'));
    // Three cases: a named church is loaded at once, one still loading gets a message asking to
    // wait, and a missing one needs no message here because refresh tests for it first. All
    // widgets must exist by now, since _fetchGroupedYouth refreshes the page itself.
    if (m_church.name())
        _fetchGroupedYouth();
    else if (m_church.isLoading())
        m_errorMessage =
            QStringLiteral("L'église locale n'a pas encore été chargée. Veuillez patienter ou sélectionner "
                           "de nouveau cette page.");
    refresh();
    placeAction();
}

void ListeJeunesParGroupePage::setChurch(const core::SessionChurch& church)
{
    // The same church again changes nothing, so repeated calls cost no request and leave the cards
    // alone.
    if (church == m_church)
        return;
    const QString previous = m_church.name().value_or(QString());
    m_church = church;
    if (!church.name()) {
        core::diag(QStringLiteral("ListeJeunesParGroupePage - église non valide reçue."));
        // The load under way was for the previous church, so its result is no longer wanted.
        m_load.cancel();
        refresh();
        return;
    }
    core::diag(QStringLiteral("ListeJeunesParGroupePage - église changée de ") + previous +
               QStringLiteral(" à ") + *church.name());
    // Reads m_church, which is why the new church is stored before this call.
    _fetchGroupedYouth();
}

void ListeJeunesParGroupePage::_fetchGroupedYouth()
{
    if (!m_church.name()) {
        core::diag(QStringLiteral("ListeJeunesParGroupePage - pas d'église, aucun chargement."));
        m_load.cancel();
        // Set after the load is cancelled, so that refresh can show it: a load still running would
        // take its place on the page.
        m_errorMessage = QStringLiteral("L'église locale n'est pas encore disponible. Veuillez patienter.");
        refresh();
        return;
    }
    const quint64 ticket = m_load.start();
    m_errorMessage.reset();
    refresh();
    api::listeJeunesParGroupe(
        *m_church.name(), this, [this, ticket](const core::Outcome<QList<YouthGroup>>& groups) {
            // Finishing the ticket also ends the loading state, so the refresh below can show the
            // result. A reply that is turned down here touches neither the groups nor the message.
            if (!m_load.finish(ticket))
                return;
            // Cleared for both outcomes: after a failure no groups of an earlier load remain
            // behind the message.
            m_groups.clear();
            if (groups) {
                m_groups = groups.value();
            } else {
                // Built once, at the first failure, and reused for later ones.
                static const core::FailureTexts texts =
                    groupFailureTexts(QStringLiteral("Aucun groupe de jeunes trouvé."), groupStatusLine(),
                                      QStringLiteral("Erreur de connexion (catch): "));
                m_errorMessage = texts.text(groups.problem());
            }
            refresh();
        });
}

QString ListeJeunesParGroupePage::shownView() const
{
    return shownGroupView(m_body, QStringLiteral("list"));
}

void ListeJeunesParGroupePage::refresh()
{
    // Comes before every other state, so a missing church hides any message or groups left from an
    // earlier one.
    if (m_church.isMissing()) {
        m_body->showMissingChurch(kGroupNoChurch);
        return;
    }
    // A true result means that loading, an error or the empty text is already on show, and the
    // cards are left untouched. A removal under way counts as loading, which keeps the bins out of
    // reach until the server answers.
    if (showGroupState(m_body, m_load.isLoading() || m_removing, m_errorMessage, QStringLiteral("Erreur: "),
                       m_groups.isEmpty()))
        return;
    // The cards are rebuilt from m_groups each time rather than updated. The old ones must go
    // first, or the indexes used by insertWidget would no longer match the groups.
    removeCards(m_cards);
    for (int g = 0; g < m_groups.size(); ++g) {
        const YouthGroup& group = m_groups.at(g);
        QWidget* card = groupCard();
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(16, 12, 8, 12);
        // A long group or youth name breaks inside the card, so that the bins stay in the window.
        QLabel* heading = core::ui::cardText(
            group.nomGroupe, theme::font(theme::kPoppins, 18, QFont::DemiBold), theme::kIndigo, 0, card);
        heading->setObjectName(QStringLiteral("groupHeading"));
        column->addWidget(heading);
        auto* line = new QFrame(card);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(theme::kDivider.name()));
        column->addWidget(line);
        if (group.membres.isEmpty()) {
            auto* none = core::ui::plainLabel(QStringLiteral("Aucun membre dans ce groupe."),
                                              theme::font(theme::kPoppins, 14), theme::kGrey600, card);
            none->setObjectName(QStringLiteral("noMember"));
            column->addWidget(none);
        }
        for (const GroupMember& member : group.membres) {
            auto* row = new QHBoxLayout;
            // The avatar shows the first letter in capitals: "awa" gives "A", an empty name gives
            // "?". A radius of 18 on a 36 px square makes it round.
            const QString letter =
                member.membre.isEmpty() ? QStringLiteral("?") : member.membre.left(1).toUpper();
            auto* avatar = core::ui::plainLabel(letter, theme::font(theme::kPoppins, 15, QFont::DemiBold),
                                                Qt::white, card);
            avatar->setObjectName(QStringLiteral("memberAvatar"));
            avatar->setAlignment(Qt::AlignCenter);
            avatar->setFixedSize(36, 36);
            avatar->setStyleSheet(theme::sheet(
                QStringLiteral("QLabel { background: $indigo300; border-radius: 18px; color: white; }")));
            row->addWidget(avatar);
            QLabel* name = core::ui::cardText(member.membre, theme::font(theme::kPoppins, 15),
                                              theme::kOnSurface, 0, card);
            name->setObjectName(QStringLiteral("memberName"));
            row->addWidget(name, 1);
            // A youth whose ids did not read cannot be taken out: the row offers no bin.
            if (member.removable) {
                auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                                         QStringLiteral("Supprimer du groupe"), card);
                remove->setObjectName(QStringLiteral("removeMember"));
                // Told apart from the other rows' bins by the youth it takes out.
                remove->setAccessibleDescription(member.membre);
                // Copied, like the member, because `group` refers into m_groups: a failed reload
                // empties that list while the old cards, hidden behind the message, still exist.
                const QString groupName = group.nomGroupe;
                connect(remove, &QToolButton::clicked, this,
                        [this, member, groupName] { _deleteMemberFromGroup(member, groupName); });
                row->addWidget(remove);
            }
            column->addLayout(row);
        }
        // Index g puts the card after those of the earlier groups and before the closing stretch.
        m_cards->insertWidget(g, card);
    }
    m_body->showContent();
}

void ListeJeunesParGroupePage::_deleteMemberFromGroup(const GroupMember& member, const QString& groupName)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .message = QStringLiteral("Êtes-vous sûr de vouloir retirer ce jeune du groupe \"") + groupName +
                   QStringLiteral("\" ?"),
        .confirmLabel = QStringLiteral("Confirmer"),
    });
    QPointer<ListeJeunesParGroupePage> self(this);
    // The member is captured by value, since the bin it came from can be destroyed by a refresh
    // while the question is still open.
    core::ui::confirmThenRun(this, alert, [self, member](const core::ui::CloseConfirmation& close) {
        if (!self)
            return;
        // Set once the user has confirmed, so a cancelled question does not disturb the list.
        self->m_removing = true;
        self->refresh();
        const auto done = core::ui::closeAndReport<api::Saved>(
            close, {
                       .succeeded =
                           [self](const api::Saved& saved) {
                               core::ui::showIconSnackBar(
                                   self, theme::kGreen, QStringLiteral("check_circle"),
                                   saved.value_or(QStringLiteral("Jeune retiré du groupe avec succès.")));
                               // Asks the server for the groups again instead of taking the member
                               // out of m_groups.
                               self->_fetchGroupedYouth();
                           },
                       .failureText =
                           [](const core::Problem& problem) {
                               static const core::FailureTexts texts = groupFailureTexts(
                                   QStringLiteral("Erreur lors de la suppression."), groupStatusLine(),
                                   QStringLiteral("Erreur de connexion ou de traitement de la réponse: "));
                               core::diag(QStringLiteral("Erreur de retrait du groupe: ") +
                                          core::problemCause(problem));
                               return texts.text(problem);
                           },
                       .sayFailure =
                           [self](const QString& text, const core::Problem& problem) {
                               core::ui::showIconSnackBar(self, theme::kRedBright, groupFailureIcon(problem),
                                                          text);
                           },
                       // It may have been carried out all the same: the list shows what the server holds.
                       .reload = [self] { self->_fetchGroupedYouth(); },
                       .unchanged = [self] { self->refresh(); },
                   });
        // The request needs both ids, the youth's and that of the membership; members without
        // readable ids have no bin and do not get here.
        api::supprimerJeuneDuGroupe(member.idJeune, member.idJeuneParGroupe, self,
                                    [self, done](const core::Outcome<api::Saved>& saved) {
                                        // Reset before done, because its callbacks refresh the
                                        // page and would otherwise find it still loading.
                                        self->m_removing = false;
                                        done(saved);
                                    });
    });
}

void ListeJeunesParGroupePage::_navigateAndAssignYouth()
{
    // Looked up before the new page is created, so that without a navigator nothing is left over
    // and the click has no effect.
    auto* navigator = core::ui::Navigator::of(this);
    if (!navigator)
        return;
    QPointer<ListeJeunesParGroupePage> self(this);
    auto* page = new AffecterJeunesAuxGroupesPage;
    // Popped pages are deleted later: the page can still be asked when its callback runs.
    QPointer<AffecterJeunesAuxGroupesPage> assigning(page);
    navigator->push(page, [self, assigning](const QVariant& result) {
        // The type is tested as well, because toBool would also turn a value such as the integer 1
        // into true.
        const bool assigned = result.typeId() == QMetaType::Bool && result.toBool();
        // Reloads if the page reported an assignment or says it may have saved one, which covers
        // leaving it without a result. Otherwise the list stays as it is.
        if (self && (assigned || (assigning && assigning->mayHaveSaved())))
            self->_fetchGroupedYouth();
    });
}

void ListeJeunesParGroupePage::resizeEvent(QResizeEvent* event)
{
    // The button is placed by the page's size, so it has to be moved again after each resize.
    QWidget::resizeEvent(event);
    placeAction();
}

void ListeJeunesParGroupePage::placeAction()
{
    // In a window wider than 800 px the action sits in the bar; narrower, it floats at the lower
    // right. The window decides, not the room the side menu leaves the page.
    const bool wide = (window() != this ? window()->width() : width()) > 800;
    // Exactly one of the two is visible. The limit is strict: at 800 px the button floats, at 801
    // it is in the bar, even if the page itself is narrower than that.
    m_barAction->setVisible(wide);
    m_floatingAction->setVisible(!wide);
    // Sized before it is moved, as the position depends on its size: in a page of 600 by 500, a
    // button of 180 by 48 goes to x = 600 - 180 - 16 = 404 and y = 500 - 48 - 16 = 436.
    m_floatingAction->adjustSize();
    m_floatingAction->move(width() - m_floatingAction->width() - 16,
                           height() - m_floatingAction->height() - 16);
    // Keeps the button above the body, which fills the same area and would otherwise be able to
    // cover it.
    m_floatingAction->raise();
}

} // namespace youth
