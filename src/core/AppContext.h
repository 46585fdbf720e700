#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class QWidget;

namespace core {

class BackendClient;
class SessionStore;
class ConnectivityMonitor;
class UrlLauncher;
class Printer;
class ImagePicker;
class FilePicker;
class Camera;

// The services every page reaches: set once by main(), or by a test fixture.
struct AppContext {
    BackendClient* backend = nullptr;
    SessionStore* session = nullptr;
    ConnectivityMonitor* connectivity = nullptr;
    UrlLauncher* urlLauncher = nullptr;
    // Left null, the platform's own print dialog and file dialog serve.
    Printer* printer = nullptr;
    ImagePicker* imagePicker = nullptr;
    FilePicker* filePicker = nullptr;
    Camera* camera = nullptr;
    // The workspace of an administrator type after login, or null for a type the program does not know.
    std::function<QWidget*(const QString& typeAdmin)> shellForAdminType;
    // Ends the process; tests replace it to survive a logout.
    std::function<void(int code)> exitProcess;
};

AppContext& app();

inline void exitProcess(int code)
{
    if (app().exitProcess)
        app().exitProcess(code);
    else
        QCoreApplication::exit(code);
}

} // namespace core
