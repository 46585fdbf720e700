#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QWidget>

namespace core::ui {
class Navigator;
}

namespace members::testing {

// The program's window as these pages need it: the route stack with the page, and the window's
// snackbar area above it (the same core pieces as the main window, without the rest of the program).
class TestWindow : public QWidget {
public:
    explicit TestWindow(QWidget* home);
    core::ui::Navigator* navigator() const { return m_navigator; }

private:
    core::ui::Navigator* m_navigator = nullptr;
};

inline const QString kChurch = QStringLiteral("Église Locale de Bethel");

// A member object as listeFideles.php writes it; only the given keys are present.
QJsonObject member(const QString& id, const QString& nom, const QString& prenom = QString());
// A JSON array of members, as a 200 body.
QByteArray memberList(const QList<QJsonObject>& members);

// A small PNG the test can send or serve.
QByteArray pngBytes(int side = 8, unsigned rgb = 0x2196F3);

// Waits until `text` is the snackbar on screen, passing over those shown before it.
bool waitForSnackbar(const QWidget* anyWidgetOfWindow, const QString& text, int timeoutMs = 5000);
// The colour of the snackbar on screen.
unsigned snackbarColour(const QWidget* anyWidgetOfWindow);

// The text of a PDF through pdftotext; pages are separated by form feeds.
QString pdfText(const QByteArray& pdf);
// `pdffonts` lines of a PDF.
QString pdfFonts(const QByteArray& pdf);

} // namespace members::testing
