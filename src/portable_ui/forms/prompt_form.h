#pragma once
// The small prompts that exchange their fields with configuration keys: away
// (8200), nick (8214), join (8217), kick (8224) and change server (8225). Each is
// a table of fields; what a field shows at opening, when OK may be pressed and
// what OK stores are decided here, the dialog only moves texts in and out.
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

inline constexpr int kNickDialog = 8214;

enum class PromptControl { edit, check };

struct PromptField {
    int control;
    PromptControl kind;
    std::string_view key;
    size_t maxBytes = 0;          // edits: the text is read up to this many bytes
    bool startsEmpty = false;     // edits: shown empty instead of the key's value
    // What OK stores for the read text; none ignores the OK. Null stores it as read.
    std::optional<std::string> (*stored)(std::string_view text) = nullptr;
};

struct PromptForm {
    int dialog;
    std::span<const PromptField> fields;
    int watched = 0;                                  // the edit OK depends on
    bool (*acceptable)(std::string_view) = nullptr;   // OK enabled for its text; null: always
    bool honoursNoCancel = false;                     // volatile.nocancel "yes" forbids Cancel
};

// The controls' contents: edit texts (UTF-8) and check states by control id.
struct PromptValues {
    std::map<int, std::string> texts;
    std::map<int, bool> checks;
};

// The form of a template number; null for dialogs that are not such a form.
const PromptForm* promptForm(int dialog);

PromptValues promptValuesAtOpening(const PromptForm& form, const ConfigTree& tree);
bool promptOkEnabled(const PromptForm& form, const PromptValues& values);
bool promptCancelAllowed(const PromptForm& form, const ConfigTree& tree);
// OK: every field into its key (edits cut to their size). False, storing nothing,
// when OK is not enabled or a field refuses its text: the dialog stays open.
bool storePromptValues(const PromptForm& form, const PromptValues& values, ConfigTree& tree);

}  // namespace selk
