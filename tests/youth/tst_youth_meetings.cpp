#include "youth/EnregistrerReunionPage.h"
#include "youth/ListePublicationsDovuduzScreenYULMARO.h"
#include "youth/ListeReunionsDovuduzScreenYULMARO.h"

#include "YouthFixture.h"

#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/SnackbarHost.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>

using namespace youthtest;
using shared::MeetingCard;
using shared::Reunion;
using standin::ScriptedReply;

namespace {

const QString kMeetings = QStringLiteral("YULMARO/listeReunionsYULMARO.php");
const QString kSaveMeeting = QStringLiteral("YULMARO/enregistrer_reunionYULMARO.php");
// Begins with the PDF signature, so it passes as an attachment for a meeting, and it also serves
// as the file that is not an image in the announcement test.
const QByteArray kMeetingPdf = QByteArrayLiteral("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");

// Youth meetings keyed by their own id: a plain day, a day with a time, one without a date, one
// written day first, and one without an id whose attachment is a complete address.
QByteArray youthMeetingsReply()
{
    // The first id is a JSON number and the second a string, so both spellings reach the page; the
    // test below expects "32" to come out as the integer 32.
    return QByteArray(
        R"([{"ID_REUNION_YULMARO":31,"date_reunion":"2024-03-05","heure_debut":"15:00","heure_fin":"17:00",)"
        R"("ordre_du_jour":"Camp","nombre_participant":"23","fichier_joint":"pv camp.pdf"},)"
        R"({"ID_REUNION_YULMARO":"32","date_reunion":"2024-03-05 16:00:00","ordre_du_jour":"Chorale"},)"
        R"({"ID_REUNION_YULMARO":33,"ordre_du_jour":"Sans date"},)"
        R"({"ID_REUNION_YULMARO":34,"date_reunion":"06/03/2024","ordre_du_jour":"Jour en tête"},)"
        R"({"ID_REUNION":35,"date_reunion":"2024-03-07","ordre_du_jour":"Clé locale",)"
        R"("fichier_joint":"https://docs.example.org/v.pdf"}])");
}

// A multipart POST as a client of the stand-in would send it: the text fields, then one file part.
// The reply is still on its way.
std::unique_ptr<QNetworkReply> postParts(QNetworkAccessManager& network, const QString& url,
                                         const QList<QPair<QString, QString>>& fields,
                                         const QString& fileField, const QByteArray& fileBody)
{
    // Created without a parent, so nothing owns it until it is handed to the reply at the end.
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    QHttpPart file;
    // The same file name goes out whatever the bytes are, and no content type is set on the part.
    // A test can thus send PNG bytes under a .pdf name and see whether the content is looked at.
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"../x.pdf\"").arg(fileField));
    file.setBody(fileBody);
    multipart->append(file);
    std::unique_ptr<QNetworkReply> reply(network.post(QNetworkRequest(QUrl(url)), multipart));
    // post() reads the multipart while sending but does not take ownership of it. As a child of
    // the reply it lives as long as the transfer and is deleted along with it.
    multipart->setParent(reply.get());
    return reply;
}

// Screen driver for the meeting list. The window belongs to the base class, while `page` is a
// borrowed pointer into it and must not be used once the driver is gone.
struct YouthMeetings : PageDriver {
    youth::ListeReunionsDovuduzScreenYULMARO* page;

