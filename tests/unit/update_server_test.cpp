// The update server's setting, the request sent to it and the download's names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/update_server.h"

namespace selk {
namespace {

TEST(UpdateServer, TheSettingNamesAHostAndAPort) {
    struct Case {
        const char* setting;
        bool valid;
        std::string host;
        int port;
    } cases[] = {
        {"update.selk.example.org", true, "update.selk.example.org", 80},
        {"127.0.0.1", true, "127.0.0.1", 80},
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"my_host-1:65535", true, "my_host-1", 65535},
        {"", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:80x", false, "", 0},
        {"host:-1", false, "", 0},
        {":80", false, "", 0},
        {"host name", false, "", 0},
        {"host\r\nX-Evil: 1", false, "", 0},
        {"http://host/", false, "", 0},
        {"[::1]:80", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        auto server = readUpdateServer(c.setting);
        ASSERT_EQ(server.has_value(), c.valid);
        if (!server) continue;
        EXPECT_EQ(server->host, c.host);
        EXPECT_EQ(server->port, c.port);
        EXPECT_EQ(server->hostHeader, c.setting);
    }
    EXPECT_FALSE(readUpdateServer(std::string(254, 'a')));
}

TEST(UpdateServer, RequestsAreHttp10WithTheHostNamed) {
    UpdateServer server = *readUpdateServer("127.0.0.1:8080");
    EXPECT_EQ(updateRequest(kVersionFilePath, server),
              "GET /version.dat HTTP/1.0\r\nHost: 127.0.0.1:8080\r\nConnection: Close\r\n\r\n");
    EXPECT_EQ(updateRequest(downloadPath(), *readUpdateServer("update.selk.example.org")),
              "GET /pub/selk-ru.exe HTTP/1.0\r\nHost: update.selk.example.org\r\nConnection: Close\r\n\r\n");
}

TEST(UpdateServer, TheDownloadLandsInTheTemporaryFolder) {
    EXPECT_EQ(downloadFilePath("C:\\Temp"), "C:\\Temp\\SELK.EXE");
    EXPECT_EQ(downloadFilePath("C:\\Users\\Я\\AppData\\Local\\Temp\\"), "C:\\Users\\Я\\AppData\\Local\\Temp\\SELK.EXE");
}



}  // namespace
}  // namespace selk
