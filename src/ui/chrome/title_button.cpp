#include "ui/chrome/title_button.h"

#include "config/config_node.h"
#include "ui/chrome/main_frame.h"
#include "ui/chrome/title_button_command.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

SIZE windowSize(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

const SkinBitmap* bitmapOf(const TitleButton& button) {
    // The slots hold the program's skin elements, which are SkinBitmaps.
    return static_cast<const SkinBitmap*>(button.element);
}

// The pointer rules' requests, carried out on the main window.
class WindowActions : public TitleButtonActions {
public:
    explicit WindowActions(HWND window) : window_(window) {}
    void captureMouse() override { SetCapture(window_); }
    void releaseMouse() override {
        if (GetCapture() == window_) ReleaseCapture();
    }
    void redraw(int index) override { drawTitleButton(window_, index); }
    void runCommand(int index) override {
        const TitleButton& button = mainFrame().titleButtons.buttons[index];
        RECT r;
        GetWindowRect(window_, &r);
        // A menu the command opens appears below the button.
        const POINT corner{r.left + button.rect.left, r.top + button.rect.bottom};
        const std::string action = button.action;
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
        sendFrameCommand(window_, action, corner);
    }

private:
    HWND window_;
};

}  // namespace

void layoutTitleButtons(HWND window) {
    const SIZE size = windowSize(window);
    layoutTitleButtons(mainFrame().titleButtons, config(), size.cx, size.cy,
                       [](std::string_view name) -> const SkinElement* { return skinBitmap(name); }, skinDpi());
}

int titleButtonAt(int x, int y) { return titleButtonAt(mainFrame().titleButtons, x, y); }

void drawTitleButton(HWND window, int index) {
    if (index < 0 || index >= kTitleButtonSlots) return;
    const MainFrame& frame = mainFrame();
    const TitleButton& button = frame.titleButtons.buttons[index];
    const SkinBitmap* element = bitmapOf(button);
    if (!element) return;
    const SIZE size = windowSize(window);
    HDC dc = GetWindowDC(window);
    IntersectClipRect(dc, button.rect.left, button.rect.top, button.rect.right, button.rect.bottom);
    const RECT whole{0, 0, size.cx, size.cy};
    drawMainCaption(window, dc, whole);
    const SkinPoint cell = titleButtonCell(button, frame.active, config().isYes("volatile.away"),
                                           frame.maximized);
    element->drawPart(dc, button.rect.left, button.rect.top, cell.x, cell.y, element->width,
                      element->height);
    ReleaseDC(window, dc);
}

void hoverTitleButton(HWND window, int index) {
    WindowActions actions(window);
    hoverTitleButton(mainFrame().titleButtons, index, actions);
}

void pressTitleButton(HWND window, int index) {
    WindowActions actions(window);
    pressTitleButton(mainFrame().titleButtons, index, actions);
}

void releaseTitleButton(HWND window, int index) {
    WindowActions actions(window);
    releaseTitleButton(mainFrame().titleButtons, index, actions);
}

}  // namespace selk
