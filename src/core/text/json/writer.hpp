// Compact JSON writers: no spaces, no line breaks.
//
// Strings use the standard escapes (\" \\ \b \f \n \r \t, other control
// characters as \u00xx with lower-case hex); non-ASCII text is written as is.
// The script-safe form also writes '<' as \u003c and U+2028 / U+2029 as
// \u2028 / \u2029, so the text can stand in an inline <script> unchanged in
// value. Doubles use the JSON number form of number_text.hpp (1.0, 1e16,
// 1.5e-7, null for non-finite); integers are written plainly.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/number_text.hpp"

namespace zq::json {

enum class Escape : uint8_t { Standard, Script };

// Appends `s` as a JSON string literal (with the quotes).
void append_string(std::string& out, std::string_view s, Escape mode = Escape::Standard);
void append_number(std::string& out, double v);
void append_int(std::string& out, int64_t v);
void append_uint(std::string& out, uint64_t v);

// Numbers (and commas) gathered in a block on the stack and appended to
// `out` a block at a time, for long runs of numbers: one append per number
// costs more than writing the number. Appends what is left when destroyed.
class NumberRun {
 public:
  explicit NumberRun(std::string& out) : out_(out) {}
  // As MarkWriter: a failed last append throws, and is not tried while a
  // failure unwinds the text.
  ~NumberRun() noexcept(false) {
    if (std::uncaught_exceptions() == unwinding_) flush();
  }
  NumberRun(const NumberRun&) = delete;
  NumberRun& operator=(const NumberRun&) = delete;
  void comma() {
    room();
    buf_[used_++] = ',';
  }
  void number(double v) {
    room();
    used_ = static_cast<size_t>(text::write_json_number(buf_ + used_, v) - buf_);
  }
  void flush() {
    out_.append(buf_, used_);
    used_ = 0;
  }

 private:
  void room() {
    if (used_ + text::kJsonNumberRoom + 1 > sizeof buf_) flush();
  }
  std::string& out_;
  int unwinding_ = std::uncaught_exceptions();
  char buf_[4096];
  size_t used_ = 0;
};

// Streaming writer with comma bookkeeping. Members are written in call
// order; callers that need sorted keys sort first (or use Value, value.hpp).
//
//   std::string out; json::Writer w(out);
//   w.begin_object(); w.key("a"); w.number(1.0); w.end_object();   // {"a":1.0}
class Writer {
 public:
  explicit Writer(std::string& out, Escape mode = Escape::Standard) : out_(out), mode_(mode) {}

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view k);

  void null();
  void boolean(bool b);
  void number(double v);
  // An array of numbers, as begin_array(), number() each, end_array().
  void number_array(std::span<const double> v);
  void integer(int64_t v);
  void uinteger(uint64_t v);
  void string(std::string_view s);
  // An already written JSON value.
  void raw(std::string_view json_value);

  std::string& out() { return out_; }

 private:
  void before_value();
  std::string& out_;
  Escape mode_;
  std::vector<bool> need_comma_;  // one entry per open array/object
  bool after_key_ = false;
};

// The strings as JSON string literals separated by commas (no brackets).
// Strings that need no escape, the usual case for labels, are copied whole.
void append_string_list(std::string& out, std::span<const std::string> items, Escape mode = Escape::Standard);

// Writes {"k":v,...} from (key, written value) pairs in ascending byte order
// of the keys; of pairs with equal keys the last one wins.
void append_sorted_object(std::string& out, std::vector<std::pair<std::string, std::string>> members,
                          Escape mode = Escape::Standard);

}  // namespace zq::json
