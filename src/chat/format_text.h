#pragma once
// printf-style formatting with the program's own formats (string-table texts and
// constants) over typed arguments. An argument of another type than its directive
// asks for is written in its own form, and a missing one as empty text or 0, so a
// format can never read memory it was not given.
//
// Directives: %[flags][width][.precision][length]conversion with the flags - + space
// # 0, the lengths h l ll (ignored), and the conversions d i u x X o c s f %. Any
// other conversion is copied as it stands.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace selk {

class FormatArg {
public:
    enum class Type { none, text, integer, unsignedInteger, real };

    FormatArg() = default;
    FormatArg(std::string_view text) : type_(Type::text), text_(text) {}
    FormatArg(const std::string& text) : type_(Type::text), text_(text) {}
    FormatArg(const char* text) : type_(Type::text), text_(text ? text : "") {}
    FormatArg(char* text) : FormatArg(static_cast<const char*>(text)) {}
    template <typename T>
        requires std::is_integral_v<T>
    FormatArg(T value) {
        if constexpr (std::is_signed_v<T>) {
            type_ = Type::integer;
            integer_ = value;
        } else {
            type_ = Type::unsignedInteger;
            unsigned_ = value;
        }
    }
    FormatArg(double value) : type_(Type::real), real_(value) {}

    Type type() const { return type_; }
    std::string_view text() const { return text_; }
    int64_t integer() const;           // of any type; a text counts as 0
    uint64_t unsignedInteger() const;
    double real() const;

private:
    Type type_ = Type::none;
    std::string_view text_;
    int64_t integer_ = 0;
    uint64_t unsigned_ = 0;
    double real_ = 0;
};

// Formats into out (NUL-terminated, cut to fit) and returns the length stored.
size_t formatText(std::span<char> out, std::string_view format, std::span<const FormatArg> args);
std::string formatText(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string formatString(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return formatText(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace selk
