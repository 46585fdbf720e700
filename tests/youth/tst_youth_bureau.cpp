/*
 * Drives the bureau member list and its entry form through a real main window, against a test
 * server that either follows scripted replies or keeps its own store. BureauScreen opens the
 * window and offers steps the tests share: wait for the list, open the form, fill it, save, then
 * read or confirm the success dialog. Tests that script a reply queue it before the action that
 * sends the request. The last test skips the widgets and calls the backend directly, counting the
 * stored members before and after refused requests.
 */
#include "YouthFixture.h"

#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "youth/BureauApi.h"
#include "youth/ListeMembresBureauYULMARO.h"
#include "youth/NouveauMembreBureauYULMARO.h"

#include "core/backend/Errors.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OverlayDialog.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using youthtest::kChurch;
using youthtest::reply;

namespace {

const QString kListe = QStringLiteral("YULMARO/liste_des_membre_bureau.php");
const QString kSupprimer = QStringLiteral("YULMARO/supprimeBureau.php");
const QString kEnregistre = QStringLiteral("YULMARO/EnregistreBureauDovuduz.php");
const QString kPhotoFolder = QStringLiteral("YULMARO/photo_bureau/");

struct BureauScreen : PageDriver {
    youth::ListeMembresBureauYULMARO* page;

    // The base is built first, so top() already has the window's page when the member initialiser
    // runs. qobject_cast leaves page null if another kind of widget is on top.
    BureauScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new youth::ListeMembresBureauYULMARO)),
          page(qobject_cast<youth::ListeMembresBureauYULMARO*>(top()))
    {
    }
    // Opens the entry form once the list has loaded, waiting until it can save.
    youth::NouveauMembreBureauYULMARO* openForm() const
    {
        // Returns null when no dialog opened, when its content is of another type, or when the
        // save button is still disabled after Qt's default wait of five seconds. Callers therefore
        // check the pointer before filling the form.
        click(QStringLiteral("ajouterButton"));
        core::ui::OverlayDialog* open = dialog();
        auto* form = open ? qobject_cast<youth::NouveauMembreBureauYULMARO*>(open->content()) : nullptr;
        if (!form || !QTest::qWaitFor([form] { return saveButton(form)->isEnabled(); }))
            return nullptr;
        return form;
    }
    static QPushButton* saveButton(QWidget* form)
    {
        return form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"));
    }
    static void fill(QWidget* form, const QString& name, const QString& post)
    {
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("nomPrenomField"))->setText(name);
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("posteField"))->setText(post);
    }
    // The message of the success dialog, empty while none shows.
    QString successMessage() const
    {
        // The entry form and the success dialog can be open together, so the dialog is recognised
        // by its OK button and not by its place. The title and any other labels end up in the text
        // too, which is why callers test with contains and not for equality.
        for (core::ui::OverlayDialog* open : core::ui::OverlayDialog::openDialogs(window())) {
            if (open->findChild<QPushButton*>(QStringLiteral("successDialogOk"))) {
                QStringList texts;
                for (const QLabel* label : open->findChildren<QLabel*>())
                    texts.append(label->text());
                return texts.join(QLatin1Char('\n'));
            }
        }
        return {};
    }
    void pressOk() const
    {
        for (core::ui::OverlayDialog* open : core::ui::OverlayDialog::openDialogs(window())) {
            if (auto* ok = open->findChild<QPushButton*>(QStringLiteral("successDialogOk")))
                ok->click();
        }
    }
};

} // namespace

class YouthBureauTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this slot once before the other tests, so the application setup is in place
    // before the first window exists.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the record: the id is ID_BUREAU ---

    void readsTheBureauId_data()
    {
        // The id may come as an integer, as digits in text or as a real with no fraction: 7, "7"
        // and 7.0 give 7. A value such as 7.5 or "x7" leaves the id unset without failing the
        // whole record.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id"); // -1: none
        QTest::newRow("integer") << QByteArray(R"({"ID_BUREAU":7})") << qint64(7);
        QTest::newRow("text") << QByteArray(R"({"ID_BUREAU":"7"})") << qint64(7);
        QTest::newRow("text not a number") << QByteArray(R"({"ID_BUREAU":"x7"})") << qint64(-1);
        QTest::newRow("fraction") << QByteArray(R"({"ID_BUREAU":7.5})") << qint64(-1);
        QTest::newRow("integral real") << QByteArray(R"({"ID_BUREAU":7.0})") << qint64(7);
        QTest::newRow("the committee's key") << QByteArray(R"({"ID_COMITE_LOCAL":7})") << qint64(-1);
        QTest::newRow("null") << QByteArray(R"({"ID_BUREAU":null})") << qint64(-1);
    }

    void readsTheBureauId()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        TestEnv env;
        const youth::MembreComite membre = youth::MembreComite::fromJson(
            QJsonDocument::fromJson(json).object(), youth::api::bureauRoutes().reading);
        // An unset id is mapped to -1 to compare it with the table's column. These bodies carry no
        // name or post, so the same record also shows the default texts that replace them.
        QCOMPARE(membre.id.value_or(-1), id);
        QCOMPARE(membre.nom_prenom, QStringLiteral("Nom et Prénom Inconnu"));
        QCOMPARE(membre.poste, QStringLiteral("Non spécifié"));
        // Missing fields get defaults, but a field of the wrong type is an error: a number as
        // photo_path throws instead of being turned into text.
        QVERIFY_THROWS_EXCEPTION(core::DecodeError,
                                 youth::MembreComite::fromJson(QJsonObject{{QStringLiteral("photo_path"), 1}},
                                                               youth::api::bureauRoutes().reading));
    }

    // --- entry form (the list, its deletion and report, shared with the committee: tst_board) ---

    void savesAMemberWithItsPhotoAndConfirmsInADialog()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        BureauScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QTemporaryDir folder;
        const QString path = youthtest::pngFile(folder);
        ScopedImagePicker picker;
        // The picker answers with this path when the photo card is clicked, so no native file
        // dialog blocks the test. It must be set before that click.
        picker.nextPath = path;
        auto* form = screen.openForm();
        QVERIFY(form);
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Ajouter un Membre du bureau"));
        form->findChild<QPushButton*>(QStringLiteral("photoCard"))->click();
        QTRY_COMPARE(form->chosenPhoto(), std::optional<QString>(path));
        BureauScreen::fill(form, QStringLiteral(" Ama "), QStringLiteral("Chantre"));
        BureauScreen::saveButton(form)->click();
        const auto request = env.waitForRequest(kEnregistre);
        QVERIFY(request);
        QCOMPARE(request->parts.size(), 4);
        QCOMPARE(request->parts.at(0).name, QStringLiteral("nom_prenom"));
        // The blanks around the name are expected in the request: the form sends the text as
        // typed, without trimming it.
        QCOMPARE(request->parts.at(0).content, QByteArray(" Ama "));
        QCOMPARE(request->parts.at(1).name, QStringLiteral("poste"));
        QCOMPARE(request->parts.at(2).name, QStringLiteral("eglise_locale"));
        QCOMPARE(request->parts.at(2).content, kChurch.toUtf8());
        QCOMPARE(request->parts.at(3).name, QStringLiteral("photo"));
        QCOMPARE(request->parts.at(3).fileName, QStringLiteral("portrait.png"));
        QCOMPARE(request->parts.at(3).contentType, QStringLiteral("application/octet-stream"));
        // The stand-in answers 201 with `status` "success": the reply's message is confirmed in a dialog,
        // the form cleared behind it, and the form stays until "OK".
        QTRY_VERIFY(
            screen.successMessage().contains(QStringLiteral("Membre du bureau enregistré avec succès.")));
        QCOMPARE(form->chosenPhoto(), std::nullopt);
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("posteField"))->text(),
                 QString());
        // Still one list request at this point. The reload belongs to the OK button, so a second
        // request here would mean the list was refreshed behind the open dialog.
        QCOMPARE(env.requestCount(kListe), 1);
        screen.pressOk();
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Membre ajouté avec succès!")));
        QTRY_VERIFY(!screen.dialog());
        // The store starts with eight members, so the reload shows nine. The new one is expected
        // last, with a photo path in the bureau folder that does not reuse the uploaded file's
        // name.
        QTRY_COMPARE(screen.page->membres().size(), 9);
        const shared::BoardMember added = screen.page->membres().last();
        QCOMPARE(added.poste, QStringLiteral("Chantre"));
        QVERIFY(added.photo_path.startsWith(kPhotoFolder));
        QVERIFY(!added.photo_path.contains(QStringLiteral("portrait")));
    }

    void entryOutcomes_data()
    {
        // Success needs the status text "success"; a success flag set to true is refused here.
        // With code 500 the text shown is built from the code and the reply's message, falling
        // back to "Erreur inconnue" when there is none.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("201 success without message")
            << 201 << QByteArray(R"({"status":"success"})")
            << QStringLiteral("Membre enregistré avec succès ! 🎉") << true;
        QTest::newRow("200 error") << 200 << QByteArray(R"({"status":"error","message":"Doublon"})")
                                   << QStringLiteral("Doublon") << false;
        // The committee's flag is not this backend's.
        QTest::newRow("success flag only")
            << 200 << QByteArray(R"({"success":true})")
            << QStringLiteral("Une erreur est survenue lors de l'enregistrement.") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>")
                                  << QStringLiteral("Réponse serveur invalide ou vide.") << false;
        QTest::newRow("500 without message")
            << 500 << QByteArray(R"({"status":"error"})")
            << QStringLiteral("Impossible de se connecter au serveur. Code: 500. Message: Erreur inconnue.")
            << false;
        QTest::newRow("500 with message")
            << 500 << QByteArray(R"({"message":"Base indisponible"})")
            << QStringLiteral("Impossible de se connecter au serveur. Code: 500. Message: Base indisponible")
            << false;
        QTest::newRow("500 not JSON")
            << 500 << QByteArray("<html>")
            << QStringLiteral("Impossible de se connecter au serveur. Code: 500. Message: "
                              "Réponse serveur invalide ou vide.")
            << false;
    }

    void entryOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(bool, confirmed);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, reply(200, "[]"));
        BureauScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        auto* form = screen.openForm();
        QVERIFY(form);
        BureauScreen::fill(form, QStringLiteral("Eli"), QStringLiteral("Chantre"));
        // Queued only after the form is open and just before the click, so this reply meets the
        // save under test.
        env.server().scriptNext(kEnregistre, reply(status, body));
        BureauScreen::saveButton(form)->click();
        if (confirmed) {
            QTRY_VERIFY(screen.successMessage().contains(shown));
            screen.pressOk();
            QTRY_VERIFY(!screen.dialog());
            // The first request loaded the empty list and the second follows the confirmation, so
            // a confirmed save costs two list requests in all.
            QTRY_COMPARE(env.requestCount(kListe), 2);
            return;
        }
        QVERIFY(screen.waitForSnackbar(shown));
        QCOMPARE(env.server().lastRequest(kEnregistre)->parts.size(), 3); // no photo: no photo part
        QCOMPARE(screen.successMessage(), QString());
        QCOMPARE(screen.dialog()->content(), form);
        // After a refusal the typed name and the enabled button must remain, so the user can try
        // again without filling the form anew.
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("nomPrenomField"))->text(),
                 QStringLiteral("Eli"));
        QVERIFY(BureauScreen::saveButton(form)->isEnabled());
    }

    void entryChecksTheFieldsFirst()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, reply(200, "[]"));
        BureauScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        auto* form = screen.openForm();
        QVERIFY(form);
        BureauScreen::fill(form, QStringLiteral("Eli"), QString());
        BureauScreen::saveButton(form)->click();
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Veuillez remplir tous les champs obligatoires.")));
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("posteField"))->errorText(),
                 QStringLiteral("Ce champ est essentiel."));
        QCOMPARE(env.requestCount(kEnregistre), 0);
    }

    // --- the stand-in ---

    void standinRefusesBadInputAndStoresNothing()
    {
        TestEnv env(true);
        QObject context;
        std::optional<core::Reply> answer;
        // One slot holds the latest reply. It is reset before each new request, since otherwise
        // the wait would end at once on the answer to the previous one.
        const auto keep = [&](const core::Reply& r) { answer = r; };
        const auto listed = [&]() -> int {
            answer.reset();
            env.backend().get(env.backend().url(kListe, {{QStringLiteral("nom_eglise"), kChurch}}), &context,
                              keep);
            // QTest's checking macros return without a value and cannot be used in a lambda that
            // returns int. A time-out is reported as -1 instead, which fails the comparison with
            // 8.
            if (!QTest::qWaitFor([&] { return answer.has_value(); }))
                return -1;
            return int(QJsonDocument::fromJson(answer->body).array().size());
        };
        QCOMPARE(listed(), 8);

        answer.reset();
        env.backend().get(env.backend().url(kSupprimer, {{QStringLiteral("id"), QStringLiteral("1 OR 1=1")}}),
                          &context, keep);
        QTRY_VERIFY(answer);
        QCOMPARE(*answer->status, 400);
        QCOMPARE(QJsonDocument::fromJson(answer->body).object().value(QStringLiteral("success")),
                 QJsonValue(false));

        const core::Fields fields{{QStringLiteral("nom_prenom"), QStringLiteral("A")},
                                  {QStringLiteral("poste"), QStringLiteral("B")},
                                  {QStringLiteral("eglise_locale"), kChurch}};
        // The bytes begin like a PNG signature, 0x89 followed by "PNG", but the rest is plain
        // text. Neither the file name nor those first bytes are enough for the server to accept
        // the photo.
        const core::FilePart disguised{QStringLiteral("photo"), QStringLiteral("a.png"),
                                       QStringLiteral("application/octet-stream"),
                                       QByteArray("\x89PNG but not")};
        answer.reset();
        env.backend().postMultipart(kEnregistre, fields, {disguised}, &context, keep);
        QTRY_VERIFY(answer);
        const QJsonObject refused = QJsonDocument::fromJson(answer->body).object();
        QCOMPARE(refused.value(QStringLiteral("success")), QJsonValue(false));
        QVERIFY(refused.value(QStringLiteral("message")).isString());
        answer.reset();
        // mid(0, 2) keeps the name and the post and drops eglise_locale, so this save names no
        // church and must be refused.
        env.backend().postMultipart(kEnregistre, fields.mid(0, 2), {}, &context, keep);
        QTRY_VERIFY(answer);
        QCOMPARE(QJsonDocument::fromJson(answer->body).object().value(QStringLiteral("success")),
                 QJsonValue(false));
        // The same count as at the start shows that none of the three refused requests removed or
        // added a member.
        QCOMPARE(listed(), 8);
    }
};

QTEST_MAIN(YouthBureauTest)
#include "tst_youth_bureau.moc"
