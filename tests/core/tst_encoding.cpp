/*
 * Checks the exact bytes that the encoding functions and the diagnostic output produce. Encoding
 * and escaping are covered by table tests: a slot ending in _data fills rows, and the slot with
 * the same stem fetches each row and compares. Diagnostic lines go to standard output, so their
 * tests run the writing code inside printed(), which points that descriptor at a temporary file
 * and returns what landed there. The last test takes one such capture as the reference for lines
 * that a batch holds back and that are printed later.
 */
#include "core/backend/Diagnostics.h"
#include "core/backend/Encoding.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <functional>
#include <unistd.h>

using core::Fields;

namespace {

// What `print` writes to standard output; empty when it could not be caught.
QByteArray printed(const std::function<void()>& print)
{
    QTemporaryFile capture;
    if (!capture.open())
        return {};
    // Text buffered before the call must leave now, or it would be flushed into the capture file
    // and show up in the result.
    std::fflush(stdout);
    // dup2 closes the old standard output, so this copy is what allows it to be restored
    // afterwards.
    const int saved = ::dup(STDOUT_FILENO);
    if (saved < 0 || ::dup2(capture.handle(), STDOUT_FILENO) < 0)
        return {};
    print();
    // Flushed while the descriptor still points at the file; after the restore, buffered text
    // would go to the real output and be missing from the result.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its file offset with capture, which therefore stands at the
    // end of what was written; reading has to start again from zero.
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class TestEncoding : public QObject {
    Q_OBJECT
private slots:
    void encoders_data();
    void encoders();
    void formBody_data();
    void formBody();
    void logEscapes_data();
    void logEscapes();
    void replyLineIsOneEscapedLine();
    void longReplyLineIsEscapedAlike();
    void keptLinesComeOutAsWritten();
};

void TestEncoding::encoders_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<QByteArray>("uriComponent");

    QTest::newRow("empty") << QString() << QByteArray() << QByteArray();
    // The blank is where the two encodings differ most: a plus sign in a form, %20 in a URI
    // component. A literal plus therefore has to become %2B in the form, or it would be read back
    // as a blank.
    QTest::newRow("blank") << QStringLiteral(" ") << QByteArray("+") << QByteArray("%20");
    QTest::newRow("plus") << QStringLiteral("+") << QByteArray("%2B") << QByteArray("%2B");
    QTest::newRow("ampersand") << QStringLiteral("&") << QByteArray("%26") << QByteArray("%26");
    QTest::newRow("equals") << QStringLiteral("=") << QByteArray("%3D") << QByteArray("%3D");
    QTest::newRow("hash") << QStringLiteral("#") << QByteArray("%23") << QByteArray("%23");
    QTest::newRow("percent") << QStringLiteral("%") << QByteArray("%25") << QByteArray("%25");
    QTest::newRow("slash") << QStringLiteral("/") << QByteArray("%2F") << QByteArray("%2F");
    QTest::newRow("question") << QStringLiteral("?") << QByteArray("%3F") << QByteArray("%3F");
    QTest::newRow("unreserved") << QStringLiteral("AZaz09-._~") << QByteArray("AZaz09-._~")
                                << QByteArray("AZaz09-._~");
    // These marks stay as they are in a URI component, while the form encoding escapes all of them
    // except the tilde.
    QTest::newRow("marks") << QStringLiteral("'()*!~") << QByteArray("%27%28%29%2A%21~")
                           << QByteArray("'()*!~");
    QTest::newRow("accents") << QStringLiteral("Église é") << QByteArray("%C3%89glise+%C3%A9")
                             << QByteArray("%C3%89glise%20%C3%A9");
    QTest::newRow("emoji") << QStringLiteral("🎉") << QByteArray("%F0%9F%8E%89") << QByteArray("%F0%9F%8E%89");
    QTest::newRow("controls") << QStringLiteral("a\nb\tc\r") << QByteArray("a%0Ab%09c%0D")
                              << QByteArray("a%0Ab%09c%0D");
    QTest::newRow("mix") << QStringLiteral("Saint-Jean & Co = 100% #1 / ok?")
                         << QByteArray("Saint-Jean+%26+Co+%3D+100%25+%231+%2F+ok%3F")
                         << QByteArray("Saint-Jean%20%26%20Co%20%3D%20100%25%20%231%20%2F%20ok%3F");
    // Input is never taken as already encoded: the percent sign of %20 becomes %25, which gives
    // %2520.
    QTest::newRow("already encoded") << QStringLiteral("a%20b+c") << QByteArray("a%2520b%2Bc")
                                     << QByteArray("a%2520b%2Bc");
}

void TestEncoding::encoders()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, form);
    QFETCH(QByteArray, uriComponent);
    QCOMPARE(core::formEncode(value), form);
    QCOMPARE(core::uriComponentEncode(value), uriComponent);
}

