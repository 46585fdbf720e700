/*
 * Drives the form that enters a new member and the form that changes an existing one through their
 * real widgets, then checks what the user sees against what a scripted server recorded. FormScreen
 * puts a form in an overlay dialog above a home widget and finds its fields by object name. A
 * typical test builds the environment, sets up the reply or the picked photo, opens the screen,
 * clicks save and waits for the outcome. The entry form answers in a result dialog above itself,
 * the modification form in a snackbar on the home widget, so the two halves read their results
 * from different places. Replies and picker paths have to be in place before the click that uses
 * them.
 */
#include "members/FideleData.h"
#include "members/MembersFixture.h"
#include "members/ModificationDesFidelesPage.h"
#include "members/SaisieFidelePage.h"

#include "core/platform/ImagePicker.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using members::FideleData;
using members::testing::kChurch;
using members::testing::waitForSnackbar;
using standin::ScriptedReply;

namespace {

// The two script names serve both to script a reply and to find the recorded request again. The
// member "12" goes to kChange, a new one without an id to kSave.
const QString kSave = QStringLiteral("enregistrerFidele.php");
const QString kChange = QStringLiteral("modifierFidele.php");

// A form in its dialog, as the member list opens it.
struct FormScreen : PageDriver {
    // Taken from the base class once that is built. Dialogs and snackbars are looked up from here
    // and not from the form, so the lookups still work after the form has closed.
    QWidget* home;
    QWidget* form;
    // Two levels keep three states apart: outer empty means still open, outer set with an empty
    // inner means closed without a result, and both set means closed with a value, such as the
    // true of a saved entry.
    std::optional<std::optional<QVariant>> closedWith; // set once the dialog has closed

    // Shows the form at once, so a test can use its fields straight after construction. The close
    // callback captures this, so a FormScreen must stay where it was built and must not be copied
    // or moved while its dialog can still close.
    explicit FormScreen(QWidget* f, bool barrierDismissible = true)
        : PageDriver(new QWidget, {1200, 900}), home(top()), form(f)
    {
        core::ui::DialogOptions options;
        options.barrierDismissible = barrierDismissible;
        core::ui::OverlayDialog::show(home, form, options,
                                      [this](const std::optional<QVariant>& result) { closedWith = result; });
    }
    core::ui::FilledTextField* field(const QString& name) const
    {
        return form->findChild<core::ui::FilledTextField*>(name);
    }
    // The object name belongs to the wrapping field and the combo box sits inside it, hence the
    // two lookups. The name must exist, since the first result is used without a check.
    QComboBox* combo(const QString& name) const
    {
        return form->findChild<QWidget*>(name)->findChild<QComboBox*>();
    }
    // Picks an entry as a user would. setCurrentIndex alone does not emit activated, which Qt
    // keeps for user choices, so the signal is sent by hand for a form that listens to it. A text
    // that is not in the list gives index -1, which clears the choice.
    void choose(const QString& name, const QString& text) const
    {
        QComboBox* c = combo(name);
        const int index = c->findText(text);
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    // Gives an empty string both when there is no error label and when the label is hidden, so
    // comparing with QString() means "no error is shown", whatever text a hidden label still
    // holds.
    QString error(const QString& name) const
    {
        const QWidget* w = form->findChild<QWidget*>(name);
        const QLabel* label = w->findChild<QLabel*>(QStringLiteral("fieldError"));
        return label && label->isVisible() ? label->text() : QString();
    }
    QPushButton* save() const { return form->findChild<QPushButton*>(QStringLiteral("saveButton")); }
    // Gives the form values that the entry form accepts, the empty default phone included. The
    // church is left alone because it comes from the session. Tests that look for "KONAN" after a
    // save are checking whether this text survived.
    void fill(const QString& telephone = QString()) const
    {
        choose(QStringLiteral("civiliteField"), QStringLiteral("Femme"));
        field(QStringLiteral("nomField"))->setText(QStringLiteral("KONAN"));
        field(QStringLiteral("prenomField"))->setText(QStringLiteral("Aya"));
        field(QStringLiteral("professionField"))->setText(QStringLiteral("Infirmière"));
        field(QStringLiteral("telephoneField"))->setText(telephone);
        field(QStringLiteral("domicileField"))->setText(QStringLiteral("Cocody"));
        field(QStringLiteral("responsabiliteField"))->setText(QStringLiteral("Chantre"));
        choose(QStringLiteral("baptiseField"), QStringLiteral("Oui"));
    }
    // The result dialog over the form, if any: its title and message.
    core::ui::OverlayDialog* resultDialog() const
    {
        // The form itself lies in an open overlay dialog too, so an open dialog is not enough: the
        // one wanted is recognised by its resultTitle label.
        for (core::ui::OverlayDialog* dialog : core::ui::OverlayDialog::openDialogs(home)) {
            if (dialog->findChild<QLabel*>(QStringLiteral("resultTitle")))
                return dialog;
        }
        return nullptr;
    }
    // Empty while no result dialog is open, which lets QTRY_COMPARE poll it until the answer
    // arrives instead of failing on a null dialog.
    QString resultTitle() const
    {
        auto* d = resultDialog();
        return d ? d->findChild<QLabel*>(QStringLiteral("resultTitle"))->text() : QString();
    }
    QString resultMessage() const
    {
        auto* d = resultDialog();
        return d ? d->findChild<QLabel*>(QStringLiteral("resultMessage"))->text() : QString();
    }
    // Needs an open result dialog, as the lookup is not checked for null. Wait for resultTitle()
    // first.
    void clickOk() const
    {
        QTest::mouseClick(resultDialog()->findChild<QPushButton*>(QStringLiteral("resultOk")),
                          Qt::LeftButton);
    }
};

// Builds a list and not a map, so a comparison with the recorded form also checks the order of the
// fields and would notice a field sent twice.
QList<QPair<QString, QString>> pairs(std::initializer_list<std::pair<const char*, QString>> list)
{
    QList<QPair<QString, QString>> result;
    for (const auto& [name, value] : list)
        result.append({QString::fromLatin1(name), value});
    return result;
}

// A complete member without a photo, so opening the modification form on it has no picture to
// fetch. Its phone, eight digits with blanks between them, passes that form's check. Tests alter
// one field of it to reach one particular case.
FideleData bethelMember()
{
    FideleData f;
    f.id = QStringLiteral("12");
    f.nom = QStringLiteral("YAO");
    f.prenom = QStringLiteral("Emmanuel");
    f.profession = QStringLiteral("Comptable");
    f.telephone = QStringLiteral("07 12 34 56");
    f.domicile = QStringLiteral("Abobo");
    f.responsabilite = QStringLiteral("Trésorier");
    f.baptise = QStringLiteral("Oui");
    f.civilite = QStringLiteral("Homme");
    f.egliseLocale = kChurch;
    return f;
}

// Opening with WriteOnly truncates, so a second call with the same name replaces the content; the
// tests that change a photo after it was picked depend on this. The file is closed when the
// function returns, so the caller can hand the path on at once.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each X from its X_data
// where there is one. The tests share no state: each declares its environment before its screen,
// and since locals are destroyed in reverse order, the form goes before the backend it talks to.
class MembersFormsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test. The theme has to be applied here because
    // later checks depend on its colours and on text measured in its fonts.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        core::theme::applyApplicationTheme();
    }

