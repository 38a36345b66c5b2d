/*
 * Binds the bullet family's style words to their renderers and describes its builder, all as
 * compile-time constants. The table kStyles is the source: the word list is derived from it, and
 * kBulletStyles wraps it for the parser and dispatcher in variant.cpp. kBulletFamily then joins
 * the words, the default key, a parse callback and the builder list. A new style needs an enum
 * value, a declared renderer and a row in kStyles.
 */
#include "plot/statistical/bullet/descriptor.hpp"

#include "plot/statistical/bullet/options.hpp"

namespace zq::plot {

namespace {

// Entries at one index form one measure, with its own maximum: 80 of 120 stands beside 4.2 of 5.
constexpr std::string_view kSample =
    "labels=[\"Revenue\",\"Profit\",\"CSAT\"], values=[80,65,4.2], targets=[90,70,4.5], max_vals=[120,100,5]";
constexpr std::string_view kSampleStacked =
    "labels=[\"Revenue\",\"Profit\",\"CSAT\"], values=[80,65,4.2], targets=[90,70,4.5], max_vals=[120,100,5], ranges=[70,60,3]";
// Supplies the comparisons, which the compare renderer prefers to ranges for its ghost bar.
constexpr std::string_view kSampleCompare =
    "labels=[\"Revenue\",\"Profit\",\"CSAT\"], values=[80,65,4.2], targets=[90,70,4.5], max_vals=[120,100,5], comparisons=[70,55,3.8]";

// Key, style, renderer, aliases (as the catalogue lists them) and sample call.
constexpr BulletStyles::Row kStyles[] = {
    {"basic", BulletStyle::Basic, render_bullet_basic, {"default", "classic", "standard"}, kSample},
    {"stacked", BulletStyle::Stacked, render_bullet_stacked, {"stacked_ranges", "zones", "qualitative"}, kSampleStacked},
    {"thermo", BulletStyle::Thermo, render_bullet_thermo, {"thermometer", "vertical", "column"}, kSample},
    {"segmented", BulletStyle::Segmented, render_bullet_segmented, {"traffic", "rag", "zones_color"}, kSampleStacked},
    {"minimal", BulletStyle::Minimal, render_bullet_minimal, {"sparkline", "clean", "naked"}, kSample},
    {"dot", BulletStyle::Dot, render_bullet_dot, {"point", "marker", "pip"}, kSample},
    {"progress", BulletStyle::Progress, render_bullet_progress, {"pill", "bar", "percent"}, kSample},
    {"compare", BulletStyle::Compare, render_bullet_compare, {"vs", "ghost", "prior"}, kSampleCompare},
};
constexpr auto kStyleWords = style_words(kStyles);

constexpr HelpParam kBulletParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Measure labels"},
    {"values", "list[float]", "Measured values"},
    {"targets", "list[float]", "Target values"},
    {"width", "int", "Canvas width (default: 900)"},
    {"height", "int", "Canvas height (default: 480)"},
    {"x_label", "str", "X-axis label"},
    {"y_label", "str", "Y-axis label"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
};
constexpr BuilderHelp kBulletHelp{
    .description = "Bullet chart of a measure against its target and ranges.",
    .params = kBulletParams,
    .signature = "build_bullet(title, labels, values, targets, *, ...) -> Chart",
    .example = "chart = zq.build_bullet(\"KPIs\", labels=[\"Revenue\"], values=[270.0], targets=[250.0])",
};

// The builder is defined further down; its address can be taken here because a header has already
// declared it.
constexpr const ChartBuilder* kBuilders[] = {&kBuildBullet};

}  // namespace

// The extern declaration in options.hpp gives this constant external linkage; without it the
// constant would be local to this file and variant.cpp could not link to it.
constexpr BulletStyles kBulletStyles{kStyles, BulletStyle::Basic};

constexpr ChartBuilder kBuildBullet{
    .name = "build_bullet",
    .needs = "give `labels` and `values` (with `targets` and `ranges` optional)",
    .size = {800, 300},
    .help = &kBulletHelp,
};

// The parse callback's cast loses nothing, as BulletStyle is stored in a uint8_t: "compare" gives
// 7, an unknown word 0 (Basic).
constexpr FamilyDescriptor kBulletFamily{
    .name = "bullet",
    .styles = kStyleWords,
    .default_style = kBulletStyles.key_of(BulletStyle::Basic),
    .parse = [](std::string_view word) { return static_cast<uint8_t>(bullet_parse_variant(word)); },
    .builders = kBuilders,
};

}  // namespace zq::plot
