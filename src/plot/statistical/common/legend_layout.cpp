#include "plot/statistical/common/legend_layout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/unicode.hpp"

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

namespace {

// A name starts this far right of its entry's anchor (the swatch and air).
constexpr int32_t kNameOffset = 16;
// Columns stand this far apart beyond their widest entry.
constexpr int32_t kColumnGap = 12;
// At most this many left-out names go into the "+N more" title.
constexpr size_t kTitleNames = 40;

// `<text x y font-family font-size fill>` in the quiet grey of "+N more"
// that reads on the page.
void open_grey_text(std::string& out, int32_t x, int32_t baseline, int32_t font_size) {
  out.append("<text x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, baseline);
  // The legend's face at the size asked, in the axis titles' quiet ink.
  const StyleRecord& style = style_record();
  out.push_back('"');
  push_font(out, {style.legend.font.family, font_size});
  out.append(" fill=\"");
  push_colour(out, page_ink(style.axis_title.ink));
  out.append("\">");
}

int64_t rows_between(int64_t first, int64_t last_anchor_limit, int64_t pitch) {
  if (pitch <= 0) return 1;
  return last_anchor_limit < first ? 0 : (last_anchor_limit - first) / pitch + 1;
}

}  // namespace

int32_t LegendLayout::x(size_t k) const {
  return sat_sum(int64_t{x0} + static_cast<int64_t>(k / rows) * column_width);
}

int32_t LegendLayout::y(size_t k) const {
  return sat_sum(int64_t{y0} + static_cast<int64_t>(k % rows) * row_pitch);
}

LegendLayout legend_layout(const LegendLayoutRequest& q) {
  LegendLayout l;
  l.count = q.count;
  l.shown = q.count;
  l.row_pitch = q.row_pitch;
  l.rows = std::max<size_t>(q.count, 1);
  const int64_t n = static_cast<int64_t>(std::min<size_t>(q.count, INT32_MAX));
  const int64_t first_y = q.bottom_anchored ? int64_t{q.y} - int64_t{q.row_pitch} * (n - 1) : q.y;
  const int64_t last_y = first_y + int64_t{q.row_pitch} * (n - 1);
  l.x0 = q.x;
  l.y0 = sat_sum(first_y);
  l.column_width = sat_i32(std::ceil(q.entry_width)) + kColumnGap;
  if (q.count == 0 || (first_y >= q.top && last_y + q.entry_height <= q.bottom)) return l;

  l.kept = false;
  // Rows that fit between the area's top and bottom, the column starting
  // where the family's starts (or at the top, when that lies above it).
  const int64_t foot = std::min<int64_t>(last_y, int64_t{q.bottom} - q.entry_height);
  const int64_t start = std::max<int64_t>(q.bottom_anchored ? q.top : first_y, q.top);
  const int64_t rows = std::max<int64_t>(
      1, rows_between(start, q.bottom_anchored ? foot : int64_t{q.bottom} - q.entry_height, q.row_pitch));
  const int64_t columns_room =
      std::max<int64_t>(1, (int64_t{q.right} - q.x + kColumnGap) / std::max(l.column_width, 1));
  const int64_t columns_needed = (n + rows - 1) / rows;
  const int64_t columns = std::min(columns_needed, columns_room);
  l.rows = static_cast<size_t>(std::min(rows, n));
  if (q.bottom_anchored) {
    // The wrapped block keeps its foot where the family's column ended.
    l.y0 = sat_sum(std::max<int64_t>(foot - int64_t{q.row_pitch} * (static_cast<int64_t>(l.rows) - 1), q.top));
  } else {
    l.y0 = sat_sum(start);
  }
  const int64_t places = columns * static_cast<int64_t>(l.rows);
  l.shown = places >= n ? q.count : static_cast<size_t>(std::max<int64_t>(places - 1, 0));
  return l;
}

size_t distinct_name_cut(std::span<const std::string_view> names, size_t name_limit, double room) {
  bool any_cut = false;
  for (std::string_view n : names) any_cut = any_cut || n.size() > name_limit;
  if (!any_cut) return name_limit;
  std::vector<std::string_view> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end());
  // The most two names share is shared by two neighbours in sorted order;
  // the cut passes the first byte where they part, and the rest of its
  // character.
  size_t cut = name_limit;
  for (size_t i = 1; i < sorted.size(); ++i) {
    const std::string_view a = sorted[i - 1], b = sorted[i];
    if (a == b || cut_to_bytes(a, cut) != cut_to_bytes(b, cut)) continue;
    size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
    size_t end = common + 1;
    // A blank alone does not tell two names apart on the page.
    while (end < b.size() && b[end - 1] == ' ') ++end;
    while (end < b.size() && (static_cast<unsigned char>(b[end]) & 0xC0) == 0x80) ++end;
    while (end < a.size() && (static_cast<unsigned char>(a[end]) & 0xC0) == 0x80) ++end;
    cut = std::max(cut, end);
  }
  return cut == name_limit || legend_entry_width(names, cut, 10) <= room ? cut : name_limit;
}

