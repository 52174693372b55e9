#pragma once
// Channel and query logs: one text file per window name in the log folder,
// appended to across runs, each entry a line break followed by the optional
// timestamp and the text as the window showed it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"

namespace selk {

class ChatWindow;

// The longest path the system opens without long-path support, in UTF-16 units.
inline constexpr size_t kLogPathLimit = 259;

// The file name part made from a caption: the characters a file name cannot hold
// and the ones the log names always replaced become '_', so do trailing dots and
// spaces, and a reserved device name (CON, NUL, COM1, ... with or without an
// extension) gets a '_' in front. The result never leaves the log folder.
std::string logFileCaption(std::string_view caption);

// location + "\" + the caption part + extension, '<', '>', '[', ']' and '|' replaced
// in the whole path. Never cut: a cut path names another file, or another folder.
std::string logFilePath(std::string_view location, std::string_view caption,
                        std::string_view extension);
// The window's log file from the logging settings.
std::string logFilePath(const ChatWindow& window);
// More than kLogPathLimit UTF-16 units: the system would not open it.
bool logPathTooLong(std::string_view path);

// Creates the folder of logging.location (one level) and opens the window's file
// for appending; nullptr when it does not open or its path is too long (the window
// then logs nothing and says so).
std::unique_ptr<File> openLog(const ChatWindow& window);

// "\r\n", the timestamp and a space when logging.timestamp is "yes", the text.
// False when the file did not take it.
bool writeLogEntry(File& log, std::string_view text, const CalendarTime& time);

}  // namespace selk
