// An exception that escapes every handler ends Nixer.exe and Nixer.com as std::terminate ends any
// program, only without libstdc++'s verbose handler: that one names the exception's type through
// the C++ demangler, about 40 KB of code in a program of 0.4 MiB, for a line on a stream that a
// program started from its icon does not have. Defined here, it keeps the linker from taking the
// library's. The run catches and shows every error it expects (NixerRun::handle).
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    static bool terminating = false;
    if (!terminating) {
        terminating = true;
        if (std::exception_ptr escaped = std::current_exception()) {
            try {
                std::rethrow_exception(escaped);
            } catch (const std::exception& error) {
                std::fputs("terminate called after throwing an exception: ", stderr);
                std::fputs(error.what(), stderr);
                std::fputc('\n', stderr);
            } catch (...) {
                std::fputs("terminate called after throwing an exception\n", stderr);
            }
        } else {
            std::fputs("terminate called without an active exception\n", stderr);
        }
    }
    std::abort();
}

}  // namespace __gnu_cxx
