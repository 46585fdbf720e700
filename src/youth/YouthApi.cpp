#include "youth/YouthApi.h"

#include "core/AppContext.h"
#include "core/backend/Encoding.h"
#include "core/backend/Json.h"

#include <QJsonArray>

namespace youth::api {

namespace {

core::BackendClient& backend()
{
    return *core::app().backend;
}

QUrl churchUrl(const QString& path, const QString& key, const QString& church)
{
    return backend().urlWithEncodedQuery(path, key.toUtf8() + '=' + core::uriComponentEncode(church));
}

} // namespace

std::optional<QUrl> jeunePhotoUrl(const QString& photo)
{
    if (photo.isEmpty())
        return std::nullopt;
    const QUrl absolute(photo);
    if (absolute.isValid() && !absolute.scheme().isEmpty())
        return backend().mediaUrl(photo);
    return backend().mediaUrl(QStringLiteral("YULMARO/photo_jeune/") + photo);
}

void dashboardData(const QString& church, QObject* context, Done done, QUrl* url)
{
    const QUrl address = churchUrl(QStringLiteral("YULMARO/get_yulmaro_dashboard_data.php"),
                                   QStringLiteral("church_name"), church);
    if (url)
        *url = address;
    backend().get(address, context, std::move(done));
}

void listeJeunes(const QString& church, QObject* context, Done done)
{
    backend().postForm(QStringLiteral("YULMARO/Liste_jeunes.php"),
                       {{QStringLiteral("eglise_locale"), church}}, context, std::move(done));
}

void supprimerJeune(const QString& idJeune, QObject* context, Done done)
{
    backend().postForm(QStringLiteral("YULMARO/Supprimer_jeune.php"), {{QStringLiteral("id_jeune"), idJeune}},
                       context, std::move(done));
}

void saisieJeune(const core::Fields& fields, const QList<core::FilePart>& photo, QObject* context, Done done)
{
    backend().postMultipart(QStringLiteral("YULMARO/Saisie_jeune.php"), fields, photo, context,
                            std::move(done));
}

void modifierJeune(const core::Fields& fields, const QList<core::FilePart>& photo, QObject* context,
                   Done done)
{
    backend().postMultipart(QStringLiteral("YULMARO/Modifier_jeune.php"), fields, photo, context,
                            std::move(done));
}

QUrl listeDesGroupesUrl(const QString& church)
{
    return churchUrl(QStringLiteral("YULMARO/liste_des_groupes.php"), QStringLiteral("eglise_locale"),
                     church);
}

QUrl listeJeunesParGroupeUrl(const QString& church)
{
    return churchUrl(QStringLiteral("YULMARO/liste_jeunes_par_groupe.php"), QStringLiteral("eglise_locale"),
                     church);
}

QUrl listeTousLesJeunesUrl(const QString& church)
{
    return churchUrl(QStringLiteral("YULMARO/liste_tous_les_jeunes.php"), QStringLiteral("eglise_locale"),
                     church);
}

void get(const QUrl& url, QObject* context, Done done)
{
    backend().get(url, context, std::move(done));
}

void supprimeGroupe(const QString& idGroupe, const QString& church, QObject* context, Done done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("ID_GROUPE"), idGroupe)
                                .add(QStringLiteral("eglise_locale"), church)
                                .toJson();
    backend().postJson(QStringLiteral("YULMARO/supprimeGroupe.php"), body, context, std::move(done));
}

void creationGroupe(const QString& nom, const QString& church, QObject* context, Done done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("nom"), nom)
                                .add(QStringLiteral("eglise_locale"), church)
                                .toJson();
    backend().postJson(QStringLiteral("YULMARO/creation_groupe.php"), body, context, std::move(done));
}

void supprimerJeuneDuGroupe(qint64 idJeune, qint64 idJeuneParGroupe, QObject* context, Done done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("id_jeune"), idJeune)
                                .add(QStringLiteral("id_jeune_par_groupe"), idJeuneParGroupe)
                                .toJson();
    backend().postJson(QStringLiteral("YULMARO/supprimer_jeune_du_groupe.php"), body, context,
                       std::move(done));
}

void affecterJeunes(const QStringList& ids, const QString& groupName, const QString& church, QObject* context,
                    Done done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("selected_youth_ids"), QJsonArray::fromStringList(ids))
                                .add(QStringLiteral("group_name"), groupName)
                                .add(QStringLiteral("eglise_locale"), church)
                                .toJson();
    backend().postJson(QStringLiteral("YULMARO/affecter_jeunes_aux_groupes.php"), body, context,
                       std::move(done));
}

} // namespace youth::api
