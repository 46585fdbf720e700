#pragma once

#include <QWidget>

namespace core::ui {

// How a placeholder card is drawn while its page loads.
enum class SkeletonKind {
    // A row of a list: a white card `circle` + 32 px high, a disc at its left, two bars beside it.
    Row,
    // A cell of a grid: a raised card, a large disc, two bars and two small discs, all centred.
    Tile,
};

// A card's stand-in while the records load: grey shapes where the photo, texts and buttons go.
class SkeletonCard : public QWidget {
    Q_OBJECT
public:
    SkeletonCard(SkeletonKind kind, int circle, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkeletonKind m_kind;
    int m_circle;
};

// Five row placeholders stacked, for a list of cards that is loading.
QWidget* skeletonList(QWidget* parent, int circleDiameter = 50);

} // namespace core::ui
