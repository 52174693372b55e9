#pragma once
#include <cstdint>

namespace selk {

// A COM interface identifier, laid out as the system's GUID so that the shell can
// pass one through unchanged. The core's reference-counted objects answer only
// kIidUnknown in QueryInterface.
struct InterfaceId {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
    friend bool operator==(const InterfaceId&, const InterfaceId&) = default;
};

// {00000000-0000-0000-C000-000000000046}
inline constexpr InterfaceId kIidUnknown{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// The HRESULT values QueryInterface returns.
inline constexpr int32_t kSOk = 0;
inline constexpr int32_t kENoInterface = static_cast<int32_t>(0x80004002u);

}  // namespace selk
