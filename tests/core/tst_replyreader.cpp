/*
 * Checks how a backend reply becomes either a usable value or a problem with French words to show.
 * A table row holds a hand-built reply, or the JSON body for one, which goes through a core
 * reader; the outcome is then compared with a one-line summary or with the exact text a page would
 * display. The helpers at the top build the replies and flatten the outcomes, so that a row can
 * state its expectation as a plain string. The later tests feed problems to the wording functions
 * and to the FailureTexts table of callbacks, checking which entry speaks for which kind of
 * failure. The tests share no state, and no request is sent.
 */
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/PlainText.h"

#include <QJsonDocument>
#include <QTest>

using core::ProblemKind;
using core::StatusCheck;

namespace {

// Stands for an exchange that did complete: failure and errorText keep their defaults, so status
// and body alone decide the verdict. Tests that fetch a column named "answer" must call this as
// ::answer, because their local QByteArray hides the function.
core::Reply answer(int status, const QByteArray& body)
{
    core::Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// Stands for an exchange that brought nothing back, so status and body keep their defaults. The
// text ends up in the problem's errorText. A time-out needs one more step by the caller, which
// sets timedOut on the returned reply, since the failure value alone does not tell it from a lost
// connection.
core::Reply noAnswer(core::Failure failure, const QString& text)
{
    core::Reply reply;
    reply.failure = failure;
    reply.errorText = text;
    return reply;
}

// A record that insists on a text "nom", as the pages' records insist on their fields.
struct Named {
    QString nom;
    static Named fromJson(const QJsonObject& object)
    {
        // Two different failures can leave this function. For {} optText gives no value and the
        // throw below supplies "nom manquant"; for {"nom":5} the records test expects a text about
        // the wrong type, which comes from optText itself. A number is therefore not treated as a
        // missing field.
        const std::optional<QString> nom = core::optText(object, QStringLiteral("nom"));
        if (!nom)
            throw core::DecodeError(QStringLiteral("nom manquant"));
        return {*nom};
    }
};

// What an outcome came to, in one line a table row can name: "ok", or the kind and its details.
QString summary(const core::Problem& problem)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added. Until a case exists, such a kind would give the empty string
    // returned at the end.
    switch (problem.kind) {
    case ProblemKind::Transport:
        return QStringLiteral("transport ") + problem.errorText;
    case ProblemKind::Status:
        // The body follows the status unquoted, which lets a row prove that it was kept. With an
        // empty body the summary ends in a blank, as in "status 503 ".
        return QStringLiteral("status ") + problem.statusText() + QStringLiteral(" ") + problem.body;
    case ProblemKind::NotJson:
        return QStringLiteral("notjson ") + problem.statusText();
    case ProblemKind::Shape:
        return QStringLiteral("shape ") + problem.description;
    case ProblemKind::Refused:
        // Only `message` is read here, not `error`: {"error":"x"} gives "refused -". The first
        // value() takes the outcome of readText for granted, so `message` must be a text, null or
        // absent. A refusal with a number there has to go through textRefusal or actionSummary
        // before it is summarised.
        return QStringLiteral("refused ") + core::readText(problem.answer, QStringLiteral("message"))
                                                .value()
                                                .value_or(QStringLiteral("-"));
    }
    return {};
}

template <typename T> QString summary(const core::Outcome<T>& outcome)
{
    // problem() is asked for only once the outcome has tested false. The value of a success is not
    // printed, so tests that care about it must look at it themselves.
    return outcome ? QStringLiteral("ok") : summary(outcome.problem());
}

} // namespace

// Qt Test stores table cells as QVariant, so a custom column type must be known to the meta-type
// system before addColumn or QFETCH uses it. The macros have to stand outside any namespace, which
// is why they come after the anonymous one is closed.
Q_DECLARE_METATYPE(core::Reply)
Q_DECLARE_METATYPE(StatusCheck)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestReplyReader : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order they are declared and pairs each test with the
    // slot of the same name plus "_data", which fills its table first. A renamed test must take
    // its table along, or its QFETCH calls find no data.
    void envelope_data();
    void envelope();
    void refusalRule_data();
    void refusalRule();
    void refusalMessage_data();
    void refusalMessage();
    void failureWording_data();
    void failureWording();
    void textRefusal();
    void joinedText_data();
    void joinedText();
    void statusAfterJson_data();
    void statusAfterJson();
    void data_data();
    void data();
    void records();
    void readText();
    void failureTexts();
    void unsentAndTimedOutReads();
    void failureWords_data();
    void failureWords();
    void pageTexts_data();
    void pageTexts();
    void errorsShareOneBase();
    void envelopeVerdict_data();
    void envelopeVerdict();
    void actionReply_data();
    void actionReply();
    void unreadableRefusal_data();
    void unreadableRefusal();
};

void TestReplyReader::envelope_data()
{
    // The column names are looked up as strings by QFETCH, and the types must match exactly. The
    // same holds for the other tables below.
    QTest::addColumn<core::Reply>("reply");
    QTest::addColumn<QString>("expected");
    QTest::newRow("success") << answer(200, R"({"success":true})") << "ok";
    QTest::newRow("refused with message")
        << answer(200, R"({"success":false,"message":"Non"})") << "refused Non";
    QTest::newRow("success missing") << answer(200, R"({"message":"Non"})") << "refused Non";
    // `success` counts only as JSON true: the text "true" and the number 1 both end as refusals.
    // Neither row has a message, hence the "-".
    QTest::newRow("success as text") << answer(200, R"({"success":"true"})") << "refused -";
    QTest::newRow("success as 1") << answer(200, R"({"success":1})") << "refused -";
    // A non-null `error` turns the reply into a refusal although `success` is true. The summary
    // shows "Enregistré" because summary() prints the message; which words a user would see is
    // settled in the refusalMessage test.
    QTest::newRow("an error beside success true")
        << answer(200, R"({"success":true,"error":"Nom déjà utilisé","message":"Enregistré"})")
        << "refused Enregistré";
    QTest::newRow("a null error") << answer(200, R"({"success":true,"error":null})") << "ok";
    // Without an explicit StatusCheck the status is judged first, so a 500 is a status problem
    // even when its body claims success. The statusAfterJson table covers the other orders.
    QTest::newRow("status before body")
        << answer(500, R"({"success":true})") << R"(status 500 {"success":true})";
    QTest::newRow("html") << answer(200, "<html>x</html>") << "notjson 200";
    QTest::newRow("empty body") << answer(200, "") << "notjson 200";
    // A lone text is valid JSON, so it is told as a wrong shape rather than as "notjson". The html
    // and the empty body above fail one step earlier, at the parsing.
    QTest::newRow("lone text") << answer(200, R"("ok")")
                               << "shape un objet JSON était attendu, reçu un texte";
    QTest::newRow("array") << answer(200, "[]") << "shape un objet JSON était attendu, reçu une liste";
    QTest::newRow("connection") << noAnswer(core::Failure::Connection, "Connection refused")
                                << "transport Connection refused";
}

