/*
 * Draws a world map wrapped on a sphere and finds where its markers fall on screen. Painting
 * matches labels to countries, projects the cached rings through the camera, and fills them from
 * far to near so that nearer land covers farther land. The two marker functions share one
 * projection helper but place points differently: one goes by index alone, the other tries the
 * label's country first. The sphere rings are built on first use and shared by later paints.
 */
#include "plot/map/_3d/globe.hpp"

#include <optional>

#include "core/text/unicode.hpp"
#include "plot/default/_3d/camera.hpp"
#include "plot/default/_3d/depth_order.hpp"
#include "plot/default/_3d/frame.hpp"
#include "plot/map/_3d/globe_types.hpp"
#include "plot/map/chart.hpp"
#include "plot/map/world_map.hpp"

namespace zq::plot::map {

namespace {

using viewer::Point;
using viewer::Rgba;

struct Style {
  Rgba fill;
  float outline_width;
  Rgba outline;
};

// The toolkit's premultiplied colours as the painter's straight ones.
constexpr Style kSelected{unpremultiply({255, 220, 50, 255}), 1.5f, unpremultiply({255, 255, 255, 255})};
constexpr Style kUnnamed{unpremultiply({26, 26, 46, 200}), 0.3f, unpremultiply({60, 60, 100, 120})};
constexpr float kNamedOutlineWidth = 0.5f;
constexpr Rgba kNamedOutline = unpremultiply({255, 255, 255, 60});

// Every ring of the map as the globe draws it, built once: thinned as on the
// page (a third of the points, below a pixel apart at the window's sizes),
// on the sphere, with the triangles that fill it.
struct SphereRing {
  std::vector<Vec3f> points;
  std::vector<uint32_t> triangles;
};
// Country and ring positions must match WORLD_MAP(), since painting uses one country index for
// both; a ring thinned to too few points is therefore kept here and skipped at drawing. The static
// is filled once, on the first call.
const std::vector<std::vector<SphereRing>>& world_sphere_rings() {
  static const auto rings = [] {
    std::vector<std::vector<SphereRing>> out;
    const auto& map = WORLD_MAP();
    out.reserve(map.size());
    for (const WorldCountry& c : map) {
      auto& country = out.emplace_back();
      country.reserve(c.rings.size());
      for (const MapRing& r : c.rings) {
        MapRing kept;
        for (size_t j = 0; j < r.size(); ++j)
          if (globe_keeps_point(j, r.size())) kept.push_back(r[j]);
        SphereRing& ring = country.emplace_back();
        ring.points.reserve(kept.size());
        for (MapPoint p : kept) ring.points.push_back(globe_sphere_point(map_point_to_lon_lat(p)));
        // Triangulated on the flat map; the indices also fit ring.points, which holds the same
        // points in the same order.
        ring.triangles = map_triangulate_ring(kept);
      }
    }
    return out;
  }();
  return rings;
}

// Upper-cased label of each visible index below both counts -> (index,
// value); a later equal label replaces an earlier one.
MapLabelLookup label_lookup(std::span<const std::string> labels, std::span<const double> values,
                            std::span<const size_t> visible) {
  MapLabelLookup lookup;
  for (size_t t : visible)
    if (t < labels.size() && t < values.size()) lookup[text::to_upper_full(labels[t])] = {t, values[t]};
  return lookup;
}

// The selected country's style outranks its value colour, but a country without an entry is never
// shown as selected. An empty selection equals no index, so it needs no test of its own.
Style style_of(const MapEntry* entry, std::optional<size_t> selection, double max_value) {
  if (!entry) return kUnnamed;
  if (selection == entry->index) return kSelected;
  const Rgb c = map_value_color(entry->value, max_value);
  return {{c.r, c.g, c.b, 255}, kNamedOutlineWidth, kNamedOutline};
}

// One ring to draw: its screen points in the shared buffer, which ring of
// which country it is, and its style.
struct RingRecord {
  // An offset rather than a pointer, because the shared buffer may reallocate while later rings
  // are added.
  size_t first, count;
  size_t country, ring;
  Style style;
};

std::optional<HitPoint> project_marker(const Camera3d& camera, const PlotRect& rect, LonLat at, size_t index) {
  const auto p = plot3d_project_to_screen(camera, rect, globe_sphere_point(at));
  if (!p) return std::nullopt;
  return HitPoint{p->x, p->y, index};
}

}  // namespace

void globe_paint(const Plot3dPaintInput* in) {
  if (!in || !in->painter || !in->camera) return;
  viewer::Painter& painter = *in->painter;
  const Camera3d& camera = *in->camera;
  plot3d_paint_frame(painter, camera, in->rect, in->max_value);

  const MapLabelLookup lookup = label_lookup(in->labels, in->values, in->visible);
  const auto& map = WORLD_MAP();
  const auto& sphere = world_sphere_rings();
  const CameraProjector projector(camera);
  std::vector<Point> points;
  std::vector<RingRecord> records;
  std::vector<double> depths;
  for (size_t c = 0; c < map.size(); ++c) {
    const Style style = style_of(map_lookup_country(lookup, map[c]), in->highlight, in->max_value);
    for (size_t r = 0; r < sphere[c].size(); ++r) {
      const std::vector<Vec3f>& ring = sphere[c][r].points;
      // Fewer than three points enclose no area; this also keeps the mean depth below from
      // dividing by zero.
      if (ring.size() < 3) continue;
      const size_t first = points.size();
      float depth = 0;
      bool projected = true;
      for (Vec3f w : ring) {
        const auto at = projector.picture(w);
        if (!at) {
          projected = false;
          break;
        }
        points.push_back(plot3d_picture_to_screen(in->rect, *at));
        depth += projector.depth(w);
      }
      // One point without a picture drops the whole ring, and the points already added go with it:
      // with first = 120 and 5 added, the buffer shrinks from 125 back to 120.
      if (!projected) {
        points.resize(first);
        continue;
      }
      // records and depths grow together, so an index from the depth order picks the matching
      // ring.
      records.push_back({first, ring.size(), c, r, style});
      depths.push_back(depth / static_cast<float>(ring.size()));
    }
  }
  for (size_t k : plot3d_far_first(depths)) {
    const RingRecord& rec = records[k];
    // The triangle indices count from the ring's own first point, so they go with this subspan,
    // not the whole buffer.
    const std::span<const Point> ring = std::span<const Point>(points).subspan(rec.first, rec.count);
    painter.polygon(ring, sphere[rec.country][rec.ring].triangles, rec.style.fill, rec.style.outline_width,
                    rec.style.outline);
  }
}

// The values and maximum stay unnamed because placement uses only the index; they are there to fit
// the window kind's hit function type.
std::vector<HitPoint> globe_hit_points(std::span<const double>, double, std::span<const size_t> visible,
                                       const Camera3d& camera, const PlotRect& rect) {
  std::vector<HitPoint> out;
  out.reserve(visible.size());
  for (size_t i : visible)
    if (auto h = project_marker(camera, rect, globe_index_position(i), i)) out.push_back(*h);
  return out;
}

// A label that names no country falls back to its index position. Indices past the labels and
// points that do not project are skipped, so the result can be shorter than visible and must be
// matched by each hit's index.
std::vector<HitPoint> globe_label_markers(std::span<const double>, double, std::span<const size_t> visible,
                                          std::span<const std::string> labels, const Camera3d& camera,
                                          const PlotRect& rect) {
  std::vector<HitPoint> out;
  const auto& map = WORLD_MAP();
  for (size_t i : visible) {
    if (i >= labels.size()) continue;
    const auto c = map_find_country_index(labels[i]);
    const LonLat at = c ? globe_country_position(map[*c]) : globe_index_position(i);
    if (auto h = project_marker(camera, rect, at, i)) out.push_back(*h);
  }
  return out;
}

}  // namespace zq::plot::map
