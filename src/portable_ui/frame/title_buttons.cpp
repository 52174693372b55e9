#include "portable_ui/frame/title_buttons.h"

namespace selk {
namespace {

bool isButton(const TitleButtonBar& bar, int index) {
    return index >= 0 && index < kTitleButtonSlots && bar.buttons[index].element != nullptr;
}

std::string slotKey(int index, const char* field) {
    return "skin.main.Button." + std::to_string(index) + field;
}

}  // namespace

void layoutTitleButtons(TitleButtonBar& bar, const ConfigTree& tree, int width, int height,
                        const ElementLookup& element, unsigned dpi) {
    for (int i = 0; i < kTitleButtonSlots; ++i) {
        TitleButton& button = bar.buttons[i];
        button = TitleButton{};
        const ConfigNode* xKey = tree.find(slotKey(i, ".x"));
        if (!xKey) continue;
        button.element = element("main.Button." + std::to_string(i));
        if (!button.element) continue;
        int x = scaleToDpi(xKey->intValue(), dpi);
        const ConfigNode* yKey = tree.find(slotKey(i, ".y"));
        int y = yKey ? scaleToDpi(yKey->intValue(), dpi) : 0;
        if (x < 0) x += width;
        if (y < 0) y += height;
        button.rect = {x, y, x + button.element->width, y + button.element->height};
        button.action = tree.value(slotKey(i, ".action")).substr(0, kTitleActionLimit);
    }
}

int titleButtonAt(const TitleButtonBar& bar, int x, int y) {
    for (int i = 0; i < kTitleButtonSlots && bar.buttons[i].element; ++i) {
        const SkinRect& r = bar.buttons[i].rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return -1;
}

SkinPoint titleButtonCell(const TitleButton& button, bool active, bool away, bool maximized) {
    const std::string_view action = button.action;
    const bool toggled = (away && action.starts_with("COAT")) || (maximized && action.starts_with("WIZO"));
    const int row = active ? button.state : kTitleInactiveRow;
    const int width = button.element ? button.element->width : 0;
    const int height = button.element ? button.element->height : 0;
    return {toggled ? width : 0, row * height};
}

void hoverTitleButton(TitleButtonBar& bar, int index, TitleButtonActions& actions) {
    if (index == bar.hotButton) return;
    if (bar.hotButton == -1) {
        actions.captureMouse();
    } else if (isButton(bar, bar.hotButton)) {
        bar.buttons[bar.hotButton].state = kTitleNormal;
        actions.redraw(bar.hotButton);
    }
    bar.hotButton = index;
    if (isButton(bar, index)) {
        bar.buttons[index].state = bar.buttonDown ? kTitlePressed : kTitleHot;
        actions.redraw(index);
    } else if (index == -1 && !bar.buttonDown) {
        actions.releaseMouse();
    }
}

void pressTitleButton(TitleButtonBar& bar, int index, TitleButtonActions& actions) {
    if (!isButton(bar, index)) return;
    bar.hotButton = index;
    bar.buttonDown = true;
    bar.buttons[index].state = kTitlePressed;
    actions.redraw(index);
}

void releaseTitleButton(TitleButtonBar& bar, int index, TitleButtonActions& actions) {
    bar.buttonDown = false;
    actions.releaseMouse();
    if (isButton(bar, bar.hotButton)) {
        bar.buttons[bar.hotButton].state = kTitleHot;
        actions.redraw(bar.hotButton);
    }
    if (!isButton(bar, index)) return;
    if (index == bar.hotButton) actions.runCommand(index);
    bar.hotButton = -1;
}

}  // namespace selk
