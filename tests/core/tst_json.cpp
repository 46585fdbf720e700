/*
 * Checks core's JSON helpers in two ways: small readers and JsonObjectWriter against tables of
 * expected results, and the quick reader and compact writers against QJsonDocument on the same
 * input. A slot ending in _data fills a table, and the slot of the same name fetches each row by
 * column name and type and calls the function under test. The later tests take Qt's own result as
 * the expected one, so their tables mostly say whether a shortcut applies, not what it yields.
 * Three tests have no table for this and loop over every UTF-16 code unit or over generated
 * objects. The class has no data members, so no test depends on another having run.
 */
#include "core/backend/FlatJson.h"
#include "core/backend/Json.h"
#include "core/format/Money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using core::JsonObjectWriter;

namespace {

// How a reader is expected to come out: a value, nothing, or a thrown error of a given kind.
enum class Outcome { Value, None, DecodeError, FormatError };

} // namespace

// QTest::addColumn and QFETCH carry values through the meta-type system, so a type used as a
// column has to be declared here first. The two optional types stand in columns as "a value or
// nothing".
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestJson : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its table by name alone: numberText_data runs first, then
    // numberText once for each row. A renamed test whose _data slot keeps the old name would run
    // without its rows, and its QFETCH calls would fail.
    void numberText_data();
    void numberText();
    void textForms_data();
    void textForms();
    void integersCheckedBeforeConversion_data();
    void integersCheckedBeforeConversion();
    void idsReadAlikeEverywhere_data();
    void idsReadAlikeEverywhere();
    void optText_data();
    void optText();
    void parse_data();
    void parse();
    void isJsonTrue();
    void writer_data();
    void writer();
    void compactJsonAsQtWritesIt_data();
    void compactJsonAsQtWritesIt();
    // No _data slot here: 65536 rows would swamp the report, so the loop is in the test itself and
    // the failure message names the code unit.
    void compactJsonTextsOfEveryCodeUnit();
    void compactJsonFromTheReplyBytes_data();
    void compactJsonFromTheReplyBytes();
    void replyBytesOfEveryCodeUnit();
    void replyObjectsOfManyForms();
    void flatRecords_data();
    void flatRecords();
    void flatReaderReadsAsThePlainReader_data();
    void flatReaderReadsAsThePlainReader();
};

// Expected texts are exact. A whole number has no fraction part, a fraction has the digits needed
// to read the same double back, and neither takes an exponent, even at 1e21 or 0.000001.
void TestJson::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("integer") << 12.0 << "12";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero compares equal to zero but keeps its sign bit, which a plain conversion could
    // print as "-0".
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("half") << 2.5 << "2.5";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // The sum is not the double nearest to 0.3, so all 17 digits are needed. Rounding to fewer
    // would give the text of another number.
    QTest::newRow("sum that is not 0.3") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("amount") << 25000.00 << "25000";
    QTest::newRow("amount with cents") << 1234567.89 << "1234567.89";
    QTest::newRow("negative") << -1500.75 << "-1500.75";
    QTest::newRow("negative integer") << -12.0 << "-12";
    QTest::newRow("million") << 1e6 << "1000000";
    // Up to 2^53 every integer has a double of its own. This row and the next hold the two ends of
    // that range, written out digit by digit.
    QTest::newRow("2^53") << 9007199254740992.0 << "9007199254740992";
    QTest::newRow("-2^53") << -9007199254740992.0 << "-9007199254740992";
    QTest::newRow("1e21 not in exponent form") << 1e21 << "1000000000000000000000";
    QTest::newRow("small fraction") << 0.000001 << "0.000001";
}

// The comparison is of whole strings, so "12.0" for 12 or a stray blank fails just as a wrong
// digit does.
void TestJson::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(core::numberText(value), text);
}

// One table serves two readers: "text" is what textForm must give and "integer" what
// intFromTextForm must give for the same value. Many rows have a text and no integer, and none has
// an integer without a text.
void TestJson::textForms_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<std::optional<qint64>>("integer");

    using OT = std::optional<QString>;
    using OI = std::optional<qint64>;
    // Rows are filled with << and the value must have exactly the column's type, so "nothing" is a
    // typed empty optional and not std::nullopt.
    const OI none;
    const OT noText;

    QTest::newRow("digits text") << QJsonValue("12") << OT("12") << OI(12);
    QTest::newRow("integer") << QJsonValue(12) << OT("12") << OI(12);
    QTest::newRow("integral real") << QJsonValue(12.0) << OT("12") << OI(12);
    // The blanks stay in the text but do not stop the integer from being read: " 7 " is kept whole
    // by one reader and gives 7 in the other.
    QTest::newRow("blanks around") << QJsonValue(" 7 ") << OT(" 7 ") << OI(7);
    QTest::newRow("negative text") << QJsonValue("-3") << OT("-3") << OI(-3);
    QTest::newRow("negative real") << QJsonValue(-3.0) << OT("-3") << OI(-3);
    QTest::newRow("trailing letters") << QJsonValue("12a") << OT("12a") << none;
    QTest::newRow("inner blank") << QJsonValue("1 2") << OT("1 2") << none;
    QTest::newRow("fraction") << QJsonValue(12.5) << OT("12.5") << none;
    // A real 12.0 reads as 12, because its text form is already "12". The text "12.0" is left as
    // it stands, and its point makes it no integer.
    QTest::newRow("fraction text") << QJsonValue("12.0") << OT("12.0") << none;
    QTest::newRow("empty text") << QJsonValue("") << OT("") << none;
    QTest::newRow("blank text") << QJsonValue("  ") << OT("  ") << none;
    QTest::newRow("sign only") << QJsonValue("-") << OT("-") << none;
    // Null and undefined have no text at all, which differs from the empty text above: that one is
    // present, with no characters.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << noText << none;
    QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << noText << none;
    // Booleans have a text form but are never read as 1 or 0.
    QTest::newRow("true") << QJsonValue(true) << OT("true") << none;
    QTest::newRow("false") << QJsonValue(false) << OT("false") << none;
    QTest::newRow("array") << QJsonValue(QJsonArray{1}) << noText << none;
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << noText << none;
    QTest::newRow("amount real") << QJsonValue(25000.5) << OT("25000.5") << none;
    // This is 2^53 + 1, which no double can hold. On a way through double it would come out as
    // 9007199254740992, so the row shows that the integer is kept as a qint64 throughout.
    QTest::newRow("large exact integer")
        << QJsonValue(qint64(9007199254740993)) << OT("9007199254740993") << OI(9007199254740993);
    // The largest qint64 must still be read, and one more, two rows down, must give nothing rather
    // than wrap round to a negative number.
    QTest::newRow("largest qint64 text") << QJsonValue("9223372036854775807") << OT("9223372036854775807")
                                         << OI(std::numeric_limits<qint64>::max());
    QTest::newRow("overflow text") << QJsonValue("9223372036854775808") << OT("9223372036854775808") << none;
    // These are Arabic-Indic digits. They are a fine text, but an integer is read from ASCII
    // digits alone.
    QTest::newRow("non-ASCII digits") << QJsonValue("١٢") << OT("١٢") << none;
}

