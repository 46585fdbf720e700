#include "national/ListePasteurs.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "national/CardListBody.h"
#include "national/MembreCard.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"
#include "national/ParallelRead.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

Membre Membre::fromJson(const QJsonObject& object)
{
    core::diag(QStringLiteral("JSON reçu par fromJson (Membre): ") +
               QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    Membre membre;
    membre.id = membreId(object.value(QStringLiteral("id_fidele")),
                         QStringLiteral("Champ 'id_fidele' absent ou nul dans le JSON: "), object);
    membre.photo = core::optText(object, QStringLiteral("photo")).value_or(QString());
    if (membre.photo.isEmpty())
        core::diag(
            QStringLiteral("Avertissement: photo est vide pour ce membre. Utilisation d'une chaîne vide."));
    const QJsonValue nom = object.value(QStringLiteral("nom"));
    const QJsonValue prenom = object.value(QStringLiteral("prenom"));
    const bool hasNom = !nom.isUndefined() && !nom.isNull();
    const bool hasPrenom = !prenom.isUndefined() && !prenom.isNull();
    if (hasNom && hasPrenom)
        membre.displayName = core::textForm(nom).value_or(QString()) + QStringLiteral(" ") +
                             core::textForm(prenom).value_or(QString());
    else if (hasNom)
        membre.displayName = *core::optText(object, QStringLiteral("nom"));
    else if (hasPrenom)
        membre.displayName = *core::optText(object, QStringLiteral("prenom"));
    else
        membre.displayName = QStringLiteral("Nom Inconnu");
    membre.profession =
        core::optText(object, QStringLiteral("profession")).value_or(QStringLiteral("Profession Inconnue"));
    membre.telephone = core::optText(object, QStringLiteral("telephone")).value_or(QStringLiteral("N/A"));
    membre.domicile = core::optText(object, QStringLiteral("domicile")).value_or(QStringLiteral("N/A"));
    return membre;
}

bool Membre::matches(const QString& lowerFilter) const
{
    return displayName.toLower().contains(lowerFilter) || profession.toLower().contains(lowerFilter) ||
           telephone.toLower().contains(lowerFilter) || domicile.toLower().contains(lowerFilter);
}

ListePasteurs::ListePasteurs(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListePasteurs"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageBar(QStringLiteral("Liste des Pasteurs"), kIndigo, false, this);
    m_filter = filterField(QStringLiteral("Rechercher un pasteur..."), bar);
    connect(m_filter, &QLineEdit::textChanged, this, &ListePasteurs::_filterPasteurs);
    bar->column()->addWidget(m_filter);
    column->addWidget(bar);
    m_body = new CardListBody(QStringLiteral("person_search"), QString(), this);
    connect(m_body, &CardListBody::retryRequested, this, &ListePasteurs::_fetchPasteursData);
    connect(m_body, &CardListBody::refreshRequested, this, &ListePasteurs::_fetchPasteursData);
    column->addWidget(m_body, 1);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &ListePasteurs::_fetchPasteursData);
    QTimer::singleShot(0, this, &ListePasteurs::_fetchPasteursData);
}

