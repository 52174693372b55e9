// Opening a skin and reading every element's description: the portable half of a
// skin load (the archive, layout.cfg into skin., each element's bitmap checks and
// slice sizes, the colour table, the tray frame lists). Decoding the bitmaps into
// GDI objects happens only in the Windows program and is not measured here.
//
// Skins: the built-in one, a generated stored skin of twelve 24-bit bitmaps, and
// the skin file named by SELK_BENCH_SKIN (Selk.osk of a build tree) when set.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/platform.h"
#include "skin/bmp_header.h"
#include "skin/skin_color.h"
#include "skin/skin_description.h"
#include "skin/skin_element.h"
#include "skin/theme_loading.h"
#include "skin/tray_frames.h"
#include "support/bmp_file.h"
#include "support/sample_data.h"
#include "support/stored_zip.h"

namespace selk {
namespace {

// Skin-like pixel rows in a BMP file.
std::string bmpText(int width, int height, uint32_t seed) {
    const testing::Bytes rows = testing::bitmapPixels(width, height, seed);
    const int stride = (width * 3 + 3) / 4 * 4;
    const auto file = testing::bmpFile(width, height, [&](int x, int y) {
        const unsigned char* p = &rows[static_cast<size_t>((height - 1 - y) * stride + x * 3)];
        return uint32_t{p[2]} | uint32_t{p[1]} << 8 | uint32_t{p[0]} << 16;
    });
    return {file.begin(), file.end()};
}

// Twelve bitmaps of the sizes a skin has, with a description naming them all.
const std::string& generatedSkin() {
    static const std::string skin = [] {
        struct File {
            const char* name;
            int width, height;
        } files[] = {{"main.bmp", 120, 120},   {"button.bmp", 60, 90},   {"btn.bmp", 20, 80},
                     {"checkbox.bmp", 13, 52}, {"icons.bmp", 256, 48},   {"Menubar.bmp", 40, 24},
                     {"Popup.bmp", 40, 40},    {"wnd_input.bmp", 30, 30}, {"wnd_server.bmp", 30, 30},
                     {"wnd_person.bmp", 30, 30}, {"sc_sysmenu.bmp", 16, 64}, {"sc_close.bmp", 13, 52}};
        std::string layout = "info.format = '2';\n";
        const char* elements[][2] = {
            {"main", "main.bmp"},        {"dialog", "main.bmp"},        {"menu", "Menubar.bmp"},
            {"MenuItem", "button.bmp"},  {"popup", "Popup.bmp"},        {"PopupItem", "button.bmp"},
            {"Tab", "Menubar.bmp"},      {"TabItem", "button.bmp"},     {"Button", "btn.bmp"},
            {"checkbox", "checkbox.bmp"}, {"input", "wnd_input.bmp"},   {"swnd", "wnd_server.bmp"},
            {"cwnd", "wnd_server.bmp"},  {"pwnd", "wnd_person.bmp"},    {"lwnd", "wnd_server.bmp"},
            {"icons", "icons.bmp"},      {"main.Button.0", "sc_close.bmp"},
            {"main.Button.3", "sc_sysmenu.bmp"}};
        for (auto& e : elements) {
            layout += std::string(e[0]) + ".bitmap = '" + e[1] + "';\n";
            layout += std::string(e[0]) + ".transparent = '#FF00FF';\n";
            for (const char* side : {"left", "top", "right", "bottom"})
                layout += std::string(e[0]) + "." + side + " = '4';\n";
        }
        testing::ZipFiles zip = {{"Gen/layout.cfg", layout}};
        uint32_t seed = 1;
        for (const File& f : files) zip.push_back({std::string("Gen/") + f.name, bmpText(f.width, f.height, seed++)});
        return testing::storedZip(zip);
    }();
    return skin;
}

// Everything the program reads from the description when a skin is taken into use.
void loadDescription(const SkinArchive& archive, ConfigTree& tree, benchmark::State& state) {
    ConfigTree description;
    if (!acceptSkin(archive, description)) {
        state.SkipWithError("skin not accepted");
        return;
    }
    tree.removeTop("skin");
    tree.at("skin.icons.commands.default").setInt(-1);
    copyDescription(tree, description);
    SkinColorTable colors;
    fillSkinColorTable(tree, colors, 0, 0xFFFFFF);
    for (std::string_view name : kSkinElementNames) {
        SkinElement element;
        const ArchiveEntry* entry = archive.find(tree.value("skin." + std::string(name) + ".bitmap"));
        if (!entry) continue;
        const auto bmp = checkBmp(entry->bytes());
        if (!bmp) continue;
        readElementSizes(element, tree, name, static_cast<uint32_t>(bmp->width),
                         static_cast<uint32_t>(bmp->height));
        benchmark::DoNotOptimize(element);
    }
    benchmark::DoNotOptimize(trayFramePlan(tree));
    benchmark::DoNotOptimize(colors);
}

void BM_GeneratedSkin(benchmark::State& state) {
    const std::string& raw = generatedSkin();
    for (auto _ : state) {
        auto archive = SkinArchive::openContainer(testing::asBytes(raw));
        ConfigTree tree;
        loadDescription(*archive, tree, state);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(BM_GeneratedSkin)->Unit(benchmark::kMicrosecond);

void BM_BuiltinSkin(benchmark::State& state) {
    const auto raw = platform().resources->rcdata(kBuiltinSkinResource);
    if (raw.empty()) {
        state.SkipWithError("no built-in skin in this build");
        return;
    }
    for (auto _ : state) {
        auto archive = SkinArchive::openResource(kBuiltinSkinResource);
        ConfigTree tree;
        loadDescription(*archive, tree, state);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(BM_BuiltinSkin)->Unit(benchmark::kMicrosecond);

void BM_SkinFile(benchmark::State& state) {
    const char* path = std::getenv("SELK_BENCH_SKIN");
    if (!path) {
        state.SkipWithError("set SELK_BENCH_SKIN to a skin file");
        return;
    }
    for (auto _ : state) {
        auto archive = SkinArchive::openPath(path);
        ConfigTree tree;
        loadDescription(*archive, tree, state);
    }
}
BENCHMARK(BM_SkinFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace selk
