/*
 * Gives each test a directory of its own and reads and writes whole files byte for byte. The
 * constructor claims a randomly named directory and the destructor empties and removes it. Paths
 * travel as UTF-8 strings and become library paths only where the file system is called.
 */
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace nixer::test {

std::filesystem::path PathFromUtf8(const std::string& path) {
    // The char8_t string makes the library read the bytes as UTF-8, not in the platform's narrow
    // encoding.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TempDir::TempDir() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "nixer-test-";
        // sizeof counts the closing null too, so 37 - 1 = 36 keeps the index within 0 to 35.
        for (int i = 0; i < 12; ++i) name += Letters[random() % (sizeof Letters - 1)];
        std::error_code error;
        // False when the name is taken: another test got there first.
        if (std::filesystem::create_directory(base / name, error)) {
            m_path = Utf8FromPath(base / name);
            // file() appends names directly, so the path has to end in a separator.
            m_path += static_cast<char>(std::filesystem::path::preferred_separator);
            return;
        }
        // A taken name sets no error and the loop draws another; a real error would meet the next
        // name as well, so it ends the search.
        if (error) throw std::runtime_error("cannot create a directory in " + Utf8FromPath(base));
    }
    throw std::runtime_error("no free directory name in " + Utf8FromPath(base));
}

TempDir::~TempDir() {
    // Clean-up failures are dropped, since an exception leaving a destructor would end the test
    // program.
    std::error_code ignored;
    const std::filesystem::path root = PathFromUtf8(m_path);
    // Tests may leave read-only entries behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(root, ignored);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    // An empty file opens well and gives an empty string; only a failed open throws.
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace nixer::test
