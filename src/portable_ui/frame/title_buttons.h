#pragma once
// The main window's title buttons: up to sixteen slots placed by the skin, each
// bound to a command code, and the pointer rules that run a command only when
// the left button goes down and comes up on the same button.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "config/config_node.h"
#include "skin/dpi_scale.h"
#include "skin/skin_element.h"

namespace selk {

inline constexpr int kTitleButtonSlots = 16;
// Only the first four letters are a command code; a longer action is cut.
inline constexpr size_t kTitleActionLimit = 15;

enum TitleButtonState : int { kTitleNormal = 0, kTitleHot = 1, kTitlePressed = 2 };
inline constexpr int kTitleInactiveRow = 3;

struct TitleButton {
    SkinRect rect;                        // window coordinates; empty for no button
    int state = kTitleNormal;
    std::string action;
    const SkinElement* element = nullptr;   // main.Button.<i>; none for an empty slot
};

struct TitleButtonBar {
    std::array<TitleButton, kTitleButtonSlots> buttons;
    int hotButton = -1;       // under the pointer or being pressed
    bool buttonDown = false;  // the left button went down on hotButton
};

using ElementLookup = std::function<const SkinElement*(std::string_view name)>;

// Fills the slots from skin.main.Button.<i>.x/.y/.action for a width x height
// window. A slot is a button when its x key exists; a negative x or y counts from
// the right or bottom edge. A button without bitmap has an empty rectangle. The
// keys are pixels at 96 DPI, placed at dpi (the elements' own sizes are already).
void layoutTitleButtons(TitleButtonBar& bar, const ConfigTree& tree, int width, int height,
                        const ElementLookup& element, unsigned dpi = kBaseDpi);

// The first button (scanning from slot 0 while slots hold buttons) whose
// rectangle contains the point, else -1.
int titleButtonAt(const TitleButtonBar& bar, int x, int y);

// The bitmap cell of a button: row by state, or 3 while the window is inactive;
// column 1 for COAT while away and for WIZO while maximised.
SkinPoint titleButtonCell(const TitleButton& button, bool active, bool away, bool maximized);

// What the pointer rules ask of the window.
struct TitleButtonActions {
    virtual ~TitleButtonActions() = default;
    virtual void captureMouse() = 0;
    virtual void releaseMouse() = 0;
    virtual void redraw(int index) = 0;
    // The button's command: the window sends it to itself.
    virtual void runCommand(int index) = 0;
};

void hoverTitleButton(TitleButtonBar& bar, int index, TitleButtonActions& actions);
void pressTitleButton(TitleButtonBar& bar, int index, TitleButtonActions& actions);
void releaseTitleButton(TitleButtonBar& bar, int index, TitleButtonActions& actions);

}  // namespace selk
