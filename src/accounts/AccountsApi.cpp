/*
 * Turns account actions into backend requests and hands each decoded result to a callback as an
 * Outcome. Calls made for a page go through postFromPage, which drops the answer once the page is
 * no longer in place, while login and the statistics rely on a plain context object. A reply first
 * meets an envelope or object reader, then a small conversion to the type the caller asked for.
 * The statistics work differently: two replies are gathered in shared state, and neither is read
 * until both are there.
 */
#include "accounts/AccountsApi.h"

#include "accounts/InscriptionRules.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Encoding.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"

#include <algorithm>
#include <memory>

namespace accounts::api {

namespace {

// Chooses whether postFromPage writes the raw answer to the diagnostics: the two sign-up posts ask
// for Logged, the password recovery posts for Silent.
enum class AnswerLog { Silent, Logged };

// Posts a JSON body for `page`. With AnswerLog::Logged an answer's status and body go to the
// diagnostics first, even when the page has left since; `onReply` runs only while it is in place.
void postFromPage(QWidget* page, const QString& path, const QByteArray& body, AnswerLog log,
                  std::function<void(const core::Reply&)> onReply)
{
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json"}};
    // `page` is passed as the request's context as well as captured: the raw pointer in the lambda
    // holds only because no reply is delivered once that context is gone.
    core::app().backend->postJson(
        path, body, page,
        [page, log, onReply = std::move(onReply)](const core::Reply& reply) {
            // answered() is tested because a request that got no answer has no status or body to
            // print.
            if (log == AnswerLog::Logged && reply.answered()) {
                core::diag(QStringLiteral("Statut de la réponse: ") + core::statusText(reply));
                core::diag(QStringLiteral("Corps de la réponse: "), reply.body);
            }
            // A page may still exist and yet have left its route, which the context alone does not
            // catch. `onReply` is then not called at all, so nothing outside the page may wait for
            // it.
            if (!isInPlace(page))
                return;
            onReply(reply);
        },
        options);
}

// Judges the status first and the body second. A 201 with an empty body or with `[]` succeeds as
// an empty object, while a 200 with `{"success": false}` is handed to core::acceptance as not
// accepted.
core::Outcome<QJsonObject> readChurchCreation(const core::Reply& reply)
{
    // Must stay ahead of the line that dereferences `reply.status`, which has a value only when
    // the server answered.
    if (!reply.answered())
        return core::readBody(reply).problem();
    const int status = *reply.status;
    if (status >= 200 && status <= 299) {
        // A body that is not an object says nothing against the success.
        const core::Outcome<QJsonObject> object = core::readObject(reply, core::StatusCheck::Never);
        if (!object)
            return QJsonObject();
        // The endpoint's own flag: a `success` it gives must be true.
        const QJsonValue success = object.value().value(QStringLiteral("success"));
        // Undefined is not the same as null here: a missing `success` passes, whereas an explicit
        // null is a value given and has to get through isJsonTrue.
        return core::acceptance(reply, object.value(), core::isJsonTrue(success) || success.isUndefined());
    }
    // An empty body has no object to keep. The problem returned here has an empty body too, which
    // the church page tests to say that the reply was empty.
    if (reply.body.isEmpty())
        return core::readJson(reply).problem();
    // With After the body is judged before the status: a 500 carrying an HTML page comes out as
    // NotJson, a 400 carrying an object as a Status problem that keeps the object for its words.
    return core::readObject(reply, core::StatusCheck::After);
}

void postEnvelope(QWidget* page, const QString& path, const QByteArray& body, AnswerLog log,
                  Done<QJsonObject> done)
{
    // StatusCheck::Never leaves the status aside, so an envelope sent with a 400 is read just like
    // one sent with a 200.
    postFromPage(page, path, body, log, [done = std::move(done)](const core::Reply& reply) {
        done(core::readEnvelope(reply, core::StatusCheck::Never));
    });
}

// The text of an accepted envelope's `message`, when it is one.
core::Outcome<std::optional<QString>> envelopeMessage(const core::Outcome<QJsonObject>& envelope)
{
    // An accepted envelope without a usable `message` is still a success, with an empty optional;
    // only a problem means failure.
    return envelope.then([](const QJsonObject& answer) -> core::Outcome<std::optional<QString>> {
        return core::acceptedMessage(answer);
    });
}

void postForMessage(QWidget* page, const QString& path, const QByteArray& body,
                    Done<std::optional<QString>> done)
{
    postFromPage(page, path, body, AnswerLog::Silent, [done = std::move(done)](const core::Reply& reply) {
        done(envelopeMessage(core::readEnvelope(reply, core::StatusCheck::Never)));
    });
}

} // namespace

AdminSession AdminSession::fromJson(const QJsonObject& answer)
{
    // readText answers on two levels: a problem for a value of the wrong type, an empty optional
    // for an absent one. The second is flattened to an empty string, the first is kept.
    auto text = [&answer](const QString& key) -> core::Outcome<QString> {
        const core::Outcome<std::optional<QString>> value = core::readText(answer, key);
        if (!value)
            return value.problem();
        return value.value().value_or(QString());
    };
    // The id may come as a number or as text, so it goes through textForm: `12` and `"12"` both
    // give "12".
    auto id = [&answer]() -> core::Outcome<QString> {
        const QJsonValue value = answer.value(QStringLiteral("id_admin"));
        if (value.isNull() || value.isUndefined())
            return QString();
        const std::optional<QString> text = core::textForm(value);
        if (!text) {
            // textForm only says that there is no text form, so the Shape problem is built by hand
            // to match what readText reports for the other two values.
            core::Problem problem;
            problem.kind = core::ProblemKind::Shape;
            problem.description = QStringLiteral("id_admin n'a pas de forme texte");
            return problem;
        }
        return *text;
    };
    // The order must follow the members of AdminSession: all three have the same type, so two
    // swapped values would still compile.
    return {text(QStringLiteral("nom_eglise")), text(QStringLiteral("typeAdmin")), id()};
}

void login(const QString& login, const QString& password, QObject* context, Done<AdminSession> done)
{
    const core::Fields fields{
        {QStringLiteral("login"), login},
        {QStringLiteral("password"), password},
    };
    core::app().backend->postForm(
        QStringLiteral("connexion.php"), fields, context, [done = std::move(done)](const core::Reply& reply) {
            // Success here means only that the envelope was accepted. Each of the three values can
            // still hold its own problem, so the caller has to check them one by one.
            done(core::readEnvelope(reply).then([](const QJsonObject& answer) -> core::Outcome<AdminSession> {
                return AdminSession::fromJson(answer);
            }));
        });
}

void createAccount(QWidget* page, const NewAccount& account, Done<std::optional<QString>> done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("login"), account.login)
                                .add(QStringLiteral("email"), account.email)
                                .add(QStringLiteral("password"), account.password)
                                .toJson();
    postEnvelope(page, QStringLiteral("creation_compte_dovuduz.php"), body, AnswerLog::Logged,
                 [done = std::move(done)](const core::Outcome<QJsonObject>& envelope) {
                     done(envelope.then([](const QJsonObject& answer) {
                         return core::readText(answer, QStringLiteral("eglise"));
                     }));
                 });
}

