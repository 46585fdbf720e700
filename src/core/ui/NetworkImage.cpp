/*
 * Downloads pictures through the backend client, keeps them in memory and paints them in a widget.
 * NetworkImage::setUrl looks in the shared cache first and calls fetch only for a URL that is
 * neither stored nor marked as failed. Callers asking for a URL already on its way wait in one
 * list per key, and finished() stores the outcome before it answers them. The widget turns each
 * answer into a state, which paintEvent draws as the picture, a ring or the fallback. A generation
 * counter keeps late answers for an earlier URL from showing.
 */
#include "core/ui/NetworkImage.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace core::ui {

namespace {

// Photos of a few hundred members stay in memory; beyond that the oldest go.
constexpr int kCacheBytes = 64 * 1024 * 1024;

// The cost is the bytes of the decoded pixels, not of the file: a 1000 x 1000 picture at 4 bytes a
// pixel costs 4,000,000 of the budget.
int imageCost(const QImage& image)
{
    return qMax(1, int(image.sizeInBytes()));
}

} // namespace

NetworkImageCache::NetworkImageCache()
{
    m_images.setMaxCost(kCacheBytes);
}

NetworkImageCache& NetworkImageCache::instance()
{
    // Created at first use and not destroyed at exit, so its pictures do not depend on the order
    // in which statics are torn down.
    static NetworkImageCache* cache = new NetworkImageCache;
    return *cache;
}

QImage NetworkImageCache::cached(const QUrl& url) const
{
    if (const QImage* image = m_images.object(url.toString(QUrl::FullyEncoded)))
        return *image;
    return {};
}

// Downloads under way are left alone: their waiters are still answered, and their pictures enter
// the emptied cache.
void NetworkImageCache::clear()
{
    m_images.clear();
    m_failed.clear();
}

void NetworkImageCache::fetch(const QUrl& url, QObject* context, Done done, Progress progress)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    const QImage known = cached(url);
    const bool failed = m_failed.contains(key);
    if (!known.isNull() || failed) {
        // The answer is queued even though it is known, so `done` does not run inside fetch. The
        // context may be gone by then, hence the guard. A URL that failed gets a null image here
        // without a new download, until forgetFailures() or clear().
        QPointer<QObject> guard(context);
        QMetaObject::invokeMethod(
            this,
            [guard, known, done = std::move(done)] {
                if (guard && done)
                    done(known);
            },
            Qt::QueuedConnection);
        return;
    }
    auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        pending->append({context, std::move(done), std::move(progress)});
        return;
    }
    // The waiter is listed before the backend is looked at, because finished() finds whom to
    // answer in m_pending.
    m_pending.insert(key, {{context, std::move(done), std::move(progress)}});
    BackendClient* backend = app().backend;
    if (!backend) {
        finished(key, QImage());
        return;
    }
    ++m_downloads;
    if (m_backend != backend) {
        // A backend that goes away takes its requests with it, and what came from its server is
        // no longer vouched for.
        m_backend = backend;
        connect(backend, &QObject::destroyed, this, [this] {
            m_backend = nullptr;
            m_pending.clear();
            clear();
        });
    }
    RequestOptions options;
    // A photo is a few megabytes at most: anything far larger is not read whole.
    options.maxReplyBytes = imageSizeCapBytes();
    options.downloadProgress = [this, key](qint64 received, qint64 total) {
        // Works on a copy of the list: a callback may call fetch and change m_pending during the
        // loop. A key no longer pending gives an empty list.
        const QList<Waiter> waiters = m_pending.value(key);
        for (const Waiter& waiter : waiters) {
            if (waiter.context && waiter.progress)
                waiter.progress(received, total);
        }
    };
    backend->get(
        url, this,
        [this, key](const Reply& reply) {
            QImage image;
            // Another status, or bytes that do not decode, leaves the image null, and finished()
            // then records the URL as failed.
            if (reply.answered() && *reply.status == 200)
                image.loadFromData(reply.body);
            finished(key, image);
        },
        options);
}

void NetworkImageCache::finished(const QString& key, const QImage& image)
{
    // The cache owns the copy made here and may drop it at once when it costs more than the whole
    // budget; the waiters are served from `image`, so they get it even then.
    if (image.isNull())
        m_failed.insert(key);
    else
        m_images.insert(key, new QImage(image), imageCost(image));
    // The list leaves m_pending before the first callback, so a `done` that fetches the same URL
    // again does not join a request that has ended.
    const QList<Waiter> waiters = m_pending.take(key);
    for (const Waiter& waiter : waiters) {
        if (waiter.context && waiter.done)
            waiter.done(image);
    }
}

NetworkImage::NetworkImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_progress = new CircularProgress(theme::kBlue, 3, 24, this);
    m_progress->hide();
}

