#include "members/CelluleDataSource.h"
#include "members/FideleData.h"
#include "members/FidelePhoto.h"
#include "members/FidelesApi.h"
#include "members/FidelesTableModel.h"
#include "members/FormValidators.h"
#include "members/VisiteurDataSource.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"
#include "support/Images.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QTextDocument>
#include <QtTest>

using members::FideleData;
using standin::ScriptedReply;

namespace {

const QString kList = QStringLiteral("listeFideles.php");
const QString kDelete = QStringLiteral("supprimeFidele.php");

// Text that does not parse, or that is not an object, gives an empty object here: a slip in a
// literal shows up as absent fields, not as a parse error.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Runs one load against the stand-in and returns what it gave.
members::FidelesLoad load(const QString& church, const std::optional<QString>& type)
{
    // The callback writes to a local by reference, so neither it nor this context is meant to
    // outlive the call.
    QObject context;
    std::optional<members::FidelesLoad> result;
    members::fetchFideles(church, type, &context, [&](const members::FidelesLoad& l) { result = l; });
    // qWaitFor() runs the event loop, which lets the reply arrive on this thread, and returns as
    // soon as the predicate holds. After five seconds the load counts as failed with "no answer",
    // so the calling test fails on a comparison and does not hang.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000))
        return {{}, core::AppError(QStringLiteral("no answer"))};
    return *result;
}

// Runs one deletion to its end. An empty result means the deletion was confirmed; otherwise the
// error carries the reason alone, which is what the rows of deleteReplies_data() spell out.
std::optional<core::AppError> remove(const QString& id)
{
    QObject context;
    bool done = false;
    std::optional<core::AppError> error;
    members::deleteFidele(id, &context, [&](const core::Outcome<core::Accepted>& outcome) {
        // The reason, without the list's own opening words.
        static const QString opening = QStringLiteral("Erreur lors de la suppression: ");
        // With the opening removed, "Erreur lors de la suppression: Non" becomes "Non". A text
        // that does not start with it is kept whole.
        if (!outcome) {
            const QString text = members::deleteFideleFailureText(outcome.problem());
            error = core::AppError(text.startsWith(opening) ? text.mid(opening.size()) : text);
        }
        // Set on success as well as on failure: an empty error already means success, so it could
        // not also show that the callback has run.
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return core::AppError(QStringLiteral("no answer"));
    return error;
}

// A complete set of form fields for one member. The phone is deliberately a null text, which
// standinStoresAPhotoUnderAGeneratedName() expects back as an empty one.
core::Fields memberFields(const QString& church)
{
    return {{QStringLiteral("nom"), QStringLiteral("KOFFI")},
            {QStringLiteral("prenom"), QStringLiteral("Serge")},
            {QStringLiteral("profession"), QStringLiteral("Chauffeur")},
            {QStringLiteral("eglise_locale"), church},
            {QStringLiteral("telephone"), QString()},
            {QStringLiteral("domicile"), QStringLiteral("Abobo")},
            {QStringLiteral("responsabilite"), QStringLiteral("Membre")},
            {QStringLiteral("baptise"), QStringLiteral("Oui")},
            {QStringLiteral("civilite"), QStringLiteral("Homme")}};
}

// Posts a form directly through the backend client, without the members functions, so a test can
// choose the files and headers itself. On a timeout it returns a default Reply; callers read the
// status with value_or(0), so a missing status shows as 0 in the comparison.
core::Reply post(core::BackendClient& backend, const QString& path, const core::Fields& fields,
                 const QList<core::FilePart>& files, const core::RequestOptions& options = {})
{
    QObject context;
    std::optional<core::Reply> reply;
    backend.postMultipart(
        path, fields, files, &context, [&](const core::Reply& r) { reply = r; }, options);
    // A photo of megabytes takes what a busy machine gives it to go out and be read: the wait is for
    // the reply, and its bound only stops a test that hangs.
    if (!QTest::qWaitFor([&] { return reply.has_value(); }, 120000))
        return {};
    return *reply;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a "_data" twin once per row of that
// twin's table. The names and types given to QFETCH must match the addColumn calls exactly, or the
// test aborts at run time.
class MembersServiceTest : public QObject {
    Q_OBJECT
private slots:
    // --- the record ---

    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        // In the two text columns QString() stands for a field that must be unset, while "" stands
        // for one that must be set and empty. The last row uses both.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("nom");
        QTest::newRow("id as number") << QByteArray(R"({"ID_FIDELE":7,"nom":"YAO"})") << "7"
                                      << "YAO";
        QTest::newRow("id as text") << QByteArray(R"({"ID_FIDELE":"7","nom":"YAO"})") << "7"
                                    << "YAO";
        // A real without a fraction has to come out as "12", not "12.0".
        QTest::newRow("id as real with an integral value")
            << QByteArray(R"({"ID_FIDELE":12.0})") << "12" << QString();
        // A JSON null is read as an absent id, and the unknown "age" is skipped even though its
        // value is a number.
        QTest::newRow("id null, unknown keys ignored")
            << QByteArray(R"({"ID_FIDELE":null,"age":40,"nom":""})") << QString() << "";
    }

    void fromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, id);
        QFETCH(QString, nom);
        const FideleData fidele = FideleData::fromJson(object(json));
        // Presence is compared before the value, so the optional is dereferenced only when it is
        // known to be set.
        QCOMPARE(fidele.id.has_value(), !id.isNull());
        if (!id.isNull())
            QCOMPARE(*fidele.id, id);
        QCOMPARE(fidele.nom.has_value(), !nom.isNull());
        if (!nom.isNull())
            QCOMPARE(*fidele.nom, nom);
        // No row contains these keys, so a value here would mean that one field had been read into
        // another.
        QVERIFY(!fidele.prenom && !fidele.telephone && !fidele.photo && !fidele.civilite);
    }

    void fromJsonRefusesAFieldOfAnotherType()
    {
        // Only the id may be a number: ID_FIDELE 1 is accepted in this record, and it is the
        // numeric phone that has to raise the error.
        QVERIFY_THROWS_EXCEPTION(core::DecodeError,
                                 FideleData::fromJson(object(R"({"ID_FIDELE":1,"telephone":123})")));
        QVERIFY_THROWS_EXCEPTION(core::DecodeError, FideleData::fromJson(object(R"({"photo":{"a":1}})")));
    }

    void toJsonWritesElevenKeysInOrder()
    {
        // The key is read as "ID_FIDELE" but written as "id_fidele", and the number 5 leaves as
        // the text "5". Unset fields are written as null and not left out. Comparing bytes makes
        // the order of the keys part of the check.
        const FideleData fidele = FideleData::fromJson(object(R"({"ID_FIDELE":5})"));
        QCOMPARE(fidele.toJson(),
                 QByteArray(R"({"id_fidele":"5","nom":null,"prenom":null,"telephone":null,"domicile":null,)"
                            R"("responsabilite":null,"profession":null,"baptise":null,"eglise_locale":null,)"
                            R"("photo":null,"civilite":null})"));
    }

    // --- the member list ---

    // The list is read straight from the bytes when it can be; whatever the body, the members or the
    // error are those of reading it through QJsonDocument and fromJson, record by record.
    void decodeListAsThePlainReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray row =
            R"({"ID_FIDELE":"12","nom":"KOUASSI","prenom":"Aya Marie","telephone":"+225 07 1234",)"
            R"("domicile":"Cocody","responsabilite":"Membre","profession":null,"baptise":"Oui",)"
            R"("eglise_locale":"\u00c9glise Locale","photo":"fidele\/a.jpg","civilite":"Femme"})";
        QTest::newRow("rows as the backend writes them") << "[" + row + "," + row + "]";
        QTest::newRow("empty list") << QByteArray(" [ ] ");
        // An empty text must stay set and empty, while {} must give a record with no field set,
        // not be dropped from the list.
        QTest::newRow("keys missing, empty and unknown texts")
            << QByteArray("[{\"nom\":\"\"},{},{\"autre\":\"x\",\"prenom\":\"\\\"Jo\\\"\"}]");
        // The literal is split after \xa2 because a hex escape takes every hex digit that follows:
        // joined, "\xa2ce" would be read as one escape.
        QTest::newRow("accents as UTF-8") << QByteArray("[{\"nom\":\"TRAOR\xc3\x89\",\"prenom\":\"Gr\xc3\xa2"
                                                        "ce\"}]");
        QTest::newRow("id as a number") << QByteArray(R"([{"ID_FIDELE":7,"nom":"YAO"}])");
        QTest::newRow("id as an object") << QByteArray(R"([{"ID_FIDELE":{"a":1}}])");
        // The first element is good, yet the outcome is the error of the second: one bad record
        // costs the whole list.
        QTest::newRow("a field of another type") << QByteArray(R"([{"nom":"A"},{"telephone":123}])");
        // Both fields are wrong, and the error descriptions are compared, so the direct reading
        // has to report the same fault that fromJson() reports.
        QTest::newRow("two fields of other types") << QByteArray(R"([{"photo":true,"nom":1}])");
        QTest::newRow("an element that is not an object") << QByteArray(R"([{"nom":"A"},"B"])");
        // The direct reading has to settle a repeated key the way QJsonDocument does.
        QTest::newRow("a key twice") << QByteArray(R"([{"nom":"A","nom":"B"}])");
        QTest::newRow("garbage after the list") << QByteArray(R"([{"nom":"A"}]x)");
        QTest::newRow("cut") << QByteArray(R"([{"nom":"A"})");
        QTest::newRow("not UTF-8") << QByteArray("[{\"nom\":\"\xff\"}]");
        QTest::newRow("escaped surrogate pair") << QByteArray(R"([{"nom":"\ud83d\ude4f"}])");
    }

