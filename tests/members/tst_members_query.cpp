/*
 * Checks how FidelesQuery searches, sorts and pages a list of members, on plain data and without a
 * window. Records are made from JSON objects, loaded() puts them into a query, and the ids of the
 * result are compared with the expected order. Rules with many cases have a slot ending in _data,
 * whose rows feed the slot of the same name. The order of calls matters: after setFideles() the
 * result stays empty until filter() has run.
 */
#include "members/FidelesQuery.h"
#include "members/FidelesTableModel.h"
#include "members/MembersFixture.h"

#include <QJsonObject>
#include <QtTest>

using members::FideleData;
using members::FidelesQuery;
using members::FidelesTableModel;
using members::testing::member;

namespace {

// The records go through fromJson() instead of being filled in by hand, so a key left out of an
// object gives an absent field.
QList<FideleData> records(const QList<QJsonObject>& objects)
{
    QList<FideleData> list;
    for (const QJsonObject& object : objects)
        list.append(FideleData::fromJson(object));
    return list;
}

// The name is padded to two digits while the id is not: 3 gives id "3" and NOM03. Below 100
// records, a search for "nom02" therefore finds exactly one, while "nom" finds them all.
QList<FideleData> numbered(int count)
{
    QList<QJsonObject> list;
    for (int i = 1; i <= count; ++i)
        list.append(member(QString::number(i), QStringLiteral("NOM%1").arg(i, 2, 10, QLatin1Char('0')),
                           QStringLiteral("Prénom")));
    return records(list);
}

// Six members made to tell the search and sort rules apart (the list page's tests use the same).
QList<FideleData> searchFixture()
{
    QJsonObject a = member(QStringLiteral("10"), QStringLiteral("KOUASSI"), QStringLiteral("Jean"));
    a.insert(QStringLiteral("domicile"), QStringLiteral("Cocody"));
    a.insert(QStringLiteral("telephone"), QStringLiteral("+225 07 11"));
    QJsonObject b = member(QStringLiteral("2"), QStringLiteral("alice"), QStringLiteral("Marie"));
    b.insert(QStringLiteral("profession"), QStringLiteral("Trésorière"));
    QJsonObject c = member(QStringLiteral("100"), QStringLiteral("Zoé"), QStringLiteral("Ruth"));
    c.insert(QStringLiteral("responsabilite"), QStringLiteral("Chantre"));
    // This id is no number, so the N° column has to sort it by a substitute value.
    QJsonObject d = member(QStringLiteral("x"), QString(), QStringLiteral("Sans Nom"));
    QJsonObject e = member(QStringLiteral("7"), QStringLiteral("Émile"), QString());
    // The blank at the start belongs to the value: the search for " yop" finds this member only
    // because of it.
    e.insert(QStringLiteral("domicile"), QStringLiteral(" Yopougon"));
    QJsonObject f;
    f.insert(QStringLiteral("ID_FIDELE"), 5); // every searched field absent
    return records({a, b, c, d, e, f});
}

// Reduces a list to its ids, which makes both the members and their order comparable at once. An
// absent id becomes an empty string, so the length still matches the list.
QStringList ids(const QList<FideleData>& list)
{
    QStringList result;
    for (const FideleData& f : list)
        result << f.id.value_or(QString());
    return result;
}

// A query on the six members, searched once so that it holds a list, as the page does after a load.
FidelesQuery loaded(const QList<FideleData>& list)
{
    FidelesQuery query;
    query.setFideles(list);
    query.filter(QString());
    return query;
}

} // namespace

