#pragma once

#include "core/AppContext.h"
#include "core/platform/Camera.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/platform/Downloads.h"
#include "core/platform/FilePicker.h"
#include "core/platform/ImagePicker.h"
#include "core/platform/Printer.h"
#include "core/platform/UrlLauncher.h"

#include <optional>

// Scoped stand-ins for what a test replaces around a page: each is installed while it lives and
// taken out again when its scope ends, also when a failed check returns early, so that no test
// leaves one behind for the next. The fakes are the objects themselves: set them as the fake.

// Puts one service of core::app() in place and the one before it back at the end.
template <typename Service> class ScopedAppService {
public:
    ScopedAppService(Service* core::AppContext::*slot, Service* replacement)
        : m_slot(slot), m_previous(core::app().*slot)
    {
        core::app().*m_slot = replacement;
    }
    ~ScopedAppService() { core::app().*m_slot = m_previous; }
    ScopedAppService(const ScopedAppService&) = delete;
    ScopedAppService& operator=(const ScopedAppService&) = delete;

private:
    Service* core::AppContext::*m_slot;
    Service* m_previous;
};

class ScopedPrinter : public core::FakePrinter {
public:
    ScopedPrinter() : m_installed(&core::AppContext::printer, this) {}

private:
    ScopedAppService<core::Printer> m_installed;
};

class ScopedImagePicker : public core::FakeImagePicker {
public:
    ScopedImagePicker() : m_installed(&core::AppContext::imagePicker, this) {}

private:
    ScopedAppService<core::ImagePicker> m_installed;
};

class ScopedFilePicker : public core::FakeFilePicker {
public:
    ScopedFilePicker() : m_installed(&core::AppContext::filePicker, this) {}

private:
    ScopedAppService<core::FilePicker> m_installed;
};

// A camera a test drives; without `present`, the machine has none.
class ScopedCamera : public core::FakeCamera {
public:
    ScopedCamera() : m_installed(&core::AppContext::camera, this) {}

private:
    ScopedAppService<core::Camera> m_installed;
};

// The Downloads folder is `folder` (an empty text: the platform offers none).
class ScopedDownloadsFolder {
public:
    explicit ScopedDownloadsFolder(const QString& folder) { core::setDownloadsFolderForTests(folder); }
    ~ScopedDownloadsFolder() { core::setDownloadsFolderForTests(std::nullopt); }
    ScopedDownloadsFolder(const ScopedDownloadsFolder&) = delete;
    ScopedDownloadsFolder& operator=(const ScopedDownloadsFolder&) = delete;
};

// Another backend client (not owned) in place of the one the pages use.
class ScopedBackend : public ScopedAppService<core::BackendClient> {
public:
    explicit ScopedBackend(core::BackendClient& client)
        : ScopedAppService(&core::AppContext::backend, &client)
    {
    }
};

class ScopedUrlLauncher : public core::FakeUrlLauncher {
public:
    ScopedUrlLauncher() : m_installed(&core::AppContext::urlLauncher, this) {}

private:
    ScopedAppService<core::UrlLauncher> m_installed;
};

class ScopedConnectivity : public core::FakeConnectivityMonitor {
public:
    explicit ScopedConnectivity(QStringList initial = {QStringLiteral("wifi")})
        : core::FakeConnectivityMonitor(std::move(initial)),
          m_installed(&core::AppContext::connectivity, this)
    {
    }

private:
    ScopedAppService<core::ConnectivityMonitor> m_installed;
};
