#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <QWidget>

#include "support/Images.h"
#include "support/PageDriver.h"

namespace members::testing {

inline const QString kChurch = QStringLiteral("Église Locale de Bethel");

// A member object as listeFideles.php writes it; only the given keys are present.
QJsonObject member(const QString& id, const QString& nom, const QString& prenom = QString());
// A JSON array of members, as a 200 body.
QByteArray memberList(const QList<QJsonObject>& members);

using ::waitForSnackbar;
// The colour of the snackbar on screen.
unsigned snackbarColour(const QWidget* anyWidgetOfWindow);

// The text of a PDF through pdftotext; pages are separated by form feeds.
QString pdfText(const QByteArray& pdf);
// The words of a PDF's first page where pdftotext finds them, in points from the page's top left.
struct PdfWord {
    QString text;
    QRectF box;
};
QList<PdfWord> pdfWords(const QByteArray& pdf);
// `pdffonts` lines of a PDF.
QString pdfFonts(const QByteArray& pdf);

} // namespace members::testing
