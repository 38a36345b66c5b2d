// The builder call path shared by every chart builder: timer, options record
// (filled directly, or read from the options text), family command, global
// configuration, Chart, usage event.
#include <chrono>

#include "bindings/commands/charts/builder_entry_py.hpp"
#include "bindings/commands/charts/builder_inputs_py.hpp"
#include "bindings/commands/charts/chart_record_py.hpp"
#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/kwargs_py.hpp"
#include "bindings/commands/charts/missing_numbers_py.hpp"
#include "bindings/commands/charts/table_for_one_series_py.hpp"
#include "bindings/python/lone_surrogates.hpp"
#include "html/escape.hpp"
#include "lib/chart.hpp"
#include "lib/chart_drawing.hpp"
#include "lib/global_config.hpp"
#include "lib/notebook_display.hpp"
#include "plot/chart_methods/legend.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "telemetry/usage_event.hpp"

namespace zq::charts {

namespace {

// Background colours go into the page's CSS: a text that could end the rule
// or the style element is refused here rather than dropped by the page.
// Texts UTF-8 cannot hold are refused before any is read, naming where they
// stand: the labels, the values and every keyword.
void check_texts(const BuilderArgs& args, const BuilderArgs* given) {
  auto changed = [&](PyObject* now, PyObject* before) { return given == nullptr || now != before; };
  if (changed(args.labels, given ? given->labels : nullptr)) py::refuse_lone_surrogates("labels", args.labels);
  if (changed(args.values, given ? given->values : nullptr)) py::refuse_lone_surrogates("values", args.values);
  if (!args.kwargs || !PyDict_Check(args.kwargs) || !changed(args.kwargs, given ? given->kwargs : nullptr)) return;
  Py_ssize_t pos = 0;
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  while (PyDict_Next(args.kwargs, &pos, &key, &value)) {
    if (!PyUnicode_Check(key)) continue;
    const char* name = PyUnicode_AsUTF8(key);
    if (name == nullptr) throw py::ErrorAlreadySet{};
    py::refuse_lone_surrogates(name, value);
  }
}

void check_css_keywords(PyObject* kwargs) {
  if (!kwargs) return;
  for (const char* key : {"background", "bg_color"}) {
    PyObject* v = PyDict_GetItemString(kwargs, key);
    if (!v || !PyUnicode_Check(v)) continue;
    if (!html::css_value_is_safe(py::to_text(v)))
      py::raise_value_error(std::string("argument '") + key +
                            "': a CSS value may not contain '<', '>', '{', '}' or ';'");
  }
}

// A builder's chart as the builder drew it: the family command, the options
// it drew from and the settings of the build, so that the page can be drawn
// again under another view, as the settings were then.
class BuilderRecipe final : public lib::ChartRecipe {
 public:
  BuilderRecipe(BuilderCommand command, All options, lib::ChartSettings settings, ViewDraws draws)
      : command_(command), options_(std::move(options)), settings_(std::move(settings)), draws_(draws) {}

  std::string draw(const ChartView& view) const override {
    // The commands read the global palette and background as they did at
    // the build; the options are the build's with this view (the view is
    // set for the call only: calls come one at a time, under the
    // interpreter lock).
    const lib::SettingsScope settings(settings_);
    struct ViewFor {
      All& o;
      ViewFor(All& options, const ChartView& v) : o(options) { o.view = v; }
      ~ViewFor() { o.view = ChartView{}; }
    } view_for(options_, view);
    OptionsDiagnostics diag;
    diag.nulls_as_missing = true;
    html::PageText page;
    {
      CommandDiagnosticsScope scope(diag);
      const plot::PageBackgroundScope background(page_background_colour(options_));
      page = command_(options_);
    }
    return drawn_page(std::move(page).join(), options_, settings_);
  }

