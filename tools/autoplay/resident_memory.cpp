/*
 * Scans /proc/self/status word by word for the "RssAnon:" label and converts the number after it
 * from kilobytes to bytes.
 */
#include "tools/autoplay/resident_memory.h"

#include <fstream>
#include <string>

namespace game::autoplay {

std::int64_t residentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string field; status >> field;) {
    if (field == "RssAnon:") {
      std::int64_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
  }
  return 0;
}

}  // namespace game::autoplay
