// What an exception nobody caught does: the program ends at once. The standard
// library's own handler would print the exception's name to a console a window
// program does not have, and links a C++ name demangler (about 50 KB) to do it.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
