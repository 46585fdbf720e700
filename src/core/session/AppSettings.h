#pragma once

#include <QString>
#include <QUrl>

namespace core {

// The settings file ~/.config/Ulmaro/taviro.ini. The program reads it and never writes it;
// a missing file or key means the default.
class AppSettings {
public:
    static QUrl backendRoot();      // backend/root, default http://127.0.0.1:8080/taviro/ (ends with "/")
    static QString viewerHost();    // viewer/host, default empty
    static QString accessToken();   // backend/accessToken, default empty
    static QString defaultChurch(); // announcements/defaultChurch, default empty

    // The settings file's path, and the same with the home folder written "~".
    static QString fileName();
    static QString displayPath();
    // What the login says, from the start, when the backend root is refused (see BackendClient).
    static QString refusedRootText(const QUrl& root);
};

// `path` with the home folder written "~", as a person would name it.
QString homeWrittenShort(const QString& path);

} // namespace core
