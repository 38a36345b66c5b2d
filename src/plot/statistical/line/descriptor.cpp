/*
 * Ties the line styles together in one constant table, from which the family descriptor takes its
 * style words and its default key. A style word goes through the descriptor's parse function to a
 * style value, and the table pairs that value with a renderer. The builder entry adds the input
 * hint and a picture size.
 */
#include "plot/statistical/line/descriptor.hpp"

#include "plot/statistical/line/connected_scatter.hpp"
#include "plot/statistical/line/dashed.hpp"
#include "plot/statistical/line/filled.hpp"
#include "plot/statistical/line/gapped.hpp"
#include "plot/statistical/line/neon.hpp"
#include "plot/statistical/line/sparkline.hpp"
#include "plot/statistical/line/spline.hpp"
#include "plot/statistical/line/stepped.hpp"
#include "plot/statistical/line/variant.hpp"

namespace zq::plot {

namespace {

// Six labels go with six values; the single-line mode draws only as many points as the shorter
// list has.
constexpr std::string_view kSample =
    "x_labels=[\"Jan\",\"Feb\",\"Mar\",\"Apr\",\"May\",\"Jun\"], values=[12,19,15,22,28,24]";
// Each row has one value per label, since the labels set the point count and a shorter row would
// be drawn as 0 at its end.
constexpr std::string_view kSampleMulti =
    "x_labels=[\"Jan\",\"Feb\",\"Mar\",\"Apr\",\"May\",\"Jun\"], series=[[12,19,15,22,28,24],[8,14,18,16,22,20],[5,9,12,15,18,21]], series_names=[\"A\",\"B\",\"C\"]";
constexpr std::string_view kSampleConnectedScatter =
    "x_labels=[\"Jan\",\"Feb\",\"Mar\",\"Apr\",\"May\",\"Jun\"], series=[[12,19,15,22,28,24],[8,14,18,16,22,20]], series_names=[\"A\",\"B\"]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr LineStyles::Row kStyles[] = {
    {"basic", kLineBasic, line_render_basic, {}, kSample},
    {"multi", kLineMulti, line_render_multi, {"multiline", "multiple"}, kSampleMulti},
    {"stepped", kLineStepped, line_render_stepped, {"step", "hv", "vh", "hvh", "vhv"}, kSample},
    {"spline", kLineSpline, line_render_spline, {"smooth", "curved"}, kSample},
    {"filled", kLineFilled, line_render_filled, {"area", "fill"}, kSample},
    {"sparkline", kLineSparkline, line_render_sparkline, {"spark", "tiny"}, kSample},
    {"dashed", kLineDashed, line_render_dashed, {"dotted", "styled"}, kSample},
    {"connected_scatter", kLineConnectedScatter, line_render_connected_scatter, {"markers", "lines+markers"}, kSampleConnectedScatter},
    {"gapped", kLineGapped, line_render_gapped, {"gaps", "missing"}, kSample},
    {"neon", kLineNeon, line_render_neon, {"glow", "electric", "cyber"}, kSample},
};
// Derived from the rows, so a style added there needs no second list here.
constexpr auto kStyleWords = style_words(kStyles);

// Only the address is taken, so the builder itself can be defined further down.
constexpr const ChartBuilder* kBuilders[] = {&kBuildLine};

}  // namespace

constexpr LineStyles kLineStyles{kStyles, kLineBasic};

constexpr ChartBuilder kBuildLine{
    .name = "build_line",
    .needs = "give `labels` (or `x_labels`) and `values` (or `series` with one row); the multi style takes `labels` and `series` with one row per line",
    .size = {900, 480},
};

// The parse result is narrowed to uint8_t, so the style values must stay within 0 to 255.
constexpr FamilyDescriptor kLineFamily{
    .name = "line",
    .styles = kStyleWords,
    .default_style = kLineStyles.key_of(kLineBasic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(line_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
