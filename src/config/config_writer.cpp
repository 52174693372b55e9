// Writes a tree in the configuration text format: one "key = 'value';" line per
// node with a value, depth first in creation order, parent before children.
#include "config/config_text.h"

namespace selk {
namespace {

void appendEscaped(std::string& out, std::string_view value) {
    for (char c : value) {
        switch (c) {
        case '\x01': out += "\\1"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
}

void writeNode(const ConfigNode& node, std::string& prefix, std::string& out, std::string_view lineEnd) {
    if (!node.value().empty()) {
        out += prefix;
        out += node.name();
        out += " = '";
        appendEscaped(out, node.value());
        out += "';";
        out += lineEnd;
    }
    size_t mark = prefix.size();
    prefix += node.name();
    prefix += '.';
    for (const auto& child : node.children()) writeNode(*child, prefix, out, lineEnd);
    prefix.resize(mark);
}

}  // namespace

std::string writeConfigText(const ConfigTree& tree, std::string_view lineEnd) {
    std::string out, prefix;
    for (const auto& top : tree.root().children()) writeNode(*top, prefix, out, lineEnd);
    return out;
}

}  // namespace selk