    // --- entry form ---

    void entryShowsEveryMissingField()
    {
        TestEnv env;
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        QCOMPARE(screen.field(QStringLiteral("egliseField"))->text(), kChurch);
        QVERIFY(screen.field(QStringLiteral("egliseField"))->edit()->isReadOnly());
        QCOMPARE(screen.combo(QStringLiteral("civiliteField"))->placeholderText(),
                 QStringLiteral("Sélectionner la civilité"));
        QCOMPARE(screen.combo(QStringLiteral("baptiseField"))->placeholderText(),
                 QStringLiteral("Sélectionner si baptisé"));
        // Saving an untouched form must mark all the missing fields in one go, not stop at the
        // first one.
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        const QString required = QStringLiteral("Ce champ est requis.");
        QCOMPARE(screen.error(QStringLiteral("civiliteField")), required);
        // The last name and the first name share one message, unlike the other required fields.
        QCOMPARE(screen.error(QStringLiteral("nomField")), QStringLiteral("Le nom ou prénom est requis."));
        QCOMPARE(screen.error(QStringLiteral("prenomField")), QStringLiteral("Le nom ou prénom est requis."));
        QCOMPARE(screen.error(QStringLiteral("professionField")), required);
        // The phone is optional when a member is entered. The modification form requires it, see
        // changeChecksThePhone.
        QCOMPARE(screen.error(QStringLiteral("telephoneField")), QString());
        QCOMPARE(screen.error(QStringLiteral("domicileField")), required);
        QCOMPARE(screen.error(QStringLiteral("responsabiliteField")), required);
        QCOMPARE(screen.error(QStringLiteral("baptiseField")), required);
        // Checked on both sides: the client started no request, and the server received none.
        QCOMPARE(env.requestsStarted(), 0);
        QVERIFY(env.server().requests().isEmpty());
    }

    // Nothing is trimmed: each field goes as typed, its blanks too, in the order of the backend.
    void entrySendsTheNineFieldsAsTyped()
    {
        TestEnv env;
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        screen.fill();
        // The blanks around both names replace what fill() set, so a trim anywhere between the
        // field and the request would show in the comparison below.
        screen.field(QStringLiteral("nomField"))->setText(QStringLiteral("  Kra "));
        screen.field(QStringLiteral("prenomField"))->setText(QStringLiteral(" Aya "));
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QTRY_COMPARE(screen.resultTitle(), QStringLiteral("Succès !"));
        QCOMPARE(screen.resultMessage(), QStringLiteral("Fidèle enregistré avec succès."));
        const auto request = env.server().lastRequest(kSave);
        QVERIFY(request);
        QVERIFY(request->header(QStringLiteral("Content-Type"))
                    .startsWith(QStringLiteral("multipart/form-data")));
        // The empty phone is still sent as a field with an empty value and is not left out. The
        // church comes from the read-only field.
        QCOMPARE(request->form, pairs({{"nom", QStringLiteral("  Kra ")},
                                       {"prenom", QStringLiteral(" Aya ")},
                                       {"profession", QStringLiteral("Infirmière")},
                                       {"eglise_locale", kChurch},
                                       {"telephone", QString()},
                                       {"domicile", QStringLiteral("Cocody")},
                                       {"responsabilite", QStringLiteral("Chantre")},
                                       {"baptise", QStringLiteral("Oui")},
                                       {"civilite", QStringLiteral("Femme")}}));
        // Nine parts are the nine fields alone: without a picked photo there is no photo part, not
        // even an empty one.
        QCOMPARE(request->parts.size(), 9);
        // No token was written to the settings, so the header must be missing altogether.
        QVERIFY(request->header(QStringLiteral("Authorization")).isEmpty());

        // The form is empty behind the dialog; "OK" closes the form with true.
        QCOMPARE(screen.field(QStringLiteral("nomField"))->text(), QString());
        QVERIFY(!screen.combo(QStringLiteral("civiliteField"))->currentText().size());
        // Clearing the form leaves the church in place, as it belongs to the session and not to
        // the member just saved.
        QCOMPARE(screen.field(QStringLiteral("egliseField"))->text(), kChurch);
        screen.clickOk();
        QTRY_VERIFY(screen.closedWith.has_value());
        // The star unwraps the outer level, known to be set by now; what is compared is the inner
        // result, which must hold true and not merely be present.
        QCOMPARE(*screen.closedWith, std::optional<QVariant>(true));
    }

