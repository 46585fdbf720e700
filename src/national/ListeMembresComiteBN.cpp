/*
 * Shows the committee of one church at a time, with a church picker and a text filter above a list
 * of cards. Loading runs in two stages: _initializePageData gets the church names and picks one,
 * then _fetchData gets that church's members, _filterMembres narrows them and showBody draws the
 * result. Each stage takes its own ticket, which its reply must hand back before it may change the
 * screen. showBody decides from the fields alone, so a method sets those first and calls it
 * afterwards.
 */
#include "national/ListeMembresComiteBN.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "national/CardListBody.h"
#include "national/ChurchArea.h"
#include "national/ChurchNames.h"
#include "national/ChurchPicker.h"
#include "national/MembreCard.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

// m_isLoadingEglises starts out true, so showBody(false) at the end draws the skeleton before any
// request has gone out.
ListeMembresComiteBN::ListeMembresComiteBN(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeMembresComiteBN"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ChurchBar churchRow = churchBar(
        5, [this](const QString& name) { chooseChurch(name); }, this);
    PageBar* bar = churchRow.bar;
    m_churchArea = churchRow.area;
    m_picker = m_churchArea->picker();
    m_filter = filterField(QStringLiteral("Rechercher..."), bar);
    connect(m_filter, &QLineEdit::textChanged, this, &ListeMembresComiteBN::_filterMembres);
    bar->titleRow()->insertWidget(1, m_filter, 6);
    column->addWidget(bar);

    m_body = new CardListBody(QStringLiteral("people"), QString(), this);
    m_body->setListName(QStringLiteral("Membres du comité"));
    // Retry repeats the stage that failed: a church error, or no picked church, goes back to the
    // list of names, while a member error asks again for the same church.
    connect(m_body, &CardListBody::retryRequested, this, [this] {
        if (m_errorMessage || !m_selectedEglise)
            _initializePageData();
        else
            _fetchData(*m_selectedEglise);
    });
    connect(m_body, &CardListBody::refreshRequested, this, &ListeMembresComiteBN::refreshAction);
    column->addWidget(m_body, 1);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // F5 reacts while the focus is in this screen or one of its children, so it does not clash
    // with the same key on another screen of the window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &ListeMembresComiteBN::refreshAction);

    showChurchArea();
    showBody(false);
    // The first load waits for the event loop and so starts after the constructor has returned. Qt
    // drops the call if the screen is destroyed before that.
    QTimer::singleShot(0, this, &ListeMembresComiteBN::_initializePageData);
}

void ListeMembresComiteBN::refreshAction()
{
    if (m_selectedEglise)
        _fetchData(*m_selectedEglise);
    else
        _initializePageData();
}

void ListeMembresComiteBN::_initializePageData()
{
    const std::optional<QString> sessionChurch = core::SessionChurch::current().sessionText();
    m_isLoadingEglises = true;
    m_errorMessage.reset();
    // A member load still running belongs to the church picked so far, and the names about to
    // arrive may lead to another one.
    m_members.cancel();
    showChurchArea();
    showBody(false);
    const quint64 ticket = m_churches.start();
    loadChurchNames(
        this, committeeChurchTexts(),
        [this, ticket, sessionChurch](const std::optional<QStringList>& names, const QString& error) {
            // A rejected ticket leaves before any field is touched, so the loading flag stays as
            // the newer request set it.
            if (!m_churches.finish(ticket))
                return;
            m_isLoadingEglises = false;
            if (!names) {
                m_errorMessage = error;
                m_allMembres.clear();
                m_filteredMembres.clear();
                core::diag(QStringLiteral("Erreur lors du chargement des églises pour comité: ") + error);
            } else {
                m_eglises = *names;
                m_selectedEglise = pickChurch(m_eglises, sessionChurch);
                m_picker->setChurches(m_eglises, m_selectedEglise);
                if (m_selectedEglise) {
                    // The church area leaves its loading state here. The body is left to
                    // _fetchData, which puts up a skeleton of its own, hence the early return.
                    showChurchArea();
                    _fetchData(*m_selectedEglise);
                    return;
                }
                m_allMembres.clear();
                m_filteredMembres.clear();
            }
            showChurchArea();
            showBody(true);
            m_body->fadeIn();
        });
}

