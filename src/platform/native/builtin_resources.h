#pragma once
#include <span>

namespace selk {

// The resource tables compiled into the native build (generated from res/).
std::span<const char16_t> builtinStringBlock(int block);
std::span<const unsigned char> builtinRcdata(int id);

}  // namespace selk