void TestReplyReader::envelope()
{
    QFETCH(core::Reply, reply);
    QFETCH(QString, expected);
    QCOMPARE(summary(core::readEnvelope(reply)), expected);
}

void TestReplyReader::refusalRule_data()
{
    // Two questions are kept apart: whether the object itself refuses, and whether the action
    // counts as accepted. In these rows accepted equals endpointSaysDone and not refuses, so a
    // caller's own condition can turn an otherwise silent answer down but cannot overrule a
    // refusal.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("endpointSaysDone");
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<bool>("accepted");
    const auto row = [](const char* name, const QByteArray& json, bool flag, bool refuses, bool accepted) {
        QTest::newRow(name) << json << flag << refuses << accepted;
    };
    row("success true", R"({"success":true})", true, false, true);
    row("success false", R"({"success":false,"message":"Refusé"})", true, true, false);
    // The text "false" refuses just as the boolean does, even with a message that sounds like
    // success. The words of `message` play no part in the verdict, as the "Enregistré avec succès"
    // row further down shows.
    row("success the text false", R"({"success":"false","message":"Membre enregistré"})", true, true, false);
    row("an error alone", R"({"error":"Nom déjà utilisé"})", true, true, false);
    row("an error beside success true", R"({"success":true,"error":"Nom déjà utilisé"})", true, true, false);
    row("an error beside status success", R"({"status":"success","error":"x"})", true, true, false);
    // Being present is what counts for `error`: an empty text or an object refuses as much as a
    // real sentence. Only null and false, in the rows below, are read as no error.
    row("an empty error text", R"({"success":true,"error":""})", true, true, false);
    row("an error that is no text", R"({"success":true,"error":{"code":3}})", true, true, false);
    row("a success message with success false", R"({"success":false,"message":"Enregistré avec succès"})",
        true, true, false);
    row("a null error", R"({"success":true,"error":null})", true, false, true);
    row("error false", R"({"success":true,"error":false})", true, false, true);
    // This rule looks for a refusal and leaves the rest to the endpoint, so "true" as a text
    // passes when the flag is set. readEnvelope is stricter and refuses the same body, since it
    // demands JSON true.
    row("the text true is not false", R"({"success":"true"})", true, false, true);
    row("the endpoint's own flag refuses", R"({"success":true})", false, false, false);
    row("nothing said, endpoint satisfied", R"({"message":"ok"})", true, false, true);
}

void TestReplyReader::refusalRule()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, endpointSaysDone);
    QFETCH(bool, refuses);
    QFETCH(bool, accepted);
    const QJsonObject object = QJsonDocument::fromJson(answer).object();
    QCOMPARE(core::saysRefused(object), refuses);
    QCOMPARE(core::accepts(object, endpointSaysDone), accepted);
    // acceptance() gets the reply and the object already parsed from it, and wraps the verdict of
    // accepts() in an outcome. A refusal must carry the object along as its answer, because the
    // wording functions read `message` and `error` from there later.
    const core::Outcome<QJsonObject> judged =
        core::acceptance(::answer(200, answer), object, endpointSaysDone);
    QCOMPARE(judged.ok(), accepted);
    if (!accepted) {
        QCOMPARE(judged.problem().kind, ProblemKind::Refused);
        QCOMPARE(judged.problem().answer, object);
    }
}

void TestReplyReader::refusalMessage_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<std::optional<QString>>("textOnly");
    QTest::addColumn<std::optional<QString>>("anyValue");
    QTest::newRow("text") << QByteArray(R"({"message":"Non"})")
                          << std::optional<QString>(QStringLiteral("Non"))
                          << std::optional<QString>(QStringLiteral("Non"));
    // The two forms differ here: read only as text, a number says nothing, while AnyValue turns it
    // into its digits, "12". Booleans and null say nothing in either form.
    QTest::newRow("number") << QByteArray(R"({"message":12})") << std::optional<QString>()
                            << std::optional<QString>(QStringLiteral("12"));
    // A flag is no words, in any form.
    QTest::newRow("boolean") << QByteArray(R"({"message":false})") << std::optional<QString>()
                             << std::optional<QString>();
    QTest::newRow("null") << QByteArray(R"({"message":null})") << std::optional<QString>()
                          << std::optional<QString>();
    const std::optional<QString> none;
    const std::optional<QString> x(QStringLiteral("x"));
    // Without a `message` that says something, the `error` gives the words.
    QTest::newRow("only an error") << QByteArray(R"({"error":"x"})") << x << x;
    QTest::newRow("null message, an error")
        << QByteArray(R"({"success":false,"message":null,"error":"x"})") << x << x;
    // A message of blanks counts as nothing said, so the error speaks. Testing only for an empty
    // text would show the user a blank line.
    QTest::newRow("blank message, an error")
        << QByteArray(R"({"success":false,"message":" ","error":"x"})") << x << x;
    QTest::newRow("boolean message, an error")
        << QByteArray(R"({"success":false,"message":true,"error":"x"})") << x << x;
    // The form also decides whether the error gets its turn. With TextOnly the 12 is skipped and
    // "x" is used; with AnyValue the 12 already is the message, so the error is not reached.
    QTest::newRow("number message, an error")
        << QByteArray(R"({"message":12,"error":"x"})") << x << std::optional<QString>(QStringLiteral("12"));
    QTest::newRow("message before error")
        << QByteArray(R"({"message":"Non","error":"x"})") << std::optional<QString>(QStringLiteral("Non"))
        << std::optional<QString>(QStringLiteral("Non"));
    // Refusing and having words are separate matters: `error` set to true refuses, yet it gives no
    // text in either form.
    QTest::newRow("error that is no text") << QByteArray(R"({"error":true})") << none << none;
    QTest::newRow("blank error") << QByteArray(R"({"success":false,"error":""})") << none << none;
    QTest::newRow("nothing said") << QByteArray(R"({"success":false})") << none << none;
}

