/*
 * Prints a report through a callback that shares its ownership, so the report stays alive until
 * the printer paints it.
 */
#include "core/pdf/PrintReport.h"

#include <QPagedPaintDevice>

namespace core::pdf {

void printReport(QWidget* parent, std::shared_ptr<const Report> report, Printer::Done done,
                 const QString& jobName)
{
    printer().print(
        parent,
        [report = std::move(report)](QPagedPaintDevice& device, QString* error) {
            return report && report->paint(device, error);
        },
        std::move(done), jobName);
}

} // namespace core::pdf
