#include "portable_ui/forms/prompt_form.h"

#include <vector>

#include "chat/irc_names.h"
#include "portable_ui/forms/prompt_join.h"
#include "portable_ui/forms/prompt_text.h"

namespace selk {
namespace {

constexpr PromptField kAwayFields[] = {
    {20519, PromptControl::check, "volatile.away"},
    {20518, PromptControl::edit, "irc.away", 63},
};

constexpr PromptField kNickFields[] = {
    {20545, PromptControl::edit, "volatile.wishnick", 63},
};

constexpr PromptField kJoinFields[] = {
    {20576, PromptControl::edit, "volatile.channel", kJoinChannelBytes, false, joinChannelToStore},
    {20577, PromptControl::edit, "volatile.password", 31, true},
};

constexpr PromptField kKickFields[] = {
    {20578, PromptControl::edit, "volatile.reason", 63},
};

constexpr PromptField kChangeServerFields[] = {
    {20580, PromptControl::edit, "volatile.connectserver", 127},
};

// The nick's field is read up to 63 bytes before it is judged: a longer text is
// no valid nick.
bool acceptableNick(std::string_view text) { return isValidNick(text); }

const PromptForm kForms[] = {
    {8200, kAwayFields},
    {kNickDialog, kNickFields, 20545, acceptableNick, true},
    {8217, kJoinFields, 20576, joinChannelAcceptable},
    {8224, kKickFields},
    {8225, kChangeServerFields},
};

std::string readText(const PromptField& field, const PromptValues& values) {
    auto it = values.texts.find(field.control);
    return it == values.texts.end() ? std::string() : cutUtf8(it->second, field.maxBytes);
}

}  // namespace

const PromptForm* promptForm(int dialog) {
    for (const PromptForm& form : kForms)
        if (form.dialog == dialog) return &form;
    return nullptr;
}

PromptValues promptValuesAtOpening(const PromptForm& form, const ConfigTree& tree) {
    PromptValues values;
    for (const PromptField& field : form.fields) {
        if (field.kind == PromptControl::check)
            values.checks[field.control] = tree.isYes(field.key);
        else
            values.texts[field.control] = field.startsEmpty ? std::string() : tree.value(field.key);
    }
    return values;
}

bool promptOkEnabled(const PromptForm& form, const PromptValues& values) {
    if (!form.acceptable) return true;
    for (const PromptField& field : form.fields)
        if (field.control == form.watched) return form.acceptable(readText(field, values));
    return true;
}

bool promptCancelAllowed(const PromptForm& form, const ConfigTree& tree) {
    return !(form.honoursNoCancel && tree.isYes("volatile.nocancel"));
}

bool storePromptValues(const PromptForm& form, const PromptValues& values, ConfigTree& tree) {
    if (!promptOkEnabled(form, values)) return false;
    std::vector<std::pair<std::string_view, std::string>> stores;
    for (const PromptField& field : form.fields) {
        if (field.kind == PromptControl::check) {
            auto it = values.checks.find(field.control);
            stores.emplace_back(field.key, it != values.checks.end() && it->second ? "yes" : "no");
            continue;
        }
        std::string text = readText(field, values);
        if (field.stored) {
            std::optional<std::string> kept = field.stored(text);
            if (!kept) return false;
            text = std::move(*kept);
        }
        stores.emplace_back(field.key, std::move(text));
    }
    for (auto& [key, value] : stores) tree.at(key).setValue(value);
    return true;
}

}  // namespace selk
