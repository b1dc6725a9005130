// Counts heap allocations made through the global operator new while counting is on. Linking
// allocation_counter.cpp replaces the program's global operator new and delete.
#pragma once

namespace engine::test {

void startCountingAllocations();
/// Stops counting and answers the number of allocations since the start.
long stopCountingAllocations();

}  // namespace engine::test
