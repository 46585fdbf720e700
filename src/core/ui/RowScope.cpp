#include "core/ui/RowScope.h"

#include <QObject>
#include <QWidget>

namespace core::ui {

namespace {

const QString kRowScopeName = QStringLiteral("rowScope");

QObject* currentRowScope(QWidget* rowWidget)
{
    return rowWidget->findChild<QObject*>(kRowScopeName, Qt::FindDirectChildrenOnly);
}

} // namespace

QObject* rowScope(QWidget* rowWidget)
{
    QObject* scope = currentRowScope(rowWidget);
    if (!scope) {
        scope = new QObject(rowWidget);
        scope->setObjectName(kRowScopeName);
    }
    return scope;
}

void renewRowScope(QWidget* rowWidget)
{
    // Deleted at once, not later: a connection left until the event loop runs could still act on the
    // row the widget showed before. A slot of the scope running right now finishes first (the call
    // holds its own reference to it).
    delete currentRowScope(rowWidget);
}

} // namespace core::ui