// Both readers get the same QJsonValue, so a row also pins how they relate: blanks, signs and the
// form of a number must not be treated one way in the text and another in the integer.
void TestJson::textForms()
{
    QFETCH(QJsonValue, value);
    QFETCH(std::optional<QString>, text);
    QFETCH(std::optional<qint64>, integer);
    QCOMPARE(core::textForm(value), text);
    QCOMPARE(core::intFromTextForm(value), integer);
}

// jsonInteger takes JSON numbers and nothing else: the text "12" gives no integer here, while
// jsonId below reads 12 from it. The range has to be checked before the double is converted, since
// converting a double that does not fit a qint64 is undefined in C++.
void TestJson::integersCheckedBeforeConversion_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<std::optional<qint64>>("integer");

    using OI = std::optional<qint64>;
    QTest::newRow("integer") << QJsonValue(12) << OI(12);
    QTest::newRow("integral real") << QJsonValue(12.0) << OI(12);
    QTest::newRow("negative") << QJsonValue(-3.0) << OI(-3);
    QTest::newRow("exact beyond 2^53") << QJsonValue(qint64(9007199254740993)) << OI(9007199254740993);
    // As a double this value would round up to 2^63 and be out of range. It reads back because
    // QJsonValue holds it as an integer.
    QTest::newRow("largest qint64") << QJsonValue(std::numeric_limits<qint64>::max())
                                    << OI(std::numeric_limits<qint64>::max());
    // The range is lopsided: -2^63 is exactly a double and exactly the smallest qint64, so it is
    // accepted, while 2^63 in the next row is one above the largest and is refused. A check with
    // <= against the largest value turned into a double would let 2^63 through, as that bound
    // rounds up to it.
    QTest::newRow("-2^63") << QJsonValue(-9223372036854775808.0) << OI(std::numeric_limits<qint64>::min());
    QTest::newRow("2^63") << QJsonValue(9223372036854775808.0) << OI();
    QTest::newRow("3e82") << QJsonValue(3e82) << OI();
    QTest::newRow("-1e300") << QJsonValue(-1e300) << OI();
    QTest::newRow("fraction") << QJsonValue(12.5) << OI();
    QTest::newRow("text") << QJsonValue("12") << OI();
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << OI();
    // The same kind of value as the rows above, but coming from parsed text, so the check also
    // covers what parseJson itself builds for a number with an exponent.
    QTest::newRow("parsed 1e300") << core::parseJson("1e300") << OI();
}

void TestJson::integersCheckedBeforeConversion()
{
    QFETCH(QJsonValue, value);
    QFETCH(std::optional<qint64>, integer);
    QCOMPARE(core::jsonInteger(value), integer);
}

// Every record reads its id through one reader: an id that is missing, empty, not a number or out of
// range is no id at all (so its record offers no delete or edit), never "" nor 83 digits sent away.
void TestJson::idsReadAlikeEverywhere_data()
{
    // The rows are the ways a reply can give an id. A number goes by the same rules as in
    // jsonInteger's table, and a text must hold a whole decimal number, with blanks allowed around
    // it.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<std::optional<qint64>>("id");

    using OI = std::optional<qint64>;
    QTest::newRow("integer") << QJsonValue(12) << OI(12);
    QTest::newRow("integral real") << QJsonValue(12.0) << OI(12);
    QTest::newRow("text") << QJsonValue("12") << OI(12);
    QTest::newRow("text with blanks") << QJsonValue(" 12 ") << OI(12);
    // The number is what counts, not its spelling: "007" is the id 7, and jsonIdText must then
    // give "7", not the text that was received.
    QTest::newRow("text with leading zeros") << QJsonValue("007") << OI(7);
    QTest::newRow("largest qint64 as text")
        << QJsonValue("9223372036854775807") << OI(std::numeric_limits<qint64>::max());
    QTest::newRow("exact beyond 2^53") << QJsonValue(qint64(9007199254740993)) << OI(9007199254740993);
    QTest::newRow("empty text") << QJsonValue("") << OI();
    QTest::newRow("blank text") << QJsonValue("  ") << OI();
    QTest::newRow("letters") << QJsonValue("x3") << OI();
    QTest::newRow("text with a fraction") << QJsonValue("12.5") << OI();
    // A text in exponent form is refused for its letters. The number 3e82 a few rows down is
    // refused for its size, so both roads to a far too long id are closed.
    QTest::newRow("text in exponent form") << QJsonValue("3e82") << OI();
    QTest::newRow("text beyond 64 bits") << QJsonValue("9223372036854775808") << OI();
    QTest::newRow("3e82") << core::parseJson("3e82") << OI();
    QTest::newRow("2^63") << QJsonValue(9223372036854775808.0) << OI();
    QTest::newRow("fraction") << QJsonValue(12.5) << OI();
    QTest::newRow("true") << QJsonValue(true) << OI();
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << OI();
    // QJsonObject::value gives an undefined value for a key that is not there, so this row stands
    // for a record without an id.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << OI();
    QTest::newRow("array") << QJsonValue(QJsonArray{12}) << OI();
    QTest::newRow("object") << QJsonValue(QJsonObject{{"id", 12}}) << OI();
}

void TestJson::idsReadAlikeEverywhere()
{
    QFETCH(QJsonValue, value);
    QFETCH(std::optional<qint64>, id);
    QCOMPARE(core::jsonId(value), id);
    // The expected text is made from the expected number, so the two readers must agree on every
    // row: " 12 " gives 12 and "12", and where there is no number there is no text either.
    QCOMPARE(core::jsonIdText(value), id ? std::optional<QString>(QString::number(*id)) : std::nullopt);
}

