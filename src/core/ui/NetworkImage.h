#pragma once

#include <QCache>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace core::ui {

class CircularProgress;

// Images fetched by URL through the backend client and kept in memory (bounded), so that a photo
// is downloaded once however often its row or card is built again. Requests for a URL already on
// its way join that request.
class NetworkImageCache : public QObject {
    Q_OBJECT
public:
    // A null image when the download or the decoding failed.
    using Done = std::function<void(const QImage& image)>;

    static NetworkImageCache& instance();

    // The image when it is in memory; null otherwise.
    QImage cached(const QUrl& url) const;
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url.toString(QUrl::FullyEncoded)); }
    // `done` runs once, while `context` lives; at once (queued) for an image in memory.
    void fetch(const QUrl& url, QObject* context, Done done);
    // URLs that failed are tried again at their next fetch (a list that reloads calls this).
    void forgetFailures() { m_failed.clear(); }
    void clear();

    int downloadsStarted() const { return m_downloads; }

private:
    NetworkImageCache();
    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };
    void finished(const QString& key, const QImage& image);

    QCache<QString, QImage> m_images;
    QHash<QString, QList<Waiter>> m_pending;
    QSet<QString> m_failed;
    int m_downloads = 0;
    QObject* m_backend = nullptr;
};

// An image shown from a URL: a progress ring while it loads, the fallback when there is none or
// it cannot be had, the image scaled to cover the widget (cut to a circle when circular).
class NetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class State { Empty, Loading, Loaded, Failed };
    using FallbackPainter = std::function<void(QPainter& painter, const QRectF& rect)>;

    explicit NetworkImage(QWidget* parent = nullptr);

    // An empty URL shows the fallback at once.
    void setUrl(const QUrl& url);
    QUrl url() const { return m_url; }
    // Shows an image held in memory (a preview), no download.
    void setImage(const QImage& image);
    void clear();

    void setCircular(bool circular);
    void setFallback(FallbackPainter painter);
    void setProgressColor(const QColor& color);
    State state() const { return m_state; }

    QSize sizeHint() const override { return {50, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setState(State state);

    QUrl m_url;
    QImage m_image;
    QPixmap m_scaled; // m_image covering the current size, at the screen's pixel ratio
    State m_state = State::Empty;
    bool m_circular = false;
    quint64 m_generation = 0;
    FallbackPainter m_fallback;
    CircularProgress* m_progress = nullptr;
};

} // namespace core::ui
