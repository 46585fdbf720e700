#pragma once

#include <QLayout>
#include <QList>

namespace core::ui {

// A toolbar row: its items side by side while the row is wide enough for each of them at its
// minimum width; otherwise the first item (the search field) takes a line of its own above the
// others, and when the others do not fit on one line either, they break into as many lines as they
// need, each holding as many items as fit in their order. Its minimum width is that of its widest
// item, so that a narrow window wraps the row rather than cutting its buttons and fields; items that
// belong together (two dates, two buttons) go in one widget so that they break as a whole. Extra
// width goes to the items of a line by their stretch.
class LeadWrapLayout : public QLayout {
public:
    explicit LeadWrapLayout(QWidget* parent = nullptr);
    ~LeadWrapLayout() override;

    // `spacingBefore` < 0: the layout's spacing. It is dropped at the start of a line.
    void addWidget(QWidget* widget, int stretch = 0, int spacingBefore = -1);
    // The gap between the two lines when wrapped (the layout's spacing by default).
    void setLineSpacing(int spacing) { m_lineSpacing = spacing; }
    // Whether the last geometry put the first item on a line of its own (and maybe the others on more).
    bool isWrapped() const { return m_wrapped; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        int stretch;
        int spacingBefore;
    };
    QList<const Entry*> shown() const;
    int gapBefore(const Entry& entry) const;
    // The width of `entries` side by side, each at its minimum (or its hint) width.
    int lineWidth(const QList<const Entry*>& entries, bool hints) const;
    static int lineHeight(const QList<const Entry*>& entries);
    // The lines the shown items take in a row `width` wide, its margins included.
    QList<QList<const Entry*>> linesAt(int width) const;
    int lineGap() const;
    void placeLine(const QList<const Entry*>& entries, const QRect& line) const;

    QList<Entry> m_items;
    int m_lineSpacing = -1;
    bool m_wrapped = false;
};

} // namespace core::ui
