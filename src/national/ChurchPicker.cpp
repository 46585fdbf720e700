/*
 * Fills a combo box with church names, paints its own arrow over it and reports what the user
 * picks. The picker remembers the name last set or picked, so that a pick can be announced as new
 * or as a repeat. Filling it from code sets that name too, but announces nothing.
 */
#include "national/ChurchPicker.h"

#include "core/ui/ChoiceField.h"
#include "core/ui/Controls.h"
#include "core/ui/Theme.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPixmap>

namespace national {

namespace {

constexpr int kChurchArrowSize = 24;
// The 24-pixel arrow gets a strip of 32; the style sheet and paintEvent() both use this width, so
// text and arrow stay apart.
constexpr int kChurchArrowRoom = kChurchArrowSize + 8;

} // namespace

ChurchPicker::ChurchPicker(QWidget* parent) : core::ui::ElidingComboBox(parent)
{
    core::ui::takeWheelOnlyWithFocus(this);
    setObjectName(QStringLiteral("churchPicker"));
    setAccessibleName(QStringLiteral("Église"));
    setMinimumWidth(180);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // The whole box is drawn by the sheet, the arrow by the picker: no frame of the platform shows.
    setStyleSheet(QStringLiteral("QComboBox { background: white; border: none; border-radius: 8px; "
                                 "padding: 4px 10px; font-size: 14px; color: %1; }"
                                 "QComboBox::drop-down { border: none; width: %2px; }"
                                 "QComboBox::down-arrow { image: none; }")
                      .arg(core::theme::kGrey900.name())
                      .arg(kChurchArrowRoom));
    // Qt sends activated for a user's pick even when the index stays the same, which
    // currentIndexChanged would not do; the repeat flag depends on that.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        const QString name = itemText(index);
        const bool again = name == m_current;
        m_current = name;
        emit churchChosen(name, again);
    });
}

void ChurchPicker::paintEvent(QPaintEvent* event)
{
    core::ui::ElidingComboBox::paintEvent(event);
    QPainter painter(this);
    const QPixmap arrow = core::theme::iconPixmap(QStringLiteral("arrow_drop_down"), kChurchArrowSize,
                                                  core::theme::kGrey700, devicePixelRatioF());
    // With these sizes x is width - 32 + 4 - 2, so a 200-pixel box draws the arrow from 170 to
    // 194.
    painter.drawPixmap(width() - kChurchArrowRoom + (kChurchArrowRoom - kChurchArrowSize) / 2 - 2,
                       (height() - kChurchArrowSize) / 2, arrow);
}

void ChurchPicker::setChurches(const QStringList& names, const std::optional<QString>& selected)
{
    m_filling = true;
    clear();
    const QIcon city = core::theme::icon(QStringLiteral("location_city"), 18, core::theme::kIndigo);
    for (const QString& name : names)
        addItem(city, name);
    m_current = selected.value_or(QString());
    // A name that is not in the list gives -1 from indexOf, the same as no selection, and no row
    // is current.
    setCurrentIndex(selected ? int(names.indexOf(*selected)) : -1);
    m_filling = false;
}

} // namespace national
