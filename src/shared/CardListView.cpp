/*
 * Builds the retry button and the scrolling card grid that card lists share. The grid goes into a
 * scroll area and that into the load view, so the caller only has to fill the grid it gets back.
 */
#include "shared/CardListView.h"

#include "core/ui/CardGrid.h"
#include "core/ui/Controls.h"
#include "core/ui/LoadView.h"

#include <QPushButton>
#include <QScrollArea>

namespace shared {

std::function<QPushButton*(QWidget* parent)> cardListRetryButton(const QColor& background)
{
    // A maker is returned, not a button; its caller chooses the parent.
    return core::ui::retryIconButton({.background = background, .padding = QStringLiteral("10px 20px")});
}

core::ui::CardGrid* setCardGridContent(core::ui::LoadView* view, const QString& listName,
                                       const QString& gridName, int maxCellWidth, qreal aspect,
                                       int minCellWidth)
{
    auto* scroll = core::ui::transparentScrollArea(listName, view);
    core::ui::CardGridLook gridLook;
    gridLook.maxCellWidth = maxCellWidth;
    gridLook.gap = 20;
    gridLook.aspect = aspect;
    gridLook.margin = 16;
    gridLook.minCellWidth = minCellWidth;
    // A list of rows: each row as high as its cards ask, not as the aspect makes it.
    gridLook.rowsAsHighAsCards = true;
    auto* grid = new core::ui::CardGrid(gridLook, scroll);
    grid->setObjectName(gridName);
    // The scroll area owns the grid from here on, so the returned pointer lasts no longer than it
    // does.
    scroll->setWidget(grid);
    view->setContent(scroll);
    return grid;
}

} // namespace shared