// Tells three cases apart: a missing or null field is nothing, a string is a value even when
// empty, and another type is a DecodeError. The "text" column counts for the Value rows and is
// left null elsewhere.
void TestJson::optText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");

    QTest::newRow("missing") << QByteArray(R"({"autre":"x"})") << Outcome::None << QString();
    QTest::newRow("null") << QByteArray(R"({"nom":null})") << Outcome::None << QString();
    QTest::newRow("empty string") << QByteArray(R"({"nom":""})") << Outcome::Value << QString("");
    QTest::newRow("string") << QByteArray(R"({"nom":"Église"})") << Outcome::Value << QString("Église");
    // A number is not turned into text here, unlike in textForm, which gives "12" for the same
    // value.
    QTest::newRow("number") << QByteArray(R"({"nom":12})") << Outcome::DecodeError << QString();
    QTest::newRow("boolean") << QByteArray(R"({"nom":false})") << Outcome::DecodeError << QString();
    QTest::newRow("object") << QByteArray(R"({"nom":{}})") << Outcome::DecodeError << QString();
}

void TestJson::optText()
{
    QFETCH(QByteArray, json);
    QFETCH(Outcome, outcome);
    QFETCH(QString, text);

    const QJsonObject object = core::parseJsonObject(json);
    try {
        const std::optional<QString> result = core::optText(object, QStringLiteral("nom"));
        // This point is reached when optText has returned. A row that expects an error must fail
        // here, or a reader that quietly accepted a number would pass.
        QVERIFY(outcome != Outcome::DecodeError);
        QCOMPARE(result.has_value(), outcome == Outcome::Value);
        if (result) {
            QCOMPARE(*result, text);
            // QCOMPARE holds a null QString equal to an empty one, so it cannot show that
            // {"nom":""} gave a null text. This line can.
            QVERIFY(!result->isNull());
        }
    } catch (const core::DecodeError& error) {
        // An error thrown for a row that expected a value or nothing fails here, with both
        // outcomes in the message.
        QCOMPARE(outcome, Outcome::DecodeError);
        // The description must name the field, since that is what tells one wrong field of a reply
        // from another.
        QVERIFY2(error.description().contains(QStringLiteral("nom")), qPrintable(error.description()));
    }
}

// Both parsers share these bodies. A FormatError row means that neither can read it as JSON, and a
// DecodeError row that parseJson returns a value but parseJsonObject refuses it, as it is no
// object.
void TestJson::parse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Outcome>("asObject");
    QTest::addColumn<QJsonValue>("value"); // what parseJson returns, when it returns

    QTest::newRow("object") << QByteArray(R"( {"a":1,"b":[true,null]} )") << Outcome::Value
                            << QJsonValue(QJsonObject{{"a", 1}, {"b", QJsonArray{true, QJsonValue()}}});
    QTest::newRow("array") << QByteArray("[1,2]") << Outcome::DecodeError << QJsonValue(QJsonArray{1, 2});
    QTest::newRow("string") << QByteArray(R"("ok")") << Outcome::DecodeError << QJsonValue("ok");
    // The values compare as numbers, so 150.0 in the body equals the integer 150 here.
    QTest::newRow("number") << QByteArray("150.0") << Outcome::DecodeError << QJsonValue(150);
    QTest::newRow("null") << QByteArray("null") << Outcome::DecodeError << QJsonValue(QJsonValue::Null);
    // An empty body is an error and not a null value, so a reply without content cannot pass for
    // the JSON null of the row above.
    QTest::newRow("empty") << QByteArray() << Outcome::FormatError << QJsonValue();
    QTest::newRow("html") << QByteArray("<html>Erreur</html>") << Outcome::FormatError << QJsonValue();
    QTest::newRow("PHP warning before JSON")
        << QByteArray("Warning: x\n{\"success\":true}") << Outcome::FormatError << QJsonValue();
    // Two values side by side are no JSON text. Put between brackets they would read as the list
    // [1,2], so a parser that wrapped the body to read it would accept them.
    QTest::newRow("two values") << QByteArray("1,2") << Outcome::FormatError << QJsonValue();
    QTest::newRow("truncated") << QByteArray(R"({"a":)") << Outcome::FormatError << QJsonValue();
    QTest::newRow("trailing garbage") << QByteArray(R"({"a":1}x)") << Outcome::FormatError << QJsonValue();
    // Here the brackets inside the body would close and reopen such a wrapping: "[" + body + "]"
    // reads [1],[2].
    QTest::newRow("bracket trick") << QByteArray("1],[2") << Outcome::FormatError << QJsonValue();
}

void TestJson::parse()
{
    QFETCH(QByteArray, body);
    QFETCH(Outcome, asObject);
    QFETCH(QJsonValue, value);

    if (asObject == Outcome::FormatError) {
        try {
            core::parseJson(body);
            // QFAIL leaves the test at once, so the error check below is reached through the
            // exception alone.
            QFAIL("parseJson accepted a body that is not JSON");
        } catch (const core::FormatError& error) {
            QVERIFY(!error.description().isEmpty());
        }
        QVERIFY_THROWS_EXCEPTION(core::FormatError, core::parseJsonObject(body));
        // The value column is only a filler for these rows, so they must not go on to the
        // comparisons below.
        return;
    }
    QCOMPARE(core::parseJson(body), value);
    if (asObject == Outcome::DecodeError)
        QVERIFY_THROWS_EXCEPTION(core::DecodeError, core::parseJsonObject(body));
    else
        QCOMPARE(QJsonValue(core::parseJsonObject(body)), value);
}

// Nothing is converted: the boolean true counts, while the text "true", the number 1 and null do
// not, though looser languages would take the first two for true.
void TestJson::isJsonTrue()
{
    QVERIFY(core::isJsonTrue(QJsonValue(true)));
    QVERIFY(!core::isJsonTrue(QJsonValue(false)));
    QVERIFY(!core::isJsonTrue(QJsonValue("true")));
    QVERIFY(!core::isJsonTrue(QJsonValue(1)));
    QVERIFY(!core::isJsonTrue(QJsonValue()));
}

