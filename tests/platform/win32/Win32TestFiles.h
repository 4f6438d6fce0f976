#pragma once

#include <windows.h>

#include <set>
#include <string>

namespace nixer::test {

// A folder below `base` whose full path is over `minimumLength` characters, made of Japanese and
// ASCII names; created with the \\?\ form, which has no length limit. Its UTF-8 path, ending
// with a separator.
std::string MakeLongFolder(const std::string& base, std::size_t minimumLength);

// Every name in a folder, sorted.
std::set<std::string> NamesIn(const std::string& folder);

bool Exists(const std::string& path);

// A Unix path as a program under Wine names it: on drive Z:, with backslashes.
std::wstring WinePath(const std::string& unixPath);

// The \\?\ form of an absolute path, for calls in the tests that must not meet MAX_PATH.
std::wstring LongForm(const std::string& path);

}  // namespace nixer::test
