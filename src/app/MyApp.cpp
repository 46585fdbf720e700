/*
 * Sets up the application object, then builds the main window. prepare has to run before build, so
 * that the locale, the Qt translations and the theme are in place when the first widgets are
 * created.
 */
#include "app/MyApp.h"

#include "app/MainWindow.h"
#include "app/SplashScreen.h"

#include "core/ui/Theme.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void MyApp::prepare(QApplication& application)
{
    application.setApplicationName(QStringLiteral("TAVIRO"));
    application.setApplicationDisplayName(QStringLiteral("TAVIRO"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Qt's own texts (dialog buttons, print and file dialogs, calendars) in French, whatever the
    // system's language.
    auto* translator = new QTranslator(&application);
    // If no catalogue loads, nothing is installed and Qt's texts keep their built-in wording.
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    core::theme::applyApplicationTheme();
}

MainWindow* MyApp::build()
{
    auto* window = new MainWindow(new SplashScreen);
    window->applyWindowOptions();
    return window;
}

} // namespace app