// The writer runs while the table is filled, so each row already holds finished bytes and the test
// only compares them. Money is exact in hundredths: 25050 must come out as 250.5 and 5 as 0.05,
// with no needless zero at the end.
void TestJson::writer_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty") << JsonObjectWriter().toJson() << QByteArray("{}");
    // Members stay in the order of the add calls. QJsonObject would sort them as alpha, mu, zeta,
    // so the writer cannot simply collect its members in one.
    QTest::newRow("insertion order")
        << JsonObjectWriter().add("zeta", 1).add("alpha", "a").add("mu", true).toJson()
        << QByteArray(R"({"zeta":1,"alpha":"a","mu":true})");
    // A whole double loses its fraction part with add, so 12.0 is written as 12. addReal, in the
    // next row, is there for members that must keep it.
    QTest::newRow("numbers") << JsonObjectWriter().add("n", 12.0).add("d", 2.5).add("m", -0.1).toJson()
                             << QByteArray(R"({"n":12,"d":2.5,"m":-0.1})");
    // A real keeps its fraction part: a backend that reads reals gets 500.0, not 500.
    QTest::newRow("reals keep a fraction part")
        << JsonObjectWriter()
               .add("id", 7)
               .addReal("whole", core::format::Money::fromUnits(500))
               .addReal("half", core::format::Money::fromHundredths(25050))
               .addReal("cents", core::format::Money::fromHundredths(5))
               .addReal("negative", core::format::Money::fromUnits(-3))
               .addReal("zero", core::format::Money())
               .add("after", "x")
               .toJson()
        << QByteArray(
               R"({"id":7,"whole":500.0,"half":250.5,"cents":0.05,"negative":-3.0,"zero":0.0,"after":"x"})");
    QTest::newRow("null") << JsonObjectWriter().add("x", QJsonValue()).toJson()
                          << QByteArray(R"({"x":null})");
    QTest::newRow("quote and backslash")
        << JsonObjectWriter().add("t", QStringLiteral("il a dit \"oui\" \\ non")).toJson()
        << QByteArray(R"({"t":"il a dit \"oui\" \\ non"})");
    QTest::newRow("control characters") << JsonObjectWriter().add("t", QStringLiteral("a\nb\tc\x01")).toJson()
                                        << QByteArray(R"({"t":"a\nb\tc\u0001"})");
    QTest::newRow("accents and emoji stay UTF-8")
        << JsonObjectWriter().add("nom_église", QStringLiteral("Église 🎉")).toJson()
        << QByteArray("{\"nom_\xC3\xA9glise\":\"\xC3\x89glise \xF0\x9F\x8E\x89\"}");
    QTest::newRow("escaped key") << JsonObjectWriter().add("a\"b", 1).toJson() << QByteArray(R"({"a\"b":1})");
    // A nested writer goes in as JSON in its own order, not as a quoted text, and an empty one as
    // {}.
    QTest::newRow("nested in order") << JsonObjectWriter()
                                            .add("z", 1)
                                            .add("inner", JsonObjectWriter().add("y", "2").add(
                                                              "b", JsonObjectWriter()))
                                            .add("a", QJsonArray{1, "x"})
                                            .toJson()
                                     << QByteArray(R"({"z":1,"inner":{"y":"2","b":{}},"a":[1,"x"]})");
    // The quotes inside the name are escaped, so what looks like a second member stays part of one
    // text. Unescaped, the object would gain an "admin" member.
    QTest::newRow("injection stays a value")
        << JsonObjectWriter().add("nom", QStringLiteral("x\",\"admin\":true,\"y\":\"")).toJson()
        << QByteArray(R"({"nom":"x\",\"admin\":true,\"y\":\""})");
}

void TestJson::writer()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    QCOMPARE(json, expected);
    // Whatever we write, Qt reads back as an object.
    QVERIFY(core::parseJson(json).isObject());
}

// The quick list reader against QJsonDocument on the same bytes: what it takes it reads exactly
// alike (a null text stays null, an empty one empty), and whatever it cannot read so it leaves.
void TestJson::flatRecords_data()
{
    // "taken" is what readFlatRecords must return. False does not mean that the body is bad JSON:
    // several such rows, like the one with a number, are valid and merely left to the plain
    // reader.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("taken");

    QTest::newRow("texts and nulls") << QByteArray(R"([{"a":"x","b":null},{"b":"y"}])") << true;
    QTest::newRow("empty list, blanks") << QByteArray(" \r\n\t[ ] \n") << true;
    QTest::newRow("empty object") << QByteArray(R"([{}, {"a":""}])") << true;
    QTest::newRow("blanks everywhere") << QByteArray("[ {\t\"a\" :\n\"x\" , \"b\":null } ,{ } ]") << true;
    // Values arrive in the order of the wanted keys, not in that of the body: the first record
    // must give "2", "1" and nothing for a, b and c, and "zz" leaves no trace.
    QTest::newRow("keys in another order, unknown keys")
        << QByteArray(R"([{"b":"1","zz":"?","a":"2","c":null},{"c":"3","a":"4"}])") << true;
    // The value of an unwanted key must be a text or null too, or the whole body is left.
    QTest::newRow("unknown key with a number") << QByteArray(R"([{"a":"x","age":40}])") << false;
    QTest::newRow("UTF-8") << QByteArray("[{\"a\":\"\xc3\x89glise \xe2\x82\xac \xf0\x9f\x99\x8f\"}]") << true;
    QTest::newRow("escapes") << QByteArray(R"([{"a":"l\u00e9a \"x\" \\ \/ \b\f\n\r\t \u20AC"}])") << true;
    // QJsonDocument reads this pair as one emoji, but the quick reader leaves surrogates written
    // as escapes. The same emoji as raw UTF-8 is taken, as the "UTF-8" row shows.
    QTest::newRow("escaped pair") << QByteArray(R"([{"a":"\ud83d\ude4f"}])") << false;
    QTest::newRow("lone surrogate") << QByteArray(R"([{"a":"\ud83d"}])") << false;
    QTest::newRow("escaped nul") << QByteArray(R"([{"a":"a\u0000b"}])") << false;
    QTest::newRow("escaped key") << QByteArray(R"([{"\u0061":"x"}])") << false;
    QTest::newRow("bad escape") << QByteArray(R"([{"a":"\x41"}])") << false;
    QTest::newRow("short unicode escape") << QByteArray(R"([{"a":"\u12"}])") << false;
    QTest::newRow("raw control character") << QByteArray("[{\"a\":\"x\ty\"}]") << false;
    QTest::newRow("not UTF-8") << QByteArray("[{\"a\":\"\xff\"}]") << false;
    QTest::newRow("overlong UTF-8") << QByteArray("[{\"a\":\"\xc0\xaf\"}]") << false;
    QTest::newRow("UTF-8 surrogate") << QByteArray("[{\"a\":\"\xed\xa0\x80\"}]") << false;
    QTest::newRow("cut UTF-8") << QByteArray("[{\"a\":\"\xe2\x82\"}]") << false;
    QTest::newRow("number") << QByteArray(R"([{"a":7}])") << false;
    QTest::newRow("boolean") << QByteArray(R"([{"a":true}])") << false;
    QTest::newRow("nested") << QByteArray(R"([{"a":{"b":"c"}}])") << false;
    QTest::newRow("list in list") << QByteArray(R"([["a"]])") << false;
    QTest::newRow("text in list") << QByteArray(R"(["a"])") << false;
    QTest::newRow("null in list") << QByteArray(R"([null])") << false;
    // With a key given twice the answer depends on which one counts, so the quick reader leaves
    // the body. In the next row the doubled key is not a wanted one, and its values are dropped in
    // any case.
    QTest::newRow("key twice") << QByteArray(R"([{"a":"1","a":"2"}])") << false;
    QTest::newRow("unknown key twice") << QByteArray(R"([{"z":"1","z":"2","a":"x"}])") << true;
    QTest::newRow("trailing comma in list") << QByteArray(R"([{"a":"x"},])") << false;
    QTest::newRow("trailing comma in object") << QByteArray(R"([{"a":"x",}])") << false;
    QTest::newRow("garbage after") << QByteArray(R"([{"a":"x"}] x)") << false;
    // The length is given because a QByteArray made from the literal alone would end before the
    // NUL, and the row would then test a plain empty list.
    QTest::newRow("nul after") << QByteArray("[]\0", 3) << false;
    QTest::newRow("cut") << QByteArray(R"([{"a":"x"})") << false;
    QTest::newRow("cut text") << QByteArray(R"([{"a":"x)") << false;
    QTest::newRow("nul not null") << QByteArray(R"([{"a":nul}])") << false;
    QTest::newRow("nullx") << QByteArray(R"([{"a":nullx}])") << false;
    QTest::newRow("object at the top") << QByteArray(R"({"a":"x"})") << false;
    // A form feed is white space in C but not in JSON, which allows space, tab, newline and
    // carriage return.
    QTest::newRow("form feed before") << QByteArray("\f[]") << false;
    QTest::newRow("missing colon") << QByteArray(R"([{"a" "x"}])") << false;
    QTest::newRow("single quotes") << QByteArray(R"([{'a':'x'}])") << false;
}

