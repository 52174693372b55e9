#pragma once
// Files the build puts beside the test executables (the shipped skins), by the
// UTF-8 path the program's own loaders take.
#include <string>

namespace selk::test {

std::string besideProgram(const wchar_t* file);

}  // namespace selk::test
