#include "youth/GroupPageParts.h"

#include "youth/YouthApi.h"

#include "core/ui/Controls.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

QHBoxLayout* groupPageBar(QWidget* page, QVBoxLayout* column, const QString& name, const QString& title)
{
    auto* bar = new QWidget(page);
    bar->setObjectName(name);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QLatin1Char('#') + name +
                       QStringLiteral(" { background: %1; }").arg(theme::kIndigo.name()));
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 12, 0);
    row->addStretch(1);
    row->addWidget(
        core::ui::plainLabel(title, theme::font(theme::kPoppins, 20, QFont::DemiBold), Qt::white, bar));
    row->addStretch(1);
    column->addWidget(bar);
    return row;
}

GroupStateViews groupStateViews(QStackedWidget* body, const QColor& accent, const QString& errorIcon,
                                const QString& retryIcon)
{
    GroupStateViews views;
    views.loading = new QWidget(body);
    auto* loading = new QVBoxLayout(views.loading);
    loading->addWidget(new core::ui::CircularProgress(accent, 4, 36, views.loading), 0, Qt::AlignCenter);
    views.error = new QWidget(body);
    auto* error = new QVBoxLayout(views.error);
    error->addStretch(1);
    auto* icon = new QLabel(views.error);
    icon->setPixmap(theme::iconPixmap(errorIcon, 56, theme::kRed, views.error->devicePixelRatioF()));
    error->addWidget(icon, 0, Qt::AlignCenter);
    views.errorLabel =
        core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 15), theme::kFailure, views.error);
    views.errorLabel->setObjectName(QStringLiteral("errorMessage"));
    views.errorLabel->setWordWrap(true);
    views.errorLabel->setAlignment(Qt::AlignCenter);
    error->addWidget(views.errorLabel);
    core::ui::IconTextLook look;
    look.background = accent;
    look.minimumHeight = 40;
    views.retry = core::ui::iconTextButton(QStringLiteral("Réessayer"), retryIcon, look, views.error);
    views.retry->setObjectName(QStringLiteral("retryButton"));
    error->addWidget(views.retry, 0, Qt::AlignCenter);
    error->addStretch(1);
    return views;
}

QString shownGroupView(const QStackedWidget* body, const QWidget* loading, const QWidget* error,
                       const QWidget* empty, const QString& other)
{
    const QWidget* shown = body->currentWidget();
    return shown == loading ? QStringLiteral("loading")
           : shown == error ? QStringLiteral("error")
           : shown == empty ? QStringLiteral("empty")
                            : other;
}

QWidget* groupCard()
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("groupCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#groupCard { background: white; border-radius: 12px; border: 1px solid %1; }")
            .arg(theme::kDivider.name()));
    return card;
}

void removeCards(QVBoxLayout* cards)
{
    while (cards->count() > 1) {
        QLayoutItem* item = cards->takeAt(0);
        delete item->widget();
        delete item;
    }
}

QString groupRefusalText(const core::Problem& problem, const QString& fallback)
{
    const QString message = api::refusalMessage(problem).value_or(QString());
    return message.isEmpty() ? fallback : message;
}

} // namespace youth
