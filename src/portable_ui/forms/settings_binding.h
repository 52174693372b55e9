#pragma once
// How the settings pages bind their controls to configuration keys: a check box to
// a "yes"/"no" key, an edit field to a text key, a combo box to an integer key.
// A page is a table of bound controls in the order it applies them.
#include <cstddef>
#include <span>
#include <string_view>

#include "config/config_node.h"
#include "portable_ui/forms/page_controls.h"

namespace selk {

enum class Binding { check, edit, combo };

struct BoundControl {
    int control;
    std::string_view key;
    Binding kind;
    // Edit fields: the characters the field takes. What it holds is stored whole
    // (a UTF-8 character takes at most four bytes), so no limit cuts silently.
    size_t characters = 63;
};

// Whether one control differs from its key. A missing control counts as a
// difference; a missing key reads as the empty text (a combo box differs from it). Edit texts compare without letter case (Latin and Cyrillic), so
// changing only the case of a text is no change (OK still stores the new spelling).
bool controlDiffersFromKey(const PageControls& controls, const BoundControl& bound, const ConfigTree& tree);
bool pageDiffers(const PageControls& controls, std::span<const BoundControl> page, const ConfigTree& tree);

// The controls from the keys, and the keys from the controls in table order.
void fillControls(PageControls& controls, std::span<const BoundControl> page, const ConfigTree& tree);
void applyControls(const PageControls& controls, std::span<const BoundControl> page, ConfigTree& tree);

// The text an edit field stores: whole, but never more than its characters.
std::string storedFieldText(std::string_view text, size_t characters);

}  // namespace selk
