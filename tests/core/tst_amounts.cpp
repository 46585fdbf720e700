/*
 * Checks how amounts are edited in a field, read into Money, judged by form rules, added up and
 * written out, and how French dates, wire dates and HTML entities are converted. Most slots are
 * driven by a table: QtTest pairs a slot with the one of the same name ending in _data and runs it
 * once for each row. The field tests go from an edit to the text shown, and from that text through
 * the core::ui readers to a Money; the format tests go from reply values to Money and from Money
 * to text. The slots share no state, since fields and totals are built inside them, so their order
 * does not matter. In the amount tables -1 stands for "no amount", which works because the rows
 * expect no real value of minus one.
 */
#include "core/format/DateText.h"
#include "core/format/HtmlEntities.h"
#include "core/format/IsoDateTime.h"
#include "core/format/Money.h"
#include "core/ui/AmountField.h"

#include <QJsonValue>
#include <QMap>
#include <QTest>

#include <limits>

using core::format::Money;
using core::ui::AmountField;

namespace {

// Table texts write the narrow no-break space as "_" and the caret as "|".
QString grouped(QString text)
{
    // The parameter is a copy, so replacing in place leaves the caller's text alone. A plain blank
    // is not touched, which lets a row hold both a pasted blank and the field's own separator.
    return text.replace(u'_', QChar(0x202F));
}

// The marked text has to be one the field leaves as it is, such as "1_234" or "5000-". Text set by
// code is regrouped too, and the caret index taken from the marks would then point at another
// place.
void setWithCaret(QLineEdit& field, const QString& marked)
{
    const QString text = grouped(marked);
    // Taken while the bar is still in the text: what stands before it does not move when it goes,
    // so its index is the caret position. "1_2|34" gives 3, between the 2 and the 3 of the five
    // characters left.
    const qsizetype caret = text.indexOf(u'|');
    field.setText(QString(text).remove(u'|'));
    // This has to follow setText, which moves the cursor to the end. A text without a bar puts the
    // caret at its end.
    field.setCursorPosition(int(caret < 0 ? text.size() : caret));
}

// The reverse of setWithCaret: the bar goes into a copy of the text, so one comparison covers both
// the text and the caret. Narrow spaces come out as themselves and not as "_", so an expected text
// with groups has to pass through grouped() first.
QString withCaret(const QLineEdit& field)
{
    return QString(field.text()).insert(field.cursorPosition(), u'|');
}

// Money counts in hundredths of a franc, so hundredths(1250) is 12,50 and Money::fromUnits(25000)
// equals hundredths(2500000).
Money hundredths(qint64 value)
{
    return Money::fromHundredths(value);
}

} // namespace

// Makes Money known to the meta-type system, so that amountsOutOfRange can carry it in a column
// and fetch it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Money)

