#pragma once
// The configuration tree: named text values addressed by dotted paths
// ("options.theme", "server.0.addr"). Names compare case-insensitively (ASCII) and
// keep the spelling they were created with; children stay in creation order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/ascii_case.h"

namespace selk {

struct ConfigNameIndex;

class ConfigNode {
public:
    ConfigNode();
    explicit ConfigNode(std::string_view name, ConfigNode* parent = nullptr);
    ~ConfigNode();
    ConfigNode(const ConfigNode&) = delete;
    ConfigNode& operator=(const ConfigNode&) = delete;

    // Path lookup in the list that holds this node; a leading dot descends into
    // this node's own children. at() creates every missing node, find() nothing.
    // A node without a parent holds a list of its own: its paths resolve in its
    // children. An empty component after the first names a child with the empty name.
    ConfigNode& at(std::string_view path);
    ConfigNode* find(std::string_view path);
    const ConfigNode* find(std::string_view path) const;

    const std::string& name() const { return name_; }
    const std::string& value() const { return value_; }
    void setValue(std::string_view value);
    void setValue(const char* value);   // nullptr stores the empty text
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
    const ConfigNode* findChild(std::string_view name) const;
    void removeChildNode(const ConfigNode* child);
    void clearChildren();

private:
    // The list a path without a leading dot is resolved in.
    ConfigNode& list() { return parent_ ? *parent_ : *this; }

    std::string name_;
    std::string value_;
    ConfigNode* parent_ = nullptr;
    std::vector<std::unique_ptr<ConfigNode>> children_;
    // Built only for long child lists, so that a file of many keys reads in linear time.
    std::unique_ptr<ConfigNameIndex> index_;
};

// A whole tree: the top-level list, whose first node has the empty name.
class ConfigTree {
public:
    ConfigTree();
    ConfigTree(const ConfigTree&) = delete;
    ConfigTree& operator=(const ConfigTree&) = delete;

    // A leading dot descends into the first top-level node (normally the empty-named one).
    ConfigNode& at(std::string_view path);
    ConfigNode* find(std::string_view path);
    const ConfigNode* find(std::string_view path) const;
    // The value at a path, or the empty text; never creates a node.
    const std::string& value(std::string_view path) const;
    bool isYes(std::string_view path) const;   // "yes" in any letter case

    // Deletes the node found for the path, with its subtree, from the list that holds it.
    void removeTop(std::string_view path);
    // Replace the content with a fresh empty tree merged from the other tree.
    void assign(const ConfigTree& other);
    // Back to a fresh empty tree (one empty-named top-level node).
    void clear();

    ConfigNode& root() { return root_; }
    const ConfigNode& root() const { return root_; }

private:
    ConfigNode& head();

    ConfigNode root_;
};

// The program's one settings tree.
ConfigTree& config();

}  // namespace selk