    // The token of the settings rides along, and the photo is read from its file when sent.
    void entrySendsTokenAndPhoto()
    {
        standin::Options options;
        // The token is given twice on purpose: here as the one the server expects, and below in
        // the settings, where the client reads it.
        options.accessToken = QStringLiteral("jeton_de_test_abc");
        TestEnv env(options);
        env.writeSetting(QStringLiteral("backend/accessToken"), QStringLiteral("jeton_de_test_abc"));
        QTemporaryDir dir;
        // The blanks in the file name are part of the test, as the name must reach the server
        // unchanged.
        const QString path = writeFile(dir, QStringLiteral("portrait de Aya.png"), pngBytes(16));
        ScopedImagePicker picker;
        picker.nextPath = path;
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        auto* circle = screen.form->findChild<members::PhotoCircle*>();
        QTest::mouseClick(screen.form->findChild<QToolButton*>(QStringLiteral("cameraButton")),
                          Qt::LeftButton);
        // The file may be rewritten only once the preview is there. Rewritten earlier, the pick
        // itself might read the new content and the test would no longer tell the two moments
        // apart.
        QTRY_VERIFY(!circle->image().isNull());
        // Changed after the pick: the request carries what the file holds when it is sent.
        const QByteArray later = pngBytes(24, 0x4CAF50);
        writeFile(dir, QStringLiteral("portrait de Aya.png"), later);
        screen.fill(QStringLiteral("0102030405"));
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QTRY_COMPARE(screen.resultTitle(), QStringLiteral("Succès !"));
        const auto request = env.server().lastRequest(kSave);
        QCOMPARE(request->header(QStringLiteral("Authorization")),
                 QStringLiteral("Bearer jeton_de_test_abc"));
        // Nine fields and the photo make ten parts, and the photo comes last, so parts.last()
        // below is the photo.
        QCOMPARE(request->parts.size(), 10);
        const standin::RecordedPart& photo = request->parts.last();
        QCOMPARE(photo.name, QStringLiteral("photo"));
        QCOMPARE(photo.fileName, QStringLiteral("portrait de Aya.png"));
        // The part is sent with the general binary type even though the file is a PNG; the type is
        // not derived from the extension.
        QCOMPARE(photo.contentType, QStringLiteral("application/octet-stream"));
        QCOMPARE(photo.content, later);
        QVERIFY(circle->image().isNull()); // cleared with the form
    }

    // The server expects a token and none is written to the settings, so the save is answered with
    // 401. The message quotes the status and then the raw JSON body, hence the brace at the end of
    // the expected prefix. What was typed stays for another try.
    void entryWithAWrongTokenIsAServerError()
    {
        standin::Options options;
        options.accessToken = QStringLiteral("le_bon_jeton");
        TestEnv env(options);
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        screen.fill();
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QTRY_COMPARE(screen.resultTitle(), QStringLiteral("Erreur Serveur"));
        QVERIFY(screen.resultMessage().startsWith(QStringLiteral("Erreur serveur (401): {")));
        QCOMPARE(screen.field(QStringLiteral("nomField"))->text(), QStringLiteral("KONAN"));
    }

    void entryOutcomes_data()
    {
        // When drop is true the connection is cut without a reply, so status and body are not used
        // in that row.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message"); // a trailing "*" matches a prefix
        // Stands for the two effects of a success that go together: the fields are emptied, and
        // "OK" then closes the form as well.
        QTest::addColumn<bool>("cleared");
        QTest::newRow("success with its message")
            << 200 << QByteArray(R"({"success":true,"message":"Bienvenue !"})") << false << "Succès !"
            << "Bienvenue !" << true;
        // A success without a message is still a success (a short text of our own).
        QTest::newRow("success without message")
            << 200 << QByteArray(R"({"success":true})") << false << "Succès !"
            << "Fidèle enregistré avec succès." << true;
        QTest::newRow("refused") << 200
                                 << QByteArray(R"({"success":false,"message":"Ce fidèle existe déjà."})")
                                 << false << "Erreur"
                                 << "Ce fidèle existe déjà." << false;
        // When message is missing, the text under error is shown in its place.
        QTest::newRow("refused in its error alone")
            << 200 << QByteArray(R"({"success":false,"error":"Ce fidèle existe déjà."})") << false << "Erreur"
            << "Ce fidèle existe déjà." << false;
        // Success in the body does not count unless the status is 200; with any other status tried
        // here, the body is quoted as it came and not interpreted.
        QTest::newRow("status 201 is a server error")
            << 201 << QByteArray(R"({"success":true})") << false << "Erreur Serveur"
            << R"(Erreur serveur (201): {"success":true})" << false;
        QTest::newRow("status 500") << 500 << QByteArray("boom") << false << "Erreur Serveur"
                                    << "Erreur serveur (500): boom" << false;
        // Just the start is compared, since the rest is the detail of what went wrong while
        // reading the body.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << "Erreur Inattendue"
                                  << "Une erreur inattendue est survenue: *" << false;
        // success must be a JSON boolean. The text "true" is treated as an unexpected reply, not
        // as a success and not as a refusal.
        QTest::newRow("success as text")
            << 200 << QByteArray(R"({"success":"true","message":"ok"})") << false << "Erreur Inattendue"
            << "Une erreur inattendue est survenue: *" << false;
        // What the reply leaves out is named, in the entry form's words.
        QTest::newRow("success missing, exact")
            << 200 << QByteArray(R"({"message":"ok"})") << false << "Erreur Inattendue"
            << "Une erreur inattendue est survenue: la réponse ne dit pas si l'enregistrement a réussi."
            << false;
        // The number 7 is not a text, so it counts as no message. Here the entry form reports an
        // unexpected error; the modification form treats a refusal without a message differently,
        // see changeFailures.
        QTest::newRow("refused without message")
            << 200 << QByteArray(R"({"success":false,"message":7})") << false << "Erreur Inattendue"
            << "Une erreur inattendue est survenue: la réponse n'a pas de message." << false;
        // The line broke once the save had gone out: it may have been stored.
        QTest::newRow("dropped connection")
            << 0 << QByteArray() << true << "Erreur de Connexion" << core::droppedWriteText() << false;
    }