void TestJson::flatRecords()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, taken);
    static constexpr QByteArrayView keys[] = {"a", "b", "c"};
    QList<QList<std::optional<QString>>> read;
    const bool readQuickly = core::readFlatRecords(body, keys, [&](std::span<std::optional<QString>> values) {
        // The values are copied into a list of their own, so nothing below relies on the span
        // after the callback has returned.
        read.append(QList<std::optional<QString>>(values.begin(), values.end()));
    });
    QCOMPARE(readQuickly, taken);
    // For a body that is left, only the answer matters. Records that the callback may have been
    // given before that are not looked at.
    if (!taken)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A body the quick reader takes must be valid for Qt as well, or the fast way would accept
    // what the plain one refuses.
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray array = document.array();
    QCOMPARE(read.size(), array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonObject object = array.at(i).toObject();
        for (qsizetype k = 0; k < 3; ++k) {
            const QJsonValue value = object.value(QString::fromLatin1(keys[k]));
            const std::optional<QString>& got = read.at(i).at(k);
            // A missing key and a null must both give nothing, and isString is false for both. The
            // count was compared before this, so read.at(i) exists for every i.
            QCOMPARE(got.has_value(), value.isString());
            if (got) {
                QCOMPARE(*got, value.toString());
                // QCOMPARE sees no difference between a null text and an empty one, so this is
                // checked on its own.
                QCOMPARE(got->isNull(), value.toString().isNull());
            }
        }
    }
}

// The quick reader and the plain one (QJsonDocument, which the member list falls back on) must give a
// text the same characters whatever it holds and wherever it sits in the text: every pair of the
// pieces below, as one text and in both orders, in a record given twice (the second reading comes
// from the quick reader's shared texts).
void TestJson::flatReaderReadsAsThePlainReader_data()
{
    QTest::addColumn<QByteArray>("body");
    // Each piece is written as it stands between the quotes of the JSON text, so a doubled
    // backslash here is an escape for the reader, while \x bytes are raw input. Some pieces are no
    // valid JSON. Those bodies must simply not be taken, or the check against Qt fails.
    const QList<QPair<const char*, QByteArray>> pieces = {
        {"nothing", ""},
        {"letter", "x"},
        {"blank", " "},
        {"byte-order mark", "\xef\xbb\xbf"},
        {"two byte-order marks", "\xef\xbb\xbf\xef\xbb\xbf"},
        {"escaped byte-order mark", "\\ufeff"},
        {"newline escape", "\\n"},
        {"quote escape", "\\\""},
        {"solidus escape", "\\/"},
        {"escaped accent", "\\u00e9"},
        {"raw accent", "\xc3\xa9"},
        {"euro sign", "\xe2\x82\xac"},
        {"emoji", "\xf0\x9f\x99\x8f"},
        {"noncharacter", "\xef\xbf\xbf"},
        {"escaped pair", "\\ud83d\\ude4f"},
        {"lone surrogate", "\\udc00"},
        {"escaped control", "\\u001f"},
        {"escaped nul", "\\u0000"},
        {"raw control", "\x01"},
    };
    // Pairing every piece with every piece, itself included, puts each one first, last and, with
    // "nothing", alone: 19 by 19 gives 361 rows.
    for (const auto& [firstName, first] : pieces) {
        for (const auto& [secondName, second] : pieces) {
            // For "letter, blank" the record has "x " under a and " x" under b, so one row covers
            // both orders.
            const QByteArray record =
                "{\"a\":\"" + first + second + "\",\"b\":\"" + second + first + "\",\"c\":null}";
            QTest::addRow("%s, %s", firstName, secondName) << "[" + record + "," + record + "]";
        }
    }
    QTest::newRow("byte-order mark before the list") << QByteArray("\xef\xbb\xbf[{\"a\":\"x\"}]");
    // The literal is cut in two because a \x escape takes every hex digit that follows, and the
    // "a" of the key would become part of the last byte.
    QTest::newRow("byte-order mark in a key") << QByteArray("[{\"\xef\xbb\xbf"
                                                            "a\":\"x\",\"b\":\"y\"}]");
    // The inner object has a wanted key as well. Its "b" is not the record's "b", which must read
    // as missing.
    QTest::newRow("nested value") << QByteArray(R"([{"a":"x","z":{"b":"y"}}])");
    QTest::newRow("empty texts") << QByteArray(R"([{"a":"","b":"","c":""}])");
}

