/*
 * Gathers what the youth tests share: a church name, scripted replies, a PNG file on disk, and
 * readers for PDF text and JSON request bodies.
 */
#pragma once

#include "StandinServer.h"
#include "support/Images.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Small helpers the youth tests share.
namespace youthtest {

// The accented capital and the blanks make the name exercise UTF-8 and percent encoding.
inline const QString kChurch = QStringLiteral("Église Locale de Bethel");

inline standin::ScriptedReply reply(int status, const QByteArray& body)
{
    return standin::ScriptedReply::respond(status, body);
}

// A PNG file in `dir`.
inline QString pngFile(const QTemporaryDir& dir, const QString& name = QStringLiteral("portrait.png"))
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(pngBytes());
    return file.fileName();
}

// The text of a PDF through pdftotext, blanks simplified.
inline QString pdfText(const QByteArray& pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("r.pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    // Closing flushes the bytes to disk before the other process reads them.
    file.close();
    QProcess process;
    // The dash sends the text to standard output; if the program cannot start, the result is
    // empty.
    process.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

inline QJsonObject jsonBody(const standin::RecordedRequest& request)
{
    // A body that is no JSON object gives an empty object.
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace youthtest
