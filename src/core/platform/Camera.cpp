/*
 * Takes a photo through Qt Multimedia in an overlay dialog, or answers from preset values, and
 * hands a file path or an error to a callback. In the dialog, the cancel button, the capture's
 * signals and the camera's errors all store one shared answer and then close the overlay, whose
 * closing callback passes that answer on to the caller. Where no dialog is opened, the answer is
 * posted to the event loop instead.
 */
#include "core/platform/Camera.h"

#include "core/AppContext.h"
#include "core/ui/Controls.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QCamera>
#include <QDir>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <memory>

namespace core {

namespace {

// A zero timer runs `done` from the event loop, after takePhoto has returned, so callers get their
// answer asynchronously on this path too. `parent` is the timer's context: if it is destroyed
// first, `done` is not called. `path` and `error` are captured by value because the caller's
// references may be gone by then.
void answerLater(QWidget* parent, Camera::Done done, const std::optional<QString>& path, const QString& error)
{
    QTimer::singleShot(0, parent, [done = std::move(done), path, error] { done(path, error); });
}

} // namespace

bool MultimediaCamera::hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void MultimediaCamera::takePhoto(QWidget* parent, Done done)
{
    if (!hasCamera()) {
        answerLater(parent, std::move(done), std::nullopt, kNoCameraText);
        return;
    }
    namespace theme = core::theme;
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("cameraDialog"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#cameraDialog { background: white; border-radius: 16px; }"));
    card->setFixedSize(560, 480);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    auto* viewfinder = new QVideoWidget(card);
    column->addWidget(viewfinder, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = core::ui::linkButton(QStringLiteral("Annuler"), theme::font(theme::kPoppins, 14),
                                        theme::kGrey700, card);
    cancel->setObjectName(QStringLiteral("cameraCancel"));
    row->addWidget(cancel);
    auto* shoot =
        core::ui::linkButton(QStringLiteral("Prendre la photo"),
                             theme::font(theme::kPoppins, 14, QFont::Medium), theme::kPrimary, card);
    shoot->setObjectName(QStringLiteral("cameraShoot"));
    row->addWidget(shoot);
    column->addLayout(row);

    // Session, camera and capture are children of the card, so destroying the card also releases
    // the device.
    auto* session = new QMediaCaptureSession(card);
    auto* device = new QCamera(QMediaDevices::defaultVideoInput(), card);
    auto* capture = new QImageCapture(card);
    capture->setFileFormat(QImageCapture::JPEG);
    session->setCamera(device);
    session->setImageCapture(capture);
    session->setVideoOutput(viewfinder);
    device->start();

    // The answer goes out once, whichever way the dialog ends.
    auto answer = std::make_shared<std::optional<std::pair<std::optional<QString>, QString>>>();
    // The answer is stored before the dialog is finished, because the closing callback reads it.
    // The shared pointer keeps it alive independently of the card.
    const auto finish = [card, answer](const std::optional<QString>& path, const QString& error) {
        *answer = std::make_pair(path, error);
        if (auto* dialog = core::ui::OverlayDialog::of(card))
            dialog->finish(true);
    };
    QObject::connect(cancel, &QPushButton::clicked, card, [finish] { finish(std::nullopt, QString()); });
    QObject::connect(shoot, &QPushButton::clicked, card, [capture, shoot] {
        // One click takes one photo: the button stays disabled, since a saved image and a capture
        // error both end the dialog.
        shoot->setEnabled(false);
        // The capture is asynchronous; the path comes back through imageSaved. The UUID keeps
        // photos from overwriting one another in the temporary directory.
        capture->captureToFile(QDir::temp().filePath(QStringLiteral("taviro-photo-") +
                                                     QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                                     QStringLiteral(".jpg")));
    });
    QObject::connect(capture, &QImageCapture::imageSaved, card,
                     [finish](int, const QString& path) { finish(path, QString()); });
    QObject::connect(
        capture, &QImageCapture::errorOccurred, card,
        [finish](int, QImageCapture::Error, const QString& error) { finish(std::nullopt, error); });
    QObject::connect(device, &QCamera::errorOccurred, card,
                     [finish](QCamera::Error, const QString& error) { finish(std::nullopt, error); });
    core::ui::OverlayDialog::show(parent, card, {},
                                  [answer, done = std::move(done)](const std::optional<QVariant>&) {
                                      // An empty answer means the dialog closed without going
                                      // through `finish`; it is reported like "Annuler", with no
                                      // path and no error.
                                      if (*answer)
                                          done((*answer)->first, (*answer)->second);
                                      else
                                          done(std::nullopt, QString());
                                  });
}

void FakeCamera::takePhoto(QWidget* parent, Done done)
{
    // Counts every request, including those answered with kNoCameraText.
    ++opened;
    if (!present)
        answerLater(parent, std::move(done), std::nullopt, kNoCameraText);
    else
        answerLater(parent, std::move(done), nextPath, QString());
}

Camera& camera()
{
    // Looked up on each call, so a camera set in app() later is used from the next call on.
    if (app().camera)
        return *app().camera;
    static MultimediaCamera multimedia;
    return multimedia;
}

} // namespace core
