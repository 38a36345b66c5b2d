/*
 * Appends JSON text to a string, either through free functions or through Writer, which places the
 * commas. Writer's methods call before_value ahead of each key or value, and that consults a stack
 * with one comma flag per open container. Strings are escaped in one of two modes, copying
 * stretches of unchanged bytes in bulk; the list function decides per string whether escaping can
 * be bypassed.
 */
#include "core/text/json/writer.hpp"

#include <algorithm>
#include <cstring>

#include "core/text/number_text.hpp"

namespace zq::json {

namespace {
constexpr char kHex[] = "0123456789abcdef";

inline void append_u00(std::string& out, unsigned char c) {
  out += "\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}
}  // namespace

// Bytes that need no escape are left pending from run onward and copied together when an escape or
// the end is reached. For a"b, the quote at index 1 flushes a, writes the escaped quote and sets
// run to 2; the final append copies b.
void append_string(std::string& out, std::string_view s, Escape mode) {
  out.reserve(out.size() + s.size() + 2);
  out += '"';
  const size_t n = s.size();
  size_t run = 0;  // start of the run not yet copied
  const bool script = mode == Escape::Script;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Most bytes are copied as they are: test that first.
    if (c >= 0x20 && c != '"' && c != '\\' && (!script || (c != '<' && c != 0xE2))) continue;
    const char* esc = nullptr;
    bool u00 = false;
    bool line_sep = false;
    if (c < 0x20) {
      switch (c) {
        case '\b': esc = "\\b"; break;
        case '\f': esc = "\\f"; break;
        case '\n': esc = "\\n"; break;
        case '\r': esc = "\\r"; break;
        case '\t': esc = "\\t"; break;
        default: u00 = true;
      }
    } else if (c == '"') {
      esc = "\\\"";
    } else if (c == '\\') {
      esc = "\\\\";
    } else if (mode == Escape::Script) {
      if (c == '<') {
        // Escaping this byte keeps a closing script tag from appearing inside a string.
        esc = "\\u003c";
      } else if (c == 0xE2 && i + 2 < n && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                 (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
        line_sep = true;
      }
    }
    // Reached in script mode by a 0xE2 byte that does not begin U+2028 or U+2029, such as the
    // first byte of the euro sign. It stays in the pending run and is copied unchanged.
    if (!esc && !u00 && !line_sep) continue;
    out.append(s.data() + run, i - run);
    if (esc) {
      out += esc;
    } else if (u00) {
      append_u00(out, c);
    } else {
      out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      // Steps over the other two bytes of the separator, so that run starts after the whole
      // character.
      i += 2;
    }
    run = i + 1;
  }
  out.append(s.data() + run, n - run);
  out += '"';
}

void append_number(std::string& out, double v) { text::append_json_number(out, v); }
void append_int(std::string& out, int64_t v) { text::append_int(out, v); }
void append_uint(std::string& out, uint64_t v) { text::append_uint(out, v); }

// A value following a key takes no comma, since the key has already placed it. Otherwise the
// innermost container's flag says whether something came before. In {"a":1,"b":2}, key a finds
// false and sets it, 1 only clears after_key_, and key b writes the comma. At top level the stack
// is empty and nothing is separated.
void Writer::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!need_comma_.empty()) {
    if (need_comma_.back()) out_ += ',';
    need_comma_.back() = true;
  }
}

void Writer::begin_object() {
  before_value();
  out_ += '{';
  need_comma_.push_back(false);
}
void Writer::end_object() {
  out_ += '}';
  // Each end call must match an earlier begin, because popping an empty stack is undefined.
  need_comma_.pop_back();
}
void Writer::begin_array() {
  before_value();
  out_ += '[';
  need_comma_.push_back(false);
}
void Writer::end_array() {
  out_ += ']';
  need_comma_.pop_back();
}
void Writer::key(std::string_view k) {
  before_value();
  append_string(out_, k, mode_);
  out_ += ':';
  after_key_ = true;
}
void Writer::null() {
  before_value();
  out_ += "null";
}
void Writer::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
}
void Writer::number(double v) {
  before_value();
  text::append_json_number(out_, v);
}
void Writer::number_array(std::span<const double> v) {
  before_value();
  out_ += '[';
  {
    // The inner block destroys the run before the closing bracket is appended, so out_ is not
    // written directly while the run exists.
    NumberRun run(out_);
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) run.comma();
      run.number(v[i]);
    }
  }
  out_ += ']';
}
void Writer::integer(int64_t v) {
  before_value();
  text::append_int(out_, v);
}
void Writer::uinteger(uint64_t v) {
  before_value();
  text::append_uint(out_, v);
}
void Writer::string(std::string_view s) {
  before_value();
  append_string(out_, s, mode_);
}
void Writer::raw(std::string_view json_value) {
  before_value();
  // Copied without escaping or checking, so the caller must pass exactly one complete JSON value.
  out_ += json_value;
}

// Member values are ready JSON text and are copied as they are; only keys are escaped. The list is
// taken by value, so sorting does not disturb the caller's.
void append_sorted_object(std::string& out, std::vector<std::pair<std::string, std::string>> members, Escape mode) {
  std::stable_sort(members.begin(), members.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t total = out.size() + 2;
  // Four extra bytes per member cover two quotes, a colon and a comma. Escapes in keys can exceed
  // this estimate, and the string then simply grows.
  for (const auto& m : members) total += m.first.size() + m.second.size() + 4;
  out.reserve(total);
  out += '{';
  bool first = true;
  for (size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;  // a later one wins
    if (!first) out += ',';
    first = false;
    append_string(out, members[i].first, mode);
    out += ':';
    out += members[i].second;
  }
  out += '}';
}

namespace {

// Bytes that append_string copies unchanged in each mode.
struct PlainBytes {
  bool standard[256];
  bool script[256];
  constexpr PlainBytes() : standard(), script() {
    for (int c = 0; c < 256; ++c) {
      // Must agree with the first test in append_string: a byte wrongly marked plain would be
      // written unescaped by append_string_list.
      standard[c] = c >= 0x20 && c != '"' && c != '\\';
      script[c] = standard[c] && c != '<' && c != 0xE2;
    }
  }
};
constexpr PlainBytes kPlainBytes{};

}  // namespace

// Writes the elements and their commas without brackets, which the caller has to add.
void append_string_list(std::string& out, std::span<const std::string> items, Escape mode) {
  const bool* plain = mode == Escape::Script ? kPlainBytes.script : kPlainBytes.standard;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& s = items[i];
    bool copy_whole = true;
    for (unsigned char c : s) copy_whole &= plain[c];
    if (i) out += ',';
    // A 0xE2 byte in script mode leads here even if nothing needs escaping; append_string then
    // gives the same text, only more slowly.
    if (!copy_whole) {
      append_string(out, s, mode);
      continue;
    }
    const size_t at = out.size();
    out.resize(at + s.size() + 2);
    // Taken after the resize, which may move the buffer. With at = 5 and a two-byte string the
    // size becomes 9, and the quotes land at 5 and 8.
    char* p = out.data() + at;
    *p++ = '"';
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = '"';
  }
}

}  // namespace zq::json
