// The in-window API reference: five modules of the plot module's functions,
// each with its parameter rows, signature, return text and one example. The
// chart builders' entries come from their families' descriptors, module by
// module in the reference's order; the functions that belong to no chart
// family are written here.
#include "wiki/wiki_metadata.hpp"

#include <span>
#include <vector>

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

namespace zq::wiki {
namespace {

using plot::FamilyDescriptor;

// An entry written by hand, for a function no family descriptor covers. The pointers refer to
// string literals in the table below, so nothing here owns or frees text; wiki_metadata_build
// copies it into strings. The module is not stored here, because the entry takes it from the
// ModuleText that holds it.
struct MethodText {
  const char* name;
  const char* description;
  // Each row is name, type, description, in that order. All three are texts, so a swapped pair
  // would still compile and only show up on the page. An empty list is allowed, as for
  // reset_global_background.
  std::vector<WikiParam> params;
  // The name of the Python type handed back, such as "Chart" or "None", and not a sentence.
  const char* returns;
  const char* signature;
  // Python source in one literal, where \n starts each new line of the example.
  const char* example;
};

// One module of the reference. Its name is used twice: as the module's own name and as the
// category of each of its methods.
struct ModuleText {
  const char* name;
  const char* description;
  // Their builders with help, family after family, then `methods`.
  std::vector<const FamilyDescriptor*> families;
  // May be empty, as for Charts3D and ChartsMap, which live from their families alone; Config is
  // the reverse case, with methods and no families.
  std::vector<MethodText> methods;
};

// Builds the table on the first call and hands out the same one afterwards. The reference stays
// valid until the program's static objects are destroyed. Only the addresses of the family
// descriptors are stored here; their builders are read later, in wiki_metadata_build.
const std::vector<ModuleText>& module_texts() {
  // The order of the rows is the order of the modules in the metadata, and the order of the
  // families inside a row is the order of their entries. A new chart family appears in the
  // reference only when its address is added to a row here. A new builder in a listed family needs
  // no change, as long as it has help.
  static const std::vector<ModuleText> kModules = {
      {"Charts2D", "2D chart builders — bar, line, scatter, histogram, pie, and more.",
       {&plot::kDefaultChartsFamily, &plot::kScatterFamily, &plot::kHistogramFamily, &plot::kBarFamily,
        &plot::kHeatmapFamily, &plot::kPieFamily, &plot::kBoxplotFamily, &plot::kViolinFamily, &plot::kSlopeFamily,
        &plot::kSunburstFamily, &plot::kFunnelFamily, &plot::kTreemapFamily, &plot::kMultilineFamily,
        &plot::kAreaFamily, &plot::kWaterfallFamily, &plot::kBulletFamily, &plot::kWordcloudFamily,
        &plot::kCandlestickFamily, &plot::kDumbbellFamily, &plot::kBubbleFamily, &plot::kGaugeFamily,
        &plot::kParallelFamily, &plot::kLollipopFamily, &plot::kKdeFamily, &plot::kRidgelineFamily,
        &plot::kRadarFamily},
       {
        {"build_grid", "Several charts arranged in a grid on one page.",
         {{"charts", "list[Chart]", "Charts to place"},
          {"cols", "int", "Number of columns (default: 2)"},
          {"gap", "int", "Gap between cells in pixels (default: 16)"},
          {"width", "int", "Total width (default: 1200)"},
          {"height", "int", "Total height (default: 800)"},
          {"title", "str", "Page title"},
          {"bg_color", "str", "Page background (default: \"#0a0f1c\")"}},
         "Chart", "build_grid(charts, *, cols=2, gap=16, ...) -> Chart",
         "a = zq.build_bar_chart(\"A\", labels=[\"x\",\"y\"], values=[1.0,2.0])\nb = zq.build_line_chart(\"B\", labels=[\"x\",\"y\"], values=[2.0,1.0])\npage = zq.build_grid([a, b], cols=2)"},
        {"build_slideshow", "Several charts shown one at a time with navigation.",
         {{"charts", "list[Chart]", "Charts to show"},
          {"width", "int", "Width per slide (default: 900)"},
          {"height", "int", "Height per slide (default: 480)"},
          {"title", "str", "Slideshow title"},
          {"interval", "int", "Milliseconds per slide, 0 for manual (default: 0)"},
          {"loop", "bool", "Start again after the last slide (default: True)"}},
         "Chart", "build_slideshow(charts, *, ...) -> Chart",
         "a = zq.build_pie_chart(\"A\", labels=[\"x\",\"y\"], values=[1.0,2.0])\nshow = zq.build_slideshow([a, a])"},
       }},
      {"Charts3D", "3D chart builders — WebGL GPU accelerated.", {&plot::kCharts3dFamily, &plot::kGlobeFamily}, {}},
      {"ChartsMap", "Geographic map charts — bubble map and choropleth.", {&plot::kMapFamily}, {}},
      {"ML", "Machine learning — DBSCAN clustering (2D and 3D).", {&plot::kClusterChartsFamily},
       {
        {"DBSCAN", "sklearn-compatible DBSCAN class (~600x faster than sklearn).",
         {{"eps", "float", "Neighborhood radius ε (default: 0.5)"},
          {"min_samples", "int", "Core point threshold (default: 5)"}},
         "DBSCAN", "class DBSCAN(eps=0.5, min_samples=5)",
         "import zavaroza as zq\nimport numpy as np\nfrom sklearn import datasets\nX,_=datasets.make_blobs(n_samples=1000,centers=5,random_state=42)\ndb=zq.DBSCAN(eps=0.8,min_samples=10)\ndb.fit(X.tolist())\nprint(f\"Clusters: {db.n_clusters_}, Noise: {db.n_noise_}\")\nlabels=db.labels_"},
       }},
      {"Config", "Global configuration — background, auto-display, hover JSON.", {},
       {
        {"set_global_background", "Set background for all subsequent charts.",
         {{"color", "str", "CSS color string (e.g. \"#1a1a2e\", \"black\")"}},
         "None", "set_global_background(color: str) -> None",
         "zq.set_global_background(\"#1a1a2e\")\nchart=zq.build_bar_chart(\"Dark\",labels=[\"A\",\"B\"],values=[10,20])"},
        {"reset_global_background", "Clear the global background.",
         {},
         "None", "reset_global_background() -> None",
         "zq.reset_global_background()"},
        {"set_auto_display", "Turn automatic display of new charts in notebooks on or off.",
         {{"enabled", "bool", "Display each new chart at once"}},
         "None", "set_auto_display(enabled: bool) -> None",
         "zq.set_auto_display(False)"},
        {"build_hover_json", "Build a custom hover tooltip JSON string.",
         {{"fields", "dict[str, list]", "Field name → list of values, one per point"},
          {"template", "str | None", "Optional HTML template with {field} placeholders"}},
         "str", "build_hover_json(fields, *, template=None) -> str",
         "hover=zq.build_hover_json({\"Company\":[\"AAPL\",\"MSFT\"],\"PE\":[28.5,32.1]})\nchart=zq.build_scatter_chart(\"Stocks\",x_values=[1,2],y_values=[3,4],hover_json=hover)"},
        {"set_bg_fn", "Return a page with its background colour replaced.",
         {{"html", "str", "Page text of a chart"},
          {"color", "str | None", "CSS color string, None for the default"}},
         "str", "set_bg_fn(html: str, color: str | None = None) -> str",
         "chart = zq.build_bar_chart(\"A\", labels=[\"x\"], values=[1.0])\npage = zq.set_bg_fn(str(chart), \"#ffffff\")"},
       }},
  };
  return kModules;
}

WikiMethod method_of(const plot::ChartBuilder& builder, const char* module) {
  // `help` must not be null; wiki_metadata_build tests it before each call.
  const plot::BuilderHelp& help = *builder.help;
  // Copies each row into owned strings, so the entry does not depend on the descriptor's text
  // afterwards. The finished list is then moved into the method.
  std::vector<WikiParam> params;
  for (const plot::HelpParam& p : help.params)
    params.push_back({std::string(p.name), std::string(p.type), std::string(p.description)});
  return wiki_method_new(builder.name, module, help.description, std::move(params), help.returns, help.signature,
                         help.example);
}

}  // namespace

// Joins the two sources of entries into one tree of modules and methods. Each call builds a new
// tree from the same table, and the caller owns it. For ML this gives the documented builders of
// the cluster family first and DBSCAN last.
WikiMetadata wiki_metadata_build() {
  // This version belongs to the whole reference; the `since` text of a method is set separately,
  // in wiki_method_new.
  WikiMetadata root = wiki_metadata_new("ZavaRoza", "2.7.5");
  for (const ModuleText& m : module_texts()) {
    // Starts with an empty method list, which the two loops below fill in order.
    WikiModule module{m.name, m.description, {}};
    for (const FamilyDescriptor* family : m.families)
      for (const plot::ChartBuilder* builder : family->builders)
        if (builder->help) module.methods.push_back(method_of(*builder, m.name));
    // Runs after the families, so build_grid and build_slideshow close the Charts2D list. Swapping
    // the two loops would change the order on the page.
    for (const MethodText& t : m.methods)
      module.methods.push_back(wiki_method_new(t.name, m.name, t.description, t.params, t.returns, t.signature, t.example));
    // The module is complete by now and not used again, so its methods are moved instead of
    // copied.
    root.modules.push_back(std::move(module));
  }
  return root;
}

}  // namespace zq::wiki
