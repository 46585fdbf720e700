/*
 * Builds the tithes, donations and special-collections pages in a main window over a scripted
 * backend and checks what they show, send, print and refuse. A page test makes a TestEnv, signs a
 * church in, queues replies and only then builds an IncomeScreen, because the page asks for its
 * list without being told to. Replies arrive through the event loop, so the tests wait with the
 * QTRY macros before they read records, labels and recorded requests. Reports are read back with
 * pdftotext. The program also puts its own mktime in front of the C library's, so that one test
 * can count zone lookups.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "finances/AjouterCollecteSpecialeScreen.h"
#include "finances/CollecteSpeciale.h"
#include "finances/Don.h"
#include "finances/EnregistrementDimesOffrandesContent.h"
#include "finances/FinanceKit.h"
#include "finances/ListeCollectesSpecialesScreen.h"
#include "finances/ListeDimesOfrandes.h"
#include "finances/ListeDonsScreen.h"
#include "finances/SaisieDonsScreen.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Errors.h"
#include "core/format/IsoDateTime.h"
#include "core/pdf/Report.h"
#include "core/ui/AlertCard.h"
#include "core/ui/AmountField.h"
#include "core/ui/DatePicker.h"
#include "core/ui/LoadView.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/Theme.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <ctime>
#include <memory>

#include <dlfcn.h>

using core::format::Money;
using standin::ScriptedReply;

namespace {

// The church the tests sign in with. Its accented letter and its spaces mean that a comparison of
// a sent query, form or JSON body covers the encoding of the name as well.
const QString kBethel = QStringLiteral("Église Locale de Bethel");
// These script names serve as keys: a reply is queued, a request looked up and a count taken under
// the same name. A name that differs from the one the page calls leaves the queued reply unused.
const QString kListeDimes = QStringLiteral("liste_dimes_offrandes.php");
const QString kSaveDimes = QStringLiteral("enregistrer_dimes_offrande.php");
const QString kDeleteDime = QStringLiteral("supprimer_dime_offrande.php");
const QString kListeDons = QStringLiteral("lister_dons.php");
const QString kSaveDon = QStringLiteral("enregistrer_don.php");
const QString kDeleteDon = QStringLiteral("supprimer_don.php");
const QString kListeCollectes = QStringLiteral("lister_collectes_speciales.php");
const QString kSaveCollecte = QStringLiteral("ajouter_collecte_speciale.php");
const QString kDeleteCollecte = QStringLiteral("supprimer_collecte_speciale.php");

// How many local times the program worked out from a day and an hour: the C library reads the local
// zone again for each (its file anew while TZ is unset).
std::atomic<int> g_zoneReads{0};

// The machine set to another time zone for a while, as TZ sets it.
class LocalZone {
public:
    // Both members are filled in the initialiser list, before the body overwrites TZ; read any
    // later they would hold the new zone, and the destructor would put that back.
    explicit LocalZone(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it last read. tzset() makes it read TZ again, so that the
        // change holds from here on.
        tzset();
    }
    // Runs also when a failed check leaves the test early, so the tests that follow are back in
    // the zone the program was started with.
    ~LocalZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would put TZ back a second time at its own end, and could undo a zone set in between.
    Q_DISABLE_COPY_MOVE(LocalZone)

private:
    // Tells an unset TZ from an empty one: qgetenv gives an empty array for both, yet the C
    // library takes an empty TZ for UTC and an unset one for the machine's own zone.
    bool m_had;
    QByteArray m_before;
};

} // namespace

// Counts the local times worked out (Qt asks the C library through this name), then works it out.
extern "C" time_t mktime(struct tm* moment) noexcept
{
    // The name is replaced for the whole process, and Qt may work out a local time on more than
    // one thread, which is why the counter is atomic.
    ++g_zoneReads;
    using Local = time_t (*)(struct tm*);
    // RTLD_NEXT looks past this program for the next definition of the name, the C library's; a
    // plain call to mktime from here would call itself without end. The static keeps the pointer,
    // so the lookup is made once.
    static const auto local = reinterpret_cast<Local>(dlsym(RTLD_NEXT, "mktime"));
    return local(moment);
}

namespace {

// Texts of the tables write the narrow no-break space as "_".
QString g(QString text)
{
    // g("50_001 F") gives 50 and 001 with U+202F between them. Every underscore is replaced, so a
    // text that holds a real one cannot go through here.
    return text.replace(u'_', QChar(0x202F));
}

// Writes the document to a temporary file and has pdftotext print its text to standard output,
// which the "-" asks for. Without the layout, runs of white space become single blanks, so that a
// check can match one phrase across cells and lines. If the temporary file cannot be opened the
// text is empty.
QString pdfText(const QByteArray& pdf, bool layout = false)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("r.pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    // Closing writes out what is still buffered; the other program would otherwise read a file cut
    // short.
    file.close();
    QProcess process;
    QStringList arguments{file.fileName(), QStringLiteral("-")};
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    process.start(QStringLiteral("pdftotext"), arguments);
    // Waits 20 seconds at most. If the tool does not start or does not finish in that time, the
    // text read below is empty or incomplete.
    process.waitForFinished(20000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // simplified() counts a form feed as white space too, so the pages can be told apart only in
    // the layout text.
    return layout ? text : text.simplified();
}

// The text maps (ToUnicode) of a document's fonts, which say what character each drawn glyph is.
QString pdfTextMaps(const QByteArray& pdf)
{
    QString maps;
    // The end of "endstream" followed by a line break matches this as well. A piece found from
    // there begins with plain PDF syntax, so it either fails to inflate and comes back empty, or
    // repeats a map stored plain, which makes no difference to a search for a text.
    static const QByteArray kStart("stream\n");
    for (qsizetype at = pdf.indexOf(kStart); at >= 0; at = pdf.indexOf(kStart, at + 1)) {
        const qsizetype begin = at + kStart.size();
        const qsizetype end = pdf.indexOf("endstream", begin);
        // A stream without its closing word has no known length, so the walk ends with the maps
        // found up to there.
        if (end < 0)
            break;
        QByteArray text = pdf.mid(begin, end - begin);
        if (!text.contains("begincmap")) {
            // Flate data as qUncompress takes it: behind a big-endian size limit.
            text.prepend(QByteArray("\x01\0\0\0", 4));
            // The four bytes in front read as 0x01000000, which is 16,777,216 bytes. Data that is
            // not Flate comes back empty and is left out by the test below.
            text = qUncompress(text);
        }
        // Page contents and font programs are inflated on the way too; these two operators, for
        // runs of codes and for single ones, pick out the character maps.
        if (text.contains("beginbfrange") || text.contains("beginbfchar"))
            maps += QString::fromLatin1(text);
    }
    return maps;
}

// pdftotext ends each page with a form feed, so counting them counts the pages. It returns 0 when
// no text could be read.
int pdfPages(const QByteArray& pdf)
{
    return int(pdfText(pdf, true).count(u'\f'));
}

// One page in a main window of its own, with shortcuts to what the tests read most: the view
// shown, a label's text and the alert on top. The template lets the three pages share them while
// `page` keeps its exact type, so that a test can call the page's own setters and getters.
template <typename Page> struct IncomeScreen : PageDriver {
    // Borrowed: the page was handed to the window. It is null if the widget on top is not a Page.
    Page* page;
    // The base class is built before the member, so the window and its page already stand when
    // top() is asked for them.
    IncomeScreen() : PageDriver(std::make_unique<app::MainWindow>(new Page)), page(qobject_cast<Page*>(top()))
    {
    }
    // Gives "failure" or "loading" for the two views a LoadView has of its own, and otherwise the
    // object name of the content widget, such as "dimesCards" or "emptyView". One comparison
    // therefore says both what is shown and what is not.
    QString view(const QString& content) const
    {
        auto* stack = find<core::ui::LoadView>(content);
        return stack->currentWidget() == stack->failureView()   ? QStringLiteral("failure")
               : stack->currentWidget() == stack->loadingView() ? QStringLiteral("loading")
                                                                : stack->currentWidget()->objectName();
    }
    QString label(const QString& name) const { return find<QLabel>(name)->text(); }
    // The alert on top: its texts joined, and a click on one of its buttons.
    QString alertText() const
    {
        // The texts stand in the order findChildren gives the labels, so comparing the whole
        // joined text checks their order as well. The dialog has to be open: callers wait for
        // dialog() first.
        QStringList texts;
        for (QLabel* label : dialog()->content()->findChildren<QLabel*>())
            texts.append(label->text());
        return texts.join(u'|');
    }
    // The checks in here return from this function only. The calling test goes on, already marked
    // as failed.
    void chooseInAlert(const QString& label) const
    {
        auto* card = qobject_cast<core::ui::AlertCard*>(dialog()->content());
        QVERIFY(card);
        for (QPushButton* button : card->buttons()) {
            if (button->text() == label) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // Reached when no button bears the text; the label that was looked for becomes the failure
        // message.
        QFAIL(qPrintable(label));
    }
};

using DimesScreen = IncomeScreen<finances::ListeDimesOfrandes>;
using DonsScreen = IncomeScreen<finances::ListeDonsScreen>;
using CollectesScreen = IncomeScreen<finances::ListeCollectesSpecialesScreen>;

// One tithe record as JSON. The amounts are put in as given, without quotes, so the caller chooses
// their type: 150000 is a number, while "\"12500.50\"" is a text. The last three values go in with
// a single arg() call, so that a percent sign in one of them is not taken for another's place.
QByteArray dime(int id, const QString& date, const QString& dimes, const QString& offrandes)
{
    return QStringLiteral("{\"ID_DIMES_OFFRANDES\":%1,\"date\":\"%2\",\"dimes\":%3,\"offrandes\":%4}")
        .arg(id)
        .arg(date, dimes, offrandes)
        .toUtf8();
}

// One collection as JSON, dated 1 May 2024 and without a comment. The id goes in raw as well, so
// it can be a number, a quoted text or null. `extra` lands just before the closing brace and has
// to bring its own leading comma, as in ",\"x\":1".
QByteArray collecte(const QString& id, const QString& montant, const QString& extra = QString())
{
    return QStringLiteral("{\"ID_COLLECTE_SPECIALE\":%1,\"montant\":%2,\"dateCollecte\":\"2024-05-01\","
                          "\"commentaire\":null,\"eglise_locale\":\"Bethel\",\"designation\":\"Mission\"%3}")
        .arg(id, montant, extra)
        .toUtf8();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// rows with which the slot of the same name is then run, once per row. A failed check returns from
// the test at once, so what must be undone is held by objects on the stack.
class IncomeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test, so the application is prepared before a
    // page is built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- what the cards show ---

    // A comment of one unbroken word, longer than a card is wide, wraps inside the word, and a
    // donation's nature and donor of that word end with "…": no text of the card runs past its
    // edges or is cut mid-letter, at the width of a small and of a large window.
    void anUnbrokenCommentStaysInItsCard_data()
    {
        // The test picks its branch by the page's name and the window's height by the width, so
        // these two columns describe a whole row.
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("width");
        // Two pages by two widths make four rows. A row's name, such as "dons 800", can be given
        // on the command line to run that row alone.
        for (const char* page : {"dons", "collectes"})
            for (const int width : {800, 1400})
                QTest::addRow("%s %d", page, width) << QString::fromLatin1(page) << width;
    }
    void anUnbrokenCommentStaysInItsCard()
    {
        QFETCH(QString, page);
        QFETCH(int, width);
        // Without a space there is nowhere for an ordinary word wrap to break. Even at 5 px a
        // letter the word is 1500 px long, more than the wider window's 1400.
        const QString comment(300, u'x');
        TestEnv env;
        // Signing in comes before the page is built. Without a church the pages send no request,
        // as missingChurchSendsNothing checks, and the reply queued below would stay unused.
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        std::unique_ptr<PageDriver> screen;
        QString cardName;
        if (page == QLatin1String("dons")) {
            // The single arg() fills all three %1 places, so the comment, the nature and the donor
            // are the same long word.
            env.server().scriptNext(
                kListeDons, ScriptedReply::respond(200, QStringLiteral(R"({"success":true,"dons":[{"id":1,)"
                                                                       R"("valeur":5,"commentaire":"%1",)"
                                                                       R"("nature":"%1","donateur":"%1"}]})")
                                                            .arg(comment)
                                                            .toUtf8()));
            screen = std::make_unique<DonsScreen>();
            cardName = QStringLiteral("donCard");
        } else {
            // The church and the designation stay short here: the comment is the text put to the
            // test on a collection's card.
            env.server().scriptNext(
                kListeCollectes,
                ScriptedReply::respond(
                    200,
                    QStringLiteral(
                        R"({"success":true,"collectes_speciales":[{"ID_COLLECTE_SPECIALE":1,"montant":5,)"
                        R"("dateCollecte":"2024-05-01","commentaire":"%1",)"
                        R"("eglise_locale":"Bethel","designation":"Mission"}]})")
                        .arg(comment)
                        .toUtf8()));
            screen = std::make_unique<CollectesScreen>();
            cardName = QStringLiteral("collecteCard");
        }
        // The rows stand for windows of 800x600 and of 1400x900.
        screen->window()->resize(width, width == 800 ? 600 : 900);
        // The cards exist only once the reply has been read, and a card that is not yet visible
        // has no final size to measure.
        QTRY_VERIFY(!screen->findAll<QWidget>(cardName).isEmpty() &&
                    screen->findAll<QWidget>(cardName).first()->isVisible());
        PageDriver::settle();
        const QList<QWidget*> cards = screen->findAll<QWidget>(cardName);
        // Hidden cards are skipped, so this flag proves that at least one was measured; without it
        // the test would pass on a list whose cards are all hidden.
        bool shown = false;
        for (QWidget* card : cards) {
            if (!card->isVisible())
                continue;
            shown = true;
            const QStringList faults = labelsPastTheirCard(card);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
            // A donation's nature and donor of one unbroken word end with "…", never cut mid-letter.
            const QList<CutText> cut = textsCutWithoutEllipsis(card);
            // The message may be built even when the check passes, and first() must not be called
            // on an empty list.
            QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
        }
        QVERIFY(shown);
    }

    // Each card is as high as its layout asks at its width, whatever its row shows: a donation with
    // or without a donor or a comment, long or short, with or without a delete; a collection with or
    // without a comment; a tithe with or without a delete. Nothing is left blank at its foot, and no
    // line is squeezed.
    void cardsAreAsHighAsTheirLayout_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("width");
        for (const char* page : {"dons", "collectes", "dimes"})
            for (const int width : {800, 1400})
                QTest::addRow("%s %d", page, width) << QString::fromLatin1(page) << width;
        // The stand-in's many donations, one after another as Tab brings them into sight.
        QTest::addRow("dons in the stand-in 530") << QStringLiteral("dons in the stand-in") << 530;
    }
    // A field at the top keeps the focus while the user scrolls the page down the tithes: the cards
    // filling in as they come into sight lay the page out again at every step, and the page must not
    // jump back to the field.
    void scrollingLeavesTheFocusedFieldBehind()
    {
        // Made with true, the server answers from records of its own, so nothing is scripted and
        // the list is long.
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The driver is held under two types: `dimes` gives access to the page, while `screen`
        // owns it.
        auto* dimes = new DimesScreen;
        std::unique_ptr<PageDriver> screen(dimes);
        screen->window()->resize(800, 600);
        core::ui::RecyclingList* list = dimes->page->cards();
        // More than 30 cards give a 600 px window far enough to scroll for the steps below.
        QTRY_VERIFY(list->count() > 30);
        auto* field = dimes->page->findChild<QLineEdit*>();
        QVERIFY(field);
        field->setFocus(Qt::TabFocusReason);
        PageDriver::settle();
        QScrollBar* bar = list->verticalScrollBar();
        // Finds the bar that really scrolls: the list's own, or, while that has no range, the one
        // of the nearest scroll area above it that has.
        for (QWidget* at = list->parentWidget(); at && bar->maximum() == 0; at = at->parentWidget())
            if (auto* page = qobject_cast<QAbstractScrollArea*>(at))
                bar = page->verticalScrollBar();
        // With no range each step would set 0 and read 0 back, and the test would prove nothing.
        QVERIFY(bar->maximum() > 0);
        for (int step = 0; step < 6; ++step) {
            // One page further, held to the range as it is now. settle() then lets new cards come
            // in and the page lay itself out again, after which the bar must still stand where it
            // was put.
            const int to = qMin(bar->maximum(), bar->value() + bar->pageStep());
            bar->setValue(to);
            PageDriver::settle();
            QCOMPARE(bar->value(), to);
        }
        // Had the field lost the focus on the way, the case the test is about would not have been
        // covered.
        QVERIFY(field->hasFocus());
    }

    void cardsAreAsHighAsTheirLayout()
    {
        QFETCH(QString, page);
        QFETCH(int, width);
        // The sentence and its blank are 62 characters long, so five of them make 310. Unlike the
        // unbroken word above, this text wraps at its spaces onto further lines.
        const QString longComment =
            QStringLiteral("Don pour la construction du nouveau temple et pour les bancs. ").repeated(5);
        TestEnv env(page.endsWith(QLatin1String("stand-in")));
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        std::unique_ptr<PageDriver> screen;
        core::ui::RecyclingList* list = nullptr;
        int rows = 0;
        if (page.endsWith(QLatin1String("stand-in"))) {
            auto* dons = new DonsScreen;
            screen.reset(dons);
            list = dons->page->cards();
            // The first 60 rows are checked below, so the list must hold more than that before the
            // loop begins.
            QTRY_VERIFY(list->count() > 60);
            rows = 60;
        } else if (page == QLatin1String("dons")) {
            // The rows cover a plain donation, one with a donor, a long comment, no id and
            // therefore no delete, and a donor with a short comment. The last is plain again, so
            // that a low card also follows one with more lines.
            env.server().scriptNext(
                kListeDons,
                ScriptedReply::respond(
                    200, QStringLiteral(R"({"success":true,"dons":[)"
                                        R"({"id":1,"valeur":5,"nature":"Argent"},)"
                                        R"({"id":2,"valeur":5,"nature":"Argent","donateur":"Paul"},)"
                                        R"({"id":3,"valeur":5,"commentaire":"%1"},)"
                                        R"({"valeur":5,"nature":"Argent"},)"
                                        R"({"id":5,"valeur":5,"donateur":"Paul","commentaire":"Merci"},)"
                                        R"({"id":6,"valeur":5,"nature":"Argent"}]})")
                             .arg(longComment)
                             .toUtf8()));
            auto* dons = new DonsScreen;
            screen.reset(dons);
            list = dons->page->cards();
            rows = 6;
        } else if (page == QLatin1String("collectes")) {
            // The comment is put in as raw JSON, so that a record can hold null as well as a
            // quoted text.
            const auto one = [](const QString& id, const QString& comment) {
                return QStringLiteral(R"({"ID_COLLECTE_SPECIALE":%1,"montant":5,"dateCollecte":"2024-05-01",)"
                                      R"("commentaire":%2,"eglise_locale":"Bethel","designation":"Mission"})")
                    .arg(id, comment);
            };
            // A record without a comment reads as "Aucun", as collectionRecordReadsByValue checks;
            // the fourth one sends that very word. The third has a null id, hence nothing to
            // delete by.
            const QStringList records{
                one(QStringLiteral("1"), QStringLiteral("null")),
                one(QStringLiteral("2"), QLatin1Char('"') + longComment + QLatin1Char('"')),
                one(QStringLiteral("null"), QStringLiteral("null")),
                one(QStringLiteral("4"), QStringLiteral(R"("Aucun")")),
                one(QStringLiteral("5"), QStringLiteral(R"("Merci")")),
            };
            env.server().scriptNext(
                kListeCollectes, ScriptedReply::respond(200, (QStringLiteral(R"({"success":true,)"
                                                                             R"("collectes_speciales":[)") +
                                                              records.join(u',') + QStringLiteral("]}"))
                                                                 .toUtf8()));
            auto* collectes = new CollectesScreen;
            screen.reset(collectes);
            list = collectes->page->cards();
            rows = 5;
        } else {
            // The middle record has no id, which gives a tithe card without its delete between two
            // that have one.
            env.server().scriptNext(
                kListeDimes,
                ScriptedReply::respond(200, "[" + dime(1, "2024-03-05", "1", "2") + "," +
                                                R"({"date":"2024-03-06","dimes":1,"offrandes":2})" + "," +
                                                dime(3, "2024-03-07", "1", "2") + "]"));
            auto* dimes = new DimesScreen;
            screen.reset(dimes);
            list = dimes->page->cards();
            rows = 3;
        }
        screen->window()->resize(width, width == 800 ? 600 : 900);
        // At least, not exactly: the server's own list is longer than the 60 rows that are
        // checked.
        QTRY_VERIFY(list->count() >= rows);
        PageDriver::settle();
        for (int row = 0; row < rows; ++row) {
            // The first call brings the row into sight and settle() lets the list lay it out. The
            // card is then asked for again, because a list that recycles its cards may by then
            // show the row in another widget.
            list->showRow(row);
            PageDriver::settle();
            QWidget* card = list->showRow(row);
            QVERIFY(card);
            // Labels that wrap make a card's height depend on its width, and sizeHint() alone
            // would not take the real width into account.
            const int asked =
                card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height();
            QVERIFY2(card->height() == asked,
                     qPrintable(QStringLiteral("row %1 is %2 high, its layout asks %3")
                                    .arg(row)
                                    .arg(card->height())
                                    .arg(asked)));
        }
    }

    // --- tithes and offerings ---

    // In a small window the filters, the totals and the cards scroll as one under the header, which
    // folds to the toolbar's height: the first card's bin comes up clear of "Imprimer" and the last
    // record is reached at the foot.
    void tithesPageScrollsAsOne()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        DimesScreen screen;
        screen.window()->resize(800, 600);
        QTRY_VERIFY(!screen.page->records().isEmpty());
        PageDriver::settle();
        auto* header = screen.find<finances::FinanceHeader>();
        auto* scroll = screen.find<QScrollArea>(QStringLiteral("dimesScroll"));
        auto* imprimer = screen.find<QPushButton>(QStringLiteral("imprimerButton"));
        // Unfolded, the header is 120 px high; after the scroll below it must be down to 56.
        QCOMPARE(header->height(), 120);
        // The widgets compared below have different parents, so their places are first brought
        // into the page's coordinates.
        const auto at = [&](const QWidget* widget) {
            return QRect(widget->mapTo(screen.page, QPoint(0, 0)), widget->size());
        };
        // Fetched before the scroll, so that the same card is followed up the page.
        QWidget* bin =
            screen.page->cards()->visibleItems().first()->findChild<QWidget*>(QStringLiteral("deleteButton"));

        // What stands above the first card is about 250 px high: 150 px scroll the fields away.
        scroll->verticalScrollBar()->setValue(150);
        PageDriver::settle();
        QCOMPARE(header->height(), 56);
        // The field has left through the top of the scroll area, while the first card's bin must
        // still lie inside it and above the floating button.
        QVERIFY(at(screen.find<QWidget>(QStringLiteral("duField"))).bottom() < at(scroll).top());
        QVERIFY(at(bin).top() >= at(scroll).top());
        QVERIFY(at(bin).bottom() < at(imprimer).top());

        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        PageDriver::settle();
        QWidget* last = screen.page->cards()->visibleItems().constLast();
        // Rows count from 0, so the last card in sight has to be the number of records less one.
        QCOMPARE(screen.page->cards()->rowOf(last), int(screen.page->records().size()) - 1);
        QVERIFY(at(last).bottom() < at(imprimer).top());
    }

    void tithesLoadAndAddUpExactly()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        DimesScreen screen;
        QTRY_VERIFY(!screen.page->records().isEmpty());
        // Enough records for rounding to show: a small error in each of them would add up in the
        // total.
        QVERIFY(screen.page->records().size() > 200);
        const auto request = env.server().lastRequest(kListeDimes);
        QCOMPARE(request->method, QStringLiteral("GET"));
        QCOMPARE(request->queryValue(QStringLiteral("eglise_locale")).value_or(QString()), kBethel);
        // A bound that is not set is left out of the query altogether. The donations page, by
        // contrast, sends its unset bounds as empty fields.
        QVERIFY(!request->queryValue(QStringLiteral("date_debut")));
        // Summed in the same Money type as the page, so the two totals can be compared for
        // equality, with none of the drift of floating point.
        Money dimes;
        for (const finances::DimeOffrande& entry : screen.page->records())
            dimes += entry.dimes;
        QCOMPARE(screen.page->totalDimes(), dimes);
        QCOMPARE(screen.label(QStringLiteral("totalDimes")),
                 core::format::groupedAmount(dimes) + QStringLiteral(" F"));
        QCOMPARE(screen.view(QStringLiteral("dimesContent")), QStringLiteral("dimesCards"));

        // Amounts by value: 12500.50 twice is 25 001 in the total, "12 500" is no number.
        env.server().scriptNext(
            kListeDimes,
            ScriptedReply::respond(200, "[" + dime(1, "2024-03-05", "\"12500.50\"", "150000") + "," +
                                            dime(2, "2024-03-06T10:00:00", "\"12500.50\"", "\"12 500\"") +
                                            "," + dime(3, "2024-03-07", "\"25000.00\"", "35000.0") + "]"));
        screen.click(QStringLiteral("refreshButton"));
        // The list held more than 200 records before, so a size of 3 means that the new reply has
        // been read.
        QTRY_COMPARE(screen.page->records().size(), 3);
        // 12 500.50 + 12 500.50 + 25 000.00 = 50 001. Rounding each amount to a whole franc before
        // adding would give 50 000 or 50 002.
        QCOMPARE(screen.label(QStringLiteral("totalDimes")), g("50_001 F"));
        // 150 000 + 0 + 35 000 = 185 000: the text "12 500" counts as 0, and 35000.0 is a whole
        // amount.
        QCOMPARE(screen.label(QStringLiteral("totalOffrandes")), g("185_000 F"));
        // 50 001 + 185 000 = 235 001, the sum of the two totals above.
        QCOMPARE(screen.label(QStringLiteral("totalGeneral")), g("235_001 F"));
        PageDriver::settle();
        const QList<QWidget*> cards = screen.page->cards()->visibleItems();
        // All three cards must be in sight, since the checks below take them by position.
        QCOMPARE(cards.size(), 3);
        // The cards show their centimes, so that they add up to the totals above them.
        QCOMPARE(cards.at(0)->findChild<QLabel*>(QStringLiteral("dimeDimes"))->text(),
                 g("Dîmes: 12_500,50 F"));
        QCOMPARE(cards.at(1)->findChild<QLabel*>(QStringLiteral("dimeOffrandes"))->text(),
                 g("Offrandes: 0 F"));
        // The record's date came with a time, "2024-03-06T10:00:00"; only its day is shown.
        QCOMPARE(cards.at(1)->findChild<QLabel*>(QStringLiteral("dimeDate"))->toolTip(),
                 QStringLiteral("06 mars 2024"));
    }

    void tithesFiltersAndTheirReset()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListeDimes,
                                ScriptedReply::respond(200, "[" + dime(1, "2024-03-05", "1", "2") + "]"));
        DimesScreen screen;
        QTRY_COMPARE(screen.page->records().size(), 1);
        // Queued before the date is set, because setting it makes the page load again by itself.
        env.server().scriptNext(kListeDimes, ScriptedReply::respond(200, "[]"));
        screen.page->setDu(QDate(2024, 3, 1));
        // The first reply held one record, so an empty list shows that the filtered reply has
        // arrived.
        QTRY_VERIFY(screen.page->records().isEmpty());
        auto request = env.server().lastRequest(kListeDimes);
        QCOMPARE(request->queryValue(QStringLiteral("date_debut")).value_or(QString()),
                 QStringLiteral("2024-03-01"));
        QVERIFY(!request->queryValue(QStringLiteral("date_fin")));
        QCOMPARE(screen.find<finances::FinanceField>(QStringLiteral("duField"))->text(),
                 QStringLiteral("2024-03-01"));
        QCOMPARE(screen.view(QStringLiteral("dimesContent")), QStringLiteral("emptyView"));
        // A zero has no groups, so its text needs no narrow space and does not go through g().
        QCOMPARE(screen.label(QStringLiteral("totalGeneral")), QStringLiteral("0 F"));

        // Forgets the earlier requests, so that the one waited for below can only be the one the
        // reset sends.
        env.server().clearRequests();
        screen.click(QStringLiteral("resetFiltersButton"));
        request = env.waitForRequest(kListeDimes);
        // The church is the one parameter left: both bounds are gone from the query, not sent
        // empty.
        QCOMPARE(request->query.size(), 1);
        QCOMPARE(request->queryValue(QStringLiteral("eglise_locale")).value_or(QString()), kBethel);
        // The fields no longer show bounds that the list stopped applying.
        QCOMPARE(screen.find<finances::FinanceField>(QStringLiteral("duField"))->text(), QString());
        QVERIFY(!screen.page->du());
    }

    // In the room beside the menu of an 800x600 window and of a 1400x900 one, a failed load's text
    // and its "Réessayer" come clear of the floating "Imprimer" and "Ajouter", the page scrolled to
    // its end.
    void tithesFailureStandsClearOfTheFloatingButtons_data()
    {
        // Each size is the window's less 250 px in width and 56 px in height: 800 - 250 = 550 and
        // 600 - 56 = 544, then 1400 - 250 = 1150 and 900 - 56 = 844.
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(550, 544);
        QTest::newRow("1400x900") << QSize(1150, 844);
    }

    void tithesFailureStandsClearOfTheFloatingButtons()
    {
        QFETCH(QSize, size);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListeDimes, ScriptedReply::respond(500, "Internal Server Error"));
        DimesScreen screen;
        screen.window()->resize(size);
        QTRY_VERIFY(!screen.page->errorMessage().isEmpty());
        PageDriver::settle();
        auto* scroll = screen.find<QScrollArea>(QStringLiteral("dimesScroll"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        PageDriver::settle();
        auto* view = screen.find<core::ui::LoadView>(QStringLiteral("dimesContent"));
        // The failure view may be a scroll area of its own, and its end has to be reached as well
        // as the page's. If it is a plain widget the cast gives null and there is nothing more to
        // scroll.
        if (auto* inner = qobject_cast<QScrollArea*>(view->failureView()))
            inner->verticalScrollBar()->setValue(inner->verticalScrollBar()->maximum());
        PageDriver::settle();
        // The buttons float over the page and the texts lie deep inside it, so both are measured
        // in the window's coordinates.
        const auto box = [](const QWidget* w) {
            return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
        };
        for (const QString& name : {QStringLiteral("imprimerButton"), QStringLiteral("ajouterButton")}) {
            const QRect button = box(screen.find<QWidget>(name));
            QVERIFY2(!box(view->failureLabel()).intersects(button), qPrintable(name));
            QVERIFY2(!box(view->retryButton()).intersects(button), qPrintable(name));
        }
        // A text pushed below the window's edge would overlap no button either, so it must also
        // end inside the window.
        QVERIFY(box(view->failureLabel()).bottom() < screen.window()->height());
    }

    void tithesLoadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("text");
        // Three rows share this sentence: a body that is not JSON, one that is an object where a
        // list is due, and a dropped connection.
        const QString network = QStringLiteral("Erreur réseau. Veuillez vérifier votre connexion.");
        QTest::newRow("500") << 500 << QByteArray("[]") << false
                             << QStringLiteral("Erreur: 500. Impossible de charger les données.");
        // 201 counts as a success in HTTP, and the body would read as an empty list, yet the page
        // must report a failure.
        QTest::newRow("201") << 201 << QByteArray("[]") << false
                             << QStringLiteral("Erreur: 201. Impossible de charger les données.");
        QTest::newRow("not json") << 200 << QByteArray("<html>") << false << network;
        QTest::newRow("an object") << 200 << QByteArray("{\"success\":true}") << false << network;
        QTest::newRow("dropped") << 0 << QByteArray() << true << network;
    }
    void tithesLoadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, text);
        // Takes the place of the print dialog: it counts how often one was asked for and keeps the
        // last document.
        ScopedPrinter printer;
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // A first load that works gives the page a row and totals, which the failure that follows
        // has to take away.
        env.server().scriptNext(kListeDimes,
                                ScriptedReply::respond(200, "[" + dime(1, "2024-03-05", "1", "2") + "]"));
        DimesScreen screen;
        QTRY_COMPARE(screen.page->records().size(), 1);
        // For the dropped connection the status and the body of the row are not used.
        env.server().scriptNext(kListeDimes,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.click(QStringLiteral("refreshButton"));
        QTRY_VERIFY(!screen.page->errorMessage().isEmpty());
        QVERIFY(screen.waitForSnackbar(text));
        // A failure shows as one, never as an empty list or the old rows.
        QCOMPARE(screen.view(QStringLiteral("dimesContent")), QStringLiteral("failure"));
        QCOMPARE(screen.error(), text);
        QVERIFY(screen.page->records().isEmpty());
        // The totals go with the rows: a sum of 0 beside a failure would read as a real result.
        QVERIFY(screen.find<QWidget>(QStringLiteral("totalsCard"))->isHidden());
        // With the records emptied, printing gives a message and opens no dialog.
        screen.click(QStringLiteral("imprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Aucune donnée à imprimer.")));
        QCOMPARE(printer.dialogs, 0);
    }

    void missingChurchSendsNothing_data()
    {
        QTest::addColumn<QString>("church");
        // A null text means that nobody is signed in at all; the test tells this row from the
        // other by isNull().
        QTest::newRow("absent") << QString();
        // This text stands where a church is not known, and the pages must treat it as no church.
        QTest::newRow("placeholder") << QStringLiteral("Non spécifié");
    }
    void missingChurchSendsNothing()
    {
        QFETCH(QString, church);
        TestEnv env;
        if (!church.isNull())
            env.signIn(church, QStringLiteral("ULMARO"), QStringLiteral("1"));
        {
            // Each page has a block of its own, so its window is gone before the next one is
            // built. The wordings differ from page to page and are checked apart.
            DimesScreen screen;
            QTRY_COMPARE(screen.view(QStringLiteral("dimesContent")), QStringLiteral("failure"));
            QCOMPARE(screen.error(),
                     QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        }
        {
            DonsScreen screen;
            QTRY_COMPARE(screen.view(QStringLiteral("donsContent")), QStringLiteral("failure"));
            QVERIFY(screen.waitForSnackbar(QStringLiteral(
                "L'identifiant de l'église locale n'a pas été trouvé. Lancez l'application principale.")));
        }
        {
            CollectesScreen screen;
            QTRY_COMPARE(screen.view(QStringLiteral("collectesContent")), QStringLiteral("failure"));
            QCOMPARE(screen.error(),
                     QStringLiteral("Nom d'église locale non trouvé. Impossible de charger les "
                                    "collectes. Veuillez vous connecter."));
        }
        // Checked once at the end, and so for the three pages together.
        QCOMPARE(env.requestsStarted(), 0);
    }

    void tithesEntryFormSendsExactFields()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        DimesScreen screen;
        QTRY_VERIFY(!screen.page->records().isEmpty());
        // The server keeps a record that is saved, so the list read again at the end must be one
        // longer than this.
        const int before = int(screen.page->records().size());
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<finances::EnregistrementDimesOffrandesContent>());
        auto* form = screen.find<finances::EnregistrementDimesOffrandesContent>();
        PageDriver::settle();
        // Nothing typed: every field says why, nothing is sent.
        const int started = env.requestsStarted();
        // Pressed with all fields empty, so that each required field has to show its own message
        // and not just the first of them.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(form->dateField()->errorText(), QStringLiteral("Veuillez sélectionner la date."));
        QCOMPARE(form->dimesField()->errorText(), QStringLiteral("Veuillez entrer le montant des dîmes."));
        QCOMPARE(form->offrandesField()->errorText(),
                 QStringLiteral("Veuillez entrer le montant des offrandes."));
        // Twenty digits, more than a signed 64-bit number can hold (9223372036854775807). The
        // field refuses the amount and does not wrap or cut it.
        QTest::keyClicks(form->dimesField()->edit(), QStringLiteral("12345678901234567890"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(form->dimesField()->errorText(), QStringLiteral("Veuillez entrer un nombre valide."));
        // Two presses have been refused by now and the count has not moved: the form is checked
        // before a request is begun.
        QCOMPARE(env.requestsStarted(), started);

        form->setDate(QDate(2024, 3, 10));
        form->dimesField()->edit()->clear();
        QTest::keyClicks(form->dimesField()->edit(), QStringLiteral("150000"));
        // The field groups the digits while they are typed. The space is for reading only and must
        // not reach the server, as the form sent below shows.
        QCOMPARE(form->dimesField()->text(), g("150_000"));
        // A typed 0 is an amount and is accepted; only an empty field is refused.
        QTest::keyClicks(form->offrandesField()->edit(), QStringLiteral("0"));
        // A refusal keeps the form as it is.
        env.server().scriptNext(kSaveDimes,
                                ScriptedReply::respond(200, "{\"success\":false,\"message\":\"Refusé\"}"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The reply can arrive only once the event loop runs, so straight after the click the
        // button must be busy.
        QVERIFY(form->saveButton()->isBusy());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Erreur lors de l'enregistrement: Refusé")));
        QVERIFY(!form->saveButton()->isBusy());
        QCOMPARE(form->dimesField()->text(), g("150_000"));
        // A server error keeps the typed fields too: the next press sends them without anything
        // being entered again.
        env.server().scriptNext(kSaveDimes, ScriptedReply::respond(500, "{}"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Erreur de connexion au serveur")));

        // Nothing is scripted for this press, so the server handles the save itself and adds the
        // record to its list.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Dîmes et offrandes enregistrées avec succès.")));
        const auto request = env.server().lastRequest(kSaveDimes);
        QCOMPARE(request->header(QStringLiteral("Content-Type")),
                 QStringLiteral("application/x-www-form-urlencoded"));
        // Compares the whole form, its order included. The amounts are bare digits, and the church
        // goes under "egliseLocale", whereas the list is asked for with "eglise_locale".
        QCOMPARE(request->form,
                 (QList<QPair<QString, QString>>{{QStringLiteral("date"), QStringLiteral("2024-03-10")},
                                                 {QStringLiteral("dimes"), QStringLiteral("150000")},
                                                 {QStringLiteral("offrandes"), QStringLiteral("0")},
                                                 {QStringLiteral("egliseLocale"), kBethel}}));
        // The dialog closed itself and the list was read again.
        QTRY_COMPARE(screen.page->records().size(), before + 1);
        QVERIFY(!screen.dialog());
    }

    void tithesDeleteAfterConfirmation()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListeDimes, ScriptedReply::respond(200, "[" + dime(7, "2024-01-05", "150000", "35000") + "]"));
        DimesScreen screen;
        QTRY_COMPARE(screen.page->records().size(), 1);
        PageDriver::settle();
        // With a single record there is a single bin to find under this name.
        screen.click(QStringLiteral("deleteButton"));
        QTRY_VERIFY(screen.dialog());
        // The four texts are the title, the question with the record's day, and the two amounts.
        // They are compared as a whole, so their order counts.
        QCOMPARE(screen.alertText(),
                 g(QStringLiteral(
                     "Confirmer la suppression|Êtes-vous sûr de vouloir supprimer l'enregistrement du 05 "
                     "janv. 2024 ?|Dîmes: 150_000 FCFA|Offrandes: 35_000 FCFA")));
        // The amounts to check stand out: the tithes in green bold, the offerings in orange bold.
        const QList<QLabel*> amounts =
            screen.dialog()->content()->findChildren<QLabel*>(QStringLiteral("alertLine"));
        QCOMPARE(amounts.size(), 2);
        QVERIFY(amounts.at(0)->font().bold() && amounts.at(1)->font().bold());
        // Qt writes these colours with the opacity first: ff for opaque, then red, green and blue.
        QVERIFY(amounts.at(0)->styleSheet().contains(QStringLiteral("#ff4caf50")));
        QVERIFY(amounts.at(1)->styleSheet().contains(QStringLiteral("#fffb8c00")));
        screen.chooseInAlert(QStringLiteral("Annuler"));
        QTRY_VERIFY(!screen.dialog());
        // Cancelling must not reach the server.
        QCOMPARE(env.requestCount(kDeleteDime), 0);

        // A success that is not the JSON true is a failure.
        env.server().scriptNext(kDeleteDime,
                                ScriptedReply::respond(200, "{\"success\":\"true\",\"message\":\"Non\"}"));
        screen.click(QStringLiteral("deleteButton"));
        QTRY_VERIFY(screen.dialog());
        screen.chooseInAlert(QStringLiteral("Supprimer"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Erreur lors de la suppression: Non")));
        // The id came as the number 7 and is the only field sent.
        QCOMPARE(env.server().lastRequest(kDeleteDime)->form,
                 (QList<QPair<QString, QString>>{{QStringLiteral("id"), QStringLiteral("7")}}));
        // The refusal above left the record in place, so the same bin can be pressed for the next
        // case.
        env.server().scriptNext(kDeleteDime, ScriptedReply::respond(404, "{}"));
        screen.click(QStringLiteral("deleteButton"));
        QTRY_VERIFY(screen.dialog());
        screen.chooseInAlert(QStringLiteral("Supprimer"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Erreur de connexion au serveur: 404")));
        // Refused in words that are not text: the generic failure.
        env.server().scriptNext(kDeleteDime,
                                ScriptedReply::respond(200, "{\"success\":false,\"message\":[1]}"));
        screen.click(QStringLiteral("deleteButton"));
        QTRY_VERIFY(screen.dialog());
        screen.chooseInAlert(QStringLiteral("Supprimer"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Une erreur s'est produite lors de la suppression")));
        env.server().scriptNext(kDeleteDime, ScriptedReply::respond(200, "{\"success\":true}"));
        // A delete that succeeds makes the page read its list again, so that reply has to be
        // queued before the click.
        env.server().scriptNext(kListeDimes, ScriptedReply::respond(200, "[]"));
        screen.click(QStringLiteral("deleteButton"));
        QTRY_VERIFY(screen.dialog());
        screen.chooseInAlert(QStringLiteral("Supprimer"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Donnée supprimée avec succès")));
        QTRY_VERIFY(screen.page->records().isEmpty());
    }

    void tithesReport()
    {
        ScopedPrinter printer;
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Sixty days from 2 January to 1 March 2024, each with 2500 as a number and 500 as a text.
        // The totals in the report are thus 60 x 2500 = 150 000 and 60 x 500 = 30 000, together
        // 180 000.
        QByteArray rows = "[";
        for (int i = 1; i <= 60; ++i)
            rows += (i > 1 ? "," : "") +
                    dime(i, QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate), "2500", "\"500\"");
        rows += "]";
        // The page starts empty, so that printing without a record can be tried first.
        env.server().scriptNext(kListeDimes, ScriptedReply::respond(200, "[]"));
        DimesScreen screen;
        QTRY_VERIFY(env.requestCount(kListeDimes) == 1);
        // Lets the empty reply be read before the button is pressed; so far it is only known that
        // the request was made.
        PageDriver::settle();
        screen.click(QStringLiteral("imprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Aucune donnée à imprimer.")));
        QCOMPARE(printer.dialogs, 0);

        env.server().scriptNext(kListeDimes, ScriptedReply::respond(200, rows));
        // Setting the end date loads the sixty rows. The start stays unset, which the report has
        // to write as "Début".
        screen.page->setAu(QDate(2024, 3, 31));
        QTRY_COMPARE(screen.page->records().size(), 60);
        screen.click(QStringLiteral("imprimerButton"));
        // The dialog is counted once the report has been made; lastPdf is read only after that.
        QTRY_COMPARE(printer.dialogs, 1);
        const QString text = pdfText(printer.lastPdf);
        QVERIFY2(text.contains(QStringLiteral("Rapport Dîmes & Offrandes Église Locale: ") + kBethel +
                               QStringLiteral(" Période: Début - 31 mars 2024")),
                 qPrintable(text));
        // The first row: the loop starts at 1, one day after 1 January.
        QVERIFY(text.contains(QStringLiteral("02 janv. 2024 2 500 F 500 F")));
        // The grouping space is the narrow no-break one in the document too: its glyph reads back as
        // U+202F, not as a plain blank. (pdftotext itself turns every Unicode space into a word break
        // and writes a plain blank there, so the document's own text map is what shows it.)
        // It comes from the bundled face, whatever the machine's own fonts hold.
        QVERIFY(pdfTextMaps(printer.lastPdf).contains(QStringLiteral("<202F>")));
        QVERIFY(printer.lastPdf.contains("/BaseFont /DejaVuNarrowSpace"));
        QVERIFY(text.contains(QStringLiteral(
            "Total Dîmes: 150 000 FCFA Total Offrandes: 30 000 FCFA Total Général: 180 000 FCFA")));
        // Sixty rows run onto further pages, each under the heading row again.
        const int pages = pdfPages(printer.lastPdf);
        // At least two, or the count of heading rows below would say nothing about a page break.
        QVERIFY(pages >= 2);
        QCOMPARE(text.count(QStringLiteral("Date Dîmes (FCFA) Offrandes (FCFA)")), pages);
    }

    // --- donations ---

    void donationsLoadDecodeAndTotal()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        DonsScreen screen;
        QTRY_VERIFY(!screen.page->dons().isEmpty());
        QVERIFY(screen.page->dons().size() > 200);
        auto request = env.server().lastRequest(kListeDons);
        // Unset bounds go out as empty fields here, whereas the tithes list leaves them out.
        QCOMPARE(request->form, (QList<QPair<QString, QString>>{{QStringLiteral("eglise_locale"), kBethel},
                                                                {QStringLiteral("date_debut"), QString()},
                                                                {QStringLiteral("date_fin"), QString()}}));
        Money total;
        // The nature is written with HTML entities in some records. At least one must come out as
        // "Matériel" and none may keep its entity; without this flag, data with no such nature
        // would pass.
        bool decoded = false;
        for (const finances::Don& don : screen.page->dons()) {
            // A donation may have no value, and it then adds nothing to the total.
            total += don.valeur.value_or(Money());
            decoded = decoded || don.nature == QStringLiteral("Matériel");
            QVERIFY(!don.nature->contains(QStringLiteral("&eacute;")));
        }
        QVERIFY(decoded);
        QCOMPARE(screen.page->total(), total);

        // Four records, each with a trap: a grouped amount, entities and an empty donor; a point
        // that groups and no date; zero decimals; and last a null value, a date with letters in
        // its year and no id.
        env.server().scriptNext(
            kListeDons, ScriptedReply::respond(
                            200, "{\"success\":true,\"dons\":[{\"id\":1,\"dateDon\":\"2024-03-05\","
                                 "\"valeur\":\"25 000\",\"nature\":\"Mat&eacute;riel\","
                                 "\"donateur\":\"\",\"commentaire\":\"&lt;b&gt;merci&lt;/"
                                 "b&gt;\"},{\"id\":2,\"valeur\":\"25.000\"},"
                                 "{\"id\":3,\"dateDon\":\"2024-03-07\",\"valeur\":\"25000.00\","
                                 "\"nature\":\"Argent\"},{\"valeur\":null,\"dateDon\":\"abcd-05-14\"}]}"));
        // Setting the date loads the list again and takes the reply just queued.
        screen.page->setDateDebut(QDate(2024, 3, 1));
        QTRY_COMPARE(screen.page->dons().size(), 4);
        request = env.server().lastRequest(kListeDons);
        QCOMPARE(request->field(QStringLiteral("date_debut")), QStringLiteral("2024-03-01"));
        QCOMPARE(request->field(QStringLiteral("date_fin")), QString());
        // "25 000", "25.000" and "25000.00" are each 25 000, and the null adds 0, which makes 75
        // 000. A grouped text is read as an amount here, while the tithes list counts "12 500" as
        // 0.
        QCOMPARE(screen.label(QStringLiteral("totalLabel")), g("Montant Total: 75_000 FCFA"));
        PageDriver::settle();
        const QList<QWidget*> cards = screen.page->cards()->visibleItems();
        // The fourth card may lie below the window's edge, so it is scrolled to further down.
        QVERIFY(cards.size() >= 3);
        QCOMPARE(cards.at(0)->findChild<QLabel*>(QStringLiteral("donDate"))->text(),
                 QStringLiteral("05 mars 2024"));
        QCOMPARE(cards.at(0)->findChild<QLabel*>(QStringLiteral("donValeur"))->text(), g("25_000 FCFA"));
        QCOMPARE(cards.at(0)->findChild<QLabel*>(QStringLiteral("donNature"))->text(),
                 QStringLiteral("Nature: Matériel"));
        // isVisibleTo() asks about the label itself, whatever its parents do: an empty donor hides
        // its line and leaves no bare heading.
        QVERIFY(!cards.at(0)->findChild<QLabel*>(QStringLiteral("donDonateur"))->isVisibleTo(cards.at(0)));
        auto* comment = cards.at(0)->findChild<QLabel*>(QStringLiteral("donCommentaire"));
        QCOMPARE(comment->text(), QStringLiteral("Commentaire: <b>merci</b>"));
        // The decoded comment holds "<b>". Left to guess the format, a label would take it for
        // markup and drop the tags.
        QCOMPARE(comment->textFormat(), Qt::PlainText);
        // Each line of the card starts with its icon.
        for (const QLabel* line : {cards.at(0)->findChild<QLabel*>(QStringLiteral("donNature")), comment}) {
            // The icon is a label of its own beside the text, under the same parent, so the search
            // goes through that parent's labels.
            const QList<QLabel*> parts = line->parentWidget()->findChildren<QLabel*>();
            QVERIFY(std::any_of(parts.cbegin(), parts.cend(),
                                [](const QLabel* part) { return !part->pixmap().isNull(); }));
        }
        // The second record has neither date nor nature, and both places must say so and not stay
        // blank.
        QCOMPARE(cards.at(1)->findChild<QLabel*>(QStringLiteral("donDate"))->text(),
                 QStringLiteral("Date inconnue"));
        QCOMPARE(cards.at(1)->findChild<QLabel*>(QStringLiteral("donNature"))->text(),
                 QStringLiteral("Nature: Non spécifiée"));
        screen.page->cards()->verticalScrollBar()->setValue(
            screen.page->cards()->verticalScrollBar()->maximum());
        PageDriver::settle();
        QWidget* last = screen.page->cards()->visibleItems().constLast();
        // Rows count from 0, so this is the fourth and last donation.
        QCOMPARE(screen.page->cards()->rowOf(last), 3);
        QCOMPARE(last->findChild<QLabel*>(QStringLiteral("donValeur"))->text(), QStringLiteral("0 FCFA"));
        // A year that is not all digits is no date at all, never a day of the year -1.
        QCOMPARE(last->findChild<QLabel*>(QStringLiteral("donDate"))->text(),
                 QStringLiteral("Date inconnue"));
        // Without an id there is nothing to delete.
        QVERIFY(last->findChild<QToolButton*>(QStringLiteral("deleteButton"))->isHidden());

        // The refresh clears both dates.
        env.server().clearRequests();
        screen.click(QStringLiteral("refreshButton"));
        // The requests were cleared just before the click, so the one returned is the refresh's
        // own.
        request = env.waitForRequest(kListeDons);
        QCOMPARE(request->field(QStringLiteral("date_debut")), QString());
        QVERIFY(!screen.page->dateDebut());
    }

    void donationLoadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << QByteArray("{}") << false
                             << QStringLiteral("Erreur de connexion au serveur: Code 500");
        // An empty body has a message of its own, apart from a body that is there but is not JSON.
        QTest::newRow("empty") << 200 << QByteArray() << false
                               << QStringLiteral("Réponse vide du serveur. Pas de données de dons.");
        QTest::newRow("not json") << 200 << QByteArray("<html>") << false
                                  << QStringLiteral(
                                         "Erreur: La réponse du serveur n'est pas un JSON valide.");
        // Valid JSON, but a list where an object is due.
        QTest::newRow("a list") << 200 << QByteArray("[]") << false
                                << QStringLiteral("Erreur: Réponse du serveur mal formée.");
        QTest::newRow("refused") << 200 << QByteArray("{\"success\":false,\"message\":\"Église inconnue\"}")
                                 << false << QStringLiteral("Église inconnue");
        // A success of 1 is not the JSON true and so counts as a refusal. With no message to
        // quote, the page uses its own sentence.
        QTest::newRow("refused, no message") << 200 << QByteArray("{\"success\":1}") << false
                                             << QStringLiteral("Erreur lors du chargement des dons.");
        QTest::newRow("dons not a list") << 200 << QByteArray("{\"success\":true,\"dons\":{}}") << false
                                         << QStringLiteral("Erreur: Format de données des dons inattendu.");
        // One entry that is not an object fails the whole load; it is not skipped, which would
        // leave a total that is too low.
        QTest::newRow("a don not an object")
            << 200 << QByteArray("{\"success\":true,\"dons\":[1]}") << false
            << QStringLiteral("Erreur lors du traitement des données du serveur");
        // A message that is not a text cannot be quoted, so the refusal is reported as an answer
        // that could not be processed.
        QTest::newRow("message not text")
            << 200 << QByteArray("{\"success\":false,\"message\":5}") << false
            << QStringLiteral("Erreur lors du traitement des données du serveur");
        QTest::newRow("dropped")
            << 0 << QByteArray() << true
            << QStringLiteral("Impossible de communiquer avec le serveur. Vérifiez votre connexion.");
    }
    void donationLoadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, text);
        ScopedPrinter printer;
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // One donation is loaded first, so that the failure has something old to take away.
        env.server().scriptNext(
            kListeDons, ScriptedReply::respond(200, "{\"success\":true,\"dons\":[{\"id\":1,\"valeur\":5}]}"));
        DonsScreen screen;
        QTRY_COMPARE(screen.page->dons().size(), 1);
        env.server().scriptNext(kListeDons,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.click(QStringLiteral("refreshButton"));
        QTRY_VERIFY(!screen.page->errorMessage().isEmpty());
        QVERIFY(screen.waitForSnackbar(text));
        QCOMPARE(screen.view(QStringLiteral("donsContent")), QStringLiteral("failure"));
        QCOMPARE(screen.error(), text);
        // No total of 0 beside the failure.
        QVERIFY(screen.find<QWidget>(QStringLiteral("totalBanner"))->isHidden());
        // The failed load left no donation, so the button explains itself and no print dialog
        // opens.
        screen.click(QStringLiteral("imprimerButton"));
        QVERIFY(screen.waitForSnackbar(
            QStringLiteral("Aucun don à imprimer. Veuillez filtrer ou ajouter des dons.")));
        QCOMPARE(printer.dialogs, 0);
    }

    void donationEntryFormSendsExactJson()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListeDons, ScriptedReply::respond(200, "{\"success\":true,\"dons\":[]}"));
        DonsScreen screen;
        QTRY_VERIFY(env.requestCount(kListeDons) == 1);
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<finances::SaisieDonsScreen>());
        auto* form = screen.find<finances::SaisieDonsScreen>();
        PageDriver::settle();
        // The date is filled in with today, which is why the press on an empty form below finds
        // only the value and the nature missing.
        QCOMPARE(form->dateField()->text(), QDate::currentDate().toString(Qt::ISODate));
        const int started = env.requestsStarted();
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(form->valeurField()->errorText(), QStringLiteral("Veuillez entrer la valeur du don"));
        QCOMPARE(form->natureField()->errorText(), QStringLiteral("Veuillez entrer la nature du don"));
        QCOMPARE(env.requestsStarted(), started);

        // A fixed day, so that the body sent at the end can be compared byte for byte.
        form->setDate(QDate(2024, 3, 5));
        QTest::keyClicks(form->valeurField()->edit(), QStringLiteral("25000"));
        QCOMPARE(form->valeurField()->text(), g("25_000"));
        // The ampersand must reach the server as it was typed, not as an HTML entity; the body
        // compared below shows it.
        QTest::keyClicks(form->natureField()->edit(), QStringLiteral("Argent & vivres"));
        // A refusal without a word, for which the form supplies its own text.
        env.server().scriptNext(kSaveDon, ScriptedReply::respond(200, "{\"success\":false}"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(screen.waitForSnackbar(
            QStringLiteral("Erreur lors de l'enregistrement: Une erreur inconnue s'est produite")));
        QCOMPARE(form->natureField()->text(), QStringLiteral("Argent & vivres"));
        // An `error` refuses the save even beside a `success` true.
        env.server().scriptNext(kSaveDon, ScriptedReply::respond(200, R"({"success":true,"error":"Doublon",)"
                                                                      R"("message":"Doublon refusé"})"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Erreur lors de l'enregistrement: Doublon refusé")));
        QCOMPARE(form->natureField()->text(), QStringLiteral("Argent & vivres"));
        // A refusal whose words are not text says why they cannot be read.
        env.server().scriptNext(kSaveDon, ScriptedReply::respond(200, "{\"success\":false,\"message\":5}"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(
            screen.waitForSnackbar(QStringLiteral("Une erreur réseau ou inattendue s'est produite: "
                                                  "« message » : un texte était attendu, reçu un nombre")));

        env.server().scriptNext(kSaveDon, ScriptedReply::respond(500, "{}"));
        // The same filled form is pressed again for each way of failing. That it can go on to the
        // next case shows that a failure neither closes nor empties it.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Erreur de connexion au serveur: Code 500")));
        // The status is 200 here, so the failure lies in the body alone and is worded as such.
        env.server().scriptNext(kSaveDon, ScriptedReply::respond(200, "<html>"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(
            screen.waitForSnackbar(QStringLiteral("Une erreur réseau ou inattendue s'est produite: Réponse "
                                                  "du serveur invalide : ce n'est pas du JSON.")));
        QCOMPARE(form->natureField()->text(), QStringLiteral("Argent & vivres"));

        // The save itself is left to the server's own answer, which accepts it. The list's reply
        // is queued because the page loads again once the form closes.
        env.server().scriptNext(kListeDons, ScriptedReply::respond(200, "{\"success\":true,\"dons\":[]}"));
        env.server().clearRequests();
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Don enregistré avec succès !")));
        const auto request = env.server().lastRequest(kSaveDon);
        QCOMPARE(request->header(QStringLiteral("Content-Type")),
                 QStringLiteral("application/json; charset=UTF-8"));
        // Compared as bytes: the order of the keys, the amount as a text without its grouping
        // space, and the two optional fields sent empty and not left out.
        QCOMPARE(request->body,
                 QString("{\"valeur\":\"25000\",\"nature\":\"Argent & vivres\",\"eglise_locale\":\"" +
                         kBethel + "\",\"commentaire\":\"\",\"donateur\":\"\",\"dateDon\":\"2024-03-05\"}")
                     .toUtf8());
        // Closed with true: the list reloads.
        QVERIFY(env.waitForRequest(kListeDons));
        QTRY_VERIFY(!screen.dialog());
    }

    // Every whole-franc amount field of the income forms reads an amount by value, typed key by key or
    // pasted alike: zero decimals are the amount itself, never its digits run together into a figure a
    // hundred times larger; a fraction stays in sight and is refused under its field, nothing sent. A
    // text that is no amount stays as typed and is refused under its field, never sent as the digits
    // left once the rest is dropped; a minus in front is refused as a negative amount.
    void wholeFrancFieldsReadAmountsByValue_data()
    {
        QTest::addColumn<bool>("donation");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");   // "_" for the narrow no-break space
        QTest::addColumn<QString>("sent");    // empty: refused, nothing sent
        QTest::addColumn<QString>("refusal"); // the message under the field when refused
        // Each case is run for the donation form and for the tithes form, which must read an
        // amount the same way.
        for (const bool donation : {false, true}) {
            const QByteArray form = donation ? "donation: " : "tithes: ";
            // The two forms word this refusal alike except for the full stop.
            const QString notANumber = donation ? QStringLiteral("Veuillez entrer un nombre valide")
                                                : QStringLiteral("Veuillez entrer un nombre valide.");
            // These texts have to stay as they were entered, hence the same value for input and
            // shown. In "25,000" the comma is the decimal sign and three digits follow it, so it
            // is not taken for twenty-five thousand.
            for (const char* text : {"1e9", "5000-", "5-000", "25,000", "12a"})
                QTest::newRow((form + "no amount: " + text).constData())
                    << donation << text << text << QString() << notANumber;
            // The digits are grouped behind the minus, so the amount was understood; it is refused
            // for its sign, with a message of its own.
            QTest::newRow(form + "a minus in front") << donation << "-5000"
                                                     << "-5_000" << QString() << core::ui::belowZeroText();
            // A point with three digits behind it groups, so 025.000 is 25 000 francs and not 25.
            // The leading zero goes and the point stays in sight.
            QTest::newRow(form + "a point that groups after zeros") << donation << "025.000"
                                                                    << "25.000"
                                                                    << "25000" << QString();
            // Shown with a comma and sent as 25000. Dropping only the point would send 2500000.
            QTest::newRow(form + "point and zero decimals") << donation << "25000.00"
                                                            << "25_000,00"
                                                            << "25000" << QString();
            QTest::newRow(form + "comma and zero decimals") << donation << "25000,00"
                                                            << "25_000,00"
                                                            << "25000" << QString();
            // The plain blank that was entered gives way to the narrow one the field writes.
            QTest::newRow(form + "grouped") << donation << "25 000"
                                            << "25_000"
                                            << "25000" << QString();
            // Fifty centimes cannot go into a whole-franc field. The fraction is kept in view, so
            // the user sees what is being refused.
            QTest::newRow(form + "comma and centimes")
                << donation << "25000,50"
                << "25_000,50" << QString() << core::ui::wholeFrancsText();
            QTest::newRow(form + "point and centimes")
                << donation << "80000.75"
                << "80_000,75" << QString() << core::ui::wholeFrancsText();
        }
    }

    void wholeFrancFieldsReadAmountsByValue()
    {
        QFETCH(bool, donation);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        QFETCH(QString, refusal);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        std::unique_ptr<PageDriver> screen;
        finances::FinanceField* field = nullptr;
        core::ui::FilledButton* save = nullptr;
        if (donation) {
            env.server().scriptNext(kListeDons,
                                    ScriptedReply::respond(200, "{\"success\":true,\"dons\":[]}"));
            screen = std::make_unique<DonsScreen>();
            QTRY_VERIFY(env.requestCount(kListeDons) == 1);
            screen->click(QStringLiteral("ajouterButton"));
            QTRY_VERIFY(screen->find<finances::SaisieDonsScreen>());
            auto* form = screen->find<finances::SaisieDonsScreen>();
            // The other required entries are filled in, here and in the other branch, so that only
            // the amount can hold the save back.
            QTest::keyClicks(form->natureField()->edit(), QStringLiteral("Argent"));
            field = form->valeurField();
            save = form->saveButton();
        } else {
            screen = std::make_unique<DimesScreen>();
            // Nothing is scripted for the tithes list: whatever it answers, the form can be opened
            // once the load is over.
            QVERIFY(env.waitUntilQuiet());
            screen->click(QStringLiteral("ajouterButton"));
            QTRY_VERIFY(screen->find<finances::EnregistrementDimesOffrandesContent>());
            auto* form = screen->find<finances::EnregistrementDimesOffrandesContent>();
            form->setDate(QDate(2024, 3, 10));
            QTest::keyClicks(form->offrandesField()->edit(), QStringLiteral("0"));
            field = form->dimesField();
            save = form->saveButton();
        }
        PageDriver::settle();
        const QString route = donation ? kSaveDon : kSaveDimes;
        // The same field is filled twice, first key by key and then by paste, and both must give
        // the same text and the same request.
        for (const bool paste : {false, true}) {
            field->edit()->clear();
            if (paste) {
                // paste() takes its text from the system clipboard, so the input has to be put
                // there first.
                QGuiApplication::clipboard()->setText(input);
                field->edit()->paste();
            } else {
                QTest::keyClicks(field->edit(), input);
            }
            QCOMPARE(field->text(), g(shown));
            const int started = env.requestsStarted();
            // An empty `sent` marks a row that must be refused. The text is compared again after
            // the press, because a refusal may not rewrite it.
            if (sent.isEmpty()) {
                QTest::mouseClick(save, Qt::LeftButton);
                QCOMPARE(field->errorText(), refusal);
                QCOMPARE(env.requestsStarted(), started);
                QCOMPARE(field->text(), g(shown));
                continue;
            }
            // Refused by the backend, so that the form stays for the next way of entering it.
            env.server().clearRequests();
            env.server().scriptNext(route,
                                    ScriptedReply::respond(200, "{\"success\":false,\"message\":\"Non\"}"));
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(field->errorText(), QString());
            const auto request = env.waitForRequest(route);
            QVERIFY(request);
            // The donation travels as JSON and the tithes as a form, so the amount is looked for
            // in two ways. The quotes around it show that the donation's amount is a text.
            if (donation)
                QVERIFY2(request->body.contains("\"valeur\":\"" + sent.toUtf8() + "\""),
                         request->body.constData());
            else
                QCOMPARE(request->field(QStringLiteral("dimes")), sent);
            // The next round presses the same button, so the request must be over and the button
            // free again.
            QVERIFY(env.waitUntilQuiet());
            QTRY_VERIFY(!save->isBusy());
        }
    }

    void donationDeleteSendsTheIdAsText()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListeDons,
            ScriptedReply::respond(200, "{\"success\":true,\"dons\":[{\"id\":12,\"valeur\":25000,"
                                        "\"dateDon\":\"2024-03-05\",\"nature\":\"Esp&egrave;ces\","
                                        "\"donateur\":\"Fr&egrave;re Kossi\"}]}"));
        DonsScreen screen;
        QTRY_COMPARE(screen.page->dons().size(), 1);
        PageDriver::settle();
        // The first attempt is made to fail, to see that the donation then stays in the list.
        env.server().scriptNext(kDeleteDon, ScriptedReply::respond(500, "{}"));
        screen.click(QStringLiteral("deleteButton"));
        QTRY_VERIFY(screen.dialog());
        // The question names the gift it deletes.
        const QString question = screen.alertText();
        // The amount, date, nature and donor are looked for one by one, so their order in the
        // alert is left open.
        for (const QString& words :
             {QStringLiteral("Êtes-vous sûr de vouloir supprimer ce don ? Cette action est irréversible."),
              g("Montant: 25_000 FCFA"), QStringLiteral("Date: 05 mars 2024"),
              QStringLiteral("Nature: Espèces"), QStringLiteral("Donateur: Frère Kossi")})
            QVERIFY2(question.contains(words), qPrintable(question));
        screen.chooseInAlert(QStringLiteral("Supprimer"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Erreur serveur lors de la suppression: 500")));
        // The list gave the id as the number 12; the body sends it in quotes, under "id_don".
        QCOMPARE(env.server().lastRequest(kDeleteDon)->body, QByteArray("{\"id_don\":\"12\"}"));
        QCOMPARE(screen.page->dons().size(), 1);
        env.server().scriptNext(kDeleteDon, ScriptedReply::respond(200, "{\"success\":true}"));
        // Both replies are queued ahead of the click: the delete's own and the one for the list
        // that is read again after it.
        env.server().scriptNext(kListeDons, ScriptedReply::respond(200, "{\"success\":true,\"dons\":[]}"));
        screen.click(QStringLiteral("deleteButton"));
        QTRY_VERIFY(screen.dialog());
        screen.chooseInAlert(QStringLiteral("Supprimer"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Don supprimé avec succès.")));
        QTRY_VERIFY(screen.page->dons().isEmpty());
    }

    void donationDeleteFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The message is shown when there is one; the next row has only an error, which then takes
        // its place.
        QTest::newRow("refused in words")
            << QByteArray(R"({"success":false,"message":"Don clôturé"})") << QStringLiteral("Don clôturé");
        QTest::newRow("refused with an error")
            << QByteArray(R"({"success":false,"error":"Don clôturé"})") << QStringLiteral("Don clôturé");
        // With neither message nor error, the page falls back on a sentence of its own.
        QTest::newRow("refused saying nothing")
            << QByteArray(R"({"success":false})") << QStringLiteral("Échec de la suppression du don.");
        QTest::newRow("message not a text")
            << QByteArray(R"({"success":false,"message":5})")
            << QStringLiteral("Erreur réseau ou inattendue lors de la suppression.");
        QTest::newRow("not JSON") << QByteArray("<html>")
                                  << QStringLiteral("Erreur réseau ou inattendue lors de la suppression.");
    }
    void donationDeleteFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListeDons,
            ScriptedReply::respond(200, "{\"success\":true,\"dons\":[{\"id\":12,\"valeur\":5}]}"));
        DonsScreen screen;
        QTRY_COMPARE(screen.page->dons().size(), 1);
        PageDriver::settle();
        // Each row answers with status 200, so the page must recognise the failure from the body
        // alone.
        env.server().scriptNext(kDeleteDon, ScriptedReply::respond(200, body));
        screen.click(QStringLiteral("deleteButton"));
        QTRY_VERIFY(screen.dialog());
        screen.chooseInAlert(QStringLiteral("Supprimer"));
        QVERIFY(screen.waitForSnackbar(text));
        // A delete that failed must not take the card out of the list.
        QCOMPARE(screen.page->dons().size(), 1);
    }

    void donationReport()
    {
        ScopedPrinter printer;
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The nature and the donor are written with entities, which must have been turned into
        // letters by the time they are printed.
        env.server().scriptNext(
            kListeDons,
            ScriptedReply::respond(
                200, "{\"success\":true,\"dons\":[{\"id\":1,\"dateDon\":\"2024-03-05\",\"valeur\":1500000,"
                     "\"nature\":\"Mat&eacute;riel\",\"donateur\":\"Fr&egrave;re Kossi\"}]}"));
        DonsScreen screen;
        QTRY_COMPARE(screen.page->dons().size(), 1);
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 1);
        QVERIFY(screen.waitForSnackbar(
            QStringLiteral("Prévisualisation d'impression affichée. Vous pouvez imprimer à partir de là.")));
        QString text = pdfText(printer.lastPdf);
        // The record has no comment, so the last cell prints nothing and the total follows the
        // amount at once. The date is printed as day/month/year here.
        QVERIFY2(text.contains(QStringLiteral(
                     "Liste des Dons Date Nature Donateur Valeur (FCFA) Commentaire 05/03/2024 "
                     "Matériel Frère Kossi 1 500 000 Montant Total: 1 500 000 FCFA")),
                 qPrintable(text));
        // Without a date filter there is no period to print.
        QVERIFY(!text.contains(QStringLiteral("Période")));

        // Each date setter loads the list once, so a reply is queued before each of them. Waiting
        // for quiet in between keeps the two loads from overlapping.
        env.server().scriptNext(
            kListeDons, ScriptedReply::respond(200, "{\"success\":true,\"dons\":[{\"id\":1,\"valeur\":5}]}"));
        screen.page->setDateDebut(QDate(2024, 3, 1));
        QTRY_VERIFY(env.waitUntilQuiet());
        env.server().scriptNext(
            kListeDons, ScriptedReply::respond(200, "{\"success\":true,\"dons\":[{\"id\":1,\"valeur\":5}]}"));
        screen.page->setDateFin(QDate(2024, 3, 31));
        QTRY_VERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 2);
        text = pdfText(printer.lastPdf);
        // With both bounds set, the report names the period in full.
        QVERIFY2(text.contains(QStringLiteral("Période du 01 mars 2024 au 31 mars 2024")), qPrintable(text));
    }

    // --- special collections ---

    void collectionRecordReadsByValue()
    {
        const auto read = [](const QByteArray& json) {
            return finances::CollecteSpeciale::fromJson(QJsonDocument::fromJson(json).object());
        };
        // The text "1500.00" is 1500 francs: its zero decimals do not turn it into 150000.
        QCOMPARE(read(collecte("12", "\"1500.00\"")).montant, Money::fromUnits(1500));
        // 1500.5 francs are 150 050 hundredths, so the half franc is kept.
        QCOMPARE(read(collecte("12", "1500.5")).montant, Money::fromHundredths(150050));
        // An amount that does not read counts as 0 and does not refuse the record, unlike the
        // dates and texts tried further down.
        QCOMPARE(read(collecte("12", "\"abc\"")).montant, Money());
        // Neither id, designation nor comment is given, so this record shows what stands in for
        // each of them.
        const finances::CollecteSpeciale bare =
            read("{\"montant\":1,\"dateCollecte\":\"2024-05-01 10:00:00\",\"eglise_locale\":\"B\"}");
        // A missing id is held as the text "null". Code that wants to know whether there is one
        // has to ask hasId() and not look for an empty text.
        QCOMPARE(bare.ID_COLLECTE_SPECIALE, QStringLiteral("null"));
        QVERIFY(!bare.hasId());
        // A blank id is no id: nothing to delete by.
        QVERIFY(!read(collecte("\"  \"", "1")).hasId());
        QVERIFY(read(collecte("7", "1")).hasId());
        // For a donation the id is optional: a blank one leaves it unset, and a number is kept as
        // a text.
        QVERIFY(!finances::Don::fromJson(QJsonObject{{"id", "  "}, {"valeur", 5}}).id);
        QCOMPARE(finances::Don::fromJson(QJsonObject{{"id", 7}, {"valeur", 5}}).id, QStringLiteral("7"));
        QCOMPARE(bare.designation, QStringLiteral("Collecte Spéciale"));
        QCOMPARE(bare.commentaire, QStringLiteral("Aucun"));
        // Three records that must be refused outright: a date that is not ISO 8601, a missing
        // church, and a designation that is a number.
        for (const QByteArray& json :
             {QByteArray("{\"dateCollecte\":\"05/01/2024\",\"eglise_locale\":\"B\"}"),
              QByteArray("{\"dateCollecte\":\"2024-05-01\"}"),
              QByteArray("{\"dateCollecte\":\"2024-05-01\",\"eglise_locale\":\"B\",\"designation\":4}")}) {
            // Only a DecodeError counts as a refusal; any other exception leaves the test and
            // fails it.
            bool refused = false;
            try {
                read(json);
            } catch (const core::DecodeError&) {
                refused = true;
            }
            QVERIFY2(refused, json.constData());
        }
    }

    // A collection is on the day its text names wherever the program runs, even in a zone that skipped
    // that day, and reading thousands of them never asks for the local zone again at each one.
    void collectionDaysReadWithoutTheLocalZone()
    {
        const LocalZone apia("Pacific/Apia"); // went from 29 to 31 December 2011
        // The smallest record that decodes, so that only the reading of the date differs from one
        // call to the next.
        const auto dayOf = [](const QString& text) {
            return finances::CollecteSpeciale::fromJson(
                       QJsonObject{{"dateCollecte", text}, {"eglise_locale", "B"}, {"montant", 1}})
                .dateCollecte;
        };
        // 30 December 2011 had no local time at all in this zone, so a day worked out by way of
        // the local time would come out as another one.
        QCOMPARE(dayOf(QStringLiteral("2011-12-30")), QDate(2011, 12, 30));
        QCOMPARE(dayOf(QStringLiteral("2011-12-30 10:00:00")), QDate(2011, 12, 30));
        QCOMPARE(dayOf(QStringLiteral("2024-05-01")), QDate(2024, 5, 1));
        // A moment given with its zone is on the day it falls on here (UTC+13).
        QCOMPARE(dayOf(QStringLiteral("2024-05-01T23:30:00-05:00")), QDate(2024, 5, 2));
        // 10:30 UTC is 23:30 at UTC+13, still on 1 May. The moment before it, 23:30 at UTC-5, is
        // 04:30 UTC on 2 May and 17:30 here, hence the later day.
        QCOMPARE(dayOf(QStringLiteral("2024-05-01T10:30:00Z")), QDate(2024, 5, 1));
        // The function on its own, given a time without a zone: the day is again the one written.
        QCOMPARE(core::format::parseIsoDay(QStringLiteral("2011-12-30T00:30")).value_or(QDate()),
                 QDate(2011, 12, 30));

        constexpr int kRecords = 200;
        // The counter runs for the whole process, so only the difference counts. It is taken after
        // the moments with a zone above, for which the local zone has to be known.
        const int before = g_zoneReads;
        // The days run back from 1 January 2024 to 16 June 2023 and are all different, so a result
        // kept from the last call could not hide a lookup. Every other text carries a time as
        // well.
        for (int i = 0; i < kRecords; ++i) {
            const QString text = QDate(2024, 1, 1).addDays(-i).toString(Qt::ISODate);
            QCOMPARE(dayOf(i % 2 ? text : text + QStringLiteral(" 18:30:00")), QDate(2024, 1, 1).addDays(-i));
        }
        QCOMPARE(g_zoneReads - before, 0);
    }

    void collectionsLoadFilterAndTotal()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        CollectesScreen screen;
        QTRY_VERIFY(!screen.page->collectes().isEmpty());
        QVERIFY(screen.page->collectes().size() > 150);
        // With no date set the body holds the church alone; unset bounds are left out.
        QCOMPARE(env.server().lastRequest(kListeCollectes)->body,
                 (QStringLiteral("{\"eglise_locale\":\"") + kBethel + QStringLiteral("\"}")).toUtf8());
        Money total;
        for (const finances::CollecteSpeciale& c : screen.page->collectes())
            total += c.montant;
        QCOMPARE(screen.page->total(), total);
        // Built with the page's own kind of formatting, since the total of the server's records is
        // not known in advance. The fixed amounts below check the wording itself.
        QCOMPARE(screen.label(QStringLiteral("totalLabel")),
                 core::format::currencyAmount(total, QStringLiteral("FCFA")));

        // The same amount once as a text with decimals and once as a number: 1500 + 1500 = 3000.
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[" +
                                                                collecte("1", "\"1500.00\"") + "," +
                                                                collecte("2", "1500") + "]}"));
        // The first argument says which bound is meant: false for the end, true for the start.
        screen.page->pickDate(false, QDate(2024, 5, 31));
        QTRY_COMPARE(screen.page->collectes().size(), 2);
        // Two different spaces: U+202F inside the number, and U+00A0 before the currency so that
        // the two are not parted at a line's end.
        QCOMPARE(screen.label(QStringLiteral("totalLabel")),
                 g("3_000") + QChar(0xA0) + QStringLiteral("FCFA"));
        QCOMPARE(env.server().lastRequest(kListeCollectes)->body,
                 (QStringLiteral("{\"eglise_locale\":\"") + kBethel +
                  QStringLiteral("\",\"date_fin\":\"2024-05-31\"}"))
                     .toUtf8());
        // With only one of the dates set this button stays hidden; incomeFilterBarsShowWhole finds
        // it in sight when both are.
        QVERIFY(screen.find<QToolButton>(QStringLiteral("clearDatesButton"))->isHidden());
        // A start after the end moves the end to it.
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[]}"));
        screen.page->pickDate(true, QDate(2024, 6, 10));
        QTRY_VERIFY(screen.page->collectes().isEmpty());
        // The end was 31 May and the new start is 10 June, so the end follows to 10 June.
        QCOMPARE(*screen.page->endDate(), QDate(2024, 6, 10));
        // The field writes the day first, while the request carries the date in ISO form.
        QCOMPARE(screen.find<finances::FinanceField>(QStringLiteral("endField"))->text(),
                 QStringLiteral("10/06/2024"));
        QVERIFY(screen.find<QPushButton>(QStringLiteral("clearFromEmptyButton"))->isVisible());
        env.server().clearRequests();
        screen.click(QStringLiteral("clearFromEmptyButton"));
        QVERIFY(env.waitForRequest(kListeCollectes));
        // One press on the button of the empty view clears both bounds, the moved end included.
        QVERIFY(!screen.page->startDate() && !screen.page->endDate());
    }

    void collectionLoadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << QByteArray("{}") << QStringLiteral("Erreur serveur: 500");
        QTest::newRow("refused") << 200 << QByteArray("{\"success\":false,\"message\":\"Non\"}")
                                 << QStringLiteral("Non");
        // A success without its list is a failure, not an empty page.
        QTest::newRow("no list") << 200 << QByteArray("{\"success\":true}")
                                 << QStringLiteral("Aucune collecte spéciale trouvée ou erreur de données.");
        // The page sets the cause between its own opening words and its advice to check the
        // connection; the cause names the field, the type that was expected and the type received.
        QTest::newRow("message not text")
            << 200 << QByteArray("{\"success\":false,\"message\":[1]}")
            << QStringLiteral("Erreur réseau ou inattendue: « message » : un texte était attendu, reçu une "
                              "liste. Vérifiez votre connexion et l'URL du serveur.");
        // The parser's sentence keeps its own full stop, and the page's does not double it.
        QTest::newRow("not json") << 200 << QByteArray("<html>")
                                  << QStringLiteral(
                                         "Erreur réseau ou inattendue: Réponse du serveur invalide : ce "
                                         "n'est pas du JSON. Vérifiez votre connexion et l'URL du "
                                         "serveur.");
        // One record whose date does not read fails the whole load, so that no total is shown with
        // a collection missing from it.
        QTest::newRow("unreadable record")
            << 200
            << QByteArray("{\"success\":true,\"collectes_speciales\":[{\"dateCollecte\":\"hier\",\"eglise_"
                          "locale\":\"B\"}]}")
            << QStringLiteral(
                   "Erreur réseau ou inattendue: dateCollecte n'est pas une date ISO 8601. Vérifiez votre "
                   "connexion et l'URL du serveur.");
    }
    void collectionLoadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        ScopedPrinter printer;
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // One collection is loaded first, so that the failure has an old row and total to take
        // away.
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[" +
                                                                collecte("1", "10") + "]}"));
        CollectesScreen screen;
        QTRY_COMPARE(screen.page->collectes().size(), 1);
        env.server().scriptNext(kListeCollectes, ScriptedReply::respond(status, body));
        screen.click(QStringLiteral("refreshButton"));
        QTRY_VERIFY(!screen.page->errorMessage().isEmpty());
        QCOMPARE(screen.view(QStringLiteral("collectesContent")), QStringLiteral("failure"));
        QCOMPARE(screen.error(), text);
        // Never the old collections, nor a total of 0.
        QVERIFY(screen.find<QLabel>(QStringLiteral("totalLabel"))->isHidden());
        // The failed load left nothing to print, so no dialog may open.
        screen.click(QStringLiteral("imprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Aucune collecte à imprimer.")));
        QCOMPARE(printer.dialogs, 0);
    }

    void collectionEntryFormSendsARealAmount()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[]}"));
        CollectesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<finances::AjouterCollecteSpecialeScreen>());
        auto* form = screen.find<finances::AjouterCollecteSpecialeScreen>();
        // The form finds out its church on its own after it opens; the fields are used only once
        // that is done.
        QTRY_VERIFY(!form->isLoadingChurch());
        // A comma alone is a decimal sign without a digit and must not pass for 0.
        QTest::keyClicks(form->montantField()->edit(), QStringLiteral(","));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(form->montantField()->errorText(),
                 QStringLiteral("Veuillez entrer un nombre valide (ex: 150 000,00)."));
        form->montantField()->edit()->clear();
        // This field takes a fraction, unlike the whole-franc fields of the other two forms, and
        // shows the single decimal as it was typed.
        QTest::keyClicks(form->montantField()->edit(), QStringLiteral("150000,5"));
        QCOMPARE(form->montantField()->text(), g("150_000,5"));
        // The picker says what date it asks for.
        QTest::mouseClick(form->findChild<finances::FinanceField*>(QStringLiteral("dateField"))->edit(),
                          Qt::LeftButton);
        QTRY_VERIFY(screen.find<core::ui::DatePicker>());
        QStringList pickerTexts;
        for (const QLabel* label : screen.find<core::ui::DatePicker>()->findChildren<QLabel*>())
            pickerTexts.append(label->text());
        QVERIFY(pickerTexts.contains(QStringLiteral("Sélectionnez la date de la collecte")));
        // Closes the picker without a choice; the date is then set directly, so that the day sent
        // is known.
        core::ui::OverlayDialog::of(screen.find<core::ui::DatePicker>())->finish();
        QTRY_VERIFY(!screen.find<core::ui::DatePicker>());
        form->setDate(QDate(2024, 5, 1));
        // A comment of blanks only is sent as an empty text, as the body below shows.
        form->commentaireField()->setText(QStringLiteral("   "));
        // The server holds this reply back until release(), so the test can look at the form for
        // as long as the request is under way.
        env.server().holdNext(kSaveCollecte);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(env.server().heldCount(kSaveCollecte), 1);
        // Busy while the request runs: a second press sends nothing.
        QVERIFY(form->saveButton()->isBusy());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // Queued before the release, because the save's success makes the page read the list
        // again.
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[]}"));
        env.server().release(kSaveCollecte);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Collecte spéciale ajoutée avec succès!")));
        // Still one save, although the button was pressed twice.
        QCOMPARE(env.requestCount(kSaveCollecte), 1);
        // The amount is a bare JSON number here, 150000.5, whereas the donation form sends its
        // amount as a text.
        QCOMPARE(
            env.server().lastRequest(kSaveCollecte)->body,
            (QStringLiteral("{\"eglise_locale\":\"") + kBethel +
             QStringLiteral(
                 "\",\"montant_collecte\":150000.5,\"date_collecte\":\"2024-05-01\",\"commentaire\":\"\"}"))
                .toUtf8());
        // Two in all: the load when the page opened and the one after the save.
        QTRY_COMPARE(env.requestCount(kListeCollectes), 2);
    }

    void collectionAmountPastedAsWritten_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        // A whole amount still goes out with one decimal, 25000.0, and not as 2500000, its digits
        // run together.
        QTest::newRow("whole decimals") << "25000.00"
                                        << "25_000,00"
                                        << "25000.0";
        // The last zero of the fraction stays in the field but is not part of the number sent.
        QTest::newRow("cents") << "25000.50"
                               << "25_000,50"
                               << "25000.5";
        QTest::newRow("a half") << "1500.5"
                                << "1_500,5"
                                << "1500.5";
    }
    void collectionAmountPastedAsWritten()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[]}"));
        CollectesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<finances::AjouterCollecteSpecialeScreen>());
        auto* form = screen.find<finances::AjouterCollecteSpecialeScreen>();
        QTRY_VERIFY(!form->isLoadingChurch());
        // insert() puts the whole text in at once, as a paste does, without going through the
        // clipboard.
        form->montantField()->edit()->insert(pasted);
        QCOMPARE(form->montantField()->text(), g(shown));
        form->setDate(QDate(2024, 5, 1));
        // The reply for the list that is read again once the save has succeeded.
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[]}"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(env.requestCount(kSaveCollecte), 1);
        // The comma belongs to the text searched for: it shows that the number ends there, so that
        // 25000.50 would not pass for 25000.5.
        QVERIFY2(env.server()
                     .lastRequest(kSaveCollecte)
                     ->body.contains(("\"montant_collecte\":" + sent + ",").toUtf8()),
                 env.server().lastRequest(kSaveCollecte)->body.constData());
    }

    // A collected amount that does not read stays as pasted and is refused under the field, nothing
    // sent: never the digits left once the rest is dropped, never a third decimal cut off.
    void collectionAmountThatDoesNotReadIsNotSent_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("refusal");
        const QString notANumber = QStringLiteral("Veuillez entrer un nombre valide (ex: 150 000,00).");
        QTest::newRow("an exponent") << "1e9" << notANumber;
        QTest::newRow("a minus after") << "150000-" << notANumber;
        // Cutting the third decimal would send 150000.50, an amount nobody wrote.
        QTest::newRow("a third decimal") << "150000,505" << notANumber;
        // The comma is the decimal sign in this field, so two of them cannot be read as one
        // amount.
        QTest::newRow("commas that group") << "1,500,000" << notANumber;
        // This one is readable but below zero, and so gets a message of its own.
        QTest::newRow("a minus in front") << "-150000" << core::ui::belowZeroText();
    }
    void collectionAmountThatDoesNotReadIsNotSent()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, refusal);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[]}"));
        CollectesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<finances::AjouterCollecteSpecialeScreen>());
        auto* form = screen.find<finances::AjouterCollecteSpecialeScreen>();
        QTRY_VERIFY(!form->isLoadingChurch());
        form->montantField()->edit()->insert(pasted);
        form->setDate(QDate(2024, 5, 1));
        // Lets requests still on their way begin before the count is taken, so that a later rise
        // can only come from the save.
        PageDriver::settle();
        const int started = env.requestsStarted();
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(form->montantField()->errorText(), refusal);
        // Grouping spaces may have been added to the text, but no character of it may be lost.
        QCOMPARE(form->montantField()->text().remove(QChar(0x202F)), pasted);
        // Gives a request set off by the press the time to start; compared at once, the count
        // could miss it.
        PageDriver::settle();
        QCOMPARE(env.requestsStarted(), started);
        QCOMPARE(env.requestCount(kSaveCollecte), 0);
    }

    // --- amounts too large to hold ---

    void totalsOutOfRangeSaySo()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        const QString error = QStringLiteral("Montant hors limites");

        // A dimes of 2^63 - 1 is no 0 left out of the total: the card and the totals say it is out of range.
        env.server().scriptNext(
            kListeDimes, ScriptedReply::respond(200, "[" + dime(1, "2024-03-05", "9223372036854775807", "5") +
                                                         "," + dime(2, "2024-03-06", "10", "7") + "]"));
        {
            DimesScreen screen;
            QTRY_COMPARE(screen.page->records().size(), 2);
            QCOMPARE(screen.label(QStringLiteral("totalDimes")), error);
            // The general total includes the tithes, so it cannot be given either.
            QCOMPARE(screen.label(QStringLiteral("totalGeneral")), error);
            // 5 + 7 = 12: the offerings fit, and their total is not spoiled by the other column.
            QCOMPARE(screen.label(QStringLiteral("totalOffrandes")), QStringLiteral("12 F"));
            PageDriver::settle();
            // The card of the large record names the problem too, so the user can find which row
            // it comes from.
            QCOMPARE(screen.page->cards()
                         ->visibleItems()
                         .at(0)
                         ->findChild<QLabel*>(QStringLiteral("dimeDimes"))
                         ->text(),
                     QStringLiteral("Dîmes: ") + error);
        }

        // Rows that each fit but whose sum does not: never a wrapped negative total.
        const QByteArray half("50000000000000000");
        // The amount is 5 x 10^16 francs. Counted in hundredths that is 5 x 10^18, below the
        // signed 64-bit limit of about 9.22 x 10^18, while two of them make 10^19.
        env.server().scriptNext(
            kListeCollectes,
            ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[" +
                                            collecte("1", QString::fromLatin1(half)) + "," +
                                            collecte("2", QString::fromLatin1(half)) + "]}"));
        {
            CollectesScreen screen;
            QTRY_COMPARE(screen.page->collectes().size(), 2);
            QCOMPARE(screen.label(QStringLiteral("totalLabel")), error);
        }
        // One amount is written as a text and the other as a number, so both ways of reading lead
        // into the same sum.
        env.server().scriptNext(
            kListeDons, ScriptedReply::respond(200, "{\"success\":true,\"dons\":[{\"id\":1,\"valeur\":\"" +
                                                        half + "\"},{\"id\":2,\"valeur\":" + half + "}]}"));
        {
            DonsScreen screen;
            QTRY_COMPARE(screen.page->dons().size(), 2);
            QCOMPARE(screen.label(QStringLiteral("totalLabel")), QStringLiteral("Montant Total: ") + error);
        }
    }

    // --- widths ---

    // From the room a page has beside the side menu of an 800 px window up to a wide window, with
    // both dates set, the filter bars of the donations and the collections show each date whole, cover
    // no field with another and show each button's label whole.
    void incomeFilterBarsShowWhole_data()
    {
        // The helper has to add the integer column "width", which the extra row below fills and
        // the test fetches.
        addWindowWidthRows();
        // The 800 px window less 250 px, as in tithesFailureStandsClearOfTheFloatingButtons.
        QTest::newRow("550") << 550;
    }

    void incomeFilterBarsShowWhole()
    {
        QFETCH(int, width);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The widgets may have different parents, so both are placed in the window's coordinates
        // before they are compared.
        const auto apart = [](const QWidget* a, const QWidget* b) {
            const QRect one(a->mapTo(a->window(), QPoint(0, 0)), a->size());
            const QRect other(b->mapTo(b->window(), QPoint(0, 0)), b->size());
            return !one.intersects(other);
        };
        {
            DonsScreen screen;
            // No reply is scripted: the filter bar is measured whatever the load brings.
            screen.window()->resize(width, 800);
            screen.page->setDateDebut(QDate(2026, 11, 1));
            screen.page->setDateFin(QDate(2026, 11, 28));
            PageDriver::settle();
            auto* debut = screen.find<finances::FinanceField>(QStringLiteral("debutField"));
            auto* fin = screen.find<finances::FinanceField>(QStringLiteral("finField"));
            QCOMPARE(debut->text(), QStringLiteral("2026-11-01"));
            // The right text alone does not prove that it can be read; the line edit must also be
            // wide enough to show all of it.
            QVERIFY(showsWhole(debut->edit(), debut->text()));
            QVERIFY(showsWhole(fin->edit(), fin->text()));
            QVERIFY(apart(debut, fin));
            for (const QString& name : {QStringLiteral("imprimerButton"), QStringLiteral("ajouterButton")}) {
                auto* button = screen.find<QPushButton>(name);
                QVERIFY2(showsWhole(button), qPrintable(name));
                QVERIFY2(apart(button, debut) && apart(button, fin), qPrintable(name));
            }
        }
        {
            CollectesScreen screen;
            screen.window()->resize(width, 800);
            QTRY_VERIFY(!screen.page->isLoading());
            // The start is set first; an end set before it would be moved if it came earlier than
            // the start.
            screen.page->pickDate(true, QDate(2026, 11, 1));
            screen.page->pickDate(false, QDate(2026, 11, 28));
            PageDriver::settle();
            auto* start = screen.find<finances::FinanceField>(QStringLiteral("startField"));
            auto* end = screen.find<finances::FinanceField>(QStringLiteral("endField"));
            // With both dates set this button is in sight and takes its share of the bar's width,
            // so it must be there when the fields are measured.
            QVERIFY(screen.find<QToolButton>(QStringLiteral("clearDatesButton"))->isVisible());
            QCOMPARE(start->text(), QStringLiteral("01/11/2026"));
            QVERIFY(showsWhole(start->edit(), start->text()));
            QVERIFY(showsWhole(end->edit(), end->text()));
            QVERIFY(apart(start, end));
            for (const QString& name : {QStringLiteral("imprimerButton"), QStringLiteral("ajouterButton")}) {
                auto* button = screen.find<QPushButton>(name);
                QVERIFY2(showsWhole(button), qPrintable(name));
                QVERIFY2(apart(button, start) && apart(button, end), qPrintable(name));
            }
        }
    }

    // Each finance date picker offers the days its page asks for, up to its own last day: the lists
    // of donations up to today (no future gift is filtered for), the collection form up to a year
    // from now.
    void datePickersOfferTheirRange_data()
    {
        // 0 stands for the tithes page, 1 for the donations and 2 for the collections.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("inForm");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("confirm");
        const QDate today = QDate::currentDate();
        const QString ok = QStringLiteral("OK");
        QTest::newRow("tithes list") << 0 << false << "duField" << QDate(2000, 1, 1) << QDate(2050, 1, 1)
                                     << ok;
        QTest::newRow("tithes entry")
            << 0 << true << "dateField" << QDate(2000, 1, 1) << QDate(2050, 1, 1) << ok;
        // The last day is today, while the donation's entry form in the next row offers days up to
        // 2050.
        QTest::newRow("donations list") << 1 << false << "finField" << QDate(2020, 1, 1) << today << ok;
        QTest::newRow("donation entry")
            << 1 << true << "dateField" << QDate(2000, 1, 1) << QDate(2050, 1, 1) << ok;
        QTest::newRow("collections list")
            << 2 << false << "startField" << QDate(2000, 1, 1) << QDate(2101, 1, 1) << ok;
        // A year is counted here as 365 days, whether or not a leap day falls within it. This
        // picker also has its own word on the button.
        QTest::newRow("collection entry") << 2 << true << "dateField" << QDate(2000, 1, 1)
                                          << today.addDays(365) << QStringLiteral("Confirmer");
    }

    void datePickersOfferTheirRange()
    {
        QFETCH(int, page);
        QFETCH(bool, inForm);
        QFETCH(QString, field);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, confirm);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // All three lists get a reply although the row opens only one page; the other two stay
        // unused.
        env.server().scriptNext(kListeDimes, ScriptedReply::respond(200, "[]"));
        env.server().scriptNext(kListeDons, ScriptedReply::respond(200, "{\"success\":true,\"dons\":[]}"));
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[]}"));
        std::unique_ptr<PageDriver> screen;
        if (page == 0)
            screen = std::make_unique<DimesScreen>();
        else if (page == 1)
            screen = std::make_unique<DonsScreen>();
        else
            screen = std::make_unique<CollectesScreen>();
        QVERIFY(env.waitUntilQuiet());
        // The field is looked for under the page or, for an entry form, under the dialog's
        // content, so that a field of the page behind the form is not taken by mistake.
        QWidget* from = screen->top();
        if (inForm) {
            screen->click(QStringLiteral("ajouterButton"));
            QTRY_VERIFY(screen->dialog());
            from = screen->dialog()->content();
            QVERIFY(env.waitUntilQuiet());
        }
        // The named field wraps a line edit, and it is a click on the edit that opens the picker.
        auto* edit = from->findChild<QWidget*>(field)->findChild<QLineEdit*>();
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        core::ui::DatePicker* picker = nullptr;
        // The expression is tried again until the picker is there, and the assignment inside it
        // keeps the pointer for the checks that follow.
        QTRY_VERIFY((picker = screen->find<core::ui::DatePicker>()) != nullptr);
        QCOMPARE(picker->firstDate(), first);
        QCOMPARE(picker->lastDate(), last);
        QCOMPARE(picker->okButton()->text(), confirm);
        // The picker is closed and seen to be gone before the page under it is taken down.
        core::ui::OverlayDialog::of(picker)->finish();
        QTRY_VERIFY(!screen->find<core::ui::DatePicker>());
    }

    void collectionDeleteAndReport()
    {
        ScopedPrinter printer;
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The first record carries an extra key, "x", which must not keep it from being read.
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[" +
                                                                collecte("12", "150000", ",\"x\":1") + "," +
                                                                collecte("13", "1500.5") + "]}"));
        CollectesScreen screen;
        QTRY_COMPARE(screen.page->collectes().size(), 2);
        // Each date picked loads the list again. The first load comes back empty and the second
        // holds one collection, so the size waited for below can only belong to the second.
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[]}"));
        screen.page->pickDate(true, QDate(2024, 5, 1));
        // The first load must be over before the next reply is queued, so that each load gets the
        // reply meant for it.
        QVERIFY(env.waitUntilQuiet());
        env.server().scriptNext(kListeCollectes,
                                ScriptedReply::respond(200, "{\"success\":true,\"collectes_speciales\":[" +
                                                                collecte("12", "150000") + "]}"));
        screen.page->pickDate(false, QDate(2024, 5, 31));
        QTRY_VERIFY(!screen.page->isLoading() && screen.page->collectes().size() == 1);
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 1);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Rapport d'impression généré avec succès!")));
        const QString text = pdfText(printer.lastPdf);
        // The missing comment prints as "Aucun". The last piece stops after "Généré le ", since
        // what follows depends on when the test runs.
        for (const QString& piece :
             {QStringLiteral("Rapport des Collectes Spéciales Période : 01/05/2024 - 31/05/2024"),
              QStringLiteral("Mission"), QStringLiteral("01/05/2024"), QStringLiteral("150 000"),
              QStringLiteral("Aucun"), QStringLiteral("Total des collectes : 150 000 FCFA Généré le ")})
            QVERIFY2(text.contains(piece), qPrintable(text));

        PageDriver::settle();
        // value(0) gives null for an empty list, so the check below can report it; at(0) would
        // stop the program.
        auto* card = screen.page->cards()->visibleItems().value(0);
        QVERIFY(card);
        auto* menu = card->findChild<QToolButton*>(QStringLiteral("menuButton"))->menu();
        // Its one item deletes, in red letters.
        QVERIFY(menu->styleSheet().contains(core::theme::kRed.name()));
        // Refused without a reason, so the page must use its own sentence.
        env.server().scriptNext(kDeleteCollecte, ScriptedReply::respond(200, "{\"success\":false}"));
        // The action is triggered directly, so the test needs no menu open on the screen.
        menu->actions().first()->trigger();
        QTRY_VERIFY(screen.dialog());
        QVERIFY(screen.alertText().contains(
            QStringLiteral("Voulez-vous vraiment supprimer la collecte \"Mission\" ?")));
        screen.chooseInAlert(QStringLiteral("Supprimer"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Échec de la suppression de la collecte.")));
        // Here the id goes under "id", and as a text like the donation's, although the list gave a
        // number.
        QCOMPARE(env.server().lastRequest(kDeleteCollecte)->body, QByteArray("{\"id\":\"12\"}"));
    }
};

// Makes the main() that runs the slots above within a Qt application. The class is declared in a
// .cpp, so its generated code has to be included below for Q_OBJECT to link.
QTEST_MAIN(IncomeTest)
#include "tst_income.moc"