  // What the page scripts of the build would draw at load, drawn by the
  // writer: the legend at its position, the settings' value labels and
  // rounded corners (the settings' other blocks as they always are).
  static std::string drawn_page(std::string page, const All& options, const lib::ChartSettings& settings) {
    if (options.style.legend_position) page = plot::draw_legend(page, plot::legend_side_word(*options.style.legend_position));
    return lib::apply_chart_settings(std::move(page), settings, true);
  }
  static bool draws_at_build(const All& options, const lib::ChartSettings& settings) {
    return options.style.legend_position || settings.value_labels() || settings.bar_corner_radius;
  }
  bool draws(lib::ViewChange change) const override {
    return draws_ != nullptr && (draws_(options_) & static_cast<uint8_t>(change)) != 0;
  }
  bool drew_value_labels() const override { return settings_.value_labels(); }
  bool drew_corner_radius() const override { return settings_.bar_corner_radius.has_value(); }
  bool drew_legend() const override { return options_.style.legend_position.has_value(); }

 private:
  BuilderCommand command_;
  mutable All options_;
  lib::ChartSettings settings_;
  ViewDraws draws_;
};

}  // namespace

PyObject* run_builder(const BuilderArgs& given, BuilderCommand command, std::string_view needs,
                      MissingRule draws_missing, ViewDraws view_draws) {
  const auto start = std::chrono::steady_clock::now();
  check_css_keywords(given.kwargs);
  check_texts(given, nullptr);
  // What the user handed over, read into plain forms (or refused) first.
  ChartRecordReader reader(given.title);
  const BuilderInputs inputs(given, reader);
  const BuilderArgs& args = inputs.args();
  check_texts(args, &given);  // what a container gave up as texts
  html::PageText page;
  std::optional<All> drawn_from;  // the options the page was drawn from
  {
    std::optional<All> record = reader.finish(args.labels, args.values, args.theme, args.kwargs);
    // Plain values fill the record directly: the page is the one their text
    // would give, without writing and re-reading every number.
    const std::string options =
        record ? std::string() : kwargs_to_chart_config(args.title, args.labels, args.values, args.theme, args.kwargs);
    OptionsDiagnostics diag;
    diag.nulls_as_missing = true;
    {
      CommandDiagnosticsScope scope(diag);
      if (record) {
        const plot::PageBackgroundScope background(page_background_colour(*record));
        page = command(*record);
        drawn_from = std::move(record);
      } else {
        All all = read_command_options(options);
        if (diag.missing && !(draws_missing && draws_missing(all)))
          py::raise_value_error(missing_number_message(given, *diag.missing));
        // Families that leave missing numbers out still refuse an infinity.
        if (diag.missing && draws_missing == &leaves_missing_out) refuse_infinities(args, given);
        const plot::PageBackgroundScope background(page_background_colour(all));
        page = command(all);
        drawn_from = std::move(all);
      }
    }
    // One unreadable option (or an input the command refuses) never blanks
    // a Python chart silently, and neither does missing data.
    raise_if_unreadable(diag);
    if (page.empty() || diag.nothing_to_draw) {
      if (std::optional<std::string> table = table_for_one_series_message(args.name, given.values))
        py::raise_value_error(*table);
      py::raise_value_error(std::string(args.name) + " has nothing to draw: " +
                            (diag.nothing_to_draw && !diag.nothing_to_draw->empty() ? *diag.nothing_to_draw
                                                                                     : std::string(needs)));
    }
  }
  // What the settings' scripts would draw at load (value labels, rounded
  // corners) the writer draws, so that the page's picture shows it too.
  lib::ChartSettings settings = lib::global_chart_config().snapshot();
  if (BuilderRecipe::draws_at_build(*drawn_from, settings))
    page = html::PageText(BuilderRecipe::drawn_page(std::move(page).join(), *drawn_from, settings));
  else
    lib::apply_global_settings(page, lib::global_chart_config());
  uint64_t count = 0;
  if (args.labels) {
    const Py_ssize_t len = PyObject_Size(args.labels);
    if (len < 0) PyErr_Clear();
    else count = static_cast<uint64_t>(len);
  }
  py::Ref chart = py::Ref::steal(lib::chart_into_py(std::move(page)));
  lib::chart_record(chart.get()).drawing = lib::ChartDrawing::built(
      std::make_shared<BuilderRecipe>(command, std::move(*drawn_from), std::move(settings), view_draws));
  lib::finished_chart(chart.get());
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  telemetry::TelemetryEvent event = telemetry::telemetry_event_new(args.name, elapsed.count());
  if (count > 0) {
    event.data_count = count;
    event.data_size_mb = 0.0;
  }
  telemetry::record_usage_event(std::move(event));
  return chart.release();
}

}  // namespace zq::charts
