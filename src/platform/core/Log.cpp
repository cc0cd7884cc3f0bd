/*
 * Stores each line in memory, then copies it to stderr and to the file as the settings allow.
 * Warnings take the same path with echo switched on for one call. The free functions use the
 * current engine's log, or stderr when there is none.
 */
#include "platform/core/Log.h"

#include "platform/core/Engine.h"

namespace eng {

Log::Log() = default;

Log::~Log() {
  if (file_) std::fclose(file_);
}

namespace {
void printLine(std::FILE* to, std::string_view line) {
  std::fprintf(to, "%.*s\n", static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::write(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) printLine(stderr, line);
  if (file_) {
    std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
    // Flushed per line so the file is up to date even if the process dies.
    std::fflush(file_);
  }
}

void Log::warn(std::string_view line) {
  const bool echo = echo_;
  echo_ = echo_ || echoWarnings_;
  write(line);
  echo_ = echo;
}

bool Log::openFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    warn("log: cannot open log file " + path);
    return false;
  }
  // Lines logged before the file was opened are written first, so it holds everything still kept.
  for (const auto& l : lines_) std::fprintf(file_, "%s\n", l.c_str());
  return true;
}

bool Log::contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void log(std::string_view line) {
  if (Engine* e = Engine::current())
    e->log().write(line);
  else
    printLine(stderr, line);
}

void warn(std::string_view line) {
  if (Engine* e = Engine::current())
    e->log().warn(line);
  else
    printLine(stderr, line);
}

}  // namespace eng
