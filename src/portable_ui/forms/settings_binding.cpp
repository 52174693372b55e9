/*
 * Moves values between a page's controls and the configuration by walking its table of bound
 * controls, and tells whether the two differ. fillControls loads the controls, pageDiffers
 * compares them and applyControls writes them back. Combo boxes are compared and applied here but
 * not filled, so whoever owns the page has to fill and select them.
 */
#include "portable_ui/forms/settings_binding.h"

#include "portable_ui/forms/letter_case.h"
#include "portable_ui/forms/prompt_text.h"

namespace selk {

// cutUtf8 counts bytes, so each character is allowed the four that UTF-8 needs at most: a limit of
// 63 gives 252 bytes.
std::string storedFieldText(std::string_view text, size_t characters) {
    return cutUtf8(text, characters * 4);
}

bool controlDiffersFromKey(const PageControls& controls, const BoundControl& bound, const ConfigTree& tree) {
    if (!controls.exists(bound.control)) return true;
    // A missing key reads as the empty text: an empty field or a clear box
    // beside it is no change (the defaults lack irc.nick.1, for one).
    const ConfigNode* node = tree.find(bound.key);
    switch (bound.kind) {
    case Binding::check:
        return controls.checked(bound.control) != (node && equalsNoCase(node->value(), "yes"));
    case Binding::edit:
        return !equalsIgnoringLetterCase(controls.text(bound.control), node ? node->value() : std::string());
    case Binding::combo: {
        const std::optional<int> data = controls.selectedData(bound.control);
        // A combo box without a selection counts as different, as does one whose key is missing;
        // there is no empty value to compare with.
        return !node || !data || *data != node->intValue();
    }
    }
    return true;
}

bool pageDiffers(const PageControls& controls, std::span<const BoundControl> page, const ConfigTree& tree) {
    for (const BoundControl& bound : page)
        if (controlDiffersFromKey(controls, bound, tree)) return true;
    return false;
}

void fillControls(PageControls& controls, std::span<const BoundControl> page, const ConfigTree& tree) {
    for (const BoundControl& bound : page) {
        const std::string& value = tree.value(bound.key);
        if (bound.kind == Binding::check) controls.setChecked(bound.control, equalsNoCase(value, "yes"));
        else if (bound.kind == Binding::edit) controls.setText(bound.control, value);
    }
}

void applyControls(const PageControls& controls, std::span<const BoundControl> page, ConfigTree& tree) {
    for (const BoundControl& bound : page) {
        ConfigNode& node = tree.at(bound.key);
        switch (bound.kind) {
        case Binding::check: node.setValue(controls.checked(bound.control) ? "yes" : "no"); break;
        case Binding::edit: node.setValue(storedFieldText(controls.text(bound.control), bound.characters)); break;
        case Binding::combo:
            // Without a selection the number already stored under the key is kept.
            if (std::optional<int> data = controls.selectedData(bound.control)) node.setInt(*data);
            break;
        }
    }
}

}  // namespace selk
