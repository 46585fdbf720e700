/*
 * Reduces Qt's reachability and transport medium to a list holding one connection kind. The first
 * call of current() or the first connection to changed() goes through load(), which also
 * subscribes to Qt's signals; from then on each of those signals emits changed() with a newly
 * computed list.
 */
#include "core/platform/ConnectivityMonitor.h"

#include <QMetaMethod>
#include <QNetworkInformation>

namespace core {

void QtConnectivityMonitor::load() const
{
    if (m_loaded)
        return;
    // Set before the attempt, so a backend that fails to load is not tried again.
    m_loaded = true;
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return;
    // load() is const because current() calls it, while emitting changed() needs a non-const
    // object.
    auto* self = const_cast<QtConnectivityMonitor*>(this);
    connect(info, &QNetworkInformation::reachabilityChanged, self,
            [self] { emit self->changed(self->current()); });
    connect(info, &QNetworkInformation::transportMediumChanged, self,
            [self] { emit self->changed(self->current()); });
}

void QtConnectivityMonitor::connectNotify(const QMetaMethod& signal)
{
    ConnectivityMonitor::connectNotify(signal);
    // Connecting to another signal, such as destroyed(), does not load the backend.
    if (signal == QMetaMethod::fromSignal(&ConnectivityMonitor::changed))
        load();
}

QStringList QtConnectivityMonitor::current() const
{
    load();
    const QNetworkInformation* info = QNetworkInformation::instance();
    // Without a backend nothing is known: a request is attempted and fails on its own if need be.
    if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown)
        return {QStringLiteral("other")};
    // Tested before the medium, so "none" wins whatever medium is reported. Any other known
    // reachability goes by medium: local reachability over WiFi gives "wifi".
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {QStringLiteral("none")};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Ethernet:
        return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {QStringLiteral("bluetooth")};
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return {QStringLiteral("other")};
}

} // namespace core
