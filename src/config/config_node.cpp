/*
 * Stores settings as a tree in which each node owns its children and points back to its parent.
 * Path lookups go through resolveIn, which takes one component at a time and relies on findChild
 * and, when creating, appendChild. Once a child list has grown long, an index of names stands
 * beside it and has to change together with the list. ConfigTree wraps a root node without a
 * parent, whose children are the top-level list, and steers paths with a leading dot into the
 * first of them.
 */
#include "config/config_node.h"

#include <climits>
#include <cstdint>

#include "config/config_name_index.h"
#include "config/config_number.h"

namespace selk {
namespace {

// Resolves a path, component by component, starting in the child list of owner.
// The path is only ever viewed, never copied: lookups run per message and per
// drawn element.
ConfigNode* resolveIn(ConfigNode& owner, std::string_view path, bool create) {
    // For "server.0.addr" the list is first the owner, then "server", then "0". An empty path, or
    // one that ends in a dot, looks for a child with the empty name. With create set the result is
    // never null.
    ConfigNode* list = &owner;
    for (;;) {
        size_t dot = path.find('.');
        std::string_view head = path.substr(0, dot);
        ConfigNode* node = list->findChild(head);
        if (!node) {
            if (!create) return nullptr;
            node = &list->appendChild(head);
        }
        if (dot == std::string_view::npos) return node;
        list = node;
        path.remove_prefix(dot + 1);
    }
}

// The source's value replaces the target's even when it is empty. Source siblings that share a
// name fall together into one target child, where the last value stays.
void mergeInto(ConfigNode& to, const ConfigNode& from) {
    to.setValue(from.value());
    // By index: appending to a list must not disturb the walk of another.
    const auto& children = from.children();
    for (size_t i = 0; i < children.size(); ++i) {
        const ConfigNode& child = *children[i];
        ConfigNode* target = to.findChild(child.name());
        if (!target) target = &to.appendChild(child.name());
        mergeInto(*target, child);
    }
}

}  // namespace

// The constructors and the destructor are defined here because the header only declares
// ConfigNameIndex, and unique_ptr needs the complete type to delete it.
ConfigNode::ConfigNode() = default;
ConfigNode::ConfigNode(std::string_view name, ConfigNode* parent) : name_(name), parent_(parent) {}
ConfigNode::~ConfigNode() = default;

ConfigNode& ConfigNode::at(std::string_view path) {
    if (!path.empty() && path.front() == '.') return *resolveIn(*this, path.substr(1), true);
    // Without a leading dot the path starts among this node's siblings, so at("x") on a child of
    // "server" gives "server.x".
    return *resolveIn(list(), path, true);
}

ConfigNode* ConfigNode::find(std::string_view path) {
    if (!path.empty() && path.front() == '.') return resolveIn(*this, path.substr(1), false);
    return resolveIn(list(), path, false);
}

const ConfigNode* ConfigNode::find(std::string_view path) const {
    return const_cast<ConfigNode*>(this)->find(path);
}

void ConfigNode::setValue(std::string_view value) { value_.assign(value.data(), value.size()); }

void ConfigNode::setValue(const char* value) {
    if (value) value_.assign(value); else value_.clear();
}

int ConfigNode::intValue() const { return readDecimal(value_); }

int ConfigNode::setInt(int value) {
    value_ = std::to_string(value);
    return intValue();
}

int ConfigNode::add(int delta) {
    // Summed in 64 bits so that the limits can be tested without overflow: 2147483647 plus 1 stays
    // 2147483647. The result is stored in decimal, so "0x10" plus 1 becomes "17".
    int64_t sum = int64_t(readCInteger(value_)) + delta;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    return setInt(static_cast<int>(sum));
}

const ConfigNode& ConfigNode::item(size_t index) const {
    // Shared and never changed: reading past the end creates nothing that is written.
    static const ConfigNode empty;
    return index < children_.size() ? *children_[index] : empty;
}

void ConfigNode::copyFrom(const ConfigNode& source) {
    // Walks from this node up to the root; meeting the source means that it is this node or one of
    // its ancestors.
    for (const ConfigNode* p = this; p; p = p->parent_) {
        if (p == &source) {
            // Copying a node into its own subtree would chase the copy as it grows.
            ConfigNode snapshot;
            mergeInto(snapshot, source);
            mergeInto(*this, snapshot);
            return;
        }
    }
    mergeInto(*this, source);
}

void ConfigNode::removeChild(std::string_view path) {
    // A node that resolveIn finds was made by appendChild, so its parent is set.
    if (ConfigNode* node = resolveIn(*this, path, false)) node->parent_->removeChildNode(node);
}

// Does not look for an existing child of that name; callers that want unique names call findChild
// first.
ConfigNode& ConfigNode::appendChild(std::string_view name) {
    children_.push_back(std::make_unique<ConfigNode>(name, this));
    ConfigNode* added = children_.back().get();
    if (index_) {
        // emplace leaves an existing entry alone, so the first node of a name stays the one found,
        // as in the plain scan.
        index_->byName.emplace(added->name_, added);
    } else if (children_.size() >= kIndexedListLength) {
        index_ = std::make_unique<ConfigNameIndex>();
        for (const auto& child : children_) index_->byName.emplace(child->name_, child.get());
    }
    return *added;
}

ConfigNode* ConfigNode::findChild(std::string_view name) {
    if (index_) {
        auto it = index_->byName.find(name);
        return it == index_->byName.end() ? nullptr : it->second;
    }
    for (const auto& child : children_)
        if (equalsNoCase(child->name_, name)) return child.get();
    return nullptr;
}

const ConfigNode* ConfigNode::findChild(std::string_view name) const {
    return const_cast<ConfigNode*>(this)->findChild(name);
}

void ConfigNode::removeChildNode(const ConfigNode* child) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() != child) continue;
        // Kept alive until the return, because the index key views this node's name and the search
        // for a successor still reads it.
        std::unique_ptr<ConfigNode> removed = std::move(children_[i]);
        children_.erase(children_.begin() + static_cast<ptrdiff_t>(i));
        if (index_) {
            auto it = index_->byName.find(removed->name_);
            // When the entry belongs to an earlier sibling of the same name, it must stay.
            if (it != index_->byName.end() && it->second == removed.get()) {
                index_->byName.erase(it);
                // A later sibling of the same name (only appendChild makes those) takes over.
                for (const auto& other : children_) {
                    if (equalsNoCase(other->name_, removed->name_)) {
                        index_->byName.emplace(other->name_, other.get());
                        break;
                    }
                }
            }
        }
        return;
    }
}

