#pragma once

#include <QLayout>
#include <QList>

namespace core::ui {

// Items side by side in lines that wrap: left to right, then line under line. A line holds as many
// items `itemWidth` wide as fit (one when it is narrower), and they share its whole width, so that
// the items fill what holds them from edge to edge; items stand `spacing` apart
// both ways, and a line is as high as its highest item, their tops aligned. Its height follows its
// width, so that a narrow window gets more lines rather than cut items.
class FlowLayout : public QLayout {
public:
    FlowLayout(int itemWidth, int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `area` when `place`; returns the height they take.
    int arrange(const QRect& area, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_itemWidth;
};

} // namespace core::ui
