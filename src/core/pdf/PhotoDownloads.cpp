/*
 * Fetches images one at a time and hands them over together, filed by key. The state of a run sits
 * in one shared PhotoSequence, which the pending callback keeps alive. photoStep() passes over
 * entries that need no request, starts one request and returns; its reply calls photoStep() again
 * until the list is used up, and `done` is then called. If the context object is gone, the run
 * stops without calling `done`.
 */
#include "core/pdf/PhotoDownloads.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"

#include <QPointer>

#include <memory>

namespace core::pdf {

namespace {

struct PhotoSequence {
    QList<PhotoWanted> wanted;
    PhotoDiagnostics diagnostics;
    QHash<QString, QImage> photos;
    int next = 0;
    QPointer<QObject> context;
    std::function<void(QHash<QString, QImage>)> done;
};

void photoStep(const std::shared_ptr<PhotoSequence>& run)
{
    if (!run->context)
        return;
    while (run->next < run->wanted.size()) {
        const PhotoWanted wanted = run->wanted.at(run->next);
        // Advanced before the request, so the next step moves on whatever the reply brings.
        ++run->next;
        if (run->photos.contains(wanted.key))
            continue;
        if (!wanted.url) {
            diag(run->diagnostics.failure(wanted.name, QStringLiteral("adresse refusée")));
            continue;
        }
        app().backend->get(*wanted.url, run->context, [run, wanted](const Reply& reply) {
            if (reply.answered() && *reply.status != 200) {
                diag(run->diagnostics.status(wanted.name, *reply.status));
            } else {
                QImage image;
                QString why = reply.errorText;
                if (reply.answered() && !image.loadFromData(reply.body))
                    why = QStringLiteral("le contenu reçu n'est pas une image");
                // Covers both an unanswered request, which keeps the reply's error text, and a
                // body that does not decode.
                if (image.isNull())
                    diag(run->diagnostics.failure(wanted.name, why));
                else
                    run->photos.insert(wanted.key, image);
            }
            photoStep(run);
        });
        // Only one request is in flight; its callback resumes the loop.
        return;
    }
    run->done(std::move(run->photos));
}

} // namespace

void downloadPhotosInOrder(QList<PhotoWanted> wanted, const PhotoDiagnostics& diagnostics, QObject* context,
                           std::function<void(QHash<QString, QImage> photos)> done)
{
    auto run = std::make_shared<PhotoSequence>();
    run->wanted = std::move(wanted);
    run->diagnostics = diagnostics;
    run->context = context;
    run->done = std::move(done);
    // Started from the event loop: the caller's busy view is drawn before a long run begins.
    QMetaObject::invokeMethod(
        context, [run] { photoStep(run); }, Qt::QueuedConnection);
}

} // namespace core::pdf
