#pragma once
// The configuration tree: named text values addressed by dotted paths
// ("options.theme", "server.0.addr"). Names compare case-insensitively (ASCII) and
// keep the spelling they were created with; children stay in creation order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

class ConfigNode {
public:
    ConfigNode() = default;
    explicit ConfigNode(std::string_view name, ConfigNode* parent = nullptr);
    ConfigNode(const ConfigNode&) = delete;
    ConfigNode& operator=(const ConfigNode&) = delete;

    // Path lookup in the list that holds this node; a leading dot descends into
    // this node's own children. at() creates every missing node, find() nothing.
    ConfigNode& at(std::string_view path);
    ConfigNode* find(std::string_view path);
    const ConfigNode* find(std::string_view path) const;

    const std::string& name() const { return name_; }
    const std::string& value() const { return value_; }
    void setValue(std::string_view value);
    void clearValue() { value_.clear(); }
    int intValue() const;           // leading blanks, sign, digits; 0 when none
    int setInt(int value);          // stores "%i", returns it read back
    int add(int delta);             // reads as "%i" would (0x.., 0..), adds, stores

    size_t count() const { return children_.size(); }
    // The child at a position in creation order; an empty node past the end.
    const ConfigNode& item(size_t index) const;
    ConfigNode* itemAt(size_t index) { return index < children_.size() ? children_[index].get() : nullptr; }
    ConfigNode* parent() const { return parent_; }
    const std::vector<std::unique_ptr<ConfigNode>>& children() const { return children_; }

    // Merge copy: take the source's value, then merge each source child into the
    // child of the same name (appended when missing). Other children stay.
    void copyFrom(const ConfigNode& source);
    // Deletes the child found for the path (below this node) with its subtree.
    void removeChild(std::string_view path);

    // Tree-level helpers: a node used as a tree root holds the top-level list.
    ConfigNode& appendChild(std::string_view name);
    ConfigNode* findChild(std::string_view name);
    void removeChildNode(const ConfigNode* child);
    void clearChildren() { children_.clear(); }

private:
    std::string name_;
    std::string value_;
    ConfigNode* parent_ = nullptr;
    std::vector<std::unique_ptr<ConfigNode>> children_;
};

// A whole tree: the top-level list, whose first node has the empty name.
class ConfigTree {
public:
    ConfigTree();
    ConfigTree(const ConfigTree&) = delete;
    ConfigTree& operator=(const ConfigTree&) = delete;

    ConfigNode& at(std::string_view path);
    ConfigNode* find(std::string_view path);
    const ConfigNode* find(std::string_view path) const;
    // The value at a path, or the empty text; never creates a node.
    const std::string& value(std::string_view path) const;
    bool isYes(std::string_view path) const;   // "yes" in any letter case

    void removeTop(std::string_view path);
    // Replace the content with a fresh empty tree merged from the other tree.
    void assign(const ConfigTree& other);
    void clear();

    ConfigNode& root() { return root_; }
    const ConfigNode& root() const { return root_; }

private:
    ConfigNode root_;
};

// ASCII case-insensitive equality of names and values.
bool equalsNoCase(std::string_view a, std::string_view b);

// The program's one settings tree.
ConfigTree& config();

}  // namespace selk
