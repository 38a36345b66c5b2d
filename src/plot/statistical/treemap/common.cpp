#include "plot/statistical/treemap/common.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/treemap/style.hpp"

namespace zq::plot {

namespace {

constexpr std::array<uint32_t, 15> kTreemapPalette = {0x6366F1, 0xF43F5E, 0x10B981, 0xF59E0B, 0x8B5CF6,
                                                       0x06B6D4, 0xEC4899, 0x84CC16, 0xEF4444, 0x14B8A6,
                                                       0x818CF8, 0xFB7185, 0x34D399, 0xFBBF24, 0xA78BFA};

double share_of(const TreemapLayout& l, size_t k) { return l.total > 0 ? l.item_values[k] / l.total * 100 : 0; }

// Groups in order of first appearance, each with its members' drawn positions.
struct Group {
  std::string_view name;
  std::vector<size_t> members;
  std::vector<double> values;
};

void lay_out_groups(TreemapLayout& l, double inset) {
  std::vector<Group> groups;
  std::unordered_map<std::string_view, size_t> found;
  for (size_t k = 0; k < l.item_indices.size(); ++k) {
    const std::string_view name = l.parents[l.item_indices[k]];
    auto [it, added] = found.try_emplace(name, groups.size());
    if (added) groups.push_back({name, {}, {}});
    groups[it->second].members.push_back(k);
    groups[it->second].values.push_back(l.item_values[k]);
  }
  std::vector<double> totals;
  totals.reserve(groups.size());
  for (const Group& g : groups) {
    double t = 0;
    for (const double v : g.values) t += v;
    totals.push_back(t);
  }
  const std::vector<TileRect> rects = treemap_squarify(totals, l.plot_rect);
  l.tiles.assign(l.item_indices.size(), TileRect{});
  for (size_t g = 0; g < groups.size(); ++g) {
    TileRect r = rects[g];
    if (inset > 0 && r.width > 2 * inset + 2 && r.height > 2 * inset + 2)
      r = {r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
    l.group_frames.push_back({std::string(groups[g].name), r});
    const std::vector<TileRect> member_tiles = treemap_squarify(groups[g].values, r);
    for (size_t j = 0; j < groups[g].members.size(); ++j) l.tiles[groups[g].members[j]] = member_tiles[j];
    l.group_colors.emplace(std::string(groups[g].name), l.palette[g % l.palette.size()]);
  }
}

void put_attr(std::string& out, std::string_view lead, double v) {
  out.append(lead);
  push_fixed2(out, v);
}

// The foot line's height, and how far its baseline sits above the page's foot.
constexpr double kNoteRoom = 18;
constexpr int32_t kNoteBaseline = 8;
constexpr uint32_t kLightLabel = 0xffffff, kDarkLabel = 0x1f2937;
constexpr std::string_view kLightLabelCss = "#fff", kDarkLabelCss = "#1f2937";
// The share under a tile's name is drawn a little faded.
constexpr double kShareFade = 0.78;
// Tiles thinner than this (px) are slivers: the styles' outlines (up to 2 px,
// half of it inside the tile) would cover most of their fill.
constexpr double kSliver = 4;
// How many slivers placed before a sliver it is kept clear of: slivers that
// could share a pixel come one after the other in the layout.
constexpr size_t kSliverWindow = 16;

// One side of a sliver in whole units, so that a pixel shows its fill and
// not a blend with its neighbour: from the unit its start falls in, at least
// one unit long, inside [0, limit) (limit at least 1).
void whole_units(double& start, double& length, double limit) {
  const double a = std::clamp(std::floor(start), 0.0, limit - 1);
  start = a;
  length = std::max(1.0, std::min(limit, std::floor(a + length + 0.5)) - a);
}

bool overlap(const TileRect& a, const TileRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A sliver's rectangle: its thin sides in whole units, moved along them
// off the slivers placed just before it (several slivers in a row would
// otherwise share one pixel), inside the picture.
TileRect sliver_rect(TileRect t, double width, double height, std::span<const TileRect> placed) {
  const bool thin_x = !(t.width >= kSliver), thin_y = !(t.height >= kSliver);
  if (thin_x) whole_units(t.x, t.width, width);
  if (thin_y) whole_units(t.y, t.height, height);
  for (size_t tries = 0; tries <= placed.size(); ++tries) {
    const auto hit = std::find_if(placed.begin(), placed.end(), [&](const TileRect& p) { return overlap(t, p); });
    if (hit == placed.end()) break;
    if (thin_x && hit->x + hit->width + t.width <= width) t.x = hit->x + hit->width;
    else if (thin_y && hit->y + hit->height + t.height <= height) t.y = hit->y + hit->height;
    else break;
  }
  return t;
}

}  // namespace

std::optional<TreemapLayout> treemap_render_common(const TreemapOptions& o, double inset) {
  TreemapLayout l;
  l.item_count = std::min(o.labels.size(), o.values.size());
  if (l.item_count == 0) return std::nullopt;
  const size_t n = l.item_count;
  // One permutation orders the labels and values and aligns the parents and
  // the caller's cards.
  l.order = draw_order(n, o.values, o.labels, o.sort_order);
  l.labels.reserve(n);
  l.values.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    l.labels.push_back(o.labels[l.order.at(k)]);
    l.values.push_back(o.values[l.order.at(k)]);
  }
  if (o.parents.size() < n) {
    l.parents.assign(n, std::string());
  } else {
    l.grouped = std::any_of(o.parents.begin(), o.parents.end(), [](const std::string& p) { return !p.empty(); });
    l.parents.reserve(n);
    for (size_t k = 0; k < n; ++k) l.parents.push_back(o.parents[l.grouped ? l.order.at(k) : k]);
  }
  for (size_t p = 0; p < n; ++p) {
    if (l.grouped && l.parents[p].empty()) continue;
    if (!(l.values[p] > 0)) {
      l.left_out.push_back(p);
      continue;
    }
    l.item_indices.push_back(p);
    l.item_values.push_back(l.values[p]);
  }
  if (l.item_indices.empty()) return std::nullopt;
  for (const double v : l.item_values) l.total += v;
  l.palette.assign(o.colours.begin(), o.colours.end());
  if (l.palette.empty()) l.palette.assign(kTreemapPalette.begin(), kTreemapPalette.end());
  const double top = o.title.empty() ? 8 : 38;
  l.plot_rect = {4, top, static_cast<double>(o.width) - 8, static_cast<double>(o.height) - top - 4};
  if (!l.left_out.empty()) l.plot_rect.height -= kNoteRoom;
  if (l.grouped) lay_out_groups(l, inset);
  else l.tiles = treemap_squarify(l.item_values, l.plot_rect);
  return l;
}

void treemap_write_svg_header(std::string& out, const TreemapOptions& o) {
  svg_open(out, o.width, o.height);
  svg_write_plain_title(out, o.width, o.title, 24);
}

void treemap_write_tile_data(std::string& out, const TreemapLayout& l, size_t k, size_t idx) {
  const size_t p = l.item_indices[k];
  out.append(" data-idx=\"");
  push_u64(out, idx);
  out.append("\" data-lbl=\"");
  append_xml_escaped(out, l.labels[p]);
  out.append("\" data-v=\"");
  push_data_value(out, l.item_values[k]);
  // Two decimals while they read the share (a sliver's 0.001 % does not).
  out.append("\" data-kv-Pct=\"");
  push_value_text(out, share_of(l, k));
  out.append("%\"");
  if (!l.grouped) return;
  out.append(" data-kv-Group=\"");
  append_xml_escaped(out, l.parents[p]);
  out.push_back('"');
}

void treemap_write_tile_rect(std::string& out, const TileRect& r) {
  put_attr(out, " x=\"", r.x);
  put_attr(out, "\" y=\"", r.y);
  put_attr(out, "\" width=\"", r.width);
  put_attr(out, "\" height=\"", r.height);
  out.push_back('"');
}

uint32_t treemap_item_color(const TreemapLayout& l, size_t k) {
  if (!l.grouped) return l.palette[k % l.palette.size()];
  const auto it = l.group_colors.find(l.parents[l.item_indices[k]]);
  return it == l.group_colors.end() ? l.palette[0] : it->second;
}

void treemap_write_fill(std::string& out, uint32_t colour) {
  out.append("\" fill=\"#");
  append_hex6(out, colour);
}

void treemap_write_label(std::string& out, const TreemapLayout& l, size_t k, std::string_view colour, uint32_t ink,
                         uint32_t tile) {
  const TileRect& t = l.tiles[k];
  if (!(t.width >= 30) || !(t.height >= 18)) return;
  const std::string_view label = l.labels[l.item_indices[k]];
  const int size = t.height > 40 && t.width > 100 ? 12 : (t.width > 60 && t.height > 28 ? 10 : 8);
  // A label that fits its tile is written whole, any other shortened to the
  // tile's width with an ellipsis and the whole label in a <title>; being
  // semi-bold, it is measured a tenth wider than plain text.
  const double room = t.width - 6, bold = 1.1 * size;
  const bool whole = text_width_estimate(label, bold) <= room;
  auto open_text = [&](int font_size) {
    put_attr(out, "<text x=\"", t.x + t.width * 0.5);
    put_attr(out, "\" y=\"", t.y + 0.5 * t.height);
    out.append("\" text-anchor=\"middle\"");
    push_font(out, {kTileNameFont.family});
    out.append(" font-size=\"");
    push_int(out, font_size);
  };
  open_text(size);
  out.append("\" font-weight=\"");
  push_int(out, kTileNameFont.weight);
  out.append("\" fill=\"").append(colour);
  out.append(t.height > 36 ? std::string_view("\" dy=\"-0.3em\" pointer-events=\"none\">")
                           : std::string_view("\" dy=\"0.35em\" pointer-events=\"none\">"));
  if (whole) {
    append_xml_escaped(out, label);
  } else {
    append_xml_escaped(out, shorten_to_width(label, room, bold));
    out.append("<title>");
    append_xml_escaped(out, label);
    out.append("</title>");
  }
  out.append("</text>");
  if (!(t.height > 36)) return;
  // The share is data: at least 8 px, left out where it cannot fit its
  // tile, and faded only while the fade still reads at 3:1 on the tile.
  const int share_size = static_cast<int>(data_text_size(size - 1));
  std::string share;
  push_fixed2(share, share_of(l, k));
  share.push_back('%');
  if (!(text_width_drawn(share, share_size) <= t.width - 4)) return;
  open_text(share_size);
  out.append("\" fill=\"").append(colour);
  out.append(contrast_ratio(blend_over(ink, kShareFade, tile), tile) >= kDataTextContrast
                 ? std::string_view("\" opacity=\"0.78\" dy=\"1.0em\" pointer-events=\"none\">")
                 : std::string_view("\" dy=\"1.0em\" pointer-events=\"none\">"));
  out.append(share);
  out.append("</text>");
}

std::string treemap_finish_page(std::string svg, const TreemapOptions& o, const TreemapLayout& l) {
  // Cards come in input order: the card of the tile drawn at place d is the
  // caller's card of the item drawn there, found through the sort, the drop
  // and the slivers' move to the end.
  DrawOrder drawn;
  drawn.identity = false;
  drawn.perm.reserve(l.item_indices.size());
  for (size_t d = 0; d < l.item_indices.size(); ++d)
    drawn.perm.push_back(l.order.at(l.item_indices[d < l.drawn.size() ? l.drawn[d] : d]));
  return svg_close_and_wrap_page(std::move(svg), o.title,
                                 hover_json_in_order(o.hover_items, drawn, drawn.perm.size()));
}

std::string render_treemap_tiles(const TreemapOptions& o, const TreemapStyle& style) {
  std::optional<TreemapLayout> l = treemap_render_common(o, style.inset);
  if (!l) return {};
  if (style.gap_tiles)
    for (TileRect& t : l->tiles)
      if (t.width > 10 && t.height > 10) t = {t.x + 4, t.y + 4, t.width - 8, t.height - 8};
  std::string out;
  out.reserve(capped_reserve(l->item_indices.size(), style.bytes_per_item, 2048));
  treemap_write_svg_header(out, o);
  if (style.before) style.before(out, *l);
  const bool light = style.label_colour == "#fff";
  MarkTextColour label_ink(light ? kLightLabel : kDarkLabel, light ? kDarkLabel : kLightLabel);
  const size_t n = l->item_indices.size();
  auto sliver = [&](size_t k) { return !(l->tiles[k].width >= kSliver) || !(l->tiles[k].height >= kSliver); };
  l->drawn.reserve(n);
  for (size_t k = 0; k < n; ++k)
    if (!sliver(k)) l->drawn.push_back(k);
  for (size_t k = 0; k < n; ++k)
    if (sliver(k)) l->drawn.push_back(k);
  std::vector<TileRect> slivers;
  const double picture_width = std::max(1.0, static_cast<double>(o.width));
  const double picture_height = std::max(1.0, static_cast<double>(o.height));
  for (size_t d = 0; d < n; ++d) {
    const size_t k = l->drawn[d];
    // A tile too small to see is drawn as a sliver of whole pixels, inside
    // the picture and clear of the slivers before it: every item keeps its
    // mark, a pixel in its own colour, and its card.
    TileRect t = l->tiles[k];
    if (sliver(k)) {
      const size_t from = slivers.size() > kSliverWindow ? slivers.size() - kSliverWindow : 0;
      t = sliver_rect(t, picture_width, picture_height, std::span<const TileRect>(slivers).subspan(from));
      slivers.push_back(t);
    }
    out.append("<rect");
    treemap_write_tile_data(out, *l, k, d);
    treemap_write_tile_rect(out, t);
    const uint32_t seen = style.paint(out, *l, k);
    // The style's outline, drawn inward as much as outward, would paint a
    // sliver over, and a faint tint would hide it: its fill alone shows it,
    // opaque.
    if (sliver(k)) out.append(" style=\"stroke:none;fill-opacity:1;rx:0;ry:0\"");
    out.append("/>");
    const uint32_t ink = label_ink.on(seen);
    treemap_write_label(out, *l, k, ink == kLightLabel ? kLightLabelCss : kDarkLabelCss, ink, seen);
  }
  std::vector<std::string> entries;
  bool at_zero = false;
  for (const size_t p : l->left_out) {
    entries.push_back(left_out_entry(l->labels[p], l->values[p]));
    at_zero = at_zero || l->values[p] == 0.0;
  }
  svg_write_left_out_note(out, 4, sat_sum(int64_t{o.height} - kNoteBaseline), o.width - 8.0, left_out_lead(at_zero),
                          entries);
  return treemap_finish_page(std::move(out), o, *l);
}

}  // namespace zq::plot
