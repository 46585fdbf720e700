#pragma once

#include <QColor>
#include <QString>

class QAbstractItemView;
class QComboBox;

// What a person sees of the entries of an open choice list: the one entry drawn on a ground of its
// own (the highlight), and how plainly it stands out.
struct ChoiceListLook {
    int highlightedRow = -1;     // the one row set apart; -1 when none is, or several
    int rowsApart = 0;           // how many rows are drawn on a ground other than the list's
    double groundContrast = 1.0; // of the highlighted row's ground against the other rows'
    double textContrast = 1.0;   // of its text against its own ground
    QColor highlightGround;      // the highlighted row's ground, invalid when none is highlighted
    QString describe() const;
};

// How plainly each row of `list`, as it is drawn now, stands out: the ground of a row is the colour
// most of its pixels have; the rows whose ground is not the one most rows share are set apart.
ChoiceListLook lookOfOpenList(QAbstractItemView* list);

// The contrast ratio of two colours as the accessibility guidelines reckon it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// Enough to see at a glance which entry is highlighted: its ground against the others', and its
// text against its ground.
constexpr double kHighlightGroundContrast = 3.0;
constexpr double kHighlightTextContrast = 4.5;

// Chooses in `combo` as a person at the keyboard does: Space opens its list, `downs` presses of
// Down move in it, Return takes the entry it highlights. False when the list did not open or close.
bool chooseByKeys(QComboBox* combo, int downs);