void TestJson::flatReaderReadsAsThePlainReader()
{
    QFETCH(QByteArray, body);
    static constexpr QByteArrayView keys[] = {"a", "b", "c"};
    // One line per record, every UTF-16 unit in hex, so that a failure shows which one differs.
    const auto shown = [](std::span<const std::optional<QString>> values) {
        QStringList line;
        for (const std::optional<QString>& value : values) {
            // A text opens with a quote mark and no value shows as "none", so an empty text and a
            // missing one differ. An é shows as "00e9 after the mark. A null text looks like an
            // empty one here; flatRecords tells those apart.
            QString units = value ? QStringLiteral("\"") : QStringLiteral("none");
            for (const QChar unit : value.value_or(QString()))
                units += QStringLiteral("%1 ").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
            line.append(units);
        }
        return line.join(QStringLiteral(" | "));
    };
    QStringList quick;
    const bool taken = core::readFlatRecords(
        body, keys, [&](std::span<std::optional<QString>> values) { quick.append(shown(values)); });

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    QStringList plain;
    for (const QJsonValue& element : document.array()) {
        // Made anew for each record, so a key missing from one cannot show the text of the record
        // before.
        std::optional<QString> values[std::size(keys)];
        for (size_t k = 0; k < std::size(keys); ++k) {
            const QJsonValue value = element.toObject().value(QString::fromLatin1(keys[k]));
            if (value.isString())
                values[k] = value.toString();
        }
        plain.append(shown(values));
    }
    // What the quick reader leaves goes to the plain one: only what it takes can differ.
    if (!taken)
        return;
    // Reached when the quick reader took the body. Qt must then have read it without error and
    // found a list, or two empty results could pass for agreement.
    QVERIFY2(error.error == QJsonParseError::NoError && document.isArray(), qPrintable(error.errorString()));
    QCOMPARE(quick, plain);
}

// Gives the program a main that runs every test slot without an application object, as nothing
// here needs an event loop. The class is complete at this point, so slots may still be defined
// below.
QTEST_APPLESS_MAIN(TestJson)
// The object of each row (read from its JSON) comes out as QJsonDocument writes it, byte for byte.
void TestJson::compactJsonAsQtWritesIt_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("empty") << QByteArray("{}");
    QTest::newRow("a person") << QByteArray(
        "{\"id_fidele\":7,\"nom\":\"Koné\",\"prenom\":\"Aïcha\",\"photo\":null,\"baptise\":true,"
        "\"eglise_locale\":\"Église n°017 de Cocody\"}");
    // The doubled backslashes leave JSON escapes in the body. Once parsed they are plain
    // characters, so the row asks which of them the writer escapes again and how, and not whether
    // it copies the input.
    QTest::newRow("escapes") << QByteArray(
        "{\"k\\\"\\n\":\"q\\\" b\\\\ \\b\\f\\n\\r\\t \\u0001\\u001f\\u007f\\u0085 \\u2028\"}");
    // Surrogates that form a pair, stand alone or come in the wrong order. The last three have no
    // UTF-8 form, so the writer has to treat them exactly as Qt does.
    QTest::newRow("surrogates") << QByteArray("{\"pair\":\"\\ud83d\\ude00\",\"high\":\"a\\ud800b\",\"low\":"
                                              "\"\\udc00\",\"reversed\":\"\\ude00\\ud83d\"}");
    // The row mixes integers beyond 2^53, which Qt keeps exact up to 64 bits, with "i", which
    // exceeds 64 bits and becomes a double. Each kind has its own way of being written.
    QTest::newRow("numbers") << QByteArray(
        "{\"a\":0,\"b\":-12,\"c\":1.5,\"d\":0.1,\"e\":1e300,\"f\":-0.0,\"g\":2.0,\"h\":1.5e-7,"
        "\"i\":12345678901234567890,\"j\":-9007199254740993,\"k\":9223372036854775807}");
    QTest::newRow("nested") << QByteArray(
        "{\"a\":[],\"b\":{},\"c\":[1,\"x\",[true,false,null],{\"d\":{\"e\":[{}]}}]}");
}

