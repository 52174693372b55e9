#include "chat/chat_log.h"

#include <array>

#include "chat/chat_window.h"
#include "chat/timestamp.h"
#include "config/config_node.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace selk {
namespace {

bool replacedEverywhere(char c) {
    return c == '<' || c == '>' || c == '[' || c == ']' || c == '|';
}

// What Windows refuses in a file name, and what would lead out of the folder.
bool forbiddenInName(char c) {
    return static_cast<unsigned char>(c) < 32 || c == '\\' || c == '/' || c == ':' || c == '*' ||
           c == '?' || c == '"' || replacedEverywhere(c);
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9: Windows opens the device for such a name,
// whatever extension follows and whatever spaces end the base name.
bool isDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    static constexpr std::array<std::string_view, 4> kPlain{"CON", "PRN", "AUX", "NUL"};
    for (std::string_view device : kPlain) {
        if (equalsNoCase(base, device)) return true;
    }
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9')
        return equalsNoCase(base.substr(0, 3), "COM") || equalsNoCase(base.substr(0, 3), "LPT");
    return false;
}

}  // namespace

std::string logFileCaption(std::string_view caption) {
    std::string name(caption);
    for (char& c : name) {
        if (forbiddenInName(c)) c = '_';
    }
    // Windows drops trailing dots and spaces, which would make "#a." share the file
    // of "#a" and make ".." name the folder above.
    for (size_t i = name.size(); i > 0 && (name[i - 1] == '.' || name[i - 1] == ' '); --i)
        name[i - 1] = '_';
    if (isDeviceName(name)) name.insert(name.begin(), '_');
    return name;
}

std::string logFilePath(std::string_view location, std::string_view caption,
                        std::string_view extension) {
    std::string path(location);
    path += '\\';
    path += logFileCaption(caption);
    path += extension;
    for (char& c : path) {
        if (replacedEverywhere(c)) c = '_';
    }
    return path;
}

std::string logFilePath(const ChatWindow& window) {
    const ConfigTree& tree = config();
    return logFilePath(tree.value("logging.location"), window.captionText(), tree.value("logging.extension"));
}

bool logPathTooLong(std::string_view path) { return utf8ToUtf16(path).size() > kLogPathLimit; }

std::unique_ptr<File> openLog(const ChatWindow& window) {
    const std::string path = logFilePath(window);
    if (logPathTooLong(path)) return nullptr;
    Files& files = *platform().files;
    files.createDirectory(config().value("logging.location"));   // an existing folder or a failure is ignored
    // Appending creates a missing file.
    return files.open(path, FileMode::append);
}

bool writeLogEntry(File& log, std::string_view text, const CalendarTime& time) {
    const ConfigTree& tree = config();
    // The log is a text file: its line breaks are CR LF, and the break comes before
    // the entry.
    std::string entry = "\r\n";
    if (tree.isYes("logging.timestamp")) {
        entry += formatTimestamp(time, tree.value("options.timestamp.format"));
        entry += ' ';
    }
    entry += text;
    return log.write(entry);
}

}  // namespace selk
