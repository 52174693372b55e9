#pragma once
// The skin page's entries: the built-in skin and every "*.osk" beside the program,
// each with the description, author, page and e-mail its layout.cfg gives. Those
// texts come from a file anyone can hand out, so the page opens an address only
// when it is plainly a web page or a mail address.
#include <string>
#include <string_view>
#include <vector>

#include "platform/folders.h"

namespace selk {

inline constexpr std::string_view kBuiltinTheme = "builtin";

struct SkinChoice {
    std::string fileName;   // what options.theme takes
    std::string shown;      // the entry's text
    std::string description, author, email, web;
    bool infoRead = false;
};

// The built-in entry (shown as builtinText) first, then the skin files in the
// order listed, shown without their extension. When options.theme names none of
// them (a skin file that is gone), it is kept as an entry of its own, so that the
// page shows what is configured and OK keeps it.
std::vector<SkinChoice> skinChoices(const std::vector<FolderEntry>& programFolder, std::string_view builtinText,
                                    std::string_view theme);
// The entry options.theme names; its index.
size_t selectedSkin(const std::vector<SkinChoice>& choices, std::string_view theme);

// Takes the texts from a skin's layout.cfg (info.ru.desc, else info.en.desc;
// info.author, info.email, info.web). Empty text: no layout.cfg.
void readSkinInfo(SkinChoice& choice, std::string_view layoutText);

// http:// or https:// (any letter case) with no byte below 0x21 or 0x7F.
bool isOpenableWebAddress(std::string_view address);
// local@domain with no '?', '&', '%', control bytes, spaces or a second '@':
// nothing a mail program would take as headers, recipients or attachments.
bool isPlainMailAddress(std::string_view address);

}  // namespace selk
