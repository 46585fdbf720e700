#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace core::ui {
class CardGrid;
class LoadView;
} // namespace core::ui

// What the meeting and announcement lists build alike around their load view.
namespace shared {

// The "Réessayer" button of a card list's failure view: on `background`, padded 10 by 20 px.
std::function<QPushButton*(QWidget* parent)> cardListRetryButton(const QColor& background);

// The content of a card list's load view: a grid of cells at most `maxCellWidth` wide, `aspect`
// times as wide as high, 20 px apart with a 16 px margin, in a transparent scroll area; fewer columns
// rather than cells narrower than `minCellWidth`.
core::ui::CardGrid* setCardGridContent(core::ui::LoadView* view, const QString& listName,
                                       const QString& gridName, int maxCellWidth, qreal aspect,
                                       int minCellWidth = 0);

} // namespace shared
