// The three shapes in which chart data reaches the native window: C arrays
// with hover records, C arrays with hover JSON, and one JSON object. Each
// reader copies what it keeps; none holds on to a caller's pointer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bindings/c_api/quon.h"
#include "viewer/chart_data.hpp"

namespace zq::viewer {

struct ShowRequest {
  ViewerChartData data;
  std::string group = "default";
  size_t element_count = 0;
};

// Hover records are read until an index of -1; a record whose index, read as
// unsigned, is not below `count`, or whose key or value is NULL or empty, is
// skipped. A NULL label is the empty label. Labels go through the string pool.
ShowRequest show_request_from_records(const char* const* labels, const double* values, uint32_t count,
                                      const char* title, const char* group, const ChartHoverEntry* hover);

// Hover JSON: an array of objects whose "index" is a non-negative integer
// below `count`; every other string member is a row, by member name.
ShowRequest show_request_from_json_rows(const char* const* labels, const double* values, uint32_t count,
                                        const char* title, const char* group, const char* hover_json);

// None when the text is not a JSON object.
std::optional<ShowRequest> show_request_from_chart_json(std::string_view text);

}  // namespace zq::viewer
