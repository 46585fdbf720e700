/*
 * Fills a page with the pastors the server returns and narrows them as the user types. A load
 * takes a ticket, empties the lists and redraws; its answer refills the full list, from which the
 * filter derives the shown one. Typing works on the list in memory and sends no request. Drawing
 * goes through one method that picks between skeleton, failure, rows and empty message, so a
 * change of state has to be followed by a call to it.
 */
#include "national/ListePasteurs.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "national/CardListBody.h"
#include "national/MembreCard.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

ListePasteurs::ListePasteurs(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListePasteurs"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageBar(QStringLiteral("Liste des Pasteurs"), theme::kIndigo, false, this);
    m_filter = filterField(QStringLiteral("Rechercher un pasteur..."), bar);
    connect(m_filter, &QLineEdit::textChanged, this, &ListePasteurs::_filterPasteurs);
    bar->column()->addWidget(m_filter);
    column->addWidget(bar);
    m_body = new CardListBody(QStringLiteral("person_search"), QString(), this);
    m_body->setListName(QStringLiteral("Liste des Pasteurs"));
    connect(m_body, &CardListBody::retryRequested, this, &ListePasteurs::_fetchPasteursData);
    connect(m_body, &CardListBody::refreshRequested, this, &ListePasteurs::_fetchPasteursData);
    column->addWidget(m_body, 1);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut fires when the focus is in this page or one of its children, so another page in
    // the same window can have its own refresh key.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &ListePasteurs::_fetchPasteursData);
    // The first load starts from the event loop, after the constructor has returned. Since the
    // page is the timer's context, nothing runs if it is destroyed before that.
    QTimer::singleShot(0, this, &ListePasteurs::_fetchPasteursData);
}

void ListePasteurs::_fetchPasteursData()
{
    // Taken before showBody(), which asks isLoading() and so m_request. Each load keeps its own
    // ticket, captured by value below.
    const quint64 ticket = m_request.start();
    m_allPasteurs.clear();
    m_filteredPasteurs.clear();
    m_loadError.reset();
    showBody(false);
    // The first lambda is the test that answer() makes before it reads the reply: when
    // finish(ticket) returns false, the reply is dropped unread and the second lambda does not
    // run.
    api::listePasteurs(
        this, [this, ticket] { return m_request.finish(ticket); },
        [this](const core::Outcome<QList<Membre>>& pasteurs) {
            // Static, so the texts are built at the first answer and reused for later ones.
            static const core::FailureTexts texts = listReadFailureTexts({
                .statusError = QStringLiteral("Erreur du serveur lors de la récupération des fidèles: "),
                .noneFound = QStringLiteral("Aucun fidèle trouvé ou format de réponse invalide."),
                .connection = QStringLiteral(
                    "Votre connexion est inactive. Impossible de récupérer la liste des fidèles."),
                .protocol = QStringLiteral("Impossible de contacter le serveur pour la liste des fidèles."),
                .malformed = QStringLiteral("Réponse du serveur invalide pour la liste des fidèles."),
                .unexpected = QStringLiteral(
                    "Une erreur inattendue est survenue lors de la récupération des fidèles: "),
            });
            QString error;
            if (pasteurs)
                m_allPasteurs = pasteurs.value();
            else
                error = texts.text(pasteurs.problem());
            if (!error.isEmpty()) {
                core::diag(QStringLiteral("Erreur lors du chargement des pasteurs: ") + error);
                // The error's text form, without its first "Exception: ", is the message itself.
                const QString text = QStringLiteral("Erreur lors du chargement des pasteurs: ") + error;
                core::ui::showSnackbar(this, core::ui::plainSnackbar(text, theme::kRedAccent));
                m_loadError = text;
            }
            // Applies whatever was typed while the load ran. After a failure the full list is
            // still empty from the start of the load, so the result is empty too.
            _filterPasteurs();
            showBody(true);
            m_body->fadeIn();
        });
}

void ListePasteurs::_filterPasteurs()
{
    // Lower-cased once here because Membre::matches() expects it. An empty filter keeps everyone,
    // since every text contains the empty text.
    const QString text = m_filter->text().toLower();
    m_filteredPasteurs.clear();
    // std::as_const keeps the loop from detaching, and so copying, a list whose data is shared.
    for (const Membre& membre : std::as_const(m_allPasteurs)) {
        if (membre.matches(text))
            m_filteredPasteurs.append(membre);
    }
    // While a load runs the body is left alone; the answer filters again and redraws.
    if (!isLoading())
        showBody(false);
}

void ListePasteurs::showBody(bool animate)
{
    if (isLoading()) {
        m_body->showSkeleton();
        return;
    }
    // Tested before the lists: a failed load leaves them empty, and would otherwise read as a
    // country with no pastor registered.
    if (m_loadError) {
        m_body->showFailure(*m_loadError);
        return;
    }
    if (!m_filteredPasteurs.isEmpty()) {
        // Cards are made as they come into view: a country has hundreds of pastors.
        const QList<Membre> shown = m_filteredPasteurs;
        // The row function holds its own copy of the list, because the next keystroke clears
        // m_filteredPasteurs while rows may still be asked for. The copy shares its data, so it
        // costs little.
        m_body->showRows(
            int(shown.size()),
            [shown](int row) {
                const Membre& membre = shown.at(row);
                MembreCardContent content;
                content.name = membre.displayName;
                content.post = membre.profession;
                content.details = {{QStringLiteral("phone"), membre.telephone},
                                   {QStringLiteral("home"), membre.domicile}};
                // With no photo, content.photo stays unset and membreCard() leaves the avatar as
                // it was made.
                if (!membre.photo.isEmpty())
                    content.photo = core::app().backend->mediaUrl(membre.photo);
                return membreCard(content, nullptr);
            },
            animate);
        return;
    }
    // The text as typed, not lower-cased, so that the message quotes the user's own spelling.
    const QString filter = m_filter->text();
    m_body->showEmpty(filter.isEmpty()
                          ? QStringLiteral("Aucun pasteur n'est enregistré.")
                          : QStringLiteral("Aucun pasteur trouvé pour \"") + filter + QStringLiteral("\"."));
}

} // namespace national