void NetworkImage::setUrl(const QUrl& url)
{
    // The same URL is looked up again only from Empty or Failed, so a rebuilt row neither flickers
    // nor restarts its download.
    if (url == m_url && (m_state == State::Loaded || m_state == State::Loading))
        return;
    m_url = url;
    // Each callback carries the number of its request. If A is request 1 and B replaces it as
    // request 2, the answer for A finds 1 against 2 and is dropped.
    const quint64 generation = ++m_generation;
    m_image = QImage();
    m_scaled = QPixmap();
    if (url.isEmpty() || !url.isValid()) {
        setState(State::Empty);
        return;
    }
    NetworkImageCache& cache = NetworkImageCache::instance();
    const QImage known = cache.cached(url);
    if (!known.isNull()) {
        m_image = known;
        setState(State::Loaded);
        return;
    }
    if (cache.hasFailed(url)) {
        setState(State::Failed);
        return;
    }
    m_received = 0;
    m_total = -1;
    // Set before fetch, which answers within the call when there is no backend; set afterwards,
    // Loading would overwrite that Failed.
    setState(State::Loading);
    cache.fetch(
        url, this,
        [this, generation](const QImage& image) {
            if (generation != m_generation)
                return;
            m_image = image;
            m_scaled = QPixmap();
            setState(image.isNull() ? State::Failed : State::Loaded);
        },
        [this, generation](qint64 received, qint64 total) {
            if (generation != m_generation)
                return;
            m_received = received;
            m_total = total;
            setState(State::Loading);
        });
}

void NetworkImage::setFit(Fit fit)
{
    m_fit = fit;
    m_scaled = QPixmap();
    update();
}

void NetworkImage::setShowsByteProgress(bool shows)
{
    m_byteProgress = shows;
    // Applies the same state again, because the choice between the turning and the filling ring is
    // made in setState.
    setState(m_state);
}

std::optional<qreal> NetworkImage::progressFraction() const
{
    if (m_state != State::Loading || m_total <= 0)
        return std::nullopt;
    return qBound(0.0, qreal(m_received) / qreal(m_total), 1.0);
}

void NetworkImage::setImage(const QImage& image)
{
    // Makes a download still under way stale, so that it cannot replace this image later.
    ++m_generation;
    m_url = QUrl();
    m_image = image;
    m_scaled = QPixmap();
    setState(image.isNull() ? State::Empty : State::Loaded);
}

void NetworkImage::clear()
{
    setImage(QImage());
}

void NetworkImage::setCircular(bool circular)
{
    m_circular = circular;
    update();
}

void NetworkImage::setFallback(FallbackPainter painter)
{
    m_fallback = std::move(painter);
    update();
}

void NetworkImage::setProgressColor(const QColor& color)
{
    m_progressColor = color;
    m_progress->setColor(color);
}

void NetworkImage::setState(State state)
{
    m_state = state;
    // A known size draws its own filling ring in paintEvent.
    m_progress->setVisible(state == State::Loading && !(m_byteProgress && progressFraction()));
    if (state == State::Loading) {
        const int side = qMin(24, qMin(width(), height()));
        m_progress->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
    }
    update();
}

void NetworkImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scaled = QPixmap();
    const int side = qMin(24, qMin(width(), height()));
    m_progress->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

void NetworkImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(rect());
    if (m_state == State::Loaded && !m_image.isNull()) {
        const qreal dpr = devicePixelRatioF();
        // Counted in device pixels: 100 x 100 at a ratio of 2 gives 200 x 200. At least 1 x 1, so
        // a widget without a size does not ask for an empty picture.
        const QSize target = (size() * dpr).expandedTo(QSize(1, 1));
        if (m_fit == Fit::Contain) {
            // With a 200 x 200 target, a 400 x 100 picture is shown at 200 x 50; one of 80 x 60
            // keeps its size. Comparing sizes below also renews the pixmap when the screen's ratio
            // changes.
            QSize shown = m_image.size();
            if (shown.width() > target.width() || shown.height() > target.height())
                shown = shown.scaled(target, Qt::KeepAspectRatio);
            if (m_scaled.isNull() || m_scaled.size() != shown) {
                m_scaled = QPixmap::fromImage(
                    m_image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                m_scaled.setDevicePixelRatio(dpr);
            }
            const QSizeF logical = QSizeF(shown) / dpr;
            painter.drawPixmap(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2),
                               m_scaled);
            return;
        }
        if (m_scaled.isNull() || m_scaled.size() != target) {
            const QImage covered =
                m_image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // Keeps the middle of what sticks out: 400 x 100 over a 200 x 200 target becomes 800 x
            // 200, and the cut starts at x = 300.
            const QRect crop((covered.width() - target.width()) / 2, (covered.height() - target.height()) / 2,
                             target.width(), target.height());
            m_scaled = QPixmap::fromImage(covered.copy(crop));
            m_scaled.setDevicePixelRatio(dpr);
        }
        if (m_circular) {
            QPainterPath clip;
            clip.addEllipse(area);
            painter.setClipPath(clip);
        }
        painter.drawPixmap(QPointF(0, 0), m_scaled);
        return;
    }
    if (m_state == State::Loading) {
        if (const std::optional<qreal> fraction = m_byteProgress ? progressFraction() : std::nullopt) {
            // The 4 px taken off leave room for the pen, which reaches 2 px beyond the box: in a
            // 50 x 50 widget the box is 32 px and the ring 36.
            const qreal side = qMin<qreal>(36, qMin(width(), height())) - 4;
            const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
            painter.setPen(QPen(m_progressColor, 4, Qt::SolidLine, Qt::FlatCap));
            // Angles are in sixteenths of a degree, from the top and clockwise as the span is
            // negative: a quarter received gives -1440, which is 90 degrees.
            painter.drawArc(box, 90 * 16, -int(*fraction * 360 * 16));
        }
        return;
    }
    if (m_fallback) {
        m_fallback(painter, area);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::kGrey300);
    if (m_circular)
        painter.drawEllipse(area);
    else
        painter.drawRect(area);
}

} // namespace core::ui