void ListePasteurs::_fetchPasteursData()
{
    const quint64 ticket = m_request.start();
    m_allPasteurs.clear();
    m_filteredPasteurs.clear();
    m_loadError.reset();
    showBody(false);
    api::listePasteurs(this, [this, ticket](const core::Reply& reply) {
        if (!m_request.finish(ticket))
            return;
        core::diag(QStringLiteral("Appel API pour tous les fidèles: ") + reply.url.toString());
        const QString unexpected =
            QStringLiteral("Une erreur inattendue est survenue lors de la récupération des fidèles: ");
        QString error;
        if (!reply.answered()) {
            if (reply.failure == core::Failure::Connection)
                error = QStringLiteral(
                    "Votre connexion est inactive. Impossible de récupérer la liste des fidèles.");
            else if (reply.failure == core::Failure::Protocol)
                error = QStringLiteral("Impossible de contacter le serveur pour la liste des fidèles.");
            else
                error = unexpected + transportText(core::readBody(reply).problem());
        } else {
            core::diag(QStringLiteral("Statut de la réponse API Fidèles: ") + core::statusText(reply));
            if (*reply.status != 200) {
                error =
                    unexpected +
                    exceptionText(QStringLiteral("Erreur du serveur lors de la récupération des fidèles: ") +
                                  core::statusText(reply));
            } else {
                core::diag(QStringLiteral("Corps de la réponse API Fidèles: "), reply.body);
                try {
                    const QJsonObject object = core::parseJsonObject(reply.body);
                    const QJsonValue data = object.value(QStringLiteral("data"));
                    if (core::isJsonTrue(object.value(QStringLiteral("success"))) && data.isArray()) {
                        const QList<Membre> pasteurs = readInParallel<Membre>(
                            data.toArray(), [](const QJsonValue& element) -> std::optional<Membre> {
                                if (!element.isObject())
                                    throw core::DecodeError(
                                        QStringLiteral("un fidèle n'est pas un objet JSON"));
                                Membre membre = Membre::fromJson(element.toObject());
                                if (membre.profession.toLower() != QLatin1String("pasteur"))
                                    return std::nullopt;
                                return membre;
                            });
                        m_allPasteurs = pasteurs;
                        core::diag(QStringLiteral("Nombre de pasteurs récupérés : ") +
                                   QString::number(pasteurs.size()));
                    } else {
                        error = unexpected +
                                exceptionText(core::textForm(object.value(QStringLiteral("message")))
                                                  .value_or(QStringLiteral(
                                                      "Aucun fidèle trouvé ou format de réponse invalide.")));
                    }
                } catch (const core::FormatError&) {
                    error = QStringLiteral("Réponse du serveur invalide pour la liste des fidèles.");
                } catch (const core::Error& failure) {
                    error = unexpected + failure.detail();
                }
            }
        }
        if (!error.isEmpty()) {
            core::diag(QStringLiteral("Erreur lors du chargement des pasteurs: ") + error);
            // The error's text form, without its first "Exception: ", is the message itself.
            const QString text = QStringLiteral("Erreur lors du chargement des pasteurs: ") + error;
            core::ui::Snackbar snackbar;
            snackbar.message = text;
            snackbar.background = theme::kRedAccent;
            if (auto* host = core::ui::SnackbarHost::of(this))
                host->show(snackbar);
            m_loadError = text;
        }
        _filterPasteurs();
        showBody(true);
        m_body->fadeIn();
    });
}

void ListePasteurs::_filterPasteurs()
{
    const QString text = m_filter->text().toLower();
    m_filteredPasteurs.clear();
    for (const Membre& membre : std::as_const(m_allPasteurs)) {
        if (membre.matches(text))
            m_filteredPasteurs.append(membre);
    }
    if (!isLoading())
        showBody(false);
}

void ListePasteurs::showBody(bool animate)
{
    if (isLoading()) {
        m_body->showSkeleton();
        return;
    }
    if (m_loadError) {
        m_body->showFailure(*m_loadError);
        return;
    }
    if (!m_filteredPasteurs.isEmpty()) {
        // Cards are made as they come into view: a country has hundreds of pastors.
        const QList<Membre> shown = m_filteredPasteurs;
        m_body->showRows(
            int(shown.size()),
            [shown](int row) {
                const Membre& membre = shown.at(row);
                MembreCardContent content;
                content.name = membre.displayName;
                content.post = membre.profession;
                content.details = {{QStringLiteral("phone"), membre.telephone},
                                   {QStringLiteral("home"), membre.domicile}};
                if (!membre.photo.isEmpty())
                    content.photo = core::app().backend->mediaUrl(membre.photo);
                return membreCard(content, nullptr);
            },
            animate);
        return;
    }
    const QString filter = m_filter->text();
    m_body->showEmpty(filter.isEmpty()
                          ? QStringLiteral("Aucun pasteur n'est enregistré.")
                          : QStringLiteral("Aucun pasteur trouvé pour \"") + filter + QStringLiteral("\"."));
}

} // namespace national