    // The base is initialised before `page`, so the window already exists when top() is asked for
    // its page. The cast yields null if the top page is of another type.
    YouthMeetings()
        : PageDriver(std::make_unique<app::MainWindow>(new youth::ListeReunionsDovuduzScreenYULMARO)),
          page(qobject_cast<youth::ListeReunionsDovuduzScreenYULMARO*>(top()))
    {
    }
    // True for any state other than Pending, so it tells that loading has ended, not that rows
    // arrived. Tests that need rows check for them separately.
    bool loaded() const { return page->loadState() != shared::MeetingListPage::LoadState::Pending; }
    // A meeting without an agenda gives an empty string instead of being skipped, which keeps one
    // entry per shown meeting, in the order shown.
    QStringList agendas() const
    {
        QStringList shown;
        for (const Reunion& reunion : page->shownReunions())
            shown.append(reunion.ordreDuJour.value_or(QString()));
        return shown;
    }
    // The first card with this agenda wins, and null means none has it. A meeting whose agenda is
    // missing matches no text, not even an empty one, because an empty optional never equals a
    // string.
    MeetingCard* card(const QString& agenda) const
    {
        for (MeetingCard* card : findAll<MeetingCard>())
            if (card->reunion().ordreDuJour == agenda)
                return card;
        return nullptr;
    }
    // Opens the form from the list's own button and hands it over only once the church state has
    // left Reading, so that a test does not fill or save it too early.
    youth::EnregistrerReunionPage* openForm() const
    {
        click(QStringLiteral("ajouterReunionButton"));
        auto* form = find<youth::EnregistrerReunionPage>(QStringLiteral("EnregistrerReunionPage"));
        // Null when the form does not come, or keeps reading its church.
        if (form && !QTest::qWaitFor([form] {
                return form->churchState() != shared::MeetingEntryPage::ChurchState::Reading;
            }))
            return nullptr;
        return form;
    }
    // Values go by position: date, start, end, agenda, participants. The list needs at least five
    // entries. The agenda is set apart from the loop because it is a plain text edit and not a
    // filled text field.
    static void fill(youth::EnregistrerReunionPage* form, const QStringList& values)
    {
        const QStringList fields{QStringLiteral("dateField"), QStringLiteral("heureDebutField"),
                                 QStringLiteral("heureFinField")};
        for (int i = 0; i < fields.size(); ++i)
            form->findChild<core::ui::FilledTextField*>(fields.at(i))->setText(values.at(i));
        form->findChild<QPlainTextEdit*>(QStringLiteral("ordreDuJourField"))->setPlainText(values.at(3));
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("participantsField"))
            ->setText(values.at(4));
    }
    // Only clicks the button. The caller has to wait for the request or message that follows.
    static void save(youth::EnregistrerReunionPage* form)
    {
        form->findChild<QPushButton*>(QStringLiteral("enregistrerReunionButton"))->click();
    }
};

const QString kAnnouncements = QStringLiteral("YULMARO/listePublicationYULMARO.php");
const QString kPublish = QStringLiteral("YULMARO/publicationAnnonceYULMARO.php");

// The announcement counterpart of the meeting driver, built the same way: the base owns the window
// and `page` points into it.
struct YouthAnnouncements : PageDriver {
    youth::ListePublicationsDovuduzScreenYULMARO* page;

