#include "ui/metrics.h"

#include <map>

#include "skin/dpi_scale.h"

namespace selk {
namespace {

constexpr wchar_t kDpiProperty[] = L"selk.dpi";

// The per-monitor functions came with Windows 10; the program also runs where
// user32 lacks them.
template <typename Function>
Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

using DpiForWindow = UINT(WINAPI*)(HWND);

// The stock GUI font follows the system DPI; its height at 96 DPI is the base.
LOGFONTW stockFont(int id) {
    LOGFONTW font{};
    GetObjectW(GetStockObject(id), sizeof font, &font);
    return font;
}

}  // namespace

unsigned systemDpi() {
    static const unsigned dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
        if (screen) ReleaseDC(nullptr, screen);
        return saneDpi(value > 0 ? static_cast<unsigned>(value) : 0);
    }();
    return dpi;
}

unsigned windowDpi(HWND window) {
    if (!window) return systemDpi();
    HWND top = GetAncestor(window, GA_ROOT);
    if (!top) top = window;
    if (auto kept = reinterpret_cast<uintptr_t>(GetPropW(top, kDpiProperty))) return saneDpi(static_cast<unsigned>(kept));
    static const DpiForWindow dpiForWindow = user32Function<DpiForWindow>("GetDpiForWindow");
    if (dpiForWindow) {
        const UINT dpi = dpiForWindow(window);
        if (dpi) return saneDpi(dpi);
    }
    return systemDpi();
}

void rememberWindowDpi(HWND topLevel, unsigned dpi) {
    if (topLevel) SetPropW(topLevel, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(saneDpi(dpi))));
}

void forgetWindowDpi(HWND topLevel) {
    if (topLevel) RemovePropW(topLevel, kDpiProperty);
}

int scale(HWND window, int px) { return scaleToDpi(px, windowDpi(window)); }
int scale(unsigned dpi, int px) { return scaleToDpi(px, dpi); }

// A stock font that follows the system DPI, made again for another DPI; kept per
// font and DPI for the program's life (the UI thread's only).
HFONT stockFontAt(int id, unsigned dpi) {
    dpi = saneDpi(dpi);
    // At the system DPI the stock font is that font.
    if (dpi == systemDpi()) return static_cast<HFONT>(GetStockObject(id));
    static std::map<std::pair<int, unsigned>, HFONT> fonts;
    HFONT& font = fonts[{id, dpi}];
    if (!font) {
        LOGFONTW description = stockFont(id);
        description.lfHeight = rescaleDpi(description.lfHeight, systemDpi(), dpi);
        description.lfWidth = 0;
        font = CreateFontIndirectW(&description);
        if (!font) font = static_cast<HFONT>(GetStockObject(id));
    }
    return font;
}

HFONT dialogFont(unsigned dpi) { return stockFontAt(DEFAULT_GUI_FONT, dpi); }
HFONT captionFont(unsigned dpi) { return stockFontAt(SYSTEM_FONT, dpi); }

LOGFONTW menuFontDescription(unsigned dpi) {
    // The variable-pitch stock font keeps its height at every system DPI: it is
    // the size at 96.
    LOGFONTW description = stockFont(ANSI_VAR_FONT);
    description.lfHeight = scaleToDpi(description.lfHeight, dpi);
    description.lfWidth = 0;
    return description;
}

void refreshDialogFonts(HWND window, unsigned fromDpi, unsigned toDpi) {
    struct Change {
        HFONT from, to;
    } change{dialogFont(fromDpi), dialogFont(toDpi)};
    if (change.from == change.to) return;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            const auto* c = reinterpret_cast<const Change*>(data);
            if (reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)) == c->from)
                SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(c->to), TRUE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&change));
}

}  // namespace selk
