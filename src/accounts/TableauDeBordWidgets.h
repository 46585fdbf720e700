#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace core::ui {
class StatCard;
}

namespace accounts {

// The scrolling surface of the statistics page. Its cards are raised above it: the surface paints
// their shadows, which reach beyond the cards' own rectangles.
class TableauDeBordSurface : public QWidget {
    Q_OBJECT
public:
    explicit TableauDeBordSurface(QWidget* parent = nullptr);
    void addCard(QWidget* card);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_cards;
};

// The six cards: stacked on a narrow page; on a wide page a grid of 1 to 3 columns whose cells
// are twice as wide as high (or taller, when the card's content would not fit).
class TableauDeBordStatGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 24;
    static constexpr int kStackedSpacing = 16;

    explicit TableauDeBordStatGrid(QWidget* parent = nullptr);
    void addCard(core::ui::StatCard* card);
    void setWide(bool wide);
    bool isWide() const { return m_wide; }
    // The width the columns are chosen by: the page's width inside its padding, as if its scroll
    // bar took no room (0: the grid's own width).
    void setColumnBasis(int width);
    // Columns of the grid at a width (1 when stacked).
    int columnsFor(int width) const;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowHeight(int columns, int width) const;
    void place();

    QList<core::ui::StatCard*> m_cards;
    bool m_wide = true;
    int m_columnBasis = 0;
};

// The chart card: the pie beside its legend on a wide page, above it on a narrow one. The pie
// keeps a width-to-height ratio of 1.5.
class TableauDeBordChartCard : public QWidget {
    Q_OBJECT
public:
    TableauDeBordChartCard(QWidget* pie, QWidget* legend, QWidget* parent = nullptr);
    void setWide(bool wide);
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect pieRect(int width) const;
    QRect legendRect(int width) const;
    void place();

    QWidget* m_pie;
    QWidget* m_legend;
    bool m_wide = true;
};

// A legend row: the category's disc, its name and its share.
class TableauDeBordLegendItem : public QWidget {
    Q_OBJECT
public:
    TableauDeBordLegendItem(const QColor& colour, const QString& label, QWidget* parent = nullptr);
    void setPercentage(const QString& text);
    QString label() const;
    QString percentage() const;

private:
    QLabel* m_label = nullptr;
    QLabel* m_percentage = nullptr;
};

} // namespace accounts
