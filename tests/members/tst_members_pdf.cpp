/*
 * Checks the PDF list of members from the records to the finished pages. Most tests build
 * FideleData records, pass them through generate(), which waits for PdfService to finish, and then
 * read the resulting bytes back as text, words or fonts to compare them with what went in. The
 * tests that generate a document set up a TestEnv first, whose server answers the photo downloads
 * with scripted replies and records the requests. The others test saving and colour conversion on
 * their own, or drive core::pdf::Report directly with counted rows to see when it lays out its
 * pages again.
 */
#include "members/MembersFixture.h"
#include "members/PdfService.h"

#include "core/backend/Json.h"
#include "core/pdf/Report.h"
#include "core/platform/Downloads.h"
#include "core/platform/Printer.h"
#include "core/ui/Theme.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using members::FideleData;
using members::FidelesPdf;
using members::PdfService;
using standin::ScriptedReply;

namespace {

// The number goes into the text fields so that a row can be recognised in the extracted text: n =
// 7 gives id 1007, NOM7, Prénom7 and telephone 07007. rowNumbers() finds a row by the capitals
// NOM, so that prefix must not change alone. The photo stays absent unless one is given, and then
// its box reads N/A.
FideleData fidele(int n, const std::optional<QString>& photo = std::nullopt)
{
    FideleData f;
    f.id = QString::number(1000 + n);
    f.nom = QStringLiteral("NOM%1").arg(n);
    f.prenom = QStringLiteral("Prénom%1").arg(n);
    f.profession = QStringLiteral("Métier%1").arg(n);
    f.responsabilite = QStringLiteral("Rôle%1").arg(n);
    f.telephone = QStringLiteral("0700%1").arg(n);
    f.photo = photo;
    return f;
}

// Turns the callback of generateFidelesPdf() into a return value: qWaitFor() runs the event loop
// until the callback sets done, for 60 seconds at most. An empty result means either a failure or
// a timeout, and after a timeout error is left as it was. The callback writes to locals of this
// function, so it must not run once generate() has returned; context is destroyed at that same
// moment.
std::optional<FidelesPdf> generate(const QList<FideleData>& members, QString* error = nullptr)
{
    QObject context;
    bool done = false;
    std::optional<FidelesPdf> result;
    PdfService::generateFidelesPdf(
        members, &context, [&](const std::optional<FidelesPdf>& pdf, const std::optional<core::AppError>& e) {
            result = pdf;
            if (e && error)
                *error = e->text();
            done = true;
        });
    if (!QTest::qWaitFor([&] { return done; }, 60000))
        return std::nullopt;
    return result;
}

// A form feed separates the pages, and one after the last page leaves a blank piece behind:
// "A\fB\f" splits into "A", "B" and "", and dropping the last gives the 2 pages. Blank pages at
// the end are dropped as well, while a blank page in the middle still counts.
QStringList pages(const QString& text)
{
    QStringList list = text.split(QLatin1Char('\f'));
    while (!list.isEmpty() && list.last().trimmed().isEmpty())
        list.removeLast();
    return list;
}

// The numbers of the N° column in reading order: each row starts with its number.
QList<int> rowNumbers(const QString& text)
{
    QList<int> numbers;
    // The number must open its line and be followed by NOM, with the N/A of a missing photo
    // allowed in between, as in "12 N/A NOM12 Prénom12". The match is case-sensitive, so the
    // heading "Nom & Prénom" does not count as a row, and a footer such as "Page 1 sur 3" does not
    // start with a digit.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(?:N/A\\s+)?NOM"),
                                        QRegularExpression::MultilineOption);
    auto it = row.globalMatch(text);
    while (it.hasNext())
        numbers.append(it.next().captured(1).toInt());
    return numbers;
}

// A one-table report of `rows` rows that counts how often its rows are asked for.
core::pdf::Report countedReport(int rows, int* asked)
{
    core::pdf::Report report;
    core::pdf::Table table;
    table.columns = core::pdf::flexColumns({{u"N°", 1}, {u"Nom", 3}});
    table.rowCount = rows;
    // The report keeps this function and, through it, the pointer, so the counter has to outlive
    // the report and its copies. Rows are asked for by an index from 0 and show that index plus 1.
    table.row = [asked](int row) {
        ++*asked;
        return QList<core::pdf::Cell>{core::pdf::Cell{QString::number(row + 1), {}, {}, {}},
                                      core::pdf::Cell{QStringLiteral("Membre %1").arg(row + 1), {}, {}, {}}};
    };
    report.body.append(table);
    return report;
}

