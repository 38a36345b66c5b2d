// The joined-trapezoid styles: basic, conversion (with drop-off texts) and
// gradient (one vertical fade per stage).
#include "plot/statistical/funnel/common.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/funnel/style.hpp"

namespace zq::plot {

namespace {

// The joined trapezoid half way down.
StageSpan joined_span(const FunnelLayout& l, size_t i) {
  return StageSpan::centred(l, (int64_t{l.width_of(i == 0 ? 1.0 : l.ratio(i - 1))} + l.width_of(l.ratio(i))) / 2);
}

}  // namespace

std::string render_funnel_basic(const FunnelOptions& o) {
  return render_funnel_stages(o, 260, [&](std::string& out, const FunnelLayout& l) {
    for (size_t i = 0; i < l.count; ++i) {
      open_stage_path(out, l, i, i);
      write_joined_trapezoid(out, l, i);
      close_stage_path(out, stage_colour(o, i), "0.9");
      write_stage_texts(out, o, l, i, sat_sum(int64_t{l.top(i)} + l.stage_height / 2), joined_span(l, i));
    }
  });
}

std::string render_funnel_conversion(const FunnelOptions& o) {
  return render_funnel_stages(o, 320, [&](std::string& out, const FunnelLayout& l) {
    const bool drop_off_fits = l.stage_height >= (o.show_text ? 22 : 8);
    const TextLook drop_look = data_look(kDropOffText);
    for (size_t i = 0; i < l.count; ++i) {
      const int32_t y = l.top(i);
      open_stage_path(out, l, i, i);
      write_joined_trapezoid(out, l, i);
      close_stage_path(out, stage_colour(o, i), "0.9");
      write_stage_texts(out, o, l, i, sat_sum(int64_t{y} + l.stage_height / 2), joined_span(l, i));
      // The drop-off to the next stage is drawn whatever show_text says,
      // where the stages leave it a line of its own between their texts:
      // beside the funnel where the two stages meet, clear of both (in the
      // narrow gap between them the next stage would be drawn over it),
      // end-anchored inside the picture where it would pass its edge.
      if (i + 1 < l.count && l.values[i] > 0.0 && drop_off_fits) {
        std::string rate = "\xE2\x86\x93 ";  // U+2193
        push_fixed2(rate, (1.0 - l.values[i + 1] / l.values[i]) * 100.0);
        rate.push_back('%');
        const int64_t beside = int64_t{l.center_x} + l.width_of(l.ratio(i)) / 2 + 6;
        const double bold = 1.15 * text_width_drawn(rate, kDropOffText.font.size);
        const bool fits = static_cast<double>(beside) + bold <= static_cast<double>(o.width) - 2.0;
        out.append("<text x=\"");
        push_int(out, sat_sum(fits ? beside : int64_t{o.width} - 2));
        out.append("\" y=\"");
        push_int(out, sat_sum(int64_t{y} + l.stage_height + l.gap / 2 + 4));
        out.append(fits ? "\" text-anchor=\"start\"" : "\" text-anchor=\"end\"");
        out.append(drop_look.spaced());
        out.append(">&#8595;");
        out.append(std::string_view(rate).substr(3));
        out.append("</text>");
      }
    }
  });
}

// The stops of the gradient below: opaque at the top, half at the foot.
constexpr StageSeeThrough kFade{0.0, 0.5};

std::string render_funnel_gradient(const FunnelOptions& o) {
  return render_funnel_stages(o, 360, [&](std::string& out, const FunnelLayout& l) {
    out.append("<defs>");
    for (size_t i = 0; i < l.count; ++i) {
      const uint32_t c = stage_colour(o, i);
      out.append("<linearGradient id=\"fnglg-");
      push_u64(out, i);
      out.append("\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0%\" stop-color=\"");
      push_colour(out, c);
      out.append("\" stop-opacity=\"1\"/><stop offset=\"100%\" stop-color=\"");
      push_colour(out, c);
      out.append("\" stop-opacity=\"0.5\"/></linearGradient>");
    }
    out.append("</defs>");
    for (size_t i = 0; i < l.count; ++i) {
      open_stage_path(out, l, i, i);
      write_joined_trapezoid(out, l, i);
      out.append("\" fill=\"url(#fnglg-");
      push_u64(out, i);
      out.append(")\"/>");
      write_stage_texts(out, o, l, i, sat_sum(int64_t{l.top(i)} + l.stage_height / 2), joined_span(l, i), true,
                        SIZE_MAX, kFade);
    }
  });
}

}  // namespace zq::plot
