#include "core/ui/LoadView.h"

#include "core/Bounds.h"

#include "core/ui/Controls.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace core::ui {

namespace {

// The ring, with the look's line under it when it has one.
QWidget* loadingRing(const LoadViewLook& look, QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* busy = new QVBoxLayout(view);
    if (look.loadingText.isEmpty()) {
        busy->addWidget(new CircularProgress(look.ringColor, look.ringStroke, look.ringDiameter, view), 0,
                        Qt::AlignCenter);
        return view;
    }
    busy->addStretch(1);
    busy->addWidget(new CircularProgress(look.ringColor, look.ringStroke, look.ringDiameter, view), 0,
                    Qt::AlignHCenter);
    busy->addSpacing(16);
    QLabel* line = plainLabel(look.loadingText, view);
    line->setFont(look.loadingFont);
    line->setStyleSheet(look.loadingStyle);
    busy->addWidget(line, 0, Qt::AlignHCenter);
    busy->addStretch(1);
    return view;
}

} // namespace

std::function<QPushButton*(QWidget* parent)> retryIconButton(const IconTextLook& look, const QString& icon)
{
    return [look, icon](QWidget* parent) {
        return iconTextButton(QStringLiteral("Réessayer"), icon, look, parent);
    };
}

LoadViewLook plainFailureLook(const QString& icon, int iconSize, const QColor& iconColour, const QFont& font,
                              const QColor& textColour)
{
    LoadViewLook look;
    look.failureStyleMargins = true;
    look.failureSpacing = -1;
    look.failureIcon = icon;
    look.failureIconSize = iconSize;
    look.failureIconColor = iconColour;
    look.iconGap = -1;
    look.retryGap = -1;
    look.failureFont = font;
    look.failureStyle = QStringLiteral("color: %1; background: transparent;").arg(cssColour(textColour));
    return look;
}

