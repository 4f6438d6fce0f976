#pragma once

#include <string>

namespace nixer {

// Writers in one directory take turns on a lock of the directory itself while they clear away
// temporary files of killed writes and make and lock their own, so no clean-up ever sees a live
// writer's file before it is locked.

// Waits for the lock on the open file or directory; false when it cannot be had.
bool LockExclusively(int fd);

// Removes the regular files named `prefix` and six more characters that no one holds locked.
// Called only while holding the directory's lock. False when one of them could not be removed.
bool RemoveStaleTemporaries(const std::string& directory, const std::string& prefix);

}  // namespace nixer