void TestReplyReader::refusalMessage()
{
    QFETCH(QByteArray, answer);
    QFETCH(std::optional<QString>, textOnly);
    QFETCH(std::optional<QString>, anyValue);
    // problem() is taken without a check, so each row must be one that readEnvelope refuses. Rows
    // without `success` qualify, because a missing flag is not JSON true.
    const core::Problem problem = core::readEnvelope(::answer(200, answer)).problem();
    QCOMPARE(problem.kind, ProblemKind::Refused);
    QCOMPARE(core::refusalMessage(problem), textOnly);
    // refusalWords below is called without a form and is held to the textOnly column: for
    // {"message":12} it must give "Général", not "12".
    QCOMPARE(core::refusalMessage(problem, core::MessageForm::AnyValue), anyValue);
    // Nothing said: the page's own general text, never an empty one.
    QCOMPARE(core::refusalWords(problem, QStringLiteral("Général")),
             textOnly.value_or(QStringLiteral("Général")));
}

void TestReplyReader::failureWording_data()
{
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<bool>("redirectRefused");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("deletion");
    QTest::addColumn<QString>("read");
    const QString page = QStringLiteral("Texte de la page");
    QTest::newRow("lost connection") << false << false << false << page << page << page;
    // Saving, deleting and reading each have their own time-out text, because after a time-out a
    // write may or may not have been carried out, whereas a read changes nothing.
    QTest::newRow("timed out") << true << false << false << core::timedOutWriteText()
                               << core::timedOutDeleteText() << core::timedOutText();
    // A refused redirect is worded alike for a save and a deletion. For a read it has no text of
    // its own, so the page's text is used.
    QTest::newRow("redirect refused") << false << true << false << core::refusedWriteRedirectText()
                                      << core::refusedWriteRedirectText() << page;
    // A write whose line broke once it had gone out may have been carried out.
    QTest::newRow("dropped once sent")
        << false << false << true << core::droppedWriteText() << core::droppedDeleteText() << page;
}

// Each failure is told as what happened: a time-out, a deletion that may have been done, a redirect
// of a write the client would not follow.
void TestReplyReader::failureWording()
{
    QFETCH(bool, timedOut);
    QFETCH(bool, redirectRefused);
    QFETCH(bool, dropped);
    QFETCH(QString, save);
    QFETCH(QString, deletion);
    QFETCH(QString, read);
    core::Problem problem;
    problem.failure = core::Failure::Connection;
    problem.timedOut = timedOut;
    problem.redirectRefused = redirectRefused;
    problem.droppedAfterSending = dropped;
    // Only a time-out or a line dropped after sending leaves it open whether the write took place.
    // A refused redirect is not counted among these, although it too changes the text of a write.
    QCOMPARE(core::mayHaveBeenWritten(problem), timedOut || dropped);
    const QString page = QStringLiteral("Texte de la page");
    QCOMPARE(core::writeFailureText(problem, page), save);
    QCOMPARE(core::deleteFailureText(problem, page), deletion);
    QCOMPARE(core::readFailureText(problem, page), read);
    const auto pageText = [page](const core::Problem&) { return page; };
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the initialiser would split it into extra macro arguments. The write and deletion
    // flags must lead FailureTexts to the same words as the direct calls above, with otherwise
    // standing in for the page's text.
    QCOMPARE((core::FailureTexts{.otherwise = pageText, .write = true}.text(problem)), save);
    QCOMPARE((core::FailureTexts{.otherwise = pageText, .deletion = true}.text(problem)), deletion);
}

void TestReplyReader::textRefusal()
{
    // A refusal whose words cannot be shown as they are is told as a reply of the wrong shape.
    const core::Reply unreadable = answer(200, R"({"success":false,"message":12})");
    const QJsonObject object = QJsonDocument::fromJson(unreadable.body).object();
    // There are two ways to the same result: textRefusal builds the problem from a reply and its
    // object, while withTextRefusal reworks an outcome readEnvelope has already produced. Both
    // must change the kind from Refused to Shape when `message` is a number, and leave a readable
    // refusal as it is.
    QCOMPARE(summary(core::textRefusal(unreadable, object)),
             QStringLiteral("shape « message » : un texte était attendu, reçu un nombre"));
    QCOMPARE(summary(core::withTextRefusal(core::readEnvelope(unreadable))),
             QStringLiteral("shape « message » : un texte était attendu, reçu un nombre"));
    const core::Reply readable = answer(200, R"({"success":false,"message":"Non"})");
    QCOMPARE(summary(core::textRefusal(readable, QJsonDocument::fromJson(readable.body).object())),
             QStringLiteral("refused Non"));
    QCOMPARE(summary(core::withTextRefusal(core::readEnvelope(readable))), QStringLiteral("refused Non"));
    // A flag in its place says nothing: the refusal stays one, told by its error.
    const core::Reply flag = answer(200, R"({"success":false,"message":true,"error":"Non"})");
    // The braced list holds copies of the problems, so the one taken from the temporary outcome
    // stays valid throughout the loop.
    for (const core::Problem& problem : {core::textRefusal(flag, QJsonDocument::fromJson(flag.body).object()),
                                         core::withTextRefusal(core::readEnvelope(flag)).problem()}) {
        QCOMPARE(problem.kind, ProblemKind::Refused);
        QCOMPARE(core::textRefusalWords(problem, QStringLiteral("Général")).value(), QStringLiteral("Non"));
    }
}

