#pragma once

#include "core/ui/Controls.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QStackedWidget>
#include <QString>

#include <functional>

class QLabel;
class QLayout;
class QPushButton;

namespace core::ui {

// The texts and looks a page gives its load view.
struct LoadViewLook {
    // Loading: a ring, with an optional line under it, or the page's own view (placeholder cards, say)
    // when `loadingView` builds one.
    std::function<QWidget*(QWidget* parent)> loadingView;
    QColor ringColor = theme::kDeepPurple;
    qreal ringStroke = 4;
    int ringDiameter = 36;
    QString loadingText;
    QFont loadingFont;
    QString loadingStyle; // style sheet of the loading line

    // Failure: an icon over the page's error text, and a "Réessayer" button under it.
    QString failureName = QStringLiteral("errorView"); // object names, as the page's tests find them
    QString failureTextName = QStringLiteral("errorMessage");
    QMargins failureMargins;
    QString failureIcon = QStringLiteral("error_outline");
    int failureIconSize = 60;
    QColor failureIconColor = theme::kRed;
    // The gaps under the icon and above the button; negative: no gap of their own, the parts sit the
    // layout's spacing apart.
    int iconGap = 16;
    QFont failureFont;
    QString failureStyle; // style sheet of the error text
    int retryGap = 24;
    // Added between the icon, the text and the button besides the gaps above; -1: the style's.
    int failureSpacing = 0;
    // Builds the page's own "Réessayer" button (named "retryButton" by the view).
    std::function<QPushButton*(QWidget* parent)> retryButton;
    // A page whose failure is its text alone leaves out the icon and the button (the button is
    // then kept hidden, out of the layout).
    bool failureIconShown = true;
    bool retryShown = true;
    // The failure keeps the style's layout margins instead of `failureMargins`.
    bool failureStyleMargins = false;
    // Without stretches the layout spreads the failure's parts over the view's height.
    bool failureStretched = true;
    // The text sits between two stretches of a row: given a maximum width it stays centred, and it
    // still wraps at its full height.
    bool failureTextInRow = false;
    // The view is as tall as what it shows, not as its tallest view: a page that scrolls shows its
    // failure or missing church at its top, not below the height its content would take.
    bool heightOfShownView = false;
};

// A look whose failure is a plain column, with the style's margins and spacing and no gaps of its own:
// the `icon` (`iconSize` pixels, in `iconColour`) over the text in `font` and `textColour`.
LoadViewLook plainFailureLook(const QString& icon, int iconSize, const QColor& iconColour, const QFont& font,
                              const QColor& textColour);

// The "Réessayer" button most pages give their load view: `icon` before the text, filled as `look`
// says.
std::function<QPushButton*(QWidget* parent)> retryIconButton(const IconTextLook& look,
                                                             const QString& icon = QStringLiteral("refresh"));

// The four states of a page that loads a list or figures: loading, failure (with "Réessayer"),
// empty, and the content. The page adds its empty and content widgets and picks the state; a
// click on "Réessayer" asks it to load again.
//
// A page's count or total ("Total : 12 membres", "Total dépensé: 0 F") tells about the list that
// loaded, so it belongs with it: a summary widget given to addSummary() shows only while the view
// shows what a load brought (the content, the empty view or any other view the page added), and
// hides while loading, beside a failure and beside a missing church. A zero there would read as a
// list that holds nothing.
class LoadView : public QStackedWidget {
    Q_OBJECT
public:
    explicit LoadView(const LoadViewLook& look, QWidget* parent = nullptr);

    // As tall as the view shown with LoadViewLook::heightOfShownView, else as the tallest view: the
    // failure then asks, at least, the height its text wrapped at the view's width and its button need.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void setContent(QWidget* content);
    void setEmpty(QWidget* empty);
    // Puts `summary` under the rule above; the view shows and hides it from now on. A summary that
    // is not `besideEmpty` shows beside the content only, not beside the empty view.
    void addSummary(QWidget* summary, bool besideEmpty = true);
    // The content shows, but what it holds is not a loaded list yet (placeholder cards while a
    // load runs): the summaries stay hidden.
    void showContentWhileLoading();

    // Room kept under the failure's parts for what floats over the page's foot (its floating
    // buttons): the failure's text is never under them, the view scrolling when it is too low.
    void setFailureTrailingSpace(int pixels);

    void showLoading();
    void showFailure(const QString& text);
    // No church to load for: the page's missing-church message in the failure view.
    void showMissingChurch(const QString& text);
    // `loaded` false: the empty view stands for no load at all (no church to load for), and the
    // summaries stay hidden.
    void showEmpty(bool loaded = true);
    void showContent();
    // Whether the view shows a list that loaded (where the summaries show).
    bool showsLoadedList() const;

    QWidget* loadingView() const { return m_loading; }
    QWidget* failureView() const { return m_failure; }
    QWidget* emptyView() const { return m_empty; }
    QWidget* contentView() const { return m_content; }
    QLabel* failureLabel() const { return m_failureText; }
    // The icon over the text, for a page whose icon tells one failure from the others.
    QLabel* failureIcon() const { return m_failureIcon; }
    QPushButton* retryButton() const { return m_retry; }

signals:
    void retryRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSummaries();
    // The height the failure's parts need at `width`.
    int failureHeightAt(int width) const;

    struct Summary {
        QPointer<QWidget> widget;
        bool besideEmpty = true;
    };
    bool summaryShown(const Summary& summary) const;

    QList<Summary> m_summaries;
    bool m_notLoaded = false;
    QWidget* m_loading = nullptr;
    QWidget* m_failure = nullptr;
    QWidget* m_failureBody = nullptr;
    QLayout* m_failureColumn = nullptr;
    QMargins m_failureMargins;
    QLabel* m_failureIcon = nullptr;
    QLabel* m_failureText = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_content = nullptr;
    bool m_heightOfShownView = false;
};

} // namespace core::ui
