/*
 * Expands a printf-style format over type-tagged arguments into a caller's buffer. The main loop
 * copies literal text, has each directive parsed after its '%', and hands it with the next
 * argument to convert, which sends text and characters to padding and numbers to snprintf. The
 * argument's own type decides how it is read, so a directive that disagrees with it leads to a
 * conversion, not a misread value. Output goes through one bounded writer, which drops what does
 * not fit.
 */
#include "chat/format_text.h"

#include <algorithm>
#include <cstdio>

namespace selk {

// Text and absent values count as 0; a real loses its fraction, so 2.9 gives 2.
int64_t FormatArg::integer() const {
    switch (type_) {
    case Type::integer: return integer_;
    case Type::unsignedInteger: return static_cast<int64_t>(unsigned_);
    case Type::real: return static_cast<int64_t>(real_);
    default: return 0;
    }
}

uint64_t FormatArg::unsignedInteger() const {
    return type_ == Type::unsignedInteger ? unsigned_ : static_cast<uint64_t>(integer());
}

double FormatArg::real() const {
    switch (type_) {
    case Type::real: return real_;
    case Type::integer: return static_cast<double>(integer_);
    case Type::unsignedInteger: return static_cast<double>(unsigned_);
    default: return 0;
    }
}

namespace {

// Writes into a fixed span, counting what did not fit.
class Output {
public:
    // The span must not be empty: one byte is held back for the NUL, and size() - 1 would wrap at
    // zero. formatText returns early for that case. used_ therefore stays at most size() - 1, and
    // finish() has room for its NUL.
    explicit Output(std::span<char> out) : out_(out) {}
    void put(std::string_view text) {
        size_t room = out_.size() - 1 - used_;
        size_t n = std::min(room, text.size());
        std::copy_n(text.data(), n, out_.data() + used_);
        used_ += n;
    }
    void put(char c, size_t times = 1) {
        size_t room = out_.size() - 1 - used_;
        size_t n = std::min(room, times);
        std::fill_n(out_.data() + used_, n, c);
        used_ += n;
    }
    size_t finish() {
        out_[used_] = '\0';
        return used_;
    }

private:
    std::span<char> out_;
    size_t used_ = 0;
};

// A width or precision of -1 means the format gave none, which differs from an explicit 0.
struct Directive {
    std::string_view flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a directive after its '%'; false when it is not one the formatter knows.
bool readDirective(std::string_view format, size_t& pos, Directive& d) {
    size_t start = pos;
    while (pos < format.size() && isFlag(format[pos])) ++pos;
    d.flags = format.substr(start, pos - start);
    auto number = [&] {
        int n = 0;
        while (pos < format.size() && isDigit(format[pos])) {
            // Capped at every digit, so a long digit run cannot overflow the int: "99999" goes 9,
            // 99, 999, 4095, 4095. The cap also keeps the number to four digits, which the small
            // snprintf limits in number() rely on.
            n = std::min(n * 10 + (format[pos] - '0'), 4095);
            ++pos;
        }
        return n;
    };
    // Zeros in front were already taken as flags: "%05d" has the flag "0" and width 5.
    if (pos < format.size() && isDigit(format[pos])) d.width = number();
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        // A point without digits gives precision 0, so "%.s" writes no text.
        d.precision = number();
    }
    while (pos < format.size() && (format[pos] == 'h' || format[pos] == 'l')) ++pos;
    // Length letters are skipped, not stored, because number() puts in its own "ll".
    if (pos >= format.size()) return false;
    d.conversion = format[pos++];
    switch (d.conversion) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': case 's': case 'f':
        return true;
    default:
        return false;
    }
}

// Width counts bytes, not characters, and the fill is spaces even when the '0' flag is present.
void padded(Output& out, const Directive& d, std::string_view text) {
    size_t width = d.width > 0 ? static_cast<size_t>(d.width) : 0;
    bool left = d.flags.find('-') != std::string_view::npos;
    if (!left && text.size() < width) out.put(' ', width - text.size());
    out.put(text);
    if (left && text.size() < width) out.put(' ', width - text.size());
}

// Numbers go through snprintf with a directive rebuilt from checked parts and an
// argument of exactly the type it names.
void number(Output& out, const Directive& d, const FormatArg& arg) {
    char spec[32];
    char* p = spec;
    *p++ = '%';
    for (char f : d.flags) *p++ = f;
    if (d.width >= 0) p += std::snprintf(p, 8, "%d", d.width);
    if (d.precision >= 0) p += std::snprintf(p, 9, ".%d", d.precision);
    char buffer[4200];
    int n = 0;
    switch (d.conversion) {
    case 'd': case 'i':
        *p++ = 'l'; *p++ = 'l'; *p++ = 'd'; *p = '\0';
        n = std::snprintf(buffer, sizeof buffer, spec, static_cast<long long>(arg.integer()));
        break;
    case 'u': case 'x': case 'X': case 'o':
        *p++ = 'l'; *p++ = 'l'; *p++ = d.conversion; *p = '\0';
        // A signed argument keeps its low 32 bits here, so -1 under %x prints ffffffff and not
        // sixteen f's.
        n = std::snprintf(buffer, sizeof buffer, spec,
                          static_cast<unsigned long long>(arg.type() == FormatArg::Type::integer
                                                              ? static_cast<uint32_t>(arg.integer())
                                                              : arg.unsignedInteger()));
        break;
    default:   // 'f'
        *p++ = 'f'; *p = '\0';
        n = std::snprintf(buffer, sizeof buffer, spec, arg.real());
        break;
    }
    // snprintf returns the length it wanted, which can exceed the buffer, for instance for a huge
    // real with a large precision; the minimum keeps the view inside what was written.
    if (n > 0) out.put(std::string_view(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1)));
}