void TestReplyReader::joinedText_data()
{
    // The description comes from the reader while the expected text below spells it out in full. A
    // change to core's wording therefore fails here and not only in the tests of the reader.
    const QString notJson = core::readEnvelope(answer(200, "<html>")).problem().description;
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a description's full stop before a tail's")
        << QStringList{QStringLiteral("Erreur de format JSON: "), notJson, QStringLiteral(". Réponse: "),
                       QStringLiteral("<html>")}
        << QStringLiteral("Erreur de format JSON: Réponse du serveur invalide : ce n'est pas du JSON. "
                          "Réponse: <html>");
    QTest::newRow("a description without one")
        << QStringList{QStringLiteral("Erreur: "), QStringLiteral("délai dépassé"),
                       QStringLiteral(". Vérifiez.")}
        << QStringLiteral("Erreur: délai dépassé. Vérifiez.");
    // Plain concatenation would give "Fin. . Suite". The blank that closes the first part is
    // dropped as well as the repeated stop, and the tail's own blank separates the sentences.
    QTest::newRow("a closing blank is not kept before the stop")
        << QStringList{QStringLiteral("Fin. "), QStringLiteral(". Suite")} << QStringLiteral("Fin. Suite");
    // Only the stop that opens the tail goes; the mark before it stays. "Refusé !" and ". Suite"
    // become "Refusé ! Suite", and "…" is treated the same way within the same call, so the rule
    // applies at more than one seam.
    QTest::newRow("an exclamation or an ellipsis ends a sentence too")
        << QStringList{QStringLiteral("Refusé !"), QStringLiteral(". Suite"), QStringLiteral(" Attente…"),
                       QStringLiteral(". Fin")}
        << QStringLiteral("Refusé ! Suite Attente… Fin");
    // A tail that opens with two stops is not a sentence end being repeated. One stop and two more
    // must give the three of an ellipsis, so nothing is removed.
    QTest::newRow("an ellipsis of the tail's own is kept")
        << QStringList{QStringLiteral("Chargement."), QStringLiteral("..")}
        << QStringLiteral("Chargement...");
}

void TestReplyReader::joinedText()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, expected);
    QString text;
    // joined() is given a braced list, whose length is fixed in the source, so each row size needs
    // its own case. The default reads exactly four parts: a row with five would lose its last one
    // unnoticed, and a row with one would read past the end.
    switch (parts.size()) {
    case 2:
        text = core::format::joined({parts.at(0), parts.at(1)});
        break;
    case 3:
        text = core::format::joined({parts.at(0), parts.at(1), parts.at(2)});
        break;
    default:
        text = core::format::joined({parts.at(0), parts.at(1), parts.at(2), parts.at(3)});
        break;
    }
    QCOMPARE(text, expected);
}

void TestReplyReader::statusAfterJson_data()
{
    QTest::addColumn<core::Reply>("reply");
    QTest::addColumn<StatusCheck>("check");
    QTest::addColumn<QString>("expected");
    // Read first, the body decides before the status does.
    QTest::newRow("500 not json") << answer(500, "oops") << StatusCheck::After << "notjson 500";
    // With StatusCheck::After the body must first parse and be an object. A 500 carrying an array
    // is therefore a shape problem, and only the 500 with a proper object, in the next row, is
    // reported by its status.
    QTest::newRow("500 array") << answer(500, "[1]") << StatusCheck::After
                               << "shape un objet JSON était attendu, reçu une liste";
    QTest::newRow("500 object") << answer(500, R"({"success":true})") << StatusCheck::After
                                << R"(status 500 {"success":true})";
    QTest::newRow("200 refused") << answer(200, R"({"success":false})") << StatusCheck::After << "refused -";
    // Never leaves the status out of the verdict altogether: a 404 with a readable envelope is
    // told by its message, "x", as a 200 would be.
    QTest::newRow("never: 404 read") << answer(404, R"({"success":false,"message":"x"})")
                                     << StatusCheck::Never << "refused x";
    QTest::newRow("never: 201 ok") << answer(201, R"({"success":true})") << StatusCheck::Never << "ok";
}

void TestReplyReader::statusAfterJson()
{
    QFETCH(core::Reply, reply);
    QFETCH(StatusCheck, check);
    QFETCH(QString, expected);
    const core::Outcome<QJsonObject> outcome = core::readEnvelope(reply, check);
    QCOMPARE(summary(outcome), expected);
    // A status problem after reading keeps what the backend said.
    if (!outcome && outcome.problem().kind == ProblemKind::Status && check == StatusCheck::After)
        QVERIFY(outcome.problem().answer.contains(QStringLiteral("success")));
}

void TestReplyReader::data_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("list");
    // Each body goes through both the object reader and the list reader, so a row shows one `data`
    // value being right for one and wrong for the other. A missing `data` gets the same words as
    // one of the wrong type.
    QTest::newRow("object") << QByteArray(R"({"success":true,"data":{"a":1}})") << "ok"
                            << "shape « data » : une liste était attendue";
    QTest::newRow("list") << QByteArray(R"({"success":true,"data":[]})")
                          << "shape « data » : un objet était attendu"
                          << "ok";
    QTest::newRow("missing") << QByteArray(R"({"success":true})") << "shape « data » : un objet était attendu"
                             << "shape « data » : une liste était attendue";
    // The refusal is reported before `data` is looked at. The list reader would otherwise accept
    // the empty list, and the object reader would complain about its shape instead of passing on
    // the refusal.
    QTest::newRow("refused first") << QByteArray(R"({"success":false,"data":[]})") << "refused -"
                                   << "refused -";
}

void TestReplyReader::data()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, object);
    QFETCH(QString, list);
    QCOMPARE(summary(core::readEnvelopeObject(answer(200, body))), object);
    QCOMPARE(summary(core::readEnvelopeList(answer(200, body))), list);
}

