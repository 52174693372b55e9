#include "config/config_file.h"

#include <string>

#include "config/config_file_encoding.h"
#include "config/config_text.h"
#include "platform/platform.h"

namespace selk {

bool readConfigFile(std::string_view path, ConfigTree& tree) {
    auto text = readWholeFile(*platform().files, path, FileMode::update);
    if (!text) return false;
    readConfigText(*text, tree, repairFileText);
    return true;
}

bool writeConfigFile(const ConfigTree& tree, std::string_view path) {
    Files& files = *platform().files;
    std::string temporary = std::string(path) + ".tmp";
    bool written = false;
    {
        auto file = files.open(temporary, FileMode::create);
        if (!file) return false;
        written = file->write(writeConfigText(tree, "\r\n")) && file->flush();
    }   // closed before it is moved
    if (written && files.replace(temporary, path)) return true;
    files.remove(temporary);
    return false;
}

}  // namespace selk