void convert(Output& out, const Directive& d, const FormatArg& arg) {
    using Type = FormatArg::Type;
    // Text wins over a numeric conversion: a string given for %d is written as text.
    if (d.conversion == 's' || (arg.type() == Type::text && d.conversion != 'c')) {
        if (arg.type() != Type::text && arg.type() != Type::none) {
            // A number given for %s is written as a number.
            Directive asNumber = d;
            asNumber.conversion = arg.type() == Type::real ? 'f' : 'd';
            // A precision on %s limits text length; on a number it would mean minimum digits or
            // decimals, so it is dropped.
            asNumber.precision = -1;
            number(out, asNumber, arg);
            return;
        }
        std::string_view text = arg.text();
        if (d.precision >= 0 && static_cast<size_t>(d.precision) < text.size())
            text = text.substr(0, static_cast<size_t>(d.precision));
        padded(out, d, text);
        return;
    }
    if (d.conversion == 'c') {
        char c = arg.type() == Type::text ? (arg.text().empty() ? '\0' : arg.text().front())
                                          : static_cast<char>(arg.integer());
        // A zero character writes nothing, not even its padding.
        if (c != '\0') padded(out, d, std::string_view(&c, 1));
        return;
    }
    number(out, d, arg);
}

}  // namespace

// Returns the length without the NUL. With "ab" and 7, "%-5s|%03d" gives "ab   |007".
size_t formatText(std::span<char> out, std::string_view format, std::span<const FormatArg> args) {
    if (out.empty()) return 0;
    Output o(out);
    size_t next = 0;
    size_t pos = 0;
    while (pos < format.size()) {
        size_t percent = format.find('%', pos);
        if (percent == std::string_view::npos) {
            o.put(format.substr(pos));
            break;
        }
        o.put(format.substr(pos, percent - pos));
        pos = percent + 1;
        if (pos < format.size() && format[pos] == '%') {
            o.put('%');
            ++pos;
            continue;
        }
        Directive d;
        size_t after = pos;
        if (!readDirective(format, after, d)) {
            // An unknown directive is copied as it stands and uses up no argument: "%y" stays
            // "%y", and a lone '%' at the end stays too.
            o.put(format.substr(percent, after - percent));
            pos = after;
            continue;
        }
        // Stands in when the format has more directives than there are arguments, so args is not
        // read past its end.
        static const FormatArg kMissing;
        convert(o, d, next < args.size() ? args[next] : kMissing);
        ++next;
        pos = after;
    }
    return o.finish();
}

std::string formatText(std::string_view format, std::span<const FormatArg> args) {
    // Room for 4095 bytes and the NUL; longer results are cut.
    std::string text(4096, '\0');
    text.resize(formatText(text, format, args));
    return text;
}

}  // namespace selk