LoadView::LoadView(const LoadViewLook& look, QWidget* parent) : QStackedWidget(parent)
{
    m_loading = look.loadingView ? look.loadingView(this) : loadingRing(look, this);
    addWidget(m_loading);

    // The failure scrolls when the view is too low for it: its text is never squeezed out of lines.
    QScrollArea* failure = transparentScrollArea(look.failureName, this);
    failure->setFocusPolicy(Qt::NoFocus); // Tab goes to "Réessayer", not to the view around it
    m_failure = failure;
    m_failureBody = new QWidget;
    auto* column = new QVBoxLayout(m_failureBody);
    m_failureColumn = column;
    if (!look.failureStyleMargins)
        column->setContentsMargins(look.failureMargins);
    m_failureMargins = column->contentsMargins();
    column->setSpacing(look.failureSpacing);
    if (look.failureStretched)
        column->addStretch(1);
    auto* icon = new QLabel(m_failureBody);
    m_failureIcon = icon;
    icon->setPixmap(core::theme::iconPixmap(look.failureIcon, look.failureIconSize, look.failureIconColor,
                                            devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    if (look.failureIconShown) {
        column->addWidget(icon);
        if (look.iconGap >= 0)
            column->addSpacing(look.iconGap);
    } else {
        icon->hide();
    }
    m_failureText = plainLabel(QString(), m_failureBody);
    m_failureText->setObjectName(look.failureTextName);
    m_failureText->setWordWrap(true);
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setFont(look.failureFont);
    m_failureText->setStyleSheet(look.failureStyle);
    if (look.failureTextInRow) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(m_failureText, 100);
        row->addStretch(1);
        column->addLayout(row);
    } else {
        column->addWidget(m_failureText);
    }
    if (look.retryShown && look.retryGap >= 0)
        column->addSpacing(look.retryGap);
    m_retry = look.retryButton ? look.retryButton(m_failureBody)
                               : new QPushButton(QStringLiteral("Réessayer"), m_failureBody);
    m_retry->setParent(m_failureBody);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    connect(m_retry, &QPushButton::clicked, this, &LoadView::retryRequested);
    if (look.retryShown)
        column->addWidget(m_retry, 0, Qt::AlignCenter);
    else
        m_retry->hide();
    if (look.failureStretched)
        column->addStretch(1);
    failure->setWidget(m_failureBody);
    addWidget(m_failure);
    // Pages that pick a view of their own with setCurrentWidget() are held to the rule too.
    connect(this, &QStackedWidget::currentChanged, this, [this] {
        m_notLoaded = false;
        placeSummaries();
        // A view as tall as what it shows gives its holder its new height.
        if (m_heightOfShownView)
            updateGeometry();
    });
    m_heightOfShownView = look.heightOfShownView;
}

QSize LoadView::sizeHint() const
{
    QSize hint = QStackedWidget::sizeHint();
    const QWidget* shown = currentWidget();
    if (!m_heightOfShownView || !shown)
        return hint;
    const int height = shown == m_failure ? failureHeightAt(width() > 0 ? width() : hint.width())
                                          : shown->sizeHint().height();
    hint.setHeight(core::bounded(shown->minimumHeight(), height, shown->maximumHeight()));
    return hint;
}

QSize LoadView::minimumSizeHint() const
{
    QSize least = QStackedWidget::minimumSizeHint();
    const QWidget* shown = currentWidget();
    if (!m_heightOfShownView || !shown)
        return least;
    // A failure squeezed lower than its parts would show its button cut, scrolled away inside it: the
    // page around scrolls instead.
    const int height = shown == m_failure ? failureHeightAt(width() > 0 ? width() : sizeHint().width())
                                          : shown->minimumSizeHint().height();
    least.setHeight(core::bounded(shown->minimumHeight(), height, shown->maximumHeight()));
    return least;
}

int LoadView::failureHeightAt(int width) const
{
    // From its parts: the scroll area around them tells the height they had when it was first asked,
    // whatever the text and the width since.
    const QLayout* column = m_failureBody->layout();
    const int frame = 2 * static_cast<const QFrame*>(m_failure)->frameWidth();
    return frame + (column->hasHeightForWidth() ? column->totalHeightForWidth(width - frame)
                                                : column->totalSizeHint().height());
}

void LoadView::resizeEvent(QResizeEvent* event)
{
    QStackedWidget::resizeEvent(event);
    // The failure's text wraps again at another width: the height the view asks follows it.
    if (m_heightOfShownView && event->size().width() != event->oldSize().width())
        updateGeometry();
}

void LoadView::setFailureTrailingSpace(int pixels)
{
    m_failureColumn->setContentsMargins(m_failureMargins + QMargins(0, 0, 0, qMax(0, pixels)));
}

void LoadView::addSummary(QWidget* summary, bool besideEmpty)
{
    if (!summary)
        return;
    m_summaries.append({summary, besideEmpty});
    summary->setVisible(summaryShown(m_summaries.last()));
}

bool LoadView::showsLoadedList() const
{
    const QWidget* shown = currentWidget();
    return shown && shown != m_loading && shown != m_failure && !m_notLoaded;
}

bool LoadView::summaryShown(const Summary& summary) const
{
    return showsLoadedList() && (summary.besideEmpty || currentWidget() != m_empty);
}

void LoadView::placeSummaries()
{
    for (const Summary& summary : std::as_const(m_summaries)) {
        if (summary.widget)
            summary.widget->setVisible(summaryShown(summary));
    }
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
    // Another text asks another height, the failure shown before or not.
    if (m_heightOfShownView)
        updateGeometry();
}

void LoadView::showMissingChurch(const QString& text)
{
    showFailure(text);
}

void LoadView::showEmpty(bool loaded)
{
    if (!m_empty)
        return;
    setCurrentWidget(m_empty);
    m_notLoaded = !loaded;
    placeSummaries();
}

void LoadView::showContent()
{
    if (!m_content)
        return;
    setCurrentWidget(m_content);
    // Shown again after placeholders: currentChanged does not fire for the same view.
    m_notLoaded = false;
    placeSummaries();
}

void LoadView::showContentWhileLoading()
{
    if (!m_content)
        return;
    setCurrentWidget(m_content);
    m_notLoaded = true;
    placeSummaries();
}

} // namespace core::ui