void TestJson::compactJsonAsQtWritesIt()
{
    QFETCH(QByteArray, json);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The text put in beforehand shows that the function appends to the buffer and does not
    // replace what is in it.
    QByteArray written("head: ");
    core::appendCompactJson(written, object);
    QCOMPARE(written, "head: " + QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Each UTF-16 code unit as a key and in a text, twice and before a low surrogate, quoted alike.
void TestJson::compactJsonTextsOfEveryCodeUnit()
{
    // An int is needed for the counter: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        // For U+D800 the first unit stands alone and the second forms a pair with U+DC00, so one
        // text covers both cases. For an ordinary letter the closing U+DC00 is the lone one.
        const QString text = QString(2, QChar(unit)) + QChar(0xDC00);
        const QJsonObject object{{text, text}};
        QByteArray written;
        core::appendCompactJson(written, object);
        const QByteArray expected = QJsonDocument(object).toJson(QJsonDocument::Compact);
        if (written != expected)
            QFAIL(qPrintable(
                QStringLiteral("U+%1: %2 instead of %3")
                    .arg(unit, 4, 16, QLatin1Char('0'))
                    .arg(QString::fromLatin1(written.toHex()), QString::fromLatin1(expected.toHex()))));
    }
}

// An object written from the reply bytes it was read from comes out as QJsonDocument writes it, byte
// for byte; it is taken from the bytes (`copied`), its members put in the writer's order, only where
// they already read so.
void TestJson::compactJsonFromTheReplyBytes_data()
{
    // "copied" is what appendCompactJsonFromBytes must return. Each body is valid JSON, so where
    // it is false the member could still be written, but from the parsed object.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("copied");

    QTest::newRow("empty") << QByteArray("{}") << true;
    // The keys are not in Qt's sorted order, since "domicile" comes late, yet the object is taken:
    // members at the top level can be moved as whole pieces.
    QTest::newRow("a person as the stand-in sends it")
        << QByteArray(R"({"id_fidele":7,"nom":"Koné","prenom":"Aïcha","profession":"Pasteur",)"
                      R"("telephone":"+225 07 00","domicile":"Cocody","photo":null})")
        << true;
    QTest::newRow("keys in order") << QByteArray(R"({"id_fidele":7,"nom":"Koné"})") << true;
    // Qt keeps one member for a key, so copying the bytes would write one too many. The next row
    // has another key in between, so comparing neighbours in the body would not be enough.
    QTest::newRow("a key twice") << QByteArray(R"({"a":1,"a":2})") << false;
    QTest::newRow("a key twice, apart") << QByteArray(R"({"b":1,"a":2,"b":3})") << false;
    // The order is by code unit, so the result must run "", "B", "a", "ab", "b": the empty key
    // comes first and capitals go before small letters.
    QTest::newRow("keys by code unit") << QByteArray(R"({"b":4,"ab":3,"":0,"a":2,"B":1})") << true;
    QTest::newRow("a key before its prefix") << QByteArray(R"({"ab":1,"a":2})") << true;
    QTest::newRow("a key not ASCII") << QByteArray(R"({"é":1})") << false;
    QTest::newRow("a key with an escape") << QByteArray(R"({"a\"b":1})") << false;
    QTest::newRow("blank after a colon") << QByteArray(R"({"a": 1})") << false;
    QTest::newRow("blank before a comma") << QByteArray(R"({"a":1 ,"b":2})") << false;
    QTest::newRow("blank before the end") << QByteArray("{\"a\":[1,2]\n}") << false;
    QTest::newRow("blank in a list") << QByteArray(R"({"a":[1, 2]})") << false;
    // Blanks count against an object between tokens only. Inside a text they are characters and
    // are copied.
    QTest::newRow("blanks inside texts") << QByteArray(R"({"a":" x  y ","b":"\t"})") << true;
    QTest::newRow("integers") << QByteArray(
                                     R"({"a":0,"b":-12,"c":123456789012345678,"d":-123456789012345678})")
                              << true;
    // This number would fit in 64 bits, but some of 19 digits do not, while 18 digits always fit.
    // Going by length alone keeps the check simple and leaves the longer ones to the parsed
    // object.
    QTest::newRow("19 digits") << QByteArray(R"({"a":1234567890123456789})") << false;
    QTest::newRow("beyond 64 bits") << QByteArray(R"({"a":12345678901234567890})") << false;
    // Qt writes this as 1, so the bytes differ from the result. Any fraction or exponent is
    // refused, even where Qt would write the same characters, as for 1.5.
    QTest::newRow("1.0") << QByteArray(R"({"a":1.0})") << false;
    QTest::newRow("1e5") << QByteArray(R"({"a":1e5})") << false;
    QTest::newRow("1E5") << QByteArray(R"({"a":1E5})") << false;
    QTest::newRow("-0") << QByteArray(R"({"a":-0})") << false;
    QTest::newRow("-0.0") << QByteArray(R"({"a":-0.0})") << false;
    QTest::newRow("fractions") << QByteArray(R"({"a":1.5,"b":0.1,"c":1.5e-7,"d":1e300})") << false;
    QTest::newRow("literals") << QByteArray(R"({"a":true,"b":false,"c":null})") << true;
    QTest::newRow("short escapes") << QByteArray(R"({"a":"q\" b\\ \b\f\n\r\t"})") << true;
    // The escape is valid, but Qt writes a solidus without one, so the bytes would not match.
    QTest::newRow("escaped solidus") << QByteArray(R"({"a":"a\/b"})") << false;
    QTest::newRow("control character escaped") << QByteArray(R"({"a":"\u0001\u001f\u0000"})") << true;
    // Qt writes the hex digits of an escape in small letters. The row before has the same
    // character in that form and is taken.
    QTest::newRow("control character in capitals") << QByteArray(R"({"a":"\u001F"})") << false;
    // A newline has the short escape \n, and that is the one Qt writes, so the long form cannot be
    // copied.
    QTest::newRow("newline as \\u000a") << QByteArray(R"({"a":"\u000a"})") << false;
    QTest::newRow("\\u escape of a letter") << QByteArray(R"({"a":"\u0041\u00e9"})") << false;
    QTest::newRow("C1 control escaped") << QByteArray(R"({"a":"\u0085"})") << false;
    QTest::newRow("C1 control and DEL as they are") << QByteArray("{\"a\":\"\xC2\x85\x7F\"}") << true;
    QTest::newRow("unicode as UTF-8") << QByteArray("{\"a\":\"é€😀\xE2\x80\xA8\"}") << true;
    // The reader drops a byte-order mark that opens a text.
    QTest::newRow("byte-order marks")
        << QByteArray("{\"a\":\"\xEF\xBB\xBFx\",\"b\":\"x\xEF\xBB\xBF\"}") << false;
    // U+FFFE, U+FFFF, U+FDD0 and U+10FFFF in UTF-8. None of them is a surrogate, so they are
    // well-formed and pass through unchanged.
    QTest::newRow("noncharacters and the last code point")
        << QByteArray("{\"a\":\"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90\xF4\x8F\xBF\xBF\"}") << true;
    QTest::newRow("a pair escaped") << QByteArray(R"({"a":"\ud83d\ude00"})") << false;
    QTest::newRow("a lone surrogate") << QByteArray(R"({"a":"x\ud800"})") << false;
    QTest::newRow("nested") << QByteArray(R"({"f":[[["x"]]],"a":{"b":[1,{"c":null,"d":[]}],"e":{}}})")
                            << true;
    // Only the top level is put in order. A nested object is copied as one piece, so its own keys
    // must already be sorted, as they are in the "nested" row.
    QTest::newRow("nested keys out of order") << QByteArray(R"({"a":{"c":1,"b":2}})") << false;
    QTest::newRow("nested fraction") << QByteArray(R"({"a":[1,2.50]})") << false;
    QTest::newRow("nested blank") << QByteArray(R"({"a":{"b": 1}})") << false;
    // A hundred lists around a 1. The bytes already read as Qt would write them, yet they must be
    // refused for their depth, and the object then has to be written from its parsed form.
    QByteArray deep = "{\"a\":";
    for (int i = 0; i < 100; ++i)
        deep += '[';
    deep += '1';
    for (int i = 0; i < 100; ++i)
        deep += ']';
    QTest::newRow("deep") << deep + '}' << false;
}

void TestJson::compactJsonFromTheReplyBytes()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, copied);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QByteArray expected = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QByteArray written("head: ");
    // This call must give the right bytes in every row, whether or not the reply bytes can be
    // used. The call below tells which of the two ways was open.
    core::appendCompactJson(written, object, json);
    QCOMPARE(written, "head: " + expected);
    QByteArray taken("head: ");
    QCOMPARE(core::appendCompactJsonFromBytes(taken, json), copied);
    // On refusal the buffer must be just as it was, with no half-written object left behind, so
    // that a caller can go on and append the same object by other means.
    QCOMPARE(taken, copied ? "head: " + expected : QByteArray("head: "));
}

