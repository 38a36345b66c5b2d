// Office panels: one tinted panel per colour group with a thick mean line and
// a framed title, its items as thin stems from the mean; without groups, one
// panel of plain lollipops standing on 0.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/lollipop/common.hpp"

namespace zq::plot {

namespace {

// The text room inside a panel's 76 px title frame.
constexpr double kTitleRoom = 70;

// The items of one colour group; write_panels fills one per entry of group_names.
struct Panel {
  std::vector<size_t> members;  // drawing-order indices
};

// Divides the plot into equal bands, one item at the centre of each. Colours go item by item here,
// whereas write_panels gives a whole group one colour.
void write_single_panel(MarkWriter& w, const LollipopOptions& o, const LollipopItems& items, const LollipopAxis& a) {
  const double band = static_cast<double>(a.width) / static_cast<double>(items.count);
  // Stems stand on 0: the bottom edge unless values fall below it (all of
  // them: the stems hang from the top).
  const int32_t base = a.y(std::clamp(0.0, a.scale.min, a.scale.min + a.scale.span));
  for (size_t i = 0; i < items.count; ++i) {
    const int32_t x = slot_centre(a.left, band, i), y = a.y(items.values[i]);
    const uint32_t colour = lollipop_item_color(o, items, i);
    lollipop_write_pin(w, items, i, kUpright, x, base, y, "1.6\" opacity=\"0.7\"/>", 4, colour);
  }
}

// Sorts the items into their groups first, then draws panel after panel from left to right. Every
// group name needs at least one item, since the member count divides both the mean and the slot
// width.
void write_panels(MarkWriter& w, const LollipopOptions& o, const LollipopItems& items, const LollipopAxis& a) {
  const std::vector<std::string_view>& names = items.group_names;
  std::vector<Panel> panels(names.size());
  // Pushing in ascending i keeps the sorted order inside each panel.
  for (size_t i = 0; i < items.count; ++i) panels[items.group_of[i]].members.push_back(i);
  const double wp = static_cast<double>(a.width), n = static_cast<double>(items.count);
  const double gap = 0.012 * wp;
  // The gaps come off the width before it is shared out: 1000 px and three groups leave 1000 - 2 *
  // 12 = 976.
  const double avail = wp - static_cast<double>(names.size() - 1) * gap;
  double px = a.left;
  for (size_t g = 0; g < names.size(); ++g) {
    const std::vector<size_t>& members = panels[g].members;
    const double count = static_cast<double>(members.size());
    // Panel width follows the member count, which makes the slot avail / n in every panel. With
    // 976 px and 10 items, a group of 5 gets 488 px and slots of 97.6.
    const double pw = count / n * avail, px_end = px + pw, centre = (px + px_end) * 0.5, slot = pw / count;
    double sum = 0.0;
    for (size_t i : members) sum += items.values[i];
    // Rounded to a whole pixel once; the mean line and the foot of every stem share it and so meet
    // exactly.
    const int32_t mean_y = a.y(sum / count);
    // Colours repeat when there are more groups than palette entries.
    const uint32_t colour = o.palette.empty() ? 0x6366f1 : o.palette[g % o.palette.size()];
    w.lit("<rect x=\"").fixed2(px).lit("\" y=\"").i32(a.top).lit("\" width=\"").fixed2(pw);
    w.lit("\" height=\"").i32(a.height).lit("\" fill=\"#").hex6(colour).lit("\" opacity=\"0.04\"/>");
    // The inset of 4 px leaves 2 px clear at each end, as the round caps of a 4 px stroke reach 2
    // px past the line.
    w.lit("<line x1=\"").fixed2(px + 4).lit("\" y1=\"").i32(mean_y).lit("\" x2=\"").fixed2(px_end - 4);
    w.lit("\" y2=\"").i32(mean_y).lit("\" stroke=\"#").hex6(colour);
    w.lit("\" stroke-width=\"4\" stroke-linecap=\"round\" opacity=\"0.85\"/>");
    // The frame covers 26 to 8 px above the plot, so the canvas needs that much room over a.top.
    w.lit("<rect x=\"").fixed2(centre - 38).lit("\" y=\"").i32(sat_sum(int64_t{a.top} - 26));
    w.lit("\" width=\"76\" height=\"18\" rx=\"4\" fill=\"none\" stroke=\"#").hex6(colour);
    w.lit("\" stroke-width=\"1\"/>");
    w.lit("<text x=\"").fixed2(centre).lit("\" y=\"").i32(sat_sum(int64_t{a.top} - 13));
    w.lit("\" text-anchor=\"middle\"");
    w.end(put_font(w.begin(font_room(kLollipopGroupFont)), kLollipopGroupFont));
    w.lit(" fill=\"#").hex6(colour).lit("\">");
    // A name wider than its frame ends in an ellipsis, its whole text in a title.
    if (text_width_estimate(names[g], 11) <= kTitleRoom) w.xml(names[g]);
    else w.xml(shorten_to_width(names[g], kTitleRoom, 11)).lit("<title>").xml(names[g]).lit("</title>");
    w.lit("</text>");
    for (size_t k = 0; k < members.size(); ++k) {
      const size_t i = members[k];
      // Slot centres: with px 64 and slot 97.6 the first two items stand at 112.8 and 210.4.
      const double x = static_cast<double>(k) * slot + (px + slot * 0.5);
      const int32_t y = a.y(items.values[i]);
      // The hover attributes belong inside the still open tag; the stem carries them, the circle
      // has none.
      w.lit("<line");
      lollipop_write_hover_attrs(w, items, i);
      w.lit(" x1=\"").fixed2(x).lit("\" y1=\"").i32(mean_y).lit("\" x2=\"").fixed2(x).lit("\" y2=\"").i32(y);
      w.lit("\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"1.2\" opacity=\"0.55\"/>");
      w.lit("<circle cx=\"").fixed2(x).lit("\" cy=\"").i32(y).lit("\" r=\"3.2\" fill=\"#").hex6(colour);
      w.lit("\" opacity=\"0.9\"/>");
    }
    px = px_end + gap;
  }
}

}  // namespace

// Fixes the value scale first, since the left margin depends on it, then opens the canvas, draws
// the axis and puts the marks over it. Without items the result is "".
std::string lollipop_render_office(const LollipopOptions& o) {
  const auto items = lollipop_apply_sort(o);
  if (!items) return {};
  // Room of 8% of the data's range at both ends. Values from 1 to 51 give a pad of 4, so lo
  // becomes -3 although no value is negative, and span becomes 58.
  const double pad = std::fabs(items->max - items->min) * 0.08;
  const double lo = items->min - pad < 0 ? items->min - pad : 0.0;
  // At least 1, so that items which are all 0 still get a range to be scaled by.
  const double span = items->max + pad - lo > 1 ? items->max + pad - lo : 1.0;
  const ValueAxis scale = lollipop_scale(*items, lo, span, false, 64);
  LollipopCanvas c = lollipop_open_svg(o, lollipop_left_margin(scale, 64), 56, 26, 52,
                                       capped_reserve(items->count, 300, 0));
  const LollipopAxis axis{c.left, c.top, c.width, c.height, scale};
  lollipop_write_value_axis(c.out, o, axis);
  {
    // The block ends the writer before c.out is moved into the finished page.
    MarkWriter w(c.out);
    if (items->group_names.empty()) write_single_panel(w, o, *items, axis);
    else write_panels(w, o, *items, axis);
  }
  return lollipop_finish_page(std::move(c.out), o, *items);
}

}  // namespace zq::plot