// Each test makes its own query, so no search, order or page carries over from one test or data
// row to the next.
class MembersQueryTest : public QObject {
    Q_OBJECT

private slots:
    // --- search ---

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids"); // in the default order: N° ascending
        QTest::newRow("empty shows everyone, even a record with nothing to search")
            << QString() << QStringList({"x", "2", "5", "7", "10", "100"});
        QTest::newRow("small letters find capitals") << "kouassi" << QStringList({"10"});
        QTest::newRow("capitals find small letters") << "ALICE" << QStringList({"2"});
        QTest::newRow("domicile is searched") << "cocody" << QStringList({"10"});
        // The capital É must match the é of Trésorière, so ignoring case has to work beyond the
        // plain letters a to z.
        QTest::newRow("profession with an accent") << "trÉs" << QStringList({"2"});
        QTest::newRow("responsabilité") << "chan" << QStringList({"100"});
        QTest::newRow("telephone") << "07 11" << QStringList({"10"});
        QTest::newRow("first name") << "sans" << QStringList({"x"});
        QTest::newRow("a leading blank takes part") << " yop" << QStringList({"7"});
        QTest::newRow("the blank is not trimmed away") << " coc" << QStringList();
        QTest::newRow("the church is not searched") << "bethel" << QStringList();
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        FidelesQuery query = loaded(searchFixture());
        query.filter(text);
        // QFETCH has made a local variable called ids that hides the function, hence the leading
        // colons.
        QCOMPARE(::ids(query.filtered()), ids);
        QCOMPARE(query.filteredCount(), ids.size());
    }

    // Typing narrows the earlier result; a shorter or different text searches the whole list again,
    // in the current order.
    void searchAsTyped_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("ids");
        // "o" leaves everyone but member 5, "ou" leaves 10 (KOUASSI) and 7 (Yopougon), and "oua"
        // leaves 10 alone.
        QTest::newRow("narrowing") << QStringList({"o", "ou", "oua"}) << QStringList({"10"});
        QTest::newRow("a deleted letter widens again")
            << QStringList({"o", "ou", "o"}) << QStringList({"x", "2", "7", "10", "100"});
        // "kou" leaves only member 10, who has no "ali". Searching within that result would find
        // nothing, so member 2 appears only if the whole list is searched again.
        QTest::newRow("a new text is not a narrowing") << QStringList({"kou", "ali"}) << QStringList({"2"});
        QTest::newRow("cleared") << QStringList({"kou", ""})
                                 << QStringList({"x", "2", "5", "7", "10", "100"});
    }

    void searchAsTyped()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, ids);
        FidelesQuery query = loaded(searchFixture());
        for (const QString& step : steps)
            query.filter(step);
        QCOMPARE(::ids(query.filtered()), ids);
    }

    void searchKeepsTheOrder()
    {
        FidelesQuery query = loaded(searchFixture());
        // Sorted before the search: the descending order is 100, 10, 7, 5, 2, x. The text "o"
        // takes out 5 and "ou" leaves 10 and 7, without disturbing the order of those that remain.
        query.sort(FidelesTableModel::Numero, false);
        query.filter(QStringLiteral("o"));
        QCOMPARE(ids(query.filtered()), QStringList({"100", "10", "7", "2", "x"}));
        query.filter(QStringLiteral("ou"));
        QCOMPARE(ids(query.filtered()), QStringList({"10", "7"}));
    }

    // --- sort ---

    void sort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("ids");
        // Ids 2, 10, 100 in number order; "x" counts as 0.
        QTest::newRow("N° ascending") << 0 << true << QStringList({"x", "2", "5", "7", "10", "100"});
        QTest::newRow("N° descending") << 0 << false << QStringList({"100", "10", "7", "5", "2", "x"});
        // Absent first, capitals before small letters, accented capitals after "z".
        QTest::newRow("Nom ascending") << 2 << true << QStringList({"x", "5", "10", "100", "2", "7"});
        // Equal values may come in any order; here the reverse of the ascending one.
        QTest::newRow("Nom descending") << 2 << false << QStringList({"7", "2", "100", "10", "5", "x"});
        // Members 7 and 5 come without a first name and lead the list, followed by Jean, Marie,
        // Ruth and Sans Nom.
        QTest::newRow("Prénoms ascending") << 3 << true << QStringList({"7", "5", "10", "2", "100", "x"});
        // Columns 1 and 7 have nothing to sort by, so the rows stay where they are even when
        // descending order is asked for. The query still reports the column and direction it was
        // given, which sort() checks for these rows too.
        QTest::newRow("photo keeps the order") << 1 << true << QStringList({"x", "2", "5", "7", "10", "100"});
        QTest::newRow("actions keep the order")
            << 7 << false << QStringList({"x", "2", "5", "7", "10", "100"});
    }

    void sort()
    {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, ids);
        FidelesQuery query = loaded(searchFixture());
        query.sort(column, ascending);
        QCOMPARE(query.sortColumn(), column);
        QCOMPARE(query.sortAscending(), ascending);
        QCOMPARE(::ids(query.filtered()), ids);
    }

    void sortKeepsTheSearch()
    {
        FidelesQuery query = loaded(searchFixture());
        query.filter(QStringLiteral("o"));
        // Sorting must not bring back member 5, whom the search left out. By name the others are x
        // without one, then KOUASSI, Zoé, alice and Émile.
        query.sort(FidelesTableModel::Nom, true);
        QCOMPARE(ids(query.filtered()), QStringList({"x", "10", "100", "2", "7"}));
    }

    // --- paging ---

    void paging()
    {
        // A new query shows ten rows per page, so 23 members make pages of 10, 10 and 3.
        FidelesQuery query = loaded(numbered(23));
        QCOMPARE(query.currentPage(), 1);
        QCOMPARE(query.totalPages(), 3);
        QCOMPARE(query.currentPageFideles().size(), 10);
        query.goToPage(3);
        QCOMPARE(ids(query.currentPageFideles()), QStringList({"21", "22", "23"}));

        // A sort keeps the page.
        query.sort(FidelesTableModel::Numero, false);
        QCOMPARE(query.currentPage(), 3);
        // The page number stays but its content changes: in descending order, places 21 to 23 are
        // taken by members 3, 2 and 1.
        QCOMPARE(ids(query.currentPageFideles()), QStringList({"3", "2", "1"}));

        // A search goes back to page 1.
        query.filter(QStringLiteral("nom"));
        QCOMPARE(query.currentPage(), 1);

        // More rows per page: back to page 1, of 1.
        query.goToPage(3);
        // The search above had already gone back to page 1. Moving to page 3 first makes sure that
        // the return to 1 comes from this call.
        query.setRowsPerPage(25);
        QCOMPARE(query.currentPage(), 1);
        QCOMPARE(query.totalPages(), 1);
        QCOMPARE(query.currentPageFideles().size(), 23);

        // A row count that is not positive changes nothing.
        query.setRowsPerPage(0);
        QCOMPARE(query.rowsPerPage(), 25);
    }

    void goToPageClamps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("page");
        // 23 members fill 3 pages, so 0 is raised to 1 and 9 is lowered to 3. With no members at
        // all the answer is still 1 and not 0.
        QTest::newRow("below 1") << 23 << 0 << 1;
        QTest::newRow("above the last") << 23 << 9 << 3;
        QTest::newRow("empty list stays on 1") << 0 << 4 << 1;
    }

    void goToPageClamps()
    {
        QFETCH(int, count);
        QFETCH(int, asked);
        QFETCH(int, page);
        FidelesQuery query = loaded(numbered(count));
        query.goToPage(asked);
        QCOMPARE(query.currentPage(), page);
    }

    // A new list drops the earlier one's order and search keys.
    void aNewListIsSearchedAfresh()
    {
        FidelesQuery query = loaded(searchFixture());
        query.sort(FidelesTableModel::Nom, true);
        query.filter(QStringLiteral("o"));
        query.setFideles(numbered(3));
        // The new list has three members, but none is in the result before the next search.
        QCOMPARE(query.filteredCount(), 0);
        // The same text as before the change must not be answered from the old result: it has to
        // be looked for in the new names, and NOM01 to NOM03 all contain an o.
        query.filter(QStringLiteral("o"));
        QCOMPARE(ids(query.filtered()), QStringList({"1", "2", "3"}));
        query.filter(QStringLiteral("nom02"));
        QCOMPARE(ids(query.filtered()), QStringList({"2"}));
    }
};

// Only a core application is made, without a GUI, so these tests run where there is no display.
QTEST_GUILESS_MAIN(MembersQueryTest)
#include "tst_members_query.moc"
