// Reading the runner's --dump in e2e tests: a small JSON reader (objects, arrays, strings, numbers,
// true / false / null) and the lookups the tests need (objects by name, their fields).
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Turns JSON text into a tree of Json values that tests can search without checking each step.
// JsonReader::parse moves one position through the text, and value() calls itself for nested
// objects and arrays, filling the caller's Json in place. A mismatch returns false straight up the
// calls, so after a failed parse the output may hold a partly filled tree. A lookup that misses
// gives a null value instead of an error.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> items;
  std::map<std::string, Json, std::less<>> fields;

  /// The field, or a null value when there is none (so lookups chain).
  const Json& operator[](std::string_view key) const {
    // Static, so the returned reference stays valid; a missing "a" in j["a"][3]["b"] gives null at
    // each further step.
    static const Json none;
    auto it = fields.find(key);
    return it == fields.end() ? none : it->second;
  }
  const Json& operator[](size_t i) const {
    static const Json none;
    return i < items.size() ? items[i] : none;
  }
  bool isNull() const { return kind == Kind::Null; }
  double num(double fallback = 0) const { return kind == Kind::Number ? number : fallback; }
  const std::string& str() const { return string; }
};

class JsonReader {
 public:
  /// Parses a whole document; false when it is malformed.
  static bool parse(std::string_view text, Json& out) {
    JsonReader r(text);
    if (!r.value(out)) return false;
    // Blank space may follow the document; anything else leaves pos_ short of the end and fails
    // the parse.
    r.space();
    return r.pos_ == r.text_.size();
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  void space() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
      ++pos_;
  }
  bool eat(char c) {
    space();
    if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
    return false;
  }
  // Does not check what follows the word: "truex" matches here and the leftover x is refused by
  // the caller.
  bool word(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }
  bool stringValue(std::string& out) {
    if (!eat('"')) return false;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      if (c == '\\' && pos_ < text_.size()) {
        const char e = text_[pos_++];
        switch (e) {
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          case 'r':
            c = '\r';
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          // On cut-off text the skip can carry pos_ past the end; the loop and eat() compare with
          // the size, so it fails as an unterminated string.
          case 'u':  // the dump's names are ASCII; keep a placeholder for anything else
            pos_ += 4;
            c = '?';
            break;
          default:
            c = e;
        }
      }
      out += c;
    }
    return eat('"');
  }
  bool value(Json& out) {
    space();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') {
      out.kind = Json::Kind::Object;
      ++pos_;
      // The loop below demands a member, so the empty object is handled first; for the same reason
      // a trailing comma is refused.
      if (eat('}')) return true;
      do {
        std::string key;
        if (!stringValue(key) || !eat(':')) return false;
        if (!value(out.fields[key])) return false;
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      out.kind = Json::Kind::Array;
      ++pos_;
      if (eat(']')) return true;
      do {
        // The element is added first and read in place; nested reads grow only its own vectors, so
        // the reference from back() holds.
        out.items.emplace_back();
        if (!value(out.items.back())) return false;
      } while (eat(','));
      return eat(']');
    }
    if (c == '"') {
      out.kind = Json::Kind::String;
      return stringValue(out.string);
    }
    if (word("true")) return out.kind = Json::Kind::Bool, out.boolean = true, true;
    if (word("false")) return out.kind = Json::Kind::Bool, out.boolean = false, true;
    if (word("null")) return out.kind = Json::Kind::Null, true;
    // strtod needs a terminated string, which a view does not promise. For "12.5," it stops after
    // four characters and pos_ moves by four; a number has to fit in the 64 copied.
    const std::string rest(text_.substr(pos_, 64));
    char* end = nullptr;
    out.number = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    out.kind = Json::Kind::Number;
    pos_ += static_cast<size_t>(end - rest.c_str());
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace e2e