class TestAmounts : public QObject {
    Q_OBJECT

private slots:
    // A row gives the marked text before the edit, the edit, its input (empty for the two keys)
    // and the marked text wanted after it. Start and expected both carry the caret, because
    // regrouping moves characters under it and a right text with a misplaced caret would spoil the
    // next keystroke.
    void editsOfTheAmountField_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("action"); // "type", "paste", "backspace", "delete"
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("typing groups by three") << "|"
                                                << "type"
                                                << "1234"
                                                << "1_234|";
        // The separators are worked out again from the right at each digit: six digits show
        // 150_000, and the seventh moves both groups to give 1_500_000.
        QTest::newRow("typing a seventh digit") << "|"
                                                << "type"
                                                << "1500000"
                                                << "1_500_000|";
        // The caret is held by the digits around it and not by a fixed offset from the separators.
        // Typing 5 makes 12534, shown 12_534, with 1, 2 and 5 still on its left and 3 and 4 on its
        // right.
        QTest::newRow("a digit typed mid-amount keeps the caret by it") << "1_2|34"
                                                                        << "type"
                                                                        << "5"
                                                                        << "12_5|34";
        // The amount stays 1234 and just the caret moves. Taking out the separator alone would
        // change nothing, since regrouping puts it back; the next backspace then reaches the digit
        // 1.
        QTest::newRow("backspace on the separator steps over it") << "1_|234"
                                                                  << "backspace"
                                                                  << ""
                                                                  << "1|_234";
        QTest::newRow("backspace of a digit regroups") << "1_234|"
                                                       << "backspace"
                                                       << ""
                                                       << "123|";
        // The 3 goes, leaving 1245, and the separator moves one digit to the left: 1_2|45, with 4
        // and 5 still after the caret.
        QTest::newRow("backspace in the middle") << "12_3|45"
                                                 << "backspace"
                                                 << ""
                                                 << "1_2|45";
        QTest::newRow("delete on the separator steps over it") << "12|_345"
                                                               << "delete"
                                                               << ""
                                                               << "12_|345";
        QTest::newRow("delete of a digit regroups") << "12_|345"
                                                    << "delete"
                                                    << ""
                                                    << "1_2|45";
        QTest::newRow("a lone zero stays") << "|"
                                           << "type"
                                           << "0"
                                           << "0|";
        // The field holds "05" for a moment and drops the zero, since a digit follows it. The zero
        // of "0,5" further down stays because a comma follows it.
        QTest::newRow("zero then five") << "0|"
                                        << "type"
                                        << "5"
                                        << "5|";
        QTest::newRow("leading zeros go") << "|"
                                          << "type"
                                          << "007"
                                          << "7|";
        // The caret stands after six characters when the text arrives. Three zeros in front of it
        // go, so it has to move back to 3, behind the last digit.
        QTest::newRow("zeros before the caret go with the caret") << "|"
                                                                  << "paste"
                                                                  << "000123"
                                                                  << "123|";
        // A text that does not read as an amount stays as typed, to be refused by the form's check: cut
        // down to its digits it would read as another amount ("1e9" as 19, "5000-" as 5 000).
        QTest::newRow("pasted letters stay") << "|"
                                             << "paste"
                                             << "a1b2c3d4"
                                             << "a1b2c3d4|";
        QTest::newRow("a pasted exponent stays") << "|"
                                                 << "paste"
                                                 << "1e9"
                                                 << "1e9|";
        // The separator goes as well: once the text stops reading as an amount it is shown without
        // groups, so 5_000 becomes 5000- and not 5_000-.
        QTest::newRow("a minus after the amount stays") << "5_000|"
                                                        << "type"
                                                        << "-"
                                                        << "5000-|";
        QTest::newRow("a minus inside stays") << "|"
                                              << "paste"
                                              << "5-000"
                                              << "5-000|";
        QTest::newRow("a letter typed mid-amount keeps the caret by it") << "1_2|34"
                                                                         << "type"
                                                                         << "x"
                                                                         << "12x|34";
        // The text is read afresh after each edit, so taking out the one character that did not
        // read is enough to bring the groups back.
        QTest::newRow("removing what does not read regroups") << "5000-|"
                                                              << "backspace"
                                                              << ""
                                                              << "5_000|";
        // The commas are left in sight, and typingReadsAsPasting expects the same text to read as
        // no amount: a comma here marks decimals, and a text can hold one such mark.
        QTest::newRow("commas that group thousands stay") << "|"
                                                          << "paste"
                                                          << "1,500,000"
                                                          << "1,500,000|";
        // A point followed by three digits can group thousands, so 25.000 stands for 25 000 and
        // the point is kept as written. Just the useless zero in front goes.
        QTest::newRow("leading zeros before a point that groups go") << "|"
                                                                     << "paste"
                                                                     << "025.000"
                                                                     << "25.000|";
        // Blanks carry no value wherever they stand. They are taken out and the digits 25000 are
        // grouped again, so a misplaced blank does not make the text unreadable.
        QTest::newRow("a blank anywhere only groups") << "|"
                                                      << "paste"
                                                      << "2 5000"
                                                      << "25_000|";
        QTest::newRow("blanks alone empty the field") << "|"
                                                      << "paste"
                                                      << "   "
                                                      << "|";
        QTest::newRow("pasted French grouping") << "|"
                                                << "paste"
                                                << "25 000"
                                                << "25_000|";
        QTest::newRow("pasted narrow grouping") << "|"
                                                << "paste"
                                                << "25_000"
                                                << "25_000|";
        QTest::newRow("pasted point grouping stays as written") << "|"
                                                                << "paste"
                                                                << "25.000"
                                                                << "25.000|";
        // Two digits after the point cannot be a group of thousands, so the point is read as the
        // decimal mark and shown as a comma. The zeros stay: dropping the mark alone would turn
        // 25000.00 into 2 500 000.
        QTest::newRow("pasted whole decimals stay in sight") << "|"
                                                             << "paste"
                                                             << "25000.00"
                                                             << "25_000,00|";
        QTest::newRow("pasted cents stay, to be refused by the check") << "|"
                                                                       << "paste"
                                                                       << "1500.50"
                                                                       << "1_500,50|";
        // The digits become 100234. The caret ends behind the pasted zeros, in front of the
        // separator, with three digits on its left.
        QTest::newRow("paste in the middle") << "1|_234"
                                             << "paste"
                                             << "00"
                                             << "100|_234";
        // Four digits in a row already stand before the point, so it cannot be a grouping point
        // such as the one in 1.234, and it becomes the decimal comma at once.
        QTest::newRow("a typed point starts the decimals") << "1_234|"
                                                           << "type"
                                                           << "."
                                                           << "1_234,|";
        // Groups are counted from the comma and not from the end of the text: 12345 and 00 are
        // handled apart, which gives 12_345,00.
        QTest::newRow("a digit before the decimals") << "1_234|,00"
                                                     << "type"
                                                     << "5"
                                                     << "12_345|,00";
        // This is the largest qint64, and the display still groups it. It is a limit in francs: as
        // Money, which counts hundredths, so large an amount is out of range.
        QTest::newRow("the largest 64-bit amount") << "|"
                                                   << "paste"
                                                   << "9223372036854775807"
                                                   << "9_223_372_036_854_775_807|";
        // The first nineteen digits still fit in 64 bits and are shown in groups. The twentieth
        // goes past 9223372036854775807, so the separators go and the digits stay as typed, none
        // of them lost.
        QTest::newRow("past 64 bits the digits stay ungrouped") << "|"
                                                                << "type"
                                                                << "12345678901234567890"
                                                                << "12345678901234567890|";
        // A minus before the amount stays in sight, to be refused by the form's check: dropped, it would
        // turn the amount typed into its opposite.
        QTest::newRow("a minus typed first stays") << "|"
                                                   << "type"
                                                   << "-5000"
                                                   << "-5_000|";
        // The typographic minus U+2212 is turned into the plain hyphen, so later checks for a
        // minus have one character to look for. The pasted blank becomes the narrow separator.
        QTest::newRow("a pasted minus sign stays") << "|"
                                                   << "paste" << QString(QChar(0x2212)) + "25 000"
                                                   << "-25_000|";
        QTest::newRow("a minus after a digit stays") << "12|"
                                                     << "type"
                                                     << "-"
                                                     << "12-|";
        QTest::newRow("a digit after the minus keeps the caret by it") << "-1_2|34"
                                                                       << "type"
                                                                       << "5"
                                                                       << "-12_5|34";
        QTest::newRow("a minus stays before the decimals") << "|"
                                                           << "type"
                                                           << "-12,5"
                                                           << "-12,5|";
        // Three hundred digits have to come through unshortened. An amount cut to some maximum
        // length would read as a smaller one that nobody typed.
        QTest::newRow("a very long paste stays as its digits")
            << "|"
            << "paste" << QString(300, u'7') << QString(300, u'7') + u'|';

