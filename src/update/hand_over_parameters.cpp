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

std::string updateOptionFor(std::string_view oldProgram) {
    return quoteArgument(std::string(kUpdateOption) + std::string(oldProgram));
}

}  // namespace selk
