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
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using youthtest::kChurch;
using youthtest::reply;

namespace {

const QString kListe = QStringLiteral("YULMARO/liste_des_membre_bureau.php");
const QString kSupprimer = QStringLiteral("YULMARO/supprimeBureau.php");
const QString kEnregistre = QStringLiteral("YULMARO/EnregistreBureauDovuduz.php");
const QString kPhotoFolder = QStringLiteral("YULMARO/photo_bureau/");

QByteArray bureauReply()
{
    return QByteArrayLiteral(R"([{"ID_BUREAU":4,"nom_prenom":"Kévin Assi","poste":"TRESORIER",)"
                             R"("photo_path":"YULMARO/photo_bureau/k.png"},)"
                             R"({"ID_BUREAU":"9","nom_prenom":"Ange Kouadio","poste":"Trésorière"},)"
                             R"({"ID_COMITE_LOCAL":5,"nom_prenom":"Sans Id","poste":"Conseiller"}])");
}

struct BureauScreen : PageDriver {
    youth::ListeMembresBureauYULMARO* page;

    BureauScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new youth::ListeMembresBureauYULMARO)),
          page(qobject_cast<youth::ListeMembresBureauYULMARO*>(top()))
    {
    }
    QStringList cardNames() const
    {
        QStringList names;
        for (const QLabel* label : findAll<QLabel>(QStringLiteral("membreNom")))
            names.append(label->text());
        return names;
    }
    QToolButton* cardButton(const QString& member, const QString& name) const
    {
        for (const QLabel* label : findAll<QLabel>(QStringLiteral("membreNom"))) {
            if (label->text() == member)
                return label->parentWidget()->findChild<QToolButton*>(name);
        }
        return nullptr;
    }
    // Opens the entry form once the list has loaded, waiting until it can save.
    youth::NouveauMembreBureauYULMARO* openForm() const
    {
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
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the record: the id is ID_BUREAU ---

    void readsTheBureauId_data()
    {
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
        QCOMPARE(membre.id.value_or(-1), id);
        QCOMPARE(membre.nom_prenom, QStringLiteral("Nom et Prénom Inconnu"));
        QCOMPARE(membre.poste, QStringLiteral("Non spécifié"));
        QVERIFY_THROWS_EXCEPTION(core::DecodeError,
                                 youth::MembreComite::fromJson(QJsonObject{{QStringLiteral("photo_path"), 1}},
                                                               youth::api::bureauRoutes().reading));
    }

    // --- the list ---

    void loadsTheDemoBureauWithoutEditActions()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        BureauScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.page->membres().size(), 8);
        QCOMPARE(screen.cardNames().size(), 8);
        QCOMPARE(screen.find<QLabel>(QStringLiteral("totalLabel"))->text(),
                 QStringLiteral("Total : 8 membres"));
        // The bureau's own members, not the church committee's.
        QVERIFY(screen.cardNames().contains(QStringLiteral("Kévin ASSI")));
        QVERIFY(!screen.cardNames().contains(QStringLiteral("Jean-Marc KOUASSI")));
        int withPhoto = 0;
        for (const shared::BoardMember& membre : screen.page->membres()) {
            if (membre.photo_path.isEmpty())
                continue;
            ++withPhoto;
            QVERIFY2(membre.photo_path.startsWith(kPhotoFolder), qPrintable(membre.photo_path));
        }
        QVERIFY(withPhoto > 0);
        // The youth bureau's members are not changed here: a delete action, no edit action.
        QVERIFY(screen.cardButton(QStringLiteral("Kévin ASSI"), QStringLiteral("supprimerButton")));
        QVERIFY(screen.findAll<QToolButton>(QStringLiteral("modifierButton")).isEmpty());
        QCOMPARE(env.requestCount(QStringLiteral("liste_des_membre_comite.php")), 0);
    }

    void asksForTheChurchEncoded()
    {
        TestEnv env;
        env.signIn(QStringLiteral("Église A+B & C"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, reply(200, bureauReply()));
        BureauScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        const auto request = env.server().lastRequest(kListe);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("GET"));
        QCOMPARE(request->query.size(), 1);
        QCOMPARE(request->query.at(0),
                 qMakePair(QStringLiteral("nom_eglise"), QStringLiteral("Église A+B & C")));
        QCOMPARE(screen.cardNames(),
                 (QStringList{QStringLiteral("Kévin Assi"), QStringLiteral("Ange Kouadio"),
                              QStringLiteral("Sans Id")}));
        QVERIFY(!screen.cardButton(QStringLiteral("Sans Id"), QStringLiteral("supprimerButton")));
        // Case is ignored, accents are compared as they are.
        screen.find<QLineEdit>(QStringLiteral("searchField"))->setText(QStringLiteral("tres"));
        QCOMPARE(screen.cardNames(), QStringList{QStringLiteral("Kévin Assi")});
    }

    void loadFailures_data()
    {
        const QString prefix = QStringLiteral("Erreur lors du chargement des membres: Exception: ");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        QTest::newRow("status 500") << 500 << false
                                    << prefix +
                                           QStringLiteral("Une erreur inattendue est survenue: Exception: "
                                                          "Impossible de récupérer les membres du comité "
                                                          "depuis l'API. Statut: 500");
        QTest::newRow("dropped") << 0 << true << prefix + QStringLiteral("Votre connexion est inactive");
    }

    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, drop ? standin::ScriptedReply::drop() : reply(status, "[]"));
        BureauScreen screen;
        QVERIFY(screen.waitForSnackbar(shown));
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.find<QLabel>(QStringLiteral("errorMessage"))->text(), shown);
    }

    // --- deletion ---

    void deletesThroughTheBureauEndpoint()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        BureauScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        const shared::BoardMember target = screen.page->membres().at(2);
        screen.cardButton(target.nom_prenom, QStringLiteral("supprimerButton"))->click();
        env.server().clearRequests();
        screen.click(QStringLiteral("confirmerSuppression"));
        const auto request = env.waitForRequest(kSupprimer);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("GET"));
        QCOMPARE(request->rawQuery, QByteArray("id=") + QByteArray::number(*target.id));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Membre supprimé avec succès.")));
        QCOMPARE(screen.page->membres().size(), 7);
        QVERIFY(!screen.cardNames().contains(target.nom_prenom));
        QCOMPARE(env.requestCount(QStringLiteral("supprimeComite.php")), 0);
    }

    void deleteFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","message":"ok"})")
                                         << QStringLiteral("Erreur lors de la suppression du membre: ok");
        QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true})")
                                    << QStringLiteral("Erreur de communication avec le serveur.");
    }

    void deleteFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, reply(200, bureauReply()));
        BureauScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        env.server().scriptNext(kSupprimer, reply(status, body));
        screen.cardButton(QStringLiteral("Ange Kouadio"), QStringLiteral("supprimerButton"))->click();
        screen.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(screen.waitForSnackbar(shown));
        QCOMPARE(env.server().lastRequest(kSupprimer)->rawQuery, QByteArray("id=9"));
        QCOMPARE(screen.page->membres().size(), 3);
    }

    // --- entry form ---

    void savesAMemberWithItsPhotoAndConfirmsInADialog()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        BureauScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QTemporaryDir folder;
        const QString path = youthtest::pngFile(folder);
        ScopedImagePicker picker;
        picker.nextPath = path;
        auto* form = screen.openForm();
        QVERIFY(form);
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Ajouter un Membre du bureau"));
        form->findChild<QPushButton*>(QStringLiteral("photoCard"))->click();
        QTRY_COMPARE(form->chosenPhoto(), std::optional<QString>(path));
        BureauScreen::fill(form, QStringLiteral(" "), QStringLiteral("Chantre"));
        BureauScreen::saveButton(form)->click();
        const auto request = env.waitForRequest(kEnregistre);
        QVERIFY(request);
        QCOMPARE(request->parts.size(), 4);
        QCOMPARE(request->parts.at(0).name, QStringLiteral("nom_prenom"));
        QCOMPARE(request->parts.at(0).content, QByteArray(" "));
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
        QCOMPARE(env.requestCount(kListe), 1);
        screen.pressOk();
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Membre ajouté avec succès!")));
        QTRY_VERIFY(!screen.dialog());
        QTRY_COMPARE(screen.page->membres().size(), 9);
        const shared::BoardMember added = screen.page->membres().last();
        QCOMPARE(added.poste, QStringLiteral("Chantre"));
        QVERIFY(added.photo_path.startsWith(kPhotoFolder));
        QVERIFY(!added.photo_path.contains(QStringLiteral("portrait")));
    }

    void entryOutcomes_data()
    {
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
        env.server().scriptNext(kEnregistre, reply(status, body));
        BureauScreen::saveButton(form)->click();
        if (confirmed) {
            QTRY_VERIFY(screen.successMessage().contains(shown));
            screen.pressOk();
            QTRY_VERIFY(!screen.dialog());
            QTRY_COMPARE(env.requestCount(kListe), 2);
            return;
        }
        QVERIFY(screen.waitForSnackbar(shown));
        QCOMPARE(env.server().lastRequest(kEnregistre)->parts.size(), 3); // no photo: no photo part
        QCOMPARE(screen.successMessage(), QString());
        QCOMPARE(screen.dialog()->content(), form);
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

    // --- report ---

    void reportOfTheShownMembers()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        BureauScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        ScopedPrinter printer;
        screen.find<QLineEdit>(QStringLiteral("searchField"))->setText(QStringLiteral("responsable"));
        const QStringList shown = screen.cardNames();
        QCOMPARE(shown.size(), 2);
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 1);
        QTRY_VERIFY(!screen.page->isBusy());
        const QString text = youthtest::pdfText(printer.lastPdf);
        QVERIFY2(text.contains(QStringLiteral("Liste des Membres du Comité - Église Locale de Bethel")),
                 qPrintable(text));
        for (const QString& name : shown)
            QVERIFY2(text.contains(name), qPrintable(name));
        QVERIFY(!text.contains(QStringLiteral("Président")));
        QVERIFY(text.contains(QStringLiteral("Total: 2 membres")));
    }

    // --- the stand-in ---

    void standinRefusesBadInputAndStoresNothing()
    {
        TestEnv env(true);
        QObject context;
        std::optional<core::Reply> answer;
        const auto keep = [&](const core::Reply& r) { answer = r; };
        const auto listed = [&]() -> int {
            answer.reset();
            env.backend().get(env.backend().url(kListe, {{QStringLiteral("nom_eglise"), kChurch}}), &context,
                              keep);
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
        env.backend().postMultipart(kEnregistre, fields.mid(0, 2), {}, &context, keep);
        QTRY_VERIFY(answer);
        QCOMPARE(QJsonDocument::fromJson(answer->body).object().value(QStringLiteral("success")),
                 QJsonValue(false));
        QCOMPARE(listed(), 8);
    }
};

QTEST_MAIN(YouthBureauTest)
#include "tst_youth_bureau.moc"
