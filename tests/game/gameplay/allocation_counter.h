// Counts heap allocations made through the global operator new while counting is on. Linking
// allocation_counter.cpp replaces the global operator new/delete of the program.
#pragma once

namespace game::testing {

void startCountingAllocations();
/// Stops counting and answers the number of allocations since the start.
long stopCountingAllocations();

}  // namespace game::testing
