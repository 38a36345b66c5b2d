/*
 * Reads a command's JSON input into fields and words each refusal so that it names the place and
 * the value found there. The record reader walks an object or a positional array and hands each
 * known, non-null value to the caller's callback, which picks one of the typed readers. Those
 * throw json::Error, and whether the error carries a position decides its fate: with one it is a
 * syntax error and ends the reading, without one it is a value of the wrong form and is held back
 * until the rest has been read. The reader's position is shared by all of them, so whoever looks
 * ahead or fails half-way must rewind to a mark first.
 */
#include "bindings/commands/charts/ml_json/plain_record.hpp"

#include <cmath>

#include "core/text/json/typed.hpp"
#include "core/text/json/writer.hpp"

namespace zq::charts::ml_json {

namespace {

using json::Reader;
using json::Type;

constexpr std::string_view kLabelForm = "an integer from -2147483648 to 2147483647";
constexpr std::string_view kCountForm = "a whole number of 0 or more";

// The reader must stand at the start of the refused value, because plain_value() reads it from
// there. A count of -3 for k gives "k must be a whole number of 0 or more, not -3".
[[noreturn]] void refuse(Reader& r, std::string_view where, std::string_view must) {
  std::string message(where);
  message += " must be ";
  message += must;
  message += ", not ";
  message += plain_value(r);
  throw json::Error(std::move(message));
}

// `read` on the next value; a value of the wrong form (the typed readers'
// errors without a position) is told as refuse() tells it. Syntax errors
// pass unchanged.
template <class Read>
auto read_as(Reader& r, std::string_view where, std::string_view must, Read&& read) {
  // The mark is taken before the read because a failed read may have moved the reader past part of
  // the value that refuse() has to show.
  const Reader::Mark m = r.mark();
  try {
    return read(r);
  } catch (const json::Error& e) {
    if (e.has_position()) throw;
    r.rewind(m);
    refuse(r, where, must);
  }
}

template <class T, class Item>
std::vector<T> read_items(Reader& r, std::string_view where, std::string_view items, Item&& item) {
  if (r.peek() != Type::Array) refuse(r, where, "an array of " + std::string(items));
  std::vector<T> out;
  r.begin_array();
  while (r.next_element()) {
    // The size of `out` is the index of the element about to be read, so the name is right only if
    // it is built before the push.
    const std::string at = std::string(where) + "[" + std::to_string(out.size()) + "]";
    out.push_back(item(r, at));
  }
  return out;
}

std::string joined_keys(std::span<const std::string_view> keys) {
  std::string out;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i) out += ", ";
    out += keys[i];
  }
  return out;
}

// True for an empty text as well, since the search then finds nothing either.
bool blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

// Describes the next value for a message and consumes it. Arrays and objects are only named, so a
// large input cannot swell the message.
std::string plain_value(Reader& r) {
  switch (r.peek()) {
    case Type::Null: r.read_null(); return "null";
    case Type::Bool: return r.read_bool() ? "true" : "false";
    case Type::Number: {
      const size_t start = r.offset();
      r.read_number();
      // A number is quoted as it was written, so 1.50 or 1e3 appears in the message just as in the
      // input.
      return std::string(r.text().substr(start, r.offset() - start));
    }
    case Type::String: {
      std::string text = r.read_string();
      // Texts of up to 40 bytes are shown in full; longer ones are cut to 37 plus three dots,
      // which makes 40 again.
      if (text.size() > 40) text = text.substr(0, 37) + "...";
      std::string out = "the text ";
      json::append_string(out, text);
      return out;
    }
    case Type::Array: r.skip_value(); return "an array";
    case Type::Object: r.skip_value(); return "an object";
  }
  return "a value";
}

std::string plain_text(Reader& r, std::string_view where) { return read_as(r, where, "a string", json::read_text); }
double plain_number(Reader& r, std::string_view where) { return read_as(r, where, "a number", json::read_f64); }
uint64_t plain_count(Reader& r, std::string_view where) { return read_as(r, where, kCountForm, json::read_u64); }
int32_t plain_label(Reader& r, std::string_view where) { return read_as(r, where, kLabelForm, json::read_i32); }

// The count of values stored so far is also the index of the one that failed: [1, "a"] for y is
// refused as y[1].
std::vector<double> plain_numbers(Reader& r, std::string_view where) {
  if (r.peek() != Type::Array) refuse(r, where, "an array of numbers");
  std::vector<double> out;
  out.reserve(r.array_length_hint());
  // The reader stops just before an element that is no number.
  if (!r.read_number_array([&out](double v) { out.push_back(v); }))
    refuse(r, std::string(where) + "[" + std::to_string(out.size()) + "]", "a number");
  return out;
}
std::vector<int32_t> plain_labels(Reader& r, std::string_view where) {
  return read_items<int32_t>(r, where, "integers", plain_label);
}
std::vector<double> plain_per_sample(Reader& r, std::string_view where, std::string_view each) {
  if (r.peek() == Type::Array) {
    const Reader::Mark start = r.mark();
    r.begin_array();
    // Only the first element decides whether this is a list of rows. An empty list, or one with a
    // row further on, goes to plain_numbers(), which accepts the first and refuses the second by
    // index.
    const bool rows = r.next_element() && r.peek() == Type::Array;
    r.rewind(start);
    if (rows) {
      size_t count = 0;
      r.begin_array();
      for (; r.next_element(); ++count) r.skip_value();
      throw json::Error(std::string(where) + " must hold one " + std::string(each) +
                        " per sample, a list of numbers: got a list of " + std::to_string(count) +
                        " rows; for the class probabilities of predict_proba, give the column of the positive class");
    }
  }
  return plain_numbers(r, where);
}

