#pragma once

#include "core/ui/Theme.h"
#include <QAbstractButton>
#include <QColor>
#include <QFont>

namespace shells {

// How the entries of a shell's menu look. The defaults are the local church's: white icons, and the
// entry of the page shown filled with pale yellow, its label in black.
struct MenuEntryLook {
    bool outlinedIcons = false;
    QColor highlightFill = core::theme::withAlpha(core::theme::kYellow, 77); // yellow at 30 %
    QColor highlightBorder;                                                  // invalid: no border
    QColor highlightIcon = Qt::white;
    QColor highlightLabel = Qt::black;
    int highlightWeight = QFont::DemiBold;
    bool highlightChevron = false; // a chevron at the end of the highlighted entry
    int horizontalPadding = 16;    // around the icon and the label (or the chevron)
    int verticalPadding = 12;
};

// One entry of a shell's side menu or treasury dialog: an icon and a label on the menu's colour;
// the entry of the page shown stands out as its look says. The label keeps to one line: one too long
// for the menu's width ends with "…", and a screen reader still says it whole.
class DashboardMenuEntry : public QAbstractButton {
    Q_OBJECT
public:
    // `pageIndex`: the page it shows, or -1 for an action ("Trésorerie", "Se déconnecter").
    DashboardMenuEntry(const QString& icon, const QString& label, int pageIndex, QWidget* parent = nullptr,
                       const MenuEntryLook& look = {});

    int pageIndex() const { return m_pageIndex; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    // True while the entry ends with its chevron: highlighted, in a menu whose look has one.
    bool showsChevron() const { return m_highlighted && m_look.highlightChevron; }

    // The label as painted at the entry's width: whole, or cut and ended with "…".
    QString shownLabel() const;

    // As wide as the whole label needs; it can be narrower down to the icon and the "…".
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;
    // The room the label has in an entry `width` wide.
    int labelRoom(int width) const;

    QString m_icon;
    int m_pageIndex;
    MenuEntryLook m_look;
    bool m_highlighted = false;
    bool m_hovered = false;
};

} // namespace shells
