#include <array>

#include "plot/statistical/candlestick/options.hpp"
#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

using V = CandlestickVariant;
constexpr std::array<WordEntry<V>, 32> kWords{{
    {"basic", V::Basic},         {"filled", V::Basic},       {"classic", V::Basic},     {"default", V::Basic},
    {"empty", V::Hollow},        {"hollow", V::Hollow},      {"japanese", V::Hollow},   {"white_up", V::Hollow},
    {"bar", V::Ohlc},            {"ohlc", V::Ohlc},          {"tick", V::Ohlc},         {"western", V::Ohlc},
    {"ha", V::HeikinAshi},       {"heikin", V::HeikinAshi},  {"smoothed", V::HeikinAshi},
    {"heikin_ashi", V::HeikinAshi},
    {"stroke", V::Outlined},     {"outline", V::Outlined},   {"outlined", V::Outlined}, {"wireframe", V::Outlined},
    {"line", V::Line},           {"close", V::Line},         {"trend", V::Line},        {"lineplot", V::Line},
    {"area", V::Mountain},       {"shade", V::Mountain},     {"mountain", V::Mountain}, {"filled_area", V::Mountain},
    {"hl", V::Range},            {"range", V::Range},        {"spread", V::Range},      {"highlow", V::Range},
}};

}  // namespace

CandlestickVariant candlestick_parse_variant(std::string_view word) { return lookup_word(kWords, word, V::Basic); }

std::string candlestick_render_variant(const CandlestickOptions& o) {
  switch (o.variant) {
    case V::Hollow: return render_candlestick_hollow(o);
    case V::Ohlc: return render_candlestick_ohlc(o);
    case V::HeikinAshi: return render_candlestick_heikin(o);
    case V::Outlined: return render_candlestick_outlined(o);
    case V::Line: return render_candlestick_line(o);
    case V::Mountain: return render_candlestick_mountain(o);
    case V::Range: return render_candlestick_range(o);
    case V::Basic: break;
  }
  return render_candlestick_basic(o);
}

}  // namespace zq::plot