void TestEncoding::formBody_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("none") << Fields{} << QByteArray();
    // Names are deliberately not in alphabetical order, so a sorted container behind Fields would
    // fail here.
    QTest::newRow("order kept") << Fields{{"zeta", "1"}, {"alpha", "2"}, {"mu", "3"}}
                                << QByteArray("zeta=1&alpha=2&mu=3");
    QTest::newRow("empty value") << Fields{{"nom_eglise", ""}} << QByteArray("nom_eglise=");
    QTest::newRow("repeated name") << Fields{{"a", "1"}, {"a", "2"}} << QByteArray("a=1&a=2");
    QTest::newRow("delimiters in values")
        << Fields{{"q", "a&b=c"}, {"n", "x+y #z"}} << QByteArray("q=a%26b%3Dc&n=x%2By+%23z");
    QTest::newRow("names encoded too") << Fields{{"nom église", "É"}} << QByteArray("nom+%C3%A9glise=%C3%89");
}

void TestEncoding::formBody()
{
    QFETCH(Fields, fields);
    QFETCH(QByteArray, body);
    QCOMPARE(core::formBody(fields), body);
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestEncoding)
// Outside bytes in a diagnostic line: control characters are written out, text stays as it is.
void TestEncoding::logEscapes_data()
{
    QTest::addColumn<QByteArray>("outside");
    QTest::addColumn<QByteArray>("written");

    // A backslash already in the input is not doubled, so valid JSON text comes out byte for byte.
    QTest::newRow("json") << QByteArray(R"({"success":true,"nom":"a\nb"})")
                          << QByteArray(R"({"success":true,"nom":"a\nb"})");
    QTest::newRow("accents") << QByteArray("Église élue") << QByteArray("Église élue");
    QTest::newRow("line breaks") << QByteArray("a\nb\r\nc") << QByteArray(R"(a\nb\r\nc)");
    QTest::newRow("tab") << QByteArray("a\tb") << QByteArray(R"(a\tb)");
    QTest::newRow("terminal escape") << QByteArray("\x1b[2J\x1b]0;titre\x07")
                                     << QByteArray(R"(\x1B[2J\x1B]0;titre\x07)");
    // The explicit length is needed because the constructor would otherwise stop at the NUL and
    // keep only the first letter.
    QTest::newRow("nul and delete") << QByteArray("a\0b\x7f", 4) << QByteArray(R"(a\x00b\x7F)");
    QTest::newRow("C1 control") << QByteArray("a\xc2\x9b"
                                              "31m")
                                << QByteArray(R"(a\u009B31m)");
    // Each byte that starts no complete sequence is escaped alone, and the parenthesis and the t
    // that interrupt the sequences are kept as text.
    QTest::newRow("not UTF-8") << QByteArray("\xff\xc3(\xe9t\xc3") << QByteArray(R"(\xFF\xC3(\xE9t\xC3)");
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QByteArray(R"(\xC0\xAF)");
    QTest::newRow("emoji") << QByteArray("\xf0\x9f\x99\x8f") << QByteArray("\xf0\x9f\x99\x8f");
}

void TestEncoding::logEscapes()
{
    QFETCH(QByteArray, outside);
    QFETCH(QByteArray, written);
    QCOMPARE(core::escapedForLog(outside), written);
}

// The line as it reaches standard output: the head as given, then the body on the same line.
void TestEncoding::replyLineIsOneEscapedLine()
{
    const QByteArray written = printed([] {
        core::diag(QStringLiteral("Corps de la réponse: "), QByteArray("{\"a\":1}\r\n\x1b[31mrouge\n"));
        core::diag(QStringLiteral("Fin"));
    });
    QCOMPARE(written, QByteArray("Corps de la r\xc3\xa9ponse: {\"a\":1}\\r\\n\\x1B[31mrouge\\n\nFin\n"));
}

