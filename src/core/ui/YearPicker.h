#pragma once

#include "core/ui/Theme.h"
#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;

namespace core::ui {

class OverlayDialog;

struct YearPickerOptions {
    QString title = QStringLiteral("Sélectionner une année");
    int firstYear = 0;
    int lastYear = 0;
    int selectedYear = 0; // shown as chosen; outside the range, no year is
    QColor primary = theme::kDeepPurple;
    QSize size; // the card's size; empty: its own
};

// The year grid: a title over the years from firstYear to lastYear, three to a row, the selected
// one filled. A click on a year picks it.
class YearPicker : public QFrame {
    Q_OBJECT
public:
    explicit YearPicker(const YearPickerOptions& options, QWidget* parent = nullptr);
    // The button of a year (object name "year<N>"), or null outside the range.
    QPushButton* yearButton(int year) const;
    QList<int> years() const;

signals:
    void picked(int year);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    YearPickerOptions m_options;
};

// Shows the picker over the window of `anyWidgetOfWindow`, the keyboard on the selected year (when
// none in the range is, on the current year, else on the first); `onClosed` gets the year picked, or
// none when the dialog was closed another way.
OverlayDialog* showYearPicker(QWidget* anyWidgetOfWindow, const YearPickerOptions& options,
                              std::function<void(std::optional<int>)> onClosed);

} // namespace core::ui
