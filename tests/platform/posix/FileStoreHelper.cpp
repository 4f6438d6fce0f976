// Runs one PosixFileStore call in a process of its own, so a test can run it as another user.
//   FileStoreHelper replace PATH CONTENT   exit 0 when replaced, 1 when refused
//   FileStoreHelper read PATH              exit 0 and the bytes on stdout, 1 when unreadable
//   FileStoreHelper churn PATH             replaces PATH with ChurnContent(0), (1), (0)... until
//                                          killed; writes "R" to stdout after the first one
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "ChurnContent.h"
#include "PosixFileStore.h"

int main(int argc, char** argv) {
    nixer::PosixFileStore store;
    if (argc == 4 && std::string_view(argv[1]) == "replace") return store.replace(argv[2], argv[3]) ? 0 : 1;
    if (argc == 3 && std::string_view(argv[1]) == "read") {
        const std::optional<std::string> content = store.read(argv[2]);
        if (!content) return 1;
        std::fwrite(content->data(), 1, content->size(), stdout);
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "churn") {
        const std::string contents[] = {nixer::test::ChurnContent(0), nixer::test::ChurnContent(1)};
        if (!store.replace(argv[2], contents[0])) return 1;
        std::fputs("R", stdout);
        std::fflush(stdout);
        for (unsigned i = 1;; ++i) {
            if (!store.replace(argv[2], contents[i % 2])) return 1;
        }
    }
    std::fputs("usage: FileStoreHelper replace PATH CONTENT | read PATH | churn PATH\n", stderr);
    return 2;
}
