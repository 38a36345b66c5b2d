/*
 * Declares the candlestick family as constant data, so adding or renaming a style is an edit to
 * one table. The rows tie a style word and its aliases to a variant and its render function;
 * parsing and dispatch both read them through the style table built below. The family record then
 * joins the list of style words, the default key, the parser and the chart builder with its help
 * text. No drawing happens here.
 */
#include "plot/statistical/candlestick/descriptor.hpp"

#include "plot/statistical/candlestick/options.hpp"

namespace zq::plot {

namespace {

// One sample call serves every style. Its Wednesday candle falls (105 to 103) while the other four
// rise, so both candle colours appear.
constexpr std::string_view kSample =
    "labels=[\"Mon\",\"Tue\",\"Wed\",\"Thu\",\"Fri\"], open=[100,102,105,103,108], high=[105,107,109,110,114], low=[99,101,103,102,107], close=[102,105,103,108,112]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr CandlestickStyles::Row kStyles[] = {
    {"basic", CandlestickVariant::Basic, render_candlestick_basic, {"default", "classic", "filled"}, kSample},
    {"hollow", CandlestickVariant::Hollow, render_candlestick_hollow, {"empty", "japanese", "white_up"}, kSample},
    {"ohlc", CandlestickVariant::Ohlc, render_candlestick_ohlc, {"western", "bar", "tick"}, kSample},
    {"heikin", CandlestickVariant::HeikinAshi, render_candlestick_heikin, {"heikin_ashi", "ha", "smoothed"}, kSample},
    {"outlined", CandlestickVariant::Outlined, render_candlestick_outlined, {"outline", "stroke", "wireframe"}, kSample},
    {"line", CandlestickVariant::Line, render_candlestick_line, {"close", "lineplot", "trend"}, kSample},
    {"mountain", CandlestickVariant::Mountain, render_candlestick_mountain, {"area", "filled_area", "shade"}, kSample},
    {"range", CandlestickVariant::Range, render_candlestick_range, {"hl", "highlow", "spread"}, kSample},
};
// Derived from the rows, so the published words cannot drift from those the parser accepts.
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kCandlestickParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Period labels"},
    {"open", "list[float]", "Opening prices"},
    {"high", "list[float]", "Highest prices"},
    {"low", "list[float]", "Lowest prices"},
    {"close", "list[float]", "Closing prices"},
    {"width", "int", "Canvas width (default: 1000)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
constexpr BuilderHelp kCandlestickHelp{
    .description = "Candlestick chart of open, high, low and close prices.",
    .params = kCandlestickParams,
    .signature = "build_candlestick(title, labels, open, high, low, close, *, ...) -> Chart",
    .example = "chart = zq.build_candlestick(\"ACME\", labels=[\"Mon\",\"Tue\"], open=[10.0,11.0], high=[12.0,12.5], low=[9.5,10.5], close=[11.0,12.0])",
};

constexpr const ChartBuilder* kBuilders[] = {&kBuildCandlestick};

}  // namespace

// The extern declaration in options.hpp gives this constant external linkage; without it a
// constexpr variable would stay private to this file and variant.cpp could not link to it.
constexpr CandlestickStyles kCandlestickStyles{kStyles, CandlestickVariant::Basic};

constexpr ChartBuilder kBuildCandlestick{
    .name = "build_candlestick",
    .needs = "give `labels` with `open`, `high`, `low` and `close`, or `labels` with `series` of four rows",
    .size = {1100, 500},
    .help = &kCandlestickHelp,
};

// The capture-free lambda narrows the variant to a byte without loss, since the enum's underlying
// type is uint8_t. An unknown word arrives as Basic.
constexpr FamilyDescriptor kCandlestickFamily{
    .name = "candlestick",
    .styles = kStyleWords,
    .default_style = kCandlestickStyles.key_of(CandlestickVariant::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(candlestick_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
