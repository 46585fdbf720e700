/*
 * Loads the groups of one church, draws a card for each and lets the user add or delete them.
 * Methods change the members first, then refresh() redraws the page from them, so a change to the
 * church, the groups, the error or the deletion flag shows only after a refresh. fetchGroups() is
 * the common way to current data: the constructor, a church change, the refresh and retry buttons,
 * a successful deletion and the creation form's callback lead to it. A ticket taken at each load
 * decides whether its answer may still touch the page.
 */
#include "youth/GroupListPage.h"

#include "youth/GroupPageParts.h"
#include "youth/GroupeRegistrationForm.h"
#include "youth/YouthApi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

GroupListPage::GroupListPage(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church)
{
    setObjectName(QStringLiteral("GroupListPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout* row =
        groupPageBar(this, column, QStringLiteral("groupsBar"), QStringLiteral("Liste des Groupes"));
    auto* reload = core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white,
                                             QStringLiteral("Rafraîchir la liste"), row->parentWidget());
    reload->setObjectName(QStringLiteral("refreshButton"));
    connect(reload, &QToolButton::clicked, this, [this] {
        core::diag(QStringLiteral("Bouton Rafraîchir pressé"));
        fetchGroups();
    });
    row->addWidget(reload);
    core::ui::IconTextLook look;
    look.background = theme::kOrange;
    look.minimumHeight = 38;
    m_add = core::ui::iconTextButton(QStringLiteral("Ajouter un Groupe"), QStringLiteral("add"), look,
                                     row->parentWidget());
    m_add->setObjectName(QStringLiteral("addGroupButton"));
    connect(m_add, &QPushButton::clicked, this, &GroupListPage::_openAddGroupForm);
    row->addWidget(m_add);

    m_body = new core::ui::LoadView(
        groupLoadLook(theme::kIndigo, QStringLiteral("error_outline"), QStringLiteral("replay")), this);
    connect(m_body, &core::ui::LoadView::retryRequested, this, [this] {
        core::diag(QStringLiteral("Bouton Réessayer pressé"));
        fetchGroups();
    });
    core::ui::EmptyStateLook empty;
    empty.icon = QStringLiteral("group_off");
    empty.font = theme::font(theme::kPoppins, 16);
    empty.textColor = theme::kSecondaryText;
    QWidget* emptyView = core::ui::emptyStateView(
        empty, QStringLiteral("Aucun groupe enregistré pour le moment pour cette église."), nullptr, m_body);
    emptyView->setObjectName(QStringLiteral("emptyView"));
    m_body->setEmpty(emptyView);
    auto* scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* listContent = new QWidget;
    m_cards = new QVBoxLayout(listContent);
    m_cards->setContentsMargins(16, 16, 16, 16);
    m_cards->setSpacing(10);
    // This stretch must stay the last item of the layout: removeCards() leaves exactly one item
    // behind, and refresh() inserts the cards in front of it.
    m_cards->addStretch(1);
    scroll->setWidget(listContent);
    m_body->setContent(scroll);
    column->addWidget(m_body, 1);

    if (m_church.isLoading())
        core::diag(
            QStringLiteral("GroupListPage: église en chargement, la liste sera chargée à la mise à jour."));
    else
        fetchGroups();
    // Needed even after fetchGroups(), which returns without drawing when there is no church name.
    // It must come after m_add, m_body and m_cards are set, since refresh() uses them all.
    refresh();
}

bool GroupListPage::hasChurch() const
{
    return m_church.name().has_value();
}

// An equal church returns at once, so repeated rebuilds by the shell cost no request. A church
// still loading is stored and drawn but not fetched; the later call with the loaded one starts the
// request. For a church without a name, fetchGroups() does nothing and the refresh below updates
// the page.
void GroupListPage::setChurch(const core::SessionChurch& church)
{
    if (church == m_church)
        return;
    m_church = church;
    if (!church.isLoading())
        fetchGroups();
    refresh();
}

// Drops the old groups and error, shows the ring, then asks for the list. The name check comes
// first because the church name is dereferenced for the request.
void GroupListPage::fetchGroups()
{
    if (!hasChurch()) {
        core::diag(QStringLiteral("GroupListPage: pas d'église locale, aucun chargement."));
        return;
    }
    const quint64 ticket = m_load.start();
    m_errorMessage.reset();
    m_groups.clear();
    refresh();
    api::listeDesGroupes(
        *m_church.name(), this, [this, ticket](const core::Outcome<QList<ListedGroup>>& groups) {
            // An answer whose ticket is no longer accepted leaves the groups, the error and the
            // view untouched, so it cannot overwrite what another load put there.
            if (!m_load.finish(ticket))
                return;
            if (groups) {
                m_groups = groups.value();
                core::diag(QStringLiteral("Groupes chargés: ") + QString::number(m_groups.size()));
            } else {
                // Static, so the texts are built at the first failure and reused; they depend on
                // nothing in the page.
                static const core::FailureTexts texts =
                    groupFailureTexts(QStringLiteral("Erreur inconnue lors de la récupération."),
                                      groupStatusLine(), QStringLiteral("Erreur de connexion: "));
                m_errorMessage = texts.text(groups.problem());
            }
            if (m_errorMessage)
                core::diag(QStringLiteral("Erreur: ") + *m_errorMessage);
            refresh();
        });
}

QString GroupListPage::shownView() const
{
    return shownGroupView(m_body, QStringLiteral("list"));
}

// Picks one view from the members, in order: missing church, ring, failure, empty, cards. The
// early returns leave the old cards in their hidden layout; they are removed the next time the
// list itself is shown.
void GroupListPage::refresh()
{
    // "Ajouter un Groupe" waits for a real church.
    m_add->setEnabled(hasChurch());
    if (m_church.isMissing()) {
        m_body->showMissingChurch(kGroupNoChurch);
        return;
    }
    // A running deletion counts as loading, so the ring replaces the cards and their bins until
    // the answer arrives.
    if (showGroupState(m_body, m_load.isLoading() || m_deleting, m_errorMessage, QStringLiteral("Erreur: "),
                       m_groups.isEmpty()))
        return;
    // Without this, each refresh would add a second set of cards to those already there.
    removeCards(m_cards);
    for (int i = 0; i < m_groups.size(); ++i) {
        const ListedGroup& group = m_groups.at(i);
        QWidget* card = groupCard();
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(16, 10, 8, 10);
        auto* icon = new QLabel(card);
        icon->setPixmap(theme::iconPixmap(QStringLiteral("group"), 28, theme::kIndigo, devicePixelRatioF()));
        row->addWidget(icon);
        // A long name ends with "…" before the bin, which stays in the card.
        auto* name =
            core::ui::elidedLabel(group.nom.value_or(QStringLiteral("Nom inconnu")),
                                  theme::font(theme::kPoppins, 16, QFont::Medium), theme::kOnSurface, card);
        name->setObjectName(QStringLiteral("groupName"));
        row->addWidget(name, 1);
        // A group without an id cannot be deleted: its card offers no bin.
        if (group.deletable()) {
            auto* remove = core::ui::roundIconButton(QStringLiteral("delete_forever"), theme::kRed,
                                                     QStringLiteral("Supprimer ce groupe"), card);
            remove->setObjectName(QStringLiteral("deleteGroup"));
            // Told apart from the other cards' bins by the group it deletes.
            remove->setAccessibleDescription(group.nom.value_or(QString()));
            // The id and name are captured by value because the card and m_groups are replaced on
            // later refreshes, so a reference to `group` would dangle. Dereferencing the id relies
            // on deletable() having checked it.
            connect(remove, &QToolButton::clicked, this, [this, id = *group.id, nom = group.nom] {
                _deleteGroup(id, nom.value_or(QStringLiteral("ce groupe")));
            });
            row->addWidget(remove);
        }
        // Index i keeps the reply's order and pushes the stretch down: with three groups the cards
        // take 0, 1 and 2 and the stretch ends at 3.
        m_cards->insertWidget(i, card);
    }
    m_body->showContent();
}

// Asks for confirmation, then sends the deletion and hands the answer to `done`, which carries the
// callbacks for each result. Cancelling changes nothing on the page. A missing name arrives here
// as "ce groupe", so the question always has something to quote.
void GroupListPage::_deleteGroup(const QString& id, const QString& name)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .message =
            QStringLiteral("Voulez-vous vraiment supprimer le groupe \"") + name + QStringLiteral("\" ?"),
    });
    // The page may be destroyed while the confirmation is open; the guarded pointer then turns
    // null and the confirmed action stops before using it.
    QPointer<GroupListPage> self(this);
    core::ui::confirmThenRun(
        this, alert,
        [self, id](const core::ui::CloseConfirmation& close) {
            if (!self)
                return;
            // Set before the refresh, which reads it to show the ring. The old error is cleared
            // too, or it would come back once the flag falls.
            self->m_deleting = true;
            self->m_errorMessage.reset();
            self->refresh();
            const auto done = core::ui::closeAndReport<api::Saved>(
                close, {
                           .succeeded =
                               [self](const api::Saved& saved) {
                                   core::ui::showIconSnackBar(
                                       self, theme::kGreen400, QStringLiteral("check_circle_outline"),
                                       QStringLiteral("Succès: ") +
                                           saved.value_or(QStringLiteral("Groupe supprimé avec succès.")));
                                   // The page shows the reload's result, never an empty list meanwhile.
                                   self->fetchGroups();
                               },
                           .failureText =
                               [](const core::Problem& problem) {
                                   static const core::FailureTexts texts = [] {
                                       core::FailureTexts group = groupFailureTexts(
                                           QStringLiteral("Erreur inconnue lors de la suppression."),
                                           groupStatusWithBody(), QStringLiteral("Erreur de connexion: "));
                                       group.refusalLeadIn = QStringLiteral("Erreur: ");
                                       return group;
                                   }();
                                   return texts.text(problem);
                               },
                           .sayFailure =
                               [self](const QString& text, const core::Problem& problem) {
                                   const GroupFailureLook look = groupFormFailureLook(problem);
                                   core::ui::showIconSnackBar(self, look.colour, look.icon, text);
                               },
                           .reload = [self] { self->fetchGroups(); },
                           .unchanged = [self] { self->refresh(); },
                       });
            api::supprimeGroupe(id, self->m_church.name().value_or(QString()), self,
                                [self, done](const core::Outcome<api::Saved>& saved) {
                                    // The flag must fall before `done` runs, because its callbacks
                                    // refresh the page and would otherwise draw the ring again
                                    // with nothing left to end it.
                                    self->m_deleting = false;
                                    done(saved);
                                });
        },
        [] { core::diag(QStringLiteral("Suppression du groupe annulée.")); });
}

void GroupListPage::_openAddGroupForm()
{
    if (!hasChurch())
        return;
    QPointer<GroupListPage> self(this);
    // Passed both to the form and to the dialog's option for an uncertain write. It checks the
    // guarded pointer because it may run after the page is gone.
    const auto reload = [self] {
        if (self)
            self->fetchGroups();
    };
    auto* form = new GroupeRegistrationForm(*m_church.name(), reload);
    const QWidget* window = this->window();
    // The height limit is half the window but at least 260: a window 800 high gives 400, one 400
    // high gives 260. The minimum width is 560, or the window's width less 40 when that is
    // smaller: a window 500 wide gives 460.
    form->setMaximumSize(900, qMax(260, window->height() / 2));
    form->setMinimumWidth(qMin(560, window->width() - 40));
    core::ui::OverlayDialog::show(this, form, {.reloadAfterUncertainWrite = reload});
}

} // namespace youth
