// The engine log: every diagnostic line in order, echoed to stderr and to an optional file.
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

  void write(std::string_view line);
  /// Also append every line to `path`. Returns false (and logs why) when it cannot be opened.
  bool openFile(const std::string& path);
  void setEcho(bool toStderr) { echo_ = toStderr; }
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
};

/// Writes to the running engine's log (stderr alone when no engine exists).
void log(std::string_view line);

}  // namespace eng
