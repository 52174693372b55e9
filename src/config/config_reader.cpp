// Reads the configuration text format into a tree.
//
//   // a line comment            /* a block comment, no nesting */
//   options.theme = 'Selk.osk';
//   aliases.me='privmsg $c :\1ACTION $p\1'   (separators "=", ",", ";" mean nothing)
//   irc.away 'Я отошел ненадолго'
//   list = 'first', 'second', 'third';     (list = first, list.0 = first,
//                                          list.1 = second, list.2 = third)
//
// Tokens: white space (space, TAB, CR, LF) and comments separate; a quote starts a
// value, which runs to the next unescaped quote (or the end of the text) and takes
// every byte literally except the escapes \' \\ \n \r \t \1 (any other escaped
// byte gives a space); any other byte starts a key, which runs to the next white
// space or separator. Comments are seen only where a token starts, so "a//b" is a
// key. A value before any key belongs to the empty key, the tree's first node.
// Keys and values keep their first 1023 bytes.
#include <algorithm>
#include <charconv>

#include "config/config_text.h"

namespace selk {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isSeparator(char c) { return c == '=' || c == ',' || c == ';'; }

char unescaped(char c) {
    switch (c) {
    case '\'': return '\'';
    case '\\': return '\\';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '1': return '\x01';
    default: return ' ';
    }
}

void appendCut(std::string& to, std::string_view bytes) {
    if (to.size() < kConfigTokenLimit) to.append(bytes.substr(0, kConfigTokenLimit - to.size()));
}

class Reader {
public:
    Reader(std::string_view text, ConfigTree& tree, ConfigTokenFilter filter)
        : text_(text), tree_(tree), filter_(filter) {}

    void run() {
        for (;;) {
            skipBlanks();
            if (pos_ >= text_.size()) return;
            char c = text_[pos_];
            if (c == '\'') {
                readValue();
                assignValue();
            } else if (isSeparator(c)) {
                ++pos_;
            } else {
                readKey();
            }
        }
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
            if (isSpace(c)) {
                ++pos_;
            } else if (c == '/' && next == '/') {
                size_t lf = text_.find('\n', pos_ + 2);
                pos_ = lf == std::string_view::npos ? text_.size() : lf + 1;
            } else if (c == '/' && next == '*') {
                size_t end = text_.find("*/", pos_ + 2);
                pos_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    void readKey() {
        size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_]) && !isSeparator(text_[pos_])) ++pos_;
        key_.assign(text_.substr(start, std::min(pos_ - start, kConfigTokenLimit)));
        if (filter_) filter_(key_);
        current_ = nullptr;
        values_ = 0;
    }

    void readValue() {
        value_.clear();
        ++pos_;   // the opening quote
        while (pos_ < text_.size()) {
            size_t stop = text_.find_first_of("'\\", pos_);
            if (stop == std::string_view::npos) stop = text_.size();
            appendCut(value_, text_.substr(pos_, stop - pos_));
            pos_ = stop;
            if (pos_ >= text_.size()) return;
            char c = text_[pos_++];
            if (c == '\'') return;
            if (pos_ >= text_.size()) return;   // a backslash at the very end escapes nothing
            char e = unescaped(text_[pos_++]);
            appendCut(value_, std::string_view(&e, 1));
        }
    }

    // The first value replaces the key's value; each further one becomes the
    // numbered child of its position, and the first is copied to child 0.
    void assignValue() {
        if (filter_) filter_(value_);
        if (values_ == 0) {
            current_ = &tree_.at(key_);
            current_->setValue(value_);
        } else {
            if (values_ == 1) setNumbered(0, current_->value());
            setNumbered(values_, value_);
        }
        ++values_;
    }

    void setNumbered(size_t position, std::string_view value) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, position).ptr;
        std::string_view name(digits, static_cast<size_t>(end - digits));
        // The child's key "key.N" must itself fit a key, or it would not read back.
        if (key_.size() + 1 + name.size() > kConfigTokenLimit) return;
        ConfigNode* child = current_->findChild(name);
        if (!child) child = &current_->appendChild(name);
        child->setValue(value);
    }

    std::string_view text_;
    size_t pos_ = 0;
    ConfigTree& tree_;
    ConfigTokenFilter filter_;
    std::string key_;               // the current key; empty before the first
    std::string value_;
    ConfigNode* current_ = nullptr;  // the node the current key's first value went to
    size_t values_ = 0;             // values met since the current key
};

}  // namespace

void readConfigText(std::string_view text, ConfigTree& tree, ConfigTokenFilter filter) {
    Reader(text, tree, filter).run();
}

}  // namespace selk
