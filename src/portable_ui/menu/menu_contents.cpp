/*
 * Builds the entries of a menu from its id as plain data, and turns an entry into a command
 * request when asked. menuContents picks a builder function by id; the function appends to one
 * MenuBuilder, which fills in id, label, code and icon, and take hands the list over. Where an
 * entry needs other values, the function overwrites them on the item that add returned.
 * Configuration, windows and connection are reached through the context and checked for null
 * before use, so a menu can still be built without them. requestFor later chooses between the text
 * and the number argument by takesText.
 */
#include "portable_ui/menu/menu_contents.h"

#include <array>
#include <span>

#include "chat/chat_window.h"
#include "chat/window_list.h"
#include "irc/commands/command_request.h"
#include "irc/commands/favourites.h"
#include "irc/irc_message.h"
#include "irc/server_connection.h"
#include "platform/menu_ids.h"
#include "skin/skin_description.h"
#include "text/string_names.h"

namespace selk {
namespace {

// Labels of the menus (string-table numbers).
using text::kDisconnectLabel, text::kConnectLabel, text::kSettingsLabel, text::kExitLabel;
using text::kEditFavouritesLabel;
using text::kOpenLabel, text::kDeopLabel, text::kOpLabel, text::kDevoiceLabel;
using text::kVoiceLabel, text::kKickLabel;
using text::kRestoreLabel, text::kMaximiseLabel, text::kMinimiseLabel;
using text::kSwitchLabel, text::kRefreshLabel, text::kModesLabel;
using text::kAddFavouriteLabel, text::kCloseLabel;

constexpr int kChannelFavouriteIcon = 17;
constexpr int kOtherFavouriteIcon = 18;

struct StaticEntry {
    int label;
    std::string_view code;
};

// Here the label number is also a menu id: add writes it to both id and labelString, and the id
// names the popup that the entry opens.
constexpr std::array<StaticEntry, 5> kBarEntries{{
    {kFileMenuId, "MPFI"}, {kCommandsMenuId, "MPCO"}, {kFavouritesMenuId, "MPQU"},
    {kWindowMenuId, "MPWI"}, {kHelpMenuId, "MPHE"},
}};

constexpr std::array<StaticEntry, 5> kCommandsEntries{{
    {text::kAwayLabel, "COAW"}, {text::kJoinChannelLabel, "COJO"}, {text::kChangeNickLabel, "BONI"},
    {text::kChannelListLabel, "COLI"}, {text::kUserListLabel, "COUS"},
}};

constexpr std::array<StaticEntry, 3> kHelpEntries{{
    {text::kFindUpdatesLabel, "UPDT"}, {text::kWebsiteLabel, "HEWE"}, {text::kAboutLabel, "HEAB"},
}};

// The entries about a user, for a nick popup and a query's tab.
constexpr std::array<StaticEntry, 6> kUserEntries{{
    {text::kClientVersionLabel, "USCV"}, {text::kCtcpPingLabel, "USCP"}, {text::kCtcpFingerLabel, "USCF"},
    {text::kCtcpTimeLabel, "USCT"}, {text::kSlapLabel, "USAS"}, {text::kWhoIsLabel, "USWI"},
}};

class MenuBuilder {
public:
    explicit MenuBuilder(const CommandContext& context) : context_(context) {}

