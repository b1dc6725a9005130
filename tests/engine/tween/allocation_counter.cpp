/*
 * Serves operator new and delete from malloc and free, and counts the allocations between a start,
 * which zeroes the count, and a stop, which returns it.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting)
    ++allocations;
  // malloc(0) may return null, which would be mistaken for running out of memory, so a request for
  // zero bytes asks for one.
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace engine::test {

void startCountingAllocations() {
  allocations = 0;
  counting = true;
}

long stopCountingAllocations() {
  counting = false;
  return allocations;
}

}  // namespace engine::test
