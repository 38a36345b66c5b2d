#include "bindings/commands/charts/options/command_inputs.hpp"

#include <array>

#include "bindings/commands/charts/ml_json/plain_record.hpp"
#include "core/text/json/typed.hpp"

namespace zq::charts {

namespace {

using json::Reader;

template <class T, class F>
void opt(Reader& r, std::optional<T>& field, F&& fn) {
  json::read_optional(r, field, fn);
}

inline std::string text(Reader& r) { return json::read_text(r); }

template <class T, class Fill>
InputRead<T> read_input(std::string_view src, const json::RecordSpec& spec, Fill&& fill) {
  InputRead<T> out;
  try {
    T value{};
    Reader r(src);
    json::read_record(r, spec, [&](size_t idx, Reader& rr) { fill(value, idx, rr); });
    r.finish();
    out.value = std::move(value);
  } catch (const json::Error& e) {
    out.error = e.text();
  }
  return out;
}

constexpr std::array<std::string_view, 13> kPlotKeys = {"x", "y", "kind", "title", "color_hex", "width", "height",
                                                         "x_label", "y_label", "gridlines", "palette", "background",
                                                         "show_points"};
constexpr std::array<std::string_view, 10> kLiveKeys = {"kind", "x", "y", "title", "max_points",
                                                         "color_hex", "width", "height", "prev_x", "prev_y"};
constexpr std::array<std::string_view, 13> kMetricKeys = {"name", "y_true", "y_pred", "y_score", "labels",
                                                           "labels_true", "labels_pred", "x", "average", "pos_label",
                                                           "beta", "alpha", "eps"};
constexpr std::array<std::string_view, 11> kFitTransformKeys = {"name", "data", "strategy", "fill_value",
                                                                 "degree", "interaction_only", "include_bias",
                                                                 "n_bins", "method", "n_quantiles",
                                                                 "output_distribution"};
constexpr std::array<std::string_view, 7> kPermutationKeys = {"data", "y", "baseline_pred", "perm_preds",
                                                               "task", "n_repeats", "seed"};

// A record of the model commands read as read_plain_record reads it.
template <class T, size_t N, class Fill>
InputRead<T> read_command_input(std::string_view src, const std::array<std::string_view, N>& keys, Fill&& fill) {
  InputRead<T> out;
  T v;
  const ml_json::RecordRead read =
      ml_json::read_plain_record(src, keys, Reader::kDefaultMaxDepth, [&](size_t idx, Reader& r) { fill(v, idx, r); });
  out.error = read.problem;
  out.whole = read.whole;
  if (out.ok()) out.value = std::move(v);
  return out;
}

}  // namespace

InputRead<PlotInput> read_plot_input(std::string_view src) {
  return read_input<PlotInput>(src, {"struct I", kPlotKeys, -1}, [](PlotInput& v, size_t idx, Reader& r) {
    switch (idx) {
      case 0: opt(r, v.x, json::read_f64_list); break;
      case 1: opt(r, v.y, json::read_f64_list); break;
      case 2: opt(r, v.kind, text); break;
      case 3: opt(r, v.title, text); break;
      case 4: opt(r, v.color_hex, json::read_u32); break;
      case 5: opt(r, v.width, json::read_i32); break;
      case 6: opt(r, v.height, json::read_i32); break;
      case 7: opt(r, v.x_label, text); break;
      case 8: opt(r, v.y_label, text); break;
      case 9: opt(r, v.gridlines, json::read_flag); break;
      case 10: opt(r, v.palette, json::read_u32_list); break;
      case 11: opt(r, v.background, text); break;
      case 12: opt(r, v.show_points, json::read_flag); break;
    }
  });
}

InputRead<LiveInput> read_live_input(std::string_view src) {
  return read_input<LiveInput>(src, {"struct In", kLiveKeys, 0}, [](LiveInput& v, size_t idx, Reader& r) {
    switch (idx) {
      case 0: v.kind = text(r); break;
      case 1: opt(r, v.x, json::read_f64_list); break;
      case 2: opt(r, v.y, json::read_f64_list); break;
      case 3: opt(r, v.title, text); break;
      case 4: opt(r, v.max_points, json::read_u64); break;
      case 5: opt(r, v.color_hex, json::read_u32); break;
      case 6: opt(r, v.width, json::read_i32); break;
      case 7: opt(r, v.height, json::read_i32); break;
      case 8: opt(r, v.prev_x, json::read_f64_list); break;
      case 9: opt(r, v.prev_y, json::read_f64_list); break;
    }
  });
}

InputRead<MetricInput> read_metric_input(std::string_view src) {
  return read_command_input<MetricInput>(src, kMetricKeys, [](MetricInput& v, size_t idx, Reader& r) {
    namespace mj = ml_json;
    const std::string_view key = kMetricKeys[idx];
    switch (idx) {
      case 0: v.name = mj::plain_text(r, key); break;
      case 1: v.y_true = mj::plain_numbers(r, key); break;
      case 2: v.y_pred = mj::plain_per_sample(r, key, "value"); break;
      case 3: v.y_score = mj::plain_per_sample(r, key, "score"); break;
      case 4: v.labels = mj::plain_labels(r, key); break;
      case 5: v.labels_true = mj::plain_labels(r, key); break;
      case 6: v.labels_pred = mj::plain_labels(r, key); break;
      case 7: v.x = mj::plain_rows(r, key); break;
      case 8: v.average = mj::plain_text(r, key); break;
      case 9: v.pos_label = mj::plain_label(r, key); break;
      case 10: v.beta = mj::plain_number(r, key); break;
      case 11: v.alpha = mj::plain_number(r, key); break;
      case 12: v.eps = mj::plain_number(r, key); break;
    }
  });
}

InputRead<FitTransformInput> read_fit_transform_input(std::string_view src) {
  return read_command_input<FitTransformInput>(src, kFitTransformKeys, [](FitTransformInput& v, size_t idx, Reader& r) {
    namespace mj = ml_json;
    const std::string_view key = kFitTransformKeys[idx];
    switch (idx) {
      case 0: v.name = mj::plain_text(r, key); break;
      case 1: v.data = mj::plain_rows(r, key); break;
      default: mj::keep_value(v.params, key, r); break;
    }
  });
}

InputRead<PermutationInput> read_permutation_input(std::string_view src) {
  return read_command_input<PermutationInput>(src, kPermutationKeys, [](PermutationInput& v, size_t idx, Reader& r) {
    namespace mj = ml_json;
    const std::string_view key = kPermutationKeys[idx];
    switch (idx) {
      case 0: v.data = mj::plain_rows(r, key); break;
      case 1: v.y = mj::plain_numbers(r, key); break;
      case 2: v.baseline_pred = mj::plain_numbers(r, key); break;
      case 3: v.perm_preds = mj::plain_row_lists(r, key); break;
      case 4: v.task = mj::plain_text(r, key); break;
      default: mj::keep_value(v.params, key, r); break;
    }
  });
}

}  // namespace zq::charts
