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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq::json {

enum class Escape : uint8_t { Standard, Script };

// Appends `s` as a JSON string literal (with the quotes).
void append_string(std::string& out, std::string_view s, Escape mode = Escape::Standard);
void append_number(std::string& out, double v);
void append_int(std::string& out, int64_t v);
void append_uint(std::string& out, uint64_t v);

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

// Writes {"k":v,...} from (key, written value) pairs in ascending byte order
// of the keys; of pairs with equal keys the last one wins.
void append_sorted_object(std::string& out, std::vector<std::pair<std::string, std::string>> members,
                          Escape mode = Escape::Standard);

}  // namespace zq::json
