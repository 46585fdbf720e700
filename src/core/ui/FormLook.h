#pragma once

#include "core/ui/ChoiceField.h"
#include "core/ui/FilledTextField.h"

namespace core::ui {

// The look of the register forms (the member forms and the youth forms): filled fields on a pale
// blue-grey, their label in grey, a blue ring when focused.
FieldStyle registerFieldStyle();
// The choice fields that sit beside them: the label always above the line.
ChoiceFieldLook registerChoiceLook();

} // namespace core::ui
