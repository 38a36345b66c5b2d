// The registration table of both modules: every function, class and alias,
// in the order it is added. A row whose body is `nullptr` is registered with
// its name and signature and answers NotImplementedError until its body lands;
// filling a row means declaring the body below and naming it in the row.
#include "lib/registration_table.hpp"

#include "bindings/commands/charts/bar_commands.hpp"
#include "bindings/commands/charts/basic_charts.hpp"
#include "bindings/commands/charts/boxplot_command.hpp"
#include "bindings/commands/charts/bubble_command.hpp"
#include "bindings/commands/charts/builder_entry_py.hpp"
#include "bindings/commands/charts/bullet_command.hpp"
#include "bindings/commands/charts/candlestick_command.hpp"
#include "bindings/commands/charts/chart3d_commands.hpp"
#include "bindings/commands/charts/cluster_charts.hpp"
#include "bindings/commands/charts/fast_html_chart.hpp"
#include "bindings/commands/charts/funnel_command.hpp"
#include "bindings/commands/charts/gauge_command.hpp"
#include "bindings/commands/charts/globe_command.hpp"
#include "bindings/commands/charts/heatmap_command.hpp"
#include "bindings/commands/charts/histogram_command.hpp"
#include "bindings/commands/charts/kde_command.hpp"
#include "bindings/commands/charts/line_charts.hpp"
#include "bindings/commands/charts/lollipop_command.hpp"
#include "bindings/commands/charts/map_commands.hpp"
#include "bindings/commands/charts/ml_json/command_entry_py.hpp"
#include "bindings/commands/charts/ml_json/model_commands.hpp"
#include "bindings/commands/charts/ml_json/record_commands.hpp"
#include "bindings/commands/charts/parallel_command.hpp"
#include "bindings/commands/charts/pie_command.hpp"
#include "bindings/commands/charts/radar_command.hpp"
#include "bindings/commands/charts/ridgeline_command.hpp"
#include "bindings/commands/charts/scatter_commands.hpp"
#include "bindings/commands/charts/slope_dumbbell_commands.hpp"
#include "bindings/commands/charts/sunburst_command.hpp"
#include "bindings/commands/charts/treemap_command.hpp"
#include "bindings/commands/charts/violin_command.hpp"
#include "bindings/commands/charts/waterfall_command.hpp"
#include "bindings/commands/charts/wordcloud_command.hpp"
#include "plot/default/_3d/descriptor.hpp"
#include "plot/default/cluster_descriptor.hpp"
#include "plot/default/descriptor.hpp"
#include "plot/map/_3d/descriptor.hpp"
#include "plot/map/descriptor.hpp"
#include "plot/statistical/area/descriptor.hpp"
#include "plot/statistical/bar/descriptor.hpp"
#include "plot/statistical/boxplot/descriptor.hpp"
#include "plot/statistical/bubble/descriptor.hpp"
#include "plot/statistical/bullet/descriptor.hpp"
#include "plot/statistical/candlestick/descriptor.hpp"
#include "plot/statistical/dumbbell/descriptor.hpp"
#include "plot/statistical/funnel/descriptor.hpp"
#include "plot/statistical/gauge/descriptor.hpp"
#include "plot/statistical/heatmap/descriptor.hpp"
#include "plot/statistical/histogram/descriptor.hpp"
#include "plot/statistical/kde/descriptor.hpp"
#include "plot/statistical/line/descriptor.hpp"
#include "plot/statistical/lollipop/descriptor.hpp"
#include "plot/statistical/multiline/descriptor.hpp"
#include "plot/statistical/parallel/descriptor.hpp"
#include "plot/statistical/pie/descriptor.hpp"
#include "plot/statistical/radar/descriptor.hpp"
#include "plot/statistical/ridgeline/descriptor.hpp"
#include "plot/statistical/scatter/descriptor.hpp"
#include "plot/statistical/slope/descriptor.hpp"
#include "plot/statistical/sunburst/descriptor.hpp"
#include "plot/statistical/treemap/descriptor.hpp"
#include "plot/statistical/violin/descriptor.hpp"
#include "plot/statistical/waterfall/descriptor.hpp"
#include "plot/statistical/wordcloud/descriptor.hpp"

namespace zq::lib {

using py::Convention;
using py::FunctionRow;

// Bodies defined elsewhere, one line each as they arrive. Chart builders are
// rows made by `chart_row` from their families' descriptors.
#define ZQ_BODY(name) PyObject* name(py::Call&)
// Each ZQ_BODY only declares a function that takes a py::Call and returns a PyObject pointer. The
// definition must sit in the same namespace, or a row that names the body fails at link time.
// These five belong to kLastRows; sysmon_body serves two rows there, build_sysmon and sysmon, so a
// change to it shows under both names.
ZQ_BODY(sysmon_body); ZQ_BODY(telemetry_consent_body); ZQ_BODY(telemetry_path_fn_body); ZQ_BODY(get_metrics_body); ZQ_BODY(push_telemetry_body);
namespace bookkeeping { ZQ_BODY(ml_checkpoint_clear_body); ZQ_BODY(ml_checkpoint_list_body); }
namespace bookkeeping { ZQ_BODY(task_new_body); ZQ_BODY(task_info_body); ZQ_BODY(task_list_body); ZQ_BODY(task_delete_body); ZQ_BODY(task_dir_body); ZQ_BODY(task_cleanup_body); }
namespace bookkeeping { ZQ_BODY(registry_register_body); ZQ_BODY(registry_get_body); ZQ_BODY(registry_list_body); ZQ_BODY(registry_delete_body); ZQ_BODY(registry_clear_body); ZQ_BODY(registry_promote_body); ZQ_BODY(registry_by_tag_body); ZQ_BODY(registry_dir_body); }
namespace bookkeeping { ZQ_BODY(gpu_devices_body); ZQ_BODY(gpu_set_backend_body); ZQ_BODY(gpu_active_backend_body); }
namespace bookkeeping { ZQ_BODY(export_powerbi_body); ZQ_BODY(export_tableau_tds_body); ZQ_BODY(export_tableau_csv_body); }
namespace bookkeeping { ZQ_BODY(cloud_plan_body); ZQ_BODY(cloud_resources_body); ZQ_BODY(cloud_count_rows_body); }
}  // namespace zq::lib

