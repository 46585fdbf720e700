#pragma once

namespace core::ui {

// From now on, for the whole program, a screen reader reads by their names what the focus lands on
// where the toolkit on this platform would read nothing or the wrong thing: a drop-down by its name
// (its accessible name, or the text of the label it is the buddy of) and its choice as its value,
// where the toolkit says the choice as its name; and the part of a scrolled part that shows its
// content (its viewport), which a screen reader is told has the focus along with it, by the
// scrolled part's name; and a check box that draws its own face, with no text of its own, as a check
// box where it stands as a whole. The toolkit makes a widget's interface as soon as the widget tells of a
// change, and keeps it: this is called before the first page is made (the route stacks, the dialogs
// and the kit's choice fields call it).
void readControlsByTheirNames();

} // namespace core::ui
