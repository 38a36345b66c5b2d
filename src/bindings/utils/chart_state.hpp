// The view state of one chart as a C host hands it over in JSON: every one
// of the fifteen fields is required, each in one exact JSON form. The
// writer gives every field back in the form the reader takes, so a state
// loaded from the store can be saved again unchanged.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq::state {

struct ChartState {
  std::vector<std::string> labels;
  std::vector<double> values;
  std::string title;
  std::vector<std::unordered_map<std::string, std::string>> hover_data;
  std::array<uint8_t, 4> tooltip_bg_color{};
  std::array<uint8_t, 4> tooltip_text_color{};
  bool orientation = false;
  int32_t sort_mode = 0;
  uint8_t current_chart_kind = 0;
  bool is_3d_mode = false;
  float zoom = 0;
  double filter_threshold = 0;
  std::vector<bool> visible_elements;
  uint64_t limit_value = 0;
  std::vector<std::string> images_base64;

  bool operator==(const ChartState&) const = default;
};

// An object with the fifteen keys (any order, unknown keys skipped,
// duplicates refused) or an array of exactly fifteen values in field order;
// integers must be written as integers; only whitespace may follow. Nothing
// on failure, with the reason in `error` when given.
std::optional<ChartState> chart_state_from_json(std::string_view text, std::string* error = nullptr);

// The fifteen fields as an object in field order, each in the reader's form:
// hover data as an array of objects (keys in byte order), integers as
// integers, values and the threshold in plain decimal, the zoom as the
// shortest digits of its 32-bit value.
std::string chart_state_write_json(const ChartState& state);

}  // namespace zq::state
