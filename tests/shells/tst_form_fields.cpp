// Every form's multi-line text and every date and time field of the program, driven by the keyboard
// and the mouse as a person does: the same rules hold on each page of both families and of the
// national shell.

#include "committee/EnregistrerReunionPage.h"
#include "committee/ListeReunionsDovuduzScreen.h"
#include "committee/MembreComiteForms.h"
#include "committee/ModifierResumeCulte.h"
#include "committee/NouveauResumeCulte.h"
#include "committee/PublicationAnnonceDialog.h"
#include "core/ui/ControlKind.h"
#include "core/ui/DatePicker.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Theme.h"
#include "core/ui/TimePicker.h"
#include "finances/AjouterCollecteSpecialeScreen.h"
#include "finances/BilanGeneralTabbedScreen.h"
#include "finances/EnregistrementDimesOffrandesContent.h"
#include "finances/ListeCasSocialDovuduzScreen.h"
#include "finances/ListeCollectesSpecialesScreen.h"
#include "finances/ListeDepensesScreen.h"
#include "finances/ListeDimesOfrandes.h"
#include "finances/ListeDonsScreen.h"
#include "finances/SaisieCasSocialDialog.h"
#include "finances/SaisieDepenseScreen.h"
#include "finances/SaisieDonsScreen.h"
#include "members/ListeVisiteursDovuduzScreen.h"
#include "members/SaisieDesCellulesPage.h"
#include "members/SaisieFidelePage.h"
#include "members/SaisieVisiteurDialog.h"
#include "national/ListeEffectifsScreenBN.h"
#include "youth/EnregistrerReunionPage.h"
#include "youth/FichePresenceScreen.h"
#include "youth/ListeActivitesJeunesseScreen.h"
#include "youth/ListeCasSocialDovuduzScreenYULMARO.h"
#include "youth/ListeDepensesScreenYULMARO.h"
#include "youth/ListeFichesPresenceScreen.h"
#include "youth/ListeReunionsDovuduzScreenYULMARO.h"
#include "youth/PublicationAnnonceDialogYULMARO.h"
#include "youth/SaisieActiviteScreen.h"
#include "youth/SaisieCasSocialDialogYULMARO.h"
#include "youth/SaisieCotisationJeuneScreen.h"
#include "youth/SaisieDepenseScreenYULMARO.h"
#include "youth/SaisieProgrammeJeunessePage.h"
#include "youth/SaisieTypeCotisationScreenYULMARODovuduz.h"

#include "support/FamilyPages.h"
#include "support/FieldLook.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

// Other: a picker of the page's own (a year, a person from a list).
enum class Picker { Date, Time, Other };

