// Counts heap allocations made through the global operator new while counting is on, for the
// tests and benchmarks that promise a path allocates nothing. Linking this library replaces the
// program's global operator new and delete, so only those programs link it.
#pragma once

namespace engine::test {

/// Resets the count to zero and starts counting. Not reentrant: one count at a time.
void startCountingAllocations();
/// Stops counting and answers the number of allocations since the start.
long stopCountingAllocations();

}  // namespace engine::test
