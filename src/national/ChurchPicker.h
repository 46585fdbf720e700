#pragma once

#include "core/ui/ChoiceField.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace national {

// The picker of a church, in the page's bar: a white rounded box with a city icon and a drop-down
// arrow at its end. A name longer than the box ends with "…".
class ChurchPicker : public core::ui::ElidingComboBox {
    Q_OBJECT
public:
    explicit ChurchPicker(QWidget* parent = nullptr);
    // Fills it without announcing a choice.
    void setChurches(const QStringList& names, const std::optional<QString>& selected);

protected:
    void paintEvent(QPaintEvent* event) override;

signals:
    // A name chosen by the user; `again` when it was the name already shown.
    void churchChosen(const QString& name, bool again);

private:
    QString m_current;
    bool m_filling = false;
};

} // namespace national
