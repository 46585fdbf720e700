#include "national/ChurchPicker.h"

#include "core/ui/ChoiceField.h"
#include "core/ui/Controls.h"
#include "core/ui/Theme.h"

#include <QAbstractItemView>

namespace national {

ChurchPicker::ChurchPicker(QWidget* parent) : QComboBox(parent)
{
    core::ui::takeWheelOnlyWithFocus(this);
    setObjectName(QStringLiteral("churchPicker"));
    setAccessibleName(QStringLiteral("Église"));
    setMinimumWidth(180);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setStyleSheet(QStringLiteral("QComboBox { background: white; border-radius: 8px; padding: 4px 10px; "
                                 "font-size: 14px; color: %1; }")
                      .arg(core::theme::kGrey900.name()));
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        const QString name = itemText(index);
        const bool again = name == m_current;
        m_current = name;
        emit churchChosen(name, again);
    });
}

void ChurchPicker::setChurches(const QStringList& names, const std::optional<QString>& selected)
{
    m_filling = true;
    clear();
    const QIcon city = core::theme::icon(QStringLiteral("location_city"), 18, core::theme::kIndigo);
    for (const QString& name : names)
        addItem(city, name);
    m_current = selected.value_or(QString());
    setCurrentIndex(selected ? int(names.indexOf(*selected)) : -1);
    m_filling = false;
}

} // namespace national