void TestReplyReader::records()
{
    // The body is empty on purpose: readRecords takes its records from the array passed beside the
    // reply, so nothing here depends on what the reply contains.
    const core::Reply reply = answer(200, "");
    const auto read = [&](const QByteArray& json) {
        return core::readRecords<Named>(reply, QJsonDocument::fromJson(json).array(),
                                        QStringLiteral("pas un objet"));
    };
    const core::Outcome<QList<Named>> good = read(R"([{"nom":"a"},{"nom":"b"}])");
    // QVERIFY leaves the test function when it fails, which keeps the value() calls below from
    // being made on an outcome without a value.
    QVERIFY(good);
    QCOMPARE(good.value().size(), 2);
    QCOMPARE(good.value().at(1).nom, QStringLiteral("b"));
    // One bad element fails the whole list, even after a good record: [{"nom":"a"},3] gives no
    // partial result. The caller's text is used when an element is no object; errors thrown by
    // fromJson keep their own text, as the next two checks show.
    QCOMPARE(summary(read(R"([{"nom":"a"},3])")), QStringLiteral("shape pas un objet"));
    QCOMPARE(summary(read(R"([{"nom":"a"},{}])")), QStringLiteral("shape nom manquant"));
    QCOMPARE(summary(read(R"([{"nom":5}])")),
             QStringLiteral("shape « nom » : un texte était attendu, reçu un nombre"));
}

void TestReplyReader::readText()
{
    const QJsonObject object{{QStringLiteral("t"), QStringLiteral("x")},
                             {QStringLiteral("n"), 3},
                             {QStringLiteral("z"), QJsonValue::Null}};
    QCOMPARE(core::readText(object, QStringLiteral("t")).value(),
             std::optional<QString>(QStringLiteral("x")));
    // Null and absent both succeed with an empty optional, while a number fails with a problem.
    // Callers thus have three results to handle: a text, nothing said, and something that cannot
    // be read.
    QCOMPARE(core::readText(object, QStringLiteral("z")).value(), std::nullopt);
    QCOMPARE(core::readText(object, QStringLiteral("absent")).value(), std::nullopt);
    QCOMPARE(summary(core::readText(object, QStringLiteral("n"))),
             QStringLiteral("shape « n » : un texte était attendu, reçu un nombre"));
}

void TestReplyReader::failureTexts()
{
    core::FailureTexts texts;
    texts.status = [](const core::Problem& p) { return QStringLiteral("Erreur ") + p.statusText(); };
    texts.otherwise = [](const core::Problem&) { return QStringLiteral("Autre"); };
    QCOMPARE(texts.text(core::readEnvelope(answer(503, "")).problem()), QStringLiteral("Erreur 503"));
    // Only a status problem uses the status entry. The unparsable body here and the transport
    // failure after it have no entry of their own in this table, so both fall through to
    // otherwise.
    QCOMPARE(texts.text(core::readEnvelope(answer(200, "x")).problem()), QStringLiteral("Autre"));
    QCOMPARE(texts.text(core::readEnvelope(noAnswer(core::Failure::Other, "e")).problem()),
             QStringLiteral("Autre"));
}

// A request the client never sent, and a read that timed out, have entries of their own; unset,
// the page's transport and core's time-out speak.
void TestReplyReader::unsentAndTimedOutReads()
{
    core::Reply timedOut = noAnswer(core::Failure::Connection, core::timedOutText());
    // The flag marks the time-out; the failure value is the same Connection as for a lost line.
    // Without it the plain table below would answer with its connection entry, "Ligne".
    timedOut.timedOut = true;
    const core::Problem late = core::readEnvelope(timedOut).problem();
    // Failure::Refused means the request was not sent, so the result is a transport problem. It is
    // unrelated to ProblemKind::Refused, where the backend did answer and said no.
    const core::Problem unsent = core::readEnvelope(noAnswer(core::Failure::Refused, "adresse")).problem();
    const core::Problem other = core::readEnvelope(noAnswer(core::Failure::Other, "e")).problem();
    const auto says = [](const char* words) {
        // The pointer is captured by value and read only when the entry is called. That works
        // because the callers pass string literals, which live as long as the program; the
        // characters of a temporary would be gone by then.
        return [words](const core::Problem&) { return QString::fromUtf8(words); };
    };
    const core::FailureTexts plain{
        .leadIn = QStringLiteral("Erreur: "), .connection = says("Ligne"), .transport = says("Transport")};
    // Although the table has a connection entry, a time-out does not use it: core's time-out text
    // speaks, after the lead-in. The unsent request has no entry here and takes the one for
    // transport.
    QCOMPARE(plain.text(late), QStringLiteral("Erreur: ") + core::timedOutText());
    QCOMPARE(plain.text(unsent), QStringLiteral("Erreur: Transport"));
    core::FailureTexts own = plain;
    own.notSent = says("Adresse refusée");
    own.timeOut = [](const core::Problem&) { return QStringLiteral("Exception: ") + core::timedOutText(); };
    QCOMPARE(own.text(late), QStringLiteral("Erreur: Exception: ") + core::timedOutText());
    QCOMPARE(own.text(unsent), QStringLiteral("Erreur: Adresse refusée"));
    // Setting notSent must not draw in other failures: a plain Failure::Other still goes to the
    // transport entry.
    QCOMPARE(own.text(other), QStringLiteral("Erreur: Transport"));
    // Without a word for the line, a time-out is a failure below an answer as any other.
    const core::FailureTexts noLine{.transport = says("Transport"), .timeOut = says("jamais")};
    // The timeOut entry counts only when the table also has a connection entry. Here it has none,
    // so "jamais" must not appear and transport answers, with no prefix because no lead-in is set.
    QCOMPARE(noLine.text(late), QStringLiteral("Transport"));
}