        // Up to 1_234,56 the text reads as an amount and is grouped. The third decimal has no
        // place in hundredths, so the text loses its groups and is kept in full instead of being
        // rounded.
        QTest::newRow("a third decimal stays as typed") << "|"
                                                        << "type"
                                                        << "1234,567"
                                                        << "1234,567|";
        QTest::newRow("a second comma stays as typed") << "|"
                                                       << "paste"
                                                       << "12,3,4"
                                                       << "12,3,4|";
        QTest::newRow("a second comma typed stays") << "12,3|"
                                                    << "type"
                                                    << ","
                                                    << "12,3,|";
        // No zero is added in front, so the caret stays where the user is typing. Alone the comma
        // reads as no amount, while ",5" reads as 50 hundredths; amountsReadBackExactly checks
        // both.
        QTest::newRow("a lone comma stays") << "|"
                                            << "type"
                                            << ","
                                            << ",|";
        QTest::newRow("comma five stays") << "|"
                                          << "type"
                                          << ",5"
                                          << ",5|";
        QTest::newRow("trailing comma stays") << "|"
                                              << "type"
                                              << "150000,"
                                              << "150_000,|";
        QTest::newRow("leading zeros before a comma go") << "|"
                                                         << "type"
                                                         << "0012"
                                                         << "12|";
        QTest::newRow("zero comma five") << "|"
                                         << "type"
                                         << "0,5"
                                         << "0,5|";
        // Beside a comma the point can just be grouping, so it goes and the narrow separator takes
        // its place: 1.500,50 is one thousand five hundred and a half.
        QTest::newRow("pasted point is not a mark") << "|"
                                                    << "paste"
                                                    << "1.500,50"
                                                    << "1_500,50|";
        QTest::newRow("pasted blanks go") << "|"
                                          << "paste"
                                          << "150 000,50"
                                          << "150_000,50|";
        QTest::newRow("a digit mid-integer") << "1_500|,50"
                                             << "type"
                                             << "0"
                                             << "15_000|,50";
        QTest::newRow("a digit mid-decimals") << "12,|3"
                                              << "type"
                                              << "4"
                                              << "12,4|3";
        // A pasted amount reads alike in every amount field: by value, never as its digits run together.
        QTest::newRow("pasted cents by value") << "|"
                                               << "paste"
                                               << "25000.50"
                                               << "25_000,50|";
        QTest::newRow("pasted half by value") << "|"
                                              << "paste"
                                              << "1500.5"
                                              << "1_500,5|";
        QTest::newRow("a typed point and a decimal") << "1_500|"
                                                     << "type"
                                                     << ".5"
                                                     << "1_500,5|";
        // The decimals have begun with the comma, so a further point cannot be read. The whole
        // text falls back to its raw form, without the separator.
        QTest::newRow("a point after the decimals stays") << "1_500,5|"
                                                          << "type"
                                                          << "."
                                                          << "1500,5.|";
        QTest::newRow("a letter typed stays") << "12|"
                                              << "type"
                                              << "a"
                                              << "12a|";
    }

    // The field is new for each row, so no edit leaves anything to the next one. The action has to
    // be one of the four words named at the column, because whatever is not one of the first three
    // runs as Delete.
    void editsOfTheAmountField()
    {
        QFETCH(QString, start);
        QFETCH(QString, action);
        QFETCH(QString, input);
        QFETCH(QString, expected);

        AmountField field;
        setWithCaret(field, start);
        if (action == QLatin1String("type")) {
            // One insert for each character makes the field regroup between them, as it does for a
            // person typing: "1234" passes through 1, 12 and 123 before it becomes 1_234.
            for (const QChar c : grouped(input))
                field.insert(QString(c));
        } else if (action == QLatin1String("paste")) {
            // The whole text arrives in a single edit, as it does with a paste, so the field
            // judges it complete and not one character at a time.
            field.insert(grouped(input));
        } else if (action == QLatin1String("backspace")) {
            QTest::keyClick(&field, Qt::Key_Backspace);
        } else {
            QTest::keyClick(&field, Qt::Key_Delete);
        }
        QCOMPARE(withCaret(field), grouped(expected));
    }

    // Sends key events where the table above calls insert(), to show that both ways meet the same
    // rule. From 1_234| two steps to the left give 1_2|34, and typing 9 makes 12934, shown
    // 12_9|34.
    void realKeystrokesGoThroughTheSameRule()
    {
        AmountField field;
        QTest::keyClicks(&field, QStringLiteral("1234"));
        QCOMPARE(withCaret(field), grouped(QStringLiteral("1_234|")));
        QTest::keyClick(&field, Qt::Key_Left);
        QTest::keyClick(&field, Qt::Key_Left);
        QTest::keyClicks(&field, QStringLiteral("9"));
        QCOMPARE(withCaret(field), grouped(QStringLiteral("12_9|34")));

        // A stray letter stays in sight until it is taken out, and the amount regroups then.
        AmountField stray;
        // From the letter on the text does not read, so the 3 and 4 that follow are not grouped
        // either, and the expected text needs no grouped(). The two steps to the left put the
        // caret just behind the "a" for the backspace.
        QTest::keyClicks(&stray, QStringLiteral("12a34"));
        QCOMPARE(withCaret(stray), QStringLiteral("12a34|"));
        QTest::keyClick(&stray, Qt::Key_Left);
        QTest::keyClick(&stray, Qt::Key_Left);
        QTest::keyClick(&stray, Qt::Key_Backspace);
        QCOMPARE(withCaret(stray), grouped(QStringLiteral("1_2|34")));

        // Any line edit can be made an amount field, its text set by code included.
        QLineEdit other;
        AmountField::install(&other);
        other.setText(QStringLiteral("150000,5"));
        QCOMPARE(other.text(), grouped(QStringLiteral("150_000,5")));
    }

    // Typed key by key or pasted whole, an amount reads alike in every amount field: zero decimals by
    // value, a fraction kept in sight (a whole-franc form then refuses it), never the digits run
    // together into a figure a hundred times larger, never an emptied field. A text that does not read
    // stays as typed and reads no amount, never the digits left once the rest is dropped.
    void typingReadsAsPasting_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("whole");      // -1: none
        QTest::addColumn<qint64>("hundredths"); // -1: none
        // True when the text holds a fraction other than zero: "25000,50" has centimes and
        // "25000,00" has none, so the latter still reads as a whole amount.
        QTest::addColumn<bool>("centimes");

        // The lambda's parameters turn the literals into QString and qint64. QtTest wants the
        // exact type of the column, so a bare 25000 streamed into a qint64 column would stop the
        // run as an int.
        const auto row = [](const char* name, const QString& input, const QString& shown, qint64 whole,
                            qint64 hundredths, bool centimes) {
            QTest::newRow(name) << input << shown << whole << hundredths << centimes;
        };
        row("point and zero decimals", "25000.00", "25_000,00", 25000, 2500000, false);
        row("comma and zero decimals", "25000,00", "25_000,00", 25000, 2500000, false);
        row("grouped with a blank", "25 000", "25_000", 25000, 2500000, false);
        row("a blank out of place only groups", "2 5000", "25_000", 25000, 2500000, false);
        row("comma and centimes", "25000,50", "25_000,50", -1, 2500050, true);
        row("grouped with centimes", "25 000,50", "25_000,50", -1, 2500050, true);
        row("point and centimes", "80000.75", "80_000,75", -1, 8000075, true);
        // Three digits after the point make thousands: 25.000 is 25000 francs, or 2500000
        // hundredths. Typed key by key it passes through 25.0 and 25.00, so the point must not
        // become a comma on the way, or the last zero would be a third decimal.
        row("a point that groups", "25.000", "25.000", 25000, 2500000, false);
        row("a point that groups after zeros", "025.000", "25.000", 25000, 2500000, false);
        row("points that group", "1.500.000", "1.500.000", 1500000, 150000000, false);
        row("points that group beside a comma", "1.500,50", "1_500,50", -1, 150050, true);
        // One digit after the point makes a decimal, worth 1250 hundredths. The point is still
        // shown as typed, because after one to three digits it may yet turn out to group
        // thousands, as in 12.500.
        row("a short decimal point", "12.5", "12.5", -1, 1250, true);
        row("zero comma zero", "0,00", "0,00", 0, 0, false);
        row("a minus in front", "-500", "-500", -1, -1, false);
        row("an exponent", "1e9", "1e9", -1, -1, false);
        row("a minus after", "5000-", "5000-", -1, -1, false);
        row("a minus inside", "5-000", "5-000", -1, -1, false);
        row("a third decimal", "25000,001", "25000,001", -1, -1, false);
        row("commas that group", "1,500,000", "1,500,000", -1, -1, false);
        // A group after a point has three digits, and a fraction has at most two. Four digits fit
        // neither reading, so the text gives no amount instead of a guess between 1,5 and 15 000.
        row("a group of four after a point", "1.5000", "1.5000", -1, -1, false);
        row("a letter", "12a", "12a", -1, -1, false);
    }

    // Enters the same input twice, once key by key and once in one insert, and asks for the same
    // text and the same readings from both. The readings are taken from the text the field shows,
    // so they also prove that regrouping did not change the value.
    void typingReadsAsPasting()
    {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(qint64, whole);
        QFETCH(qint64, hundredths);
        QFETCH(bool, centimes);

        AmountField typed;
        QTest::keyClicks(&typed, input);
        AmountField pasted;
        pasted.insert(input);
        QCOMPARE(typed.text(), grouped(shown));
        QCOMPARE(pasted.text(), grouped(shown));
        for (const QString& text : {typed.text(), pasted.text()}) {
            QCOMPARE(core::ui::wholeAmount(text).value_or(-1), whole);
            const std::optional<Money> value = core::ui::decimalAmount(text);
            QCOMPARE(value ? value->hundredths() : -1, hundredths);
            QCOMPARE(core::ui::hasCentimes(text), centimes);
        }
    }

    // QtTest finds this table by its name, so the slot that uses it can stand further down, after
    // the tests of the rules and terms. Renaming one of the two without the other would leave the
    // test without its rows.
    void amountsReadBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("whole");             // -1: none
        QTest::addColumn<qint64>("decimalHundredths"); // -1: none

        QTest::newRow("grouped whole") << "25_000" << qint64(25000) << qint64(2500000);
        QTest::newRow("zero") << "0" << qint64(0) << qint64(0);
        // A whole amount is refused when there are centimes, not rounded, so just the decimal
        // reading gives a value: 150000,50 is 15000050 hundredths.
        QTest::newRow("decimals") << "150_000,50" << qint64(-1) << qint64(15000050);
        QTest::newRow("zero decimals") << "25_000,00" << qint64(25000) << qint64(2500000);
        QTest::newRow("a point kept as written") << "25.00" << qint64(25) << qint64(2500);
        QTest::newRow("points that group") << "1.500.000" << qint64(1500000) << qint64(150000000);
        // Digits after the comma are enough to make an amount, here zero, and a trailing comma
        // after digits is ignored. The comma alone has no digit on either side and reads as
        // nothing.
        QTest::newRow("zero decimals alone") << ",00" << qint64(0) << qint64(0);
        QTest::newRow("trailing comma") << "150_000," << qint64(150000) << qint64(15000000);
        QTest::newRow("comma five") << ",5" << qint64(-1) << qint64(50);
        QTest::newRow("a lone comma") << "," << qint64(-1) << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1) << qint64(-1);
        QTest::newRow("twenty digits") << "12345678901234567890" << qint64(-1) << qint64(-1);
        QTest::newRow("a minus reads no amount") << "-5_000" << qint64(-1) << qint64(-1);
        QTest::newRow("a minus after the amount") << "5_000-" << qint64(-1) << qint64(-1);
        QTest::newRow("an exponent") << "1e9" << qint64(-1) << qint64(-1);
        QTest::newRow("a currency after the amount") << "12 FCFA" << qint64(-1) << qint64(-1);
        QTest::newRow("a minus alone") << "-" << qint64(-1) << qint64(-1);
    }

    // The checks of an amount that must be above zero or must not be below it, and the money a
    // whole-franc form hands on. A minus that is not in front is no negative amount: the number check
    // refuses that text.
    void amountsAboveZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("aboveZero");
        QTest::addColumn<bool>("notBelowZero");
        QTest::addColumn<qint64>("francs"); // -1: no whole-franc money
        QTest::newRow("grouped") << "25_000" << true << true << qint64(25000);
        QTest::newRow("zero") << "0" << false << true << qint64(0);
        QTest::newRow("zero decimals") << "0,00" << false << true << qint64(0);
        QTest::newRow("negative") << "-5_000" << false << false << qint64(-1);
        // The sign decides here and not the value: minus zero is refused as below zero, although
        // its number equals the zero that passes two rows up.
        QTest::newRow("negative zero") << "-0" << false << false << qint64(-1);
        QTest::newRow("negative centimes") << "-0,50" << false << false << qint64(-1);
        QTest::newRow("a minus after the amount") << "5000-" << true << true << qint64(-1);
        QTest::newRow("centimes") << "0,50" << true << true << qint64(-1);
        // The two sign checks do not look at the size, so they let this pass. In hundredths it is
        // 9999999999999999900, above the qint64 limit of 9223372036854775807, so no money comes
        // out of it.
        QTest::newRow("beyond what money holds") << "99_999_999_999_999_999" << true << true << qint64(-1);
    }

    // The checks return a message, and an empty one means that the text passes, hence the
    // isEmpty() on both. Dividing by 100 loses nothing, because wholeFrancAmount gives no money to
    // a text with centimes.
    void amountsAboveZero()
    {
        QFETCH(QString, text);
        QFETCH(bool, aboveZero);
        QFETCH(bool, notBelowZero);
        QFETCH(qint64, francs);
        QCOMPARE(core::ui::aboveZero()(grouped(text)).isEmpty(), aboveZero);
        QCOMPARE(core::ui::notBelowZero()(grouped(text)).isEmpty(), notBelowZero);
        const std::optional<Money> money = core::ui::wholeFrancAmount(grouped(text));
        QCOMPARE(money ? money->hundredths() / 100 : -1, francs);
    }

    // The one rule list of every amount form, chosen by its terms: the message under the field (empty
    // when it passes) and the money handed to the Api (-1: none). The order matters where two rules
    // fail at once: a floor of zero refuses a minus before centimes, a floor above zero refuses
    // centimes before a minus or zero.
    void amountRulesByTerms_data()
    {
        QTest::addColumn<int>("floor"); // 0: zero allowed, 1: above zero
        QTest::addColumn<bool>("wholeFrancs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // "required", "below", "centimes", "above", "invalid", ""
        QTest::addColumn<qint64>("hundredths");
        const auto row = [](const char* name, int floor, bool whole, const char* text, const char* message,
                            qint64 hundredths) {
            QTest::newRow(name) << floor << whole << QString::fromUtf8(text) << QString::fromUtf8(message)
                                << hundredths;
        };
        row("decimal: empty", 0, false, "", "required", -1);
        row("decimal: grouped with centimes", 0, false, "150_000,50", "", 15000050);
        row("decimal: zero", 0, false, "0", "", 0);
        row("decimal: below zero", 0, false, "-5_000", "below", -1);
        row("decimal: not a number", 0, false, "1e9", "invalid", -1);
        row("whole: grouped", 0, true, "25_000", "", 2500000);
        row("whole: zero decimals", 0, true, "25_000,00", "", 2500000);
        row("whole: centimes", 0, true, "25_000,50", "centimes", -1);
        // Both the sign and the centimes are wrong here, so the row fixes which message wins. The
        // same text under a floor above zero, further down, gets the centimes message instead.
        row("whole: a minus before centimes", 0, true, "-5,50", "below", -1);
        // Nothing is wrong with the sign or the centimes, so the text reaches the last check,
        // which refuses it because its hundredths do not fit in 64 bits.
        row("whole: beyond what money holds", 0, true, "99_999_999_999_999_999", "invalid", -1);
        row("whole: a minus after", 0, true, "5000-", "invalid", -1);
        row("above zero: amount", 1, true, "7_500", "", 750000);
        row("above zero: zero", 1, true, "0", "above", -1);
        row("above zero: zero decimals", 1, true, "0,00", "above", -1);
        row("above zero: below zero", 1, true, "-5", "above", -1);
        row("above zero: centimes before the minus", 1, true, "-5,50", "centimes", -1);
        row("above zero: empty", 1, true, "", "required", -1);
        row("above zero, decimal: centimes", 1, false, "0,50", "", 50);
    }

    // Runs the rules as a form does, in order and up to the first message, then asks amountValue
    // for the money under the same terms. The two are separate calls that have to agree, or a form
    // could pass a text and have nothing to send.
    void amountRulesByTerms()
    {
        QFETCH(int, floor);
        QFETCH(bool, wholeFrancs);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(qint64, hundredths);
        // Designated initializers have to follow the order in which the members are declared, so
        // floor comes before wholeFrancs.
        const core::ui::AmountTerms terms{.floor = floor ? core::ui::AmountTerms::Floor::AboveZero
                                                         : core::ui::AmountTerms::Floor::Zero,
                                          .wholeFrancs = wholeFrancs};
        // The row for a text that passes has the key "", which is not in the map. value() then
        // returns an empty string, and that is just what a passing text leaves in shown.
        const QMap<QString, QString> texts{{QStringLiteral("required"), QStringLiteral("Requis")},
                                           {QStringLiteral("below"), core::ui::belowZeroText()},
                                           {QStringLiteral("centimes"), core::ui::wholeFrancsText()},
                                           {QStringLiteral("above"), core::ui::aboveZeroText()},
                                           {QStringLiteral("invalid"), QStringLiteral("Invalide")}};
        QString shown;
        for (const core::ui::FieldRule& rule :
             core::ui::amountRules(terms, QStringLiteral("Requis"), QStringLiteral("Invalide"))) {
            // Overwritten at each turn: it ends as the message of the first rule that fails, or as
            // the empty answer of the last rule when none does.
            shown = rule(grouped(text));
            if (!shown.isEmpty())
                break;
        }
        QCOMPARE(shown, texts.value(message));
        const std::optional<Money> value = core::ui::amountValue(grouped(text), terms);
        QCOMPARE(value ? value->hundredths() : -1, hundredths);
        // Whatever passes the rules has money to hand on, and nothing else has.
        QCOMPARE(value.has_value(), shown.isEmpty());
    }

    // A field keeps the terms its form chose: its amount and its rules are read by them.
    void amountFieldKeepsItsTerms()
    {
        AmountField whole(core::ui::AmountTerms{.wholeFrancs = true});
        whole.setText(QStringLiteral("25000,50"));
        QVERIFY(!AmountField::amountOf(&whole));
        // The index depends on the order of the list: with a floor of zero the centimes rule comes
        // third, after the check for an empty text and the one for a minus. A rule added before it
        // or moved would make this line test another one.
        QCOMPARE(AmountField::rulesOf(&whole, QStringLiteral("Requis"), QStringLiteral("Invalide"))
                     .at(2)(whole.text()),
                 core::ui::wholeFrancsText());
        whole.setText(QStringLiteral("25000"));
        QCOMPARE(AmountField::amountOf(&whole), std::optional<Money>(Money::fromUnits(25000)));

        // A plain QLineEdit takes its terms from install(). Just the floor is given here, so zero
        // yields no amount while centimes are still accepted: 12,5 is 1250 hundredths.
        QLineEdit wrapped;
        AmountField::install(&wrapped, {.floor = core::ui::AmountTerms::Floor::AboveZero});
        wrapped.setText(QStringLiteral("0"));
        QVERIFY(!AmountField::amountOf(&wrapped));
        wrapped.setText(QStringLiteral("12,5"));
        QCOMPARE(AmountField::amountOf(&wrapped), std::optional<Money>(hundredths(1250)));

        // An amount field of the default terms takes centimes and zero.
        AmountField plain;
        plain.setText(QStringLiteral("0,05"));
        QCOMPARE(AmountField::amountOf(&plain), std::optional<Money>(hundredths(5)));
    }

    // The text is read directly, with no field in between, so the readers have to cope alone with
    // groups, a lone comma, signs and too many digits.
    void amountsReadBackExactly()
    {
        QFETCH(QString, text);
        QFETCH(qint64, whole);
        QFETCH(qint64, decimalHundredths);
        const std::optional<qint64> readWhole = core::ui::wholeAmount(grouped(text));
        QCOMPARE(readWhole.value_or(-1), whole);
        const std::optional<Money> readDecimal = core::ui::decimalAmount(grouped(text));
        QCOMPARE(readDecimal ? readDecimal->hundredths() : -1, decimalHundredths);
    }

    // A count typed in a form reads as a whole amount with no decimal mark.
    void countsReadAsWholeNumbers_data()
    {
        // A count is stricter than an amount: "12,0" is refused, though "25_000,00" reads as a
        // whole amount. Blanks may stand around and between the digits, and a sign is refused even
        // when it is a plus.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("count"); // -1: none
        QTest::newRow("digits") << "12" << qint64(12);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("blanks around and between thousands") << " 1 200 " << qint64(1200);
        QTest::newRow("letters, a comma and blanks") << "12a,5 3" << qint64(-1);
        QTest::newRow("a decimal comma") << "12,0" << qint64(-1);
        QTest::newRow("a minus") << "-3" << qint64(-1);
        QTest::newRow("a plus") << "+3" << qint64(-1);
        QTest::newRow("blanks alone") << "  " << qint64(-1);
        QTest::newRow("beyond 64 bits") << "12345678901234567890" << qint64(-1);
    }

    void countsReadAsWholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(qint64, count);
        QCOMPARE(core::ui::wholeNumber(text).value_or(-1), count);
    }

    // The columns are four ways of writing one value. The two for display use a comma and show
    // either no decimals or two; decimalText and realText use a point and drop a last zero, so
    // 12500,50 is 12500.5 there. The last two differ on whole amounts: 1500 against 1500.0.
    void moneyFormatting_data()
    {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("fcfa");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("real");

        QTest::newRow("zero") << qint64(0) << "0"
                              << "0 FCFA"
                              << "0"
                              << "0.0";
        QTest::newRow("1500") << qint64(150000) << "1_500"
                              << "1_500 FCFA"
                              << "1500"
                              << "1500.0";
        QTest::newRow("150000") << qint64(15000000) << "150_000"
                                << "150_000 FCFA"
                                << "150000"
                                << "150000.0";
        QTest::newRow("negative") << qint64(-2500000) << "-25_000"
                                  << "-25_000 FCFA"
                                  << "-25000"
                                  << "-25000.0";
        // An amount with centimes shows them, never rounded to the franc.
        QTest::newRow("a half shows its centimes") << qint64(1250050) << "12_500,50"
                                                   << "12_500,50 FCFA"
                                                   << "12500.5"
                                                   << "12500.5";
        QTest::newRow("centimes") << qint64(8000075) << "80_000,75"
                                  << "80_000,75 FCFA"
                                  << "80000.75"
                                  << "80000.75";
        // The whole part is zero and a zero has no sign, so the minus has to be written from the
        // amount itself. Dividing -50 by 100 and printing the parts would lose it.
        QTest::newRow("negative half") << qint64(-50) << "-0,50"
                                       << "-0,50 FCFA"
                                       << "-0.5"
                                       << "-0.5";
        // Five hundredths need the zero in front: without it, 0,05 would come out as 0,5, ten
        // times as much.
        QTest::newRow("cents") << qint64(5) << "0,05"
                               << "0,05 FCFA"
                               << "0.05"
                               << "0.05";
        QTest::newRow("millions") << qint64(123456789000) << "1_234_567_890"
                                  << "1_234_567_890 FCFA"
                                  << "1234567890"
                                  << "1234567890.0";
    }

    void moneyFormatting()
    {
        QFETCH(qint64, hundredths);
        QFETCH(QString, group);
        QFETCH(QString, fcfa);
        QFETCH(QString, decimal);
        QFETCH(QString, real);
        const Money amount = Money::fromHundredths(hundredths);
        QCOMPARE(core::format::groupedAmount(amount), grouped(group));
        // The symbol follows a no-break space (U+00A0), the groups a narrow one (U+202F).
        QCOMPARE(core::format::currencyAmount(amount, QStringLiteral("FCFA")),
                 grouped(fcfa).replace(u' ', QChar(0x00A0)));
        // With no symbol the no-break space before it goes too, so the text equals the grouped
        // amount with nothing trailing.
        QCOMPARE(core::format::currencyAmount(amount, QString()), grouped(group));
        QCOMPARE(amount.decimalText(), decimal);
        QCOMPARE(amount.realText(), real);
    }

    // Here the two decimals are written even when they are zero: 1250000 hundredths give
    // 12_500,00, while groupedAmount leaves the decimals of a whole amount out.
    void moneyWithCents_data()
    {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("text"); // "_": U+202F, "~": U+00A0

        QTest::newRow("grouped, two zero decimals") << qint64(1250000) << "F"
                                                    << "12_500,00~F";
        QTest::newRow("a half") << qint64(75050) << "F"
                                << "750,50~F";
        QTest::newRow("cents only") << qint64(5) << "F CFA"
                                    << "0,05~F CFA";
        QTest::newRow("zero") << qint64(0) << "F CFA"
                              << "0,00~F CFA";
        QTest::newRow("negative keeps its sign") << qint64(-125000) << "F CFA"
                                                 << "-1_250,00~F CFA";
        QTest::newRow("negative cents") << qint64(-7) << "F"
                                        << "-0,07~F";
        QTest::newRow("millions") << qint64(123456789012) << "F"
                                  << "1_234_567_890,12~F";
        QTest::newRow("no symbol") << qint64(100) << ""
                                   << "1,00";
    }

    // The symbol "F CFA" holds a plain blank that has to stay one. The no-break space before the
    // symbol therefore has its own mark, "~", instead of replacing each blank as moneyFormatting
    // does.
    void moneyWithCents()
    {
        QFETCH(qint64, hundredths);
        QFETCH(QString, symbol);
        QFETCH(QString, text);
        QCOMPARE(core::format::currencyAmountWithCents(Money::fromHundredths(hundredths), symbol),
                 grouped(text).replace(u'~', QChar(0x00A0)));
    }

    // One JSON value is read in two ways. amountByValue takes a plain number with a point for its
    // decimals and refuses anything else, while amountAsWritten also accepts the ways people group
    // and mark an amount. The rows where the two columns differ show which reader suits which
    // source.
    void amountsReadByValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("byValue");   // hundredths, -1: none
        QTest::addColumn<qint64>("asWritten"); // hundredths, -1: none

        QTest::newRow("text 150") << QJsonValue(QStringLiteral("150")) << qint64(15000) << qint64(15000);
        QTest::newRow("number 150") << QJsonValue(150) << qint64(15000) << qint64(15000);
        QTest::newRow("real 150.0") << QJsonValue(150.0) << qint64(15000) << qint64(15000);
        QTest::newRow("text 25000.00")
            << QJsonValue(QStringLiteral("25000.00")) << qint64(2500000) << qint64(2500000);
        QTest::newRow("real 1500.5") << QJsonValue(1500.5) << qint64(150050) << qint64(150050);
        QTest::newRow("text 12500.50")
            << QJsonValue(QStringLiteral("12500.50")) << qint64(1250050) << qint64(1250050);
        // 0.125 is 12.5 hundredths, and the half goes up to 13 in both readers. A typed amount
        // with a third decimal is refused instead.
        QTest::newRow("third decimal rounds")
            << QJsonValue(QStringLiteral("0.125")) << qint64(13) << qint64(13);
        QTest::newRow("blanks around") << QJsonValue(QStringLiteral(" 42 ")) << qint64(4200) << qint64(4200);
        QTest::newRow("grouped with a space")
            << QJsonValue(QStringLiteral("25 000")) << qint64(-1) << qint64(2500000);
        // The same text is worth a thousand times more in one reading than in the other: 25.000 is
        // 25 by value, or 2500 hundredths, and 25 000 as written, or 2500000.
        QTest::newRow("grouped with a point")
            << QJsonValue(QStringLiteral("25.000")) << qint64(2500) << qint64(2500000);
        QTest::newRow("grouped with a comma")
            << QJsonValue(QStringLiteral("25,000")) << qint64(-1) << qint64(2500000);
        QTest::newRow("millions with points")
            << QJsonValue(QStringLiteral("1.500.000")) << qint64(-1) << qint64(150000000);
        QTest::newRow("French decimals")
            << QJsonValue(QStringLiteral("1 500,50")) << qint64(-1) << qint64(150050);
        QTest::newRow("comma decimal") << QJsonValue(QStringLiteral("12,5")) << qint64(-1) << qint64(1250);
        QTest::newRow("with a currency")
            << QJsonValue(QStringLiteral("12 FCFA")) << qint64(-1) << qint64(1200);
        QTest::newRow("no digit") << QJsonValue(QStringLiteral("abc")) << qint64(-1) << qint64(-1);
        QTest::newRow("empty text") << QJsonValue(QString()) << qint64(-1) << qint64(-1);
        // By value an exponent in a text is refused. As written the letter is skipped and the
        // digits 1 and 3 remain, which makes 13 francs, or 1300 hundredths.
        QTest::newRow("exponent text") << QJsonValue(QStringLiteral("1e3")) << qint64(-1) << qint64(1300);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(-1) << qint64(-1);
        // Undefined is what a QJsonObject returns for a key it does not have, so an absent field
        // reads as no amount and not as zero. The null above it is treated alike.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << qint64(-1) << qint64(-1);
        QTest::newRow("boolean") << QJsonValue(true) << qint64(-1) << qint64(-1);
    }

    void amountsReadByValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, byValue);
        QFETCH(qint64, asWritten);
        const std::optional<Money> first = core::format::amountByValue(value);
        QCOMPARE(first ? first->hundredths() : -1, byValue);
        const std::optional<Money> second = core::format::amountAsWritten(value);
        QCOMPARE(second ? second->hundredths() : -1, asWritten);
    }

    // Adds in hundredths, which are whole numbers, so no rounding gathers: 10000 times 10 is
    // 100000, or 1000 francs. A default Money has to be zero for both totals to start right.
    void totalsAddExactly()
    {
        // Ten thousand dimes of 0.10 are 1 000 exactly; in binary floating point they are not.
        Money total;
        for (int i = 0; i < 10000; ++i)
            total += *core::format::amountByValue(QJsonValue(QStringLiteral("0.10")));
        QCOMPARE(total, Money::fromUnits(1000));
        // Two halves make a whole franc: 1250050 twice is 2500100 hundredths, or 25001 francs, and
        // the sum is then written without decimals.
        QCOMPARE(hundredths(1250050) + hundredths(1250050), Money::fromUnits(25001));
        QCOMPARE(core::format::groupedAmount(hundredths(1250050) + hundredths(1250050)), grouped("25_001"));

        // Rows with centimes add up to the total shown: 0,40 three times is 1,20, not 0 + 0 + 0 = "1".
        Money rows;
        for (int i = 0; i < 3; ++i)
            rows += hundredths(40);
        // The third argument is the character put between the amount and the symbol. A plain blank
        // replaces the default no-break space here.
        QCOMPARE(core::format::currencyAmount(rows, QStringLiteral("F"), u' '), QStringLiteral("1,20 F"));
    }

    // A Money that cannot hold its value becomes a marked one instead of wrapping round to a
    // plausible figure, and the mark survives later additions. The readers hand it back as a value
    // and not as an empty optional, which the rows below rely on when they dereference the result
    // directly.
    void amountsOutOfRange_data()
    {
        QTest::addColumn<Money>("amount");

        const qint64 largest = std::numeric_limits<qint64>::max();
        // Five below the limit plus ten is five past it. The row after it does the same on the
        // negative side, where the sum lies below the smallest qint64.
        QTest::newRow("a sum past the largest") << hundredths(largest - 5) + hundredths(10);
        QTest::newRow("a sum past the smallest") << hundredths(-largest + 5) + hundredths(-10);
        QTest::newRow("a term out of range stays so")
            << Money::outOfRange() + hundredths(-5) + Money::fromUnits(1);
        // Half the limit plus one, twice, is 2^63, one more than a qint64 holds. Taking the
        // largest value off again would give a harmless looking 1, so the total has to stay
        // marked. The lambda is called on the spot because the row needs several statements.
        QTest::newRow("added in place") << [&] {
            Money total = hundredths(largest / 2 + 1);
            total += hundredths(largest / 2 + 1);
            total += hundredths(-largest); // back in range, but the total was already lost
            return total;
        }();
        // A tenth of the limit fits as a number of francs, but the conversion to hundredths
        // multiplies it by 100. The range therefore has to be checked during the conversion and
        // not just on the argument.
        QTest::newRow("units past the range") << Money::fromUnits(largest / 10);
        QTest::newRow("a reply number of 2^63-1")
            << *core::format::amountByValue(QJsonValue(std::numeric_limits<qint64>::max()));
        QTest::newRow("a reply number of 1e300") << *core::format::amountByValue(QJsonValue(1e300));
        QTest::newRow("a reply text of twenty digits")
            << *core::format::amountByValue(QJsonValue(QStringLiteral("99999999999999999999")));
        QTest::newRow("a reply written with grouping")
            << *core::format::amountAsWritten(QJsonValue(QStringLiteral("99 999 999 999 999 999 999")));
    }

    // Each way of writing the amount gives the same message in place of figures, with no currency
    // symbol behind it, so it cannot be taken for a price.
    void amountsOutOfRange()
    {
        QFETCH(Money, amount);
        QVERIFY(amount.isOutOfRange());
        const QString error = QStringLiteral("Montant hors limites");
        QCOMPARE(core::format::groupedAmount(amount), error);
        QCOMPARE(core::format::currencyAmount(amount, QStringLiteral("FCFA")), error);
        QCOMPARE(core::format::currencyAmount(amount, QStringLiteral("F"), u' '), error);
        QCOMPARE(core::format::currencyAmountWithCents(amount, QStringLiteral("F")), error);
        // A field never takes such an amount as one to send.
        QVERIFY(!core::ui::decimalAmount(QStringLiteral("99999999999999999999")));
    }

    // The counterpart of amountsOutOfRange: sums that end exactly on the limit or come back to
    // zero must not be marked.
    void sumsInRangeStayExact()
    {
        const qint64 largest = std::numeric_limits<qint64>::max();
        const Money nearTop = hundredths(largest - 10) + hundredths(10);
        QVERIFY(!nearTop.isOutOfRange());
        QCOMPARE(nearTop.hundredths(), largest);
        QCOMPARE(hundredths(-largest) + hundredths(largest), Money());
        // This is the largest whole number of francs that fits: in hundredths it is
        // 9223372036854775800, 7 short of the limit.
        QCOMPARE(core::format::groupedAmount(Money::fromUnits(92233720368547758)),
                 grouped("92_233_720_368_547_758"));
    }

    // The day has two digits in each form, the first of the month included. "mars" and "mai" are
    // not shortened, so their short and long columns are equal, while "janv." and "déc." end with
    // a full stop.
    void frenchDates_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("shortMonth");
        QTest::addColumn<QString>("longMonth");
        QTest::addColumn<QString>("withWeekday");

        QTest::newRow("January") << QDate(2024, 1, 5) << "05 janv. 2024"
                                 << "05 janvier 2024"
                                 << "vendredi 05 janvier 2024";
        QTest::newRow("March") << QDate(2024, 3, 31) << "31 mars 2024"
                               << "31 mars 2024"
                               << "dimanche 31 mars 2024";
        QTest::newRow("May") << QDate(2024, 5, 1) << "01 mai 2024"
                             << "01 mai 2024"
                             << "mercredi 01 mai 2024";
        QTest::newRow("December") << QDate(2023, 12, 25) << "25 déc. 2023"
                                  << "25 décembre 2023"
                                  << "lundi 25 décembre 2023";
    }

    void frenchDates()
    {
        QFETCH(QDate, day);
        QFETCH(QString, shortMonth);
        QFETCH(QString, longMonth);
        QFETCH(QString, withWeekday);
        QCOMPARE(core::format::frenchShortMonthDate(day), shortMonth);
        QCOMPARE(core::format::frenchLongDate(day), longMonth);
        QCOMPARE(core::format::frenchWeekdayLongDate(day), withWeekday);
        // The time of 18:05 shows that the minutes keep their leading zero.
        QCOMPARE(core::format::frenchDateTime(QDateTime(day, QTime(18, 5))),
                 day.toString("dd/MM/yyyy") + " 18:05");
    }

    // An invalid QDate() in the second column means that the text is refused. The accepted form is
    // four, two and two digits joined by hyphens, and the day has to exist: 29 February reads in
    // 2024 and not in 2023.
    void wireDatesReadStrictly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("a day") << "2024-03-10" << QDate(2024, 3, 10);
        QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("no such day") << "2023-02-29" << QDate();
        QTest::newRow("with a time") << "2024-03-10 09:30" << QDate();
        QTest::newRow("single digits") << "2024-3-1" << QDate();
        QTest::newRow("empty") << "" << QDate();
        // A year, month or day that is not all digits makes no date.
        QTest::newRow("letters for the year") << "abcd-05-14" << QDate();
        QTest::newRow("a letter in the month") << "2024-0a-14" << QDate();
        QTest::newRow("a letter in the day") << "2024-05-1x" << QDate();
        // The signed texts and the one with a blank have the right length and their hyphens in the
        // right places. A number conversion would take "-001", "+024" or " 024" as a year, so each
        // character has to be checked as a digit.
        QTest::newRow("a signed year") << "-001-05-14" << QDate();
        QTest::newRow("a plus-signed year") << "+024-05-14" << QDate();
        QTest::newRow("a blank in the year") << " 024-05-14" << QDate();
        // These are the Arabic-Indic digits for 2024. They count as digits in Unicode, but a wire
        // date takes just 0 to 9.
        QTest::newRow("other digits") << QString::fromUtf8("\u0662\u0660\u0662\u0664-05-14") << QDate();
    }

    // The day of every record's date, a wire date or a date-time, goes through the same strict reading.
    void wireDatesReadStrictly()
    {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        QCOMPARE(core::format::parseWireDate(text).value_or(QDate()), day);
        // parseIsoDay also takes date-times, so it need not agree with parseWireDate on a text
        // with a blank. Such rows are checked in the form with "T09:30" alone, where the day part
        // in front is still malformed.
        if (!text.contains(u' '))
            QCOMPARE(core::format::parseIsoDay(text).value_or(QDate()), day);
        QCOMPARE(core::format::parseIsoDay(text + QStringLiteral("T09:30")).value_or(QDate()), day);
    }

    // The expected texts are what Python's html.unescape, an HTML5 decoder, gives.
    void htmlEntitiesDecodeAsHtml5Does_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("Mat&eacute;riel")
            << QString::fromUtf16(u"Mat&eacute;riel") << QString::fromUtf16(u"Mat\u00E9riel");
        // HTML5 still decodes some old names without their semicolon, so the name is found inside
        // the run of letters and "riel" follows as plain text.
        QTest::newRow("Mat&eacuteriel")
            << QString::fromUtf16(u"Mat&eacuteriel") << QString::fromUtf16(u"Mat\u00E9riel");
        // The text is decoded once: the "&amp;" that comes out is not read again, or text that was
        // escaped twice would lose both levels.
        QTest::newRow("&amp;amp;") << QString::fromUtf16(u"&amp;amp;") << QString::fromUtf16(u"&amp;");
        QTest::newRow("caf&#233;") << QString::fromUtf16(u"caf&#233;") << QString::fromUtf16(u"caf\u00E9");
        QTest::newRow("caf&#xE9;") << QString::fromUtf16(u"caf&#xE9;") << QString::fromUtf16(u"caf\u00E9");
        QTest::newRow("caf&#XE9") << QString::fromUtf16(u"caf&#XE9") << QString::fromUtf16(u"caf\u00E9");
        // The character lies above U+FFFF, so a QString holds it as two code units.
        QTest::newRow("&#128512;") << QString::fromUtf16(u"&#128512;") << QString::fromUtf16(u"\U0001F600");
        QTest::newRow("&#0;") << QString::fromUtf16(u"&#0;") << QString::fromUtf16(u"\uFFFD");
        // HTML5 reads the numbers from 0x80 to 0x9F as Windows-1252 characters where that set has
        // one, so 0x80 becomes the euro sign and not a control character.
        QTest::newRow("&#x80;") << QString::fromUtf16(u"&#x80;") << QString::fromUtf16(u"\u20AC");
        QTest::newRow("&#xD800;") << QString::fromUtf16(u"&#xD800;") << QString::fromUtf16(u"\uFFFD");
        // The number is too large for 32 bits. It has to end as the replacement character and must
        // not wrap round to some valid code point.
        QTest::newRow("&#99999999999;")
            << QString::fromUtf16(u"&#99999999999;") << QString::fromUtf16(u"\uFFFD");
        QTest::newRow("&#1;") << QString::fromUtf16(u"&#1;") << QString::fromUtf16(u"");
        // The longest known name wins. "notit" is no name, so "not" is taken and "it;" stays,
        // while the next row matches "notin;" as a whole and gives another character.
        QTest::newRow("&notit;") << QString::fromUtf16(u"&notit;") << QString::fromUtf16(u"\u00ACit;");
        QTest::newRow("&notin;") << QString::fromUtf16(u"&notin;") << QString::fromUtf16(u"\u2209");
        QTest::newRow("&unknown;") << QString::fromUtf16(u"&unknown;") << QString::fromUtf16(u"&unknown;");
        QTest::newRow("&") << QString::fromUtf16(u"&") << QString::fromUtf16(u"&");
        QTest::newRow("a & b") << QString::fromUtf16(u"a & b") << QString::fromUtf16(u"a & b");
        QTest::newRow("&#") << QString::fromUtf16(u"&#") << QString::fromUtf16(u"&#");
        QTest::newRow("&#x;") << QString::fromUtf16(u"&#x;") << QString::fromUtf16(u"&#x;");
        QTest::newRow("<b>gras</b> &lt;i&gt;")
            << QString::fromUtf16(u"<b>gras</b> &lt;i&gt;") << QString::fromUtf16(u"<b>gras</b> <i>");
        // Some names stand for two code points, here a sign and the combining stroke over it, so a
        // table with one character for each name would not do.
        QTest::newRow("&NotNestedGreaterGreater;")
            << QString::fromUtf16(u"&NotNestedGreaterGreater;") << QString::fromUtf16(u"\u2AA2\u0338");
        QTest::newRow("&ampx") << QString::fromUtf16(u"&ampx") << QString::fromUtf16(u"&x");
        QTest::newRow("R&eacute;sum&eacute; &quot;ok&quot;")
            << QString::fromUtf16(u"R&eacute;sum&eacute; &quot;ok&quot;")
            << QString::fromUtf16(u"R\u00E9sum\u00E9 \"ok\"");
        // A number ends at the first character that is not a digit, so the "&" that opens the
        // second reference also closes the first.
        QTest::newRow("&#65&#66") << QString::fromUtf16(u"&#65&#66") << QString::fromUtf16(u"AB");
        QTest::newRow("&AMP") << QString::fromUtf16(u"&AMP") << QString::fromUtf16(u"&");
    }

    void htmlEntitiesDecodeAsHtml5Does()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(core::format::decodeHtmlEntities(text), decoded);
    }
};

// AmountField and QLineEdit are widgets and need a QApplication, which this macro creates when Qt
// Widgets is in use. The class with Q_OBJECT is defined in a .cpp file, so the .moc has to be
// included after it.
QTEST_MAIN(TestAmounts)
#include "tst_amounts.moc"
