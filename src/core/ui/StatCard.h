#pragma once

#include <QAbstractButton>
#include <QColor>

class QLabel;
class QVariantAnimation;

namespace core::ui {

// How a statistic card looks. The kind sets the layout, the sizes and whether a click ripples;
// the colours are the card's own.
struct StatCardLook {
    enum class Kind {
        // A white card: the icon in `colour` over the grey title over the black figure. A click
        // ripples in `colour`; the page paints the card's shadow.
        Tile,
        // A card filled with a gradient from `colour` to `end`: white icon and title in a row at
        // the top, the figure at the bottom.
        Banner,
        // A larger banner on a shadow of its darker shade, its large figure glowing.
        RaisedBanner,
    };
    Kind kind = Kind::Tile;
    QColor colour;
    QColor end;
};

// One figure of a dashboard: a title, an icon and a value on a card.
class StatCard : public QAbstractButton {
    Q_OBJECT
public:
    StatCard(const QString& title, const QString& icon, const StatCardLook& look, QWidget* parent = nullptr);

    QString title() const { return text(); }
    void setValue(const QString& value);
    QString value() const;
    // A plain decimal number: no digit grouping.
    void setFigure(qint64 figure) { setValue(QString::number(figure)); }
    QColor colour() const { return m_look.colour; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildTile(const QString& icon);
    void buildBanner(const QString& icon);
    bool ripples() const { return m_look.kind == StatCardLook::Kind::Tile; }

    StatCardLook m_look;
    QLabel* m_value = nullptr;
    QVariantAnimation* m_ripple = nullptr;
    QPointF m_rippleCentre;
    bool m_pressed = false;
};

} // namespace core::ui