namespace {

// The first grapheme boundary at or after byte `from`.
size_t boundary_from(std::string_view text, size_t from) {
  for (size_t p = from; p < text.size(); ++p)
    if (text::grapheme_cut(text, p) == p) return p;
  return text.size();
}

// "…" and the last bytes of `name` (at most `bytes`, from a grapheme
// boundary, leading blanks dropped).
std::string end_kept(std::string_view name, size_t bytes) {
  std::string_view kept = name.substr(boundary_from(name, name.size() > bytes ? name.size() - bytes : 0));
  while (!kept.empty() && kept.front() == ' ') kept.remove_prefix(1);
  std::string out(kEllipsis);
  out.append(kept);
  return out;
}

// The start and the end of `name` about "…", `bytes` of them in all.
std::string ends_kept(std::string_view name, size_t bytes) {
  const size_t head_bytes = (bytes + 1) / 2;
  std::string_view head = cut_to_bytes(name, head_bytes);
  while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
  std::string out(head);
  append_ellipsis(out, head);
  std::string tail = end_kept(name.substr(head.size()), bytes - std::min(bytes, head_bytes));
  out.append(std::string_view(tail).substr(kEllipsis.size()));
  return out;
}

// Whether the shown texts of different names all differ.
bool all_apart(std::span<const std::string_view> names, std::span<const std::string> shown) {
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return shown[a] < shown[b]; });
  for (size_t i = 1; i < order.size(); ++i)
    if (shown[order[i - 1]] == shown[order[i]] && names[order[i - 1]] != names[order[i]]) return false;
  return true;
}

}  // namespace

namespace {

// How one name is shown: its start (the family's cut), its end, or both
// about an ellipsis, in at most `bytes` bytes.
enum class NameForm : uint8_t { Start, End, Ends };
struct NameCut {
  NameForm form = NameForm::Start;
  size_t bytes = 0;
};

std::string shown_as(std::string_view name, NameCut cut) {
  if (name.size() <= cut.bytes) return std::string(name);
  switch (cut.form) {
    case NameForm::End: return end_kept(name, cut.bytes);
    case NameForm::Ends: return ends_kept(name, cut.bytes);
    case NameForm::Start: break;
  }
  return cut_with_ellipsis(name, cut.bytes);
}

std::vector<std::string> shown_all(std::span<const std::string_view> names, std::span<const NameCut> cuts) {
  std::vector<std::string> shown;
  shown.reserve(names.size());
  for (size_t k = 0; k < names.size(); ++k) shown.push_back(shown_as(names[k], cuts[k]));
  return shown;
}

// The cuts that tell the names apart within `name_limit` bytes.
std::vector<NameCut> cuts_apart(std::span<const std::string_view> names, size_t name_limit) {
  std::vector<NameCut> cuts(names.size(), NameCut{NameForm::Start, name_limit});
  std::vector<std::string> shown = shown_all(names, cuts);
  if (all_apart(names, shown)) return cuts;
  // The cut names that read as another, different name does.
  std::vector<size_t> alike;
  {
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return shown[a] < shown[b]; });
    for (size_t i = 0; i < order.size();) {
      size_t j = i + 1;
      bool differ = false;
      while (j < order.size() && shown[order[j]] == shown[order[i]]) differ |= names[order[j++]] != names[order[i]];
      if (differ)
        for (size_t k = i; k < j; ++k) alike.push_back(order[k]);
      i = j;
    }
  }
  for (const NameForm form : {NameForm::End, NameForm::Ends}) {
    std::vector<std::string> tried = shown;
    for (size_t k : alike) tried[k] = shown_as(names[k], {form, name_limit});
    if (all_apart(names, tried)) {
      for (size_t k : alike) cuts[k] = {form, name_limit};
      return cuts;
    }
  }
  const size_t longer = distinct_name_cut(names, name_limit);
  for (size_t k : alike) cuts[k] = {NameForm::Start, longer};
  return cuts;
}

}  // namespace