// The pages that hold date or time fields and multi-line texts, by the name a row gives them.
QWidget* makePage(const QString& name)
{
    const auto changedSummary = []() -> QWidget* {
        committee::ResumeCulte resume;
        resume.ID_RESUME_CULTE = 7;
        resume.date_culte = QDate(2024, 3, 10);
        resume.resumer = QStringLiteral("Culte");
        return new committee::ModifierResumeCulte(resume);
    };
    const QList<std::pair<const char*, std::function<QWidget*()>>> pages{
        {"meeting list (local)", [] { return new committee::ListeReunionsDovuduzScreen; }},
        {"meeting list (youth)", [] { return new youth::ListeReunionsDovuduzScreenYULMARO; }},
        {"meeting entry (local)", [] { return new committee::EnregistrerReunionPage([] {}); }},
        {"meeting entry (youth)", [] { return new youth::EnregistrerReunionPage([] {}); }},
        {"social cases (local)", [] { return new finances::ListeCasSocialDovuduzScreen; }},
        {"social cases (youth)", [] { return new youth::ListeCasSocialDovuduzScreenYULMARO; }},
        {"social case entry (local)", [] { return new finances::SaisieCasSocialDialog([] {}); }},
        {"social case entry (youth)", [] { return new youth::SaisieCasSocialDialogYULMARO([] {}); }},
        {"expense entry (local)", [] { return new finances::SaisieDepenseScreen; }},
        {"expense entry (youth)", [] { return new youth::SaisieDepenseScreenYULMARO; }},
        {"expenses (local)", [] { return new finances::ListeDepensesScreen; }},
        {"expenses (youth)", [] { return new youth::ListeDepensesScreenYULMARO; }},
        {"announcement (local)", [] { return new committee::PublicationAnnonceDialog; }},
        {"announcement (youth)", [] { return new youth::PublicationAnnonceDialogYULMARO; }},
        {"new service summary", [] { return new committee::NouveauResumeCulte; }},
        {"national head counts", [] { return new national::ListeEffectifsScreenBN; }},
        {"tithes entry", [] { return new finances::EnregistrementDimesOffrandesContent; }},
        {"tithes", [] { return new finances::ListeDimesOfrandes; }},
        {"gift entry", [] { return new finances::SaisieDonsScreen; }},
        {"gifts", [] { return new finances::ListeDonsScreen; }},
        {"collection entry", [] { return new finances::AjouterCollecteSpecialeScreen; }},
        {"collections", [] { return new finances::ListeCollectesSpecialesScreen; }},
        {"balance", [] { return new finances::BilanGeneralTabbedScreen; }},
        {"visitors", [] { return new members::ListeVisiteursDovuduzScreen; }},
        {"visitor entry", [] { return new members::SaisieVisiteurDialog([] {}); }},
        {"youth activities",
         [] { return new youth::ListeActivitesJeunesseScreen(QStringLiteral("YULMARO")); }},
        {"youth activity entry",
         [] { return new youth::SaisieActiviteScreen(QStringLiteral("YULMARO"), [] {}); }},
        {"youth programme entry",
         [] { return new youth::SaisieProgrammeJeunessePage(QStringLiteral("YULMARO"), [] {}); }},
        {"attendance sheets", [] { return new youth::ListeFichesPresenceScreen; }},
        {"attendance", [] { return new youth::FichePresenceScreen; }},
        {"dues entry",
         [] { return new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kFamilyChurch)); }},
        {"youth dues entry",
         [] { return new youth::SaisieCotisationJeuneScreen(core::SessionChurch::named(kFamilyChurch)); }},
        {"youth due type entry", [] { return new youth::SaisieTypeCotisationScreenYULMARODovuduz; }},
        {"service summary change", changedSummary},
        {"cell entry",
         [] { return new members::SaisieDesCellulesPage(core::SessionChurch::named(kFamilyChurch), [] {}); }},
        {"member entry",
         [] { return new members::SaisieFidelePage(core::SessionChurch::named(kFamilyChurch)); }},
        {"committee member entry", [] { return new committee::NouveauMembreComite; }},
    };
    for (const auto& [named, make] : pages)
        if (name == QLatin1String(named))
            return make();
    return nullptr;
}

// The list a page's own picker offers, where the page reads one: the youth picker needs two youths
// to move from the first to another.
void scriptPickerLists(TestEnv& env, const QString& page)
{
    if (page != QLatin1String("youth dues entry"))
        return;
    env.server().scriptNext(QStringLiteral("YULMARO/lister_jeunes_yulmaro.php"),
                            standin::ScriptedReply::respond(
                                200,
                                R"({"success":true,"jeunes":[)"
                                R"({"ID_JEUNE":11,"nom":"Kouassi","prenom":"Ange","eglise_locale":"E"},)"
                                R"({"ID_JEUNE":13,"nom":"Bakou","prenom":"Esther","eglise_locale":"E"}]})"));
}

// The line edit of the field of that name: the field itself, or the one it holds.
QLineEdit* lineOf(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    return field ? field->findChild<QLineEdit*>() : nullptr;
}

// Clicks the calendar or clock icon of a field: the icon button inside its line, else the icon
// beside the line in the field's box, else the place where the field draws it, before the line.
void clickIcon(QWidget* field, QLineEdit* edit)
{
    for (QToolButton* button : edit->findChildren<QToolButton*>()) {
        if (button->isVisible() && button->accessibleName().startsWith(QStringLiteral("Choisir"))) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    for (QLabel* label : field->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->pixmap().isNull()) {
            QTest::mouseClick(label, Qt::LeftButton);
            return;
        }
    }
    QWidget* face = edit->parentWidget();
    const QRect line = edit->geometry();
    const QPoint icon = line.left() > 24 ? QPoint(line.left() - 14, line.center().y())
                                         : QPoint(line.right() + 14, line.center().y());
    QTest::mouseClick(face, Qt::LeftButton, Qt::NoModifier, icon);
}

