#include "config/config_file.h"

#include <string>

#include "config/config_file_encoding.h"
#include "config/config_text.h"
#include "platform/platform.h"

namespace selk {
namespace {

// The bytes go to "<path>.tmp", are flushed and then replace the file in one step;
// on any failure the file stays as it was and the temporary one goes.
bool replaceFile(Files& files, std::string_view path, std::string_view bytes) {
    std::string temporary = std::string(path) + ".tmp";
    bool written = false;
    {
        auto file = files.open(temporary, FileMode::create);
        if (!file) return false;
        written = file->write(bytes) && file->flush();
    }   // closed before it is moved
    if (written && files.replace(temporary, path)) return true;
    files.remove(temporary);
    return false;
}

}  // namespace

bool readConfigFile(std::string_view path, ConfigTree& tree) {
    auto bytes = readWholeFile(*platform().files, path, FileMode::read);
    if (!bytes) return false;
    readConfigText(decodeConfigFile(*bytes).text, tree, repairFileText);
    return true;
}

bool writeConfigFile(const ConfigTree& tree, std::string_view path) {
    Files& files = *platform().files;
    if (auto old = readWholeFile(files, path, FileMode::read)) {
        // A file the user has made read-only is theirs: it is read, never written.
        if (!files.open(path, FileMode::update)) return false;
        // What the program did not write it could not read as its own: the user's
        // file is kept before it is replaced.
        if (!decodeConfigFile(*old).ownFormat && !replaceFile(files, backupName(path), *old)) return false;
    }
    return replaceFile(files, path, writeConfigText(tree, "\r\n"));
}

std::string backupName(std::string_view path) { return std::string(path) + ".bak"; }

}  // namespace selk
