// Reads any bytes as configuration text. Whatever the input, the tree it gives,
// written and read again, must write the same text again; a deep copy of the tree
// writes the same text too. With the configuration file's encoding repair, every
// name and value is UTF-8, values of at most 1023 bytes, and the same holds; so it
// does for the bytes read as a file is (byte-order marks, UTF-16).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/config_file_encoding.h"
#include "config/config_node.h"
#include "config/config_text.h"
#include "platform/platform.h"

namespace {

using namespace selk;

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "config_reader_fuzz: %s\n", what);
    std::abort();
}

std::string readThenWrite(std::string_view text, ConfigTokenFilter filter) {
    ConfigTree tree;
    readConfigText(text, tree, filter);
    return writeConfigText(tree);
}

void checkValues(const ConfigNode& node) {
    for (const auto& child : node.children()) {
        require(child->value().size() <= kConfigTokenLimit, "value over the limit");
        require(checkUtf8(child->value()).valid(child->value()), "repaired value is not UTF-8");
        require(checkUtf8(child->name()).valid(child->name()), "repaired name is not UTF-8");
        checkValues(*child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    ConfigTree tree;
    readConfigText(text, tree);
    std::string first = writeConfigText(tree);
    require(readThenWrite(first, nullptr) == first, "second write differs from the first");
    ConfigTree copy;
    copy.assign(tree);
    require(writeConfigText(copy) == first, "copy writes differently");

    // The repair converts through the native code pages (iconv, cp1251).
    require(platform().codePages != nullptr, "no code pages");
    ConfigTree repaired;
    readConfigText(text, repaired, repairFileText);
    checkValues(repaired.root());
    std::string repairedText = writeConfigText(repaired);
    require(readThenWrite(repairedText, repairFileText) == repairedText, "repaired text does not read back");

    ConfigTree fromFile;
    readConfigText(decodeConfigFile(text).text, fromFile, repairFileText);
    checkValues(fromFile.root());
    return 0;
}
