#pragma once
// What the rules of a settings page need of its controls, by control identifier.
// Texts are UTF-8; the Win32 pages answer from their wide controls, the tests from
// a map.
#include <optional>
#include <string>
#include <string_view>

namespace selk {

struct PageControls {
    virtual ~PageControls() = default;
    virtual bool exists(int control) const = 0;
    virtual bool checked(int control) const = 0;
    virtual void setChecked(int control, bool checked) = 0;
    virtual std::string text(int control) const = 0;
    virtual void setText(int control, std::string_view text) = 0;
    // The integer carried by a combo box's selected entry; none without a selection.
    virtual std::optional<int> selectedData(int control) const = 0;
    virtual void enable(int control, bool enabled) = 0;
};

}  // namespace selk
