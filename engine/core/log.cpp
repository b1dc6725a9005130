/*
 * Sends each line either to the innermost live LogCapture or to the console, errors to stderr and
 * the rest to stdout, flushed at once.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* activeCapture = nullptr;
}

void write(LogLevel level, std::string_view text) {
  if (activeCapture) {
    activeCapture->lines_.push_back({level, std::string(text)});
    return;
  }
  std::FILE* out = level == LogLevel::ERROR ? stderr : stdout;
  // The explicit length is needed because a string_view need not end in a zero byte.
  std::fprintf(out, "%s%.*s\n", level == LogLevel::ERROR ? "ERROR: " : "",
               static_cast<int>(text.size()), text.data());
  std::fflush(out);
}

void log(std::string_view text) {
  write(LogLevel::INFO, text);
}
void logError(std::string_view text) {
  write(LogLevel::ERROR, text);
}

// Captures form a stack through previous_, so they must end in reverse order of their creation.
LogCapture::LogCapture() : previous_(activeCapture) {
  activeCapture = this;
}
LogCapture::~LogCapture() {
  activeCapture = previous_;
}

bool LogCapture::contains(std::string_view text) const {
  return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (const LogLine& line : lines_) {
    if (line.text.find(text) != std::string::npos)
      ++n;
  }
  return n;
}

}  // namespace engine
