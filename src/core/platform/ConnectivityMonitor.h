#pragma once

#include <QObject>
#include <QStringList>

namespace core {

// The machine's network state as a list of connection kinds ("wifi", "ethernet", "mobile",
// "other", or "none" when there is no connection). A list holding "none" means offline.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QStringList current() const = 0;

signals:
    void changed(const QStringList& results);
};

// Backed by QNetworkInformation; with no backend available the machine counts as online. The
// backend is a plugin: it is loaded when the network is first asked about or watched, not at start.
class QtConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    using ConnectivityMonitor::ConnectivityMonitor;
    QStringList current() const override;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void load() const;
    mutable bool m_loaded = false;
};

// A monitor the tests set by hand.
class FakeConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit FakeConnectivityMonitor(QStringList initial = {QStringLiteral("wifi")},
                                     QObject* parent = nullptr)
        : ConnectivityMonitor(parent), m_results(std::move(initial))
    {
    }
    QStringList current() const override { return m_results; }
    void set(const QStringList& results)
    {
        m_results = results;
        emit changed(results);
    }

private:
    QStringList m_results;
};

} // namespace core
