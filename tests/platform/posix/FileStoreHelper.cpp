// Runs one PosixFileStore call in a process of its own, so a test can run it as another user.
//   FileStoreHelper replace PATH CONTENT   exit 0 when replaced, 1 when refused, the reason on stdout
//   FileStoreHelper read PATH              exit 0 and the bytes on stdout, 1 when unreadable
//   FileStoreHelper churn PATH             replaces PATH with ChurnContent(0), (1), (0)... until
//                                          killed; writes "R" to stdout after the first one
//   FileStoreHelper race PATH WRITER ROUNDS  waits for stdin to close, then replaces PATH with
//                                          WriterContent(WRITER) ROUNDS times; exit 0 when every
//                                          one succeeded, 1 at the first refusal
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ChurnContent.h"
#include "PosixFileStore.h"

int main(int argc, char** argv) {
    nixer::PosixFileStore store;
    if (argc == 4 && std::string_view(argv[1]) == "replace") {
        const nixer::Replacement replaced = store.replace(argv[2], argv[3]);
        if (replaced) return 0;
        std::fputs(replaced.why.c_str(), stdout);
        return 1;
    }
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
    if (argc == 5 && std::string_view(argv[1]) == "race") {
        const std::string content = nixer::test::WriterContent(std::atoi(argv[3]));
        const int rounds = std::atoi(argv[4]);
        // Every writer starts at once, when the test closes the other end.
        char gate = 0;
        while (::read(STDIN_FILENO, &gate, 1) > 0) {
        }
        for (int round = 0; round < rounds; ++round) {
            if (!store.replace(argv[2], content)) {
                std::fprintf(stderr, "writer %s: round %d refused\n", argv[3], round);
                return 1;
            }
        }
        return 0;
    }
    std::fputs(
        "usage: FileStoreHelper replace PATH CONTENT | read PATH | churn PATH | race PATH WRITER ROUNDS\n",
        stderr);
    return 2;
}