void TestReplyReader::failureWords_data()
{
    QTest::addColumn<core::Reply>("reply");
    QTest::addColumn<QString>("words");
    const QString general = QStringLiteral("Texte général");
    core::Reply timedOut = noAnswer(core::Failure::Connection, core::timedOutText());
    timedOut.timedOut = true;
    QTest::newRow("time-out") << timedOut << core::timedOutText();
    QTest::newRow("lost connection") << noAnswer(core::Failure::Connection, core::lostConnectionText())
                                     << core::lostConnectionText();
    // When the client gives no text for the failure, core supplies a sentence of its own, so a
    // lead-in is not left with nothing behind it.
    QTest::newRow("no words from the line")
        << noAnswer(core::Failure::Other, QString()) << core::replyFault::noExchange();
    QTest::newRow("status") << answer(503, "") << QStringLiteral("Erreur du serveur (statut 503).");
    QTest::newRow("not json") << answer(200, "<html>") << core::replyFault::notJson();
    QTest::newRow("not an object") << answer(200, "[]")
                                   << QStringLiteral(
                                          "Réponse du serveur invalide : un objet JSON était attendu, "
                                          "reçu une liste.");
    QTest::newRow("refused in words")
        << answer(200, R"({"success":false,"error":"Exercice clos"})") << QStringLiteral("Exercice clos");
    QTest::newRow("refused without words") << answer(200, R"({"success":false})") << general;
    // readEnvelope reports this as a refusal, but its words cannot be shown as text. failureWords
    // then uses the shape sentence instead of the general text, which is kept for refusals that
    // said nothing, as in the row above.
    QTest::newRow("refused in unreadable words")
        << answer(200, R"({"success":false,"message":12})")
        << QStringLiteral(
               "Réponse du serveur invalide : « message » : un texte était attendu, reçu un nombre.");
}

// A page gives its lead-in; the words of each kind are the client's and the reader's.
void TestReplyReader::failureWords()
{
    QFETCH(core::Reply, reply);
    QFETCH(QString, words);
    const QString general = QStringLiteral("Texte général");
    const core::Problem problem = core::readEnvelope(reply).problem();
    QCOMPARE(core::failureWords(problem, general), words);
    const core::FailureTexts led{.leadIn = QStringLiteral("Erreur: "), .general = general};
    // A table with only a lead-in and a general text must match failureWords exactly, apart from
    // the prefix. The general text has to be the same literal as in the data function, since the
    // row for a refusal without words expects it.
    QCOMPARE(led.text(problem), QStringLiteral("Erreur: ") + words);
    // A page's own entry wins over the words, still after its lead-in.
    const core::FailureTexts own{
        .leadIn = QStringLiteral("Erreur: "), .general = general, .status = [](const core::Problem& p) {
            return QStringLiteral("Code ") + p.statusText();
        }};
    // The status entry is the only one this table adds, so the check is limited to status
    // problems. Its expected text is fixed at 503, the one status in the table; a row with another
    // status would need its own expectation.
    if (problem.kind == ProblemKind::Status)
        QCOMPARE(own.text(problem), QStringLiteral("Erreur: Code 503"));
}

void TestReplyReader::pageTexts_data()
{
    QTest::addColumn<core::Reply>("reply");
    QTest::addColumn<QString>("text");   // the words of a page that gives its own for every kind
    QTest::addColumn<QString>("asText"); // the same page's, reading a `message` only as text
    QTest::addColumn<QString>("brief");  // briefFailureWords
    core::Reply timedOut = noAnswer(core::Failure::Connection, core::timedOutText());
    timedOut.timedOut = true;
    const QString timedOutText = QStringLiteral("Erreur: ") + core::timedOutText();
    QTest::newRow("time-out") << timedOut << timedOutText << timedOutText
                              << QStringLiteral("délai d'attente dépassé");
    QTest::newRow("line at fault") << noAnswer(core::Failure::Connection, core::lostConnectionText())
                                   << QStringLiteral("Erreur: Hors ligne")
                                   << QStringLiteral("Erreur: Hors ligne") << QStringLiteral("erreur réseau");
    QTest::newRow("protocol") << noAnswer(core::Failure::Protocol, QStringLiteral("TLS"))
                              << QStringLiteral("Erreur: Échange HTTP")
                              << QStringLiteral("Erreur: Échange HTTP") << QStringLiteral("erreur réseau");
    QTest::newRow("other transport") << noAnswer(core::Failure::Other, QStringLiteral("trop gros"))
                                     << QStringLiteral("Erreur: Autre trop gros")
                                     << QStringLiteral("Erreur: Autre trop gros")
                                     << QStringLiteral("erreur réseau");
    // The page's otherwise entry appends errorText, which is empty when a status did arrive, hence
    // the blank after "Autre". The brief form does not use the page's entries and names the status
    // itself.
    QTest::newRow("status") << answer(503, "") << QStringLiteral("Erreur: Autre ")
                            << QStringLiteral("Erreur: Autre ") << QStringLiteral("erreur serveur (503)");
    QTest::newRow("not json") << answer(200, "<html>") << QStringLiteral("Erreur: Autre ")
                              << QStringLiteral("Erreur: Autre ") << QStringLiteral("réponse illisible");
    // A refusal is told in its own words, never in the page's text for the other kinds.
    QTest::newRow("refused by its message")
        << answer(200, R"({"success":false,"message":"Exercice clos"})")
        << QStringLiteral("Erreur: Refus : Exercice clos") << QStringLiteral("Erreur: Refus : Exercice clos")
        << QStringLiteral("Exercice clos");
    QTest::newRow("refused by its error")
        << answer(200, R"({"error":"Exercice clos"})") << QStringLiteral("Erreur: Refus : Exercice clos")
        << QStringLiteral("Erreur: Refus : Exercice clos") << QStringLiteral("Exercice clos");
    // Both lead-ins apply to a refusal, the page's and then the one for refusals, even when the
    // words behind them are only the general text. The brief form has neither.
    QTest::newRow("refused without words")
        << answer(200, R"({"success":false,"message":" "})")
        << QStringLiteral("Erreur: Refus : Texte général") << QStringLiteral("Erreur: Refus : Texte général")
        << QStringLiteral("Texte général");
    // Words that cannot be read make no refusal of the page's own, unless the page reads a `message`
    // only as text: then it says nothing, and the error or the general text speaks.
    QTest::newRow("refused in unreadable words")
        << answer(200, R"({"success":false,"message":12})") << QStringLiteral("Erreur: Autre ")
        << QStringLiteral("Erreur: Refus : Texte général") << QStringLiteral("Texte général");
    // The columns part here. The default form treats the object as words it cannot read and turns
    // to otherwise, although an error is there; the text-only form passes over it and lets
    // "Exercice clos" speak.
    QTest::newRow("refused in unreadable words and an error")
        << answer(200, R"({"success":false,"message":{"code":12},"error":"Exercice clos"})")
        << QStringLiteral("Erreur: Autre ") << QStringLiteral("Erreur: Refus : Exercice clos")
        << QStringLiteral("Exercice clos");
}

