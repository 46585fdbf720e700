/*
 * Drives the committee member page inside a real main window against a scripted backend, and
 * checks what the user sees together with what was sent. A test usually builds a TestEnv, signs in
 * to a church, scripts the next reply for an address, and only then constructs a ComiteScreen,
 * because the page starts loading as soon as it is built. Once loading ends, the test clicks
 * widgets found by object name and compares snackbars, views and recorded requests. Replies have
 * to be scripted before the click that triggers their request. Besides the list, the tests cover
 * decoding one record, the entry and modification forms, a failing print, and the test server's
 * own refusals.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/ComiteApi.h"
#include "committee/ListeMembresComite.h"
#include "committee/MembreComite.h"
#include "committee/MembreComiteForms.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Errors.h"
#include "core/platform/Printer.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "support/Images.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using standin::ScriptedReply;

namespace {

// The accented first letter makes this name also check the encoding: the entry test expects its
// UTF-8 bytes in the upload.
const QString kBethel = QStringLiteral("Église Locale de Bethel");
// These addresses are the keys for scripting a reply, holding one back, counting requests and
// fetching the last one, so they must match what the page requests.
const QString kListe = QStringLiteral("liste_des_membre_comite.php");
const QString kSupprimer = QStringLiteral("supprimeComite.php");
const QString kSaisie = QStringLiteral("SaisieNouveau_MembreComite.php");
const QString kModif = QStringLiteral("modifComitelocal.php");

// The three records differ in how the id arrives: as a number, as text holding a number, and as
// text that is no number. The photo is in turn a relative path, null and absent. Several tests
// rely on Paul having id 3, the post "Trésorier" and the photo "comite/p.png", so change these
// values together with them.
QByteArray membersReply()
{
    return QByteArrayLiteral(R"([{"ID_COMITE_LOCAL":3,"nom_prenom":"Paul Traoré","poste":"Trésorier",)"
                             R"("photo_path":"comite/p.png"},)"
                             R"({"ID_COMITE_LOCAL":"7","nom_prenom":"Ruth Bamba","poste":"Secrétaire",)"
                             R"("photo_path":null},)"
                             R"({"ID_COMITE_LOCAL":"x","nom_prenom":"Sans Id","poste":"Diacre"}])");
}

// Page driver opened directly on the committee list. The base class is constructed first and holds
// the window, so top() can already be asked for the page when the member is initialised.
struct ComiteScreen : PageDriver {
    // Borrowed from the window; it stays null if the top page is of another type.
    committee::ListeMembresComite* page;

    ComiteScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new committee::ListeMembresComite)),
          page(qobject_cast<committee::ListeMembresComite*>(top()))
    {
    }
    QStringList cardNames() const { return texts(QStringLiteral("membreNom")); }
    // Gives the open dialog's content as the wanted form, or null when no dialog is open or it
    // holds another form. A non-null result therefore proves both that a dialog is open and that
    // it is the right one.
    template <typename Form> Form* form() const
    {
        core::ui::OverlayDialog* open = dialog();
        return open ? qobject_cast<Form*>(open->content()) : nullptr;
    }
    // Serves the entry and the modification form alike, since both use these two object names. The
    // text replaces what a field already held, and a form lacking either field would crash here
    // because the lookups are not checked.
    void fill(QWidget* form, const QString& name, const QString& post) const
    {
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("nomPrenomField"))->setText(name);
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("posteField"))->setText(post);
    }
    // The card button `name` ("modifierButton", "supprimerButton") of the member called `member`.
    QToolButton* cardButton(const QString& member, const QString& name) const
    {
        // The name label and the buttons share a card, so the button is searched for beneath the
        // label's parent. With two members of the same name the first card wins; an unknown name
        // gives null, which callers that click at once do not check.
        for (const QLabel* label : findAll<QLabel>(QStringLiteral("membreNom"))) {
            if (label->text() == member)
                return label->parentWidget()->findChild<QToolButton*>(name);
        }
        return nullptr;
    }
};

} // namespace

// Qt Test runs the private slots one by one, and a slot with a "_data" companion runs once per
// row. Tests that need a backend build their own TestEnv, so requests and scripted replies are not
// carried from one to the next.
class CommitteeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test. The application object already exists by
    // then, so it can be prepared before any widget is made.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the record ---

    void readsMembers_data()
    {
        // Column names and types have to match the QFETCH lines of the test, which look them up by
        // name at run time.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id"); // -1: none
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("photoPath");
        QTest::addColumn<QString>("photoEnd"); // how the shown address ends; empty: no address
        // The blank in the path is kept in the record but becomes %20 in the address. The leading
        // slash in the expected ending also tells the test to check that the address starts at the
        // backend root.
        QTest::newRow("number id, relative photo")
            << QByteArray(
                   R"({"ID_COMITE_LOCAL":12,"nom_prenom":"A","poste":"B","photo_path":"photos/a b.jpg"})")
            << qint64(12) << QStringLiteral("A") << QStringLiteral("B") << QStringLiteral("photos/a b.jpg")
            << QStringLiteral("/photos/a%20b.jpg");
        // Missing name and post fall back to fixed texts, while a missing photo simply leaves the
        // path empty.
        QTest::newRow("text id") << QByteArray(R"({"ID_COMITE_LOCAL":"12"})") << qint64(12)
                                 << QStringLiteral("Nom et Prénom Inconnu") << QStringLiteral("Non spécifié")
                                 << QString() << QString();
        // A number is read by its value: an integral real counts as that integer.
        QTest::newRow("real id") << QByteArray(R"({"ID_COMITE_LOCAL":12.0})") << qint64(12)
                                 << QStringLiteral("Nom et Prénom Inconnu") << QStringLiteral("Non spécifié")
                                 << QString() << QString();
        // An id that cannot be read as a number leaves the record without one instead of failing
        // it, and a JSON null counts the same as an absent key.
        QTest::newRow("text not a number, nulls")
            << QByteArray(R"({"ID_COMITE_LOCAL":"douze","nom_prenom":null,"poste":null,"photo_path":null})")
            << qint64(-1) << QStringLiteral("Nom et Prénom Inconnu") << QStringLiteral("Non spécifié")
            << QString() << QString();
        // An address that is already complete comes back unchanged. Its expected ending has no
        // leading slash, so the backend root check is skipped for this row.
        QTest::newRow("full address")
            << QByteArray("{\"nom_prenom\":\"C\",\"poste\":\"D\",\"photo_path\":\"https:/" // two strings: moc
                          "/img.example/c.png\"}")
            << qint64(-1) << QStringLiteral("C") << QStringLiteral("D")
            << QStringLiteral("https://img.example/c.png") << QStringLiteral("https://img.example/c.png");
        // The path is kept as received, yet no address is made from one that climbs above the
        // root.
        QTest::newRow("leaves the root")
            << QByteArray(R"({"photo_path":"../secret.png"})") << qint64(-1)
            << QStringLiteral("Nom et Prénom Inconnu") << QStringLiteral("Non spécifié")
            << QStringLiteral("../secret.png") << QString();
    }

    void readsMembers()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QFETCH(QString, post);
        QFETCH(QString, photoPath);
        QFETCH(QString, photoEnd);
        // Set up before the record is read, because a relative photo path is resolved against the
        // backend address.
        TestEnv env;
        const committee::MembreComite membre =
            committee::MembreComite::fromJson(QJsonDocument::fromJson(json).object());
        // An absent id is turned into -1 so that one column can express both cases.
        QCOMPARE(membre.id.value_or(-1), id);
        QCOMPARE(membre.nom_prenom, name);
        QCOMPARE(membre.poste, post);
        QCOMPARE(membre.photo_path, photoPath);
        if (photoEnd.isEmpty())
            QCOMPARE(membre.photoUrl(), QString());
        else
            QVERIFY2(membre.photoUrl().endsWith(photoEnd), qPrintable(membre.photoUrl()));
        // Applies to relative photos: "photos/a b.jpg" must give an address that begins with the
        // backend root, not merely one that ends correctly.
        if (photoEnd.startsWith(QLatin1Char('/')))
            QVERIFY(membre.photoUrl().startsWith(env.backend().url(QString()).toString()));
        // A present text of another type makes the record unreadable.
        QVERIFY_THROWS_EXCEPTION(
            core::DecodeError, committee::MembreComite::fromJson(QJsonObject{{QStringLiteral("poste"), 5}}));
    }

    // --- loading (what the board page shares with the youth bureau: tst_board) ---

    void noChurchSendsNothing_data()
    {
        // A church can be lacking in three ways: nobody signed in, an empty name, or the
        // placeholder text stored as if it were a name. All three must lead to the same result.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("church");
        QTest::newRow("absent") << false << QString();
        QTest::newRow("empty") << true << QString();
        QTest::newRow("placeholder") << true << QStringLiteral("Non spécifié");
    }

    // Without a usable church name the page reports the error itself and leaves the backend alone,
    // both on opening and on retry.
    void noChurchSendsNothing()
    {
        QFETCH(bool, present);
        QFETCH(QString, church);
        TestEnv env;
        if (present)
            env.signIn(church, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ComiteScreen screen;
        // Checked straight after construction, with no waiting: the page must settle into its
        // error view at once and must not pass through a pending load.
        QVERIFY(!screen.page->isBusy());
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        const QString message = QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter.");
        QCOMPARE(screen.error(), message);
        QVERIFY(screen.waitForSnackbar(message));
        QCOMPARE(env.requestsStarted(), 0);
        // "Réessayer" says it again, still without a request.
        screen.click(QStringLiteral("retryButton"));
        QCOMPARE(screen.error(), message);
        QCOMPARE(env.requestsStarted(), 0);
    }

    // Checks that the search ignores case and looks at the post as well as the name, and that the
    // total and the print button follow the filtered list, not the loaded one.
    void searchFiltersByNameOrPost()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, membersReply()));
        ComiteScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QLineEdit* search = screen.search();
        // "TRÉS" occurs in the post "Trésorier" but not in the name "Paul Traoré", so this match
        // can only come from the post, and only if case is ignored.
        search->setText(QStringLiteral("TRÉS"));
        QCOMPARE(screen.cardNames(), QStringList{QStringLiteral("Paul Traoré")});
        search->setText(QStringLiteral("bamba"));
        QCOMPARE(screen.cardNames(), QStringList{QStringLiteral("Ruth Bamba")});
        // Three members are loaded but none matches, so the total reads 0 and the empty view
        // quotes the search text.
        search->setText(QStringLiteral("zzz"));
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QCOMPARE(screen.empty(), QStringLiteral("Aucun membre trouvé pour \"zzz\"."));
        QCOMPARE(screen.total(), QStringLiteral("Total : 0 membres"));
        // Stands in place of the real printer while in scope. With nothing to print the page must
        // stop at its message, so no print dialog may be counted.
        ScopedPrinter printer;
        screen.click(QStringLiteral("imprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Aucun membre à imprimer.")));
        QCOMPARE(printer.dialogs, 0);
    }

    // --- entry form ---

    void savesANewMemberWithItsPhoto()
    {
        // No reply is scripted in this test: the server answers from its own data, which with this
        // flag starts with twelve members. The save therefore really changes the list that is
        // loaded afterwards.
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ComiteScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        // Deleted with its content at the end of the test, so the chosen file stays on disk while
        // the form uses it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("portrait.png"));
        const QByteArray png = pngBytes(8, Qt::red);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
        // Closing flushes the bytes to disk, so the form finds the whole image when it opens the
        // path.
        file.close();
        ScopedImagePicker picker;
        // The path the picker will hand back the next time the form asks for a photo, so no system
        // dialog has to be operated.
        picker.nextPath = path;

        screen.click(QStringLiteral("ajouterMembreButton"));
        auto* form = screen.form<committee::NouveauMembreComite>();
        QVERIFY(form);
        // The save button is not necessarily enabled as soon as the form opens, so the test waits
        // before using the form.
        QTRY_VERIFY(form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"))->isEnabled());
        form->findChild<QPushButton*>(QStringLiteral("photoCard"))->click();
        QTRY_COMPARE(form->chosenPhoto(), std::optional<QString>(path));
        // A name is sent as typed, its blanks too.
        screen.fill(form, QStringLiteral("  Kofi "), QStringLiteral("Ancien "));
        form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"))->click();
        const auto request = env.waitForRequest(kSaisie);
        QVERIFY(request);
        // The upload is compared part by part and in order: name, post, church, then the photo.
        // The photo goes under its bare file name, without the folder, and with a generic content
        // type even though it is a PNG.
        QCOMPARE(request->parts.size(), 4);
        QCOMPARE(request->parts.at(0).name, QStringLiteral("nom_prenom"));
        QCOMPARE(request->parts.at(0).content, QByteArray("  Kofi "));
        QCOMPARE(request->parts.at(1).name, QStringLiteral("poste"));
        QCOMPARE(request->parts.at(1).content, QByteArray("Ancien "));
        QCOMPARE(request->parts.at(2).name, QStringLiteral("eglise_locale"));
        QCOMPARE(request->parts.at(2).content, kBethel.toUtf8());
        QCOMPARE(request->parts.at(3).name, QStringLiteral("photo"));
        QCOMPARE(request->parts.at(3).fileName, QStringLiteral("portrait.png"));
        QCOMPARE(request->parts.at(3).contentType, QStringLiteral("application/octet-stream"));
        QCOMPARE(request->parts.at(3).content, png);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Membre ajouté avec succès!")));
        QVERIFY(!screen.dialog());
        // Twelve members plus the new one. The list is refreshed after the dialog has closed,
        // hence the wait; the new member is expected at the end.
        QTRY_COMPARE(screen.page->membres().size(), 13);
        const committee::MembreComite added = screen.page->membres().last();
        QCOMPARE(added.poste, QStringLiteral("Ancien "));
        // Stored under a name of the stand-in's own, not the client's file name.
        QVERIFY(added.photo_path.startsWith(QStringLiteral("comite/")));
        QVERIFY(!added.photo_path.contains(QStringLiteral("portrait")));
    }

    void entryOutcomes_data()
    {
        // Each row gives the server's status and body, the message the user must see, and whether
        // the form closes.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("closed");
        // The message is the form's own text; the "ok" sent by the server is not what is expected
        // on screen.
        QTest::newRow("201 success") << 201 << QByteArray(R"({"success":true,"message":"ok"})")
                                     << QStringLiteral("Membre enregistré avec succès ! 🎉") << true;
        QTest::newRow("refused without message")
            << 200 << QByteArray(R"({"success":false})")
            << QStringLiteral("Une erreur est survenue lors de l'enregistrement.") << false;
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Doublon"})")
                                 << QStringLiteral("Doublon") << false;
        // Only the JSON boolean true counts as success. The text "true" is handled as a refusal
        // without a message.
        QTest::newRow("success as text")
            << 200 << QByteArray(R"({"success":"true"})")
            << QStringLiteral("Une erreur est survenue lors de l'enregistrement.") << false;
        // A good status with nothing in the body is neither a success nor a refusal and has its
        // own message.
        QTest::newRow("empty body") << 200 << QByteArray()
                                    << QStringLiteral("Réponse serveur invalide ou vide.") << false;
        // The status is judged before the body: the body claims success, but a 500 still fails and
        // its code is shown.
        QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true})")
                                    << QStringLiteral("Impossible de se connecter au serveur. Code: 500")
                                    << false;
    }

    // Runs one save against a scripted answer and checks both the message and the fate of the
    // form.
    void entryOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(bool, closed);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // An empty list brings up the view whose add button is "ajouterButton"; tests with members
        // on the page go through "ajouterMembreButton".
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ComiteScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("ajouterButton"));
        auto* form = screen.form<committee::NouveauMembreComite>();
        QVERIFY(form);
        auto* save = form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"));
        QTRY_VERIFY(save->isEnabled());
        screen.fill(form, QStringLiteral("Eli"), QStringLiteral("Diacre"));
        // Scripted after the form is ready and before the click, so that this answer meets the
        // save.
        env.server().scriptNext(kSaisie, ScriptedReply::respond(status, body));
        save->click();
        QVERIFY(screen.waitForSnackbar(shown));
        QCOMPARE(env.server().lastRequest(kSaisie)->parts.size(), 3); // no photo chosen: no photo part
        // A successful save takes the form and its button away, so the test must return here: the
        // checks below still use both pointers.
        if (closed) {
            QTRY_VERIFY(!screen.dialog());
            return;
        }
        // A failed save keeps what was typed, so that nothing has to be typed again.
        QCOMPARE(screen.form<committee::NouveauMembreComite>(), form);
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("nomPrenomField"))->text(),
                 QStringLiteral("Eli"));
        QVERIFY(save->isEnabled());
    }

    // While a save runs, the entry's and the change's save buttons show a white ring alone, as the
    // member entry's does.
    void saveShowsAWhiteRingAlone_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("entry") << false;
        QTest::newRow("change") << true;
    }

    // Freezes a save halfway by holding back the server's answer, which keeps the busy state on
    // screen long enough to be examined.
    void saveShowsAWhiteRingAlone()
    {
        QFETCH(bool, change);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, membersReply()));
        ComiteScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QWidget* form = nullptr;
        // Both forms offer a button of the same name, so after this branch the test can treat them
        // alike through a plain QWidget pointer.
        if (change) {
            screen.cardButton(QStringLiteral("Paul Traoré"), QStringLiteral("modifierButton"))->click();
            form = screen.form<committee::ModifierMembreEcran>();
        } else {
            screen.click(QStringLiteral("ajouterMembreButton"));
            form = screen.form<committee::NouveauMembreComite>();
        }
        QVERIFY(form);
        // Fetched as FilledButton and not as QPushButton, because the test needs its busy flag and
        // its ring.
        auto* save = form->findChild<core::ui::FilledButton*>(QStringLiteral("enregistrerButton"));
        QTRY_VERIFY(save->isEnabled());
        screen.fill(form, QStringLiteral("Eli"), QStringLiteral("Diacre"));
        const QString path = change ? kModif : kSaisie;
        // Has to come before the click, otherwise the answer could arrive before the busy state is
        // looked at.
        env.server().holdNext(path);
        save->click();
        // Once the server holds the request, the save is known to be under way, so the checks that
        // follow need no waiting.
        QTRY_COMPARE(env.server().heldCount(path), 1);
        QVERIFY(save->isBusy() && !save->isEnabled());
        QCOMPARE(save->text(), QString());
        QVERIFY(save->ring()->isVisible());
        QCOMPARE(save->ring()->color(), QColor(Qt::white));
        QVERIFY(env.server().release(path));
        // Either outcome is accepted: the dialog closed, or the button returned to rest. The order
        // matters, since a closed dialog may have taken the button with it and the short circuit
        // then avoids touching it.
        QTRY_VERIFY(!screen.dialog() || !save->isBusy());
    }

    // Covers what the entry form settles by itself: a file that is no image, a cancelled picker,
    // empty fields and closing without saving.
    void entryChecksBeforeSending()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ComiteScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QTemporaryDir folder;
        // The name ends in .png while the content is plain text, so the refusal must come from
        // reading the file and not from its extension.
        const QString notImage = folder.filePath(QStringLiteral("photo.png"));
        QFile file(notImage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image");
        file.close();
        ScopedImagePicker picker;
        picker.nextPath = notImage;
        screen.click(QStringLiteral("ajouterButton"));
        auto* form = screen.form<committee::NouveauMembreComite>();
        QTRY_VERIFY(form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"))->isEnabled());
        form->findChild<QPushButton*>(QStringLiteral("photoCard"))->click();
        QVERIFY(screen.waitForSnackbar(QStringLiteral("La photo doit être une image PNG, JPEG ou GIF.")));
        QCOMPARE(form->chosenPhoto(), std::nullopt);
        // An empty optional makes the picker act as if the user had cancelled.
        picker.nextPath.reset();
        form->findChild<QPushButton*>(QStringLiteral("photoCard"))->click();
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Aucune photo sélectionnée.")));

        // Loading the list already used up a request, so later counts are compared with this
        // number and not with zero.
        const int sent = env.requestsStarted();
        form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"))->click();
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Veuillez remplir tous les champs.")));
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("posteField"))->errorText(),
                 QStringLiteral("Ce champ est essentiel."));
        QCOMPARE(env.requestsStarted(), sent);
        // Closing with "Fermer" neither reloads nor says anything.
        form->findChild<QToolButton*>(QStringLiteral("fermerButton"))->click();
        QTRY_VERIFY(!screen.dialog());
        // Unchanged after closing: a reload would have raised the count.
        QCOMPARE(env.requestsStarted(), sent);
    }

    // Each field's example shows in it once it is focused and empty, not while the label rests there.
    void formFieldsShowTheirHintWhenFocused_data()
    {
        // The two forms give different examples for the name; the one for the post is the same and
        // is written in the test itself.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("nameHint");
        QTest::newRow("entry") << false << QStringLiteral("Ex: Jean Dupont");
        QTest::newRow("edit") << true << QStringLiteral("Nom complet du membre");
    }
    void formFieldsShowTheirHintWhenFocused()
    {
        QFETCH(bool, edit);
        QFETCH(QString, nameHint);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, membersReply()));
        ComiteScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        // A widget gains keyboard focus only in an active window, so the test activates it and
        // waits before relying on hasFocus().
        screen.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.window()));
        QWidget* form = nullptr;
        if (edit) {
            screen.cardButton(QStringLiteral("Paul Traoré"), QStringLiteral("modifierButton"))->click();
            form = screen.form<committee::ModifierMembreEcran>();
        } else {
            screen.click(QStringLiteral("ajouterMembreButton"));
            form = screen.form<committee::NouveauMembreComite>();
        }
        QVERIFY(form);
        const QList<QPair<QString, QString>> fields{
            {QStringLiteral("nomPrenomField"), nameHint},
            {QStringLiteral("posteField"), QStringLiteral("Ex: Pasteur, Trésorier, Secrétaire")}};
        for (const auto& [name, hint] : fields) {
            auto* field = form->findChild<core::ui::FilledTextField*>(name);
            // The modification form opens with the member's values filled in, and a hint can only
            // show in an empty field.
            field->setText(QString());
            // The form opens on its first field: the hint goes while another control holds the focus.
            field->edit()->clearFocus();
            // Empty but unfocused: the placeholder must be blank, because the label occupies that
            // place.
            QTRY_COMPARE(field->edit()->placeholderText(), QString());
            field->edit()->setFocus();
            QTRY_VERIFY(field->edit()->hasFocus());
            QCOMPARE(field->edit()->placeholderText(), hint);
        }
    }

    // The form can still be opened without a church, but it says why it cannot save, through a
    // snackbar and through the button's own text.
    void entryWithoutChurchStaysDisabled()
    {
        // No sign-in follows, which is what leaves the church name absent.
        TestEnv env;
        ComiteScreen screen;
        screen.click(QStringLiteral("ajouterMembreButton"));
        auto* form = screen.form<committee::NouveauMembreComite>();
        QVERIFY(form);
        QVERIFY(screen.waitForSnackbar(QStringLiteral(
            "Nom de l'église non disponible. Veuillez vérifier votre connexion ou vous reconnecter.")));
        auto* save = form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"));
        QCOMPARE(save->text(), QStringLiteral("Nom église manquant"));
        QVERIFY(!save->isEnabled());
        QCOMPARE(env.requestsStarted(), 0);
    }

    // --- modification form ---

    void editPostsTheFourFieldsAndThePhotoAsGiven_data()
    {
        // Same layout as the entry rows, but the modification form words its messages differently
        // and adds a prefix to the server's reason.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("closed");
        QTest::newRow("200 success") << 200 << QByteArray(R"({"success":true})")
                                     << QStringLiteral("Membre modifié avec succès!") << true;
        // A 201 is accepted just like a 200.
        QTest::newRow("201 success") << 201 << QByteArray(R"({"success":true})")
                                     << QStringLiteral("Membre modifié avec succès!") << true;
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Non"})")
                                 << QStringLiteral("Erreur lors de la modification : Non") << false;
        QTest::newRow("refused without message")
            << 200 << QByteArray(R"({"success":false})")
            << QStringLiteral("Erreur lors de la modification : Réponse API inattendue.") << false;
        // A body that cannot be parsed is reported apart from a refusal, without the prefix used
        // for the server's reasons.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>")
                                  << QStringLiteral("Erreur lors du traitement de la réponse du serveur.")
                                  << false;
        QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true})")
                                    << QStringLiteral("Impossible de se connecter au serveur. Code: 500")
                                    << false;
        // When there is no "message", the text under "error" supplies the reason.
        QTest::newRow("refused with an error")
            << 200 << QByteArray(R"({"success":false,"error":"Poste déjà pris"})")
            << QStringLiteral("Erreur lors de la modification : Poste déjà pris") << false;
        // A message of the wrong type is passed over and the fallback text is shown, so the number
        // 5 does not reach the user.
        QTest::newRow("message not a text")
            << 200 << QByteArray(R"({"success":false,"message":5})")
            << QStringLiteral("Erreur lors de la modification : Réponse API inattendue.") << false;
        // Status 0 stands for a line that broke once the save had gone out.
        QTest::newRow("dropped") << 0 << QByteArray() << core::droppedWriteText() << false;
    }

    // Changes Paul's name and post, then checks the posted form, the message, and whether the list
    // is loaded again.
    void editPostsTheFourFieldsAndThePhotoAsGiven()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(bool, closed);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, membersReply()));
        ComiteScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.cardButton(QStringLiteral("Paul Traoré"), QStringLiteral("modifierButton"))->click();
        auto* form = screen.form<committee::ModifierMembreEcran>();
        QVERIFY(form);
        // The form must open with the member's current values, before the test overwrites them.
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("posteField"))->text(),
                 QStringLiteral("Trésorier"));
        screen.fill(form, QStringLiteral("Paul A. Traoré"), QStringLiteral(" Trésorier général"));
        env.server().scriptNext(kModif,
                                status == 0 ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        // Meant for the reload that follows a successful save. In the failing rows no second list
        // request is expected, so this reply stays unused.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, membersReply()));
        form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"))->click();
        QVERIFY(screen.waitForSnackbar(shown));
        const auto request = env.server().lastRequest(kModif);
        QVERIFY(request);
        // Order and content both count: the id goes out as text, the blank before the post is
        // preserved, and the photo goes as a full address instead of the stored relative path.
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("id"), QStringLiteral("3")},
            {QStringLiteral("nom_prenom"), QStringLiteral("Paul A. Traoré")},
            {QStringLiteral("poste"), QStringLiteral(" Trésorier général")},
            {QStringLiteral("photo_path"), env.backend().root().toString() + QStringLiteral("comite/p.png")},
        };
        QCOMPARE(request->form, expected);
        // Failing rows match on the first look, since the dialog is still open; successful rows
        // wait for it to close.
        QTRY_COMPARE(screen.dialog() == nullptr, closed);
        if (closed) {
            QTRY_COMPARE(env.requestCount(kListe), 2);
            return;
        }
        // One request is the initial load alone: a failed change must not reload the list.
        QCOMPARE(env.requestCount(kListe), 1);
        // After a failed save the button is back with its label and its name, ready to try again.
        auto* save = form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"));
        QTRY_VERIFY(save->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("Enregistrer les modifications"));
        // The label is emptied while a save runs, so the name given to assistive tools is checked
        // too, to be sure that it came back.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(save);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Enregistrer les modifications"));
    }

    // A member is posted back with the photo address the list made of it: the backend root before a
    // stored relative name, an http(s) address as it came, nothing for no photo; a name the list could
    // not make an address of goes back as it came.
    void editPostsThePhotoAddressTheListMade_data()
    {
        QTest::addColumn<QString>("stored"); // "null": none
        QTest::addColumn<QString>("posted"); // "ROOT/" stands for the backend root
        QTest::newRow("relative") << "comite/p.png"
                                  << "ROOT/comite/p.png";
        // The posted address is already percent-encoded: "a b" is sent as "a%20b".
        QTest::newRow("relative with a blank") << "comite/a b.png"
                                               << "ROOT/comite/a%20b.png";
        QTest::newRow("absolute") << "https://cdn.example.org/p.png"
                                  << "https://cdn.example.org/p.png";
        // A member without a photo still posts the field, with an empty value.
        QTest::newRow("none") << "null"
                              << "";
        QTest::newRow("leaving the folders") << "../p.png"
                                             << "../p.png";
    }

    // Saves the form untouched, so the photo field sent depends only on what the list received.
    void editPostsThePhotoAddressTheListMade()
    {
        QFETCH(QString, stored);
        QFETCH(QString, posted);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The word null is inserted without quotes and so becomes a JSON null; other values are
        // quoted and become JSON texts.
        const QString photo =
            stored == QStringLiteral("null") ? stored : QLatin1Char('"') + stored + QLatin1Char('"');
        env.server().scriptNext(
            kListe,
            ScriptedReply::respond(200, QStringLiteral(R"([{"ID_COMITE_LOCAL":3,"nom_prenom":"Paul Traoré",)"
                                                       R"("poste":"Trésorier","photo_path":%1}])")
                                            .arg(photo)
                                            .toUtf8()));
        ComiteScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.cardButton(QStringLiteral("Paul Traoré"), QStringLiteral("modifierButton"))->click();
        auto* form = screen.form<committee::ModifierMembreEcran>();
        QVERIFY(form);
        env.server().scriptNext(kModif, ScriptedReply::respond(200, R"({"success":true})"));
        form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"))->click();
        const auto request = env.waitForRequest(kModif);
        QVERIFY(request);
        // value() gives an empty pair when the form has fewer than four fields, so a short form
        // fails the comparison instead of reading out of range.
        QCOMPARE(request->form.value(3).first, QStringLiteral("photo_path"));
        // The fetched value is copied because replace() edits in place. The root ends with a
        // slash, which is why "ROOT/" is replaced with its slash included.
        QCOMPARE(request->form.value(3).second,
                 QString(posted).replace(QStringLiteral("ROOT/"), env.backend().root().toString()));
    }

    // --- report ---

    void reportFailureEndsTheBusyState()
    {
        // A print that cannot start must show its reason and free the page again, or the user
        // would be left with a page that stays busy.
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, membersReply()));
        ComiteScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        ScopedPrinter printer;
        // Chosen before the click, as the outcome is used when the page starts to print.
        printer.nextOutcome = core::Printer::Outcome::Failed;
        screen.click(QStringLiteral("imprimerButton"));
        QVERIFY(screen.waitForSnackbar(
            QStringLiteral("Erreur lors de la génération du PDF: L'impression n'a pas pu être lancée.")));
        QTRY_VERIFY(!screen.page->isBusy());
    }

    // --- the stand-in ---

    void standinRefusesBadInput()
    {
        // Talks to the test server directly, without any page, to confirm that it rejects bad
        // input by itself; the other tests lean on its answers.
        TestEnv env;
        QObject context;
        // Doubles as the arrival flag: it is empty until the callback stores an answer, and it is
        // reset before the next request so that the wait cannot succeed on the previous one.
        std::optional<core::Reply> reply;
        const auto keep = [&](const core::Reply& r) { reply = r; };
        // The id starts with a digit but is not a number as a whole, so it must be refused with a
        // 400 and not cut down to 1.
        env.backend().get(env.backend().url(kSupprimer, {{QStringLiteral("id"), QStringLiteral("1 OR 1=1")}}),
                          &context, keep);
        QTRY_VERIFY(reply);
        QCOMPARE(*reply->status, 400);
        QCOMPARE(QJsonDocument::fromJson(reply->body).object().value(QStringLiteral("success")),
                 QJsonValue(false));

        reply.reset();
        // Has an image's file name and opens with a GIF signature, but the rest is no image. The
        // server must refuse it, so a matching start is not enough.
        const core::FilePart bad{QStringLiteral("photo"), QStringLiteral("a.png"),
                                 QStringLiteral("application/octet-stream"), QByteArray("GIF89a but not")};
        env.backend().postMultipart(kSaisie,
                                    {{QStringLiteral("nom_prenom"), QStringLiteral("A")},
                                     {QStringLiteral("poste"), QStringLiteral("B")},
                                     {QStringLiteral("eglise_locale"), kBethel}},
                                    {bad}, &context, keep);
        QTRY_VERIFY(reply);
        QCOMPARE(QJsonDocument::fromJson(reply->body).object().value(QStringLiteral("success")),
                 QJsonValue(false));

        // The list confirms that the refused entry stored nothing: the church still has no
        // members.
        reply.reset();
        env.backend().get(env.backend().url(kListe, {{QStringLiteral("nom_eglise"), kBethel}}), &context,
                          keep);
        QTRY_VERIFY(reply);
        QCOMPARE(reply->body, QByteArray("[]"));
    }
};

// Supplies main() with the application object that initTestCase uses. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CommitteeTest)
#include "tst_committee.moc"
