#include <array>

#include "plot/statistical/common/word_table.hpp"
#include "plot/statistical/gauge/options.hpp"

namespace zq::plot {

namespace {

constexpr std::array<WordEntry<GaugeStyle>, 32> kWords{{
    {"half", GaugeStyle::Basic},          {"basic", GaugeStyle::Basic},
    {"classic", GaugeStyle::Basic},       {"default", GaugeStyle::Basic},
    {"full", GaugeStyle::Radial},         {"ring", GaugeStyle::Radial},
    {"donut", GaugeStyle::Radial},        {"radial", GaugeStyle::Radial},
    {"arc", GaugeStyle::Arc270},          {"wide", GaugeStyle::Arc270},
    {"arc270", GaugeStyle::Arc270},       {"three_quarter", GaugeStyle::Arc270},
    {"flat", GaugeStyle::Sleek},          {"clean", GaugeStyle::Sleek},
    {"sleek", GaugeStyle::Sleek},         {"minimal", GaugeStyle::Sleek},
    {"tick", GaugeStyle::Tick},           {"ruler", GaugeStyle::Tick},
    {"scaled", GaugeStyle::Tick},         {"tickmarks", GaugeStyle::Tick},
    {"signal", GaugeStyle::Segmented},    {"battery", GaugeStyle::Segmented},
    {"chunked", GaugeStyle::Segmented},   {"segmented", GaugeStyle::Segmented},
    {"glow", GaugeStyle::Glow},           {"halo", GaugeStyle::Glow},
    {"neon", GaugeStyle::Glow},           {"luminous", GaugeStyle::Glow},
    {"dual", GaugeStyle::Concentric},     {"rings", GaugeStyle::Concentric},
    {"target", GaugeStyle::Concentric},   {"concentric", GaugeStyle::Concentric},
}};

}  // namespace

GaugeStyle gauge_parse_variant(std::string_view word) { return lookup_word(kWords, word, GaugeStyle::Basic); }

std::string gauge_render_variant(const GaugeOptions& o) {
  switch (o.variant) {
    case GaugeStyle::Radial: return render_gauge_radial(o);
    case GaugeStyle::Arc270: return render_gauge_arc270(o);
    case GaugeStyle::Sleek: return render_gauge_sleek(o);
    case GaugeStyle::Tick: return render_gauge_tick(o);
    case GaugeStyle::Segmented: return render_gauge_segmented(o);
    case GaugeStyle::Glow: return render_gauge_glow(o);
    case GaugeStyle::Concentric: return render_gauge_concentric(o);
    case GaugeStyle::Basic: break;
  }
  return render_gauge_basic(o);
}

}  // namespace zq::plot