// A page gives its lead-in, its general text and its own words where a kind has some; the dispatch,
// the time-out and a refusal's words are core's.
void TestReplyReader::pageTexts()
{
    QFETCH(core::Reply, reply);
    QFETCH(QString, text);
    QFETCH(QString, asText);
    QFETCH(QString, brief);
    const QString general = QStringLiteral("Texte général");
    const core::Problem problem = core::readEnvelope(reply).problem();
    // Status, unparsable and wrongly shaped replies have no entry in this table and so reach
    // otherwise. Designated initialisers must follow the order in which the members are declared,
    // so a new entry cannot be put just anywhere.
    const core::FailureTexts page{
        .leadIn = QStringLiteral("Erreur: "),
        .general = general,
        .refusalLeadIn = QStringLiteral("Refus : "),
        .connection = [](const core::Problem&) { return QStringLiteral("Hors ligne"); },
        .protocol = [](const core::Problem&) { return QStringLiteral("Échange HTTP"); },
        .otherwise = [](const core::Problem& p) { return QStringLiteral("Autre ") + p.errorText; },
    };
    QCOMPARE(page.text(problem), text);
    core::FailureTexts textOnly = page;
    textOnly.messageForm = core::MessageForm::TextOnly;
    QCOMPARE(textOnly.text(problem), asText);
    QCOMPARE(core::briefFailureWords(problem, general), brief);
    // A page without a general text words a refusal that said nothing, or nothing readable, as its
    // other failures.
    const core::FailureTexts bare{.otherwise = [](const core::Problem&) { return QStringLiteral("Autre"); }};
    // currentDataTag() returns a C string; comparing it with a QLatin1String compares the
    // characters, not two addresses. The tags are repeated from the data function, so renaming a
    // row there would silently skip these checks.
    if (QTest::currentDataTag() == QLatin1String("refused without words") ||
        QTest::currentDataTag() == QLatin1String("refused in unreadable words"))
        QCOMPARE(bare.text(problem), QStringLiteral("Autre"));
    // A page that prints any `message` shows a number as its digits.
    const core::FailureTexts anyValue{.general = general, .messageForm = core::MessageForm::AnyValue};
    if (QTest::currentDataTag() == QLatin1String("refused in unreadable words"))
        QCOMPARE(anyValue.text(problem), QStringLiteral("12"));
}

void TestReplyReader::errorsShareOneBase()
{
    // Catching by the base class is the point of the check: an exception that did not derive from
    // core::Error would escape the lambda and fail the test. If nothing is thrown the result is an
    // empty text, which matches none of the expected details.
    const auto caught = [](auto raise) {
        try {
            raise();
        } catch (const core::Error& error) {
            return error.detail();
        }
        return QString();
    };
    QCOMPARE(caught([] { throw core::AppError(QStringLiteral("a")); }), QStringLiteral("a"));
    QCOMPARE(caught([] { throw core::FormatError(QStringLiteral("f")); }), QStringLiteral("f"));
    QCOMPARE(caught([] { throw core::DecodeError(QStringLiteral("d")); }), QStringLiteral("d"));
    // detail() gives the bare message and text() puts "Exception: " before it, so code that adds
    // its own lead-in has to choose between the two.
    QCOMPARE(core::AppError(QStringLiteral("m")).text(), QStringLiteral("Exception: m"));
}

void TestReplyReader::envelopeVerdict_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("endpointAlsoSays");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("success") << QByteArray(R"({"success":true})") << true << true;
    QTest::newRow("the endpoint's own condition fails")
        << QByteArray(R"({"success":true})") << false << false;
    // This row and the next separate this verdict from accepts() in the refusalRule test: with the
    // endpoint satisfied, accepts() lets "true" as a text and a missing `success` pass, whereas an
    // envelope is turned down for either.
    QTest::newRow("success as text") << QByteArray(R"({"success":"true"})") << true << false;
    QTest::newRow("no success") << QByteArray(R"({"message":"ok"})") << true << false;
    QTest::newRow("an error beside success")
        << QByteArray(R"({"success":true,"error":"x"})") << true << false;
    QTest::newRow("a false error") << QByteArray(R"({"success":true,"error":false})") << true << true;
}

// An envelope accepts only with `success` JSON true, nothing that refuses, and the endpoint's own
// condition; a refused one keeps its answer for the words.
void TestReplyReader::envelopeVerdict()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, endpointAlsoSays);
    QFETCH(bool, accepted);
    const QJsonObject object = QJsonDocument::fromJson(answer).object();
    QCOMPARE(core::envelopeAccepts(object, endpointAlsoSays), accepted);
    // The outcome must agree with envelopeAccepts, and a refusal is of the Refused kind whether
    // the answer or the endpoint's own condition caused it. In the second row the kept answer
    // therefore still says `success` true.
    const core::Outcome<QJsonObject> judged =
        core::envelopeAcceptance(::answer(200, answer), object, endpointAlsoSays);
    QCOMPARE(judged.ok(), accepted);
    if (!accepted) {
        QCOMPARE(judged.problem().kind, ProblemKind::Refused);
        QCOMPARE(judged.problem().answer, object);
    }
}