    // Works out the expected outcome from the same body by the slow way, which is why the rows
    // hold inputs and no results. Both readings are reduced to a list and an error text, then
    // compared.
    void decodeListAsThePlainReading()
    {
        QFETCH(QByteArray, body);
        // The plain reading.
        QList<FideleData> expected;
        // Failures are noted as "format" or as "decode: " plus the description, so the two kinds
        // cannot be taken for one another.
        QString expectedError;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError || !document.isArray()) {
            expectedError = QStringLiteral("format");
        } else {
            for (const QJsonValue& element : document.array()) {
                if (!element.isObject()) {
                    expectedError = QStringLiteral("format");
                    // Stops at the first faulty element, so with several faults the expected error
                    // is that of the earliest one. The members already appended are not compared
                    // in that case.
                    break;
                }
                try {
                    expected.append(FideleData::fromJson(element.toObject()));
                } catch (const core::DecodeError& decodeError) {
                    expectedError = QStringLiteral("decode: ") + decodeError.description();
                    break;
                }
            }
        }
        QList<FideleData> got;
        QString gotError;
        try {
            got = members::decodeFidelesBody(body);
        } catch (const core::FormatError&) {
            gotError = QStringLiteral("format");
        } catch (const core::DecodeError& decodeError) {
            gotError = QStringLiteral("decode: ") + decodeError.description();
        }
        // The errors are compared first. A row that expects a failure ends here, since the lists
        // mean nothing then.
        QCOMPARE(gotError, expectedError);
        if (!expectedError.isEmpty())
            return;
        QCOMPARE(got.size(), expected.size());
        // Lays a record out as a list so that two records can be compared position by position. A
        // field added to FideleData has to be added here too, or its decoding goes unchecked.
        const auto fields = [](const FideleData& f) {
            return QList<std::optional<QString>>{
                f.id,         f.nom,     f.prenom,       f.telephone, f.domicile, f.responsabilite,
                f.profession, f.baptise, f.egliseLocale, f.photo,     f.civilite};
        };
        for (qsizetype i = 0; i < got.size(); ++i) {
            const QList<std::optional<QString>> a = fields(got.at(i));
            const QList<std::optional<QString>> b = fields(expected.at(i));
            for (qsizetype k = 0; k < a.size(); ++k) {
                // Three checks are needed: set or unset, equal text, and null or empty. The last
                // one is not covered by the second, because QString() == "" is true in Qt.
                QCOMPARE(a.at(k).has_value(), b.at(k).has_value());
                if (a.at(k)) {
                    QCOMPARE(*a.at(k), *b.at(k));
                    QCOMPARE(a.at(k)->isNull(), b.at(k)->isNull());
                }
            }
        }
    }

    // Both parameters always, form-encoded: a blank as "+", "&" and "+" in a name cannot break the query.
    void listQuery_data()
    {
        QTest::addColumn<QString>("church");
        QTest::addColumn<bool>("withType");
        QTest::addColumn<QByteArray>("rawQuery");
        // "É" is the two UTF-8 bytes C3 89, hence %C3%89, and each blank becomes "+".
        QTest::newRow("accents and blanks")
            << QStringLiteral("Église Locale de Bethel") << true
            << QByteArray("nom_eglise=%C3%89glise+Locale+de+Bethel&typeAdmin=ULMARO");
        QTest::newRow("no type: the parameter stays, empty")
            << QStringLiteral("Bethel") << false << QByteArray("nom_eglise=Bethel&typeAdmin=");
        // Here "+" becomes %2B, "&" becomes %26, "=" becomes %3D and "#" becomes %23, while the
        // blanks become bare plus signs. Left as it is, the "+" of the name would be read back as
        // a blank.
        QTest::newRow("reserved characters") << QStringLiteral("A+B & C=D#") << true
                                             << QByteArray("nom_eglise=A%2BB+%26+C%3DD%23&typeAdmin=ULMARO");
    }

    void listQuery()
    {
        QFETCH(QString, church);
        QFETCH(bool, withType);
        QFETCH(QByteArray, rawQuery);
        TestEnv env;
        const members::FidelesLoad result =
            load(church, withType ? std::optional<QString>(QStringLiteral("ULMARO")) : std::nullopt);
        QVERIFY(!result.error);
        const auto request = env.server().lastRequest(kList);
        // Guards the dereferences below: without a recorded request the test stops here.
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("GET"));
        // The query is compared undecoded, because decoding would hide the difference between the
        // spellings that this test is about.
        QCOMPARE(request->rawQuery, rawQuery);
    }

    void listReplies_data()
    {
        // When "drop" is set, status and body are not used. "count" is looked at only in rows
        // whose error is null, that is, where the load must succeed.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error"); // the error's text form; a trailing "*" matches a prefix
        // These are the forms given by text(), which begin with "Exception: ". Tests that compare
        // message() expect the same words without it.
        const QString unexpected = QStringLiteral("Exception: Une erreur inattendue est survenue: ");
        QTest::newRow("empty array") << 200 << QByteArray("[]") << false << 0 << QString();
        // A 200 that is not a list is no list of members.
        const QString notJson =
            QStringLiteral("Exception: Réponse du serveur invalide. Format JSON attendu.");
        QTest::newRow("empty body") << 200 << QByteArray() << false << 0 << notJson;
        QTest::newRow("blanks only") << 200 << QByteArray(" \r\n") << false << 0 << notJson;
        QTest::newRow("an object") << 200 << QByteArray(R"({"success":"true"})") << false << 0 << notJson;
        // A refusal in place of the list is told in its words, its error when it has no message.
        QTest::newRow("a refusal in words")
            << 200 << QByteArray(R"({"success":false,"error":"Église inconnue"})") << false << 0
            << QStringLiteral("Exception: Église inconnue");
        // The "message" is a boolean and not a text, so it offers no words and the reply is
        // reported like any other body that is not a list.
        QTest::newRow("a refusal that says nothing")
            << 200 << QByteArray(R"({"success":false,"message":true})") << false << 0 << notJson;
        QTest::newRow("a web page") << 200 << QByteArray("<html><body>Maintenance</body></html>") << false
                                    << 0 << notJson;
        QTest::newRow("an image") << 200 << QByteArray("\x89PNG\r\n\x1a\n", 8) << false << 0 << notJson;
        // Leading blanks, line ends and tabs are allowed before the list, so a check of the very
        // first byte would be too strict.
        QTest::newRow("blanks before the bracket")
            << 200 << QByteArray(" \n\t[{\"ID_FIDELE\":7,\"nom\":\"YAO\"}]") << false << 1 << QString();
        QTest::newRow("malformed array")
            << 200 << QByteArray("[{\"nom\":") << false << 0
            << QStringLiteral("Exception: Réponse du serveur invalide. Format JSON attendu.");
        QTest::newRow("an element that is a text")
            << 200 << QByteArray(R"([{"nom":"A"},"B"])") << false << 0
            << QStringLiteral("Exception: Réponse du serveur invalide. Format JSON attendu.");
        QTest::newRow("a field of another type fails the whole list")
            << 200 << QByteArray(R"([{"nom":"A"},{"telephone":123}])") << false << 0 << unexpected + "*";
        // The status decides before the body: "[]" would be a valid list. The words for the status
        // are nested in the general ones, so "Exception: " appears twice in the full text.
        QTest::newRow("status 400")
            << 400 << QByteArray("[]") << false << 0
            << unexpected +
                   QStringLiteral("Exception: Erreur de requête: 400. Vérifiez les paramètres de l'API.");
        QTest::newRow("status 500") << 500 << QByteArray("[]") << false << 0
                                    << unexpected +
                                           QStringLiteral(
                                               "Exception: Erreur du serveur: 500. Veuillez réessayer.");
        // Only 200 brings a list. Even 201, a success in HTTP terms, is refused, and it gets the
        // server wording used for 500, not the request wording used for 400.
        QTest::newRow("status 201") << 201 << QByteArray("[]") << false << 0
                                    << unexpected +
                                           QStringLiteral(
                                               "Exception: Erreur du serveur: 201. Veuillez réessayer.");
        QTest::newRow("dropped connection")
            << 0 << QByteArray() << true << 0
            << QStringLiteral(
                   "Exception: Votre connexion est inactive. Veuillez vérifier votre connexion internet.");
    }

    void listReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(int, count);
        QFETCH(QString, error);
        TestEnv env;
        // Has to come before load(), as the script applies to the next request for that path.
        env.server().scriptNext(kList, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        const members::FidelesLoad result = load(QStringLiteral("Bethel"), QStringLiteral("ULMARO"));
        if (error.isNull()) {
            // The text is looked up only if there is an error, since QVERIFY2 may evaluate its
            // message even when the check passes.
            QVERIFY2(!result.error, qPrintable(result.error ? result.error->text() : QString()));
            QCOMPARE(result.fideles.size(), count);
        } else if (error.endsWith(QLatin1Char('*'))) {
            QVERIFY(result.error);
            // chopped(1) takes the "*" off, leaving the prefix to look for.
            QVERIFY2(result.error->text().startsWith(error.chopped(1)), qPrintable(result.error->text()));
            // The pattern still counts its "*", so the text must exceed the prefix by at least two
            // characters: the general words alone, with no reason after them, do not pass.
            QVERIFY(result.error->text().size() > error.size());
        } else {
            QVERIFY(result.error);
            QCOMPARE(result.error->text(), error);
        }
    }

    // The failures of a load below an answer, which the stand-in cannot give: each kind in its words.
    void loadFailureWords_data()
    {
        // The enums travel as int, which Qt Test can store without a metatype declaration, and
        // loadFailureWords() casts them back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<QString>("message");
        const QString unreachable =
            QStringLiteral("Impossible de contacter le serveur. Vérifiez l'URL de l'API.");
        const auto transport = int(core::ProblemKind::Transport);
        QTest::newRow("line")
            << transport << int(core::Failure::Connection) << false
            << QStringLiteral("Votre connexion est inactive. Veuillez vérifier votre connexion internet.");
        // Same failure as the row above except for timedOut, which takes precedence over the words
        // for a lost connection.
        QTest::newRow("timed out") << transport << int(core::Failure::Connection) << true
                                   << QStringLiteral("Délai d'attente dépassé");
        QTest::newRow("exchange") << transport << int(core::Failure::Protocol) << false << unreachable;
        QTest::newRow("address refused") << transport << int(core::Failure::Refused) << false << unreachable;
        // For an unclassified transport failure the message ends with the problem's errorText; the
        // "shape" row ends with its description.
        QTest::newRow("other") << transport << int(core::Failure::Other) << false
                               << QStringLiteral("Une erreur inattendue est survenue: panne");
        QTest::newRow("shape") << int(core::ProblemKind::Shape) << int(core::Failure::None) << false
                               << QStringLiteral("Une erreur inattendue est survenue: forme");
        QTest::newRow("not JSON") << int(core::ProblemKind::NotJson) << int(core::Failure::None) << false
                                  << QStringLiteral("Réponse du serveur invalide. Format JSON attendu.");
    }
    void loadFailureWords()
    {
        QFETCH(int, kind);
        QFETCH(int, failure);
        QFETCH(bool, timedOut);
        QFETCH(QString, message);
        core::Problem problem;
        problem.kind = core::ProblemKind(kind);
        problem.failure = core::Failure(failure);
        problem.timedOut = timedOut;
        // Both texts are filled in for every row, with different words, so a message shows which
        // of the two it was built from, or that it used neither.
        problem.errorText = QStringLiteral("panne");
        problem.description = QStringLiteral("forme");
        QCOMPARE(members::fidelesLoadFailure(problem).message(), message);
    }

    void refusedConnection()
    {
        TestEnv env;
        // The environment is set up first and its server stopped afterwards, so the load goes to
        // an address where nothing answers any more. The words are those of the dropped
        // connection.
        env.server().stop();
        const members::FidelesLoad result = load(QStringLiteral("Bethel"), std::nullopt);
        QVERIFY(result.error);
        QCOMPARE(result.error->message(),
                 QStringLiteral("Votre connexion est inactive. Veuillez vérifier votre connexion internet."));
    }

    // The stand-in's own list: only the church asked for, in id order, every value a text or null.
    void standinListsOneChurch()
    {
        TestEnv env(true);
        const members::FidelesLoad bethel =
            load(QStringLiteral("Église Locale de Bethel"), QStringLiteral("ULMARO"));
        QVERIFY(!bethel.error);
        // Also protects first() below, which must not be called on an empty list.
        QVERIFY(bethel.fideles.size() >= 30);
        QCOMPARE(*bethel.fideles.first().id, QStringLiteral("1"));
        // An unset church compares unequal to the text, so a record without one fails the check
        // too.
        QVERIFY(std::all_of(bethel.fideles.cbegin(), bethel.fideles.cend(), [](const FideleData& f) {
            return f.egliseLocale == QStringLiteral("Église Locale de Bethel");
        }));
        // A church with no members gives an empty list, not an error.
        const members::FidelesLoad other = load(QStringLiteral("Autre"), QStringLiteral("ULMARO"));
        QVERIFY(!other.error);
        QVERIFY(other.fideles.isEmpty());
    }

    // --- deletion ---

    void deleteSendsTheIdAsText()
    {
        TestEnv env(true);
        QVERIFY(!remove(QStringLiteral("3")));
        const auto request = env.server().lastRequest(kDelete);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("POST"));
        QCOMPARE(request->header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        // Compared as bytes, so the id has to be quoted and the body may hold no other key or
        // blank.
        QCOMPARE(request->body, QByteArray(R"({"id_fidele":"3"})"));
        // Gone from the stand-in: a second deletion is refused, in the stand-in's words.
        QCOMPARE(remove(QStringLiteral("3"))->message(), QStringLiteral("Fidèle introuvable."));
    }

    void deleteReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        // A null message means that the deletion must succeed; any other value is the exact reason
        // expected.
        QTest::addColumn<QString>("message");
        const QString generic = QStringLiteral("Une erreur est survenue lors de la suppression.");
        QTest::newRow("confirmed") << 200 << QByteArray(R"({"success":true})") << false << QString();
        // A refusal is told in its own words: its `message`, else its `error`, else the general text.
        QTest::newRow("success false with a message")
            << 200 << QByteArray(R"({"success":false,"message":"Non"})") << false << QStringLiteral("Non");
        QTest::newRow("success false with an error")
            << 200 << QByteArray(R"({"success":false,"error":"Fidèle lié à une cellule"})") << false
            << QStringLiteral("Fidèle lié à une cellule");
        // A message made of blanks counts as none, so the general text is shown and not an empty
        // reason.
        QTest::newRow("success false, blank message")
            << 200 << QByteArray(R"({"success":false,"message":"  "})") << false << generic;
        QTest::newRow("success false alone") << 200 << QByteArray(R"({"success":false})") << false << generic;
        // Only the JSON boolean true confirms a deletion; the text "true" does not.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true"})") << false << generic;
        // Without "success" the reply is a refusal, whatever its words suggest, and "ok" is then
        // shown as the reason.
        QTest::newRow("success missing")
            << 200 << QByteArray(R"({"message":"ok"})") << false << QStringLiteral("ok");
        QTest::newRow("JSON but not an object") << 200 << QByteArray("[true]") << false << generic;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false
                                  << QStringLiteral("Réponse invalide du serveur pour la suppression.");
        // The status outweighs the body: a 500 is a failure even when the JSON says the deletion
        // succeeded.
        QTest::newRow("status 500 with success")
            << 500 << QByteArray(R"({"success":true})") << false << generic;
        // The line broke once the delete had gone out: it may have been done.
        QTest::newRow("dropped") << 0 << QByteArray() << true << core::droppedDeleteText();
    }

    void deleteReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, message);
        TestEnv env;
        env.server().scriptNext(kDelete, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        const std::optional<core::AppError> error = remove(QStringLiteral("9"));
        if (message.isNull()) {
            QVERIFY(!error);
        } else {
            QVERIFY(error);
            QCOMPARE(error->message(), message);
        }
    }

    // --- photos ---

    void photoUrl_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("url"); // "ROOT/" stands for the backend root
        QTest::addColumn<bool>("image");
        // A bare name is placed under "fidele/" in the backend root. Its case is kept in the
        // address and ignored when the extension is judged.
        QTest::newRow("file name in capitals") << "a.JPG"
                                               << "ROOT/fidele/a.JPG" << true;
        QTest::newRow("full https address") << "https://cdn.example.org/p/x.jpeg"
                                            << "https://cdn.example.org/p/x.jpeg" << true;
        // The scheme is matched in lower case only, so this text goes through the rules for names:
        // ":" is encoded as %3A and the doubled slash is reduced to one.
        QTest::newRow("HTTP in capitals is a file name") << "HTTP://x/y.png"
                                                         << "ROOT/fidele/HTTP%3A/x/y.png" << true;
        // An address is still built; it is isImageUrl() that turns the extension down.
        QTest::newRow("webp is not shown") << "a.webp"
                                           << "ROOT/fidele/a.webp" << false;
        // isImageUrl() judges the end of the whole address, which is "?v=2" here and not ".png".
        // The address itself passes through unchanged.
        QTest::newRow("query after the extension") << "https://cdn.example.org/x.png?v=2"
                                                   << "https://cdn.example.org/x.png?v=2" << false;
        QTest::newRow("blank in a name is encoded") << "ma photo.gif"
                                                    << "ROOT/fidele/ma%20photo.gif" << true;
        // No address at all is expected, so isImageUrl() is given an empty text and has to answer
        // false.
        QTest::newRow("leaving the folder is refused") << "../secret.png" << QString() << false;
        QTest::newRow("another scheme is a file name") << "javascript:x.png"
                                                       << "ROOT/fidele/javascript%3Ax.png" << true;
        QTest::newRow("empty") << "" << QString() << false;
    }

    void photoUrl()
    {
        QFETCH(QString, photo);
        QFETCH(QString, url);
        QFETCH(bool, image);
        TestEnv env;
        // rootUrl() replaces "ROOT/" with its slash, so it must end in one itself. It is known
        // only once the TestEnv runs, which is why the rows hold a placeholder.
        const QString expected = QString(url).replace(QStringLiteral("ROOT/"), env.server().rootUrl());
        const QString actual = members::fidelePhotoUrl(photo);
        QCOMPARE(actual, expected);
        QCOMPARE(members::isImageUrl(actual), image);
    }

    // --- the phone rule of the modification form ---

    void validatePhone_data()
    {
        QTest::addColumn<QString>("value");
        // A null message means that the number is accepted.
        QTest::addColumn<QString>("message");
        const QString invalid =
            QStringLiteral("Veuillez entrer un numéro de téléphone valide (ex: +225...).");
        QTest::newRow("absent") << QString() << QStringLiteral("Le numéro de téléphone est requis.");
        QTest::newRow("four pairs") << "07 12 34 56" << QString();
        QTest::newRow("country code and ten digits") << "+225 0712345678" << QString();
        // Seven digits are one short: "07 12 34 56", with eight, passes above.
        QTest::newRow("seven digits") << "0712345" << invalid;
        QTest::newRow("plus, blank, eight digits") << "+ 12345678" << QString();
        // A plus is accepted only once and only as the very first character, which rules out this
        // row and the one with two plus signs.
        QTest::newRow("blank before the plus") << " +22512345678" << invalid;
        QTest::newRow("eight blanks") << "        " << QString();
        QTest::newRow("two plus signs") << "++22512345678" << invalid;
        QTest::newRow("hyphens") << "07-12-34-56" << QString();
        QTest::newRow("a letter") << "0712345678a" << invalid;
        // Nine digits would be long enough, so it is their script that gets them refused: a test
        // for Unicode digits in general would let them through.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٠١٢٣٤٥٦٧٨") << invalid;
    }

    void validatePhone()
    {
        QFETCH(QString, value);
        QFETCH(QString, message);
        // Qt Test rows cannot leave a value out, so a null text is turned into an empty optional
        // to stand for a field that was never filled in.
        const std::optional<QString> result = members::FormValidators::validatePhone(
            value.isNull() ? std::nullopt : std::optional<QString>(value));
        QCOMPARE(result.value_or(QString()), message);
    }

    // --- what the stand-in accepts ---

    void standinRefusesBadPhotosAndStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << QByteArray("not an image")
                              << QStringLiteral("La photo doit être une image PNG, JPEG ou GIF.");
        // The length is given because the literal contains zero bytes: without it the array would
        // end after "RIFF\x10", five bytes instead of sixteen.
        QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16)
                              << QStringLiteral("La photo doit être une image PNG, JPEG ou GIF.");
        // The PNG signature comes first so that the size, and not the type, is the reason for the
        // refusal: 8 + 5,242,880 = 5,242,888 bytes.
        QTest::newRow("too large") << QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(5 * 1024 * 1024, 'x')
                                   << QStringLiteral("La photo est trop volumineuse (5 Mo au plus).");
    }

    void standinRefusesBadPhotosAndStoresNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        TestEnv env;
        // Every row is sent as "x.png", so a refusal for the type can come only from the bytes and
        // not from the name.
        const core::Reply reply = post(
            env.backend(), QStringLiteral("enregistrerFidele.php"), memberFields(QStringLiteral("Bethel")),
            {core::FilePart{QStringLiteral("photo"), QStringLiteral("x.png"), QString(), content}});
        // The refusal is an ordinary 200 reply; what was wrong is told in the body's "message".
        QCOMPARE(reply.status.value_or(0), 200);
        QCOMPARE(QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("message")).toString(),
                 message);
        // The member itself must be missing, not merely the photo: a bad file makes the whole
        // registration fail.
        QVERIFY(load(QStringLiteral("Bethel"), std::nullopt).fideles.isEmpty());
    }

    void standinStoresAPhotoUnderAGeneratedName()
    {
        TestEnv env;
        // The name sent contains folders and a word of its own. Nothing of it may show in the
        // stored name, which is 32 hexadecimal digits followed by ".png".
        const core::Reply reply = post(
            env.backend(), QStringLiteral("enregistrerFidele.php"), memberFields(QStringLiteral("Bethel")),
            {core::FilePart{QStringLiteral("photo"), QStringLiteral("../../evil.png"), QString(),
                            pngBytes(4, Qt::red)}});
        QCOMPARE(QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("success")).toBool(),
                 true);
        const members::FidelesLoad list = load(QStringLiteral("Bethel"), std::nullopt);
        // One record must be there before first() is called on the list.
        QCOMPARE(list.fideles.size(), 1);
        const QString photo = list.fideles.first().photo.value_or(QString());
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.png$")).match(photo).hasMatch(),
                 qPrintable(photo));
        // The phone left as a null text and comes back set and empty. An unset phone would compare
        // unequal.
        QCOMPARE(list.fideles.first().telephone, QString(QStringLiteral("")));
    }

    // Sends the same member three times: without a token, with a wrong one and with the right one.
    // The first two must answer 401.
    void standinChecksTheTokenWhenItHasOne()
    {
        standin::Options options;
        options.accessToken = QStringLiteral("abc_def");
        TestEnv env(options);
        const core::Reply without = post(env.backend(), QStringLiteral("enregistrerFidele.php"),
                                         memberFields(QStringLiteral("Bethel")), {});
        QCOMPARE(without.status.value_or(0), 401);
        core::RequestOptions wrong;
        // The wrong token has the same length and the same first four characters as the right one,
        // so comparing only a prefix or the length would not be enough to pass.
        wrong.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer abc_xyz")});
        QCOMPARE(post(env.backend(), QStringLiteral("enregistrerFidele.php"),
                      memberFields(QStringLiteral("Bethel")), {}, wrong)
                     .status.value_or(0),
                 401);
        core::RequestOptions right;
        right.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer abc_def")});
        QCOMPARE(post(env.backend(), QStringLiteral("enregistrerFidele.php"),
                      memberFields(QStringLiteral("Bethel")), {}, right)
                     .status.value_or(0),
                 200);
        // One record after three attempts shows that the two refused ones stored nothing.
        QCOMPARE(load(QStringLiteral("Bethel"), std::nullopt).fideles.size(), 1);
    }

    // --- the tables ---

    // A name from the server shows in its cell's tooltip as the characters it is, in every table.
    void tableToolTipsShowServerTextLiterally()
    {
        const QString markup = QStringLiteral("<h1>Grand</h1><a href=\"https://exemple.test\">lien</a>");
        // Gives what a user would see in the first row's tooltip. Qt renders a tip as HTML when it
        // looks like rich text, so such a tip is rendered here and read back as plain text. A
        // model that passed the markup on unescaped would lose its tags on the way and fail the
        // comparison.
        const auto shownTip = [](const QAbstractItemModel& model, int column) {
            const QVariant tip = model.index(0, column).data(Qt::ToolTipRole);
            // A missing tip is returned as it is, which lets the checks below expect QVariant()
            // for columns that have none.
            if (!tip.isValid() || !Qt::mightBeRichText(tip.toString()))
                return tip;
            QTextDocument document;
            document.setHtml(tip.toString());
            return QVariant(document.toPlainText());
        };

        members::FidelesTableModel fideles;
        FideleData fidele;
        fidele.nom = markup;
        // An ampersand alone does not make a text rich, so a tip that merely escaped it would show
        // "&amp;" to the user.
        fidele.prenom = QStringLiteral("Jean & Marie");
        fideles.setFideles({fidele});
        QCOMPARE(shownTip(fideles, members::FidelesTableModel::Nom), QVariant(markup));
        QCOMPARE(shownTip(fideles, members::FidelesTableModel::Prenoms),
                 QVariant(QStringLiteral("Jean & Marie")));
        QCOMPARE(shownTip(fideles, members::FidelesTableModel::Photo), QVariant());

        members::Visiteur visiteur;
        visiteur.nom_prenom = markup;
        members::VisiteurDataSource visiteurs({visiteur}, {});
        QCOMPARE(shownTip(visiteurs, members::VisiteurDataSource::NomPrenom), QVariant(markup));
        QCOMPARE(shownTip(visiteurs, members::VisiteurDataSource::Chretien), QVariant());

        members::Cellule cellule;
        cellule.nom_cellule = markup;
        members::CelluleDataSource cellules({cellule});
        QCOMPARE(shownTip(cellules, members::CelluleDataSource::NomCellule), QVariant(markup));
        QCOMPARE(shownTip(cellules, members::CelluleDataSource::Actions), QVariant());
    }
};

// Supplies main() with the application object whose event loop the waiting helpers need. The class
// with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(MembersServiceTest)
#include "tst_members_service.moc"
