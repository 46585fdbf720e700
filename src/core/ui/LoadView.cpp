#include "core/ui/LoadView.h"

#include "core/ui/Controls.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core::ui {

LoadView::LoadView(const LoadViewLook& look, QWidget* parent) : QStackedWidget(parent)
{
    m_loading = new QWidget(this);
    auto* busy = new QVBoxLayout(m_loading);
    if (look.loadingText.isEmpty()) {
        busy->addWidget(new CircularProgress(look.ringColor, look.ringStroke, look.ringDiameter, m_loading),
                        0, Qt::AlignCenter);
    } else {
        busy->addStretch(1);
        busy->addWidget(new CircularProgress(look.ringColor, look.ringStroke, look.ringDiameter, m_loading),
                        0, Qt::AlignHCenter);
        busy->addSpacing(16);
        QLabel* line = plainLabel(look.loadingText, m_loading);
        line->setFont(look.loadingFont);
        line->setStyleSheet(look.loadingStyle);
        busy->addWidget(line, 0, Qt::AlignHCenter);
        busy->addStretch(1);
    }
    addWidget(m_loading);

    m_failure = new QWidget(this);
    m_failure->setObjectName(look.failureName);
    auto* column = new QVBoxLayout(m_failure);
    if (!look.failureStyleMargins)
        column->setContentsMargins(look.failureMargins);
    column->setSpacing(look.failureSpacing);
    if (look.failureStretched)
        column->addStretch(1);
    auto* icon = new QLabel(m_failure);
    m_failureIcon = icon;
    icon->setPixmap(core::theme::iconPixmap(look.failureIcon, look.failureIconSize, look.failureIconColor,
                                            devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    if (look.failureIconShown) {
        column->addWidget(icon);
        column->addSpacing(look.iconGap);
    } else {
        icon->hide();
    }
    m_failureText = plainLabel(QString(), m_failure);
    m_failureText->setObjectName(look.failureTextName);
    m_failureText->setWordWrap(true);
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setFont(look.failureFont);
    m_failureText->setStyleSheet(look.failureStyle);
    column->addWidget(m_failureText);
    if (look.retryShown)
        column->addSpacing(look.retryGap);
    m_retry = look.retryButton ? look.retryButton(m_failure)
                               : new QPushButton(QStringLiteral("Réessayer"), m_failure);
    m_retry->setParent(m_failure);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    connect(m_retry, &QPushButton::clicked, this, &LoadView::retryRequested);
    if (look.retryShown)
        column->addWidget(m_retry, 0, Qt::AlignCenter);
    else
        m_retry->hide();
    if (look.failureStretched)
        column->addStretch(1);
    addWidget(m_failure);
}

void LoadView::setContent(QWidget* content)
{
    m_content = content;
    addWidget(content);
}

void LoadView::setEmpty(QWidget* empty)
{
    m_empty = empty;
    addWidget(empty);
}

void LoadView::showLoading()
{
    setCurrentWidget(m_loading);
}

void LoadView::showFailure(const QString& text)
{
    m_failureText->setText(text);
    setCurrentWidget(m_failure);
}

void LoadView::showEmpty()
{
    if (m_empty)
        setCurrentWidget(m_empty);
}

void LoadView::showContent()
{
    if (m_content)
        setCurrentWidget(m_content);
}

} // namespace core::ui