void ConfigNode::clearChildren() {
    // The index holds plain pointers to the children, so it must go with them, or findChild would
    // return deleted nodes.
    index_.reset();
    children_.clear();
}

ConfigTree::ConfigTree() { root_.appendChild(""); }

// removeTop can empty the top-level list, so the first node is made again when needed. find
// returns nullptr in that case instead.
ConfigNode& ConfigTree::head() {
    if (root_.children().empty()) root_.appendChild("");
    return *root_.children().front();
}

ConfigNode& ConfigTree::at(std::string_view path) {
    if (!path.empty() && path.front() == '.') return head().at(path);
    return root_.at(path);
}

ConfigNode* ConfigTree::find(std::string_view path) {
    if (!path.empty() && path.front() == '.') {
        if (root_.children().empty()) return nullptr;
        return root_.children().front()->find(path);
    }
    return root_.find(path);
}

const ConfigNode* ConfigTree::find(std::string_view path) const {
    return const_cast<ConfigTree*>(this)->find(path);
}

// The shared empty string allows a reference to be returned for a missing path. A reference to a
// node's value lasts only as long as that node.
const std::string& ConfigTree::value(std::string_view path) const {
    static const std::string empty;
    const ConfigNode* node = find(path);
    return node ? node->value() : empty;
}

bool ConfigTree::isYes(std::string_view path) const { return equalsNoCase(value(path), "yes"); }

void ConfigTree::removeTop(std::string_view path) {
    if (ConfigNode* node = find(path)) node->parent()->removeChildNode(node);
}

void ConfigTree::assign(const ConfigTree& other) {
    // Clearing first would destroy the source when a tree is assigned to itself.
    if (&other == this) return;
    clear();
    for (const auto& top : other.root_.children()) {
        ConfigNode* target = root_.findChild(top->name());
        if (!target) target = &root_.appendChild(top->name());
        target->copyFrom(*top);
    }
}

void ConfigTree::clear() {
    root_.clearChildren();
    root_.appendChild("");
}

ConfigTree& config() {
    static ConfigTree tree;
    return tree;
}

}  // namespace selk
