#include "update/hand_over_parameters.h"

#include "config/command_line.h"
#include "text/ascii_case.h"

namespace selk {

bool isUpdateSuccess(std::string_view value) { return equalsNoCase(value, kUpdateSuccess); }

std::string handOverParameters(std::string_view first, std::span<const std::string> arguments) {
    std::string parameters(first);
    for (const std::string& argument : arguments) {
        parameters += ' ';
        const bool update = argument.size() >= kUpdateOption.size() &&
                            equalsNoCase(std::string_view(argument).substr(0, kUpdateOption.size()), kUpdateOption);
        if (!update) parameters += quoteArgument(argument);
    }
    return parameters;
}

std::string handOverProof(uint32_t processId, std::string_view value) {
    return std::to_string(processId) + "|" + std::string(value);
}

std::optional<uint32_t> provenHandOver(std::string_view proof, std::string_view value) {
    const size_t bar = proof.find('|');
    if (bar == std::string_view::npos || bar == 0 || bar > 10 || proof.substr(bar + 1) != value || value.empty())
        return std::nullopt;
    uint64_t id = 0;
    for (char c : proof.substr(0, bar)) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + static_cast<uint64_t>(c - '0');
    }
    if (id > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(id);
}

std::string updateOptionFor(std::string_view oldProgram) {
    return quoteArgument(std::string(kUpdateOption) + std::string(oldProgram));
}

}  // namespace selk