namespace {

// An action reply in one line: "ok" and its message, a refusal's words or why they cannot be read,
// or the problem as summary() tells it.
QString actionSummary(const core::Outcome<core::ActionReply>& outcome)
{
    if (outcome)
        return QStringLiteral("ok ") + outcome.value().message.value_or(QStringLiteral("-"));
    const core::Problem& problem = outcome.problem();
    // The order matters. An unreadable refusal is still of the Refused kind, and passing it on to
    // summary() would ask readText for a value it does not have. Readable refusals are worded by
    // refusalWords, which falls back to the error, so "Déjà là" shows up where summary() would
    // print "-".
    if (problem.refusedUnreadably())
        return QStringLiteral("unreadable ") + problem.description;
    if (problem.refusedInWords())
        return QStringLiteral("refused ") + core::refusalWords(problem, QStringLiteral("-"));
    return summary(problem);
}

} // namespace

void TestReplyReader::actionReply_data()
{
    QTest::addColumn<core::Reply>("reply");
    QTest::addColumn<StatusCheck>("check");
    QTest::addColumn<QString>("strict");
    QTest::addColumn<QString>("lenient");
    const QString numberMessage = QStringLiteral("« message » : un texte était attendu, reçu un nombre");
    QTest::newRow("accepted") << answer(200, R"({"success":true,"message":"Fait"})") << StatusCheck::Before
                              << "ok Fait"
                              << "ok Fait";
    QTest::newRow("accepted, nothing said")
        << answer(200, R"({"success":true})") << StatusCheck::Before << "ok -"
        << "ok -";
    // A success is never told as a failure: a message that cannot be shown says nothing.
    QTest::newRow("accepted, a number for message")
        << answer(200, R"({"success":true,"message":12})") << StatusCheck::Before << "ok -"
        << "ok -";
    QTest::newRow("accepted, a list for message")
        << answer(200, R"({"success":true,"message":["Fait"]})") << StatusCheck::Before << "ok -"
        << "ok -";
    QTest::newRow("refused in words")
        << answer(200, R"({"success":false,"message":"Non"})") << StatusCheck::Before << "refused Non"
        << "refused Non";
    QTest::newRow("an error beside success")
        << answer(200, R"({"success":true,"error":"Déjà là"})") << StatusCheck::Before << "refused Déjà là"
        << "refused Déjà là";
    // The same refusal is told in two ways: the strict reader turns it into a shape problem, while
    // the lenient one keeps it a refusal and marks its words as unreadable. The description is
    // identical in both.
    QTest::newRow("refused, a number for message")
        << answer(200, R"({"success":false,"message":12})") << StatusCheck::Before
        << QStringLiteral("shape ") + numberMessage << QStringLiteral("unreadable ") + numberMessage;
    // A flag in place of the words: the strict reader lets the error speak, the envelope of the
    // finance pages counts it as words it cannot read.
    QTest::newRow("refused, a flag for message")
        << answer(200, R"({"success":false,"message":true,"error":"E42"})") << StatusCheck::Before
        << "refused E42"
        << "unreadable « message » : un texte était attendu, reçu un booléen";
    QTest::newRow("a status") << answer(500, R"({"success":true})") << StatusCheck::Before
                              << R"(status 500 {"success":true})"
                              << R"(status 500 {"success":true})";
    QTest::newRow("not JSON") << answer(200, "<html>") << StatusCheck::Before << "notjson 200"
                              << "notjson 200";
}

// The two readers of a save's or a deletion's envelope: one holds the `message` to its contract,
// the other tells a refusal in unreadable words apart from one it can word.
void TestReplyReader::actionReply()
{
    QFETCH(core::Reply, reply);
    QFETCH(StatusCheck, check);
    QFETCH(QString, strict);
    QFETCH(QString, lenient);
    QCOMPARE(actionSummary(core::readActionReply(reply, check)), strict);
    // The lenient reader is called without a StatusCheck, so the check column steers only the
    // strict one. The rows all use Before; a row with another value would need its lenient
    // expectation worked out separately.
    QCOMPARE(actionSummary(core::readEnvelopeReply(reply)), lenient);
}

void TestReplyReader::unreadableRefusal_data()
{
    QTest::addColumn<QByteArray>("answer");
    // This column is more than an expectation: when it is false the test changes the problem's
    // kind before asking. It therefore describes the situation being set up, and only "unreadable"
    // is a plain result.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("a text") << QByteArray(R"({"success":false,"message":"Non"})") << true << false;
    QTest::newRow("a null") << QByteArray(R"({"success":false,"message":null})") << true << false;
    // A flag counts as nothing said here, so the refusal is not an unreadable one. The lenient
    // reader in the actionReply test marks a flag as unreadable all the same, so that mark does
    // not follow from the answer alone.
    QTest::newRow("a flag") << QByteArray(R"({"success":false,"message":true,"error":"E"})") << true << false;
    QTest::newRow("a number") << QByteArray(R"({"success":false,"message":12})") << true << true;
    QTest::newRow("a list") << QByteArray(R"({"success":false,"message":["Non"]})") << true << true;
    // Only a refusal is one in unreadable words: a status keeps its answer and is no refusal.
    QTest::newRow("a status") << QByteArray(R"({"message":12})") << false << false;
}

// Whether a refusal's words can be shown is read from the refusal itself, whichever Api built it.
void TestReplyReader::unreadableRefusal()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, refused);
    QFETCH(bool, unreadable);
    // refusal() builds the problem without judging the object, which is why the last row can pass
    // {"message":12} through it and then be given the Status kind. That row shows that the kind is
    // asked as well as the message.
    core::Problem problem = core::refusal(::answer(200, answer), QJsonDocument::fromJson(answer).object());
    if (!refused)
        problem.kind = ProblemKind::Status;
    QCOMPARE(problem.refusedUnreadably(), unreadable);
    // Being refused in words means only that nothing unreadable stands in the way. A null message
    // without an error still counts, and the caller's general text then has to fill in.
    QCOMPARE(problem.refusedInWords(), refused && !unreadable);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// must follow the class, because a Q_OBJECT class defined in a source file needs its generated
// code compiled into the same unit.
QTEST_GUILESS_MAIN(TestReplyReader)
#include "tst_replyreader.moc"
