#include "core/backend/Encoding.h"

#include <QTest>

using core::Fields;

class TestEncoding : public QObject {
    Q_OBJECT
private slots:
    void encoders_data();
    void encoders();
    void formBody_data();
    void formBody();
};

void TestEncoding::encoders_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<QByteArray>("uriComponent");

    QTest::newRow("empty") << QString() << QByteArray() << QByteArray();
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

QTEST_APPLESS_MAIN(TestEncoding)
#include "tst_encoding.moc"
