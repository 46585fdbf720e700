#pragma once

#include "core/platform/SystemBox.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace core {

// The system print dialog. A document is handed over as the code that paints it, so that the
// very painting that writes a PDF file also feeds the printer the user chose.
class Printer {
public:
    enum class Outcome { Printed, Cancelled, Failed };
    // Paints the whole document onto `device`; false (with a reason) when it could not.
    using PaintJob = std::function<bool(QPagedPaintDevice& device, QString* error)>;
    using Done = std::function<void(Outcome outcome, const QString& error)>;

    virtual ~Printer() = default;
    // Opens the print dialog over the window of `parent`; once the user confirms, `job` paints onto
    // the printer the dialog returns. `done` runs once, after the dialog has closed. A `jobName` names
    // the job from the start (the dialog offers it as the file name of a PDF); without one the dialog
    // keeps its own.
    virtual void print(QWidget* parent, PaintJob job, Done done, const QString& jobName = QString()) = 0;
};

// QPrintDialog, opened without a nested event loop; the window under it is out of reach meanwhile.
class DialogPrinter : public Printer {
public:
    void print(QWidget* parent, PaintJob job, Done done, const QString& jobName = QString()) override;
};

// Answers as a test tells it: "printing" paints onto a PDF kept in memory. Its dialog stands over
// the window from the call until it answers (or until the test closes it, while held open).
class FakePrinter : public Printer, public FakeSystemBox {
public:
    void print(QWidget* parent, PaintJob job, Done done, const QString& jobName = QString()) override;

    Outcome nextOutcome = Outcome::Printed;
    int dialogs = 0;     // how many times the dialog was opened
    QString lastJobName; // the name the last dialog was given
    QByteArray lastPdf;  // what the last confirmed job painted
};

// The printer the program uses: the print dialog, unless core::app() names another.
Printer& printer();

} // namespace core
