#pragma once
#include <span>

namespace selk {

// The program's resources: RCDATA blobs and the string table, stored as on Windows
// in blocks of 16 strings (block number = string number / 16 + 1), each string a
// 16-bit length followed by that many UTF-16 code units.
struct Resources {
    virtual ~Resources() = default;
    // Empty when the resource is missing.
    virtual std::span<const unsigned char> rcdata(int id) = 0;
    virtual std::span<const char16_t> stringBlock(int block) = 0;
};

// Resource numbers of the program.
inline constexpr int kDefaultsResource = 4609;
inline constexpr int kBuiltinSkinResource = 4610;
inline constexpr int kProgramIcon = 4097;
inline constexpr int kAcceleratorTable = 4353;

}  // namespace selk
