/*
 * Builds JSON bodies for members and reads back what a window or a PDF shows. The three PDF
 * helpers go through runOnPdf, which writes the bytes to a temporary file, runs a command-line
 * tool on it and returns its standard output. When the file can't be opened or the tool doesn't
 * finish, the result is empty text and no error is raised, so a caller finds missing words.
 */
#include "members/MembersFixture.h"

#include "core/ui/SnackbarHost.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

namespace members::testing {

QJsonObject member(const QString& id, const QString& nom, const QString& prenom)
{
    QJsonObject object;
    // A null text leaves its key out, while an empty but non-null one is written as "", which lets
    // a test tell an absent field from a blank one.
    if (!id.isNull())
        object.insert(QStringLiteral("ID_FIDELE"), id);
    if (!nom.isNull())
        object.insert(QStringLiteral("nom"), nom);
    if (!prenom.isNull())
        object.insert(QStringLiteral("prenom"), prenom);
    object.insert(QStringLiteral("eglise_locale"), kChurch);
    return object;
}

QByteArray memberList(const QList<QJsonObject>& members)
{
    QJsonArray array;
    for (const QJsonObject& m : members)
        array.append(m);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

unsigned snackbarColour(const QWidget* anyWidgetOfWindow)
{
    core::ui::SnackbarHost* host = core::ui::SnackbarHost::of(anyWidgetOfWindow);
    // 0 stands for a window without a host; an opaque colour can't equal it, as its alpha byte is
    // 255.
    return host ? host->currentBackground().rgba() : 0;
}

namespace {

// Runs a PDF command-line tool on the document written to a temporary file; `after` follows the file's name.
QString runOnPdf(const QString& program, const QStringList& arguments, const QByteArray& pdf,
                 const QStringList& after = {})
{
    QTemporaryFile file;
    file.setFileTemplate(QDir::tempPath() + QStringLiteral("/taviro-XXXXXX.pdf"));
    if (!file.open())
        return {};
    file.write(pdf);
    // The tool opens the file by name from another process, so the buffered bytes must have left
    // this one first.
    file.flush();
    QProcess process;
    process.start(program, QStringList(arguments) << file.fileName() << after);
    // Failing to start and running past 60 seconds both end here. The process is destroyed before
    // the file, as it was declared later.
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfText(const QByteArray& pdf)
{
    // The closing "-" sends the text to standard output, where runOnPdf reads it.
    return runOnPdf(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, pdf, {QStringLiteral("-")});
}

QList<PdfWord> pdfWords(const QByteArray& pdf)
{
    const QString html = runOnPdf(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                   QStringLiteral("-l"), QStringLiteral("1")},
                                  pdf, {QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Two corners make the box: xMin 10 and xMax 40 give a width of 30.
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QString pdfFonts(const QByteArray& pdf)
{
    return runOnPdf(QStringLiteral("pdffonts"), {}, pdf);
}

} // namespace members::testing