    // The returned reference points into items_ and holds only until the next add, which may move
    // the vector's storage. The label number doubles as the entry's id, cut to 16 bits.
    MenuItem& add(int label, std::string_view code, int32_t number = 0, int32_t tag = 0) {
        MenuItem& item = items_.emplace_back();
        item.id = static_cast<uint16_t>(label);
        item.labelString = label;
        item.code = packCode(code);
        item.icon = iconOf(code);
        item.number = number;
        item.tag = tag;
        return item;
    }
    MenuItem& addWithText(int label, std::string_view code, std::string_view text) {
        MenuItem& item = add(label, code);
        item.text = text;
        // Makes requestFor pass the text and not the number, even when the text is empty.
        item.takesText = true;
        return item;
    }
    void addAll(std::span<const StaticEntry> entries) {
        for (const StaticEntry& e : entries) add(e.label, e.code);
    }
    void addAllWithText(std::span<const StaticEntry> entries, std::string_view text) {
        for (const StaticEntry& e : entries) addWithText(e.label, e.code, text);
    }
    int iconOf(std::string_view code) const {
        return context_.config ? commandIcon(*context_.config, code) : -1;
    }
    // Moves the list out, so this is the last call on a builder.
    std::vector<MenuItem> take() { return std::move(items_); }

private:
    // Held by reference, so the context must outlive the builder, as it does within menuContents.
    const CommandContext& context_;
    std::vector<MenuItem> items_;
};

// A missing connection counts as disconnected, so fileMenu then offers to connect.
bool isConnected(const CommandContext& c) { return c.connection && c.connection->connected(); }

void menuBar(MenuBuilder& menu) {
    for (const StaticEntry& e : kBarEntries) {
        MenuItem& item = menu.add(e.label, e.code);
        // Cleared only after add has looked up the icon by it; with code 0 requestFor returns
        // nullptr.
        item.code = 0;   // these codes only name icons
        // Replaces the default kCommandEntry flag rather than adding to it.
        item.flags = kOpensPopup;
    }
}

void fileMenu(const CommandContext& c, MenuBuilder& menu) {
    if (isConnected(c)) menu.add(kDisconnectLabel, "FIDI");
    else menu.add(kConnectLabel, "FICO");
    menu.add(kSettingsLabel, "FIOP", 0);
    menu.add(kExitLabel, "WICL");
}

void favouritesMenu(const CommandContext& c, MenuBuilder& menu) {
    menu.add(kEditFavouritesLabel, "FAED");
    // Without a configuration the edit entry stands alone.
    if (!c.config) return;
    int32_t index = 0;
    for (const std::string& entry : favouriteEntries(*c.config)) {
        bool channel = isChannelName(entry);
        // The text carries the whole favourite entry for the command, while the label of a channel
        // shows only what favouriteName takes from it.
        MenuItem& item = menu.addWithText(0, "FAJO", entry);
        item.labelString = 0;
        item.label = channel ? std::string(favouriteName(entry)) : entry;
        item.icon = channel ? kChannelFavouriteIcon : kOtherFavouriteIcon;
        // The tag is the position in favouriteEntries, counted from 0 over channels and other
        // entries alike.
        item.tag = index++;
    }
}

void windowMenu(const CommandContext& c, MenuBuilder& menu) {
    if (!c.windows) return;
    for (ChatWindow* w = c.windows->first(); w; w = w->next()) {
        // The window's id is both the request's number and the tag; the entry's own id below is
        // the same value cut to 16 bits.
        MenuItem& item = menu.add(0, "CHSW", w->id(), w->id());
        item.id = static_cast<uint16_t>(w->id());
        item.labelString = 0;
        item.label = w->captionText();
        item.icon = w->kindRow().icon;
    }
}

// The operator entries are offered for a member of a channel in which the user is
// an operator.
const Membership* memberToModerate(const CommandContext& c, const PopupSubject& subject) {
    if (subject.channel.empty() || !c.windows || !c.connection) return nullptr;
    ChatWindow* channel = c.windows->find(subject.channel);
    // The lookup goes by name alone, so the kind is checked before the nick list is used.
    if (!channel || channel->kind() != kChannelWindow) return nullptr;
    const Membership* own = channel->nickList().find(c.connection->ownEntry());
    if (!own || !own->op) return nullptr;
    // Two steps are needed, as membership is looked up by user entry and not by nick. A nick
    // unknown to the connection, or one not in this channel, gives nullptr, and nickPopup leaves
    // the operator entries out.
    UserEntry* user = c.connection->users().find(subject.nick);
    return user ? channel->nickList().find(*user) : nullptr;
}

void nickPopup(const CommandContext& c, const PopupSubject& subject, MenuBuilder& menu) {
    const std::string& nick = subject.nick;
    menu.addWithText(kOpenLabel, "FAJO", nick);
    // Op and voice are judged separately, each offering the opposite of the present state: a
    // member with op but no voice gets "US-O" and "US+V".
    if (const Membership* member = memberToModerate(c, subject)) {
        if (member->op) menu.addWithText(kDeopLabel, "US-O", nick);
        else menu.addWithText(kOpLabel, "US+O", nick);
        if (member->voice) menu.addWithText(kDevoiceLabel, "US-V", nick);
        else menu.addWithText(kVoiceLabel, "US+V", nick);
        menu.addWithText(kKickLabel, "USKI", nick);
    }
    menu.addAllWithText(kUserEntries, nick);
}

void trayPopup(const MenuState& state, MenuBuilder& menu) {
    // The same code appears under different labels: "WIZO" both restores a maximised window and
    // maximises a normal one, and "WIRE", used here to restore, stands for minimising in
    // windowPopup. The label therefore has to follow the placement.
    switch (state.placement) {
    case WindowPlacement::minimised: menu.add(kRestoreLabel, "WIRE"); break;
    case WindowPlacement::maximised: menu.add(kRestoreLabel, "WIZO"); break;
    case WindowPlacement::normal: menu.add(kMaximiseLabel, "WIZO"); break;
    }
    menu.add(kSettingsLabel, "FIOP", 0);
    menu.add(kExitLabel, "WICL");
}

void windowPopup(const MenuState& state, MenuBuilder& menu) {
    if (state.placement == WindowPlacement::maximised) menu.add(kRestoreLabel, "WIZO");
    else menu.add(kMaximiseLabel, "WIZO");
    menu.add(kMinimiseLabel, "WIRE");
    menu.add(kExitLabel, "WICL");
}

bool isFavourite(const CommandContext& c, std::string_view caption) {
    // With no configuration nothing counts as a favourite, so tabPopup still offers to add the
    // window.
    if (!c.config) return false;
    for (const std::string& entry : favouriteEntries(*c.config))
        if (favouriteName(entry) == caption) return true;
    return false;
}

void tabPopup(const CommandContext& c, int32_t id, MenuBuilder& menu) {
    // Added before the lookup, so an id without a window still yields this one entry.
    menu.add(kSwitchLabel, "CHSW", id, id);
    ChatWindow* w = c.windows ? c.windows->findById(id) : nullptr;
    if (!w) return;
    const WindowKind& kind = w->kindRow();
    // The request's number stays 0 here and only the tag holds the window's id, unlike the switch,
    // add and close entries, which carry it in both.
    if (!kind.menu.refresh.empty()) menu.add(kRefreshLabel, kind.menu.refresh, 0, id);
    // By its name, which the dispatch finds it by; a caption can be shorter.
    if (kind.menu.modes) menu.addWithText(kModesLabel, "CHMD", w->name());
    if (kind.conversation && !isFavourite(c, w->captionText())) menu.add(kAddFavouriteLabel, "CHFA", id, id);
    if (kind.menu.userEntries) menu.addAllWithText(kUserEntries, w->captionText());
    if (kind.menu.closable) menu.add(kCloseLabel, "CHCL", id, id);
}

}  // namespace

std::vector<MenuItem> menuContents(const CommandContext& context, int menuId, const MenuState& state) {
    MenuBuilder menu(context);
    switch (menuId) {
    case kMenuBarId: menuBar(menu); break;
    case kFileMenuId: fileMenu(context, menu); break;
    case kCommandsMenuId: menu.addAll(kCommandsEntries); break;
    case kFavouritesMenuId: favouritesMenu(context, menu); break;
    case kWindowMenuId: windowMenu(context, menu); break;
    case kHelpMenuId: menu.addAll(kHelpEntries); break;
    case kNickPopupId: nickPopup(context, state.subject, menu); break;
    case kChannelListPopupId: menu.addWithText(kOpenLabel, "FAJO", state.subject.row); break;
    case kTrayPopupId: trayPopup(state, menu); break;
    case kWindowPopupId: windowPopup(state, menu); break;
    // Any id not listed above is taken as a window's id. A window whose id equalled one of the
    // menu ids would get that fixed menu in place of its tab popup.
    default: tabPopup(context, menuId, menu); break;
    }
    return menu.take();
}

CommandRequest* requestFor(const MenuItem& item) {
    if (item.code == 0) return nullptr;
    return item.takesText ? CommandRequest::create(item.code, item.text)
                          : CommandRequest::create(item.code, item.number);
}

}  // namespace selk
