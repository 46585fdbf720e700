#pragma once

#include <QStackedWidget>
#include <QString>

#include <functional>
#include <optional>

namespace core::ui {
class ElidedLabel;
} // namespace core::ui

namespace national {

class ChurchPicker;
class PageBar;

// What a page's bar shows of the church list: a small ring while it loads, "Erreur: " and the
// failure, "Aucune église disponible", or the picker.
class ChurchArea : public QStackedWidget {
    Q_OBJECT
public:
    explicit ChurchArea(QWidget* parent = nullptr);
    ChurchPicker* picker() const { return m_picker; }
    void showState(bool loading, const std::optional<QString>& error, bool noChurch);
    // The text shown in place of the picker (whole, as its tooltip gives it); empty while the ring
    // or the picker shows.
    QString text() const;

private:
    void showText(const QString& text);

    core::ui::ElidedLabel* m_text = nullptr;
    ChurchPicker* m_picker = nullptr;
};

// The indigo bar of a page that lists a church's people: the church area in place of the title,
// taking `stretch` of the title row. `chosen` runs with each church picked but the one shown.
struct ChurchBar {
    PageBar* bar = nullptr;
    ChurchArea* area = nullptr;
};
ChurchBar churchBar(int stretch, std::function<void(const QString& church)> chosen, QWidget* page);

} // namespace national
