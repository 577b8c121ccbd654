// What ends the program when an exception escapes. GCC's runtime would print
// the exception's type, demangled, to standard error, which brings the whole
// demangler (a tenth of the file) into the program. A GUI program has no
// standard error anyone reads, so it ends at once; defining the handler here
// keeps the linker from taking the runtime's own.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
