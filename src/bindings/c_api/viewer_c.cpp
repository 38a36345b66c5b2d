// Exports of the native chart window. This build has no window yet: every
// entry point answers false and changes nothing.
#include "bindings/c_api/quon.h"

#include <type_traits>

static_assert(sizeof(bool) == 1, "bool crosses the C interface as one byte");
static_assert(sizeof(ChartHoverEntry) == 24 && std::is_standard_layout_v<ChartHoverEntry>,
              "ChartHoverEntry is 24 bytes on 64-bit hosts");

extern "C" {

bool quon_show_chart_data(const char* const*, const double*, uint32_t, const char*, const char*,
                          const ChartHoverEntry*) {
  return false;
}

bool quon_show_chart_data_full(const char* const*, const double*, uint32_t, const char*, const char*,
                               const ChartHoverEntry*, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t,
                               uint8_t) {
  return false;
}

bool quon_show_chart_data_json(const char* const*, const double*, uint32_t, const char*, const char*, const char*) {
  return false;
}

bool quon_show_chart_value(const char*) { return false; }

}  // extern "C"
