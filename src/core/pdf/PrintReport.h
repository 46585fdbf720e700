#pragma once

#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QString>

#include <memory>

class QWidget;

namespace core::pdf {

// Hands `report` to the print dialog over the window of `parent`: the printer the user chooses gets
// the very pages a PDF of the report holds. `done` and `jobName` as for Printer::print; a missing
// report fails.
void printReport(QWidget* parent, std::shared_ptr<const Report> report, Printer::Done done,
                 const QString& jobName = QString());

} // namespace core::pdf
