// The server list, irc:// addresses and the protected form of server passwords.
#include <gtest/gtest.h>

#include "config/config_node.h"
#include "config/config_store.h"
#include "doubles/memory_platform.h"
#include "doubles/reversible_data_protection.h"
#include "irc/base64.h"
#include "irc/password_protection.h"
#include "irc/server_list.h"
#include "platform/platform.h"
#include "text/string_table.h"

namespace selk {
namespace {

// The built-in list: group 0 and one entry on port 6669.
void defaultList(ConfigTree& tree) {
    // Settings live at dotted paths, and a node can hold a value and have children as well:
    // server.0 has its own text and also group, addr and port below it. Numbers are stored as text
    // too.
    tree.at("group.0").setValue("Rusnet");
    tree.at("server").setValue("0");
    tree.at("server.0").setValue("irc.example.net");
    tree.at("server.0.group").setValue("0");
    tree.at("server.0.addr").setValue("irc.example.net");
    tree.at("server.0.port").setValue("6669");
}

// The host is compared without regard to case, but the port must be equal, so 6667 misses the
// entry on 6669. A miss is -1 because 0 is a valid index, and a tree with no servers gives the
// same -1.
TEST(FindServer, MatchesAddressCaseInsensitivelyAndPortExactly) {
    ConfigTree tree;
    defaultList(tree);
    EXPECT_EQ(findServer(tree, "IRC.Example.NET", 6669), 0);
    EXPECT_EQ(findServer(tree, "irc.example.net", 6667), -1);
    EXPECT_EQ(findServer(tree, "other.net", 6669), -1);
    ConfigTree empty;
    EXPECT_EQ(findServer(empty, "irc.example.net", 6669), -1);
}

// The three calls share one tree, and their order matters. The first makes group 1 and server 1,
// the second must join that group, and the third must find what the first one added.
TEST(FindOrAddServer, NewEntriesGoIntoOneNewGroupAtTheLowestFreeIndexFromOne) {
    ASSERT_NE(platform().resources, nullptr);   // the group's name comes from the string table
    ConfigTree tree;
    defaultList(tree);
    int first = findOrAddServer(tree, "a.example.org", 7000);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(tree.value("group.1"), loadString(16668));
    EXPECT_EQ(tree.value("server.1"), "a.example.org");
    EXPECT_EQ(tree.value("server.1.addr"), "a.example.org");
    // The entry refers to its group by index, and the port given as the number 7000 reads back as
    // text.
    EXPECT_EQ(tree.value("server.1.group"), "1");
    EXPECT_EQ(tree.value("server.1.port"), "7000");
    // A second new entry reuses the group; an existing one is found, not added.
    EXPECT_EQ(findOrAddServer(tree, "b.example.org", 6667), 2);
    EXPECT_EQ(tree.value("server.2.group"), "1");
    // Absence is checked with find, which gives null for a missing node; at makes the path it is
    // asked for, as defaultList relies on.
    EXPECT_EQ(tree.find("group.2"), nullptr);
    // The capitals differ from the stored a.example.org, yet the result is 1 and not 3: the search
    // before adding ignores case, as findServer does.
    EXPECT_EQ(findOrAddServer(tree, "A.EXAMPLE.ORG", 7000), 1);
}

// With 1 and 3 taken, the first new entry gets 2 and the next one 4. Index 0 is free the whole
// time and must stay unused.
TEST(FindOrAddServer, FillsGapsButNeverIndexZero) {
    ConfigTree tree;
    tree.at("server.1.addr").setValue("one");
    tree.at("server.3.addr").setValue("three");
    EXPECT_EQ(findOrAddServer(tree, "two", 6667), 2);
    EXPECT_EQ(findOrAddServer(tree, "four", 6667), 4);
    EXPECT_EQ(tree.find("server.0"), nullptr);
    // No group at all: the new group takes index 1 as well.
    EXPECT_EQ(tree.value("server.2.group"), "1");
}

struct AddressCase {
    const char* description;
    const char* text;
    bool accepted;
    // Null in the refused rows; the loop moves on to the next row before it would read host, port
    // or channel.
    const char* host;     // the server entry chosen
    int port;
    const char* channel;  // volatile.forcejoin
    bool tls;             // the entry's link is TLS afterwards
};

const AddressCase kAddresses[] = {
    {"host alone", "irc://chat.example.org", true, "chat.example.org", 6667, "", false},
    {"port and channel", "irc://chat.example.org:6669/chat", true, "chat.example.org", 6669, "chat", false},
    {"channel with its sign", "irc://h.org/#selk", true, "h.org", 6667, "#selk", false},
    {"scheme and host in capitals", "IRC://IRC.EXAMPLE.NET:6669", true, "irc.example.net", 6669, "", false},
    {"empty port", "irc://h.org:/x", true, "h.org", 6667, "x", false},
    {"zero port", "irc://h.org:0", true, "h.org", 6667, "", false},
    {"cut at the first space", "irc://h.org/a more words", true, "h.org", 6667, "a", false},
    {"trailing slash only", "irc://h.org/", true, "h.org", 6667, "", false},
    {"letter in the port", "irc://h.org:66a9/x", false, nullptr, 0, nullptr, false},
    {"second slash in the channel", "irc://h.org/a/b", false, nullptr, 0, nullptr, false},
    {"colon in the channel", "irc://h.org/a:b", false, nullptr, 0, nullptr, false},
    {"other scheme", "http://h.org", false, nullptr, 0, nullptr, false},
    {"scheme only", "irc://", false, nullptr, 0, nullptr, false},
    {"control byte", "irc://h\x01.org", false, nullptr, 0, nullptr, false},
    {"port beyond 65535", "irc://h.org:65536", false, nullptr, 0, nullptr, false},
    {"port that would overflow", "irc://h.org:99999999999999999999", false, nullptr, 0, nullptr, false},
    {"empty text", "", false, nullptr, 0, nullptr, false},
    {"TLS host alone", "ircs://chat.example.org", true, "chat.example.org", 6697, "", true},
    {"TLS with port and channel", "IRCS://chat.example.org:7000/#x", true, "chat.example.org", 7000, "#x", true},
    {"TLS scheme only", "ircs://", false, nullptr, 0, nullptr, false},
    {"TLS malformed port", "ircs://h.org:6a", false, nullptr, 0, nullptr, false},
    {"scheme that only starts like one", "ircx://h.org", false, nullptr, 0, nullptr, false},
};

TEST(ParseIrcAddress, Table) {
    for (const AddressCase& c : kAddresses) {
        SCOPED_TRACE(c.description);
        // Each row gets its own tree, since an accepted address may add an entry and sets the
        // volatile values, which would spoil the checks of the next row.
        ConfigTree tree;
        defaultList(tree);
        bool accepted = parseIrcAddress(tree, c.text);
        EXPECT_EQ(accepted, c.accepted);
        if (!c.accepted) {
            // A refused address must leave the tree as it was: nothing chosen, no channel to join
            // and no entry added next to server 0.
            EXPECT_EQ(tree.find("volatile.forceserver"), nullptr);
            EXPECT_EQ(tree.find("volatile.forcejoin"), nullptr);
            EXPECT_EQ(tree.find("server.1"), nullptr);
            continue;
        }
        int index = tree.at("volatile.forceserver").intValue();
        // The stored index must be the one a search by host and port gives. For the row in
        // capitals that is the existing entry 0; the other accepted rows name servers that are not
        // in the list, so they get a new one.
        EXPECT_EQ(index, findServer(tree, c.host, c.port));
        EXPECT_EQ(tree.value("volatile.forcejoin"), c.channel);
        EXPECT_EQ(serverUsesTls(tree, index), c.tls);
    }
}

// yes and no count in either case and override the port: "no" on 6697 is plain, "yes" on 6667 is
// TLS. With another word, an empty value or no setting, the port decides, and 6697 means TLS. So
// "maybe" on 6697 is TLS.
TEST(ServerUsesTls, TheSettingDecidesAndWithoutItThePort) {
    struct Case {
        const char* tls;   // nullptr: not set
        int port;
        bool uses;
    };
    for (Case c : {Case{nullptr, 6697, true}, Case{nullptr, 6667, false}, Case{"yes", 6667, true},
                   Case{"YES", 7000, true}, Case{"no", 6697, false}, Case{"No", 6697, false},
                   Case{"maybe", 6697, true}, Case{"", 6667, false}}) {
        // A std::string must not be built from a null pointer, so the unset case gets a name of
        // its own here.
        SCOPED_TRACE(std::string(c.tls ? c.tls : "(none)") + " " + std::to_string(c.port));
        ConfigTree tree;
        tree.at("server.3.port").setInt(c.port);
        // The node is left out for null, which keeps "not set" apart from the case with an empty
        // value.
        if (c.tls) tree.at("server.3.tls").setValue(c.tls);
        EXPECT_EQ(serverUsesTls(tree, 3), c.uses);
    }
    // An irc:// address for an entry that is TLS leaves it so; ircs:// makes a plain one TLS.
    ConfigTree tree;
    // Port 7000 does not imply TLS, so the entry starts plain, and the change checked below must
    // come from the entry's setting and not from its port.
    int plain = findOrAddServer(tree, "h.org", 7000);
    ASSERT_TRUE(parseIrcAddress(tree, "ircs://h.org:7000"));
    EXPECT_EQ(tree.at("volatile.forceserver").intValue(), plain);
    EXPECT_TRUE(serverUsesTls(tree, plain));
    ASSERT_TRUE(parseIrcAddress(tree, "irc://h.org:7000"));
    EXPECT_TRUE(serverUsesTls(tree, plain));
}

// A host or channel of 128 characters is too long, and a host of 127 still fits. In the last text
// the host and channel are one character each and the spaces would be cut away, so only its total
// length of 1034 characters can get it refused.
TEST(ParseIrcAddress, LongPartsAndLongTextsAreRefused) {
    ConfigTree tree;
    EXPECT_TRUE(parseIrcAddress(tree, "irc://" + std::string(127, 'h')));
    EXPECT_FALSE(parseIrcAddress(tree, "irc://" + std::string(128, 'h')));
    EXPECT_FALSE(parseIrcAddress(tree, "irc://h/" + std::string(128, 'c')));
    EXPECT_FALSE(parseIrcAddress(tree, "irc://h/c " + std::string(1024, ' ')));
}

TEST(Base64, RoundTripsAndRefusesNonCanonicalText) {
    // Lengths 0 to 3 cover each padding form. The last string needs its length of 6 spelled out,
    // because it begins with a zero byte that would otherwise end it at once.
    for (std::string bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                              std::string("\0\xff\x10 zz", 6)})
        EXPECT_EQ(decodeBase64(encodeBase64(bytes)), bytes);
    EXPECT_EQ(encodeBase64("foobar"), "Zm9vYmFy");
    // Two bytes are 16 bits but three digits carry 18, so the last digit has two spare bits that
    // must be zero. For "fo" that digit is 60, written 8; a 9 is 61 and sets a spare bit, which is
    // why the next line expects a refusal.
    EXPECT_EQ(encodeBase64("fo"), "Zm8=");
    EXPECT_EQ(decodeBase64("Zm9="), std::nullopt);   // stray low bits
    // Here the padding is missing, and in the next line the minus sign is not a digit of the
    // standard alphabet.
    EXPECT_EQ(decodeBase64("Zm8"), std::nullopt);
    EXPECT_EQ(decodeBase64("Zm-="), std::nullopt);
}

TEST(PasswordProtection, ProtectedFormRoundTripsAndPlainValuesStayPlain) {
    ReversibleDataProtection service;
    std::optional<std::string> stored = protectPassword("s3cret", service);
    ASSERT_TRUE(stored);
    // rfind from position 0 can match only at the very start, so this tests the prefix.
    EXPECT_EQ(stored->rfind("protected:", 0), 0u);
    EXPECT_EQ(stored->find("s3cret"), std::string::npos);
    EXPECT_EQ(unprotectPassword(*stored, service), "s3cret");
    // Plain values, and values that only look protected, are passwords as they are.
    EXPECT_EQ(unprotectPassword("hunter2", service), "hunter2");
    // The first text is not Base64 after the prefix. The second decodes to foobar, which the
    // service did not produce. Both come back whole, prefix included, so a user's password that
    // happens to begin this way still works.
    EXPECT_EQ(unprotectPassword("protected:not base64!", service), "protected:not base64!");
    EXPECT_EQ(unprotectPassword("protected:Zm9vYmFy", service), "protected:Zm9vYmFy");
}

TEST(PasswordProtection, TreeWalksProtectEveryPasswordAndLeaveOutWhatCannotBeProtected) {
    ReversibleDataProtection service;
    ConfigTree tree;
    // The indexes 0, 2 and 5 leave gaps, so a walk that stopped at the first missing entry would
    // not reach the last password.
    tree.at("server.0.pwd").setValue("alpha");
    tree.at("server.2.pwd").setValue("");
    tree.at("server.5.pwd").setValue("beta");
    // The result counts the passwords that could not be protected. The empty one at index 2 stays
    // empty and is no failure.
    EXPECT_EQ(protectServerPasswords(tree, service), 0);
    EXPECT_NE(tree.value("server.0.pwd"), "alpha");
    EXPECT_EQ(tree.value("server.2.pwd"), "");
    unprotectServerPasswords(tree, service);
    EXPECT_EQ(tree.value("server.0.pwd"), "alpha");
    EXPECT_EQ(tree.value("server.5.pwd"), "beta");

    service.refuse = true;
    // Both passwords are plain again at this point, so both fail; the empty one is not counted. A
    // password that cannot be protected is emptied rather than left readable in the tree.
    EXPECT_EQ(protectServerPasswords(tree, service), 2);
    EXPECT_EQ(tree.value("server.0.pwd"), "");
}

TEST(PasswordProtection, InstalledHooksRunOnTheTreesOfTheStore) {
    ReversibleDataProtection service;
    installPasswordProtection(service);
    ConfigTree tree;
    tree.at("server.0.pwd").setValue("plain from an old file");
    // The hooks are called directly here, without a file; the next test runs them through loading
    // and saving.
    configSecretHooks().protect(tree);
    EXPECT_EQ(tree.value("server.0.pwd").rfind("protected:", 0), 0u);
    configSecretHooks().reveal(tree);
    EXPECT_EQ(tree.value("server.0.pwd"), "plain from an old file");
    // The hooks outlive the test while the service is local to it, so they are cleared for the
    // tests that follow.
    configSecretHooks() = {};
}

TEST(PasswordProtection, PlainPasswordInTheFileIsUsedAndSavedProtected) {
    MemoryFiles files;
    // Only the file service is set, so loading and saving work on the in-memory files and not on
    // the disk.
    ScopedPlatform scoped(Platform{nullptr, nullptr, &files});
    files.content["Data.dat"] = "server = '0';\nserver.0.addr = 'irc.example.net';\nserver.0.port = '6667';\n"
                                "server.0.pwd = 'plain secret';\n";
    ReversibleDataProtection service;
    // The hooks must be in place before loading and saving, because it is through them that the
    // password is revealed and protected.
    installPasswordProtection(service);
    ConfigTree tree;
    ASSERT_TRUE(loadConfiguration(tree, "Data.dat", "Selk.exe", "").fileRead);
    EXPECT_EQ(tree.value("server.0.pwd"), "plain secret");
    ASSERT_TRUE(saveConfiguration(tree, "Data.dat"));
    // A reference to the stored file, so the checks see what saveConfiguration wrote over the text
    // set above.
    const std::string& written = files.content["Data.dat"];
    EXPECT_EQ(written.find("plain secret"), std::string::npos);
    EXPECT_NE(written.find("protected:"), std::string::npos);
    // The next start reads the protected form back to the same password.
    ConfigTree again;
    loadConfiguration(again, "Data.dat", "Selk.exe", "");
    EXPECT_EQ(again.value("server.0.pwd"), "plain secret");
    configSecretHooks() = {};
}

}  // namespace
}  // namespace selk