// Rows may differ in length; nothing here compares them, so a caller that needs a rectangular
// matrix must check the widths itself.
std::vector<std::vector<double>> plain_rows(Reader& r, std::string_view where) {
  if (r.peek() != Type::Array) refuse(r, where, "an array of rows of numbers");
  std::vector<std::vector<double>> out;
  out.reserve(r.array_length_hint());
  r.begin_array();
  // The row's name is written only for a refusal: a matrix has many rows.
  auto row_name = [&] { return std::string(where) + "[" + std::to_string(out.size()) + "]"; };
  while (r.next_element()) {
    if (r.peek() != Type::Array) refuse(r, row_name(), "an array of numbers");
    std::vector<double> row;
    if (!r.read_number_array([&row](double v) { row.push_back(v); }))
      refuse(r, row_name() + "[" + std::to_string(row.size()) + "]", "a number");
    // The row is added only once it is complete, because row_name() takes the size of `out` as the
    // index of the current row.
    out.push_back(std::move(row));
  }
  return out;
}

// The names nest through plain_rows(), so a bad number in list 1, row 0, column 2 is refused as
// where[1][0][2].
std::vector<std::vector<std::vector<double>>> plain_row_lists(Reader& r, std::string_view where) {
  return read_items<std::vector<std::vector<double>>>(r, where, "arrays of rows of numbers", plain_rows);
}

// Returns either a problem with the whole text or the first problem with a field, and the whole
// text takes precedence. If k is -1 and the JSON breaks off later, only the syntax error is told.
// `field` may already have stored values when a problem is returned, so the caller must not use
// them then.
RecordRead read_plain_record_impl(std::string_view text, const PlainRecordShape& shape, FieldFn field, void* ctx) {
  const size_t n = shape.keys.size();
  const std::string forms = "a JSON object with the keys " + joined_keys(shape.keys) + " (or an array of exactly " +
                            std::to_string(n) + " values in that order)";
  auto whole = [](std::string problem) { return RecordRead{std::move(problem), true}; };
  if (blank(text)) return whole("the input is empty: give " + forms);
  std::string field_problem;
  try {
    Reader r(text, shape.depth);
    // A field whose value cannot be used is told once the whole text is
    // known to read: its value is read again for its syntax only.
    auto read_field = [&](size_t idx) {
      const Reader::Mark m = r.mark();
      try {
        field(ctx, idx, r);
      } catch (const json::Error& e) {
        if (e.has_position()) throw;
        // Later field problems are dropped, so the message is about the first bad field in the
        // order of the text.
        if (field_problem.empty()) field_problem = e.message();
        // The callback may have stopped inside the value. Going back and skipping it whole puts
        // the reader at the next member, and a syntax error within the value still comes out.
        r.rewind(m);
        r.skip_value();
      }
    };
    const Type t = r.peek();
    if (t == Type::Object) {
      std::vector<bool> seen(n, false);
      std::string scratch;
      std::string_view key;
      r.begin_object();
      while (r.next_member(key, scratch)) {
        const size_t idx = json::key_index(shape.keys, key);
        // key_index() gives n for a key that is not in the list; such members are skipped, not
        // refused.
        if (idx == n) {
          r.skip_value();
          continue;
        }
        if (seen[idx]) return whole("the key \"" + std::string(shape.keys[idx]) + "\" is given twice");
        // The key is marked before the null test, so a null followed by a real value for the same
        // key also counts as given twice.
        seen[idx] = true;
        if (r.peek_null()) r.read_null();
        else read_field(idx);
      }
    } else if (t == Type::Array) {
      size_t count = 0;
      r.begin_array();
      while (r.next_element()) {
        // A null leaves the field at its default, as in an object. Values past the last key are
        // skipped but still counted, so the message below can state the true number.
        if (count < n && !r.peek_null()) read_field(count);
        else r.skip_value();
        ++count;
      }
      if (count != n) return whole("the input is an array of " + std::to_string(count) + " values; give " + forms);
    } else {
      return whole("the input must be " + forms + ", not " + plain_value(r));
    }
    // It has to run inside the try block, so that an error it raises is answered as a problem of
    // the whole text.
    r.finish();
  } catch (const json::Error& e) {
    return whole(e.has_position() ? "the text is not valid JSON: " + e.text() : e.message());
  }
  // An empty problem is the good case: the text was read to its end and no field was refused.
  return {field_problem, false};
}

}  // namespace zq::charts::ml_json