namespace zq::charts { ZQ_BODY(set_bg_body); ZQ_BODY(build_slideshow_body); ZQ_BODY(build_hover_json_body); ZQ_BODY(plot_body); ZQ_BODY(savefig_body); ZQ_BODY(export_svg_body); ZQ_BODY(export_data_url_body); ZQ_BODY(export_png_body); ZQ_BODY(chart_info_body); ZQ_BODY(facet_body); ZQ_BODY(show_body); }
namespace zq::charts { ZQ_BODY(set_chart_kind_body); ZQ_BODY(set_chart_orientation_body); }
namespace zq::charts { ZQ_BODY(bench_pure_native_body); ZQ_BODY(bench_chart_value_body); }
namespace zq::charts { ZQ_BODY(show_chart_value_body); }

namespace zq::ml {
// Their rows sit in kMlRows, apart from each other, since a row's place there decides the order of
// adding, not the order of these declarations. cross_val_score takes cv, scoring and seed by
// keyword only, because a bare star precedes them in its signature. parallel_cv_cls needs folds
// from the caller and has no default for it, while cross_val_score falls back to cv=5.
ZQ_BODY(cross_val_score_body); ZQ_BODY(train_test_split_body); ZQ_BODY(parallel_cv_cls_body);
// Takes y_true before y_pred, the order that the other truth-and-prediction rows of kMlRows share.
// Swapping the two in one signature would break callers who pass by position, without any error at
// build time, since the signature is only text.
ZQ_BODY(accuracy_score_body);
// This and the three declarations after it share the plain two-argument signature, with no weights
// or averaging option. A new option needs both a change to the row's signature text and a body
// that reads it from the call; the compiler does not tie the two together.
ZQ_BODY(mean_squared_error_body);
ZQ_BODY(mean_absolute_error_body);
ZQ_BODY(r2_score_body);
ZQ_BODY(root_mean_squared_error_body);
// Has no average argument, unlike the three scores declared next. Its row offers only the truth
// and the prediction.
ZQ_BODY(classification_report_body);
// The signatures of f1_score, precision_score and recall_score all give average="weighted" as the
// default, and fbeta_score gives the same. Keep the four in step when one changes, so that
// fbeta_score with its default beta=1.0 is still called on the same terms as f1_score.
ZQ_BODY(f1_score_body);
ZQ_BODY(precision_score_body);
ZQ_BODY(recall_score_body);
ZQ_BODY(confusion_matrix_body);
// Registered as NoArgs with an empty signature. It is separate from the registry_register,
// registry_get and other registry_ rows, whose bodies are declared in the bookkeeping namespace
// above; only the word in the name is shared.
ZQ_BODY(ml_registry_body);
// From here on the declarations follow the second run of metric rows in kMlRows, which comes after
// the checkpoint and task functions and a group of encoder and transformer classes. The order here
// has no effect on what Python sees; the order of the rows does.
ZQ_BODY(balanced_accuracy_score_body);
ZQ_BODY(matthews_corrcoef_body);
ZQ_BODY(cohen_kappa_score_body);
ZQ_BODY(hamming_loss_body);
ZQ_BODY(zero_one_loss_body);
// Its signature selects the class with pos_label=1 and has no average argument, so it does not
// follow the calling pattern of f1_score. The other rows with pos_label are the curve and ranking
// scores further down.
ZQ_BODY(jaccard_score_body);
// Adds beta ahead of average in its signature. A call with a third positional value therefore sets
// beta here, but average in f1_score: the same position means different things in the two rows.
ZQ_BODY(fbeta_score_body);
// The second parameter is y_proba here and y_score in binary_log_loss, so a keyword call written
// for one does not fit the other. Both signatures give eps=1e-15 as the third parameter.
ZQ_BODY(log_loss_body);
ZQ_BODY(binary_log_loss_body);
// Takes y_score as binary_log_loss does, but has no eps in its signature.
ZQ_BODY(brier_score_loss_body);
// The second parameter is named pred_decision, a name no other row in this table uses. Renaming it
// to match its neighbours would break keyword callers.
ZQ_BODY(hinge_loss_body);
// roc_curve, roc_auc_score, precision_recall_curve and average_precision_score share one
// signature: y_true, y_score and pos_label=1. Data labelled with something other than 1 for the
// positive class needs pos_label passed to each of them, so a change of default has to be made in
// all four rows together.
ZQ_BODY(roc_curve_body);
ZQ_BODY(roc_auc_score_body);
ZQ_BODY(precision_recall_curve_body);
ZQ_BODY(average_precision_score_body);
// These return to the plain y_true and y_pred pair. Of the seven declarations from here to
// max_error, only mean_pinball_loss takes something more.
ZQ_BODY(median_absolute_error_body);
ZQ_BODY(mean_squared_log_error_body);
ZQ_BODY(root_mean_squared_log_error_body);
// The one row of this group with a third parameter, alpha=0.5. The default lives in the signature
// text of the row, so look there and not at this declaration for the value a caller sees.
ZQ_BODY(mean_pinball_loss_body);
ZQ_BODY(mean_absolute_percentage_error_body);
ZQ_BODY(explained_variance_score_body);
ZQ_BODY(max_error_body);
// The three scores from here take x and labels instead of a truth and a prediction: the data comes
// first and one labelling second. They cannot be swapped for the scores declared after them, which
// compare two labellings and get no data.
ZQ_BODY(silhouette_score_body);
ZQ_BODY(davies_bouldin_score_body);
ZQ_BODY(calinski_harabasz_score_body);
// The six scores from here to v_measure_score compare two labellings and name them labels_true and
// labels_pred, not y_true and y_pred. Keyword callers depend on that difference, so keep it when
// adding another score of this kind.
ZQ_BODY(adjusted_rand_score_body);
ZQ_BODY(normalized_mutual_info_score_body);
ZQ_BODY(fowlkes_mallows_score_body);
ZQ_BODY(homogeneity_score_body);
ZQ_BODY(completeness_score_body);
ZQ_BODY(v_measure_score_body);
}  // namespace zq::ml

