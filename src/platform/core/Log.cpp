#include "platform/core/Log.h"

#include "platform/core/Engine.h"

namespace eng {

Log::Log() = default;

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (file_) {
    std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(file_);
  }
}

bool Log::openFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    write("log: cannot open log file " + path);
    return false;
  }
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
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace eng