    void entryOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, cleared);
        TestEnv env;
        // Must come before the click, as the scripted reply goes to the next request for this
        // script.
        env.server().scriptNext(kSave, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        screen.fill();
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QTRY_COMPARE(screen.resultTitle(), title);
        // chopped(1) removes the star, so "Une erreur inattendue est survenue: *" is compared as
        // the prefix up to and including the blank after the colon.
        if (message.endsWith(QLatin1Char('*')))
            QVERIFY2(screen.resultMessage().startsWith(message.chopped(1)),
                     qPrintable(screen.resultMessage()));
        else
            QCOMPARE(screen.resultMessage(), message);
        QCOMPARE(screen.field(QStringLiteral("nomField"))->text(),
                 cleared ? QString() : QStringLiteral("KONAN"));
        // The button has to come back after a failure as well as after a success, otherwise a user
        // could not try again.
        QVERIFY(screen.save()->isEnabled());
        // "OK" on a failure closes only the dialog.
        screen.clickOk();
        QTRY_VERIFY(!screen.resultDialog());
        // After a success the form has closed too. After a failure it must still be open with its
        // entry, which the check on nomField above has just confirmed.
        QCOMPARE(screen.closedWith.has_value(), cleared);
    }

    void entryWhenTheServerIsDown()
    {
        TestEnv env;
        // Stopped before the form is used, so the save finds no server at all. This differs from
        // the dropped row of entryOutcomes, where the connection breaks after the save has gone
        // out.
        env.server().stop();
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        screen.fill();
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QTRY_COMPARE(screen.resultTitle(), QStringLiteral("Erreur de Connexion"));
    }

    void entryWithoutAChurch()
    {
        TestEnv env;
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(QString())));
        // The missing church is told as soon as the form opens, before anything is typed, and
        // again in a dialog when the user tries to save.
        QVERIFY(waitForSnackbar(
            screen.home, QStringLiteral("Erreur: Le nom de l'église locale est manquant. Veuillez vous "
                                        "reconnecter.")));
        // The other fields are filled so that the missing church is the one thing left to stop the
        // save.
        screen.fill();
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        // Compared without waiting: no request is involved, so the dialog must already be open
        // when the click returns.
        QCOMPARE(screen.resultTitle(), QStringLiteral("Erreur de données"));
        QCOMPARE(
            screen.resultMessage(),
            QStringLiteral("Impossible de récupérer le nom de l'église locale. Veuillez vous reconnecter."));
        QCOMPARE(env.requestsStarted(), 0);
        QVERIFY(env.server().requests().isEmpty());
    }

    void entryIsBusyWhileSaving()
    {
        TestEnv env;
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        screen.fill();
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        // Looked at right after the click, before the answer has been waited for. The visible text
        // goes while the save runs, but the accessible name stays, so a screen reader can still
        // name the button.
        QVERIFY(!screen.save()->isEnabled());
        QCOMPARE(screen.save()->text(), QString());
        QCOMPARE(screen.save()->accessibleName(), QStringLiteral("Enregistrer Fidèle"));
        // A second click during the save must have no effect; the count at the end proves that a
        // single request reached the server.
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QTRY_COMPARE(screen.resultTitle(), QStringLiteral("Succès !"));
        QCOMPARE(screen.save()->text(), QStringLiteral("Enregistrer Fidèle"));
        int saves = 0;
        // Counts by the end of the path, so the folder in front of the script name does not
        // matter.
        for (const auto& r : env.server().requests())
            saves += r.path.endsWith(kSave) ? 1 : 0;
        QCOMPARE(saves, 1);
    }

    // The close button ends the dialog with no result at any time, a running save included, once the
    // entry it would drop is given up.
    void closeButtonEndsWithNoResult()
    {
        TestEnv env;
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        screen.fill();
        // Set up before the save so that its end cannot be missed. It listens to the backend and
        // not to the form, because the form is gone when the answer arrives.
        QSignalSpy answered(&env.backend(), &core::BackendClient::requestEnded);
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        PageDriver::leave(screen.form->findChild<QToolButton*>(QStringLiteral("closeButton")));
        QTRY_VERIFY(screen.closedWith.has_value());
        // Closed, but with no value: the caller can tell this from the true that follows a
        // confirmed save.
        QVERIFY(!screen.closedWith->has_value());
        // The save's answer comes back to a form that is gone.
        QTRY_COMPARE(answered.count(), 1);
        // Gives late events a chance to run. An answer handled after the close could otherwise
        // open a result dialog just after the check.
        PageDriver::settle();
        QVERIFY(core::ui::OverlayDialog::openDialogs(screen.home).isEmpty());
    }

    void entryPhotoPick_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("unreadable file") << false;
    }

    void entryPhotoPick()
    {
        QFETCH(bool, cancel);
        TestEnv env;
        ScopedImagePicker picker;
        // The empty optional stands for a picker closed without a choice. The other path leads to
        // a file that does not exist, so the failure comes from reading it and not from its
        // format.
        picker.nextPath =
            cancel ? std::nullopt : std::optional<QString>(QStringLiteral("/nulle/part/photo.png"));
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        QTest::mouseClick(screen.form->findChild<QToolButton*>(QStringLiteral("cameraButton")),
                          Qt::LeftButton);
        // Makes sure the picker was really used first; without this, the cancelled row would pass
        // even if the camera button did nothing.
        QTRY_COMPARE(picker.opened, 1);
        PageDriver::settle();
        if (cancel) {
            QVERIFY(!screen.resultDialog());
        } else {
            QTRY_COMPARE(screen.resultTitle(), QStringLiteral("Erreur de sélection d'image"));
            QVERIFY(screen.resultMessage().startsWith(
                QStringLiteral("Erreur: Exception: Impossible de lire le fichier /nulle/part/photo.png")));
        }
        QVERIFY(screen.form->findChild<members::PhotoCircle*>()->image().isNull());
    }

    // From a narrow window to a wide one, the form's labels, fields and buttons show whole.
    void formShowsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("change");
        for (const int width : kWindowWidths) {
            // Two rows for each width, one per form, with the width in the row's name so that a
            // failure says where it happened.
            QTest::newRow(qPrintable(QStringLiteral("entry %1").arg(width))) << width << false;
            QTest::newRow(qPrintable(QStringLiteral("change %1").arg(width))) << width << true;
        }
    }

    void formShowsWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, change);
        TestEnv env;
        // The two forms are unrelated pointer types to the conditional operator, so one side is
        // cast to QWidget* to give the expression a common type.
        QWidget* form =
            change ? static_cast<QWidget*>(new members::ModificationDesFidelesPage(bethelMember(), [] {}))
                   : new members::SaisieFidelePage(core::SessionChurch::named(kChurch));
        // The entry form lets a click on the barrier dismiss it and the modification form does
        // not, hence the negated flag.
        FormScreen screen(form, !change);
        // The screen opens 1200 wide and is resized afterwards, so the test also covers a form
        // that has to follow a window changing under it. The wait below lets the layout catch up
        // before anything is measured.
        screen.window()->resize(width, 800);
        PageDriver::settle();
        QTRY_VERIFY(form->width() <= width);
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            // Hidden buttons and those without text, such as icon buttons, have no label that
            // could be cut off.
            if (button->isVisible() && !button->text().isEmpty())
                QVERIFY2(showsWhole(button), qPrintable(button->objectName()));
        }
        // The drop-down's hint beside its 28 px arrow.
        for (QComboBox* combo : form->findChildren<QComboBox*>())
            QVERIFY2(combo->fontMetrics().horizontalAdvance(combo->placeholderText()) <= combo->width() - 28,
                     qPrintable(combo->parent()->objectName()));
        // An empty field is measured with a sample phone number of ten digits, so it is still
        // tested for room; a filled one is measured with its own text.
        for (core::ui::FilledTextField* field : form->findChildren<core::ui::FilledTextField*>())
            QVERIFY2(showsWhole(field->edit(),
                                field->text().isEmpty() ? QStringLiteral("0102030405") : field->text()),
                     qPrintable(field->objectName()));
        // Set this variable to an existing folder to keep a picture of each form at each width,
        // for example modification-800.png for a width of 800. When it is unset nothing is
        // written.
        const QString shots = qEnvironmentVariable("TAVIRO_SHOTS");
        if (!shots.isEmpty())
            screen.window()->grab().save(
                shots + QStringLiteral("/%1-%2.png")
                            .arg(change ? QStringLiteral("modification") : QStringLiteral("saisie"))
                            .arg(width));
    }

    // The choice field's focus outline is painted by the field: it goes when the focus leaves, as
    // it does on the text fields. Read from what the window shows, not from a fresh rendering.
    void choiceOutlineFollowsTheFocus()
    {
        TestEnv env;
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        // The pixels are read from the screen, so the window must really be shown there before the
        // first grab.
        QVERIFY(QTest::qWaitForWindowExposed(screen.window()));
        QWidget* field = screen.form->findChild<QWidget*>(QStringLiteral("civiliteField"));
        // One pixel in from the left border and 20 down, which lies on the outline and away from
        // the corner. It is mapped to the window once, so the layout must not move during the
        // test.
        const QPoint edge = field->mapTo(screen.window(), QPoint(1, 20));
        // The grabbed picture counts device pixels and the point is in logical ones. At a ratio of
        // 2, the point (101, 220) is read at (202, 440).
        const auto shownEdge = [&] {
            const QImage shown = screen.window()->screen()->grabWindow(screen.window()->winId()).toImage();
            return shown.pixelColor(edge * shown.devicePixelRatio());
        };
        const QColor blue = core::theme::kBlue;
        screen.combo(QStringLiteral("civiliteField"))->setFocus();
        QTRY_COMPARE(shownEdge(), blue);
        screen.field(QStringLiteral("nomField"))->edit()->setFocus();
        QTRY_VERIFY(shownEdge() != blue);
        // Looks again after the events have settled, so an outline that is painted back a moment
        // later is caught too.
        PageDriver::settle();
        QVERIFY(shownEdge() != blue);
    }

    // Only what the backend keeps is offered, and a picked file is read as an image first: what the
    // backend would refuse is told in French at once, shows no preview and is never sent.
    void entryPhotoRefusedAtPick_data()
    {
        // The rows all reach the form under the name photo.png, so a refusal can come from the
        // content alone and not from the extension.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QString format = QStringLiteral("La photo doit être une image PNG, JPEG ou GIF.");
        QTest::newRow("text named .png") << QByteArray("ceci n'est pas une image\n") << format;
        QByteArray bmp;
        {
            // The inner block closes the buffer before bmp is used as a row. The pixels are left
            // unset, as only the file format matters here.
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            QImage(8, 8, QImage::Format_RGB32).save(&buffer, "BMP");
        }
        QTest::newRow("BMP named .png") << bmp << format;
        // The first 60 bytes still begin with a valid PNG signature, so a check of the first bytes
        // alone would accept this file. It is refused because the image cannot be read to its end.
        QTest::newRow("cut PNG") << pngBytes(64).left(60) << format;
        // A true PNG, one byte past the 5 Mo the backend keeps.
        QByteArray large = pngBytes(16);
        // The limit is 5 * 1024 * 1024 = 5242880 bytes, and zero bytes are added until the file
        // has 5242881. The image in front stays intact, so the size is the reason for the refusal.
        large.append(QByteArray(5 * 1024 * 1024 + 1 - large.size(), '\0'));
        QTest::newRow("one byte too large")
            << large << QStringLiteral("La photo est trop volumineuse (5 Mo au plus).");
    }

    void entryPhotoRefusedAtPick()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        TestEnv env;
        QTemporaryDir dir;
        ScopedImagePicker picker;
        picker.nextPath = writeFile(dir, QStringLiteral("photo.png"), content);
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        QTest::mouseClick(screen.form->findChild<QToolButton*>(QStringLiteral("cameraButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(screen.resultTitle(), QStringLiteral("Erreur de sélection d'image"));
        QCOMPARE(screen.resultMessage(), QStringLiteral("Erreur: ") + message);
        // Compared as a list, so both the patterns and their order are fixed. These are what the
        // picker is asked to offer; the content is still checked, as the rows show.
        QCOMPARE(picker.offered,
                 (QStringList{QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                              QStringLiteral("*.gif"), QStringLiteral("*.jfif")}));
        QVERIFY(screen.form->findChild<members::PhotoCircle*>()->image().isNull());
        QCOMPARE(env.requestsStarted(), 0);

        // The member is still saved, without the refused photo.
        screen.clickOk();
        screen.fill(QStringLiteral("0102030405"));
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QTRY_COMPARE(screen.resultTitle(), QStringLiteral("Succès !"));
        // Nine parts again: the refused file has left nothing behind in the form that could go out
        // with the member.
        QCOMPARE(env.server().lastRequest(kSave)->parts.size(), 9);
    }

    // A photo that was fine when picked and grew too large before the save is not sent either.
    void entryPhotoCheckedAgainWhenSent()
    {
        TestEnv env;
        QTemporaryDir dir;
        ScopedImagePicker picker;
        // The file holds a PNG under a .jpg name and is accepted, which shows that the content
        // decides and not the extension.
        picker.nextPath = writeFile(dir, QStringLiteral("photo.jpg"), pngBytes(16));
        FormScreen screen(new members::SaisieFidelePage(core::SessionChurch::named(kChurch)));
        auto* circle = screen.form->findChild<members::PhotoCircle*>();
        QTest::mouseClick(screen.form->findChild<QToolButton*>(QStringLiteral("cameraButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(!circle->image().isNull());
        // Six megabytes of the letter x are too large and no image either. The message expected
        // below is the one about the size, so the size is judged ahead of the format.
        writeFile(dir, QStringLiteral("photo.jpg"), QByteArray(6 * 1024 * 1024, 'x'));
        screen.fill(QStringLiteral("0102030405"));
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        // The title is left open here; it is enough that some result dialog appears. The message
        // is what this test fixes.
        QTRY_VERIFY(!screen.resultTitle().isEmpty());
        QVERIFY2(
            screen.resultMessage().endsWith(QStringLiteral("La photo est trop volumineuse (5 Mo au plus).")),
            qPrintable(screen.resultMessage()));
        // The photo is checked before the request is built, so the whole save is held back, not
        // just the photo part.
        QCOMPARE(env.requestsStarted(), 0);
        QVERIFY(screen.save()->isEnabled());
    }

    // The modification form tells the same refusal in its snackbar.
    void changePhotoRefusedAtPick()
    {
        TestEnv env;
        QTemporaryDir dir;
        ScopedImagePicker picker;
        picker.nextPath = writeFile(dir, QStringLiteral("photo.png"), QByteArray("texte"));
        FideleData fidele = bethelMember();
        FormScreen screen(new members::ModificationDesFidelesPage(fidele, [] {}), false);
        // Counted after the form has opened and before the pick, so the comparison below is about
        // the pick alone, whatever opening the form may have started.
        const int sent = env.requestsStarted();
        QTest::mouseClick(screen.form->findChild<QToolButton*>(QStringLiteral("cameraButton")),
                          Qt::LeftButton);
        QVERIFY(waitForSnackbar(screen.home, QStringLiteral("Erreur de sélection d'image: La photo doit être "
                                                            "une image PNG, JPEG ou GIF.")));
        QCOMPARE(env.requestsStarted(), sent);
    }

    // --- modification form ---

    void changeSendsTheTenFieldsWithoutToken()
    {
        TestEnv env(true);
        // The token is in the settings, yet the last check of this test expects no Authorization
        // header: unlike the entry form, the modification form does not send it.
        env.writeSetting(QStringLiteral("backend/accessToken"), QStringLiteral("jeton_de_test_abc"));
        FideleData fidele = bethelMember();
        fidele.id = QStringLiteral("1");
        fidele.civilite = QStringLiteral("homme"); // none of the choices: kept as it is
        bool updated = false;
        FormScreen screen(new members::ModificationDesFidelesPage(fidele, [&] { updated = true; }), false);
        QCOMPARE(screen.form->findChild<QLabel*>(QStringLiteral("formTitle"))->accessibleName(),
                 QStringLiteral("Modifier un Fidèle"));
        QCOMPARE(screen.save()->text(), QStringLiteral("Modifier le Fidèle"));
        QCOMPARE(screen.field(QStringLiteral("telephoneField"))->text(), QStringLiteral("07 12 34 56"));
        // "homme" in lower case matches neither choice, so nothing is selected. The request below
        // must still carry the original text, otherwise saving another field would wipe the value.
        QCOMPARE(screen.combo(QStringLiteral("civiliteField"))->currentIndex(), -1);
        QCOMPARE(screen.combo(QStringLiteral("baptiseField"))->currentText(), QStringLiteral("Oui"));
        screen.field(QStringLiteral("domicileField"))->setText(QStringLiteral("Marcory"));
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QTRY_VERIFY(updated);
        const auto request = env.server().lastRequest(kChange);
        QVERIFY(request);
        // The id comes first and the nine fields of the entry form follow in the same order. The
        // home is the one value edited here; the others must come back just as they were loaded.
        QCOMPARE(request->form, pairs({{"id_fidele", QStringLiteral("1")},
                                       {"nom", QStringLiteral("YAO")},
                                       {"prenom", QStringLiteral("Emmanuel")},
                                       {"profession", QStringLiteral("Comptable")},
                                       {"eglise_locale", kChurch},
                                       {"telephone", QStringLiteral("07 12 34 56")},
                                       {"domicile", QStringLiteral("Marcory")},
                                       {"responsabilite", QStringLiteral("Trésorier")},
                                       {"baptise", QStringLiteral("Oui")},
                                       {"civilite", QStringLiteral("homme")}}));
        // The id and the nine fields make ten parts, so no photo part is sent for a photo that was
        // not touched.
        QCOMPARE(request->parts.size(), 10);
        QVERIFY(request->header(QStringLiteral("Authorization")).isEmpty());
    }

    // The list reloads (onUpdated) while the form is still there; then it closes, and the
    // server's message shows in blue over the list.
    void changeSuccess_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("with a message")
            << QByteArray(R"({"success":true,"message":"Mis à jour."})") << "Mis à jour.";
        QTest::newRow("without a message")
            << QByteArray(R"({"success":true})") << "Fidèle modifié avec succès.";
    }

    void changeSuccess()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        TestEnv env;
        env.server().scriptNext(kChange, ScriptedReply::respond(200, body));
        // Stays empty if the callback never runs, so the comparison with true below fails in that
        // case as well as when the form had already closed.
        std::optional<bool> openWhenUpdated;
        // The callback has to be written before the screen exists, so it reaches it through this
        // pointer. It is set before the click, and the callback does not run until a save has
        // succeeded.
        FormScreen* screenPointer = nullptr;
        FormScreen screen(
            new members::ModificationDesFidelesPage(
                bethelMember(), [&] { openWhenUpdated = !screenPointer->closedWith.has_value(); }),
            false);
        screenPointer = &screen;
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        // Looked for on the home widget, because the form has closed by the time the message is
        // read.
        QVERIFY(waitForSnackbar(screen.home, message));
        QCOMPARE(members::testing::snackbarColour(screen.home), 0xFF2196F3u);
        QCOMPARE(openWhenUpdated, std::optional<bool>(true));
        QVERIFY(screen.closedWith.has_value());
        // The modification form closes without a value, even on success. The caller learns of the
        // change through its callback and not through the dialog's result, unlike with the entry
        // form.
        QVERIFY(!screen.closedWith->has_value());
    }

    void changeFailures_data()
    {
        // There is no title column as in entryOutcomes: the snackbar has a single text, so the
        // kind of error is told at its start.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("message"); // a trailing "*" matches a prefix
        // A refusal by the server is prefixed with "Erreur: ", which the entry form shows as the
        // title of its dialog instead.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Fidèle introuvable."})")
                                 << false << "Erreur: Fidèle introuvable.";
        QTest::newRow("refused in its error alone")
            << 200 << QByteArray(R"({"success":false,"error":"Fidèle introuvable."})") << false
            << "Erreur: Fidèle introuvable.";
        // As in the entry form, a status other than 200 is an error even when the body reports
        // success.
        QTest::newRow("status 201") << 201 << QByteArray(R"({"success":true})") << false
                                    << R"(Erreur serveur (201): {"success":true})";
        QTest::newRow("not JSON") << 200 << QByteArray("oops") << false
                                  << "Une erreur inattendue est survenue: *";
        QTest::newRow("success missing")
            << 200 << QByteArray(R"({"message":"ok"})") << false << "Une erreur inattendue est survenue: *";
        QTest::newRow("success missing, exact")
            << 200 << QByteArray(R"({"message":"ok"})") << false
            << "Une erreur inattendue est survenue: la réponse ne dit pas si la modification a réussi.";
        // A refusal that says nothing is still a refusal, told in the general words.
        QTest::newRow("refused without message") << 200 << QByteArray(R"({"success":false})") << false
                                                 << "Erreur: Une erreur inconnue est survenue.";
        // The line broke once the change had gone out: it may have been stored.
        QTest::newRow("dropped connection") << 0 << QByteArray() << true << core::droppedWriteText();
    }

    void changeFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, message);
        TestEnv env;
        env.server().scriptNext(kChange, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        bool updated = false;
        FormScreen screen(new members::ModificationDesFidelesPage(bethelMember(), [&] { updated = true; }),
                          false);
        // An edit that differs from the loaded member, so the check at the end can tell text that
        // was kept from text that was loaded again.
        screen.field(QStringLiteral("nomField"))->setText(QStringLiteral("YAO-KOFFI"));
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        core::ui::SnackbarHost* host = core::ui::SnackbarHost::of(screen.home);
        QTRY_VERIFY(host->isShowing());
        if (message.endsWith(QLatin1Char('*')))
            QVERIFY2(host->currentMessage().startsWith(message.chopped(1)),
                     qPrintable(host->currentMessage()));
        else
            QCOMPARE(host->currentMessage(), message);
        QCOMPARE(members::testing::snackbarColour(screen.home), 0xFFF44336u);
        // After a failure the list must not reload, the form must stay open with the edit in it,
        // and the save button must work again for another try.
        QVERIFY(!updated);
        QVERIFY(!screen.closedWith.has_value());
        QCOMPARE(screen.field(QStringLiteral("nomField"))->text(), QStringLiteral("YAO-KOFFI"));
        QVERIFY(screen.save()->isEnabled());
    }

    // A refused change in an 800x600 window, the form sized as the member list opens it and its save
    // reached by Tab at the end of the fields: the heading, the close button and the save button,
    // the focus back on it, stay wholly in view once the form has made room for the snackbar.
    void changeRefusedKeepsTheHeadingInView()
    {
        TestEnv env;
        env.server().scriptNext(
            kChange, ScriptedReply::respond(200, R"({"success":false,"message":"Fidèle introuvable."})"));
        // Uses the driver directly and not FormScreen, as the small window and the form's size
        // limits have to be set before the dialog is shown.
        PageDriver driver(new QWidget, {800, 600});
        auto* form = new members::ModificationDesFidelesPage(bethelMember(), [] {});
        form->setMaximumWidth(700);
        // Nine tenths of the window, but never under 200: for a height of 600 this gives max(200,
        // 540) = 540. Keep it in step with the size the member list uses, or the test no longer
        // shows what users get.
        form->setMaximumHeight(qMax(200, int(driver.window()->height() * 0.9)));
        core::ui::DialogOptions options;
        options.barrierDismissible = false;
        core::ui::OverlayDialog::show(driver.top(), form, options);
        PageDriver::settle();
        // Reached by Tab from the last field, as a person at the keyboard does.
        auto* save = form->findChild<QPushButton*>(QStringLiteral("saveButton"));
        QComboBox* baptise =
            form->findChild<QWidget*>(QStringLiteral("baptiseField"))->findChild<QComboBox*>();
        // baptiseField is the last field before the save button, so a single Tab must land on it.
        // The focus check below also guards this tab order.
        baptise->setFocus(Qt::TabFocusReason);
        QTest::keyClick(baptise, Qt::Key_Tab);
        PageDriver::settle();
        QCOMPARE(QApplication::focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Return);
        core::ui::SnackbarHost* host = core::ui::SnackbarHost::of(driver.top());
        QTRY_VERIFY(host->isShowing());
        // The snackbar is already showing, but the form may still be making room for it; measuring
        // before that ends would test a layout in between.
        PageDriver::settle();
        for (const QString& name :
             {QStringLiteral("formTitle"), QStringLiteral("closeButton"), QStringLiteral("saveButton")}) {
            auto* widget = form->findChild<QWidget*>(name);
            // The widget's full rectangle in window coordinates. The part really shown must equal
            // it, so nothing is clipped by a scrolling parent, and it must also lie within the
            // window.
            const QRect whole(widget->mapTo(driver.window(), QPoint(0, 0)), widget->size());
            QVERIFY2(shownRect(widget) == whole && driver.window()->rect().contains(whole),
                     qPrintable(describeWidget(widget)));
        }
        QCOMPARE(QApplication::focusWidget(), save);
    }

    void changeChecksThePhone()
    {
        TestEnv env;
        FideleData fidele = bethelMember();
        // Seven digits are refused, while the eight of "07 12 34 56" are accepted by the other
        // tests, blanks included.
        fidele.telephone = QStringLiteral("0712345");
        FormScreen screen(new members::ModificationDesFidelesPage(fidele, [] {}), false);
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QCOMPARE(screen.error(QStringLiteral("telephoneField")),
                 QStringLiteral("Veuillez entrer un numéro de téléphone valide (ex: +225...)."));
        // An empty phone gets a message of its own, so the form tells a missing number from a
        // wrong one. In the entry form an empty phone is accepted.
        screen.field(QStringLiteral("telephoneField"))->setText(QString());
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QCOMPARE(screen.error(QStringLiteral("telephoneField")),
                 QStringLiteral("Le numéro de téléphone est requis."));
        QCOMPARE(env.requestsStarted(), 0);
        QVERIFY(!env.server().lastRequest(kChange));
    }

    // A member is never sent without its church: the form says so instead.
    void changeWithoutAChurchIsRefused()
    {
        TestEnv env;
        FideleData fidele = bethelMember();
        // The church is optional in the data, and an empty optional shows as an empty field. The
        // rest of the member is valid, so nothing else can hold the save back.
        fidele.egliseLocale.reset();
        FormScreen screen(new members::ModificationDesFidelesPage(fidele, [] {}), false);
        QCOMPARE(screen.field(QStringLiteral("egliseField"))->text(), QString());
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QVERIFY(waitForSnackbar(screen.home,
                                QStringLiteral("Impossible de récupérer le nom de l'église locale. Veuillez "
                                               "vous reconnecter.")));
        QCOMPARE(env.requestsStarted(), 0);
        QVERIFY(!env.server().lastRequest(kChange));
    }

    // A bare file name is fetched from fidele/, as the list shows it; no photo, no request.
    void storedPhoto_data()
    {
        // The path the server should see, or a null string when no request at all is expected.
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("requested");
        // The blank must survive the round trip: it is part of the file name and appears again in
        // the path the server records.
        QTest::newRow("file name") << "p 1.png"
                                   << "/taviro/fidele/p 1.png";
        // A null string becomes an empty optional in the test, while the "" of the next row
        // becomes an optional that holds an empty text. Both must lead to no request.
        QTest::newRow("no photo") << QString() << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void storedPhoto()
    {
        QFETCH(QString, photo);
        QFETCH(QString, requested);
        TestEnv env;
        env.server().scriptNext(QStringLiteral("fidele/p 1.png"),
                                ScriptedReply::respond(200, pngBytes(30), "image/png"));
        FideleData fidele = bethelMember();
        fidele.photo = photo.isNull() ? std::nullopt : std::optional<QString>(photo);
        auto* form = new members::ModificationDesFidelesPage(fidele, [] {});
        FormScreen screen(form, false);
        if (requested.isNull()) {
            QCOMPARE(env.requestsStarted(), 0);
            QVERIFY(env.server().requests().isEmpty());
            QVERIFY(screen.form->findChild<members::PhotoCircle*>()->image().isNull());
        } else {
            // Waits for the form to report the stored photo, since the picture arrives over the
            // network after the form has opened. Only then are the path and the preview looked at.
            QTRY_VERIFY(form->hasStoredPhoto());
            QCOMPARE(env.server().requests().first().path, requested);
            QVERIFY(!screen.form->findChild<members::PhotoCircle*>()->image().isNull());
        }
    }

    void changeSendsAPickedPhoto()
    {
        TestEnv env;
        env.server().scriptNext(kChange, ScriptedReply::respond(200, R"({"success":true,"message":"ok"})"));
        QTemporaryDir dir;
        const QByteArray png = pngBytes(12);
        ScopedImagePicker picker;
        picker.nextPath = writeFile(dir, QStringLiteral("nouvelle.png"), png);
        FormScreen screen(new members::ModificationDesFidelesPage(bethelMember(), [] {}), false);
        QTest::mouseClick(screen.form->findChild<QToolButton*>(QStringLiteral("cameraButton")),
                          Qt::LeftButton);
        // The save must wait for the preview, as a click before the pick has finished could send
        // the change without the photo.
        QTRY_VERIFY(!screen.form->findChild<members::PhotoCircle*>()->image().isNull());
        QTest::mouseClick(screen.save(), Qt::LeftButton);
        QTRY_VERIFY(env.server().lastRequest(kChange));
        // Taken as a copy, so it does not depend on how long the object returned by lastRequest
        // lives.
        const standin::RecordedPart photo = env.server().lastRequest(kChange)->parts.last();
        QCOMPARE(photo.name, QStringLiteral("photo"));
        QCOMPARE(photo.fileName, QStringLiteral("nouvelle.png"));
        QCOMPARE(photo.contentType, QStringLiteral("application/octet-stream"));
        QCOMPARE(photo.content, png);
    }

    void changePickFailureIsASnackbar()
    {
        TestEnv env;
        ScopedImagePicker picker;
        picker.nextPath = QStringLiteral("/nulle/part/x.jpg");
        FormScreen screen(new members::ModificationDesFidelesPage(bethelMember(), [] {}), false);
        QTest::mouseClick(screen.form->findChild<QToolButton*>(QStringLiteral("cameraButton")),
                          Qt::LeftButton);
        core::ui::SnackbarHost* host = core::ui::SnackbarHost::of(screen.home);
        QTRY_VERIFY(host->isShowing());
        // A file that cannot be read carries the word "Exception:" in its message, whereas a file
        // refused for its format does not, see changePhotoRefusedAtPick. The entry form makes the
        // same distinction in its dialog.
        QVERIFY(host->currentMessage().startsWith(QStringLiteral(
            "Erreur de sélection d'image: Exception: Impossible de lire le fichier /nulle/part/x.jpg")));
        QCOMPARE(members::testing::snackbarColour(screen.home), 0xFFF44336u);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(MembersFormsTest)
#include "tst_members_forms.moc"
