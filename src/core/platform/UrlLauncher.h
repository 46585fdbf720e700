#pragma once

#include <QList>
#include <QUrl>

namespace core {

// Opens web addresses in the user's default browser.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Whether something on this machine can open the address.
    virtual bool canLaunch(const QUrl& url) const = 0;
    // Hands the address over; true when the desktop accepted it.
    virtual bool launch(const QUrl& url) = 0;
};

// QDesktopServices, which on Linux hands the address to xdg-open.
class DesktopUrlLauncher : public UrlLauncher {
public:
    bool canLaunch(const QUrl& url) const override;
    bool launch(const QUrl& url) override;
};

// Records what it was asked to open; tests set whether it can.
class FakeUrlLauncher : public UrlLauncher {
public:
    bool canLaunch(const QUrl&) const override { return able; }
    bool launch(const QUrl& url) override
    {
        launched.append(url);
        return able;
    }
    bool able = true;
    QList<QUrl> launched;
};

} // namespace core
