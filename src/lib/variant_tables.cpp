// Constant tables of the variant catalogue and the demo samples.
#include "lib/variant_catalogue.hpp"

namespace zq::lib {

namespace {

// An alias list gives further words for a variant key and does not repeat the key itself. Within
// one kind no word stands under two variants, and none equals another variant's key, so a word
// together with its kind names one variant. Across kinds words do repeat with other meanings: h is
// horizontal here but cleveland under lollipop. Check a new alias against every list and key of
// its own kind.
constexpr std::string_view k_bar_horizontal[] = {"h", "hbar"};
constexpr std::string_view k_bar_grouped[] = {"group"};
constexpr std::string_view k_bar_stacked[] = {"stack"};
constexpr std::string_view k_bar_relative[] = {"rel"};
// The key is spelled with an underscore, so the hyphenated form needs an entry of its own; as
// strings, grouped_stacked and grouped-stacked differ.
constexpr std::string_view k_bar_grouped_stacked[] = {"groupstack", "grouped-stacked"};
// The word mosaic also stands under treemap, where it means flat, so it has a meaning only once
// the kind is known.
constexpr std::string_view k_bar_marimekko[] = {"mekko", "mosaic"};
constexpr std::string_view k_bar_pictogram[] = {"icon"};
// Here multi means multicategory; under pie it means subplots, under boxplot grouped, and line has
// it as a key.
constexpr std::string_view k_bar_multicategory[] = {"multi", "hierarchical"};
// Each deluxe list contains premium, but the other words don't carry over: neon is deluxe here, a
// key of its own under line and an alias of glow under dumbbell and gauge.
constexpr std::string_view k_bar_deluxe[] = {"premium", "neon", "dark"};
// Under violin the relation is turned round: there crystal is the key and prism the alias. Copying
// a list between the two kinds would make a key an alias of itself.
constexpr std::string_view k_bar_prism[] = {"crystal", "glass", "rainbow"};
constexpr std::string_view k_line_multi[] = {"multiline", "multiple"};
// The four direction words fold into one key along with step, so the key alone no longer tells hv
// from vh.
constexpr std::string_view k_line_stepped[] = {"step", "hv", "vh", "hvh", "vhv"};
constexpr std::string_view k_line_spline[] = {"smooth", "curved"};
// The word area also appears under radar, again for filled, and under candlestick, where it means
// mountain.
constexpr std::string_view k_line_filled[] = {"area", "fill"};
constexpr std::string_view k_line_sparkline[] = {"spark", "tiny"};
// dumbbell has the opposite pairing, with dotted as the key and dashed as the alias.
constexpr std::string_view k_line_dashed[] = {"dotted", "styled"};
// The plus sign is part of the alias, so lines+markers has to match as one whole word. Under
// scatter, markers belongs to symbols.
constexpr std::string_view k_line_connected_scatter[] = {"markers", "lines+markers"};
constexpr std::string_view k_line_gapped[] = {"gaps", "missing"};
// glow is an alias here, under scatter (galaxy), bubble (plasma) and radar (deluxe), yet a key
// under dumbbell and gauge.
constexpr std::string_view k_line_neon[] = {"glow", "electric", "cyber"};
// Where a kind lists the word default, it stands under the variant that kKinds names in its middle
// column. Keep the two in step when either one changes.
constexpr std::string_view k_scatter_basic[] = {"simple", "default"};
constexpr std::string_view k_scatter_categorical[] = {"grouped", "groups", "category"};
constexpr std::string_view k_scatter_gradient[] = {"colorscale", "continuous", "scaled"};
// Singular and plural are separate entries because each array element is one whole word; dropping
// markers would leave only marker.
constexpr std::string_view k_scatter_symbols[] = {"marker", "markers", "shape", "shapes"};
constexpr std::string_view k_scatter_labeled[] = {"labels", "text", "annotated"};
constexpr std::string_view k_scatter_regression[] = {"trendline", "fit", "ols"};
constexpr std::string_view k_scatter_galaxy[] = {"nebula", "cosmic", "glow"};
constexpr std::string_view k_scatter_nova[] = {"burst", "starburst", "spike"};
constexpr std::string_view k_scatter_deluxe[] = {"premium", "stellar", "dark"};
// This kind has no default alias, and neither do bar, line, pie and boxplot; for them the plain
// form is known only by the words listed.
constexpr std::string_view k_bubble_basic[] = {"simple"};
constexpr std::string_view k_bubble_categorical[] = {"grouped", "groups", "category"};
constexpr std::string_view k_bubble_gradient[] = {"colorscale", "continuous", "scaled"};
constexpr std::string_view k_bubble_labeled[] = {"labels", "text", "annotated"};
constexpr std::string_view k_bubble_outlined[] = {"hollow", "ring", "open"};
// signed is a neighbour of several keys: negative here, delta under dumbbell and diverging under
// lollipop. diverging itself is a key under slope and lollipop.
constexpr std::string_view k_bubble_negative[] = {"signed", "diverging"};
constexpr std::string_view k_bubble_plasma[] = {"orb", "sphere", "3d", "glow"};
constexpr std::string_view k_bubble_deluxe[] = {"premium", "iridescent", "soap"};
// vertical counts as the plain form here, under boxplot and under lollipop, but under bullet it
// selects thermo and under violin box.
constexpr std::string_view k_histogram_basic[] = {"simple", "default", "vertical"};
constexpr std::string_view k_histogram_horizontal[] = {"h", "barh", "hbar"};
// density means normalized here and under kde, violin under boxplot and basic under violin, while
// heatmap and parallel use it as a key.
constexpr std::string_view k_histogram_normalized[] = {"probability", "density", "norm", "pdf"};
constexpr std::string_view k_histogram_cumulative[] = {"cdf", "cum"};
constexpr std::string_view k_histogram_stacked[] = {"stack", "stack_by"};
// compare means overlay here and outline under kde, and it is a key under bullet.
constexpr std::string_view k_histogram_overlay[] = {"overlapping", "compare", "ab"};
// step is the key in this kind. Under line, kde, slope and waterfall it is an alias and stepped is
// the key.
constexpr std::string_view k_histogram_step[] = {"outline", "stair"};
constexpr std::string_view k_histogram_deluxe[] = {"premium", "neon", "dark"};
constexpr std::string_view k_heatmap_basic[] = {"simple", "default", "matrix"};
constexpr std::string_view k_heatmap_annotated[] = {"annotate", "labeled", "values"};
constexpr std::string_view k_heatmap_categorical[] = {"category", "discrete_labels", "cat"};
// weighted stands for unequal here, thick under slope and barbell under dumbbell.
constexpr std::string_view k_heatmap_unequal[] = {"irregular", "weighted", "uneven"};
constexpr std::string_view k_heatmap_log[] = {"logarithmic", "log_scale", "log10"};
// stepped is an alias here although five other kinds have it as a key, so a heatmap key called
// stepped would clash with this entry.
constexpr std::string_view k_heatmap_discrete[] = {"binned", "stepped", "bands"};
constexpr std::string_view k_heatmap_correlation[] = {"corr", "diverging", "pearson"};
// smooth leads to density here, spline under line, curved under slope and rounded under funnel;
// parallel has it as a key.
constexpr std::string_view k_heatmap_density[] = {"imshow", "viridis", "smooth"};
constexpr std::string_view k_heatmap_contour[] = {"iso", "isolines", "level"};
constexpr std::string_view k_heatmap_temporal[] = {"calendar", "time", "date", "timeseries"};
constexpr std::string_view k_heatmap_cluster[] = {"clustermap", "dendrogram", "reorder"};
constexpr std::string_view k_heatmap_bubble[] = {"size_scaled", "circle_heatmap", "punchcard"};
constexpr std::string_view k_heatmap_marginal[] = {"with_marginals", "histograms", "side_bars"};
constexpr std::string_view k_heatmap_confusion[] = {"confusion_matrix", "classifier", "cm"};
constexpr std::string_view k_heatmap_pivot[] = {"pivot_table", "totals", "summary"};
// The kind's own name serves as an alias of its plain variant, something no other kind does.
constexpr std::string_view k_pie_basic[] = {"pie"};
// The singular ring means donut, while the plural rings belongs to nested further down, so one
// letter decides between two variants.
constexpr std::string_view k_pie_donut[] = {"ring", "hole"};
constexpr std::string_view k_pie_exploded[] = {"pulled", "pull", "explode"};
constexpr std::string_view k_pie_subplots[] = {"grid", "facet", "multi"};
constexpr std::string_view k_pie_proportional[] = {"scaled", "scalegroup", "area_proportional"};
// half, halfpie and half_pie are three separate entries, since nothing in the table joins
// spellings with and without the underscore.
constexpr std::string_view k_pie_semi[] = {"semicircle", "half", "halfpie", "half_pie"};
// donut_kpi belongs here although donut is a key of the same kind; a match on the beginning of a
// word would pick the wrong variant.
constexpr std::string_view k_pie_kpi[] = {"center", "centered", "indicator", "donut_kpi", "metric"};
constexpr std::string_view k_pie_nested[] = {"concentric", "rings", "double_ring", "multi_ring"};
constexpr std::string_view k_pie_pattern[] = {"patterned", "textured", "hatched"};
constexpr std::string_view k_boxplot_basic[] = {"simple", "vertical"};
constexpr std::string_view k_boxplot_horizontal[] = {"hbox", "horiz", "h"};
constexpr std::string_view k_boxplot_notched[] = {"notch", "ci", "confidence"};
constexpr std::string_view k_boxplot_grouped[] = {"group", "side_by_side", "multi"};
// scatter is also the name of a chart kind. As an alias it applies only inside boxplot, so kinds
// and variants have to be kept apart when words are looked up.
constexpr std::string_view k_boxplot_points[] = {"all_points", "scatter", "raw"};
constexpr std::string_view k_boxplot_outliers[] = {"outlier", "fliers", "anomalies"};
constexpr std::string_view k_boxplot_strip[] = {"swarm", "jitter", "stripplot"};
// The key violin is likewise a chart kind elsewhere in these tables, so the pair boxplot and
// violin differs from the kind violin.
constexpr std::string_view k_boxplot_violin[] = {"kde_overlay", "density"};
constexpr std::string_view k_boxplot_letter_value[] = {"boxen", "lv", "tukey"};
constexpr std::string_view k_boxplot_rainbow[] = {"gradient", "spectrum", "colorful"};
constexpr std::string_view k_violin_basic[] = {"simple", "kde", "density"};
// default stands here and not under basic, which agrees with the violin row of kKinds. Moving it
// to basic would make the two disagree about the plain violin.
constexpr std::string_view k_violin_box[] = {"with_box", "default", "vertical"};
constexpr std::string_view k_violin_quartile[] = {"quartiles", "lines", "iqr"};
constexpr std::string_view k_violin_mean[] = {"meanline", "average", "with_mean"};
constexpr std::string_view k_violin_points[] = {"with_points", "raw", "all_points"};
// The three words are the same as for the strip variant of boxplot, so the pair stays consistent
// only if both lists are changed together.
constexpr std::string_view k_violin_strip[] = {"swarm", "jitter", "stripplot"};
constexpr std::string_view k_violin_horizontal[] = {"horiz", "h", "rotated"};
constexpr std::string_view k_violin_split[] = {"paired", "back_to_back", "mirror"};
// half is a key for violins, an alias of semi for pies and an alias of basic for gauges.
constexpr std::string_view k_violin_half[] = {"asymmetric", "one_sided", "single"};
constexpr std::string_view k_violin_rainbow[] = {"gradient", "spectrum", "colorful"};
constexpr std::string_view k_violin_aurora[] = {"warm", "ember", "fire"};
constexpr std::string_view k_violin_deluxe[] = {"premium", "neon", "dark"};
// glass and prism are aliases of crystal here; under bar, glass and crystal are aliases of prism.
constexpr std::string_view k_violin_crystal[] = {"glass", "prism", "transparent"};
constexpr std::string_view k_kde_basic[] = {"filled", "default", "single", "multi"};
constexpr std::string_view k_kde_outline[] = {"line", "stroke", "compare", "no_fill"};
// Both stair and stairs are listed. waterfall knows only stairs and histogram only stair, so the
// plural can't be assumed elsewhere.
constexpr std::string_view k_kde_stepped[] = {"step", "stair", "stairs"};
constexpr std::string_view k_kde_rug[] = {"carpet", "ticks", "rugplot"};
constexpr std::string_view k_kde_histogram[] = {"hist", "with_hist", "kdehist", "distplot"};
// pdf and norm mean normalized under histogram too, and cdf and cum mean cumulative in both kinds,
// so the pairs can be kept parallel.
constexpr std::string_view k_kde_normalized[] = {"pdf", "norm", "density"};
constexpr std::string_view k_kde_cumulative[] = {"cdf", "cum"};
constexpr std::string_view k_kde_gradient[] = {"shade", "fade", "ridge"};
// These are the same four words as in the basic list of kde. They are two separate arrays, so a
// change to one doesn't reach the other.
constexpr std::string_view k_ridgeline_basic[] = {"filled", "default", "single", "multi"};
constexpr std::string_view k_ridgeline_gradient[] = {"shade", "fade", "vgrad"};
constexpr std::string_view k_ridgeline_lines[] = {"outline", "stroke", "no_fill"};
// The key is the plural quartiles, whereas violin has the singular quartile as key and the plural
// as alias.
constexpr std::string_view k_ridgeline_quartiles[] = {"q", "qrt", "iqr"};
constexpr std::string_view k_ridgeline_mean[] = {"average", "avg", "mean_dot"};
constexpr std::string_view k_ridgeline_rug[] = {"ticks", "carpet", "rugplot"};
// rainbow is an alias of heatmap here but a key under boxplot, violin and sunburst; heat likewise
// is a key under treemap.
constexpr std::string_view k_ridgeline_heatmap[] = {"heat", "rainbow", "colored"};
constexpr std::string_view k_ridgeline_spaced[] = {"separated", "no_overlap", "split"};
constexpr std::string_view k_ridgeline_deluxe[] = {"premium", "aurora", "neon"};
constexpr std::string_view k_radar_basic[] = {"default", "classic"};
constexpr std::string_view k_radar_lines[] = {"outline", "stroke", "no_fill"};
constexpr std::string_view k_radar_filled[] = {"fill", "solid", "area"};
// points is an alias of markers here, whereas boxplot and violin have points as the key.
constexpr std::string_view k_radar_markers[] = {"dots", "points", "marker"};
constexpr std::string_view k_radar_dashed[] = {"dash", "dotted"};
// cumulative is a key under histogram and kde; here it only means stacked.
constexpr std::string_view k_radar_stacked[] = {"stack", "cumulative"};
// bar is a chart kind and, as an alias, means something different in each place: polar_bar here,
// stepped under funnel, ohlc under candlestick and progress under bullet.
constexpr std::string_view k_radar_polar_bar[] = {"polar", "bar", "radial_bar"};
constexpr std::string_view k_radar_gradient[] = {"radial_gradient", "shade", "fade"};
constexpr std::string_view k_radar_deluxe[] = {"premium", "neon", "glow"};
constexpr std::string_view k_slope_basic[] = {"default", "direction", "classic"};
constexpr std::string_view k_slope_monochrome[] = {"mono", "uniform", "single_color"};
constexpr std::string_view k_slope_highlighted[] = {"highlight", "top", "movers"};
// rank and ranking lead to bumps here, while ranking under dumbbell leads to ranked.
constexpr std::string_view k_slope_bumps[] = {"bumpchart", "rank", "ranking"};
constexpr std::string_view k_slope_curved[] = {"curve", "bezier", "smooth"};
constexpr std::string_view k_slope_thick[] = {"magnitude", "weighted", "weight"};
// delta is an alias of diverging here and under lollipop, but a key under waterfall and dumbbell.
constexpr std::string_view k_slope_diverging[] = {"delta", "change", "centered"};
constexpr std::string_view k_slope_stepped[] = {"step", "elbow", "rectilinear"};
constexpr std::string_view k_funnel_basic[] = {"default", "trapezoid", "classic"};
constexpr std::string_view k_funnel_stepped[] = {"bar", "rect", "rectangle"};
constexpr std::string_view k_funnel_rounded[] = {"round", "pill", "smooth"};
constexpr std::string_view k_funnel_chevron[] = {"arrow", "pipeline", "pointer"};
constexpr std::string_view k_funnel_gradient[] = {"fade", "shade", "vgrad"};
constexpr std::string_view k_funnel_pyramid[] = {"triangle", "cone", "point"};
constexpr std::string_view k_funnel_inverted[] = {"inverse", "reverse", "upside_down"};
// steps belongs to conversion although stepped is a key of this same kind, so the two must never
// be treated as forms of one word.
constexpr std::string_view k_funnel_conversion[] = {"dropoff", "rate", "steps"};
constexpr std::string_view k_sunburst_basic[] = {"default", "classic", "ring"};
constexpr std::string_view k_sunburst_donut[] = {"hole", "ring_hole", "donut_ring"};
constexpr std::string_view k_sunburst_flame[] = {"warm", "heat", "fire"};
// prism is an alias of rainbow here, the reverse of bar, where rainbow is an alias of prism.
constexpr std::string_view k_sunburst_rainbow[] = {"spectrum", "hue", "prism"};
constexpr std::string_view k_sunburst_outlined[] = {"outline", "stroke", "wireframe"};
constexpr std::string_view k_sunburst_gapped[] = {"spaced", "isolated", "petals"};
// fade selects depth_fade in this kind. kde, ridgeline, radar, funnel and treemap give the same
// word to gradient, and parallel gives it to density.
constexpr std::string_view k_sunburst_depth_fade[] = {"fade", "fading", "depth"};
// single means one colour here and under treemap; under violin it means half, and under kde and
// ridgeline it means basic.
constexpr std::string_view k_sunburst_mono[] = {"monochrome", "single", "uniform"};
constexpr std::string_view k_waterfall_basic[] = {"default", "classic", "bars"};
constexpr std::string_view k_waterfall_stepped[] = {"step", "staircase", "stairs"};
constexpr std::string_view k_waterfall_lollipop[] = {"stick", "popsicle", "lolly"};
constexpr std::string_view k_waterfall_arrowed[] = {"arrow", "directional", "tipped"};
// percent selects delta here and progress under bullet, and annotated, an alias here, is a key
// under heatmap.
constexpr std::string_view k_waterfall_delta[] = {"percent", "annotated", "pct"};
constexpr std::string_view k_waterfall_horizontal[] = {"rows", "sideways", "h"};
constexpr std::string_view k_treemap_basic[] = {"default", "classic", "rounded"};
constexpr std::string_view k_treemap_flat[] = {"mosaic", "edge", "tiled"};
constexpr std::string_view k_treemap_gradient[] = {"shaded", "vgrad", "fade"};
constexpr std::string_view k_treemap_outlined[] = {"outline", "stroke", "wireframe"};
constexpr std::string_view k_treemap_gapped[] = {"spaced", "isolated", "padded"};
constexpr std::string_view k_treemap_nested[] = {"grouped", "framed", "parent"};
// magnitude means heat here and thick under slope.
constexpr std::string_view k_treemap_heat[] = {"ramp", "magnitude", "intensity"};
constexpr std::string_view k_treemap_mono[] = {"monochrome", "single", "uniform"};
// filled is the plain form, while filled_area belongs to mountain, so a shortened word would
// change the variant.
constexpr std::string_view k_candlestick_basic[] = {"default", "classic", "filled"};
constexpr std::string_view k_candlestick_hollow[] = {"empty", "japanese", "white_up"};
constexpr std::string_view k_candlestick_ohlc[] = {"western", "bar", "tick"};
constexpr std::string_view k_candlestick_heikin[] = {"heikin_ashi", "ha", "smoothed"};
constexpr std::string_view k_candlestick_outlined[] = {"outline", "stroke", "wireframe"};
constexpr std::string_view k_candlestick_line[] = {"close", "lineplot", "trend"};
constexpr std::string_view k_candlestick_mountain[] = {"area", "filled_area", "shade"};
constexpr std::string_view k_candlestick_range[] = {"hl", "highlow", "spread"};
constexpr std::string_view k_dumbbell_basic[] = {"default", "classic", "dot"};
// delta_arrow belongs to arrow although delta is a key of the same kind. Only whole words keep the
// two apart.
constexpr std::string_view k_dumbbell_arrow[] = {"directional", "delta_arrow", "flow"};
constexpr std::string_view k_dumbbell_delta[] = {"change", "diff", "signed"};
constexpr std::string_view k_dumbbell_barbell[] = {"thick", "weighted", "editorial"};
constexpr std::string_view k_dumbbell_glow[] = {"halo", "neon", "soft"};
constexpr std::string_view k_dumbbell_dotted[] = {"dashed", "minimal", "thin"};
constexpr std::string_view k_dumbbell_ranked[] = {"ranking", "ordered", "numbered"};
constexpr std::string_view k_bullet_basic[] = {"default", "classic", "standard"};
// zones goes to stacked and zones_color to segmented, another pair in which one alias begins with
// the other.
constexpr std::string_view k_bullet_stacked[] = {"stacked_ranges", "zones", "qualitative"};
constexpr std::string_view k_bullet_thermo[] = {"thermometer", "vertical", "column"};
constexpr std::string_view k_bullet_segmented[] = {"traffic", "rag", "zones_color"};
constexpr std::string_view k_bullet_minimal[] = {"sparkline", "clean", "naked"};
constexpr std::string_view k_bullet_dot[] = {"point", "marker", "pip"};
constexpr std::string_view k_bullet_progress[] = {"pill", "bar", "percent"};
constexpr std::string_view k_bullet_compare[] = {"vs", "ghost", "prior"};
// For a gauge the half form is the plain one, so half stands beside default.
constexpr std::string_view k_gauge_basic[] = {"default", "half", "classic"};
constexpr std::string_view k_gauge_radial[] = {"donut", "ring", "full"};
constexpr std::string_view k_gauge_arc270[] = {"three_quarter", "arc", "wide"};
constexpr std::string_view k_gauge_sleek[] = {"minimal", "clean", "flat"};
constexpr std::string_view k_gauge_tick[] = {"tickmarks", "scaled", "ruler"};
constexpr std::string_view k_gauge_segmented[] = {"battery", "signal", "chunked"};
constexpr std::string_view k_gauge_glow[] = {"neon", "halo", "luminous"};
// The plural rings selects concentric, while the singular ring selects radial a few lists above,
// as with nested and donut under pie.
constexpr std::string_view k_gauge_concentric[] = {"rings", "target", "dual"};
constexpr std::string_view k_lollipop_basic[] = {"default", "classic", "vertical"};
// horizontal is only an alias in this kind. In bar, histogram, boxplot, violin and waterfall it is
// the key, so code that asks for horizontal by key finds none here.
constexpr std::string_view k_lollipop_cleveland[] = {"horizontal", "h", "row"};
constexpr std::string_view k_lollipop_diverging[] = {"div", "signed", "delta"};
constexpr std::string_view k_lollipop_circular[] = {"polar", "radial", "round"};
constexpr std::string_view k_lollipop_highlight[] = {"spotlight", "focus", "dim"};
// grouped is a key under bar and boxplot, but here it leads to office, under treemap to nested and
// under scatter to categorical.
constexpr std::string_view k_lollipop_office[] = {"grouped", "season", "panel"};
constexpr std::string_view k_parallel_basic[] = {"default", "classic", "lines"};
constexpr std::string_view k_parallel_smooth[] = {"curved", "bezier", "spline"};
constexpr std::string_view k_parallel_categorical[] = {"category", "groups", "colored"};
constexpr std::string_view k_parallel_highlight[] = {"spotlight", "focus", "dim"};
constexpr std::string_view k_parallel_density[] = {"fade", "translucent", "alpha"};
constexpr std::string_view k_parallel_gradient[] = {"value", "ramp", "shaded"};
constexpr std::string_view k_parallel_deluxe[] = {"neon", "dark", "premium"};
// bezier alone belongs to smooth, bezier_color to this variant and filled_bezier to ribbon. The
// three share a stem but no variant.
constexpr std::string_view k_parallel_arc[] = {"bezier_color", "smooth_color", "colored_bezier"};
constexpr std::string_view k_parallel_ribbon[] = {"flow", "band", "filled_bezier"};
constexpr std::string_view k_wordcloud_basic[] = {"default", "spiral", "rect", "shape", "shaped"};
constexpr std::string_view k_wordcloud_image[] = {"img", "mask", "picture", "photo", "silhouette"};
// label_map with an underscore is an alias, and labelmap without it is the key.
constexpr std::string_view k_wordcloud_labelmap[] = {"label_map", "datamap", "datamapplot", "topic_map", "scatter_labels"};
constexpr std::string_view k_wordcloud_network[] = {"graph", "keywords", "co_occurrence", "cooccurrence", "knowledge_graph"};
constexpr std::string_view k_wordcloud_bubble[] = {"bubbles", "packed", "circles", "packing", "pack"};
// text_network and textnetwork stand here, although network is a key of its own, so neither may be
// cut down to its last part.
constexpr std::string_view k_wordcloud_context[] = {"semantic", "infranodus", "text_network", "textnetwork", "force", "force_directed"};
// network_glow belongs to this variant and not to network, for the same reason of whole words.
constexpr std::string_view k_wordcloud_neuron[] = {"neural", "brain", "synapse", "network_glow", "nodes"};

// A row joins a key to its alias array, so the array has to be declared above the table that uses
// it. The basic rows of bar and line are the only ones with an empty list: there the key itself is
// the single word for the plain form. The keys are repeated as text in kSamples, and nothing but
// equal spelling links the two, so a renamed key must be changed in both.
constexpr VariantEntry k_bar_variants[] = {
    {"basic", {}},
    {"horizontal", k_bar_horizontal},
    {"grouped", k_bar_grouped},
    {"stacked", k_bar_stacked},
    {"relative", k_bar_relative},
    {"grouped_stacked", k_bar_grouped_stacked},
    {"marimekko", k_bar_marimekko},
    {"pictogram", k_bar_pictogram},
    {"multicategory", k_bar_multicategory},
    {"deluxe", k_bar_deluxe},
    {"prism", k_bar_prism},
};
constexpr VariantEntry k_line_variants[] = {
    {"basic", {}},
    {"multi", k_line_multi},
    {"stepped", k_line_stepped},
    {"spline", k_line_spline},
    {"filled", k_line_filled},
    {"sparkline", k_line_sparkline},
    {"dashed", k_line_dashed},
    {"connected_scatter", k_line_connected_scatter},
    {"gapped", k_line_gapped},
    {"neon", k_line_neon},
};
// From this kind on, every basic row has aliases, so the empty list of the two tables above is not
// the rule.
constexpr VariantEntry k_scatter_variants[] = {
    {"basic", k_scatter_basic},
    {"categorical", k_scatter_categorical},
    {"gradient", k_scatter_gradient},
    {"symbols", k_scatter_symbols},
    {"labeled", k_scatter_labeled},
    {"regression", k_scatter_regression},
    {"galaxy", k_scatter_galaxy},
    {"nova", k_scatter_nova},
    {"deluxe", k_scatter_deluxe},
};
constexpr VariantEntry k_bubble_variants[] = {
    {"basic", k_bubble_basic},
    {"categorical", k_bubble_categorical},
    {"gradient", k_bubble_gradient},
    {"labeled", k_bubble_labeled},
    {"outlined", k_bubble_outlined},
    {"negative", k_bubble_negative},
    {"plasma", k_bubble_plasma},
    {"deluxe", k_bubble_deluxe},
};
constexpr VariantEntry k_histogram_variants[] = {
    {"basic", k_histogram_basic},
    {"horizontal", k_histogram_horizontal},
    {"normalized", k_histogram_normalized},
    {"cumulative", k_histogram_cumulative},
    {"stacked", k_histogram_stacked},
    {"overlay", k_histogram_overlay},
    {"step", k_histogram_step},
    {"deluxe", k_histogram_deluxe},
};
// The longest table, with fifteen variants. All fifteen share one sample, kS18, so a variant added
// here can use that sample if it needs no other arguments.
constexpr VariantEntry k_heatmap_variants[] = {
    {"basic", k_heatmap_basic},
    {"annotated", k_heatmap_annotated},
    {"categorical", k_heatmap_categorical},
    {"unequal", k_heatmap_unequal},
    {"log", k_heatmap_log},
    {"discrete", k_heatmap_discrete},
    {"correlation", k_heatmap_correlation},
    {"density", k_heatmap_density},
    {"contour", k_heatmap_contour},
    {"temporal", k_heatmap_temporal},
    {"cluster", k_heatmap_cluster},
    {"bubble", k_heatmap_bubble},
    {"marginal", k_heatmap_marginal},
    {"confusion", k_heatmap_confusion},
    {"pivot", k_heatmap_pivot},
};
constexpr VariantEntry k_pie_variants[] = {
    {"basic", k_pie_basic},
    {"donut", k_pie_donut},
    {"exploded", k_pie_exploded},
    {"subplots", k_pie_subplots},
    {"proportional", k_pie_proportional},
    {"semi", k_pie_semi},
    {"kpi", k_pie_kpi},
    {"nested", k_pie_nested},
    {"pattern", k_pie_pattern},
};
constexpr VariantEntry k_boxplot_variants[] = {
    {"basic", k_boxplot_basic},
    {"horizontal", k_boxplot_horizontal},
    {"notched", k_boxplot_notched},
    {"grouped", k_boxplot_grouped},
    {"points", k_boxplot_points},
    {"outliers", k_boxplot_outliers},
    {"strip", k_boxplot_strip},
    {"violin", k_boxplot_violin},
    {"letter_value", k_boxplot_letter_value},
    {"rainbow", k_boxplot_rainbow},
};
// Thirteen variants, yet the samples hold fourteen violin rows: the extra one is with_box, an
// alias of box that has a sample row of its own.
constexpr VariantEntry k_violin_variants[] = {
    {"basic", k_violin_basic},
    {"box", k_violin_box},
    {"quartile", k_violin_quartile},
    {"mean", k_violin_mean},
    {"points", k_violin_points},
    {"strip", k_violin_strip},
    {"horizontal", k_violin_horizontal},
    {"split", k_violin_split},
    {"half", k_violin_half},
    {"rainbow", k_violin_rainbow},
    {"aurora", k_violin_aurora},
    {"deluxe", k_violin_deluxe},
    {"crystal", k_violin_crystal},
};
constexpr VariantEntry k_kde_variants[] = {
    {"basic", k_kde_basic},
    {"outline", k_kde_outline},
    {"stepped", k_kde_stepped},
    {"rug", k_kde_rug},
    {"histogram", k_kde_histogram},
    {"normalized", k_kde_normalized},
    {"cumulative", k_kde_cumulative},
    {"gradient", k_kde_gradient},
};
constexpr VariantEntry k_ridgeline_variants[] = {
    {"basic", k_ridgeline_basic},
    {"gradient", k_ridgeline_gradient},
    {"lines", k_ridgeline_lines},
    {"quartiles", k_ridgeline_quartiles},
    {"mean", k_ridgeline_mean},
    {"rug", k_ridgeline_rug},
    {"heatmap", k_ridgeline_heatmap},
    {"spaced", k_ridgeline_spaced},
    {"deluxe", k_ridgeline_deluxe},
};
constexpr VariantEntry k_radar_variants[] = {
    {"basic", k_radar_basic},
    {"lines", k_radar_lines},
    {"filled", k_radar_filled},
    {"markers", k_radar_markers},
    {"dashed", k_radar_dashed},
    {"stacked", k_radar_stacked},
    {"polar_bar", k_radar_polar_bar},
    {"gradient", k_radar_gradient},
    {"deluxe", k_radar_deluxe},
};
constexpr VariantEntry k_slope_variants[] = {
    {"basic", k_slope_basic},
    {"monochrome", k_slope_monochrome},
    {"highlighted", k_slope_highlighted},
    {"bumps", k_slope_bumps},
    {"curved", k_slope_curved},
    {"thick", k_slope_thick},
    {"diverging", k_slope_diverging},
    {"stepped", k_slope_stepped},
};
constexpr VariantEntry k_funnel_variants[] = {
    {"basic", k_funnel_basic},
    {"stepped", k_funnel_stepped},
    {"rounded", k_funnel_rounded},
    {"chevron", k_funnel_chevron},
    {"gradient", k_funnel_gradient},
    {"pyramid", k_funnel_pyramid},
    {"inverted", k_funnel_inverted},
    {"conversion", k_funnel_conversion},
};
constexpr VariantEntry k_sunburst_variants[] = {
    {"basic", k_sunburst_basic},
    {"donut", k_sunburst_donut},
    {"flame", k_sunburst_flame},
    {"rainbow", k_sunburst_rainbow},
    {"outlined", k_sunburst_outlined},
    {"gapped", k_sunburst_gapped},
    {"depth_fade", k_sunburst_depth_fade},
    {"mono", k_sunburst_mono},
};
// Only six variants, as with lollipop. Row order here is not alphabetical, unlike the order of the
// sample rows, so positions in the two tables can't be matched.
constexpr VariantEntry k_waterfall_variants[] = {
    {"basic", k_waterfall_basic},
    {"stepped", k_waterfall_stepped},
    {"lollipop", k_waterfall_lollipop},
    {"arrowed", k_waterfall_arrowed},
    {"delta", k_waterfall_delta},
    {"horizontal", k_waterfall_horizontal},
};
constexpr VariantEntry k_treemap_variants[] = {
    {"basic", k_treemap_basic},
    {"flat", k_treemap_flat},
    {"gradient", k_treemap_gradient},
    {"outlined", k_treemap_outlined},
    {"gapped", k_treemap_gapped},
    {"nested", k_treemap_nested},
    {"heat", k_treemap_heat},
    {"mono", k_treemap_mono},
};
constexpr VariantEntry k_candlestick_variants[] = {
    {"basic", k_candlestick_basic},
    {"hollow", k_candlestick_hollow},
    {"ohlc", k_candlestick_ohlc},
    {"heikin", k_candlestick_heikin},
    {"outlined", k_candlestick_outlined},
    {"line", k_candlestick_line},
    {"mountain", k_candlestick_mountain},
    {"range", k_candlestick_range},
};
constexpr VariantEntry k_dumbbell_variants[] = {
    {"basic", k_dumbbell_basic},
    {"arrow", k_dumbbell_arrow},
    {"delta", k_dumbbell_delta},
    {"barbell", k_dumbbell_barbell},
    {"glow", k_dumbbell_glow},
    {"dotted", k_dumbbell_dotted},
    {"ranked", k_dumbbell_ranked},
};
constexpr VariantEntry k_bullet_variants[] = {
    {"basic", k_bullet_basic},
    {"stacked", k_bullet_stacked},
    {"thermo", k_bullet_thermo},
    {"segmented", k_bullet_segmented},
    {"minimal", k_bullet_minimal},
    {"dot", k_bullet_dot},
    {"progress", k_bullet_progress},
    {"compare", k_bullet_compare},
};
constexpr VariantEntry k_gauge_variants[] = {
    {"basic", k_gauge_basic},
    {"radial", k_gauge_radial},
    {"arc270", k_gauge_arc270},
    {"sleek", k_gauge_sleek},
    {"tick", k_gauge_tick},
    {"segmented", k_gauge_segmented},
    {"glow", k_gauge_glow},
    {"concentric", k_gauge_concentric},
};
constexpr VariantEntry k_lollipop_variants[] = {
    {"basic", k_lollipop_basic},
    {"cleveland", k_lollipop_cleveland},
    {"diverging", k_lollipop_diverging},
    {"circular", k_lollipop_circular},
    {"highlight", k_lollipop_highlight},
    {"office", k_lollipop_office},
};
constexpr VariantEntry k_parallel_variants[] = {
    {"basic", k_parallel_basic},
    {"smooth", k_parallel_smooth},
    {"categorical", k_parallel_categorical},
    {"highlight", k_parallel_highlight},
    {"density", k_parallel_density},
    {"gradient", k_parallel_gradient},
    {"deluxe", k_parallel_deluxe},
    {"arc", k_parallel_arc},
    {"ribbon", k_parallel_ribbon},
};
constexpr VariantEntry k_wordcloud_variants[] = {
    {"basic", k_wordcloud_basic},
    {"image", k_wordcloud_image},
    {"labelmap", k_wordcloud_labelmap},
    {"network", k_wordcloud_network},
    {"bubble", k_wordcloud_bubble},
    {"context", k_wordcloud_context},
    {"neuron", k_wordcloud_neuron},
};

// The middle word of a row is a variant key found in that row's own table: box for violin and
// basic for the other twenty-three. A kind added here needs its variant table above and its rows
// in kSamples, since the two arrays are filled separately. The kinds don't stand in alphabetical
// order, bar being followed by line, so a binary search by name wouldn't work on this array.
constexpr CatalogueKind kKinds[] = {
    {"bar", "basic", k_bar_variants},
    {"line", "basic", k_line_variants},
    {"scatter", "basic", k_scatter_variants},
    {"bubble", "basic", k_bubble_variants},
    {"histogram", "basic", k_histogram_variants},
    {"heatmap", "basic", k_heatmap_variants},
    {"pie", "basic", k_pie_variants},
    {"boxplot", "basic", k_boxplot_variants},
    {"violin", "box", k_violin_variants},
    {"kde", "basic", k_kde_variants},
    {"ridgeline", "basic", k_ridgeline_variants},
    {"radar", "basic", k_radar_variants},
    {"slope", "basic", k_slope_variants},
    {"funnel", "basic", k_funnel_variants},
    {"sunburst", "basic", k_sunburst_variants},
    {"waterfall", "basic", k_waterfall_variants},
    {"treemap", "basic", k_treemap_variants},
    {"candlestick", "basic", k_candlestick_variants},
    {"dumbbell", "basic", k_dumbbell_variants},
    {"bullet", "basic", k_bullet_variants},
    {"gauge", "basic", k_gauge_variants},
    {"lollipop", "basic", k_lollipop_variants},
    {"parallel", "basic", k_parallel_variants},
    {"wordcloud", "basic", k_wordcloud_variants},
};

// The kS strings are Python keyword arguments that demo_code_for pastes into a call after the
// title. None ends in a comma, because the function adds ",\n    variant=" itself, and a second
// comma would be a Python syntax error. Parallel lists must keep equal lengths: here five labels
// go with five values. Eight rows share this string, four of bar and four of lollipop, so an edit
// shows up in both kinds.
constexpr std::string_view kS0 = "labels=[\"Alpha\",\"Beta\",\"Gamma\",\"Delta\",\"Epsilon\"], values=[24,38,17,42,29]";
// Each inner list is one series with a number for each label, so three names go with three lists
// of four. Q1 gets 24, 18 and 12, which stack to 54.
constexpr std::string_view kS1 = "labels=[\"Q1\",\"Q2\",\"Q3\",\"Q4\"], series=[[24,38,17,42],[18,29,33,21],[12,15,28,30]], series_names=[\"Product A\",\"Product B\",\"Product C\"]";
// offset_groups has one entry for each series, not for each label. The first two series share 2023
// and the last two 2024, so Q1 pairs 24 with 18 (42) and 12 with 20 (32).
constexpr std::string_view kS2 = "labels=[\"Q1\",\"Q2\",\"Q3\",\"Q4\"], series=[[24,38,17,42],[18,29,33,21],[12,15,28,30],[20,25,18,22]], series_names=[\"2023 A\",\"2023 B\",\"2024 A\",\"2024 B\"], offset_groups=[\"2023\",\"2023\",\"2024\",\"2024\"]";
// widths, in contrast, has one entry for each label. The column totals are 84, 81, 83 and 67, so
// both widths and heights differ from column to column.
constexpr std::string_view kS3 = "labels=[\"North\",\"South\",\"East\",\"West\"], series=[[42,28,33,17],[18,38,22,30],[24,15,28,20]], series_names=[\"Product A\",\"Product B\",\"Product C\"], widths=[2.0,1.5,1.0,1.2]";
// super_categories runs parallel to labels: Q1 and Q2 fall under H1, Q3 and Q4 under H2.
constexpr std::string_view kS4 = "labels=[\"Q1\",\"Q2\",\"Q3\",\"Q4\"], series=[[24,38,17,42],[18,29,33,21]], series_names=[\"2023\",\"2024\"], super_categories=[\"H1\",\"H1\",\"H2\",\"H2\"]";
// At 2.0 units for an icon, 42 comes to 21 icons, more than two full columns of 10, and 17 comes
// to 8.5, so the sample also contains a fractional icon.
constexpr std::string_view kS5 = "labels=[\"Bikes\",\"Cars\",\"Buses\",\"Trains\"], values=[24,38,17,42], unit_description=\"units\", units_per_icon=2.0, icon_size=24, max_icons_per_column=10";
// The numbers equal those of kS1; only the series names differ, so a change to one set of figures
// doesn't carry over to the other.
constexpr std::string_view kS6 = "labels=[\"Q1\",\"Q2\",\"Q3\",\"Q4\"], series=[[24,38,17,42],[18,29,33,21],[12,15,28,30]], series_names=[\"Revenue\",\"Cost\",\"Tax\"]";
// Here an inner list holds the observations of one label and not one number for each label: three
// labels, nine observations each. The lists are in ascending order, so the medians are the fifth
// entries, 3.5, 4.1 and 3.4. All ten boxplot rows use it.
constexpr std::string_view kS7 = "labels=[\"A\",\"B\",\"C\"], series=[[1.2,2.4,2.7,3.1,3.5,3.8,4.2,5.1,6.0],[2.0,2.8,3.2,3.6,4.1,4.5,5.0,5.7,6.5],[1.8,2.2,2.6,3.0,3.4,3.9,4.3,4.9,5.5]]";
// Five lists run in parallel over seven points, so a point added to x needs an entry in y, sizes
// and labels as well.
constexpr std::string_view kS8 = "x=[1,2,3,4,5,6,7], y=[3,5,2,7,6,8,4], sizes=[20,40,15,55,30,45,25], labels=[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\"]";
// kS8 with one category for each point: X occurs three times, Y and Z twice each, so no group is a
// single point.
constexpr std::string_view kS9 = "x=[1,2,3,4,5,6,7], y=[3,5,2,7,6,8,4], sizes=[20,40,15,55,30,45,25], labels=[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\"], categories=[\"X\",\"Y\",\"X\",\"Y\",\"Z\",\"X\",\"Z\"]";
// values takes the place of labels and climbs evenly from 1 to 7.
constexpr std::string_view kS10 = "x=[1,2,3,4,5,6,7], y=[3,5,2,7,6,8,4], sizes=[20,40,15,55,30,45,25], values=[1,2,3,4,5,6,7]";
// Every measure has its own maximum, because the scales differ: 80 of 120 is about 67 percent, 65
// of 100 is 65 and 4.2 of 5 is 84. Each value stays below its target, and each target below its
// maximum.
constexpr std::string_view kS11 = "labels=[\"Revenue\",\"Profit\",\"CSAT\"], values=[80,65,4.2], targets=[90,70,4.5], max_vals=[120,100,5]";
// The comparisons 70, 55 and 3.8 all lie below the values, so they stay distinct from both value
// and target.
constexpr std::string_view kS12 = "labels=[\"Revenue\",\"Profit\",\"CSAT\"], values=[80,65,4.2], targets=[90,70,4.5], max_vals=[120,100,5], comparisons=[70,55,3.8]";
// ranges has one number for each measure, on that measure's own scale. Each lies below its value:
// 70 under 80, 60 under 65 and 3 under 4.2.
constexpr std::string_view kS13 = "labels=[\"Revenue\",\"Profit\",\"CSAT\"], values=[80,65,4.2], targets=[90,70,4.5], max_vals=[120,100,5], ranges=[70,60,3]";
// The four price lists must agree day by day: high is never below open or close, and low never
// above them. Each day opens at the previous close, and Wednesday, 105 to 103, is the only falling
// day, so both directions occur.
constexpr std::string_view kS14 = "labels=[\"Mon\",\"Tue\",\"Wed\",\"Thu\",\"Fri\"], open=[100,102,105,103,108], high=[105,107,109,110,114], low=[99,101,103,102,107], close=[102,105,103,108,112]";
// Every end is larger than its start, with differences of 40, 17, 23, 26 and 27, so the sample
// contains no negative change.
constexpr std::string_view kS15 = "labels=[\"A\",\"B\",\"C\",\"D\",\"E\"], start=[20,35,15,42,28], end=[60,52,38,68,55]";
// The counts fall at every stage: 520 of 1000 is 52 percent from the first to the second, and 40
// of 1000 is 4 percent overall.
constexpr std::string_view kS16 = "labels=[\"Visits\",\"Signups\",\"Trial\",\"Paid\",\"Renewed\"], values=[1000,520,210,85,40]";
// 72 lies inside the limits 0 and 100 and so stands at 72 percent of the span; other limits would
// move that share.
constexpr std::string_view kS17 = "value=72, min_val=0, max_val=100, label=\"Score\"";
// The matrix is one flat list, so its length has to be labels times col_labels: five times four is
// twenty. One more row label needs four more numbers. The smallest entry is 2, so a logarithm is
// defined for each cell, which the log row relies on.
constexpr std::string_view kS18 = "labels=[\"Mon\",\"Tue\",\"Wed\",\"Thu\",\"Fri\"], col_labels=[\"8h\",\"12h\",\"16h\",\"20h\"], values=[5,9,7,3,6,12,10,4,8,15,13,7,4,8,11,5,3,7,9,2]";
// Thirty plain numbers from 2.1 to 7.0 with no labels. They aren't sorted: after 7.0 the list goes
// on with 3.2. All histogram rows and all kde rows share them.
constexpr std::string_view kS19 = "values=[2.1,2.3,2.7,3.1,3.4,3.6,3.9,4.0,4.2,4.5,4.6,4.8,5.0,5.3,5.7,6.1,6.3,6.5,6.8,7.0,3.2,4.1,5.2,4.7,3.8,4.4,5.1,4.9,5.5,6.2]";
// The category list is called x_labels for line charts, unlike labels in the bar samples, so the
// strings can't be swapped between the kinds.
constexpr std::string_view kS20 = "x_labels=[\"Jan\",\"Feb\",\"Mar\",\"Apr\",\"May\",\"Jun\"], values=[12,19,15,22,28,24]";
constexpr std::string_view kS21 = "x_labels=[\"Jan\",\"Feb\",\"Mar\",\"Apr\",\"May\",\"Jun\"], series=[[12,19,15,22,28,24],[8,14,18,16,22,20]], series_names=[\"A\",\"B\"]";
// The first two series equal those of kS21, and C is added, so the multi row has three lines to
// tell apart.
constexpr std::string_view kS22 = "x_labels=[\"Jan\",\"Feb\",\"Mar\",\"Apr\",\"May\",\"Jun\"], series=[[12,19,15,22,28,24],[8,14,18,16,22,20],[5,9,12,15,18,21]], series_names=[\"A\",\"B\",\"C\"]";
// Two series over the same five labels give a pair for each row, such as 24 and 18. The order
// within a pair varies: Gamma goes from 17 to 22 while Alpha goes from 24 to 18.
constexpr std::string_view kS23 = "labels=[\"Alpha\",\"Beta\",\"Gamma\",\"Delta\",\"Epsilon\"], series=[[24,38,17,42,29],[18,28,22,35,33]], series_names=[\"2023\",\"2024\"]";
// The figures of kS0 with Beta and Delta negated, so the diverging row has values on both sides of
// zero.
constexpr std::string_view kS24 = "labels=[\"Alpha\",\"Beta\",\"Gamma\",\"Delta\",\"Epsilon\"], values=[24,-38,17,-42,29]";
// A series holds one number for each axis, so a fifth axis needs a fifth number in all three
// lists.
constexpr std::string_view kS25 = "axes=[\"Speed\",\"Power\",\"Range\",\"Cost\"], series=[[80,65,70,40],[60,80,55,60],[40,70,90,75]], series_names=[\"A\",\"B\",\"C\"]";
// The values add up to 100, so each one is also its percentage. Seven of the nine pie rows use
// this string.
constexpr std::string_view kS26 = "labels=[\"Apple\",\"Banana\",\"Cherry\",\"Date\",\"Fig\"], values=[40,25,20,10,5]";
// The secondary lists have their own length, three against five, and add up to 100 as well: 55, 30
// and 15.
constexpr std::string_view kS27 = "labels=[\"Apple\",\"Banana\",\"Cherry\",\"Date\",\"Fig\"], values=[40,25,20,10,5], secondary_labels=[\"X\",\"Y\",\"Z\"], secondary_values=[55,30,15]";
// Each of the three series adds up to 100, so the pies have equal totals and differ only in how
// they are divided.
constexpr std::string_view kS28 = "labels=[\"A\",\"B\",\"C\",\"D\"], series=[[40,25,20,15],[30,30,20,20],[50,20,15,15]], series_names=[\"P1\",\"P2\",\"P3\"]";
constexpr std::string_view kS29 = "axes=[\"Speed\",\"Power\",\"Range\",\"Cost\",\"Style\"], series=[[80,65,70,40,75],[60,80,55,60,70]], series_names=[\"A\",\"B\"]";
// Long form: each observation repeats its category, giving twenty of each in four groups of five.
// The first three groups hold the first five observations of the matching lists in kS7.
constexpr std::string_view kS30 = "categories=[\"A\",\"A\",\"A\",\"A\",\"A\",\"B\",\"B\",\"B\",\"B\",\"B\",\"C\",\"C\",\"C\",\"C\",\"C\",\"D\",\"D\",\"D\",\"D\",\"D\"], values=[1.2,2.4,2.7,3.1,3.5,2.0,2.8,3.2,3.6,4.1,1.8,2.2,2.6,3.0,3.4,2.3,2.9,3.5,3.9,4.4]";
// Ten points whose y rises and falls; the other scatter samples with this x keep the same length
// of ten.
constexpr std::string_view kS31 = "x=[1,2,3,4,5,6,7,8,9,10], y=[2,5,3,8,7,9,6,11,9,13]";
// A occurs four times, B and C three times each, one entry for each of the ten points.
constexpr std::string_view kS32 = "x=[1,2,3,4,5,6,7,8,9,10], y=[2,5,3,8,7,9,6,11,9,13], categories=[\"A\",\"B\",\"A\",\"B\",\"C\",\"A\",\"C\",\"B\",\"A\",\"C\"]";
// values equals x, so a colour scale taken from it would run evenly from left to right.
constexpr std::string_view kS33 = "x=[1,2,3,4,5,6,7,8,9,10], y=[2,5,3,8,7,9,6,11,9,13], values=[1,2,3,4,5,6,7,8,9,10]";
// The first six points of kS31, shortened so that six labels match x and y.
constexpr std::string_view kS34 = "x=[1,2,3,4,5,6], y=[2,5,3,8,7,9], labels=[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\"]";
// y climbs almost evenly here, unlike kS31. A least-squares line has a slope of about 1.63, so the
// regression row has a clear trend to show.
constexpr std::string_view kS35 = "x=[1,2,3,4,5,6,7,8,9,10], y=[2,3.8,5.1,7.2,8.5,10.3,11.8,13.4,15.1,16.7]";
// Both directions and a change of rank occur: B falls from 35 to 28, and C rises from 15 to 40,
// from last place on the left to second on the right. Without such crossings the bumps row would
// show nothing but parallel ranks.
constexpr std::string_view kS36 = "labels=[\"A\",\"B\",\"C\",\"D\",\"E\"], left=[20,35,15,42,28], right=[35,28,40,55,22]";
// parents names, for each entry, another entry of labels, so the spelling must match. Each branch
// equals the sum of its leaves: A is 40 from 20 and 20, B is 30 from 15 and 15.
constexpr std::string_view kS37 = "labels=[\"Root\",\"A\",\"B\",\"A1\",\"A2\",\"B1\",\"B2\"], parents=[\"\",\"Root\",\"Root\",\"A\",\"A\",\"B\",\"B\"], values=[0,40,30,20,20,15,15]";
// No parents list, so all seven values stand on one level; they add up to 120, and the 40 takes a
// third.
constexpr std::string_view kS38 = "labels=[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\"], values=[40,25,20,10,5,8,12]";
// Only the nested row needs a hierarchy. The sums hold here too: A is 40 from two leaves, and B is
// 30 from its single leaf B1.
constexpr std::string_view kS39 = "labels=[\"Root\",\"A\",\"B\",\"A1\",\"A2\",\"B1\"], parents=[\"\",\"Root\",\"Root\",\"A\",\"A\",\"B\"], values=[0,40,30,20,20,30]";
// labels lists the three groups once, while values and categories run in parallel with eighteen
// entries, six to a group. All violin rows but split use it.
constexpr std::string_view kS40 = "labels=[\"A\",\"B\",\"C\"], values=[1.2,2.4,2.7,3.1,3.5,3.8,2.0,2.8,3.2,3.6,4.1,4.5,1.8,2.2,2.6,3.0,3.4,3.9], categories=[\"A\",\"A\",\"A\",\"A\",\"A\",\"A\",\"B\",\"B\",\"B\",\"B\",\"B\",\"B\",\"C\",\"C\",\"C\",\"C\",\"C\",\"C\"]";
// kS40 with a side for every observation, three L and three R in each category. For A that puts
// 1.2, 2.4 and 2.7 on one side and 3.1, 3.5 and 3.8 on the other, so neither half is without data.
constexpr std::string_view kS41 = "labels=[\"A\",\"B\",\"C\"], values=[1.2,2.4,2.7,3.1,3.5,3.8,2.0,2.8,3.2,3.6,4.1,4.5,1.8,2.2,2.6,3.0,3.4,3.9], categories=[\"A\",\"A\",\"A\",\"A\",\"A\",\"A\",\"B\",\"B\",\"B\",\"B\",\"B\",\"B\",\"C\",\"C\",\"C\",\"C\",\"C\",\"C\"], color_groups=[\"L\",\"L\",\"L\",\"R\",\"R\",\"R\",\"L\",\"L\",\"L\",\"R\",\"R\",\"R\",\"L\",\"L\",\"L\",\"R\",\"R\",\"R\"]";
// The last value is a total and not a step: 100 + 30 - 15 + 40 gives 155. Changing a step means
// changing the last number too.
constexpr std::string_view kS42 = "labels=[\"Start\",\"Q1\",\"Q2\",\"Q3\",\"End\"], values=[100,30,-15,40,155]";
// Fifteen words with fifteen frequencies in falling order, matched by position, so a word can't be
// moved without its number.
constexpr std::string_view kS43 = "words=[\"python\",\"rust\",\"java\",\"golang\",\"kotlin\",\"swift\",\"scala\",\"haskell\",\"elixir\",\"ruby\",\"perl\",\"lua\",\"julia\",\"dart\",\"zig\"], frequencies=[42,38,30,28,25,22,18,15,12,10,9,8,7,6,5]";

// Twelve points in three groups of four. category_indices counts from zero into cluster_labels, so
// index 2 means "data", and an index of 3 would have no label. The groups lie well apart, around
// (1.2, 1.3), (6.1, 1.3) and (3.5, 5.1).
constexpr std::string_view kS44 = "points_x=[1.0,1.6,0.7,1.3,6.0,6.6,5.5,6.2,3.4,4.0,2.9,3.6], points_y=[1.2,1.8,0.8,1.5,1.4,0.9,1.9,1.1,5.0,5.6,4.6,5.3], category_indices=[0,0,0,0,1,1,1,1,2,2,2,2], cluster_labels=[\"systems\",\"web\",\"data\"]";

// No sort runs over this array here, so a new row has to be inserted at its place. Byte order puts
// a prefix first, grouped before grouped_stacked, and digits and the underscore before lower-case
// letters. Each variant of the tables above has one row, and violin has with_box in addition. No
// kind and variant pair occurs twice; demo_code_sample stops at the first match, so a repeated
// pair would never be reached.
constexpr DemoSample kSamples[] = {
    {"bar", "basic", kS0},
    {"bar", "deluxe", kS0},
    {"bar", "grouped", kS1},
    {"bar", "grouped_stacked", kS2},
    {"bar", "horizontal", kS0},
    {"bar", "marimekko", kS3},
    {"bar", "multicategory", kS4},
    {"bar", "pictogram", kS5},
    {"bar", "prism", kS0},
    {"bar", "relative", kS6},
    {"bar", "stacked", kS1},
    {"boxplot", "basic", kS7},
    {"boxplot", "grouped", kS7},
    {"boxplot", "horizontal", kS7},
    {"boxplot", "letter_value", kS7},
    {"boxplot", "notched", kS7},
    {"boxplot", "outliers", kS7},
    {"boxplot", "points", kS7},
    {"boxplot", "rainbow", kS7},
    {"boxplot", "strip", kS7},
    {"boxplot", "violin", kS7},
    {"bubble", "basic", kS8},
    {"bubble", "categorical", kS9},
    {"bubble", "deluxe", kS8},
    {"bubble", "gradient", kS10},
    {"bubble", "labeled", kS8},
    {"bubble", "negative", kS8},
    {"bubble", "outlined", kS8},
    {"bubble", "plasma", kS8},
    {"bullet", "basic", kS11},
    {"bullet", "compare", kS12},
    {"bullet", "dot", kS11},
    {"bullet", "minimal", kS11},
    {"bullet", "progress", kS11},
    {"bullet", "segmented", kS13},
    {"bullet", "stacked", kS13},
    {"bullet", "thermo", kS11},
    {"candlestick", "basic", kS14},
    {"candlestick", "heikin", kS14},
    {"candlestick", "hollow", kS14},
    {"candlestick", "line", kS14},
    {"candlestick", "mountain", kS14},
    {"candlestick", "ohlc", kS14},
    {"candlestick", "outlined", kS14},
    {"candlestick", "range", kS14},
    {"dumbbell", "arrow", kS15},
    {"dumbbell", "barbell", kS15},
    {"dumbbell", "basic", kS15},
    {"dumbbell", "delta", kS15},
    {"dumbbell", "dotted", kS15},
    {"dumbbell", "glow", kS15},
    {"dumbbell", "ranked", kS15},
    {"funnel", "basic", kS16},
    {"funnel", "chevron", kS16},
    {"funnel", "conversion", kS16},
    {"funnel", "gradient", kS16},
    {"funnel", "inverted", kS16},
    {"funnel", "pyramid", kS16},
    {"funnel", "rounded", kS16},
    {"funnel", "stepped", kS16},
    {"gauge", "arc270", kS17},
    {"gauge", "basic", kS17},
    {"gauge", "concentric", kS17},
    {"gauge", "glow", kS17},
    {"gauge", "radial", kS17},
    {"gauge", "segmented", kS17},
    {"gauge", "sleek", kS17},
    {"gauge", "tick", kS17},
    {"heatmap", "annotated", kS18},
    {"heatmap", "basic", kS18},
    {"heatmap", "bubble", kS18},
    {"heatmap", "categorical", kS18},
    {"heatmap", "cluster", kS18},
    {"heatmap", "confusion", kS18},
    {"heatmap", "contour", kS18},
    {"heatmap", "correlation", kS18},
    {"heatmap", "density", kS18},
    {"heatmap", "discrete", kS18},
    {"heatmap", "log", kS18},
    {"heatmap", "marginal", kS18},
    {"heatmap", "pivot", kS18},
    {"heatmap", "temporal", kS18},
    {"heatmap", "unequal", kS18},
    {"histogram", "basic", kS19},
    {"histogram", "cumulative", kS19},
    {"histogram", "deluxe", kS19},
    {"histogram", "horizontal", kS19},
    {"histogram", "normalized", kS19},
    {"histogram", "overlay", kS19},
    {"histogram", "stacked", kS19},
    {"histogram", "step", kS19},
    {"kde", "basic", kS19},
    {"kde", "cumulative", kS19},
    {"kde", "gradient", kS19},
    {"kde", "histogram", kS19},
    {"kde", "normalized", kS19},
    {"kde", "outline", kS19},
    {"kde", "rug", kS19},
    {"kde", "stepped", kS19},
    {"line", "basic", kS20},
    {"line", "connected_scatter", kS21},
    {"line", "dashed", kS20},
    {"line", "filled", kS20},
    {"line", "gapped", kS20},
    {"line", "multi", kS22},
    {"line", "neon", kS20},
    {"line", "sparkline", kS20},
    {"line", "spline", kS20},
    {"line", "stepped", kS20},
    {"lollipop", "basic", kS0},
    {"lollipop", "circular", kS0},
    {"lollipop", "cleveland", kS23},
    {"lollipop", "diverging", kS24},
    {"lollipop", "highlight", kS0},
    {"lollipop", "office", kS0},
    {"parallel", "arc", kS25},
    {"parallel", "basic", kS25},
    {"parallel", "categorical", kS25},
    {"parallel", "deluxe", kS25},
    {"parallel", "density", kS25},
    {"parallel", "gradient", kS25},
    {"parallel", "highlight", kS25},
    {"parallel", "ribbon", kS25},
    {"parallel", "smooth", kS25},
    {"pie", "basic", kS26},
    {"pie", "donut", kS26},
    {"pie", "exploded", kS26},
    {"pie", "kpi", kS26},
    {"pie", "nested", kS27},
    {"pie", "pattern", kS26},
    {"pie", "proportional", kS26},
    {"pie", "semi", kS26},
    {"pie", "subplots", kS28},
    {"radar", "basic", kS29},
    {"radar", "dashed", kS29},
    {"radar", "deluxe", kS29},
    {"radar", "filled", kS29},
    {"radar", "gradient", kS29},
    {"radar", "lines", kS29},
    {"radar", "markers", kS29},
    {"radar", "polar_bar", kS29},
    {"radar", "stacked", kS29},
    {"ridgeline", "basic", kS30},
    {"ridgeline", "deluxe", kS30},
    {"ridgeline", "gradient", kS30},
    {"ridgeline", "heatmap", kS30},
    {"ridgeline", "lines", kS30},
    {"ridgeline", "mean", kS30},
    {"ridgeline", "quartiles", kS30},
    {"ridgeline", "rug", kS30},
    {"ridgeline", "spaced", kS30},
    {"scatter", "basic", kS31},
    {"scatter", "categorical", kS32},
    {"scatter", "deluxe", kS31},
    {"scatter", "galaxy", kS31},
    {"scatter", "gradient", kS33},
    {"scatter", "labeled", kS34},
    {"scatter", "nova", kS31},
    {"scatter", "regression", kS35},
    {"scatter", "symbols", kS31},
    {"slope", "basic", kS36},
    {"slope", "bumps", kS36},
    {"slope", "curved", kS36},
    {"slope", "diverging", kS36},
    {"slope", "highlighted", kS36},
    {"slope", "monochrome", kS36},
    {"slope", "stepped", kS36},
    {"slope", "thick", kS36},
    {"sunburst", "basic", kS37},
    {"sunburst", "depth_fade", kS37},
    {"sunburst", "donut", kS37},
    {"sunburst", "flame", kS37},
    {"sunburst", "gapped", kS37},
    {"sunburst", "mono", kS37},
    {"sunburst", "outlined", kS37},
    {"sunburst", "rainbow", kS37},
    {"treemap", "basic", kS38},
    {"treemap", "flat", kS38},
    {"treemap", "gapped", kS38},
    {"treemap", "gradient", kS38},
    {"treemap", "heat", kS38},
    {"treemap", "mono", kS38},
    {"treemap", "nested", kS39},
    {"treemap", "outlined", kS38},
    {"violin", "aurora", kS40},
    {"violin", "basic", kS40},
    {"violin", "box", kS40},
    {"violin", "crystal", kS40},
    {"violin", "deluxe", kS40},
    {"violin", "half", kS40},
    {"violin", "horizontal", kS40},
    {"violin", "mean", kS40},
    {"violin", "points", kS40},
    {"violin", "quartile", kS40},
    {"violin", "rainbow", kS40},
    {"violin", "split", kS41},
    {"violin", "strip", kS40},
    {"violin", "with_box", kS40},
    {"waterfall", "arrowed", kS42},
    {"waterfall", "basic", kS42},
    {"waterfall", "delta", kS42},
    {"waterfall", "horizontal", kS42},
    {"waterfall", "lollipop", kS42},
    {"waterfall", "stepped", kS42},
    {"wordcloud", "basic", kS43},
    {"wordcloud", "bubble", kS43},
    {"wordcloud", "context", kS43},
    {"wordcloud", "image", kS43},
    {"wordcloud", "labelmap", kS44},
    {"wordcloud", "network", kS43},
    {"wordcloud", "neuron", kS43},
};

}  // namespace

std::span<const CatalogueKind> variant_catalogue() { return kKinds; }
// The span takes its length from the array, so a new row needs no count changed, and it stays
// valid for the whole program because the array has static storage.
std::span<const DemoSample> chart_demo_samples() { return kSamples; }

}  // namespace zq::lib
