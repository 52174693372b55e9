#include "update/update_server.h"

namespace selk {
namespace {

constexpr size_t kMaxHostName = 253;

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

std::optional<int> readPort(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<UpdateServer> readUpdateServer(std::string_view setting) {
    std::string_view host = setting;
    UpdateServer server;
    size_t colon = setting.find(':');
    if (colon != std::string_view::npos) {
        std::optional<int> port = readPort(setting.substr(colon + 1));
        if (!port) return std::nullopt;
        server.port = *port;
        host = setting.substr(0, colon);
    }
    if (host.empty() || host.size() > kMaxHostName) return std::nullopt;
    for (char c : host)
        if (!isHostCharacter(c)) return std::nullopt;
    server.host = host;
    server.hostHeader = setting;
    return server;
}

std::optional<UpdateServer> configuredUpdateServer(const ConfigTree& tree) {
    return readUpdateServer(tree.value(kUpdateHostKey));
}

std::string downloadPath() { return "pub/selk-" + std::string(kUpdateLanguage) + ".exe"; }

std::string updateRequest(std::string_view path, const UpdateServer& server) {
    std::string request = "GET /";
    request += path;
    request += " HTTP/1.0\r\nHost: ";
    request += server.hostHeader;
    request += "\r\nConnection: Close\r\n\r\n";
    return request;
}

std::string downloadFilePath(std::string_view temporaryFolder) {
    std::string path(temporaryFolder);
    if (path.empty() || path.back() != '\\') path += '\\';
    path += kDownloadFileName;
    return path;
}

}  // namespace selk
