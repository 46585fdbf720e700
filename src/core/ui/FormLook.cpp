/*
 * Builds the two style records of the register forms, one for filled text fields and one for
 * choice fields. Each call returns a fresh value, so a caller can alter its copy without touching
 * other forms. The choice look starts from the field style, so a change to a shared font or colour
 * there reaches both kinds of field.
 */
#include "core/ui/FormLook.h"

#include "core/ui/Theme.h"

namespace core::ui {

namespace {

using core::theme::kBlue;
using core::theme::kPoppins;
namespace theme = core::theme;

} // namespace

FieldStyle registerFieldStyle()
{
    FieldStyle style;
    style.labelFont = theme::font(kPoppins, 15);
    style.labelColor = core::theme::kGrey700;
    style.textFont = theme::font(kPoppins, 15);
    style.textColor = core::theme::kOnSurface;
    style.fill = theme::kFieldFill;
    style.paddingH = 12;
    style.paddingV = 14;
    style.radius = 12;
    style.focusedBorder = kBlue;
    style.focusedBorderWidth = 2;
    style.iconColor = kBlue;
    style.errorColor = core::theme::kRed;
    style.errorFont = theme::font(kPoppins, 12);
    return style;
}

// The choice fields match the filled text fields: the label stays above the line.
ChoiceFieldLook registerChoiceLook()
{
    ChoiceFieldLook look;
    look.style = registerFieldStyle();
    look.arrowColor = core::theme::kGrey700;
    // The sheet takes away the combo's own border, background and arrow image. The $onSurface
    // placeholder is no Qt colour, so the text has to pass through theme::sheet.
    look.comboSheet = theme::sheet(
        QStringLiteral("QComboBox { border: none; background: transparent; color: $onSurface; padding: 0; }"
                       "QComboBox::drop-down { border: none; width: 28px; }"
                       "QComboBox::down-arrow { image: none; }"
                       "QComboBox QAbstractItemView { background: white; color: $onSurface; }"));
    look.labelAlwaysAbove = true;
    look.labelGap = 2;
    look.wrapError = true;
    look.comboShiftLeft = 2;
    look.comboRightInset = 4;
    look.comboExtraHeight = 6;
    look.comboDrop = 4;
    return look;
}

} // namespace core::ui
