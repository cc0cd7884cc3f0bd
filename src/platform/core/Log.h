// The engine log: every line in order, kept for the dump and copied to an optional file. Warnings
// (something a person running the game should know: a damaged store, no GPU, missing content) are
// also printed to stderr; diagnostic lines only when echo is on (the runner's --verbose).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
 public:
  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  /// A diagnostic line: kept, copied to the file, printed only when echo is on.
  void write(std::string_view line);
  /// A warning: kept, copied to the file and printed to stderr unless warnings are silenced.
  void warn(std::string_view line);
  /// Also append every line to `path`. Returns false (and logs why) when it cannot be opened.
  bool openFile(const std::string& path);
  void setEcho(bool toStderr) { echo_ = toStderr; }
  void setEchoWarnings(bool toStderr) { echoWarnings_ = toStderr; }
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
  bool echoWarnings_ = true;
};

/// A diagnostic line on the running engine's log (stderr alone when no engine exists).
void log(std::string_view line);
/// A warning on the running engine's log (stderr alone when no engine exists).
void warn(std::string_view line);

}  // namespace eng
