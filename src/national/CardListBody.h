#pragma once

#include "core/ui/LoadView.h"

#include <QList>
#include <QString>

#include <functional>

class QLabel;

namespace core::ui {
class StaggeredColumn;
}

namespace national {

class Fade;

// The body of the national card lists, a load view: placeholder cards while loading, a failure whose
// "Réessayer" asks for the load again (`retryRequested`), the empty state with "Actualiser la liste",
// or the cards. The whole body fades in (transparent until the first load has ended), and the cards
// of a load slide in one after another.
class CardListBody : public core::ui::LoadView {
    Q_OBJECT
public:
    CardListBody(const QString& emptyIcon, const QString& failureLead, QWidget* parent = nullptr);

    void showSkeleton();
    void showFailure(const QString& text, const QString& icon = QStringLiteral("error"));
    void showEmpty(const QString& message);
    // Takes the cards over; `animate`: they slide in.
    void showCards(const QList<QWidget*>& cards, bool animate);
    // `count` cards that `build` makes as they come into view; `animate`: they slide in.
    void showRows(int count, const std::function<QWidget*(int row)>& build, bool animate);
    // Runs the body's fade from transparent.
    void fadeIn();

    QString state() const; // "skeleton", "failure", "empty" or "cards"
    QString failureText() const;
    QString emptyText() const;
    core::ui::StaggeredColumn* column() const { return m_column; }
    // What a screen reader calls the scrolled list of cards (the page's title).
    void setListName(const QString& name);

signals:
    void refreshRequested();

private:
    QString m_failureLead;
    QLabel* m_emptyText = nullptr;
    core::ui::StaggeredColumn* m_column = nullptr;
    QWidget* m_scroll = nullptr;
    Fade* m_fade = nullptr;
};

} // namespace national
