// The platform's log: informational lines, and the one error kind. Tests capture lines with
// LogCapture and assert on them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, ERROR };

struct LogLine {
  LogLevel level = LogLevel::INFO;
  std::string text;
};

/// Writes an informational line.
void log(std::string_view text);
/// Writes an error line.
void logError(std::string_view text);

/// While alive, collects every line instead of printing it. Captures nest; the innermost wins.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  /// True when a line contains the given text.
  bool contains(std::string_view text) const;
  /// Number of lines that contain the given text.
  int count(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  friend void write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* previous_ = nullptr;
};

}  // namespace engine
