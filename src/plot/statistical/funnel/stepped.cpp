// The stepped funnel: one centred bar per stage, as wide as its share.
#include "plot/statistical/funnel/common.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

std::string render_funnel_stepped(const FunnelOptions& o) {
  return render_funnel_stages(o, 220, [&](std::string& out, const FunnelLayout& l) {
    for (size_t i = 0; i < l.count; ++i) {
      // The width comes from this stage's ratio alone, so unlike the joined styles no bar depends
      // on its neighbour.
      const int32_t y = l.top(i), w = l.width_of(l.ratio(i));
      out.append("<rect data-idx=\"");
      push_u64(out, i);
      out.append("\" data-lbl=\"");
      // A label may hold quotes or angle brackets, which would end the attribute early if written
      // raw.
      append_xml_escaped(out, l.labels[i]);
      out.append("\" x=\"");
      push_int(out, sat_sum(int64_t{l.center_x} - w / 2));
      out.append("\" y=\"");
      push_int(out, y);
      out.append("\" width=\"");
      // Widths below 3 are drawn as 2, so a stage of value zero still shows a sliver; the text
      // span below keeps the computed w.
      push_int(out, w >= 3 ? w : 2);
      out.append("\" height=\"");
      push_int(out, l.stage_height);
      out.append("\" rx=\"3\" fill=\"");
      push_colour(out, stage_colour(o, i));
      out.append("\" opacity=\"0.92\"/>");
      write_stage_texts(out, o, l, i, sat_sum(int64_t{y} + l.stage_height / 2), StageSpan::centred(l, w));
    }
  });
}

}  // namespace zq::plot
