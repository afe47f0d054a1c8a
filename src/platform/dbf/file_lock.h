// Thin wrappers over Linux open-file-description byte-range locks.
#pragma once

#include <cstdint>

namespace bjadi::dbf {

enum class LockKind { Read, Write };

// Tries once to lock [start, start+length) on fd; false when another open
// file description holds a conflicting lock. Other failures throw
// std::system_error.
bool tryLockRange(int fd, int64_t start, int64_t length, LockKind kind);
void unlockRange(int fd, int64_t start, int64_t length);

}  // namespace bjadi::dbf
