#pragma once

#include "core/ui/Theme.h"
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
#include <optional>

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
    // Bytes received and the announced total (-1 when the server announced none).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    static NetworkImageCache& instance();

    // The image when it is in memory; null otherwise.
    QImage cached(const QUrl& url) const;
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url.toString(QUrl::FullyEncoded)); }
    // `done` runs once, while `context` lives; at once (queued) for an image in memory.
    // `progress` follows the real transfer of a download this call starts or joins.
    void fetch(const QUrl& url, QObject* context, Done done, Progress progress = {});
    // URLs that failed are tried again at their next fetch (a list that reloads calls this).
    void forgetFailures() { m_failed.clear(); }
    void clear();

    int downloadsStarted() const { return m_downloads; }

private:
    NetworkImageCache();
    struct Waiter {
        QPointer<QObject> context;
        Done done;
        Progress progress;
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
    // Cover: the image fills the widget, cut to its shape. Contain: whole and centred, scaled down
    // only when it is larger than the widget.
    enum class Fit { Cover, Contain };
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
    void setFit(Fit fit);
    // While loading, a ring that fills with the share of the bytes received, when the server
    // announced the size (the turning ring otherwise).
    void setShowsByteProgress(bool shows);
    // The share received of the current download, when its size is known.
    std::optional<qreal> progressFraction() const;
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
    Fit m_fit = Fit::Cover;
    QColor m_progressColor = theme::kBlue;
    bool m_byteProgress = false;
    qint64 m_received = 0;
    qint64 m_total = -1;
    quint64 m_generation = 0;
    FallbackPainter m_fallback;
    CircularProgress* m_progress = nullptr;
};

} // namespace core::ui