bool pickerShown(const PageDriver& driver, Picker picker)
{
    core::ui::OverlayDialog* dialog = driver.dialog();
    if (!dialog)
        return false;
    QWidget* content = dialog->content();
    if (picker == Picker::Other)
        return true;
    if (picker == Picker::Time)
        return qobject_cast<core::ui::TimePicker*>(content) != nullptr;
    return qobject_cast<core::ui::DatePicker*>(content) || qobject_cast<core::ui::WheelDatePicker*>(content);
}

void closePicker(const PageDriver& driver)
{
    if (core::ui::OverlayDialog* dialog = driver.dialog())
        dialog->finish();
    QTRY_VERIFY(!driver.dialog());
    PageDriver::settle();
}

// Moves the open picker off the value it opened on by the keys alone: an arrow for a day or a time
// (the first that moves it; a wheel or a range may stop one), Tab for an entry of a list (past the
// entry of the value the field holds, `held`, where the list opens on its search).
void moveInPicker(const PageDriver& driver, Picker picker, const QString& held = QString())
{
    const QString start = PageDriver::pickerChoice(driver.window());
    const QList<Qt::Key> keys = picker == Picker::Other
                                    ? QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Tab}
                                    : QList<Qt::Key>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right};
    for (Qt::Key key : keys) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), key);
        PageDriver::settle();
        const QWidget* focus = QApplication::focusWidget();
        const bool onHeld = picker == Picker::Other && focus && !held.isEmpty() &&
                            !focus->accessibleName().isEmpty() && held.contains(focus->accessibleName());
        if (PageDriver::pickerChoice(driver.window()) != start && !onHeld)
            return;
    }
    QFAIL(qPrintable(QStringLiteral("no key moves the picker off ") + start));
}

// Return on what has the focus in the open picker picks it and closes the picker.
void pickByReturn(const PageDriver& driver)
{
    QVERIFY(driver.dialog());
    QVERIFY(QApplication::focusWidget());
    QVERIFY(driver.dialog()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    PageDriver::settle();
    QTRY_VERIFY(!driver.dialog());
}

void activate(PageDriver& driver)
{
    QApplication::setActiveWindow(driver.window());
    QVERIFY(QTest::qWaitForWindowActive(driver.window()));
}

} // namespace

