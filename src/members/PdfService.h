#pragma once

#include "members/FideleData.h"

#include "core/backend/Json.h"
#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace members {

// A screen colour as the report takes it: each 8-bit channel of the ARGB value divided by 255.
struct ColorX {
    static QColor toPdfColor(quint32 argb);
};

// The member list as a document: the report that paints it (for the printer) and its PDF bytes.
struct FidelesPdf {
    std::shared_ptr<const core::pdf::Report> report;
    QByteArray bytes;
};

// The printable member list: an A4 document titled "Liste des fidèles", one row per member with
// its photo, printed through the print dialog or saved in the Downloads folder.
class PdfService {
public:
    using Generated =
        std::function<void(const std::optional<FidelesPdf>& pdf, const std::optional<core::AppError>& error)>;

    // Downloads the photos one after the other, then builds the document. `done` runs once, while
    // `context` lives; an error when the fonts cannot be read or the document cannot be built.
    static void generateFidelesPdf(const QList<FideleData>& members, QObject* context, Generated done);

    // The document of `members`, with the photos found for their photo values.
    static std::shared_ptr<core::pdf::Report> fidelesReport(const QList<FideleData>& members,
                                                            const QHash<QString, QImage>& photos);

    // Opens the print dialog; the chosen printer gets the same pages as the PDF.
    static void printPdf(QWidget* parent, const FidelesPdf& pdf, core::Printer::Done done);

    // Writes the bytes to liste_fideles.pdf in the Downloads folder, replacing any earlier file,
    // and returns its path. Throws core::AppError when there is no such folder or the file
    // cannot be written.
    static QString savePdf(const QByteArray& bytes);

    static constexpr char kFileName[] = "liste_fideles.pdf";
};

} // namespace members