void createChurch(QWidget* page, const NewChurch& church, Done<core::Accepted> done)
{
    // The account data of the first step is sent again along with the church. The count is wrapped
    // in a QJsonValue to travel as a JSON number, 250 and not "250".
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("login"), church.account.login)
                                .add(QStringLiteral("email"), church.account.email)
                                .add(QStringLiteral("password"), church.account.password)
                                .add(QStringLiteral("nom_eglise"), church.nomEglise)
                                .add(QStringLiteral("nombre_de_fidele"), QJsonValue(church.nombreDeFideles))
                                .add(QStringLiteral("contact"), church.contact)
                                .add(QStringLiteral("localisation"), church.localisation)
                                .toJson();
    postFromPage(page, QStringLiteral("finaliser_inscription.php"), body, AnswerLog::Logged,
                 [done = std::move(done)](const core::Reply& reply) {
                     done(core::accepted(readChurchCreation(reply)));
                 });
}

void requestPasswordReset(QWidget* page, const QString& email, Done<std::optional<QString>> done)
{
    const QByteArray body = core::JsonObjectWriter().add(QStringLiteral("email"), email).toJson();
    postForMessage(page, QStringLiteral("recuperation_mot_de_passe/request_password_reset.php"), body,
                   std::move(done));
}

void resetPassword(QWidget* page, const QString& email, const QString& token, const QString& password,
                   Done<std::optional<QString>> done)
{
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("email"), email)
                                .add(QStringLiteral("token"), token)
                                .add(QStringLiteral("password"), password)
                                .toJson();
    postForMessage(page, QStringLiteral("recuperation_mot_de_passe/reset_password.php"), body,
                   std::move(done));
}

