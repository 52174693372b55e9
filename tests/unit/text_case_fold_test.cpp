// Case folding for find, against the C library's own lower-case mapping of a
// Unicode locale over every unit of the scripts it covers.
#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>

#include "text/case_fold.h"
#include "text/utf8.h"

namespace selk {
namespace {

class LocaleOracle {
public:
    LocaleOracle() : before_(std::setlocale(LC_CTYPE, nullptr)) { usable_ = std::setlocale(LC_CTYPE, "C.UTF-8"); }
    ~LocaleOracle() { std::setlocale(LC_CTYPE, before_.c_str()); }
    bool usable() const { return usable_; }

private:
    std::string before_;
    bool usable_ = false;
};

TEST(CaseFold, AgreesWithTheLocaleOverLatinGreekCyrillicAndArmenian) {
    LocaleOracle oracle;
    if (!oracle.usable()) GTEST_SKIP() << "no C.UTF-8 locale";
    struct Range {
        const char* script;
        char16_t first, last;
    } ranges[] = {
        {"ASCII, Latin-1, Latin Extended-A and -B", 0x0000, 0x024F},
        {"Greek and Coptic", 0x0370, 0x03FF},
        {"Cyrillic and Cyrillic Supplement", 0x0400, 0x052F},
        {"Armenian", 0x0530, 0x058F},
        {"Latin Extended Additional", 0x1E00, 0x1EFF},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.script);
        for (char32_t c = range.first; c <= range.last; ++c) {
            auto unit = static_cast<char16_t>(c);
            // Folding goes further than lower case in two places: the final sigma is
            // a sigma and the long s an s, so that a search finds them.
            char16_t expected = unit == 0x03C2 ? 0x03C3 : unit == 0x017F ? u's'
                                                         : static_cast<char16_t>(std::towlower(c));
            ASSERT_EQ(static_cast<int>(foldCase(unit)), static_cast<int>(expected)) << std::hex << int(c);
        }
    }
}

TEST(CaseFold, LeavesOtherScriptsAndKeepsTheLength) {
    struct Case {
        const char* description;
        const char* text;
        const char* folded;
    } cases[] = {
        {"Russian", "ПРИВЕТ, Ёжик", "привет, ёжик"},
        {"Ukrainian and Belarusian", "ЇЖАК ЄЎ Ґ", "їжак єў ґ"},
        {"mixed", "Hello МИР", "hello мир"},
        {"digits and marks stay", "ABC-123 !?", "abc-123 !?"},
        {"CJK and Arabic stay", "中文 مرحبا", "中文 مرحبا"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::u16string text = utf8ToUtf16(c.text);
        std::u16string folded = foldCase(text);
        EXPECT_EQ(utf16ToUtf8(folded), c.folded);
        EXPECT_EQ(folded.size(), text.size());
    }
}

}  // namespace
}  // namespace selk
