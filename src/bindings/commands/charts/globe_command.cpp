/*
 * Draws pins on a 3D globe page from either coordinates or country names. The page function picks
 * the source by whether latitudes or longitudes were given, refuses a latitude past a pole, and
 * gathers the pins in parallel lists. No pins, or a refused latitude, gives an empty text and ends
 * there; otherwise the built page gets the light finisher, which adds background and annotations
 * only.
 */
#include "bindings/commands/charts/globe_command.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "core/text/number_text.hpp"
#include "html/escape.hpp"
#include "plot/map/_3d/descriptor.hpp"
#include "plot/map/_3d/globe_html.hpp"
#include "plot/map/_3d/globe_types.hpp"

namespace zq::charts {

namespace {

// Parallel lists: entry i of each belongs to pin i, so they must grow together.
struct Pins {
  std::vector<double> lons, lats, values, colours;
};

// Pins from coordinates: the first n of each list, coloured by position.
Pins pins_at_coordinates(std::span<const double> lons, std::span<const double> lats,
                         std::span<const double> values) {
  const size_t n = std::min({lons.size(), lats.size(), values.size()});
  Pins p{{lons.begin(), lons.begin() + n}, {lats.begin(), lats.begin() + n}, {values.begin(), values.begin() + n}, {}};
  p.colours.resize(n);
  for (size_t i = 0; i < n; ++i) p.colours[i] = static_cast<double>(i);
  return p;
}

// Pins from country names: label i at its country's centre; a pin keeps
// its label's index as colour, so its card and legend entry name it.
Pins pins_at_countries(std::span<const std::string> labels, std::span<const double> values) {
  Pins p;
  const size_t n = std::min(labels.size(), values.size());
  for (size_t i = 0; i < n; ++i) {
    const plot::map::WorldCountry* c = plot::map::world_find_country(labels[i]);
    // An unknown name is skipped without closing the gap in colours: if the second of three labels
    // is no country, the pins get colours 0 and 2.
    if (!c) continue;
    const plot::map::LonLat at = plot::map::globe_country_position(*c);
    p.lons.push_back(at.lon);
    p.lats.push_back(at.lat);
    p.values.push_back(values[i]);
    p.colours.push_back(static_cast<double>(i));
  }
  return p;
}

// The first latitude past a pole, refused by its place as a missing number
// is ("lats[0] is 91: ..."): drawn, it would stand beyond the pole. NaN is
// not this check's to refuse.
bool latitudes_on_the_globe(std::span<const double> lats) {
  for (size_t i = 0; i < lats.size(); ++i) {
    // Written as a negated range test: for NaN both comparisons are false, so it passes on.
    if (!(lats[i] < -90.0 || lats[i] > 90.0)) continue;
    std::string value;
    text::append_shortest_number(value, lats[i]);
    report_command_error("lats[" + std::to_string(i) + "] is " + value + ": latitudes must lie within [-90, 90]");
    return false;
  }
  return true;
}

std::optional<std::string_view> safe_background(const All& o) {
  auto bg = chosen_background(o);
  if (bg && !html::css_value_is_safe(*bg)) return std::nullopt;
  return bg;
}

}  // namespace

std::vector<std::string> index_labels_one_based(size_t start, size_t end) {
  std::vector<std::string> out;
  // Without this an end below start would wrap the unsigned difference into a huge reservation.
  if (end <= start) return out;
  out.reserve(end - start);
  char buf[32] = "Point ";
  // The digits overwrite the buffer from index 6, just past "Point ", and the returned pointer
  // marks the text's end, so no terminator is needed.
  for (size_t i = start; i < end; ++i) out.emplace_back(buf, std::to_chars(buf + 6, buf + sizeof buf, i + 1).ptr);
  return out;
}

std::string globe3d_page(const All& o) {
  const auto& d = o.data;
  const auto& s = o.style;
  std::span<const std::string> names;
  if (s.point_labels && !s.point_labels->empty()) names = *s.point_labels;
  else if (d.labels && !d.labels->empty()) names = *d.labels;
  // One coordinate list without the other still counts as coordinates; the shortest length is then
  // 0 and the page comes out empty.
  const bool by_country = view(d.lats).empty() && view(d.lons).empty();
  // Checks just the latitudes that will become pins: one past the shortest list's end is not
  // refused.
  if (!by_country && !latitudes_on_the_globe(view(d.lats).first(std::min({view(d.lats).size(), view(d.lons).size(),
                                                                          view(d.values).size()}))))
    return {};
  const Pins pins = by_country ? pins_at_countries(names, view(d.values))
                               : pins_at_coordinates(view(d.lons), view(d.lats), view(d.values));
  if (pins.values.empty()) return {};
  std::vector<std::string> numbered;
  if (names.empty()) {
    // Reached with coordinates alone, since country pins need names. `numbered` sits outside this
    // block because `names` goes on viewing it.
    numbered = index_labels_one_based(0, pins.values.size());
    names = numbered;
  }
  std::string page = plot::map::globe_build_html(o.title, pins.lons, pins.lats, pins.values,
                                                 {"Longitude", "Latitude", "Value"}, pins.colours, names,
                                                 s.width.value_or(plot::kBuildGlobe3dChart.size.width),
                                                 s.height.value_or(plot::kBuildGlobe3dChart.size.height), safe_background(o));
  if (page.empty()) return page;
  return finish_chart_page_light(std::move(page), o);
}

std::string build_globe3d_chart_impl(std::string_view j) { return globe3d_page(read_command_options(j)); }

}  // namespace zq::charts