class FormFieldsTest : public QObject {
    Q_OBJECT

private slots:
    // A date, time or page's own picker field opens its picker on a click on its text, a click on its
    // icon, and on Return or Space while it has the focus; the picker opens on the field's value, so
    // that Return at once keeps it.
    void pickerFieldsOpenOnEveryGesture_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("picker");
        const auto row = [](const char* page, const char* field, Picker picker) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(page), QLatin1String(field))))
                << QString::fromLatin1(page) << QString::fromLatin1(field) << int(picker);
        };
        for (const char* family : {"local", "youth"}) {
            const QString suffix = QStringLiteral(" (%1)").arg(QLatin1String(family));
            const auto named = [&](const char* page) { return QByteArray(page) + suffix.toLatin1(); };
            row(named("meeting list").constData(), "dateDebutField", Picker::Date);
            row(named("meeting list").constData(), "dateFinField", Picker::Date);
            row(named("meeting entry").constData(), "dateField", Picker::Date);
            row(named("meeting entry").constData(), "heureDebutField", Picker::Time);
            row(named("meeting entry").constData(), "heureFinField", Picker::Time);
            row(named("social cases").constData(), "dateDebutField", Picker::Date);
            row(named("social cases").constData(), "dateFinField", Picker::Date);
            row(named("social case entry").constData(), "dateField", Picker::Date);
            row(named("expense entry").constData(), "dateField", Picker::Date);
            row(named("expenses").constData(), "dateDebutField", Picker::Date);
            row(named("expenses").constData(), "dateFinField", Picker::Date);
        }
        row("new service summary", "dateField", Picker::Date);
        row("service summary change", "dateField", Picker::Date);
        row("national head counts", "dateField", Picker::Date);
        row("tithes entry", "dateField", Picker::Date);
        row("tithes", "duField", Picker::Date);
        row("tithes", "auField", Picker::Date);
        row("gift entry", "dateField", Picker::Date);
        row("gifts", "debutField", Picker::Date);
        row("gifts", "finField", Picker::Date);
        row("collection entry", "dateField", Picker::Date);
        row("collections", "startField", Picker::Date);
        row("collections", "endField", Picker::Date);
        row("balance", "dateDebutField", Picker::Date);
        row("balance", "dateFinField", Picker::Date);
        row("visitors", "dateDebutField", Picker::Date);
        row("visitors", "dateFinField", Picker::Date);
        row("visitor entry", "dateVisiteField", Picker::Date);
        row("youth activities", "startDateField", Picker::Date);
        row("youth activities", "endDateField", Picker::Date);
        row("youth activity entry", "dateField", Picker::Date);
        row("youth activity entry", "startTimeField", Picker::Time);
        row("youth activity entry", "endTimeField", Picker::Time);
        row("youth programme entry", "dateField", Picker::Date);
        row("youth programme entry", "startTimeField", Picker::Time);
        row("youth programme entry", "endTimeField", Picker::Time);
        row("attendance sheets", "startDateField", Picker::Date);
        row("attendance sheets", "endDateField", Picker::Date);
        row("attendance", "dateField", Picker::Date);
        row("dues entry", "dateField", Picker::Date);
        row("youth dues entry", "jeuneField", Picker::Other);
        row("youth due type entry", "anneeField", Picker::Other);
    }
    void pickerFieldsOpenOnEveryGesture()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(int, picker);
        TestEnv env;
        signInFamily(env, page.contains(QStringLiteral("youth")) ? QStringLiteral("YULMARO")
                                                                 : QStringLiteral("ULMARO"));
        scriptPickerLists(env, page);
        QWidget* built = makePage(page);
        QVERIFY2(built, qPrintable(page));
        PageDriver driver(built, {1400, 900});
        activate(driver);
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QWidget* shown = driver.find<QWidget>(field);
        QVERIFY2(shown, qPrintable(field));
        QLineEdit* edit = lineOf(shown);
        QVERIFY(edit);
        QVERIFY(edit->isVisible());

        for (const QString& gesture : {QStringLiteral("text"), QStringLiteral("icon"),
                                       QStringLiteral("return"), QStringLiteral("space")}) {
            edit->setFocus(Qt::TabFocusReason);
            QVERIFY2(edit->hasFocus(), qPrintable(gesture));
            if (gesture == QLatin1String("text"))
                QTest::mouseClick(edit, Qt::LeftButton);
            else if (gesture == QLatin1String("icon"))
                clickIcon(shown, edit);
            else if (gesture == QLatin1String("return"))
                QTest::keyClick(edit, Qt::Key_Return);
            else
                QTest::keyClick(edit, Qt::Key_Space);
            PageDriver::settle();
            QVERIFY2(pickerShown(driver, Picker(picker)), qPrintable(gesture));
            if (gesture != QLatin1String("return")) {
                closePicker(driver);
                continue;
            }
            // Opened by the keys, the picker is on the field's value: Return again keeps it (an
            // empty field takes what the picker starts on). Moved on by a key and picked, the new
            // value is the one the next opening starts on.
            auto* field = edit->findChild<core::ui::PickerField*>();
            QVERIFY(field);
            QSignalSpy dismissed(field, &core::ui::PickerField::dismissed);
            const QString shown = edit->text();
            pickByReturn(driver);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(dismissed.count(), 0);
            QVERIFY(!edit->text().isEmpty());
            if (!shown.isEmpty())
                QCOMPARE(edit->text(), shown);
            QVERIFY(env.waitUntilQuiet());
            const QString kept = edit->text();
            for (const bool move : {true, false}) {
                edit->setFocus(Qt::TabFocusReason);
                QTest::keyClick(edit, Qt::Key_Return);
                PageDriver::settle();
                QVERIFY(pickerShown(driver, Picker(picker)));
                if (move)
                    moveInPicker(driver, Picker(picker), edit->text());
                const QString before = edit->text();
                pickByReturn(driver);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(env.waitUntilQuiet());
                PageDriver::settle();
                // The picker gives the focus back to its field, whole, once the page has done what the
                // day asked of it (a list read again): the next key goes on from there.
                QVERIFY2(
                    QApplication::focusWidget() == edit,
                    qPrintable(QStringLiteral("the focus is on %1")
                                   .arg(QApplication::focusWidget()
                                            ? QString::fromLatin1(
                                                  QApplication::focusWidget()->metaObject()->className()) +
                                                  QLatin1Char(' ') + QApplication::focusWidget()->objectName()
                                            : QStringLiteral("nothing"))));
                if (move)
                    QVERIFY2(edit->text() != kept, qPrintable(edit->text()));
                else
                    QCOMPARE(edit->text(), before);
            }
            QCOMPARE(dismissed.count(), 0);
        }
    }

    // Each field of these pages a person types into or a picker fills draws that it has the focus
    // when Tab gives it, beyond its text cursor; and its text, selected, is plainly seen: a field
    // Tab fills with a selection never looks empty.
    void fieldsDrawTheirFocusAndSelection_data()
    {
        QTest::addColumn<QString>("page");
        for (const char* page : {"tithes", "gifts", "collections", "gift entry", "collection entry",
                                 "visitor entry", "cell entry", "member entry", "committee member entry"})
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    void fieldsDrawTheirFocusAndSelection()
    {
        QFETCH(QString, page);
        // The program's own colours, selection roles and focus rings, as it starts with them.
        core::theme::applyApplicationTheme();
        TestEnv env;
        signInFamily(env, QStringLiteral("ULMARO"));
        QWidget* built = makePage(page);
        QVERIFY2(built, qPrintable(page));
        PageDriver driver(built, {1400, 900});
        activate(driver);
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        const QList<QWidget*> fields = typingFields(driver.window());
        QVERIFY(!fields.isEmpty());
        QStringList faults;
        for (QWidget* field : fields) {
            const QString name = field->accessibleName().isEmpty() ? field->parentWidget()->objectName()
                                                                   : field->accessibleName();
            QString detail;
            if (!drawsItsFocus(field, &detail))
                faults.append(name + QStringLiteral(": ") + detail);
            if (!core::ui::isTextField(field))
                continue;
            if (const SelectionLook look = lookOfSelection(field); !look.plainlySeen())
                faults.append(name + QStringLiteral(": ") + look.describe());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // In a form's multi-line text, Return starts a line; Tab and Shift+Tab move the focus and never
    // put a tab into the text that is sent.
    void multiLineFieldsLeaveOnTab_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        for (const char* family : {"local", "youth"}) {
            const QByteArray suffix = QByteArray(" (") + family + ")";
            for (const char* page : {"meeting entry", "social case entry", "expense entry", "announcement"}) {
                const char* field = QByteArray(page) == "meeting entry"       ? "ordreDuJourField"
                                    : QByteArray(page) == "social case entry" ? "resumeField"
                                    : QByteArray(page) == "expense entry"     ? "commentaireField"
                                                                              : "descriptionField";
                const QByteArray name = QByteArray(page) + suffix;
                QTest::newRow((name + ": " + field).constData())
                    << QString::fromLatin1(name) << QString::fromLatin1(field);
            }
        }
        QTest::newRow("youth activity entry") << "youth activity entry"
                                              << "summaryField";
        QTest::newRow("new service summary") << "new service summary"
                                             << "resumeField";
        QTest::newRow("service summary change") << "service summary change"
                                                << "resumeField";
        QTest::newRow("gift entry") << "gift entry"
                                    << "commentaireField";
        QTest::newRow("collection entry") << "collection entry"
                                          << "commentaireField";
    }
    void multiLineFieldsLeaveOnTab()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        TestEnv env;
        signInFamily(env, page.contains(QStringLiteral("youth")) ? QStringLiteral("YULMARO")
                                                                 : QStringLiteral("ULMARO"));
        QWidget* built = makePage(page);
        QVERIFY2(built, qPrintable(page));
        PageDriver driver(built, {1400, 900});
        activate(driver);
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QWidget* named = driver.find<QWidget>(field);
        QVERIFY2(named, qPrintable(field));
        auto* text = qobject_cast<QPlainTextEdit*>(named);
        if (!text)
            text = named->findChild<QPlainTextEdit*>();
        QVERIFY(text);
        QVERIFY(text->isVisible());

        // A change form opens with the stored text, the cursor before it.
        const QString stored = text->toPlainText();
        text->setFocus(Qt::TabFocusReason);
        QVERIFY(text->hasFocus());
        QTest::keyClicks(text, QStringLiteral("Accueil"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("Priere"));
        QTest::keyClick(text, Qt::Key_Tab);
        QVERIFY(!text->hasFocus());
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(text->hasFocus());
        QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!text->hasFocus());
        QCOMPARE(text->toPlainText(), QStringLiteral("Accueil\nPriere") + stored);
    }
};

QTEST_MAIN(FormFieldsTest)
#include "tst_form_fields.moc"
