// Reading a command's own record with every failure told in plain words
// that name the field and, inside a list, the item: "n must be a whole
// number of 0 or more, not 3.5", "y_true[1] must be a number, not null",
// "the key \"n\" is given twice". The record is an
// object of its keys (others skipped, null = absent) or an array of exactly
// its fields in order; only whitespace may follow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/text/json/reader.hpp"

namespace zq::charts::ml_json {

// What the next value is, in words, consumed: null, true, 3.5, the text "a",
// an array, an object.
std::string plain_value(json::Reader& r);

// Field readers: `where` names the field ("k", "y[3]") in the message.
std::string plain_text(json::Reader& r, std::string_view where);
double plain_number(json::Reader& r, std::string_view where);
// A whole number of 0 or more (2.0 is 2).
uint64_t plain_count(json::Reader& r, std::string_view where);
// A 32-bit class label: an integer, or a number with an integral value.
int32_t plain_label(json::Reader& r, std::string_view where);
std::vector<double> plain_numbers(json::Reader& r, std::string_view where);
std::vector<int32_t> plain_labels(json::Reader& r, std::string_view where);
// One number per sample (`each` says what: "score", "value"); rows of them
// (class probabilities, one column per class) are refused in words that say
// which shape is taken.
std::vector<double> plain_per_sample(json::Reader& r, std::string_view where, std::string_view each);
std::vector<std::vector<double>> plain_rows(json::Reader& r, std::string_view where);
std::vector<std::vector<std::vector<double>>> plain_row_lists(json::Reader& r, std::string_view where);

// What reading a record found wrong, in words: nothing, the text as a whole
// (not JSON, too deep, another kind of value, a key given twice, an array
// of another length), or the value of a field (the first such, when the text
// as a whole reads).
struct RecordRead {
  std::string problem;  // "" when the record was read
  bool whole = false;   // the problem lies in the text as a whole, not in one field
  bool ok() const { return problem.empty(); }
};

// Reads `text` as the record of `keys`, calling fill(index, reader) for each
// present, non-null field. A field reader refuses a value by throwing
// json::Error without a position (as the readers above do).
template <class Fill>
RecordRead read_plain_record(std::string_view text, std::span<const std::string_view> keys, unsigned depth,
                             Fill&& fill);

// ---- implementation

struct PlainRecordShape {
  std::span<const std::string_view> keys;
  unsigned depth;
};
// The steps of read_plain_record around the fields; `field` reads one.
using FieldFn = void (*)(void* ctx, size_t index, json::Reader& r);
RecordRead read_plain_record_impl(std::string_view text, const PlainRecordShape& shape, FieldFn field, void* ctx);

template <class Fill>
RecordRead read_plain_record(std::string_view text, std::span<const std::string_view> keys, unsigned depth,
                             Fill&& fill) {
  return read_plain_record_impl(
      text, {keys, depth},
      [](void* ctx, size_t index, json::Reader& r) { (*static_cast<std::remove_reference_t<Fill>*>(ctx))(index, r); },
      &fill);
}

}  // namespace zq::charts::ml_json
