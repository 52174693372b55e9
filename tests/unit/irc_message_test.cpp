// parseMessage: the program's own cases, then the public message-splitting vectors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "irc/irc_message.h"

namespace selk {
namespace {

struct Parsed {
    std::string prefix, nick, host, command, ctcp;
    std::vector<std::string> params;
    std::map<std::string, std::string> tags;
    bool accepted = false;
};

Parsed parse(std::string line) {
    IrcMessage m;
    Parsed p;
    p.accepted = parseMessage(std::span<char>(line.data(), line.size()), m);
    p.prefix = m.prefix;
    p.nick = m.nick;
    p.host = m.host;
    p.command = m.command;
    p.ctcp = m.ctcp;
    for (int i = 1; i <= m.count; ++i) p.params.emplace_back(m.param(i));
    for (int i = 0; i < m.tagCount; ++i) p.tags[std::string(m.tags[i].key)] = m.tags[i].value;
    return p;
}

using Params = std::vector<std::string>;

struct Case {
    const char* description;
    std::string line;
    const char* nick;
    const char* host;
    const char* command;
    const char* ctcp;
    Params params;
};

const Case kCases[] = {
    {"full prefix", ":nick!user@host PRIVMSG #chan :hello world", "nick", "host", "PRIVMSG", "",
     {"#chan", "hello world"}},
    {"server name prefix", ":irc.example.net 001 me :Welcome", "", "irc.example.net", "001", "", {"me", "Welcome"}},
    {"bare nick prefix", ":somebody QUIT :bye", "somebody", "", "QUIT", "", {"bye"}},
    {"nick and host without user", ":nick@host.net JOIN #a", "nick", "host.net", "JOIN", "", {"#a"}},
    {"nick and undotted host without user", ":nick@host PRIVMSG me :hi", "nick", "host", "PRIVMSG", "",
     {"me", "hi"}},
    {"at before bang", ":nick@host!x PING y", "nick", "host!x", "PING", "", {"y"}},
    {"bang without at or dot", ":nick!user MODE x", "nick!user", "", "MODE", "", {"x"}},
    {"dotted nick with bang", ":a.b!c PING x", "a.b", "a.b!c", "PING", "", {"x"}},
    {"nick cut to 32 bytes", ":" + std::string(40, 'n') + "!u@h NICK x", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "h",
     "NICK", "", {"x"}},
    {"no prefix", "PING :abc", "", "", "PING", "", {"abc"}},
    {"lower-case command", ":a!b@c privmsg #x :hi", "a", "c", "PRIVMSG", "", {"#x", "hi"}},
    {"no parameters", "QUIT", "", "", "QUIT", "", {}},
    {"CTCP with closing byte", ":a!b@c PRIVMSG me :\x01VERSION\x01", "a", "c", "PRIVMSG", "VERSION", {"me", ""}},
    {"CTCP argument with closing byte", ":a!b@c PRIVMSG me :\x01PING 123\x01", "a", "c", "PRIVMSG", "PING",
     {"me", "123"}},
    {"CTCP without closing byte", ":a!b@c PRIVMSG me :\x01ping 123", "a", "c", "PRIVMSG", "PING", {"me", "123"}},
    {"CTCP action with spaces", ":a!b@c PRIVMSG #x :\x01" "ACTION waves a hand\x01", "a", "c", "PRIVMSG",
     "ACTION", {"#x", "waves a hand"}},
    {"lone CTCP byte", ":a!b@c PRIVMSG me :\x01", "a", "c", "PRIVMSG", "", {"me", ""}},
    {"two CTCP bytes", ":a!b@c PRIVMSG me :\x01\x01", "a", "c", "PRIVMSG", "", {"me", ""}},
    {"CTCP byte inside a middle parameter is text", ":a!b@c PRIVMSG \x01x :y", "a", "c", "PRIVMSG", "",
     {"\x01x", "y"}},
    {"twelve parameters", "CMD 1 2 3 4 5 6 7 8 9 10 11 12", "", "", "CMD", "",
     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10 11 12"}},
    {"tenth parameter keeps its colon", "CMD 1 2 3 4 5 6 7 8 9 :ten eleven", "", "", "CMD", "",
     {"1", "2", "3", "4", "5", "6", "7", "8", "9", ":ten eleven"}},
    {"twenty parameters", "X a b c d e f g h i j k l m n o p q r s t", "", "", "X", "",
     {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j k l m n o p q r s t"}},
    {"double space gives an empty parameter", "CMD a  b", "", "", "CMD", "", {"a", "", "b"}},
    {"trailing space gives an empty parameter", "CMD a ", "", "", "CMD", "", {"a", ""}},
    {"empty line", "", "", "", "", "", {}},
    {"empty command after prefix", ":srv  x", "srv", "", "", "", {"x"}},
    {"NUL bytes stay inside their parameter", std::string(":a!b@c PRIVMSG #x :a\0b", 22), "a", "c", "PRIVMSG", "",
     {"#x", std::string("a\0b", 3)}},
};

TEST(ParseMessage, Table) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.description);
        Parsed p = parse(c.line);
        EXPECT_TRUE(p.accepted);
        EXPECT_EQ(p.nick, c.nick);
        EXPECT_EQ(p.host, c.host);
        EXPECT_EQ(p.command, c.command);
        EXPECT_EQ(p.ctcp, c.ctcp);
        EXPECT_EQ(p.params, c.params);
    }
}

TEST(ParseMessage, PrefixWithoutCommandIsIgnored) {
    EXPECT_FALSE(parse(":only.a.prefix").accepted);
    EXPECT_FALSE(parse(":").accepted);
}

TEST(ParseMessage, HugeLinesAreParsedWithoutHarm) {
    Parsed p = parse(":" + std::string(1000, 'p') + " PRIVMSG #x :" + std::string(3000, 't'));
    EXPECT_EQ(p.prefix.size(), 1000u);
    EXPECT_EQ(p.nick.size(), 32u);
    ASSERT_EQ(p.params.size(), 2u);
    EXPECT_EQ(p.params[1].size(), 3000u);
}

// --- the public message-splitting vectors ------------------------------------

struct PeerCase {
    std::string input;
    std::string source;
    std::string verb;
    Params params;
    std::map<std::string, std::string> tags;
};

// Double-quoted YAML scalars as the file writes them: \\ \" \t \n \r \xHH.
std::string readScalar(std::string_view text) {
    size_t open = text.find('"');
    if (open == std::string_view::npos) return std::string(text);
    std::string out;
    for (size_t i = open + 1; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        char e = text[++i];
        switch (e) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x':
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
            break;
        default: out += e; break;
        }
    }
    return out;
}

std::vector<PeerCase> readPeerCases(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<PeerCase> cases;
    std::string line;
    bool inParams = false, inTags = false;
    while (std::getline(in, line)) {
        std::string_view t(line);
        t.remove_prefix(std::min(t.find_first_not_of(' '), t.size()));
        if (t.empty() || t[0] == '#') continue;
        if (t.starts_with("- input:")) {
            cases.emplace_back().input = readScalar(t.substr(8));
            inParams = inTags = false;
        } else if (cases.empty()) {
            continue;
        } else if (t.starts_with("tags:")) {
            inTags = true;
            inParams = false;
        } else if (t.starts_with("source:")) {
            cases.back().source = readScalar(t.substr(7));
            inParams = inTags = false;
        } else if (t.starts_with("verb:")) {
            cases.back().verb = readScalar(t.substr(5));
            inParams = inTags = false;
        } else if (t.starts_with("params:")) {
            inParams = true;
            inTags = false;
        } else if (inTags) {
            // "key": "value"  or  key: "value"
            size_t colon = t[0] == '"' ? t.find("\":") + 1 : t.find(':');
            std::string key = t[0] == '"' ? readScalar(t.substr(0, colon)) : std::string(t.substr(0, colon));
            cases.back().tags[key] = readScalar(t.substr(colon + 1));
        } else if (inParams && t.starts_with("- ")) {
            cases.back().params.push_back(readScalar(t.substr(2)));
        }
    }
    return cases;
}

// Where our parser deliberately differs from the vectors, with our own result.
// Separators are single spaces (a run of spaces leaves empty parameters, and a
// space at the end one empty parameter). Besides these rows, every command comes
// out upper-cased, so verbs are compared without letter case.
struct OurResult {
    Params params;
};
const std::map<std::string, OurResult> kDeliberateDifferences = {
    {":src AWAY ", {{""}}},
    {":gravel.mozilla.org 432  #momo :Erroneous Nickname: Illegal characters",
     {{"", "#momo", "Erroneous Nickname: Illegal characters"}}},
    {":gravel.mozilla.org MODE #tckk +n ", {{"#tckk", "+n", ""}}},
    {":services.esper.net MODE #foo-bar +o foobar  ", {{"#foo-bar", "+o", "foobar", "", ""}}},
};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

TEST(ParseMessage, PeerVectorsOfMessageSplitting) {
    auto file = std::filesystem::path(__FILE__).parent_path() / "data/peer/irc-msg-split.yaml";
    std::vector<PeerCase> cases = readPeerCases(file);
    ASSERT_GE(cases.size(), 30u) << "peer vectors not found at " << file;
    int checked = 0;
    for (const PeerCase& c : cases) {
        SCOPED_TRACE(c.input);
        Parsed p = parse(c.input);
        EXPECT_EQ(p.tags, c.tags);
        EXPECT_EQ(p.prefix, c.source);
        EXPECT_EQ(p.command, upper(c.verb));
        auto differs = kDeliberateDifferences.find(c.input);
        EXPECT_EQ(p.params, differs != kDeliberateDifferences.end() ? differs->second.params : c.params);
        ++checked;
    }
    EXPECT_GE(checked, 35);
}

// Tags as servers send them: the examples of the tag rules, a client-only tag, a
// line that is tags only, and more tags than are kept.
TEST(ParseMessage, TagsBeforeTheMessage) {
    using Tags = std::map<std::string, std::string>;
    struct TagCase {
        const char* description;
        std::string line;
        bool accepted;
        Tags tags;
        const char* command;
        const char* nick;
    };
    const TagCase cases[] = {
        {"three tags, one vendor's", "@aaa=bbb;ccc;example.com/ddd=eee :nick!ident@host.com PRIVMSG me :Hello", true,
         {{"aaa", "bbb"}, {"ccc", ""}, {"example.com/ddd", "eee"}}, "PRIVMSG", "nick"},
        {"a client-only tag keeps its +", "@+example-client-tag=example-value :nick!u@h TAGMSG #c", true,
         {{"+example-client-tag", "example-value"}}, "TAGMSG", "nick"},
        {"server time", "@time=2011-10-19T16:40:51.620Z :n!u@h PRIVMSG #c :hi", true,
         {{"time", "2011-10-19T16:40:51.620Z"}}, "PRIVMSG", "n"},
        {"an empty key is no tag", "@;=x;a=1 PING :t", true, {{"a", "1"}}, "PING", ""},
        {"tags and nothing after", "@a=b", false, {}, "", ""},
        {"tags and a space only", "@a=b ", false, {}, "", ""},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.description);
        Parsed p = parse(c.line);
        EXPECT_EQ(p.accepted, c.accepted);
        if (!c.accepted) continue;
        EXPECT_EQ(p.tags, c.tags);
        EXPECT_EQ(p.command, c.command);
        EXPECT_EQ(p.nick, c.nick);
    }
    std::string many = "@";
    for (int i = 0; i < kMaxTags + 4; ++i) many += "t" + std::to_string(i) + "=v;";
    many += "time=late PING :x";
    Parsed p = parse(many);
    EXPECT_EQ(p.tags.size(), static_cast<size_t>(kMaxTags));
    EXPECT_EQ(p.command, "PING");
    EXPECT_EQ(p.params, Params{"x"});
}

}  // namespace
}  // namespace selk
