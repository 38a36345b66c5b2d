// Fuzz target for the world-map reader: no input may crash, hang or read out
// of bounds, and every country it keeps has a two-letter code and rings of
// three points or more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plot/map/world_map.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& c : zq::plot::map::map_parse_world_svg(text)) {
    if (c.code.size() != 2 || c.code[0] < 'A' || c.code[0] > 'Z' || c.code[1] < 'A' || c.code[1] > 'Z') std::abort();
    if (c.rings.empty()) std::abort();
    for (const auto& r : c.rings)
      if (r.size() < 3) std::abort();
  }
  zq::plot::map::svg_find_attribute(text, "d");
  return 0;
}
