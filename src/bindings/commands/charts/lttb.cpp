/*
 * Thins a long line of (x, y) points to a wanted count while keeping its visible shape, with JSON
 * text in and out. The input is parsed strictly, the kept indices are chosen once, and both lists
 * are then written through those same indices so the pairs stay matched. Failures come back as an
 * error object instead of an exception.
 */
#include "bindings/commands/charts/lttb.hpp"

#include <cmath>

namespace zq::charts {

std::vector<size_t> lttb_indices(const std::vector<double>& x, const std::vector<double>& y, size_t threshold) {
  size_t n = x.size() < y.size() ? x.size() : y.size();
  std::vector<size_t> keep;
  // Here threshold < n holds past this return, so the bucket width below is at least 1; a
  // threshold of 2 or less keeps every point.
  if (threshold <= 2 || threshold >= n) {
    keep.resize(n);
    for (size_t i = 0; i < n; ++i) keep[i] = i;
    return keep;
  }
  keep.reserve(threshold);
  double every = static_cast<double>(n - 2) / static_cast<double>(threshold - 2);
  // Start of bucket k, after the first point. With n = 10 and threshold = 4 the width is 4, so
  // buckets start at 1 and 5, and k = 2 gives 9, the last point; k = 3 would give 13 and is cut to
  // 10.
  auto bound = [&](size_t k) {
    size_t b = static_cast<size_t>(std::floor(static_cast<double>(k) * every)) + 1;
    return b < n ? b : n;
  };
  size_t a = 0;
  keep.push_back(0);
  for (size_t i = 0; i + 2 < threshold; ++i) {
    size_t avg_start = bound(i + 1), avg_end = bound(i + 2);
    double avg_x = 0, avg_y = 0;
    size_t count = avg_end > avg_start ? avg_end - avg_start : 0;
    for (size_t j = avg_start; j < avg_end; ++j) {
      avg_x += x[j];
      avg_y += y[j];
    }
    if (count > 0) {
      avg_x /= static_cast<double>(count);
      avg_y /= static_cast<double>(count);
    }
    size_t range_start = bound(i), range_end = bound(i + 1);
    // Areas are never negative, so -1 lets the first point win even when all areas are 0. Ties
    // keep the earlier point, and a NaN area never wins.
    double best = -1;
    size_t best_j = range_start;
    for (size_t j = range_start; j < range_end; ++j) {
      double area = std::fabs((x[a] - avg_x) * (y[j] - y[a]) - (x[a] - x[j]) * (avg_y - y[a])) * 0.5;
      if (area > best) {
        best = area;
        best_j = j;
      }
    }
    keep.push_back(best_j);
    // The chosen point is a corner of the next bucket's triangles, so the buckets must be taken in
    // order.
    a = best_j;
  }
  keep.push_back(n - 1);
  return keep;
}

}  // namespace zq::charts

#include "bindings/utils/json/typed.hpp"
#include "bindings/utils/json/writer.hpp"

#include <optional>

namespace zq::charts {

namespace {

struct LttbInput {
  std::vector<double> x, y;
  uint64_t threshold = 0;
};

LttbInput read_lttb_input(std::string_view text) {
  json::Reader r(text);
  LttbInput in;
  bool seen_x = false, seen_y = false, seen_t = false;
  std::string scratch;
  std::string_view key;
  r.begin_object();
  while (r.next_member(key, scratch)) {
    // Refuses a repeated known key; unknown keys are skipped, repeated or not.
    auto once = [&](bool& seen, std::string_view name) {
      if (seen) throw json::Error(json::duplicate_field(name));
      seen = true;
    };
    try {
      if (key == "x") {
        once(seen_x, "x");
        in.x = json::read_f64_list(r);
      } else if (key == "y") {
        once(seen_y, "y");
        in.y = json::read_f64_list(r);
      } else if (key == "threshold") {
        once(seen_t, "threshold");
        in.threshold = json::read_u64(r);
      } else {
        r.skip_value();
      }
    } catch (const json::Error& e) {
      throw json::with_position(e, r);
    }
  }
  // Runs before the missing-field checks, so an error raised here is reported ahead of them.
  r.finish();
  if (!seen_x) throw json::Error(json::missing_field("x"));
  if (!seen_y) throw json::Error(json::missing_field("y"));
  if (!seen_t) throw json::Error(json::missing_field("threshold"));
  return in;
}

std::string error_answer(std::string_view message) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("error");
  w.string(message);
  w.key("ok");
  w.boolean(false);
  w.end_object();
  return out;
}

}  // namespace

std::string lttb_impl(std::string_view input_json) {
  try {
    LttbInput in;
    try {
      in = read_lttb_input(input_json);
    } catch (const json::Error& e) {
      return error_answer("invalid JSON: " + e.text());
    }
    if (in.x.size() != in.y.size()) return error_answer("x and y length mismatch");
    size_t n = in.x.size();
    // Compared as 64-bit before the cast to size_t, so a huge threshold cannot wrap into a small
    // one.
    bool thin = in.threshold > 2 && in.threshold < n;
    std::vector<size_t> keep = lttb_indices(in.x, in.y, thin ? static_cast<size_t>(in.threshold) : n);
    std::string out;
    json::Writer w(out);
    w.begin_object();
    w.key("ok");
    w.boolean(true);
    // Written only when points were dropped, for example "1000->100".
    if (thin) {
      w.key("reduction");
      w.string(std::to_string(n) + "->" + std::to_string(keep.size()));
    }
    w.key("x");
    w.begin_array();
    for (size_t k : keep) w.number(in.x[k]);
    w.end_array();
    w.key("y");
    w.begin_array();
    for (size_t k : keep) w.number(in.y[k]);
    w.end_array();
    w.end_object();
    return out;
  } catch (const std::exception& e) {
    return error_answer(e.what());
  }
}

}  // namespace zq::charts
