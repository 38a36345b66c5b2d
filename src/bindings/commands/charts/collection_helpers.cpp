/*
 * Converts lists for chart and model commands: labels to x positions, cluster numbers to names,
 * and fold indices to JSON. Number reading checks the whole spelling with decimal_shape before
 * std::from_chars computes the value, so a label is either a number from end to end or not one at
 * all.
 */
#include "bindings/commands/charts/collection_helpers.hpp"

#include "core/text/ascii_text.hpp"
#include "core/text/json/writer.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace zq::charts {

namespace {

using text::ascii_iequals;

// digits [. digits] [e [sign] digits], at least one mantissa digit.
bool decimal_shape(std::string_view s) {
  // Digits on both sides of the point share one count, so "5." and ".5" pass while "." fails.
  size_t i = 0, digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  // Anything left over rejects the text, as in "12px" or "1 ".
  return i == s.size();
}

}  // namespace

bool read_label_number(std::string_view label, double& out) {
  bool negative = false;
  std::string_view s = label;
  // The sign is taken off here because from_chars does not accept a leading '+'. Only one goes:
  // "+-5" then fails the shape check.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  double v;
  if (ascii_iequals(s, "inf") || ascii_iequals(s, "infinity")) {
    v = std::numeric_limits<double>::infinity();
  } else if (ascii_iequals(s, "nan")) {
    v = std::numeric_limits<double>::quiet_NaN();
  } else {
    if (!decimal_shape(s)) return false;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars leaves v unwritten when the result is out of range, so a value has to be set
    // here.
    if (res.ec == std::errc::result_out_of_range) {
      // Beyond the double range: the nearest value is an infinity or zero.
      const size_t e = s.find_first_of("eE");
      const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
      v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc() || res.ptr != s.data() + s.size()) {
      return false;
    }
  }
  out = negative ? -v : v;
  return true;
}

std::vector<double> labels_to_x_values(const std::vector<std::string>& labels, double start) {
  std::vector<double> out;
  out.reserve(labels.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    double v;
    // The fallback counts every label, not just the unreadable ones: "a", "7", "b" with start 1
    // give 1, 7, 3.
    out.push_back(read_label_number(labels[i], v) ? v : start + static_cast<double>(i));
  }
  return out;
}

std::vector<std::string> dbscan_cluster_label_names(const std::vector<int32_t>& labels) {
  std::vector<std::string> out;
  out.reserve(labels.size());
  // Widened before adding 1, so the largest int32 label does not overflow. Label 0 becomes
  // "Cluster 1".
  for (int32_t k : labels) out.push_back(k < 0 ? "Noise" : "Cluster " + std::to_string(static_cast<int64_t>(k) + 1));
  return out;
}

std::string kfold_fold_to_json(std::vector<uint64_t> train, std::vector<uint64_t> test) {
  std::string out;
  out.reserve(16 + 8 * (train.size() + test.size()));
  json::Writer w(out);
  w.begin_object();
  w.key("test");
  w.begin_array();
  for (uint64_t i : test) w.uinteger(i);
  w.end_array();
  w.key("train");
  w.begin_array();
  for (uint64_t i : train) w.uinteger(i);
  w.end_array();
  w.end_object();
  return out;
}

}  // namespace zq::charts
