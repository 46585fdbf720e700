#pragma once

#include <QAbstractButton>

namespace shells {

// One entry of the local church's side menu or treasury dialog: a white icon and a label on the
// blue menu; the entry of the page shown is filled with pale yellow and its label turns black.
class DashboardMenuEntry : public QAbstractButton {
    Q_OBJECT
public:
    // `pageIndex`: the page it shows, or -1 for an action ("Trésorerie", "Se déconnecter").
    DashboardMenuEntry(const QString& icon, const QString& label, int pageIndex, QWidget* parent = nullptr);

    int pageIndex() const { return m_pageIndex; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    QString m_icon;
    int m_pageIndex;
    bool m_highlighted = false;
    bool m_hovered = false;
};

} // namespace shells
