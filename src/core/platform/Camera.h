#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace core {

// Takes one photo with the machine's camera, for the forms that offer "Appareil photo".
class Camera {
public:
    // The photo's file, or none: cancelled when `error` is empty, failed (in French) otherwise.
    using Done = std::function<void(const std::optional<QString>& path, const QString& error)>;

    virtual ~Camera() = default;
    // Opens the viewfinder over the window of `parent`; `done` runs once, after it has closed. With
    // no camera on the machine it answers at once with kNoCameraText.
    virtual void takePhoto(QWidget* parent, Done done) = 0;

    static inline const QString kNoCameraText =
        QStringLiteral("Aucun appareil photo n'est disponible sur cet ordinateur.");
};

// Qt Multimedia: the first camera of the machine, its picture shown in a dialog with "Prendre la
// photo" and "Annuler"; the photo is written to a temporary JPEG file.
class MultimediaCamera : public Camera {
public:
    void takePhoto(QWidget* parent, Done done) override;
    static bool hasCamera();
};

// Answers as a test tells it; without a camera as a machine without one does.
class FakeCamera : public Camera {
public:
    void takePhoto(QWidget* parent, Done done) override;

    bool present = false;
    std::optional<QString> nextPath; // with a camera: the photo taken, none: cancelled
    int opened = 0;
};

// The camera the program uses: Qt Multimedia's, unless core::app() names another.
Camera& camera();

} // namespace core
