#include "core/platform/ConnectivityMonitor.h"

#include <QNetworkInformation>

namespace core {

QtConnectivityMonitor::QtConnectivityMonitor(QObject* parent) : ConnectivityMonitor(parent)
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return;
    connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { emit changed(current()); });
    connect(info, &QNetworkInformation::transportMediumChanged, this, [this] { emit changed(current()); });
}

QStringList QtConnectivityMonitor::current() const
{
    const QNetworkInformation* info = QNetworkInformation::instance();
    // Without a backend nothing is known: a request is attempted and fails on its own if need be.
    if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown)
        return {QStringLiteral("other")};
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