// `12` and `"12"` both give 12, `-3` is raised to 0 and text that is no whole number falls back to
// 0. As kMaxFigure is a quarter of the qint64 limit, up to four figures can be added without
// overflow.
qint64 figureOf(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return 0;
    // A count is never below 0.
    return std::clamp<qint64>(core::intFromTextForm(value).value_or(0), 0, kMaxFigure);
}

// Cannot fail: an empty object gives three zeros. The total is kept as sent and is not recomputed
// from the other two counts.
StatisticTotals StatisticTotals::fromJson(const QJsonObject& data)
{
    return {.totalFideles = figureOf(data.value(QStringLiteral("total_fideles"))),
            .totalBaptises = figureOf(data.value(QStringLiteral("total_baptises"))),
            .totalNonBaptises = figureOf(data.value(QStringLiteral("total_non_baptises")))};
}

StatisticSplit StatisticSplit::fromJson(const QJsonObject& data)
{
    return {.hommes = figureOf(data.value(QStringLiteral("hommes"))),
            .femmes = figureOf(data.value(QStringLiteral("femmes"))),
            .enfants = figureOf(data.value(QStringLiteral("enfants")))};
}

// Each callback stores its reply and calls `settle`; the first finds the other slot empty and
// returns, the second goes on. The order of arrival therefore does not matter, and `done` runs
// once at most.
void fetchStatistics(const QString& churchName, QObject* context, std::function<bool()> wanted,
                     std::function<void(const Statistics&)> done)
{
    const QString statsPath = QStringLiteral("tableau_de_bord.php");
    const QString distributionPath = QStringLiteral("decompte.php");
    core::BackendClient* backend = core::app().backend;
    // The name is encoded here and the URL is built from an already encoded query; a raw `&` in a
    // church name would end the parameter early.
    const QByteArray query = "church_name=" + core::uriComponentEncode(churchName);
    // A filled slot means that the request came back, with or without an answer, so a failed
    // request does not leave the other one waiting.
    struct Pending {
        std::optional<core::Reply> stats;
        std::optional<core::Reply> distribution;
    };
    // Shared ownership is needed because both callbacks outlive this function, and each holds its
    // own copy of `settle` that must see the same two slots.
    auto pending = std::make_shared<Pending>();
    auto settle = [pending, wanted = std::move(wanted), done = std::move(done)] {
        // `wanted` is asked last, so it tells the state of things when the second reply arrives.
        // If it says no, `done` is never called.
        if (!pending->stats || !pending->distribution || !wanted())
            return;
        const core::Reply& stats = *pending->stats;
        const core::Reply& distribution = *pending->distribution;
        // One unanswered request fails both halves with the same problem and nothing is logged. If
        // both went unanswered, the problem of the totals request is the one told.
        for (const core::Reply* reply : {&stats, &distribution}) {
            if (!reply->answered()) {
                const core::Problem problem = core::readBody(*reply).problem();
                done({problem, problem});
                return;
            }
        }
        core::diag(QStringLiteral("Statistiques API - Code de statut: ") + core::statusText(stats) +
                       QStringLiteral(", Corps de la réponse: "),
                   stats.body);
        core::diag(QStringLiteral("Distribution API - Code de statut: ") + core::statusText(distribution) +
                       QStringLiteral(", Corps de la réponse: "),
                   distribution.body);
        // Each half is read on its own: totals that cannot be read leave the split usable, and the
        // other way round.
        done({core::readEnvelopeObject(stats).then(
                  [](const QJsonObject& data) -> core::Outcome<StatisticTotals> {
                      return StatisticTotals::fromJson(data);
                  }),
              core::readEnvelopeObject(distribution)
                  .then([](const QJsonObject& data) -> core::Outcome<StatisticSplit> {
                      return StatisticSplit::fromJson(data);
                  })});
    };
    backend->get(backend->urlWithEncodedQuery(statsPath, query), context,
                 [pending, settle](const core::Reply& reply) {
                     // Stored before `settle` runs; the other way round, the last reply would not
                     // be seen and the result would never be delivered.
                     pending->stats = reply;
                     settle();
                 });
    backend->get(backend->urlWithEncodedQuery(distributionPath, query), context,
                 [pending, settle](const core::Reply& reply) {
                     pending->distribution = reply;
                     settle();
                 });
}

} // namespace accounts::api
