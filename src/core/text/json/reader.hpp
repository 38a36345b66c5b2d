// Strict JSON pull reader.
//
// Reads one UTF-8 JSON text token by token so that typed records are filled
// straight from the text, with no document in between:
//
//   json::Reader r(text);
//   r.begin_object();                       // throws json::Error unless '{'
//   std::string scratch;
//   std::string_view key;
//   while (r.next_member(key, scratch)) {   // handles ',' ':' '}' and errors
//     if (key == "width") w = r.read_number();
//     else r.skip_value();                  // unknown members: syntax only
//   }
//   r.finish();                             // only whitespace may follow
//
// Rules: members come in document order; integers (no fraction, no exponent,
// within the signed or unsigned 64-bit range) are told from other numbers;
// at most `max_depth` (127 unless told) arrays and objects nest, the outer
// value counted; strings must be valid UTF-8 and have valid escapes; a
// number too large for a double is an error. Syntax errors throw json::Error
// carrying the message and the position " at line L column C" (line from 1,
// column = bytes into the line up to and including the offending byte; at
// the end of the text, the bytes of the last line).
//
// Errors of meaning (wrong type, duplicate field, ...) are raised by the
// typed layer (typed.hpp), which decides whether to attach a position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace zq::json {

struct Position {
  uint32_t line = 1;
  uint32_t column = 0;
};

// A failed read: a message and, for syntax errors, where it happened.
class Error : public std::exception {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  Error(std::string message, Position pos) : message_(std::move(message)), pos_(pos), has_pos_(true) {}
  const std::string& message() const { return message_; }
  bool has_position() const { return has_pos_; }
  Position position() const { return pos_; }
  // The message, followed by " at line L column C" when there is a position.
  std::string text() const;
  const char* what() const noexcept override;

 private:
  std::string message_;
  Position pos_{};
  bool has_pos_ = false;
  mutable std::string what_;
};

// What the next value is, as told by its first byte.
enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

struct Number {
  enum class Kind : uint8_t { UInt, Int, Float };
  Kind kind = Kind::UInt;
  uint64_t u = 0;  // Kind::UInt
  int64_t i = 0;   // Kind::Int (always negative)
  double f = 0;    // Kind::Float
  double as_double() const {
    return kind == Kind::Float ? f : kind == Kind::Int ? static_cast<double>(i) : static_cast<double>(u);
  }
  bool is_integer() const { return kind != Kind::Float; }
};

class Reader {
 public:
  static constexpr unsigned kDefaultMaxDepth = 127;
  explicit Reader(std::string_view text, unsigned max_depth = kDefaultMaxDepth);

  // Skips whitespace and tells the next value's type; throws at the end of
  // the text or at a byte that starts no value.
  Type peek();
  // Whether the next value is null (whitespace skipped); consumes nothing.
  bool peek_null();

  void read_null();
  bool read_bool();
  Number read_number();
  // A string's decoded text: a view into the input when it holds no escape,
  // otherwise into `scratch`. Valid until the next read or scratch change.
  std::string_view read_string(std::string& scratch);
  std::string read_string();

  // Arrays: begin_array(); while (next_element()) { read one value }.
  void begin_array();
  bool next_element();
  // Objects: begin_object(); while (next_member(key, scratch)) { read one value }.
  void begin_object();
  bool next_member(std::string_view& key, std::string& scratch);

  // Reads any value for its syntax only.
  void skip_value();
  // After the top-level value: only whitespace may follow.
  void finish();

  // Fast path for arrays of numbers: appends every element of the array that
  // follows as a double. Returns false, with the reader just before the
  // offending element, when an element is not a number.
  template <class Sink>
  bool read_number_array(Sink&& sink);

  // A hint for reserving room: the number of elements of the array that
  // starts at the next value, found by a light scan that follows only
  // strings and nesting; 0 when no array starts there or it is not closed.
  size_t array_length_hint() const;

  // A saved place, to read a value again (e.g. for syntax only after a
  // failed conversion).
  struct Mark {
    size_t pos;
    unsigned depth;
    bool first;
  };
  Mark mark() const { return Mark{pos_, depth_, first_}; }
  void rewind(Mark m) {
    pos_ = m.pos;
    depth_ = m.depth;
    first_ = m.first;
  }

  size_t offset() const { return pos_; }
  std::string_view text() const { return text_; }
  // Position of the byte at `offset` (1-based column of that byte).
  Position position_at(size_t offset) const;
  // Position of the next unread byte, or of the end of the text.
  Position position() const;
  // Throws a syntax error at the current place.
  [[noreturn]] void fail(const char* message) const;
  [[noreturn]] void fail_at(const char* message, size_t offset) const;

 private:
  void skip_ws() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\n' && c != '\t' && c != '\r') break;
      ++pos_;
    }
  }
  void enter();
  void expect_word(const char* word, size_t len);
  Number lex_number();
  [[noreturn]] void fail_eof(const char* what) const;

  std::string_view text_;
  size_t pos_ = 0;
  unsigned depth_ = 0;
  unsigned max_depth_;
  bool first_ = false;  // just after '[' or '{'
};

// ---- inline fast path -------------------------------------------------

template <class Sink>
bool Reader::read_number_array(Sink&& sink) {
  begin_array();
  while (next_element()) {
    skip_ws();
    if (pos_ >= text_.size()) fail_eof("EOF while parsing a value");
    const char c = text_[pos_];
    if (c != '-' && (c < '0' || c > '9')) return false;
    sink(lex_number().as_double());
  }
  return true;
}

}  // namespace zq::json