// Each UTF-16 code unit in a text as QJsonDocument writes it, and as a \u escape in small and in capital
// letters: what is taken from the bytes is always what QJsonDocument writes, and what it writes is
// always taken so, but for a lone surrogate and a byte-order mark.
void TestJson::replyBytesOfEveryCodeUnit()
{
    // QFAIL returns from the lambda alone, so the test is marked as failed but the loop goes on,
    // and one run reports each code unit that differs.
    const auto check = [](const QByteArray& json, int unit) {
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        const QByteArray expected = QJsonDocument(object).toJson(QJsonDocument::Compact);
        QByteArray written;
        core::appendCompactJson(written, object, json);
        QByteArray taken;
        // Two separate demands: the full writer must match Qt for every body, while the bytes may
        // be refused but, once taken, must match as well.
        if (written != expected || (core::appendCompactJsonFromBytes(taken, json) && taken != expected))
            QFAIL(
                qPrintable(QStringLiteral("U+%1: %2 read as %3, written %4")
                               .arg(unit, 4, 16, QLatin1Char('0'))
                               .arg(QString::fromLatin1(json.toHex()), QString::fromLatin1(expected.toHex()),
                                    QString::fromLatin1(written.toHex()))));
    };
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        // The code unit opens the text, the one place where the reader drops a byte-order mark,
        // and the "x" behind it keeps the text from ending there.
        const QJsonObject object{{QStringLiteral("k"), QString(QChar(unit)) + QStringLiteral("x")}};
        const QByteArray written = QJsonDocument(object).toJson(QJsonDocument::Compact);
        QByteArray taken;
        QCOMPARE(core::appendCompactJsonFromBytes(taken, written),
                 !QChar::isSurrogate(char32_t(unit)) && unit != 0xFEFF);
        check(written, unit);
        // Escapes need exactly four digits: 0x1f becomes "001f", and "001F" in capitals. Only the
        // first can be copied as it stands, and check accepts a refusal of the other.
        const QByteArray hex = QByteArray::number(unit, 16).rightJustified(4, '0');
        check("{\"k\":\"\\u" + hex + "x\"}", unit);
        check("{\"k\":\"\\u" + hex.toUpper() + "x\"}", unit);
    }
}

// Objects as a reply may give them, made from pieces of every kind: keys in any order (prefixes,
// capitals, the empty key, now and then one given twice), texts with escapes and characters of every
// width, numbers written every way, nested lists and objects, blanks between any two tokens. Each one
// is written as QJsonDocument writes it, byte for byte, and is taken from its bytes only where they
// already say exactly that; a good share of them are.
void TestJson::replyObjectsOfManyForms()
{
    // The fixed seed makes a build generate the same objects on every run, so a failing one comes
    // back.
    QRandomGenerator random(20240305);
    // The keys are put between quotes as they are, so one with a quote, a backslash or a control
    // character would spoil the generated JSON.
    const QList<QByteArray> keys = {"",  "a",  "ab", "abc", "B",     "b",   "nom", "prenom", "id_fidele",
                                    "z", "Z0", "_",  "a b", "photo", "tel", "~",   "0"};
    const QList<QByteArray> scalars = {"0",
                                       "7",
                                       "-12",
                                       "123456789012345678",
                                       "-123456789012345678",
                                       "1234567890123456789",
                                       "1.0",
                                       "1.5",
                                       "-0",
                                       "1e5",
                                       "2.5E-3",
                                       "true",
                                       "false",
                                       "null",
                                       R"("")",
                                       R"("Koné")",
                                       R"("Aïcha N'Guessan")",
                                       R"("q\" b\\ \b\f\n\r\t")",
                                       R"("\u0001\u001f")",
                                       R"("\u001F")",
                                       R"("\u00e9")",
                                       R"("a\/b")",
                                       R"("\ud83d\ude00")",
                                       "\"\xF0\x9F\x98\x80 \xE2\x82\xAC \xE2\x80\xA8\"",
                                       "\"\xEF\xBB\xBFx\"",
                                       R"("+225 07 00 00")",
                                       R"("  blancs  ")"};
    bool blanks = false; // whether the object now made has blanks between its tokens
    // Reads the flag at each call, so one setting holds for a whole object with all that is nested
    // in it. Even when blanks are on, three picks in seven are empty.
    const auto blank = [&random, &blanks] {
        static const QList<QByteArray> some = {"", "", "", " ", "\n", "\t", "\r\n  "};
        return blanks ? some.at(random.bounded(int(some.size()))) : QByteArray();
    };
    // A std::function, as the lambda has to call itself by name, which an auto variable would not
    // allow.
    const std::function<QByteArray(int)> value = [&](int depth) -> QByteArray {
        // Six of the eight kinds are scalars, 6 is a list and 7 an object. From depth 3 on the
        // kind is fixed at 0, which ends the recursion: a value begun at depth 0 has at most three
        // containers around its innermost scalar.
        const int kind = depth > 2 ? 0 : random.bounded(8);
        if (kind == 6) {
            QByteArray list = "[" + blank();
            const int size = random.bounded(4);
            for (int i = 0; i < size; ++i)
                list += (i > 0 ? "," + blank() : QByteArray()) + value(depth + 1) + blank();
            return list + "]";
        }
        if (kind == 7) {
            QByteArray object = "{" + blank();
            // The names are taken from the front of a shuffled copy, so a nested object never has
            // a key twice. Repeated keys are made at the top level alone.
            QList<QByteArray> names = keys;
            std::shuffle(names.begin(), names.end(), random);
            const int size = random.bounded(4);
            for (int i = 0; i < size; ++i)
                object += (i > 0 ? "," + blank() : QByteArray()) + "\"" + names.at(i) + "\"" + blank() + ":" +
                          blank() + value(depth + 1) + blank();
            return object + "}";
        }
        return scalars.at(random.bounded(int(scalars.size())));
    };
    int taken = 0;
    const int objects = 4000;
    for (int n = 0; n < objects; ++n) {
        QList<QByteArray> names = keys;
        std::shuffle(names.begin(), names.end(), random);
        // The upper bound is excluded, so an object has one to eight different keys and is never
        // empty.
        names = names.mid(0, random.bounded(1, 9));
        // One object in ten gets its first key again at the end, a repeat that is next to the
        // first only when there was a single key.
        if (random.bounded(10) == 0)
            names.append(names.first());
        // Most objects are written without a blank, as a server usually sends them.
        blanks = random.bounded(4) == 0;
        QByteArray json = "{";
        for (qsizetype i = 0; i < names.size(); ++i)
            json +=
                (i > 0 ? "," : "") + blank() + "\"" + names.at(i) + "\"" + blank() + ":" + blank() + value(0);
        json += blank() + "}";
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
        // A generated body that is no valid JSON is a mistake in the pieces above, and it fails
        // here rather than as a difference between writers.
        QVERIFY2(error.error == QJsonParseError::NoError, json.constData());
        const QByteArray expected = QJsonDocument(object).toJson(QJsonDocument::Compact);
        QByteArray written("line: ");
        core::appendCompactJson(written, object, json);
        QVERIFY2(written == "line: " + expected, json.constData());
        QByteArray fromBytes;
        // A refusal is no failure here, because what can be copied varies from object to object.
        // What is taken must be right, and it is counted.
        if (core::appendCompactJsonFromBytes(fromBytes, json)) {
            QVERIFY2(fromBytes == expected, json.constData());
            ++taken;
        }
    }
    // More than 400 of the 4000 must have been taken. Without this, a function that refused
    // everything would pass the loop above unnoticed.
    QVERIFY(taken > objects / 10);
}

#include "tst_json.moc"
