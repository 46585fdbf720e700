#include "catalogue/SystemBoxes.h"

#include "core/AppContext.h"
#include "core/platform/FilePicker.h"
#include "core/platform/ImagePicker.h"
#include "core/platform/Printer.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/WindowLayers.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace catalogue {

namespace {

constexpr int kBoxOpensMs = 60000;
constexpr int kOpensAfterMs = 3000;

// The buttons that open the print box, or a box to pick a file or a photo, by their object name,
// text or accessible name; and those that only look so (remove a picture, see or save a document,
// the camera).
const QRegularExpression kOpensABox(QStringLiteral("imprim|print|pdf|photo|image|galerie|gallery|fichier"),
                                    QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kOpensNoBox(QStringLiteral("retir|suppr|voir|sauveg|télécharg|save|appareil|annul"),
                                     QRegularExpression::CaseInsensitiveOption);

QString said(const QAbstractButton* button)
{
    return button->objectName() + QLatin1Char(' ') + button->text() + QLatin1Char(' ') +
           button->accessibleName();
}

QString nameOf(const QAbstractButton* button)
{
    const QString text = button->text().simplified();
    if (!text.isEmpty())
        return text;
    return button->accessibleName().isEmpty() ? button->objectName() : button->accessibleName();
}

QList<QPointer<QAbstractButton>> openersIn(const QWidget* scope)
{
    QList<QPointer<QAbstractButton>> openers;
    QStringList seen;
    for (QAbstractButton* button : scope->findChildren<QAbstractButton*>()) {
        const QString words = said(button);
        if (!button->isVisible() || !button->isEnabled() || core::ui::layers::isOutOfReach(button) ||
            !kOpensABox.match(words).hasMatch() || kOpensNoBox.match(words).hasMatch() ||
            seen.contains(words))
            continue;
        seen.append(words);
        openers.append(button);
    }
    return openers;
}

// The program's test doubles of the system's boxes, held open while one lives, with nothing chosen
// when they close.
class HeldBoxes {
public:
    HeldBoxes()
        : m_printer(dynamic_cast<core::FakePrinter*>(core::app().printer)),
          m_files(dynamic_cast<core::FakeFilePicker*>(core::app().filePicker)),
          m_images(dynamic_cast<core::FakeImagePicker*>(core::app().imagePicker))
    {
        if (m_printer) {
            m_outcome = m_printer->nextOutcome;
            m_printer->nextOutcome = core::Printer::Outcome::Cancelled;
            m_printer->holdOpen = true;
        }
        if (m_files) {
            m_path = m_files->nextPath;
            m_files->nextPath.reset();
            m_files->holdOpen = true;
        }
        if (m_images) {
            m_image = m_images->nextPath;
            m_imageList = m_images->nextPaths;
            m_images->nextPath.reset();
            m_images->nextPaths.reset();
            m_images->holdOpen = true;
        }
    }
    ~HeldBoxes()
    {
        closeAll();
        if (m_printer) {
            m_printer->nextOutcome = m_outcome;
            m_printer->holdOpen = false;
        }
        if (m_files) {
            m_files->nextPath = m_path;
            m_files->holdOpen = false;
        }
        if (m_images) {
            m_images->nextPath = m_image;
            m_images->nextPaths = m_imageList;
            m_images->holdOpen = false;
        }
    }
    HeldBoxes(const HeldBoxes&) = delete;
    HeldBoxes& operator=(const HeldBoxes&) = delete;

    bool usable() const { return m_printer || m_files || m_images; }
    // The box that stands, by what it is; empty when none does.
    QString standing() const
    {
        if (m_printer && m_printer->isOpen())
            return QStringLiteral("print box");
        if (m_files && m_files->isOpen())
            return QStringLiteral("file box");
        if (m_images && m_images->isOpen())
            return QStringLiteral("photo box");
        return QString();
    }
    void closeAll()
    {
        for (core::FakeSystemBox* box :
             {static_cast<core::FakeSystemBox*>(m_printer), static_cast<core::FakeSystemBox*>(m_files),
              static_cast<core::FakeSystemBox*>(m_images)})
            while (box && box->closeHeld()) {
            }
    }

private:
    core::FakePrinter* m_printer;
    core::FakeFilePicker* m_files;
    core::FakeImagePicker* m_images;
    core::Printer::Outcome m_outcome = core::Printer::Outcome::Printed;
    std::optional<QString> m_path;
    std::optional<QString> m_image;
    std::optional<QStringList> m_imageList;
};

} // namespace

QList<ReachFault> reachedUnderSystemBoxes(TestEnv& env, QWidget* window, QWidget* root)
{
    QList<ReachFault> faults;
    HeldBoxes boxes;
    if (!boxes.usable())
        return faults;
    const QPointer<QWidget> held(root);
    for (const QPointer<QAbstractButton>& opener : openersIn(root)) {
        if (!held || !opener || !opener->isVisible() || !opener->isEnabled())
            continue;
        const QString name = nameOf(opener);
        const qsizetype dialogsBefore = core::ui::OverlayDialog::openDialogs(window).size();
        // What the button starts first (a list or a report read from the backend) has ended, and the
        // box, or a sheet that offers it, has had a moment to open.
        const auto waitForBox = [&] {
            env.waitUntilQuiet(kBoxOpensMs);
            [[maybe_unused]] const bool opened = QTest::qWaitFor(
                [&] {
                    return !boxes.standing().isEmpty() ||
                           core::ui::OverlayDialog::openDialogs(window).size() > dialogsBefore;
                },
                kOpensAfterMs);
            PageDriver::settle();
        };
        opener->click();
        waitForBox();
        // A sheet or an alert first, that offers the box among its choices.
        if (boxes.standing().isEmpty()) {
            const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
            if (dialogs.size() > dialogsBefore)
                for (const QPointer<QAbstractButton>& next : openersIn(dialogs.last()))
                    if (next && boxes.standing().isEmpty()) {
                        next->click();
                        waitForBox();
                    }
        }
        const QString box = boxes.standing();
        // The box has the keyboard, as the real one's window would: nothing in the window under it
        // has the focus to begin with.
        const QPointer<QWidget> focused = QApplication::focusWidget();
        if (!box.isEmpty() && focused)
            focused->clearFocus();
        if (!box.isEmpty())
            for (const ReachFault& fault : reachedUnderTheTop(window))
                faults.append({QStringLiteral("reach under the ") + box, name,
                               fault.control + QLatin1Char(' ') + fault.detail});
        boxes.closeAll();
        if (focused && focused->isVisible())
            focused->setFocus(Qt::OtherFocusReason);
        PageDriver::settle();
        const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
        for (qsizetype i = dialogs.size() - 1; i >= dialogsBefore; --i)
            dialogs.at(i)->finish();
        env.waitUntilQuiet(kBoxOpensMs);
        PageDriver::settle();
    }
    return faults;
}

} // namespace catalogue