// Only an exact path counts, so a second download or a retry of the same photo shows up as a count
// above 1.
int requestsTo(TestEnv& env, const QString& path)
{
    int count = 0;
    for (const standin::RecordedRequest& r : env.server().requests())
        count += r.path == QStringLiteral("/taviro/") + path ? 1 : 0;
    return count;
}

} // namespace

// Qt Test runs the private slots one after the other. Apart from the theme, set once for the whole
// run, the tests keep their environment, printer and folders in locals, so none of them depends on
// what an earlier one left behind.
class MembersPdfTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { core::theme::applyApplicationTheme(); }

    // Sixty members run over several pages; each page repeats the title, the heading row and the
    // footer, the footers count the pages from 1 with one total, and N° counts 1 to 60.
    void sixtyMembersOverSeveralPages()
    {
        TestEnv env;
        QList<FideleData> list;
        for (int n = 1; n <= 60; ++n)
            list.append(fidele(n));
        const std::optional<FidelesPdf> pdf = generate(list);
        QVERIFY(pdf);
        QVERIFY(pdf->bytes.startsWith("%PDF-"));
        const QString text = members::testing::pdfText(pdf->bytes);
        // With TAVIRO_KEEP_PDF set to a path, the document is also written there so that it can be
        // looked at. A path that cannot be opened is passed over, so the variable does not change
        // the outcome of the test.
        if (qEnvironmentVariableIsSet("TAVIRO_KEEP_PDF")) {
            QFile keep(qEnvironmentVariable("TAVIRO_KEEP_PDF"));
            if (keep.open(QIODevice::WriteOnly))
                keep.write(pdf->bytes);
        }
        const QStringList all = pages(text);
        // With a single page the loop below would say nothing about titles and headings being
        // repeated, so a second one is required first.
        QVERIFY2(all.size() >= 2, qPrintable(text.left(400)));
        for (int p = 0; p < all.size(); ++p) {
            const QString& page = all.at(p);
            QVERIFY(page.contains(QStringLiteral("Liste des fidèles")));
            for (const char* heading :
                 {"N°", "Photo", "Nom & Prénom", "Profession", "Responsabilité", "Téléphone"})
                QVERIFY2(page.contains(QString::fromUtf8(heading)), heading);
            QVERIFY(page.contains(QStringLiteral("Généré par TaViro")));
            // The total is the number of pages found in the text, not a fixed figure, so the
            // layout may change without breaking the test. With three pages, p = 0 expects "Page 1
            // sur 3" and p = 2 expects "Page 3 sur 3".
            QVERIFY2(page.contains(QStringLiteral("Page %1 sur %2").arg(p + 1).arg(all.size())),
                     qPrintable(page));
        }
        QList<int> expected;
        for (int n = 1; n <= 60; ++n)
            expected.append(n);
        // Equal lists mean that no row is lost, doubled or moved where one page ends and the next
        // begins.
        QCOMPARE(rowNumbers(text), expected);
        QVERIFY(text.contains(QStringLiteral("NOM60 Prénom60")));
    }

    void fontsAreEmbedded()
    {
        TestEnv env;
        const std::optional<FidelesPdf> pdf = generate({fidele(1)});
        QVERIFY(pdf);
        const QString fonts = members::testing::pdfFonts(pdf->bytes);
        // The white space after the name keeps a longer name such as Poppins-BoldItalic from
        // passing for Poppins-Bold. The dot does not match a line break, which ties the "yes" to
        // the entry of that font.
        QVERIFY2(QRegularExpression(QStringLiteral("Poppins-Bold\\s.*\\syes")).match(fonts).hasMatch(),
                 qPrintable(fonts));
        QVERIFY2(QRegularExpression(QStringLiteral("Poppins-Regular\\s.*\\syes")).match(fonts).hasMatch(),
                 qPrintable(fonts));
    }

    // A phone number too long for its column breaks inside the cell: every piece of it lies between
    // the column's heading and the right margin, and all of its digits are there.
    void aLongPhoneStaysInItsCell()
    {
        TestEnv env;
        FideleData f = fidele(1);
        // Forty digits without a blank: there is no word boundary to wrap at, so the break has to
        // fall inside the number.
        const QString phone = QStringLiteral("0123456789").repeated(4);
        f.telephone = phone;
        const std::optional<FidelesPdf> pdf = generate({f});
        QVERIFY(pdf);
        const QList<members::testing::PdfWord> words = members::testing::pdfWords(pdf->bytes);
        QVERIFY(!words.isEmpty());
        // The value -1 means "not found yet". The check after the loop then stops the test if the
        // heading or the footer is missing, before the positions are used as limits.
        qreal columnLeft = -1;
        qreal footerTop = -1;
        for (const members::testing::PdfWord& word : words) {
            if (word.text == QStringLiteral("Téléphone"))
                columnLeft = word.box.left() - 5; // the heading starts after the cell's padding
            if (word.text == QStringLiteral("Généré"))
                footerTop = word.box.top();
        }
        QVERIFY(columnLeft > 0 && footerTop > 0);
        // Both terms are in points: cm() converts the 1.5 cm of the right margin. This figure has
        // to agree with the margin of the generated report, or the limit used below is wrong.
        const qreal rightMargin = pdf->report->pagePoints().width() - core::pdf::cm(1.5);
        QString digits;
        for (const members::testing::PdfWord& word : words) {
            static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
            // Other numbers on the page must stay out of digits. The row number 1 lies left of the
            // telephone column, and the page numbers lie in the footer, at or below the top of the
            // word "Généré".
            if (word.box.left() < columnLeft - 1 || word.box.top() >= footerTop ||
                !digitsOnly.match(word.text).hasMatch())
                continue;
            QVERIFY2(word.box.right() <= rightMargin + 0.5,
                     qPrintable(QStringLiteral("%1 ends at %2, the cell at %3")
                                    .arg(word.text)
                                    .arg(word.box.right())
                                    .arg(rightMargin)));
            // The pieces are joined in the order pdfWords() lists them and with nothing in
            // between, so a digit that was cut off or drawn twice makes the result differ from
            // phone.
            digits += word.text;
        }
        QCOMPARE(digits, phone);
    }

    // Only an absent field reads "N/A"; an empty one stays empty.
    void absentFieldsReadNA()
    {
        TestEnv env;
        FideleData bare;
        bare.nom = QStringLiteral("SANS");
        FideleData empty = bare;
        empty.nom = QStringLiteral("VIDE");
        empty.profession = QString(QStringLiteral(""));
        empty.responsabilite = QStringLiteral("Chantre");
        empty.telephone = QString(QStringLiteral(""));
        const std::optional<FidelesPdf> pdf = generate({bare, empty});
        QVERIFY(pdf);
        const QStringList lines = members::testing::pdfText(pdf->bytes).split(QLatin1Char('\n'));
        // simplified() shrinks the gaps between the columns to single blanks, so a whole row can
        // be compared as one short text whatever the column widths are. A name that is not found
        // gives an empty string, which fails the comparison.
        const auto lineOf = [&](const QString& name) {
            for (const QString& line : lines) {
                if (line.contains(name))
                    return line.simplified();
            }
            return QString();
        };
        // No photo: its box reads N/A too.
        QCOMPARE(lineOf(QStringLiteral("SANS")), QStringLiteral("1 N/A SANS N/A N/A N/A"));
        QCOMPARE(lineOf(QStringLiteral("VIDE")), QStringLiteral("2 N/A VIDE Chantre"));
    }

    // Two members share a photo value: it is downloaded once. A 404 and an HTML page give "N/A"
    // and a line each; the document is made all the same.
    void photosAreDownloadedOnceAndFailuresShowNA()
    {
        TestEnv env;
        const QByteArray png = pngBytes(40);
        env.server().scriptNext(QStringLiteral("fidele/a.png"),
                                ScriptedReply::respond(200, png, "image/png"));
        env.server().scriptNext(QStringLiteral("fidele/b.png"), ScriptedReply::respond(404, "{}"));
        // This reply has status 200, so the status alone does not reveal the failure: the body is
        // no picture, and the row must still fall back to N/A.
        env.server().scriptNext(QStringLiteral("fidele/c.png"),
                                ScriptedReply::respond(200, "<html>Not found</html>", "text/html"));
        const std::optional<FidelesPdf> pdf =
            generate({fidele(1, QStringLiteral("a.png")), fidele(2, QStringLiteral("b.png")),
                      fidele(3, QStringLiteral("a.png")), fidele(4, QStringLiteral("c.png"))});
        QVERIFY(pdf);
        QCOMPARE(requestsTo(env, QStringLiteral("fidele/a.png")), 1);
        QCOMPARE(requestsTo(env, QStringLiteral("fidele/b.png")), 1);
        QCOMPARE(requestsTo(env, QStringLiteral("fidele/c.png")), 1);
        // fidele() fills in the other columns, so an N/A in this text can only come from a photo
        // box.
        const QString text = members::testing::pdfText(pdf->bytes);
        // Rows 2 and 4 show "N/A" in their photo box; rows 1 and 3 show the picture.
        QCOMPARE(text.count(QStringLiteral("N/A")), 2);
    }

    // A value that keeps failing is tried again at each member that has it.
    void aFailingPhotoIsTriedAgain()
    {
        TestEnv env;
        // The replies are used up in the order they are scripted: member 1 gets the 500, member 2
        // asks again and gets the picture, and member 3 uses what member 2 fetched. That makes two
        // requests for three members.
        env.server().scriptNext(QStringLiteral("fidele/x.png"), ScriptedReply::respond(500, "{}"));
        env.server().scriptNext(QStringLiteral("fidele/x.png"),
                                ScriptedReply::respond(200, pngBytes(), "image/png"));
        const std::optional<FidelesPdf> pdf =
            generate({fidele(1, QStringLiteral("x.png")), fidele(2, QStringLiteral("x.png")),
                      fidele(3, QStringLiteral("x.png"))});
        QVERIFY(pdf);
        QCOMPARE(requestsTo(env, QStringLiteral("fidele/x.png")), 2);
        // The photos are all fetched before the table is drawn: the first row shows it too.
        QCOMPARE(members::testing::pdfText(pdf->bytes).count(QStringLiteral("N/A")), 0);
    }

    // An empty list is not an error: the document still has one page with its heading row and its
    // footer.
    void emptyListGivesHeadingsOnly()
    {
        TestEnv env;
        const std::optional<FidelesPdf> pdf = generate({});
        QVERIFY(pdf);
        const QString text = members::testing::pdfText(pdf->bytes);
        QCOMPARE(pages(text).size(), 1);
        QVERIFY(text.contains(QStringLiteral("Nom & Prénom")));
        QVERIFY(text.contains(QStringLiteral("Page 1 sur 1")));
    }

    // The printer gets the very pages of the file.
    void printingPaintsTheSamePages()
    {
        TestEnv env;
        // Has to exist before printPdf() is called, since lastPdf is where the test finds what was
        // printed.
        ScopedPrinter printer;
        QList<FideleData> list;
        for (int n = 1; n <= 45; ++n)
            list.append(fidele(n));
        const std::optional<FidelesPdf> pdf = generate(list);
        QVERIFY(pdf);
        std::optional<core::Printer::Outcome> outcome;
        // The outcome may arrive after printPdf() has returned. QTRY_VERIFY keeps the event loop
        // running until it is there, and only then may the optional be read.
        PdfService::printPdf(nullptr, *pdf, [&](core::Printer::Outcome o, const QString&) { outcome = o; });
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, core::Printer::Outcome::Printed);
        // The texts are compared, not the bytes, because two PDF files with the same pages can
        // still differ in details such as their creation date.
        QCOMPARE(members::testing::pdfText(printer.lastPdf), members::testing::pdfText(pdf->bytes));
    }

    void savingWritesAndReplaces()
    {
        QTemporaryDir downloads;
        // Declared after the temporary directory and therefore destroyed before it, so the folder
        // setting does not outlast the directory it points to.
        const ScopedDownloadsFolder downloadsFolder(downloads.path());
        const QString path = PdfService::savePdf(QByteArray("%PDF-first"));
        QCOMPARE(path, downloads.path() + QStringLiteral("/liste_fideles.pdf"));
        // The file name is the same both times, so the second save replaces the first instead of
        // adding a numbered copy. Reading through the path returned by the first call shows this.
        PdfService::savePdf(QByteArray("%PDF-second"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-second"));
    }

    // A new account has no Downloads folder yet: saving makes it.
    void savingMakesAMissingDownloadsFolder()
    {
        QTemporaryDir home;
        // Two levels are missing here, Téléchargements and rapports inside it, so creating only
        // the last one would not be enough.
        const QString folder = home.path() + QStringLiteral("/Téléchargements/rapports");
        const ScopedDownloadsFolder downloadsFolder(folder);
        const QString path = PdfService::savePdf(QByteArray("%PDF-first"));
        QCOMPARE(path, folder + QStringLiteral("/liste_fideles.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-first"));
    }

    void savingWithoutADownloadsFolderFails()
    {
        // The braces matter: with round brackets around QString() the line would declare a
        // function, and no folder setting would be made.
        const ScopedDownloadsFolder downloadsFolder{QString()};
        // Stays empty if nothing is thrown, so the comparison at the end also fails when savePdf()
        // succeeds without a folder.
        QString message;
        try {
            PdfService::savePdf(QByteArray("%PDF-x"));
        } catch (const core::AppError& error) {
            message = error.message();
        }
        QCOMPARE(message,
                 QStringLiteral("Erreur lors de l'enregistrement du PDF: Exception: Impossible de trouver le "
                                "répertoire de téléchargement pour l'enregistrement."));
    }

    // The value holds alpha, red, green and blue from the highest byte down. Alpha 0xB3 is 11 * 16
    // + 3 = 179, so the channels come out on the scale from 0 to 255 and not as fractions.
    void colourChannelsOver255()
    {
        const QColor colour = members::ColorX::toPdfColor(0xB3212121);
        QCOMPARE(colour.alpha(), 179);
        QCOMPARE(colour.red(), 0x21);
        QCOMPARE(colour.blue(), 0x21);
    }

    // Counting the pages, writing the PDF and printing lay the pages out once: after the count,
    // each painting asks every row once, for its painting alone, and the pages stay the same.
    void aReportIsLaidOutOnce()
    {
        int asked = 0;
        const core::pdf::Report report = countedReport(90, &asked);
        const int count = report.pageCount();
        // The first count has to measure the rows, which takes one request for each of the 90.
        QCOMPARE(asked, 90);
        QVERIFY(count >= 2);

        // Set back to zero before each step, so the number checked afterwards belongs to that step
        // alone. A second layout during toPdf() would bring it to 180.
        asked = 0;
        const std::optional<QByteArray> pdf = report.toPdf();
        QVERIFY(pdf);
        QCOMPARE(asked, 90);
        QCOMPARE(pages(members::testing::pdfText(*pdf)).size(), count);

        asked = 0;
        QCOMPARE(report.pageCount(), count);
        QCOMPARE(asked, 0);

        asked = 0;
        QBuffer printed;
        QVERIFY(printed.open(QIODevice::WriteOnly));
        {
            // The inner block destroys the writer before the buffer is read, so nothing can still
            // be added to the document when pdfText() looks at it.
            QPdfWriter printer(&printed);
            QVERIFY(report.paint(printer));
        }
        QCOMPARE(asked, 90);
        QCOMPARE(members::testing::pdfText(printed.data()), members::testing::pdfText(*pdf));
    }

    // What the layout depends on, changed after a count, lays the pages out again: the count is
    // that of a report made that way from the start.
    void aChangedReportIsLaidOutAgain()
    {
        using Change = std::function<void(core::pdf::Report&)>;
        const QList<std::pair<const char*, Change>> changes = {
            {"orientation", [](core::pdf::Report& r) { r.orientation = QPageLayout::Landscape; }},
            {"page size", [](core::pdf::Report& r) { r.pageSize = QPageSize(QPageSize::A5); }},
            {"margins", [](core::pdf::Report& r) { r.margins = QMarginsF(200, 200, 200, 200); }},
            {"footer", [](core::pdf::Report& r) { r.footer.height = 300; }},
            {"rows", [](core::pdf::Report& r) { std::get<core::pdf::Table>(r.body[0]).rowCount = 200; }},
            {"blocks",
             [](core::pdf::Report& r) {
                 // Thirty more lines ahead of the table push its rows down. The table itself moves
                 // from body[0] to body[1].
                 r.body.prepend(core::pdf::Paragraph{QStringLiteral("ligne\n").repeated(30), {}});
             }},
        };
        for (const auto& [name, change] : changes) {
            int asked = 0;
            core::pdf::Report report = countedReport(90, &asked);
            // This count makes the report hold a layout. Without it the change would meet no
            // earlier layout, and the test could not tell whether an old one is thrown away.
            const int before = report.pageCount();
            change(report);
            int freshAsked = 0;
            core::pdf::Report fresh = countedReport(90, &freshAsked);
            // The same change on a report that was never counted gives the right number of pages,
            // so no page count has to be written down here.
            change(fresh);
            QVERIFY2(report.pageCount() == fresh.pageCount(), name);
            // The change must really alter the count. If it did not, a report that kept its old
            // layout would pass the comparison above as well.
            QVERIFY2(report.pageCount() != before, name);
        }

        // A copy is a report of its own: its rows may be other rows.
        int asked = 0;
        const core::pdf::Report report = countedReport(90, &asked);
        const int before = report.pageCount();
        // Copied after the count, when the original already has its layout. Rows of three lines
        // need more pages, so an equal count would mean that the copy had taken that layout over.
        core::pdf::Report copy = report;
        std::get<core::pdf::Table>(copy.body[0]).row = [](int) {
            return QList<core::pdf::Cell>{core::pdf::Cell{QStringLiteral("une\ndeux\ntrois"), {}, {}, {}}};
        };
        QVERIFY(copy.pageCount() > before);
        QCOMPARE(report.pageCount(), before);
    }

    // The painter as other reports use it: landscape, no bands, paragraphs around a table whose
    // heading repeats; long texts wrap inside their cell instead of being cut.
    void landscapeReportWithParagraphs()
    {
        core::pdf::Report report;
        report.orientation = QPageLayout::Landscape;
        report.margins = QMarginsF(core::pdf::cm(2), core::pdf::cm(2), core::pdf::cm(2), core::pdf::cm(2));
        core::pdf::TextStyle title;
        title.size = 24;
        title.weight = QFont::Bold;
        title.alignment = Qt::AlignHCenter | Qt::AlignTop;
        report.body.append(core::pdf::Paragraph{QStringLiteral("Rapport des Visiteurs"), title});
        report.body.append(core::pdf::Spacing{20});
        core::pdf::Table table;
        table.columns = {
            core::pdf::Column{QStringLiteral("Nom & Prénom"), 0, 2.5, Qt::AlignLeft | Qt::AlignVCenter},
            core::pdf::Column{QStringLiteral("Note"), 0, 1, Qt::AlignLeft | Qt::AlignVCenter}};
        table.headingStyle.weight = QFont::Bold;
        table.rowCount = 80;
        table.row = [](int row) {
            return QList<core::pdf::Cell>{
                core::pdf::Cell{QStringLiteral("Visiteur %1").arg(row + 1), {}, {}, {}},
                core::pdf::Cell{row == 0
                                    ? QStringLiteral("une note assez longue pour tenir sur plusieurs lignes "
                                                     "de cette colonne étroite du tableau")
                                    : QString(),
                                {},
                                {},
                                {}}};
        };
        report.body.append(table);
        report.body.append(core::pdf::Paragraph{QStringLiteral("Total Visiteurs: 80"), {}});
        // The page size is not set here and the orientation alone turns the page. A4 is 297 by 210
        // mm: 297 / 25.4 * 72 = 841.9 and 210 / 25.4 * 72 = 595.3, which toSize() rounds to 842 by
        // 595.
        QCOMPARE(report.pagePoints().toSize(), QSize(842, 595));
        QString error;
        const std::optional<QByteArray> pdf = report.toPdf(&error);
        QVERIFY2(pdf, qPrintable(error));
        const QStringList all = pages(members::testing::pdfText(*pdf));
        QCOMPARE(all.size(), report.pageCount());
        QVERIFY(all.size() >= 3);
        QVERIFY(all.first().contains(QStringLiteral("Rapport des Visiteurs")));
        // The last page is included, so the table must still reach it. A change of the row count
        // or the margins that leaves only the total on that page can make this check fail.
        for (const QString& page : all)
            QVERIFY(page.contains(QStringLiteral("Nom & Prénom")));
        QVERIFY(all.last().contains(QStringLiteral("Total Visiteurs: 80")));
        QVERIFY(all.first().contains(QStringLiteral("plusieurs")));
        // "tableau" is the last word of the long note. Finding it shows that the text was wrapped
        // to its end and not cut after the first lines.
        QVERIFY(all.first().contains(QStringLiteral("tableau")));
    }
};

// Makes a main() with a GUI application, which fonts and painting need. The class is defined in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(MembersPdfTest)
#include "tst_members_pdf.moc"