// A body of megabytes is written in pieces: every cut falls where the escaping of the whole body
// would not change, whatever sequence sits across it.
void TestEncoding::longReplyLineIsEscapedAlike()
{
    // Sequences of every length, a C1 control, stray continuation bytes and a cut sequence, in a
    // pattern whose length moves it across every alignment of the pieces.
    const QByteArray pattern("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x8f\xc2\x9b\x80\x80\x80\x80\xe2\x82\n\xff");
    QByteArray body;
    while (body.size() < 300 * 1024)
        body += pattern;
    // The pattern is 20 bytes long, so shifts 0 to 19 bring each of its bytes in turn to any given
    // offset past the first few, wherever the pieces are cut.
    for (int shift = 0; shift < int(pattern.size()); ++shift) {
        const QByteArray outside = QByteArray(shift, 'x') + body;
        QCOMPARE(printed([&] { core::diag(QStringLiteral("Corps: "), outside); }),
                 "Corps: " + core::escapedForLog(outside) + '\n');
    }
}

// Lines a batch keeps come out later as they were written, wherever they are printed: object lines that
// hold the lasting bytes they were read from, in the keys' order or not, an object read from other
// bytes, lines copied, a body longer than the batch's blocks, and more pieces than a block holds.
void TestEncoding::keptLinesComeOutAsWritten()
{
    const QByteArrayList elements = {R"({"a":2,"b":"Koné"})", R"({"a":1,"b":"\u00e9t\u0001"})",
                                     R"({"b":2,"a":[3,{"c":null}]})", R"({"a":1.5})", "{ \"a\" : 1 }"};
    const QByteArray body = "[" + elements.join(',') + "]";
    QList<QByteArrayView> spans;
    QList<QJsonObject> objects;
    // Starts at 1 to skip the opening bracket, then steps over each element and its comma: the
    // first element has 19 bytes, so the second begins at 21. The spans are views into body, which
    // must stay unchanged while they are used.
    for (qsizetype at = 1; const QByteArray& element : elements) {
        spans.append(QByteArrayView(body).sliced(at, element.size()));
        objects.append(QJsonDocument::fromJson(element).object());
        at += element.size() + 1;
    }
    // Same bytes as the first element but outside body, so this line cannot refer to the batch's
    // lasting bytes.
    const QByteArray elsewhere = elements.first();
    QByteArray longBody(200 * 1024, 'x');
    longBody[70 * 1024] = '\n';
    const auto print = [&] {
        for (int round = 0; round < 3000; ++round) {
            for (qsizetype i = 0; i < spans.size(); ++i)
                core::diag(QStringLiteral("lu : "), objects.at(i), spans.at(i));
            core::diag(QStringLiteral("ailleurs : "), objects.first(), elsewhere);
            if (round % 1000 == 0)
                core::diag(QStringLiteral("corps : "), longBody);
        }
        core::diag(QStringLiteral("fin"));
    };
    const QByteArray oneByOne = printed(print);
    QVERIFY(oneByOne.startsWith("lu : {\"a\":2,\"b\":\"Koné\"}\nlu : {\"a\":1,\"b\":\"\u00e9t\\u0001\"}\nlu "
                                ": {\"a\":[3,{\"c\":null}],\"b\":2}\n"));
    QVERIFY(oneByOne.endsWith("\nfin\n"));
    core::DiagLines lines;
    QCOMPARE(printed([&] {
                 core::DiagBatch batch(core::DiagBatch::Mode::Keep, body);
                 print();
                 // Taken before the batch goes out of scope; the empty capture shows that nothing
                 // was printed meanwhile.
                 lines = batch.takeLines();
             }),
             QByteArray());
    QCOMPARE(printed([&] { core::diagLines(lines); }), oneByOne);
    // The batch ends with the lambda, so its output has to arrive before the capture closes.
    // Printing the same lines again also shows that the first printing did not use them up.
    QCOMPARE(printed([&] {
                 const core::DiagBatch batch;
                 core::diagLines(lines);
             }),
             oneByOne);
    core::DiagBatch other(core::DiagBatch::Mode::Keep);
    core::diagLines(lines);
    QCOMPARE(other.take(), oneByOne);
    QCOMPARE(lines.joined(), oneByOne);
}

#include "tst_encoding.moc"
