/*
 * Compares names byte by byte through a table of 256 weights, which both the initialiser and the
 * refill take from the same function. Equal need not mean identical: "Bob" and "bob" give 0.
 */
#include "chat/nick_collation.h"

namespace selk {
namespace {

constexpr CollationTable makeCollation() {
    CollationTable table{};
    for (auto& weight : table) weight = 255;
    table[0] = 0;
    table['@'] = 0;
    table['%'] = 1;
    table['+'] = 2;
    table['*'] = 3;
    table['!'] = 4;
    for (int c = 'A'; c <= 'Z'; ++c) {
        table[c] = static_cast<unsigned char>(c);
        table[c - 'A' + 'a'] = static_cast<unsigned char>(c);
    }
    // Letters weigh 65 to 90, so '0' gets 91 and '9' gets 100, still below the 255 of other bytes.
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<unsigned char>(91 + c - '0');
    return table;
}

}  // namespace

CollationTable nickCollation = makeCollation();

void fillNickCollation() { nickCollation = makeCollation(); }

int compareCollated(std::string_view a, std::string_view b) {
    size_t n = a.size() > b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int wa = i < a.size() ? nickCollation[static_cast<unsigned char>(a[i])] : 0;
        int wb = i < b.size() ? nickCollation[static_cast<unsigned char>(b[i])] : 0;
        if (wa != wb) return wa - wb;
    }
    return 0;
}

}  // namespace selk