void ListeMembresComiteBN::chooseChurch(const QString& name)
{
    m_selectedEglise = name;
    m_picker->setChurches(m_eglises, m_selectedEglise);
    _fetchData(name);
}

// The previous members are cleared before the request, so they are not listed under the new
// church. The filter text stays and is applied to the new list when it arrives.
void ListeMembresComiteBN::_fetchData(const QString& nomEglise)
{
    const quint64 ticket = m_members.start();
    m_memberError.reset();
    m_allMembres.clear();
    m_filteredMembres.clear();
    showBody(false);
    // The reply handler keeps a copy of nomEglise: the argument can refer to m_selectedEglise,
    // which may name another church by the time the reply comes.
    api::comiteLocal(
        nomEglise, this, [this, ticket] { return m_members.finish(ticket); },
        [this, nomEglise](const core::Outcome<QList<MembreComiteLocal>>& membres) {
            QString error;
            if (membres) {
                m_allMembres = membres.value();
            } else {
                error = memberLoadError(
                    membres.problem(),
                    QStringLiteral("Erreur lors du décodage des données des membres du comité du serveur."));
            }
            if (!error.isEmpty()) {
                core::diag(QStringLiteral("Erreur lors du chargement des membres pour ") + nomEglise +
                           QStringLiteral(": ") + error);
                const QString text = QStringLiteral("Erreur lors du chargement des membres pour ") +
                                     nomEglise + QStringLiteral(": ") + withoutFirstException(error);
                core::ui::showSnackbar(this, core::ui::plainSnackbar(text, theme::kRedAccent));
                m_memberError = text;
                m_allMembres.clear();
            }
            m_filteredMembres = m_allMembres;
            _filterMembres();
            showBody(true);
            m_body->fadeIn();
        });
}

// Keeps the members whose name or post contains the typed text, ignoring case but not accents:
// "TRÉ" finds "Trésorier", "tre" does not. An empty text is contained in every string, so it keeps
// the whole list.
void ListeMembresComiteBN::_filterMembres()
{
    const QString text = m_filter->text().toLower();
    m_filteredMembres.clear();
    for (const MembreComiteLocal& membre : std::as_const(m_allMembres)) {
        if (membre.nom_prenom.toLower().contains(text) || membre.poste.toLower().contains(text))
            m_filteredMembres.append(membre);
    }
    // During a load the skeleton stays up; the reply handler runs this filter again with the text
    // typed by then.
    if (!isLoading())
        showBody(false);
}

void ListeMembresComiteBN::showChurchArea()
{
    m_churchArea->showState(m_isLoadingEglises, m_errorMessage, m_eglises.isEmpty());
}

QString ListeMembresComiteBN::churchArea() const
{
    return m_churchArea->text();
}

// The order of the tests sets which state wins: loading, then a church error, then a member error,
// then cards, and last an empty message.
void ListeMembresComiteBN::showBody(bool animate)
{
    if (isLoading()) {
        m_body->showSkeleton();
        return;
    }
    if (m_errorMessage) {
        m_body->showFailure(QStringLiteral("Erreur de chargement des églises: ") + *m_errorMessage);
        return;
    }
    if (m_memberError) {
        m_body->showFailure(*m_memberError);
        return;
    }
    if (m_selectedEglise && !m_filteredMembres.isEmpty()) {
        QList<QWidget*> cards;
        for (const MembreComiteLocal& membre : std::as_const(m_filteredMembres)) {
            MembreCardContent content;
            content.name = membre.nom_prenom;
            content.post = membre.poste;
            if (!membre.photo_path.isEmpty())
                content.photo = core::app().backend->mediaUrl(membre.photo_path);
            cards.append(membreCard(content, nullptr));
        }
        m_body->showCards(cards, animate);
        return;
    }
    const QString filter = m_filter->text();
    // The missing church has to be tested first, because both other messages dereference
    // m_selectedEglise.
    if (!m_selectedEglise)
        m_body->showEmpty(QStringLiteral("Veuillez sélectionner une église."));
    else if (!filter.isEmpty())
        m_body->showEmpty(QStringLiteral("Aucun membre trouvé pour \"") + filter +
                          QStringLiteral("\" dans ") + *m_selectedEglise + QStringLiteral("."));
    else
        m_body->showEmpty(QStringLiteral("Aucun membre du comité n'est enregistré pour l'église \"") +
                          *m_selectedEglise + QStringLiteral("\"."));
}

} // namespace national
