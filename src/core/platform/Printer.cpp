/*
 * Prints a document by running its paint job on a device: the QPrinter set up in a QPrintDialog,
 * or in the test double a PDF writer over a memory buffer. Both report through `done` after their
 * box has closed, and a failure without a reason of its own gets the same general text.
 */
#include "core/platform/Printer.h"

#include "core/AppContext.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace core {

namespace {

QString failedPrintText()
{
    return QStringLiteral("L'impression n'a pas pu être lancée.");
}

} // namespace

Printer& printer()
{
    static DialogPrinter dialogPrinter;
    return app().printer ? *app().printer : dialogPrinter;
}

void DialogPrinter::print(QWidget* parent, PaintJob job, Done done, const QString& jobName)
{
    // The dialog keeps only a plain pointer to the printer. The callback's copy of the shared
    // pointer keeps it alive after this method returns, until the job has painted.
    auto printerDevice = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Named before the dialog opens: the dialog takes its file name from it.
    if (!jobName.isEmpty())
        printerDevice->setDocName(jobName);
    auto* dialog = new QPrintDialog(printerDevice.get(), parent ? parent->window() : nullptr);
    dialog->setWindowTitle(QStringLiteral("Imprimer"));
    openSystemBox(dialog, parent, [printerDevice, job = std::move(job), done = std::move(done)](int result) {
        if (result != QDialog::Accepted) {
            if (done)
                done(Outcome::Cancelled, QString());
            return;
        }
        QString error;
        // An empty job counts as a failure, as does one returning false; `error` then holds its
        // reason, if it gave one.
        const bool printed = job && job(*printerDevice, &error);
        if (done) {
            if (printed)
                done(Outcome::Printed, QString());
            else
                done(Outcome::Failed, error.isEmpty() ? failedPrintText() : error);
        }
    });
}

void FakePrinter::print(QWidget* parent, PaintJob job, Done done, const QString& jobName)
{
    ++dialogs;
    lastJobName = jobName;
    const Outcome outcome = nextOutcome;
    QString error;
    bool printed = false;
    // The job paints here, inside the call, and only its result waits for the answer. For the
    // other outcomes it is not run and lastPdf keeps its earlier bytes.
    if (outcome == Outcome::Printed) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The inner scope destroys the writer before the buffer is read, so lastPdf gets all
            // it wrote.
            QPdfWriter writer(&buffer);
            printed = job && job(writer, &error);
        }
        lastPdf = buffer.data();
    }
    // The real dialog answers after it has closed, never inside this call.
    openOver(parent, [outcome, printed, error, done = std::move(done)] {
        if (!done)
            return;
        // A preset Printed still ends as Failed when the job returned false, with the job's own
        // reason.
        if (outcome == Outcome::Cancelled)
            done(Outcome::Cancelled, QString());
        else if (outcome == Outcome::Printed && printed)
            done(Outcome::Printed, QString());
        else
            done(Outcome::Failed, error.isEmpty() ? failedPrintText() : error);
    });
}

} // namespace core
