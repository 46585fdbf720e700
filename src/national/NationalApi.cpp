#include "national/NationalApi.h"

#include "core/AppContext.h"

namespace national::api {

namespace {

core::BackendClient& backend()
{
    return *core::app().backend;
}

void getPath(const QString& path, const core::Fields& query, QObject* context, Done done)
{
    backend().get(backend().url(path, query), context, std::move(done));
}

} // namespace

void tableauDeBordBn(const QString& churchName, const QString& typeAdmin, QObject* context, Done done)
{
    getPath(QStringLiteral("BN/tableau_de_bord_bn.php"),
            {{QStringLiteral("church_name"), churchName}, {QStringLiteral("typeAdmin"), typeAdmin}}, context,
            std::move(done));
}

void dashboardDataYulmaro(QObject* context, Done done)
{
    getPath(QStringLiteral("get_dashboard_data_YULMARO.php"), {}, context, std::move(done));
}

void effectifsFidelesParEglise(QObject* context, Done done)
{
    getPath(QStringLiteral("BN/efectif_des_eglise_ppar_eglise.php"), {}, context, std::move(done));
}

void effectifsJeunesParEglise(QObject* context, Done done)
{
    getPath(QStringLiteral("BN_YULMARO/efectif_des_jeunes_par_eglise.php"), {}, context, std::move(done));
}

void getEglises(QObject* context, Done done)
{
    getPath(QStringLiteral("BN/getEglises.php"), {}, context, std::move(done));
}

void listeFideles(const QString& nomEglise, const QString& typeAdmin, QObject* context, Done done)
{
    getPath(QStringLiteral("BN/listeFidelesBN.php"),
            {{QStringLiteral("nom_eglise"), nomEglise}, {QStringLiteral("typeAdmin"), typeAdmin}}, context,
            std::move(done));
}

void listeJeunes(const QString& nomEglise, const QString& typeAdmin, QObject* context, Done done)
{
    getPath(QStringLiteral("BN_YULMARO/listeJeunesBN.php"),
            {{QStringLiteral("nom_eglise"), nomEglise}, {QStringLiteral("typeAdmin"), typeAdmin}}, context,
            std::move(done));
}

void comiteLocal(const QString& nomEglise, QObject* context, Done done)
{
    getPath(QStringLiteral("liste_des_membre_comite.php"), {{QStringLiteral("nom_eglise"), nomEglise}},
            context, std::move(done));
}

void effectifsCulte(const QString& egliseLocale, const QString& day, QObject* context, Done done)
{
    core::Fields fields{{QStringLiteral("eglise_locale"), egliseLocale}};
    if (!day.isEmpty())
        fields += {{QStringLiteral("startDate"), day}, {QStringLiteral("endDate"), day}};
    backend().postForm(QStringLiteral("BN/liste_effectifs_culteBN.php"), fields, context, std::move(done));
}

void listePasteurs(QObject* context, Done done)
{
    getPath(QStringLiteral("BN/liste_des_pasteurs.php"), {}, context, std::move(done));
}

void rechercheFidele(const QString& nom, QObject* context, Done done)
{
    backend().get(backend().urlWithEncodedQuery(QStringLiteral("rechercheFidele.php"),
                                                "nom=" + core::uriComponentEncode(nom)),
                  context, std::move(done));
}

void recherchePasteur(const QString& nom, QObject* context, Done done)
{
    backend().get(backend().urlWithEncodedQuery(QStringLiteral("recherchePasteur.php"),
                                                "nom=" + core::uriComponentEncode(nom)),
                  context, std::move(done));
}

void listeMembresBureau(Bureau bureau, QObject* context, Done done)
{
    getPath(bureau == Bureau::Ulmaro ? QStringLiteral("BN/liste_membre_bureau_BN.php")
                                     : QStringLiteral("BN_YULMARO/liste_membre_bureau_BN_YULMARO.php"),
            {}, context, std::move(done));
}

void supprimerMembreBureau(Bureau bureau, qint64 id, QObject* context, Done done)
{
    backend().getWrite(bureau == Bureau::Ulmaro
                           ? QStringLiteral("BN/supprimeMembreBureauBN.php")
                           : QStringLiteral("BN_YULMARO/supprimeMembreBureauBN_YULMARO.php"),
                       {{QStringLiteral("id"), QString::number(id)}}, context, std::move(done));
}

void saisieMembreBureau(Bureau bureau, const QString& nomPrenom, const QString& poste,
                        const QList<core::FilePart>& photo, QObject* context, Done done)
{
    backend().postMultipart(bureau == Bureau::Ulmaro ? QStringLiteral("BN/saisie_membre_comite.php")
                                                     : QStringLiteral("BN_YULMARO/saisie_membre_bureau.php"),
                            {{QStringLiteral("nom_prenom"), nomPrenom}, {QStringLiteral("poste"), poste}},
                            photo, context, std::move(done));
}

QString photoFolder(Bureau bureau)
{
    return bureau == Bureau::Ulmaro ? QStringLiteral("BN/photo_membre_comite/")
                                    : QStringLiteral("BN_YULMARO/photo_membre_bureau/");
}

} // namespace national::api
