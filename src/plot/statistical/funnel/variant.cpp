#include <array>

#include "plot/statistical/funnel/options.hpp"
#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

constexpr std::array<WordEntry<FunnelStyle>, 32> kWords{{
    {"basic", FunnelStyle::Basic},         {"classic", FunnelStyle::Basic},
    {"default", FunnelStyle::Basic},       {"trapezoid", FunnelStyle::Basic},
    {"bar", FunnelStyle::Stepped},         {"rect", FunnelStyle::Stepped},
    {"stepped", FunnelStyle::Stepped},     {"rectangle", FunnelStyle::Stepped},
    {"pill", FunnelStyle::Rounded},        {"round", FunnelStyle::Rounded},
    {"smooth", FunnelStyle::Rounded},      {"rounded", FunnelStyle::Rounded},
    {"arrow", FunnelStyle::Chevron},       {"chevron", FunnelStyle::Chevron},
    {"pointer", FunnelStyle::Chevron},     {"pipeline", FunnelStyle::Chevron},
    {"fade", FunnelStyle::Gradient},       {"shade", FunnelStyle::Gradient},
    {"vgrad", FunnelStyle::Gradient},      {"gradient", FunnelStyle::Gradient},
    {"cone", FunnelStyle::Pyramid},        {"point", FunnelStyle::Pyramid},
    {"pyramid", FunnelStyle::Pyramid},     {"triangle", FunnelStyle::Pyramid},
    {"inverse", FunnelStyle::Inverted},    {"reverse", FunnelStyle::Inverted},
    {"inverted", FunnelStyle::Inverted},   {"upside_down", FunnelStyle::Inverted},
    {"rate", FunnelStyle::Conversion},     {"steps", FunnelStyle::Conversion},
    {"dropoff", FunnelStyle::Conversion},  {"conversion", FunnelStyle::Conversion},
}};

}  // namespace

FunnelStyle funnel_parse_variant(std::string_view word) { return lookup_word(kWords, word, FunnelStyle::Basic); }

std::string funnel_render_variant(const FunnelOptions& o) {
  switch (o.variant) {
    case FunnelStyle::Stepped: return render_funnel_stepped(o);
    case FunnelStyle::Rounded: return render_funnel_rounded(o);
    case FunnelStyle::Chevron: return render_funnel_chevron(o);
    case FunnelStyle::Gradient: return render_funnel_gradient(o);
    case FunnelStyle::Pyramid: return render_funnel_pyramid(o);
    case FunnelStyle::Inverted: return render_funnel_inverted(o);
    case FunnelStyle::Conversion: return render_funnel_conversion(o);
    case FunnelStyle::Basic: break;
  }
  return render_funnel_basic(o);
}

}  // namespace zq::plot
