// Chat windows and the window list: names, kinds and captions, ids, opening and
// reopening, destruction and the messages the main window receives.
#include <gtest/gtest.h>

#include <map>

#include "chat/window_list.h"
#include "platform/window_messages.h"
#include "skin/skin_color.h"
#include "support/chat_fixture.h"

namespace selk {
namespace {

using testing::ChatFixture;
using Posted = MemoryChatHost::Posted;
constexpr auto postEntry = &MemoryChatHost::postEntry;

class ChatWindowTest : public ChatFixture {};

TEST_F(ChatWindowTest, KindsCaptionsAndControlsFollowTheName) {
    struct Case {
        const char* description;
        std::string name;
        int kind;
        std::string caption;
        bool view, list;
    } cases[] = {
        {"channel", "#chan", kChannelWindow, "#chan", true, true},
        {"local channel", "&local", kChannelWindow, "&local", true, true},
        {"safe channel drops its identifier", "!12345room", kChannelWindow, "!room", true, true},
        {"short safe channel", "!1234", kChannelWindow, "!", true, true},
        {"query", "nick", kQueryWindow, "nick", true, false},
        {"channel list", std::string(kChannelListName), kChannelListWindow, "список каналов", false, true},
        {"channel list in other case", "\x01LIST", kChannelListWindow, "список каналов", false, true},
        {"user list", std::string(kUserListName), kUserListWindow, "список пользователей", false, true},
        {"byte 1 and another word is a query", "\x01Other", kQueryWindow, "\x01Other", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ChatWindow* w = open(c.name);
        EXPECT_EQ(w->kind(), c.kind);
        EXPECT_EQ(w->captionText(), c.caption);
        EXPECT_EQ(w->messageView() != nullptr, c.view);
        EXPECT_EQ(w->listBox() != nullptr, c.list);
        EXPECT_TRUE(w->active());
    }
    EXPECT_EQ(status->kind(), kStatusWindow);
    EXPECT_EQ(status->captionText(), "Статус");
    EXPECT_EQ(status->name(), "");
}

TEST_F(ChatWindowTest, ControlsAreAskedForAsEachKindNeedsThem) {
    ChatWindow* channel = open("#chan");
    ChatWindow* query = open("peer");
    ChatWindow* users = open(kUserListName);
    EXPECT_TRUE(viewOf(status)->options.visible);
    EXPECT_EQ(viewOf(status)->options.frameElement, 2);
    EXPECT_FALSE(viewOf(channel)->options.visible);
    EXPECT_EQ(viewOf(channel)->options.frameElement, 3);
    EXPECT_EQ(viewOf(query)->options.frameElement, 2);
    EXPECT_EQ(listOf(channel)->options.x, 352);
    EXPECT_TRUE(listOf(channel)->options.sorted);
    EXPECT_EQ(listOf(channel)->options.frameElement, 1);
    EXPECT_EQ(listOf(users)->options.x, 0);
    EXPECT_FALSE(listOf(users)->options.sorted);
    EXPECT_EQ(listOf(users)->options.frameElement, 4);
}

TEST_F(ChatWindowTest, BackgroundComesFromTheStatusOrChatColours) {
    skinColors()[kColorSwnd].background = 0x111111;
    skinColors()[kColorCwnd].background = 0x222222;
    ChatWindow* channel = open("#chan");
    status->applyBackground();
    EXPECT_EQ(viewOf(status)->background, 0x111111u);
    EXPECT_EQ(viewOf(channel)->background, 0x222222u);
}

// Status and query windows are framed and coloured as "swnd", channels as "cwnd"
// with the nick list as "pwnd", the lists as "lwnd"; a kind added to the table
// without a case here fails.
TEST_F(ChatWindowTest, EachKindIsFramedAndColouredByItsSkinElement) {
    struct Case {
        int kind;
        std::string name, viewElement, listElement;
    } cases[] = {
        {kStatusWindow, "", "swnd", ""},
        {kChannelWindow, "#chan", "cwnd", "pwnd"},
        {kQueryWindow, "peer", "swnd", ""},
        {kChannelListWindow, std::string(kChannelListName), "", "lwnd"},
        {kUserListWindow, std::string(kUserListName), "", "lwnd"},
        {kMentionsWindow, std::string(kMentionsName), "", "lwnd"},
    };
    ASSERT_EQ(windowKinds().size(), std::size(cases));
    skinColors()[kColorSwnd].background = 0x111111;
    skinColors()[kColorCwnd].background = 0x222222;
    const std::map<uint32_t, std::string> elementOfBackground{{0x111111, "swnd"}, {0x222222, "cwnd"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatWindow* w = c.kind == kStatusWindow ? status : open(c.name);
        ASSERT_EQ(w->kind(), c.kind);
        w->applyBackground();
        const MemoryMessageView* view = viewOf(w);
        const MemoryListView* list = listOf(w);
        EXPECT_EQ(view ? paneFrameElementName(view->options.frameElement) : "", c.viewElement);
        EXPECT_EQ(list ? paneFrameElementName(list->options.frameElement) : "", c.listElement);
        if (!view) continue;
        auto background = elementOfBackground.find(view->background);
        ASSERT_NE(background, elementOfBackground.end());
        EXPECT_EQ(background->second, c.viewElement);
    }
}

TEST_F(ChatWindowTest, NamesMatchWithTheIrcCaseMapping) {
    ChatWindow* chan = open("#chan");
    ChatWindow* braces = open("{abc}|~");
    forgetPosts();
    EXPECT_EQ(open("#Chan"), chan);
    EXPECT_EQ(open("[ABC]\\^"), braces);
    EXPECT_EQ(list->find("#CHAN"), chan);
    EXPECT_EQ(list->find("#chan2"), nullptr);
    EXPECT_EQ(list->find("#cha"), nullptr);
    EXPECT_TRUE(main.postedOf(kWindowOpened).empty());
}

TEST_F(ChatWindowTest, NamesAndCaptionsAreCutTo63Bytes) {
    std::string longName = "#" + std::string(70, 'a');
    ChatWindow* w = open(longName);
    EXPECT_EQ(w->name(), longName.substr(0, 63));
    EXPECT_EQ(w->captionText(), longName.substr(0, 63));
    // The same long name reaches the same window instead of opening another.
    EXPECT_EQ(open(longName), w);
    // A cut never splits a character: 2 + 30 * 2 bytes fit, the 31st letter does not.
    std::string cyrillic = "##";
    for (int i = 0; i < 40; ++i) cyrillic += "й";
    ChatWindow* c = open(cyrillic);
    EXPECT_EQ(c->name().size(), 62u);
    w->setCaption(std::string(100, 'x'));
    EXPECT_EQ(w->captionText(), std::string(63, 'x'));
    w->applyModes("+k", std::string(80, 'k'));
    EXPECT_EQ(w->key(), std::string(63, 'k'));
}

TEST_F(ChatWindowTest, IdsIncreaseAndAreNeverGivenAgain) {
    ChatWindow* a = open("#a");
    ChatWindow* b = open("#b");
    int32_t aId = a->id();
    EXPECT_EQ(b->id(), aId + 1);
    EXPECT_GT(aId, status->id());
    EXPECT_TRUE(list->close(aId));
    ChatWindow* c = open("#a");
    EXPECT_EQ(c->id(), b->id() + 1);
    EXPECT_EQ(list->findById(aId), nullptr);
    EXPECT_EQ(list->findById(c->id()), c);
}

TEST_F(ChatWindowTest, OpeningAChannelCreatesControlsPrintsThenAnnouncesTheTab) {
    forgetPosts();
    int32_t id = nextWindowId();
    ChatWindow* w = open("#chan");
    uintptr_t kindAndId = kChannelWindow | static_cast<uintptr_t>(id) << 16;
    std::vector<std::string> expected = {
        "create view",
        "create list",
        postEntry(kLayoutMessage, kSizeRestored, 0),
        postEntry(kWindowPrinted, static_cast<uintptr_t>(id), 0),   // the session-start line
        postEntry(kWindowOpened, kindAndId, reinterpret_cast<intptr_t>(w->caption())),
    };
    EXPECT_EQ(main.journal, expected);
    EXPECT_EQ(main.posted.back().caption, "#chan");
    EXPECT_EQ(inputs, std::vector<std::string>{std::to_string(id) + " /MODE #chan"});
}

TEST_F(ChatWindowTest, OnlyChannelsAskForTheirModes) {
    open("peer");
    open(kChannelListName);
    EXPECT_TRUE(inputs.empty());
}

TEST_F(ChatWindowTest, SessionStartLineCarriesTheDateAndTime) {
    ChatWindow* w = open("#chan");
    EXPECT_EQ(stored(w), std::vector<std::string>{"*** начало сессии (22.12.2026 12:34:56)"});
    EXPECT_EQ(w->messages()[0].kind, kMessageInternal);
    dates.noDate = true;
    ChatWindow* q = open("peer");
    EXPECT_EQ(stored(q), std::vector<std::string>{"*** начало сессии (12:34:56)"});
    EXPECT_TRUE(stored(status).empty());
}

TEST_F(ChatWindowTest, ReopeningALeftChannelKeepsItsTextAndStartsANewSession) {
    ChatWindow* w = open("#chan");
    w->printMessage("hello", "bob");
    EXPECT_EQ(open("#chan"), w);
    EXPECT_EQ(w->messages().size(), 2u);   // an active window is only returned
    w->setActive(false);
    forgetPosts();
    EXPECT_EQ(open("#CHAN"), w);
    EXPECT_TRUE(w->active());
    EXPECT_EQ(stored(w), (std::vector<std::string>{"*** начало сессии (22.12.2026 12:34:56)",
                                                   "<bob> hello",
                                                   "*** начало сессии (22.12.2026 12:34:56)"}));
    EXPECT_TRUE(main.postedOf(kWindowOpened).empty());
}

TEST_F(ChatWindowTest, ClosingAnActiveChannelRunsTheDestructionInOrder) {
    ChatWindow* w = open("#chan");
    list->setCurrent(w);
    int32_t id = w->id();
    forgetPosts();
    EXPECT_TRUE(list->close(id));
    std::vector<std::string> expected = {
        postEntry(kWindowPrinted, static_cast<uintptr_t>(id), 0),   // "*** прекращение сессии"
        "send part #chan",
        "destroy list",
        "destroy view",
        postEntry(kWindowDestroyed, static_cast<uintptr_t>(id), 0),
    };
    EXPECT_EQ(main.journal, expected);
    EXPECT_EQ(list->current(), status);
    EXPECT_EQ(status->next(), nullptr);
    EXPECT_EQ(list->find("#chan"), nullptr);
}

TEST_F(ChatWindowTest, OnlyAnActiveChannelSendsPart) {
    ChatWindow* left = open("#left");
    left->setActive(false);
    ChatWindow* query = open("peer");
    list->close(left->id());
    list->close(query->id());
    EXPECT_TRUE(connection.sent.empty());
}

TEST_F(ChatWindowTest, CurrentRolePassesToTheLeftNeighbourAndChainStaysLinked) {
    ChatWindow* a = open("#a");
    ChatWindow* b = open("#b");
    ChatWindow* c = open("#c");
    list->setCurrent(b);
    list->close(b->id());
    EXPECT_EQ(list->current(), a);
    EXPECT_EQ(a->next(), c);
    EXPECT_EQ(c->previous(), a);
    EXPECT_EQ(list->first(), status);
    EXPECT_EQ(list->last(), c);
}

TEST_F(ChatWindowTest, StatusAndUnknownWindowsCannotBeClosed) {
    EXPECT_FALSE(list->close(status->id()));
    EXPECT_FALSE(list->close(-7));
    EXPECT_EQ(list->first(), status);
}

TEST_F(ChatWindowTest, AReferenceHeldElsewhereKeepsAClosedWindow) {
    ChatWindow* w = open("#chan");
    EXPECT_EQ(w->AddRef(), 2);
    list->close(w->id());
    EXPECT_EQ(list->find("#chan"), w);
    EXPECT_EQ(w->Release(), 0);
    EXPECT_EQ(list->find("#chan"), nullptr);
}

TEST_F(ChatWindowTest, QueryInterfaceAnswersOnlyIUnknown) {
    void* object = reinterpret_cast<void*>(1);
    InterfaceId other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(status->QueryInterface(other, &object), kENoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(status->QueryInterface(kIidUnknown, &object), kSOk);
    EXPECT_EQ(object, status);
    EXPECT_EQ(status->Release(), 1);
    EXPECT_EQ(list->QueryInterface(kIidUnknown, &object), kSOk);
    EXPECT_EQ(object, list.get());
    EXPECT_EQ(list->Release(), 1);
}

TEST_F(ChatWindowTest, ReleasingTheListDestroysEveryWindowFirstToLast) {
    ChatWindow* a = open("#a");
    ChatWindow* b = open("peer");
    b->AddRef();   // a held window goes too
    std::vector<int32_t> ids = {status->id(), a->id(), b->id()};
    forgetPosts();
    list.reset();
    std::vector<int32_t> destroyed;
    for (const Posted& p : main.postedOf(kWindowDestroyed)) destroyed.push_back(static_cast<int32_t>(p.wParam));
    EXPECT_EQ(destroyed, ids);
    EXPECT_EQ(connection.sent, std::vector<std::string>{"part #a"});
}

TEST_F(ChatWindowTest, ModesFollowTheirSignsAndTheKeyItsArgument) {
    ChatWindow* w = open("#chan");
    w->applyModes("+mk-t", "abc");
    EXPECT_TRUE(w->modes().moderated);
    EXPECT_TRUE(w->modes().keyed);
    EXPECT_FALSE(w->modes().topicOps);
    EXPECT_EQ(w->key(), "abc");
    w->applyModes("-k", "xyz");
    EXPECT_FALSE(w->modes().keyed);
    EXPECT_EQ(w->key(), "xyz");
    w->applyModes("+k", "");
    EXPECT_EQ(w->key(), "xyz");
    w->applyModes("ipsnt");   // no sign: '+'
    EXPECT_TRUE(w->modes().inviteOnly && w->modes().privateChannel && w->modes().secret &&
                w->modes().noExternal && w->modes().topicOps);
    w->applyModes("-i -p", "q");   // read up to the first space
    EXPECT_FALSE(w->modes().inviteOnly);
    EXPECT_TRUE(w->modes().privateChannel);
    EXPECT_EQ(w->key(), "xyz");
    w->applyModes("+lxm", "5");   // unknown letters change nothing
    EXPECT_TRUE(w->modes().moderated);
}

TEST_F(ChatWindowTest, TopicIsKeptAndPrintedInOneOfThreeTexts) {
    ChatWindow* w = open("#chan");
    w->setTopic("news", "bob");
    w->setTopic("old news");
    w->setTopic("");
    w->setTopic("", "");
    std::vector<std::string> lines = stored(w);
    lines.erase(lines.begin());
    EXPECT_EQ(lines, (std::vector<std::string>{"*** bob сменил топик на: 'news'",
                                               "*** топик 'old news'", "*** без топика",
                                               "***  сменил топик на: ''"}));
    EXPECT_EQ(w->topic(), "");
    EXPECT_EQ(w->messages()[1].kind, kMessageInternal);
}

TEST_F(ChatWindowTest, LayoutGivesTheListBoxTheRightmost120Pixels) {
    ChatWindow* channel = open("#chan");
    ChatWindow* users = open(kUserListName);
    channel->layout({0, 20, 640, 400});
    EXPECT_EQ(listOf(channel)->rect, (PaneRect{520, 20, 640, 400}));
    EXPECT_EQ(viewOf(channel)->rect, (PaneRect{0, 20, 520, 400}));
    users->layout({0, 20, 640, 400});
    EXPECT_EQ(listOf(users)->rect, (PaneRect{0, 20, 640, 400}));
    status->layout({0, 20, 640, 400});
    EXPECT_EQ(viewOf(status)->rect, (PaneRect{0, 20, 640, 400}));
    channel->show(kShowShow);
    EXPECT_EQ(listOf(channel)->showCommand, kShowShow);
    EXPECT_EQ(viewOf(channel)->showCommand, kShowShow);
}

TEST_F(ChatWindowTest, WindowsWithoutControlsStillWork) {
    main.refuseViews = true;
    ChatWindow* w = open("#chan");
    w->printMessage("hi", "bob");
    w->fillNickList();
    w->layout({0, 0, 10, 10});
    w->redraw();
    EXPECT_EQ(w->messages().size(), 2u);
}

}  // namespace
}  // namespace selk
