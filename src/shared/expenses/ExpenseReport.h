#pragma once

#include "shared/expenses/Expense.h"

#include "core/format/Money.h"
#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QDate>
#include <QList>

#include <optional>

class QWidget;

namespace shared {

// The expense list report: A4 portrait, the title, the period and a divider on top of every page,
// "Page n sur N" under it, the table of the expenses and the total the list was given.
core::pdf::Report buildDepenseReport(const QList<Depense>& depenses, const std::optional<QDate>& debut,
                                     const std::optional<QDate>& fin, core::format::Money total);
// "Période: dd/MM/yyyy - dd/MM/yyyy" ("Début" / "Fin" for an unset bound); empty when neither is set.
QString depensePeriodLine(const std::optional<QDate>& debut, const std::optional<QDate>& fin);
void printDepenseReport(QWidget* anyWidget, const core::pdf::Report& report, core::Printer::Done done);

} // namespace shared
