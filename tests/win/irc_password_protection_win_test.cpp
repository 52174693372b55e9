// Server passwords protected with the per-user data-protection service.
#include <windows.h>

#include <gtest/gtest.h>

#include "config/config_node.h"
#include "irc/password_protection.h"
#include "platform/win32/dpapi_data_protection.h"

namespace selk {
namespace {

TEST(DpapiPasswords, ProtectedFormHidesThePasswordAndComesBack) {
    DpapiDataProtection service;
    std::optional<std::string> stored = protectPassword("s3cret пароль", service);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rfind("protected:", 0), 0u);
    EXPECT_EQ(stored->find("s3cret"), std::string::npos);
    EXPECT_EQ(unprotectPassword(*stored, service), "s3cret пароль");
    // A blob that is not this user's, and a plain value, stay as they are.
    EXPECT_EQ(unprotectPassword("protected:Zm9vYmFy", service), "protected:Zm9vYmFy");
    EXPECT_EQ(unprotectPassword("plain", service), "plain");
}

TEST(DpapiPasswords, TreeWalksRoundTrip) {
    DpapiDataProtection service;
    ConfigTree tree;
    tree.at("server.0.pwd").setValue("one");
    tree.at("server.3.pwd").setValue("two");
    EXPECT_EQ(protectServerPasswords(tree, service), 0);
    EXPECT_NE(tree.value("server.3.pwd"), "two");
    unprotectServerPasswords(tree, service);
    EXPECT_EQ(tree.value("server.0.pwd"), "one");
    EXPECT_EQ(tree.value("server.3.pwd"), "two");
}

}  // namespace
}  // namespace selk
