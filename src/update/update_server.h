#pragma once
// The update server and what the program asks of it. options.updatehost names it:
// a host name or dotted address, optionally followed by ":port" (port 80 unless
// given). On it, "version.dat" announces the newest version and
// "pub/selk-<language>.exe" is that version's program.
#include <optional>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

inline constexpr std::string_view kUpdateHostKey = "options.updatehost";
inline constexpr std::string_view kVersionFilePath = "version.dat";
inline constexpr std::string_view kUpdateLanguage = "ru";
// The downloaded program's name in the temporary folder.
inline constexpr std::string_view kDownloadFileName = "SELK.EXE";
inline constexpr int kUpdatePort = 80;

struct UpdateServer {
    std::string host;   // as the lookup takes it
    int port = kUpdatePort;
    std::string hostHeader;   // as the request names it: host, or host:port
};

// The server the setting names, or none when it is empty or not a host name
// (letters, digits, '.', '-', '_') with an optional port from 1 to 65535; such a
// value never reaches the request, where it could add lines of its own.
std::optional<UpdateServer> readUpdateServer(std::string_view setting);
std::optional<UpdateServer> configuredUpdateServer(const ConfigTree& tree);

// "pub/selk-ru.exe"
std::string downloadPath();

// The request for a path on the server: HTTP/1.0, the server named in Host, and
// the connection closed after the answer.
std::string updateRequest(std::string_view path, const UpdateServer& server);

// Where the download is written: the temporary folder, a backslash unless it ends
// with one, and the download's name.
std::string downloadFilePath(std::string_view temporaryFolder);

}  // namespace selk