    YouthAnnouncements()
        : PageDriver(std::make_unique<app::MainWindow>(new youth::ListePublicationsDovuduzScreenYULMARO)),
          page(qobject_cast<youth::ListePublicationsDovuduzScreenYULMARO*>(top()))
    {
    }
    bool loaded() const { return page->loadState() != shared::AnnouncementListPage::LoadState::Pending; }
    // Matches on the title label as displayed, not on the data behind the card. Null means that no
    // card shows this title.
    shared::AnnouncementCard* card(const QString& titre) const
    {
        for (auto* card : findAll<shared::AnnouncementCard>())
            if (card->findChild<QLabel*>(QStringLiteral("publicationTitre"))->text() == titre)
                return card;
        return nullptr;
    }
};

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class YouthMeetingsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, when QTEST_MAIN has already created the application object
    // that it prepares.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the meeting list ---

    // The change of a youth meeting is still to come: the page says so, naming it by its own id.
    void theChangeIsStillToCome()
    {
        // Declared before the screen, and therefore destroyed after it, so the server outlives the
        // page that talks to it. The other page tests keep the same order.
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Scripted before the screen is built, because the page loads its list without further
        // prompting and must find this reply waiting.
        env.server().scriptNext(kMeetings, reply(200, youthMeetingsReply()));
        YouthMeetings screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.card(QStringLiteral("Chorale"))->reunion().id, std::optional<qint64>(32));
        screen.card(QStringLiteral("Camp"))
            ->findChild<QToolButton*>(QStringLiteral("modifierReunionButton"))
            ->click();
        QVERIFY(screen.waitForSnackbar(
            QStringLiteral("Fonctionnalité de modification à venir pour la réunion 31.")));
    }

    // --- the entry form ---

    void savesBelowTheYouthFolder()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        YouthMeetings screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        // Taken before saving, since the number of rows already there is not fixed. The later
        // check asks for exactly one more.
        const qsizetype before = screen.page->reunions().size();
        QVERIFY(before > 0);
        // Deletes the folder when the test ends, so the file is still there while the form uploads
        // it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("compte rendu.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kMeetingPdf) == kMeetingPdf.size());
        // Flushes the buffered bytes to disk before the form reads the file through its own
        // handle.
        file.close();
        // Supplies the path in place of a file dialog, so it has to be set up before the button
        // for choosing a PDF is clicked.
        ScopedFilePicker picker;
        picker.nextPath = path;
        auto* form = screen.openForm();
        QVERIFY(form);
        // The dialog's "Annuler" is the only way out: the form has no "Quitter" of its own.
        QVERIFY(!form->findChild<QPushButton*>(QStringLiteral("quitterButton"))->isVisible());
        screen.click(QStringLiteral("choisirPdfButton"));
        QTRY_COMPARE(form->pickedFilePath(), std::optional<QString>(path));
        YouthMeetings::fill(form,
                            {QStringLiteral("2024-03-05"), QStringLiteral("15:00"), QStringLiteral("17:00"),
                             QStringLiteral("Sortie au lac"), QStringLiteral("19")});
        YouthMeetings::save(form);
        const auto request = env.waitForRequest(kSaveMeeting);
        QVERIFY(request);
        // Compared by position as well as by name: indexes 0 to 4 are the typed fields, 5 is the
        // church and 6 the file. Changing the order in which the form builds its parts fails this
        // test.
        const QStringList names{QStringLiteral("date_reunion"),       QStringLiteral("heure_debut"),
                                QStringLiteral("heure_fin"),          QStringLiteral("ordre_du_jour"),
                                QStringLiteral("nombre_participant"), QStringLiteral("eglise_locale"),
                                QStringLiteral("fichier_joint")};
        QCOMPARE(request->parts.size(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(request->parts.at(i).name, names.at(i));
        // The test never types the church; the form has to bring it along from the signed-in
        // session.
        QCOMPARE(request->parts.at(5).content, kChurch.toUtf8());
        QCOMPARE(request->parts.at(6).contentType, QStringLiteral("application/pdf"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Nouvelle réunion enregistrée avec succès!")));
        // Retried, because the list takes up the new meeting some time after the success message.
        QTRY_COMPARE(screen.page->reunions().size(), before + 1);

        // Stored under a name of the stand-in's own, served below the youth folder alone.
        std::optional<Reunion> saved;
        for (const Reunion& reunion : screen.page->reunions())
            if (reunion.ordreDuJour == QStringLiteral("Sortie au lac"))
                saved = reunion;
        // Guards the dereferences below: the meeting must be in the list, and carry both an id and
        // an attachment name.
        QVERIFY(saved && saved->id && saved->fichierJoint);
        // The picked file was "compte rendu.pdf"; no trace of that name may survive in the stored
        // one.
        QVERIFY(!saved->fichierJoint->contains(QStringLiteral("compte")));
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> served(network.get(QNetworkRequest(QUrl(
            env.server().rootUrl() + QStringLiteral("YULMARO/reunion_YULMARO/") + *saved->fichierJoint))));
        QTRY_VERIFY(served->isFinished());
        QCOMPARE(served->readAll(), kMeetingPdf);
        // Asks for the same stored name in the local church's folder. Only the body is compared,
        // so any answer other than the PDF itself will do.
        std::unique_ptr<QNetworkReply> local(network.get(QNetworkRequest(
            QUrl(env.server().rootUrl() + QStringLiteral("reunion/") + *saved->fichierJoint))));
        QTRY_VERIFY(local->isFinished());
        QVERIFY(local->readAll() != kMeetingPdf);
        // The local church's meetings do not hold it.
        std::unique_ptr<QNetworkReply> localList(network.get(
            QNetworkRequest(QUrl(env.server().rootUrl() + QStringLiteral("listeReunions.php?nom_eglise=") +
                                 QUrl::toPercentEncoding(kChurch)))));
        QTRY_VERIFY(localList->isFinished());
        // Searching the raw reply works because this agenda is plain ASCII, which JSON has no need
        // to escape.
        QVERIFY(!localList->readAll().contains("Sortie au lac"));
    }

    void participantsMustBeAWholeNumber_data()
    {
        QTest::addColumn<QString>("participants");
        QTest::addColumn<QByteArray>("sent"); // empty: refused
        QTest::newRow("whole") << QStringLiteral("12") << QByteArray("12");
        QTest::newRow("none came") << QStringLiteral("0") << QByteArray("0");
        // Blanks around and between the digits are dropped, so " 1 200 " is sent as "1200".
        QTest::newRow("grouped by thousands") << QStringLiteral(" 1 200 ") << QByteArray("1200");
        QTest::newRow("words") << QStringLiteral("douze") << QByteArray();
        QTest::newRow("with a unit") << QStringLiteral("12 personnes") << QByteArray();
        QTest::newRow("a fraction") << QStringLiteral("1.5") << QByteArray();
        QTest::newRow("negative") << QStringLiteral("-3") << QByteArray();
        QTest::newRow("blanks") << QStringLiteral("  ") << QByteArray();
    }

    void participantsMustBeAWholeNumber()
    {
        QFETCH(QString, participants);
        QFETCH(QByteArray, sent);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // An empty list is enough here, as the form opens from the page's button and needs no
        // meeting.
        env.server().scriptNext(kMeetings, reply(200, "[]"));
        YouthMeetings screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        auto* form = screen.openForm();
        QVERIFY(form);
        const QStringList typed{QStringLiteral("2024-03-05"), QStringLiteral("15:00"),
                                QStringLiteral("17:00"), QStringLiteral("Camp"), participants};
        YouthMeetings::fill(form, typed);
        // A refusal keeps the outcome visible on the form: when the entry is sent, the server's
        // "Refusée." must appear there. Entries the form rejects itself never reach this reply.
        env.server().scriptNext(kSaveMeeting, reply(200, R"({"success":false,"message":"Refusée."})"));
        YouthMeetings::save(form);
        if (!sent.isEmpty()) {
            const auto request = env.waitForRequest(kSaveMeeting);
            QVERIFY(request);
            // Part 4 is the participant count, following the order of parts checked in the saving
            // test.
            QCOMPARE(request->parts.at(4).content, sent);
            QTRY_COMPARE(form->snackbars()->currentMessage(), QStringLiteral("Refusée."));
            return;
        }
        // Compared without waiting, so the form has to reject the entry during the click itself.
        QCOMPARE(form->snackbars()->currentMessage(),
                 QStringLiteral("Veuillez entrer un nombre entier de participants."));
        // Gives a request sent by mistake time to arrive; without it, a count of zero could merely
        // mean too early.
        PageDriver::settle();
        QCOMPARE(env.requestCount(kSaveMeeting), 0);
        // The rejected text stays exactly as typed, blanks included, so the user can correct it.
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("participantsField"))->text(),
                 participants);
    }

    // --- the stand-in ---

    void theStandinRefusesABadAttachment()
    {
        TestEnv env(true);
        QNetworkAccessManager network;
        const auto youthList = [&] {
            std::unique_ptr<QNetworkReply> list(network.get(
                QNetworkRequest(QUrl(env.server().rootUrl() + kMeetings + QStringLiteral("?nom_eglise=") +
                                     QUrl::toPercentEncoding(kChurch)))));
            if (!QTest::qWaitFor([&] { return list->isFinished(); }))
                return std::optional<QJsonArray>();
            return std::optional<QJsonArray>(QJsonDocument::fromJson(list->readAll()).array());
        };
        const std::optional<QJsonArray> demo = youthList();
        QVERIFY(demo && !demo->isEmpty());
        // The demo youth meetings carry their own ids and minutes below the youth folder.
        bool minutesServed = false;
        for (const QJsonValue& row : *demo) {
            QVERIFY(row.toObject().contains(QStringLiteral("ID_REUNION_YULMARO")));
            const QString fichier = row.toObject().value(QStringLiteral("fichier_joint")).toString();
            // A missing or null attachment also reads as an empty string, so such rows are passed
            // over.
            if (fichier.isEmpty())
                continue;
            std::unique_ptr<QNetworkReply> pdf(network.get(QNetworkRequest(
                QUrl(env.server().rootUrl() + QStringLiteral("YULMARO/reunion_YULMARO/") + fichier))));
            QTRY_VERIFY(pdf->isFinished());
            minutesServed = pdf->readAll().startsWith("%PDF-");
        }
        // Starts out false, so this also fails when no row names an attachment at all.
        QVERIFY(minutesServed);

        // Every text field is filled in plausibly, which leaves the PNG bytes in the attachment as
        // the reason for refusal.
        std::unique_ptr<QNetworkReply> answer =
            postParts(network, env.server().rootUrl() + kSaveMeeting,
                      {{QStringLiteral("date_reunion"), QStringLiteral("2024-03-05")},
                       {QStringLiteral("heure_debut"), QStringLiteral("15:00")},
                       {QStringLiteral("heure_fin"), QStringLiteral("17:00")},
                       {QStringLiteral("ordre_du_jour"), QStringLiteral("x")},
                       {QStringLiteral("nombre_participant"), QStringLiteral("3")},
                       {QStringLiteral("eglise_locale"), kChurch}},
                      QStringLiteral("fichier_joint"), pngBytes());
        QTRY_VERIFY(answer->isFinished());
        const QJsonObject refused = QJsonDocument::fromJson(answer->readAll()).object();
        // Compared as a JSON value and not through toBool(), which would turn a missing key into
        // false and let it pass.
        QCOMPARE(refused.value(QStringLiteral("success")), QJsonValue(false));
        QCOMPARE(refused.value(QStringLiteral("message")).toString(),
                 QStringLiteral("Le fichier joint doit être un document PDF."));
        const std::optional<QJsonArray> after = youthList();
        QVERIFY(after);
        // An unchanged count shows that the refused meeting was not stored despite the error
        // answer.
        QCOMPARE(after->size(), demo->size());
    }

    // --- the announcement list ---

    void chipsShowTheTimeOfPublication_data()
    {
        // Holds raw JSON, quotes included, so that one row can put a bare null where the others
        // have a string.
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QString>("chip"); // empty: no chip
        // Seconds are left out of the chip: 14:07:00 shows as 14:07.
        QTest::newRow("blank between")
            << QByteArray(R"("2024-03-05 14:07:00")") << QStringLiteral("Publié le 05/03/2024 14:07");
        QTest::newRow("T between") << QByteArray(R"("2024-03-05T09:30:00")")
                                   << QStringLiteral("Publié le 05/03/2024 09:30");
        // Without a time the chip shows midnight instead of leaving the time off.
        QTest::newRow("day alone") << QByteArray(R"("2024-03-05")")
                                   << QStringLiteral("Publié le 05/03/2024 00:00");
        // A date written day first is not read, yet the chip stays and says so. Only null removes
        // it.
        QTest::newRow("day first") << QByteArray(R"("05/03/2024 14:07")")
                                   << QStringLiteral("Publié le Date invalide");
        QTest::newRow("null") << QByteArray("null") << QString();
    }

    void chipsShowTheTimeOfPublication()
    {
        QFETCH(QByteArray, date);
        QFETCH(QString, chip);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The date is spliced in unquoted, as each row brings its own JSON spelling.
        env.server().scriptNext(
            kAnnouncements,
            reply(200, R"([{"id_publication":4,"titre":"Camp","datePublication":)" + date + "}]"));
        YouthAnnouncements screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        shared::AnnouncementCard* card = screen.card(QStringLiteral("Camp"));
        QVERIFY(card);
        auto* shown = card->findChild<QLabel*>(QStringLiteral("publicationDate"));
        // A missing label counts as empty text, so the null row passes whether the chip is absent
        // or blank.
        QCOMPARE(shown ? shown->text() : QString(), chip);
    }

    // --- the announcement stand-in ---

    void theStandinRefusesAnImageThatIsNone()
    {
        TestEnv env(true);
        QNetworkAccessManager network;
        const auto youthList = [&] {
            std::unique_ptr<QNetworkReply> list(network.get(
                QNetworkRequest(QUrl(env.server().rootUrl() + kAnnouncements +
                                     QStringLiteral("?nom_eglise=") + QUrl::toPercentEncoding(kChurch)))));
            if (!QTest::qWaitFor([&] { return list->isFinished(); }))
                return std::optional<QJsonArray>();
            return std::optional<QJsonArray>(QJsonDocument::fromJson(list->readAll()).array());
        };
        const std::optional<QJsonArray> demo = youthList();
        QVERIFY(demo && !demo->isEmpty());
        // Every announcement already held must have at least one image, unlike the meetings, where
        // the attachment may be missing.
        for (const QJsonValue& row : *demo)
            QVERIFY(!row.toObject().value(QStringLiteral("images")).toArray().isEmpty());

        // Sends a PDF as the image; the brackets in the field name are the PHP way of posting a
        // list of files.
        std::unique_ptr<QNetworkReply> answer =
            postParts(network, env.server().rootUrl() + kPublish,
                      {{QStringLiteral("titre"), QStringLiteral("x")},
                       {QStringLiteral("description"), QStringLiteral("y")},
                       {QStringLiteral("eglise_locale"), kChurch}},
                      QStringLiteral("images[]"), kMeetingPdf);
        QTRY_VERIFY(answer->isFinished());
        const QJsonObject refused = QJsonDocument::fromJson(answer->readAll()).object();
        // Publishing answers with a "status" text, whereas saving a meeting answers with a
        // "success" flag.
        QCOMPARE(refused.value(QStringLiteral("status")).toString(), QStringLiteral("error"));
        QCOMPARE(refused.value(QStringLiteral("message")).toString(),
                 QStringLiteral("Chaque image doit être une image PNG, JPEG ou GIF."));
        const std::optional<QJsonArray> after = youthList();
        QVERIFY(after);
        QCOMPARE(after->size(), demo->size());
    }
};

// Supplies main() with an application object. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(YouthMeetingsTest)
#include "tst_youth_meetings.moc"