namespace zq::lib {
// Every option of config is keyword-only and defaults to None, as the signature opens with a bare
// star. A new option can therefore be put anywhere in the list without shifting a positional
// caller, but it has to be added to the signature text as well as to the body.
ZQ_BODY(config_body);
// Undoing is split over three functions without arguments: this one, reset_theme and
// reset_global_background. Each has a body of its own, declared separately here.
ZQ_BODY(reset_config_body);
// Takes the theme's name as a required argument. Listing the names is the task of a separate row,
// themes, which takes nothing, so a bare call of theme is not a way to ask for them.
ZQ_BODY(theme_body);
ZQ_BODY(themes_body);
// Registered as reset_theme: the fn in this identifier is not part of the name that Python sees.
// Search the row table for the body, not for the identifier, when tracing a call.
ZQ_BODY(reset_theme_fn_body);
// The color argument is required here, whereas set_bg in the plot table gives color=None. This one
// gets no page at all; set_bg takes the html it works on as its first argument.
ZQ_BODY(set_global_background_body);
ZQ_BODY(reset_global_background_body);
// Requires its argument, so there is no toggle form: a caller has to say which state is wanted.
ZQ_BODY(set_auto_display_body);
// Registered with NoArgs, like themes and demos. To give one of these a parameter, change its
// convention as well as its signature; throughout these tables a NoArgs row goes with an empty
// parameter list.
ZQ_BODY(chart_variants_body);
// Both chart and variant are optional here, while demo requires chart and leaves only variant
// optional. The order of the two parameters is the same, so positional calls carry over from one
// to the other when a chart is given.
ZQ_BODY(params_body);
ZQ_BODY(demo_body);
ZQ_BODY(demos_body);
// Serves both build_grid and grid in kLastRows. The build_grid row of kPlotRows does not come
// here: it uses charts::facet_body and has other defaults, cols=2 against cols=3 and
// cell_height=520 against None, and calls the background bg instead of bg_color. Check which table
// a caller gets the name from before changing either.
ZQ_BODY(build_grid_body);
// This body and drift_body are the two declared in this block that kPlotRows uses; the rest of the
// block goes to kConfigRows and kLastRows. The plot rows can name them without a qualifier because
// the table is in the same zq::lib namespace. The signature gives threshold=2000.
ZQ_BODY(lttb_body);
// Both arguments are required, and the reference comes before the current data. The row stands
// among the last ones of kPlotRows, just ahead of lttb.
ZQ_BODY(drift_body);

namespace {

// The twelve configuration functions, added to `zavaroza` right after
// `__version__`.
constexpr FunctionRow kConfigRows[] = {
    {"set_global_background", Convention::FastCall, "(color)", set_global_background_body},
    {"reset_global_background", Convention::NoArgs, "()", reset_global_background_body},
    {"set_auto_display", Convention::FastCall, "(enabled)", set_auto_display_body},
    {"theme", Convention::FastCall, "(name)", theme_body},
    {"reset_theme", Convention::NoArgs, "()", reset_theme_fn_body},
    {"themes", Convention::NoArgs, "()", themes_body},
    {"chart_variants", Convention::NoArgs, "()", chart_variants_body},
    {"demo", Convention::FastCall, "(chart, variant=None)", demo_body},
    {"demos", Convention::NoArgs, "()", demos_body},
    {"params", Convention::FastCall, "(chart=None, variant=None)", params_body},
    {"config", Convention::FastCall, "(*, font=None, font_size=None, title_size=None, border_radius=None, opacity=None, responsive=None, animation=None, animation_duration=None, crosshair=None, zoom=None, tooltip=None, locale=None, thousands_sep=None, margin=None, export_button=None, palette=None, background=None, gridlines=None, text_auto=None, text_position=None, text_angle=None, text_font_size=None, text_font_color=None, uniform_text_min_size=None, uniform_text_mode=None, bar_corner_radius=None)", config_body},
    {"reset_config", Convention::NoArgs, "()", reset_config_body},
};

// A chart builder's row: its name, signature and nothing-to-draw words come
// from its family's descriptor, its body is the family's command under the
// shared builder call path.
template <const plot::ChartBuilder& Builder, auto Page, charts::MissingRule DrawsMissing = nullptr,
          charts::ViewDraws Draws = nullptr>
FunctionRow chart_row() {
  // Page, Builder and the two rules are template arguments, so each row gets its own instantiation
  // of the shared call path and nothing is looked up per call. Mind the order: Builder comes first
  // in chart_row but second in charts::builder. A row that needs only Draws must still pass
  // nullptr for DrawsMissing, as build_bar_chart does; the histogram rows pass only DrawsMissing,
  // the line row passes both and the heatmap row neither. The convention is TupleDict for all rows
  // made here, unlike the FastCall rows written out by hand.
  return {Builder.name, Convention::TupleDict, Builder.signature, charts::builder<Page, Builder, DrawsMissing, Draws>};
}

// The plot module's function table (98 functions), with the four classes it
// carries at their fixed places. The rows of the chart builders and `plot`
// read their families' descriptors, so the table is filled when the library
// loads, before any module is made.
const FunctionRow kPlotRows[] = {
    {"set_bg", Convention::FastCall, "(html, color=None)", charts::set_bg_body},
    {"show_chart_value", Convention::FastCall, "(chart_json)", charts::show_chart_value_body},
    {"bench_chart_value", Convention::FastCall, "(chart_json)", charts::bench_chart_value_body},
    {"set_chart_kind", Convention::FastCall, "(kind)", charts::set_chart_kind_body},
    {"set_chart_orientation", Convention::FastCall, "(vertical)", charts::set_chart_orientation_body},
    {"bench_pure_native", Convention::FastCall, "(n=2000)", charts::bench_pure_native_body},
    chart_row<plot::kBuildHtmlChart, &charts::html_chart_page>(),
    chart_row<plot::kBuildBarChart, &charts::bar_chart_page, nullptr, &charts::draws_bar_view>(),
    chart_row<plot::kBuildBar, &charts::bar_page, nullptr, &charts::draws_bar_style_view>(),
    chart_row<plot::kBuildHbar, &charts::hbar_page, nullptr, &charts::draws_bar_view>(),
    chart_row<plot::kBuildLineChart, &charts::line_chart_page, nullptr, &charts::draws_margin_view>(),
    chart_row<plot::kBuildLine, &charts::line_page, &charts::line_draws_gaps, &charts::draws_line_view>(),
    chart_row<plot::kBuildDbscanChart, &charts::dbscan_chart_page>(),
    chart_row<plot::kBuildDbscanChart3d, &charts::dbscan3d_chart_page>(),
    chart_row<plot::kBuildKmeansChart, &charts::kmeans_chart_page>(),
    chart_row<plot::kBuildScatterChart, &charts::scatter_chart_page, nullptr, &charts::draws_scatter_view>(),
    chart_row<plot::kBuildHistogram, &charts::histogram_page, &charts::leaves_missing_out>(),
    chart_row<plot::kBuildHistogramOverlay, &charts::histogram_overlay_page, &charts::leaves_missing_out>(),
    chart_row<plot::kBuildGroupedBar, &charts::grouped_bar_page, nullptr, &charts::draws_series_view>(),
    chart_row<plot::kBuildStackedBar, &charts::stacked_bar_page, nullptr, &charts::draws_series_view>(),
    chart_row<plot::kBuildHeatmap, &charts::heatmap_page>(),
    chart_row<plot::kBuildPieChart, &charts::pie_chart_page, nullptr, &charts::draws_pie_order>(),
    chart_row<plot::kBuildPie, &charts::pie_page, nullptr, &charts::draws_pie_view>(),
    chart_row<plot::kBuildDonutChart, &charts::donut_chart_page, nullptr, &charts::draws_pie_order>(),
    chart_row<plot::kBuildBoxplot, &charts::boxplot_page, &charts::leaves_missing_out>(),
    chart_row<plot::kBuildViolin, &charts::violin_page, &charts::leaves_missing_out>(),
    chart_row<plot::kBuildSlope, &charts::slope_page>(),
    chart_row<plot::kBuildSunburst, &charts::sunburst_page>(),
    chart_row<plot::kBuildFunnel, &charts::funnel_page>(),
    chart_row<plot::kBuildTreemap, &charts::treemap_page>(),
    chart_row<plot::kBuildMultilineChart, &charts::multiline_chart_page, nullptr, &charts::draws_margin_view>(),
    chart_row<plot::kBuildAreaChart, &charts::area_chart_page, nullptr, &charts::draws_margin_view>(),
    chart_row<plot::kBuildWaterfall, &charts::waterfall_page, nullptr, &charts::draws_whole_view>(),
    chart_row<plot::kBuildBullet, &charts::bullet_page>(),
    chart_row<plot::kBuildBubbleMap, &charts::bubble_map_page>(),
    chart_row<plot::kBuildChoropleth, &charts::choropleth_page>(),
    chart_row<plot::kBuildScatter3dChart, &charts::scatter3d_chart_page>(),
    chart_row<plot::kBuildBar3dChart, &charts::bar3d_chart_page>(),
    chart_row<plot::kBuildLine3dChart, &charts::line3d_chart_page>(),
    chart_row<plot::kBuildRadarChart, &charts::radar_chart_page>(),
    chart_row<plot::kBuildRadar3dChart, &charts::radar3d_chart_page>(),
    chart_row<plot::kBuildLollipopChart, &charts::lollipop_chart_page, nullptr, &charts::draws_margin_view>(),
    chart_row<plot::kBuildLollipop3dChart, &charts::lollipop3d_chart_page>(),
    chart_row<plot::kBuildKdeChart, &charts::kde_chart_page>(),
    chart_row<plot::kBuildKde3dChart, &charts::kde3d_chart_page>(),
    chart_row<plot::kBuildRidgelineChart, &charts::ridgeline_chart_page>(),
    chart_row<plot::kBuildRidgeline3dChart, &charts::ridgeline3d_chart_page>(),
    chart_row<plot::kBuildBubble3dChart, &charts::bubble3d_chart_page>(),
    chart_row<plot::kBuildPie3dChart, &charts::pie3d_chart_page>(),
    chart_row<plot::kBuildViolin3dChart, &charts::violin3d_chart_page>(),
    chart_row<plot::kBuildHeatmap3dChart, &charts::heatmap3d_chart_page>(),
    chart_row<plot::kBuildCandlestick3dChart, &charts::candlestick3d_chart_page>(),
    chart_row<plot::kBuildDumbbell3dChart, &charts::dumbbell3d_chart_page>(),
    chart_row<plot::kBuildFunnel3dChart, &charts::funnel3d_chart_page>(),
    chart_row<plot::kBuildSunburst3dChart, &charts::sunburst3d_chart_page>(),
    chart_row<plot::kBuildStackedBar3dChart, &charts::stacked_bar3d_chart_page>(),
    chart_row<plot::kBuildGlobe3dChart, &charts::globe3d_page>(),
    chart_row<plot::kBuildWordcloud, &charts::wordcloud_page>(),
    chart_row<plot::kBuildCandlestick, &charts::candlestick_page>(),
    chart_row<plot::kBuildDumbbell, &charts::dumbbell_page, nullptr, &charts::draws_margin_view>(),
    chart_row<plot::kBuildBubble, &charts::bubble_page, nullptr, &charts::draws_margin_view>(),
    chart_row<plot::kBuildGauge, &charts::gauge_page>(),
    chart_row<plot::kBuildParallel, &charts::parallel_page>(),
    {"build_grid", Convention::FastCall, "(charts, cols=2, gap=16, bg=None, cell_height=520)", charts::facet_body},
    {"build_slideshow", Convention::FastCall, "(charts, interval_ms=2500, title=\"\", width=900, height=520)", charts::build_slideshow_body},
    {"ml_dbscan_fit_predict", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_dbscan_fit_predict_impl>},
    {"ml_kmeans_fit_predict", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_kmeans_fit_predict_impl>},
    {"ml_linear_regression", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_linear_regression_impl>},
    {"ml_ridge", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_ridge_impl>},
    {"ml_lasso", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_lasso_impl>},
    {"ml_elastic_net", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_elastic_net_impl>},
    {"ml_logistic_regression", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_logistic_regression_impl>},
    {"ml_decision_tree_classifier", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_decision_tree_classifier_impl>},
    {"ml_decision_tree_regressor", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_decision_tree_regressor_impl>},
    {"ml_random_forest_classifier", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_random_forest_classifier_impl>},
    {"ml_random_forest_regressor", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_random_forest_regressor_impl>},
    {"ml_gradient_boosting_classifier", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_gradient_boosting_classifier_impl>},
    {"ml_gradient_boosting_regressor", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_gradient_boosting_regressor_impl>},
    {"ml_knn_classifier", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_knn_classifier_impl>},
    {"ml_knn_regressor", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_knn_regressor_impl>},
    {"ml_metric_score", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_metric_score_impl>},
    {"ml_metric_curve", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_metric_curve_impl>},
    {"ml_fit_transform", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_fit_transform_impl>},
    {"ml_kfold_split", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_kfold_split_impl>},
    {"ml_isolation_forest", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_isolation_forest_impl>},
    {"ml_permutation_importance", Convention::FastCall, "(input)", charts::ml_command<&charts::ml_permutation_importance_impl>},
    {"DBSCAN", Convention::Class, "", nullptr},
    {"KMeans", Convention::Class, "", nullptr},
    {"build_hover_json", Convention::FastCall, "(labels, images=None, descriptions=None)", charts::build_hover_json_body},
    {plot::kPlotFunction.name, Convention::FastCall, plot::kPlotFunction.signature, charts::plot_body},
    {"savefig", Convention::FastCall, "(chart, path)", charts::savefig_body},
    {"export_svg", Convention::FastCall, "(chart)", charts::export_svg_body},
    {"export_data_url", Convention::FastCall, "(chart)", charts::export_data_url_body},
    {"export_png", Convention::FastCall, "(chart, path)", charts::export_png_body},
    {"chart_info", Convention::FastCall, "(chart)", charts::chart_info_body},
    {"LiveStream", Convention::Class, "", nullptr},
    {"facet", Convention::FastCall, "(charts, cols=2, gap=16, bg=None, cell_height=520)", charts::facet_body},
    {"drift", Convention::FastCall, "(reference, current)", drift_body},
    {"lttb", Convention::FastCall, "(input, threshold=2000)", lttb_body},
    {"show", Convention::FastCall, "(chart)", charts::show_body},
    {"auto_classify", Convention::FastCall, "(x, y, models=None)", charts::auto_classify_body},
    {"Pipeline", Convention::Class, "", nullptr},
};

// What `add_ml_members` adds to either module: 45 classes and 70 functions.
constexpr FunctionRow kMlRows[] = {
    {"LinearRegression", Convention::Class, "", nullptr},
    {"Ridge", Convention::Class, "", nullptr},
    {"Lasso", Convention::Class, "", nullptr},
    {"ElasticNet", Convention::Class, "", nullptr},
    {"SGDRegressor", Convention::Class, "", nullptr},
    {"DecisionTreeRegressor", Convention::Class, "", nullptr},
    {"RandomForestRegressor", Convention::Class, "", nullptr},
    {"GradientBoostingRegressor", Convention::Class, "", nullptr},
    {"AdaBoostRegressor", Convention::Class, "", nullptr},
    {"KNeighborsRegressor", Convention::Class, "", nullptr},
    {"LinearSVR", Convention::Class, "", nullptr},
    {"LogisticRegression", Convention::Class, "", nullptr},
    {"SGDClassifier", Convention::Class, "", nullptr},
    {"DecisionTreeClassifier", Convention::Class, "", nullptr},
    {"RandomForestClassifier", Convention::Class, "", nullptr},
    {"GradientBoostingClassifier", Convention::Class, "", nullptr},
    {"AdaBoostClassifier", Convention::Class, "", nullptr},
    {"KNeighborsClassifier", Convention::Class, "", nullptr},
    {"NearestCentroid", Convention::Class, "", nullptr},
    {"GaussianNB", Convention::Class, "", nullptr},
    {"MultinomialNB", Convention::Class, "", nullptr},
    {"BernoulliNB", Convention::Class, "", nullptr},
    {"LinearSVC", Convention::Class, "", nullptr},
    {"RidgeClassifier", Convention::Class, "", nullptr},
    {"StandardScaler", Convention::Class, "", nullptr},
    {"MinMaxScaler", Convention::Class, "", nullptr},
    {"RobustScaler", Convention::Class, "", nullptr},
    {"MaxAbsScaler", Convention::Class, "", nullptr},
    {"Normalizer", Convention::Class, "", nullptr},
    {"LabelEncoder", Convention::Class, "", nullptr},
    {"PCA", Convention::Class, "", nullptr},
    {"TruncatedSVD", Convention::Class, "", nullptr},
    {"StratifiedKFold", Convention::Class, "", nullptr},
    {"GridSearchCV", Convention::Class, "", nullptr},
    {"RandomizedSearchCV", Convention::Class, "", nullptr},
    {"HalvingGridSearchCV", Convention::Class, "", nullptr},
    {"HalvingRandomSearchCV", Convention::Class, "", nullptr},
    {"accuracy_score", Convention::FastCall, "(y_true, y_pred)", ml::accuracy_score_body},
    {"mean_squared_error", Convention::FastCall, "(y_true, y_pred)", ml::mean_squared_error_body},
    {"mean_absolute_error", Convention::FastCall, "(y_true, y_pred)", ml::mean_absolute_error_body},
    {"r2_score", Convention::FastCall, "(y_true, y_pred)", ml::r2_score_body},
    {"root_mean_squared_error", Convention::FastCall, "(y_true, y_pred)", ml::root_mean_squared_error_body},
    {"cross_val_score", Convention::FastCall, "(estimator, x, y, *, cv=5, scoring=\"auto\", seed=42)", ml::cross_val_score_body},
    {"classification_report", Convention::FastCall, "(y_true, y_pred)", ml::classification_report_body},
    {"f1_score", Convention::FastCall, "(y_true, y_pred, average=\"weighted\")", ml::f1_score_body},
    {"precision_score", Convention::FastCall, "(y_true, y_pred, average=\"weighted\")", ml::precision_score_body},
    {"recall_score", Convention::FastCall, "(y_true, y_pred, average=\"weighted\")", ml::recall_score_body},
    {"confusion_matrix", Convention::FastCall, "(y_true, y_pred)", ml::confusion_matrix_body},
    {"train_test_split", Convention::FastCall, "(x, y, test_size=0.2, random_state=42)", ml::train_test_split_body},
    {"ml_registry", Convention::NoArgs, "()", ml::ml_registry_body},
    {"parallel_cv_cls", Convention::FastCall, "(x, y, folds, c=1.0, max_iter=1000, tol=1e-4, fit_intercept=True, task_id=None)", ml::parallel_cv_cls_body},
    {"ml_checkpoint_clear", Convention::FastCall, "(id)", bookkeeping::ml_checkpoint_clear_body},
    {"ml_checkpoint_list", Convention::NoArgs, "()", bookkeeping::ml_checkpoint_list_body},
    {"task_new", Convention::FastCall, "(task_type)", bookkeeping::task_new_body},
    {"task_info", Convention::FastCall, "(task_id)", bookkeeping::task_info_body},
    {"task_list", Convention::NoArgs, "()", bookkeeping::task_list_body},
    {"task_delete", Convention::FastCall, "(task_id)", bookkeeping::task_delete_body},
    {"task_dir", Convention::NoArgs, "()", bookkeeping::task_dir_body},
    {"task_cleanup", Convention::FastCall, "(max_age_hours=24)", bookkeeping::task_cleanup_body},
    {"OneHotEncoder", Convention::Class, "", nullptr},
    {"OrdinalEncoder", Convention::Class, "", nullptr},
    {"SimpleImputer", Convention::Class, "", nullptr},
    {"PolynomialFeatures", Convention::Class, "", nullptr},
    {"KBinsDiscretizer", Convention::Class, "", nullptr},
    {"PowerTransformer", Convention::Class, "", nullptr},
    {"QuantileTransformer", Convention::Class, "", nullptr},
    {"balanced_accuracy_score", Convention::FastCall, "(y_true, y_pred)", ml::balanced_accuracy_score_body},
    {"matthews_corrcoef", Convention::FastCall, "(y_true, y_pred)", ml::matthews_corrcoef_body},
    {"cohen_kappa_score", Convention::FastCall, "(y_true, y_pred)", ml::cohen_kappa_score_body},
    {"hamming_loss", Convention::FastCall, "(y_true, y_pred)", ml::hamming_loss_body},
    {"zero_one_loss", Convention::FastCall, "(y_true, y_pred)", ml::zero_one_loss_body},
    {"jaccard_score", Convention::FastCall, "(y_true, y_pred, pos_label=1)", ml::jaccard_score_body},
    {"fbeta_score", Convention::FastCall, "(y_true, y_pred, beta=1.0, average=\"weighted\")", ml::fbeta_score_body},
    {"log_loss", Convention::FastCall, "(y_true, y_proba, eps=1e-15)", ml::log_loss_body},
    {"binary_log_loss", Convention::FastCall, "(y_true, y_score, eps=1e-15)", ml::binary_log_loss_body},
    {"brier_score_loss", Convention::FastCall, "(y_true, y_score)", ml::brier_score_loss_body},
    {"hinge_loss", Convention::FastCall, "(y_true, pred_decision)", ml::hinge_loss_body},
    {"roc_curve", Convention::FastCall, "(y_true, y_score, pos_label=1)", ml::roc_curve_body},
    {"roc_auc_score", Convention::FastCall, "(y_true, y_score, pos_label=1)", ml::roc_auc_score_body},
    {"precision_recall_curve", Convention::FastCall, "(y_true, y_score, pos_label=1)", ml::precision_recall_curve_body},
    {"average_precision_score", Convention::FastCall, "(y_true, y_score, pos_label=1)", ml::average_precision_score_body},
    {"median_absolute_error", Convention::FastCall, "(y_true, y_pred)", ml::median_absolute_error_body},
    {"mean_squared_log_error", Convention::FastCall, "(y_true, y_pred)", ml::mean_squared_log_error_body},
    {"root_mean_squared_log_error", Convention::FastCall, "(y_true, y_pred)", ml::root_mean_squared_log_error_body},
    {"mean_pinball_loss", Convention::FastCall, "(y_true, y_pred, alpha=0.5)", ml::mean_pinball_loss_body},
    {"mean_absolute_percentage_error", Convention::FastCall, "(y_true, y_pred)", ml::mean_absolute_percentage_error_body},
    {"explained_variance_score", Convention::FastCall, "(y_true, y_pred)", ml::explained_variance_score_body},
    {"max_error", Convention::FastCall, "(y_true, y_pred)", ml::max_error_body},
    {"silhouette_score", Convention::FastCall, "(x, labels)", ml::silhouette_score_body},
    {"davies_bouldin_score", Convention::FastCall, "(x, labels)", ml::davies_bouldin_score_body},
    {"calinski_harabasz_score", Convention::FastCall, "(x, labels)", ml::calinski_harabasz_score_body},
    {"adjusted_rand_score", Convention::FastCall, "(labels_true, labels_pred)", ml::adjusted_rand_score_body},
    {"normalized_mutual_info_score", Convention::FastCall, "(labels_true, labels_pred)", ml::normalized_mutual_info_score_body},
    {"fowlkes_mallows_score", Convention::FastCall, "(labels_true, labels_pred)", ml::fowlkes_mallows_score_body},
    {"homogeneity_score", Convention::FastCall, "(labels_true, labels_pred)", ml::homogeneity_score_body},
    {"completeness_score", Convention::FastCall, "(labels_true, labels_pred)", ml::completeness_score_body},
    {"v_measure_score", Convention::FastCall, "(labels_true, labels_pred)", ml::v_measure_score_body},
    {"registry_register", Convention::FastCall, "(name, kind, payload, params=None, metrics=None, tags=None)", bookkeeping::registry_register_body},
    {"registry_get", Convention::FastCall, "(name, version=None)", bookkeeping::registry_get_body},
    {"registry_list", Convention::NoArgs, "()", bookkeeping::registry_list_body},
    {"registry_delete", Convention::FastCall, "(name, version=None)", bookkeeping::registry_delete_body},
    {"registry_clear", Convention::NoArgs, "()", bookkeeping::registry_clear_body},
    {"registry_promote", Convention::FastCall, "(name, version, tag)", bookkeeping::registry_promote_body},
    {"registry_by_tag", Convention::FastCall, "(name, tag)", bookkeeping::registry_by_tag_body},
    {"registry_dir", Convention::NoArgs, "()", bookkeeping::registry_dir_body},
    {"export_powerbi", Convention::FastCall, "(name, table, x, y=None, y_pred=None)", bookkeeping::export_powerbi_body},
    {"export_tableau_tds", Convention::FastCall, "(name, x, y=None, y_pred=None)", bookkeeping::export_tableau_tds_body},
    {"export_tableau_csv", Convention::FastCall, "(name, x, y=None, y_pred=None)", bookkeeping::export_tableau_csv_body},
    {"gpu_devices", Convention::NoArgs, "()", bookkeeping::gpu_devices_body},
    {"gpu_set_backend", Convention::FastCall, "(backend=None)", bookkeeping::gpu_set_backend_body},
    {"gpu_active_backend", Convention::NoArgs, "()", bookkeeping::gpu_active_backend_body},
    {"cloud_plan", Convention::FastCall, "(n_rows, n_cols, mem_budget_mb=2048)", bookkeeping::cloud_plan_body},
    {"cloud_resources", Convention::NoArgs, "()", bookkeeping::cloud_resources_body},
    {"cloud_count_rows", Convention::FastCall, "(path, chunk_rows=100000, has_header=True, delimiter=\",\")", bookkeeping::cloud_count_rows_body},
    {"WorkerPool", Convention::Class, "", nullptr},
};

// Added last to `zavaroza`; `build_grid` and `grid` replace earlier names.
constexpr FunctionRow kLastRows[] = {
    {"build_grid", Convention::FastCall, "(charts, cols=3, gap=16, bg_color=\"#0a0f1c\", title=\"\", cell_height=None)", build_grid_body},
    {"grid", Convention::FastCall, "(charts, cols=3, gap=16, bg_color=\"#0a0f1c\", title=\"\", cell_height=None)", build_grid_body},
    {"build_sysmon", Convention::FastCall, "(bg_color=\"#0a0f1c\", update_interval_ms=2000)", sysmon_body},
    {"sysmon", Convention::FastCall, "(bg_color=\"#0a0f1c\", update_interval_ms=2000)", sysmon_body},
    {"telemetry_consent", Convention::FastCall, "(enabled)", telemetry_consent_body},
    {"telemetry_path_fn", Convention::NoArgs, "()", telemetry_path_fn_body},
    {"get_metrics", Convention::NoArgs, "()", get_metrics_body},
    {"push_telemetry", Convention::FastCall, "(endpoint, token)", push_telemetry_body},
};

// Extra names for the plot functions. No target is itself an alias, so one lookup resolves each
// entry and the order of the rows does not matter for that. Similar names can lead to different
// builders: pie goes to build_pie but pie_chart to build_pie_chart, and kpi_donut goes to
// build_pie while donut goes to build_donut_chart. line_chart goes to build_line, not to the line
// chart builder. The target is plain text that the compiler does not check, so renaming a function
// means searching this table too.
constexpr AliasRow kAliasRows[] = {
    {"bar", "build_bar"},
    {"bar_chart", "build_bar_chart"},
    {"bars", "build_bar"},
    {"bar_unified", "build_bar"},
    {"bars_unified", "build_bar"},
    {"bar_family", "build_bar"},
    {"hbar", "build_hbar"},
    {"barh", "build_hbar"},
    {"horizontal_bar", "build_hbar"},
    {"line", "build_line"},
    {"line_chart", "build_line"},
    {"line_unified", "build_line"},
    {"lines_unified", "build_line"},
    {"line_family", "build_line"},
    {"lines_family", "build_line"},
    {"scatter", "build_scatter_chart"},
    {"scatter_chart", "build_scatter_chart"},
    {"scatter_family", "build_scatter_chart"},
    {"scatter_unified", "build_scatter_chart"},
    {"scatters", "build_scatter_chart"},
    {"hist", "build_histogram"},
    {"histogram", "build_histogram"},
    {"histograms", "build_histogram"},
    {"histogram_family", "build_histogram"},
    {"histogram_unified", "build_histogram"},
    {"pie", "build_pie"},
    {"pie_chart", "build_pie_chart"},
    {"pie_unified", "build_pie"},
    {"pie_family", "build_pie"},
    {"pies", "build_pie"},
    {"semi_pie", "build_pie"},
    {"half_pie", "build_pie"},
    {"kpi_pie", "build_pie"},
    {"kpi_donut", "build_pie"},
    {"nested_pie", "build_pie"},
    {"concentric_pie", "build_pie"},
    {"pattern_pie", "build_pie"},
    {"donut", "build_donut_chart"},
    {"donut_chart", "build_donut_chart"},
    {"heatmap", "build_heatmap"},
    {"heatmaps", "build_heatmap"},
    {"heatmap_family", "build_heatmap"},
    {"heatmap_unified", "build_heatmap"},
    {"boxplot", "build_boxplot"},
    {"box_plot", "build_boxplot"},
    {"violin", "build_violin"},
    {"violins", "build_violin"},
    {"violin_chart", "build_violin"},
    {"violin_family", "build_violin"},
    {"violin_unified", "build_violin"},
    {"radar", "build_radar_chart"},
    {"radar_chart", "build_radar_chart"},
    {"lollipop", "build_lollipop_chart"},
    {"kde", "build_kde_chart"},
    {"ridgeline", "build_ridgeline_chart"},
    {"bubble", "build_bubble"},
    {"bubble_family", "build_bubble"},
    {"bubble_unified", "build_bubble"},
    {"bubbles", "build_bubble"},
    {"candlestick", "build_candlestick"},
    {"dumbbell", "build_dumbbell"},
    {"funnel", "build_funnel"},
    {"waterfall", "build_waterfall"},
    {"treemap", "build_treemap"},
    {"sunburst", "build_sunburst"},
    {"gauge", "build_gauge"},
    {"parallel", "build_parallel"},
    {"grouped_bar", "build_grouped_bar"},
    {"stacked_bar", "build_stacked_bar"},
    {"slope", "build_slope"},
    {"bullet", "build_bullet"},
    {"area", "build_area_chart"},
    {"area_chart", "build_area_chart"},
    {"multiline", "build_multiline_chart"},
    {"bubble_map", "build_bubble_map"},
    {"choropleth", "build_choropleth"},
    {"wordcloud", "build_wordcloud"},
    {"word_cloud", "build_wordcloud"},
    {"wordCloud", "build_wordcloud"},
    {"tag_cloud", "build_wordcloud"},
    {"tagcloud", "build_wordcloud"},
    {"cloud", "build_wordcloud"},
    {"token_cloud", "build_wordcloud"},
    {"text_cloud", "build_wordcloud"},
    {"kmeans", "build_kmeans_chart"},
    {"kmeans_chart", "build_kmeans_chart"},
    {"dbscan", "build_dbscan_chart"},
    {"scatter3d", "build_scatter3d_chart"},
    {"bar3d", "build_bar3d_chart"},
    {"line3d", "build_line3d_chart"},
    {"radar3d", "build_radar3d_chart"},
    {"lollipop3d", "build_lollipop3d_chart"},
    {"kde3d", "build_kde3d_chart"},
    {"ridgeline3d", "build_ridgeline3d_chart"},
    {"bubble3d", "build_bubble3d_chart"},
    {"pie3d", "build_pie3d_chart"},
    {"violin3d", "build_violin3d_chart"},
    {"heatmap3d", "build_heatmap3d_chart"},
    {"candlestick3d", "build_candlestick3d_chart"},
    {"dumbbell3d", "build_dumbbell3d_chart"},
    {"funnel3d", "build_funnel3d_chart"},
    {"sunburst3d", "build_sunburst3d_chart"},
    {"stacked_bar3d", "build_stacked_bar3d_chart"},
    {"globe3d", "build_globe3d_chart"},
    {"dbscan3d", "build_dbscan_chart_3d"},
    {"grid", "build_grid"},
    {"save", "savefig"},
    {"save_fig", "savefig"},
};

// A table object has to be a constant with static storage, because it is handed to py::method_defs
// as a template argument below. That also gives each table its own instantiation. It refers to the
// rows above, so a row added there needs no change here.
constexpr py::EntryTable kConfigTable{nullptr, py::CauseRule::KeepOriginalCause, kConfigRows};
// kPlotRows is const but not constexpr, since its chart rows come from a function that runs at
// load. This object can still be constexpr because it needs only the place and length of the
// array, not the rows' contents. Code that tries to read a plot row at compile time will not
// build.
constexpr py::EntryTable kPlotTable{nullptr, py::CauseRule::KeepOriginalCause, kPlotRows};
// The one table with ChainOriginal; the other three use KeepOriginalCause. The rule belongs to the
// table and not to the row, so moving a function between kMlRows and another table also changes
// the cause rule it runs under.
constexpr py::EntryTable kMlTable{nullptr, py::CauseRule::ChainOriginal, kMlRows};
// Kept apart from the config table although both go to the same module, because these rows have to
// be added after the others to replace earlier names. Merging the two would lose that order.
constexpr py::EntryTable kLastTable{nullptr, py::CauseRule::KeepOriginalCause, kLastRows};

}  // namespace

// Rows and definitions must come from the same table: there is one definition per row, so a reader
// may walk both with one index. Pairing the rows of one table with the definitions of another
// would compile and give names the wrong entries. The result only points at static data, so it can
// be copied freely and the caller frees nothing.
MemberTable config_functions() { return {kConfigRows, py::method_defs<kConfigTable>()}; }
// Must not be called from another file's static initialiser, because the rows are themselves
// filled during loading and the order between files is not fixed. Once the library has loaded, the
// call is fine at any time.
MemberTable plot_functions() { return {kPlotRows, py::method_defs<kPlotTable>()}; }
// The same rows and the same definitions array go to whichever module asks, as the array belongs
// to the table and not to a module. Class rows have a nullptr body and the Class convention, so a
// reader of the rows has to look at the convention before treating one as a function.
MemberTable ml_members() { return {kMlRows, py::method_defs<kMlTable>()}; }
// Has to be added after the other tables of its module. With an earlier place, a later table that
// carries the same name would win, and build_grid would keep the wrong defaults.
MemberTable last_functions() { return {kLastRows, py::method_defs<kLastTable>()}; }
// Returns bare name pairs without definitions, since an alias has no body of its own. The targets
// have to be in the module before the aliases can be resolved, so apply these after
// plot_functions. The alias grid leads to the plot module's build_grid, while the grid of
// kLastRows is a function row of its own.
std::span<const AliasRow> plot_aliases() { return kAliasRows; }

}  // namespace zq::lib