std::vector<std::string> legend_names_apart(std::span<const std::string_view> names, size_t name_limit,
                                            double room, double font_size) {
  std::vector<NameCut> cuts = cuts_apart(names, name_limit);
  std::vector<std::string> shown = shown_all(names, cuts);
  if (!(room < std::numeric_limits<double>::infinity())) return shown;
  const auto fits = [&](const std::string& t) { return text_width_drawn(t, font_size) <= room; };
  bool all_fit = true;
  for (const std::string& t : shown) all_fit = all_fit && fits(t);
  if (all_fit) return shown;
  // Each name too wide for the room shortened in its own form, as little as
  // it takes (by halving: fewer bytes never draw wider) ...
  std::vector<std::string> own = shown;
  for (size_t k = 0; k < names.size(); ++k) {
    if (fits(own[k])) continue;
    size_t lo = 0, hi = std::min(cuts[k].bytes, names[k].size());
    while (lo < hi) {
      const size_t mid = lo + (hi - lo + 1) / 2;
      if (fits(shown_as(names[k], {cuts[k].form, mid}))) lo = mid;
      else hi = mid - 1;
    }
    own[k] = shown_as(names[k], {cuts[k].form, lo});
  }
  if (all_apart(names, own)) return own;
  // ... else, where that leaves two alike, one smaller cut for all.
  size_t lo = 1, hi = std::min(name_limit, size_t{4096});
  std::vector<std::string> best = shown_all(names, cuts_apart(names, lo));
  while (lo < hi) {
    const size_t mid = lo + (hi - lo + 1) / 2;
    std::vector<std::string> tried = shown_all(names, cuts_apart(names, mid));
    bool ok = true;
    for (const std::string& t : tried) ok = ok && fits(t);
    if (ok) {
      lo = mid;
      best = std::move(tried);
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

std::vector<std::string> legend_names_apart(std::span<const std::string> names, size_t name_limit, double room,
                                            double font_size) {
  std::vector<std::string_view> views(names.begin(), names.end());
  return legend_names_apart(views, name_limit, room, font_size);
}

double legend_shown_width(std::string_view shown, double font_size) {
  // The estimate counts "…" as a plain character; Arial draws it a whole em.
  size_t marks = 0;
  for (size_t at = shown.find(kEllipsis); at != std::string_view::npos; at = shown.find(kEllipsis, at + 1)) ++marks;
  return text_width_estimate(shown, font_size) +
         static_cast<double>(marks) * (font_size - text_width_estimate(kEllipsis, font_size));
}

double legend_shown_entry_width(std::span<const std::string> shown, double font_size, double swatch) {
  double widest = 0.0;
  for (const std::string& n : shown) widest = std::max(widest, legend_shown_width(n, font_size));
  return swatch + 4 + widest;
}

double legend_name_width(std::string_view name, size_t name_limit, double font_size) {
  if (name.size() <= name_limit) return text_width_estimate(name, font_size);
  std::string_view kept = cut_to_bytes(name, name_limit);
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  return text_width_estimate(kept, font_size) + font_size;
}

double legend_entry_width(std::span<const std::string_view> names, size_t name_limit, double font_size,
                          double swatch) {
  double widest = 0.0;
  for (std::string_view n : names) widest = std::max(widest, legend_name_width(n, name_limit, font_size));
  return swatch + 4 + widest;
}

void svg_write_legend_column(std::string& out, std::span<const std::string_view> names,
                             std::span<const uint32_t> colours, int32_t x, int32_t y, int32_t pitch,
                             size_t name_limit, int32_t right, int32_t bottom) {
  name_limit = distinct_name_cut(names, name_limit, static_cast<double>(int64_t{right} - x));
  const std::vector<std::string> shown =
      legend_names_apart(names, name_limit, static_cast<double>(int64_t{right} - x - kNameOffset));
  LegendLayoutRequest q;
  q.count = names.size();
  q.x = x;
  q.y = y;
  q.row_pitch = pitch;
  q.entry_width = legend_shown_entry_width(shown, 10);
  q.right = right;
  q.bottom = bottom;
  const LegendLayout at = legend_layout(q);
  for (size_t k = 0; k < at.shown; ++k)
    svg_write_legend_entry(out, legend_series_index(k), names[k], shown[k], palette_colour(colours, k), at.x(k),
                           at.y(k));
  svg_write_legend_more(out, at, names);
}

void svg_write_legend_more(std::string& out, const LegendLayout& l, std::span<const std::string_view> names,
                           int32_t baseline, int32_t font_size) {
  if (!l.more()) return;
  svg_write_more_text(out, l.x(l.shown), sat_sum(int64_t{l.y(l.shown)} + baseline),
                      names.first(std::min(names.size(), l.count)), l.shown, font_size);
}

void svg_write_more_text(std::string& out, int32_t x, int32_t baseline, std::span<const std::string_view> names,
                         size_t shown, int32_t font_size) {
  if (shown >= names.size()) return;
  open_grey_text(out, x, baseline, font_size);
  out.push_back('+');
  push_u64(out, names.size() - shown);
  out.append(" more<title>");
  const size_t end = std::min(names.size(), shown + kTitleNames);
  for (size_t k = shown; k < end; ++k) {
    if (k > shown) out.append(", ");
    append_xml_escaped(out, names[k]);
  }
  if (end < names.size()) out.append(", \xE2\x80\xA6");
  out.append("</title></text>");
}

std::string left_out_entry(std::string_view name, double value) {
  constexpr size_t kNameCut = 24;
  // Cut as every label is: a grapheme boundary, the right-to-left mark
  // before "…" after right-to-left text.
  std::string e = cut_with_ellipsis(name, kNameCut);
  e.push_back(' ');
  push_axis_number(e, value);
  return e;
}

std::string_view left_out_lead(bool any_at_zero) {
  return any_at_zero ? "Not drawn, 0 or below:" : "Not drawn, below 0:";
}

void svg_write_left_out_note(std::string& out, int32_t x, int32_t baseline, double width, std::string_view lead,
                             std::span<const std::string> entries, int32_t font_size) {
  if (entries.empty()) return;
  const double fs = font_size;
  const double more = fs * text_width_units(" +0000 more");
  double used = fs * text_width_units(lead);
  size_t shown = 0;
  for (; shown < entries.size(); ++shown) {
    const double w = fs * (text_width_units(", ") + text_width_units(entries[shown]));
    if (used + w + (shown + 1 < entries.size() ? more : 0.0) > width) break;
    used += w;
  }
  open_grey_text(out, x, baseline, font_size);
  append_xml_escaped(out, lead);
  for (size_t k = 0; k < shown; ++k) {
    out.append(k ? ", " : " ");
    append_xml_escaped(out, entries[k]);
  }
  out.append("</text>");
  if (shown == entries.size()) return;
  std::vector<std::string_view> names(entries.begin(), entries.end());
  svg_write_more_text(out, sat_i32(x + used + fs * 0.3), baseline, names, shown, font_size);
}

}  // namespace zq::plot
