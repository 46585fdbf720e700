#pragma once

#include <QStackedWidget>
#include <QVariant>

#include <functional>

namespace core::ui {

// The window's route stack. The top widget is the one shown; popped and replaced widgets are
// deleted later, so a callback may safely pop its own page. A page pushed takes the focus on its
// first field, and Return presses the focused button of any page. Tab goes round a pushed page's
// controls in the order they are drawn, and Escape leaves it as its button to leave by does (asking
// first while what was typed there would be lost). It is its window's route stack among the window's layers
// (WindowLayers.h), and tells them each time another page shows.
class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    using PopCallback = std::function<void(const QVariant& result)>;

    explicit Navigator(QWidget* parent = nullptr);

    // The navigator of the window that holds `widget`.
    static Navigator* of(const QWidget* widget);

    void push(QWidget* page, PopCallback onPopped = {});
    // Removes the top page and hands `result` to the callback given at its push.
    void pop(const QVariant& result = {});
    // The top page leaves the stack (no callback) and `page` takes its place.
    void replace(QWidget* page);
    // Every page leaves the stack; `page` becomes the only one.
    void resetTo(QWidget* page);
    // Back to the first page.
    void popToRoot();

    QWidget* top() const { return count() ? widget(count() - 1) : nullptr; }
    int depth() const { return count(); }

signals:
    void topChanged(QWidget* top);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void removeTop(bool runCallback, const QVariant& result);
};

} // namespace core::ui
