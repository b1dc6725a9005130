// The program's resident memory of its own (heap and stacks: anonymous pages), read from /proc
// (Linux); 0 where it cannot be read. Pages of the program file are left out: how many of those
// are mapped depends on the page cache, not on the game.
#pragma once

#include <cstdint>

namespace game::autoplay {

/// Bytes of this process's anonymous memory resident now.
std::int64_t residentBytes();

}  // namespace game::autoplay
