/*
 * Fades a widget in by animating a temporary opacity effect from 0 to 1. The widget owns both the
 * effect and the animation, and the animation's fixed object name lets a later call find it.
 */
#include "core/ui/FadeIn.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace core::ui {

namespace {

const QString kFadeInRun = QStringLiteral("fadeInRun");

} // namespace

void fadeIn(QWidget* target, int milliseconds, const QEasingCurve& curve)
{
    // Deleting a running animation doesn't emit finished(), so the old fade's cleanup can't touch
    // the new effect. With none running this deletes null, which does nothing.
    delete target->findChild<QVariantAnimation*>(kFadeInRun, Qt::FindDirectChildrenOnly);
    auto* effect = new QGraphicsOpacityEffect(target);
    effect->setOpacity(0.0);
    target->setGraphicsEffect(effect); // the effect before it goes
    auto* run = new QVariantAnimation(target);
    run->setObjectName(kFadeInRun);
    run->setDuration(qMax(0, milliseconds));
    run->setStartValue(0.0);
    run->setEndValue(1.0);
    run->setEasingCurve(curve);
    QObject::connect(run, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& value) { effect->setOpacity(value.toReal()); });
    const QPointer<QGraphicsOpacityEffect> own(effect);
    QObject::connect(run, &QVariantAnimation::finished, target, [target, own] {
        // Only this fade's own effect is removed; one set on the widget since then stays.
        if (own && target->graphicsEffect() == own)
            target->setGraphicsEffect(nullptr);
    });
    run->start(QAbstractAnimation::DeleteWhenStopped);
}

void holdTransparent(QWidget* target)
{
    auto* effect = new QGraphicsOpacityEffect(target);
    effect->setOpacity(0.0);
    target->setGraphicsEffect(effect);
}

} // namespace core::ui
