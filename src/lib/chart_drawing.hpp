// What a Chart made by a builder keeps beside its page, so that the page and
// its notebook picture are drawn from one chart state: how the builder drew
// it (the family's command, its options and the global settings of the
// build), what the Chart methods asked of the family's renderer since (the
// view: order, bars laid across, gap, margin) and the changes they made to
// the page text, in call order. A method that changes the view draws the
// page again; one that changes the page's text is made again on every page
// drawn anew, so that the page is always the one its calls describe.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::lib {

using charts::ChartView;

// A change of the view a family's renderer may draw itself.
enum class ViewChange : uint8_t { Sort = 1, Flip = 2, Gap = 4, Margin = 8 };
constexpr uint8_t operator|(ViewChange a, ViewChange b) { return static_cast<uint8_t>(a) | static_cast<uint8_t>(b); }
constexpr uint8_t operator|(uint8_t a, ViewChange b) { return a | static_cast<uint8_t>(b); }

// How a builder drew a chart, kept to draw it again under another view.
class ChartRecipe {
 public:
  virtual ~ChartRecipe() = default;
  // The page as the builder finished it (settings applied), drawn under `view`.
  virtual std::string draw(const ChartView& view) const = 0;
  // Whether the family's renderer draws this change of the view.
  virtual bool draws(ViewChange change) const = 0;
  // Whether the build's settings drew value labels and the bars' corner
  // radius: later calls for either change nothing, as on a live page.
  virtual bool drew_value_labels() const = 0;
  virtual bool drew_corner_radius() const = 0;
  // Whether the build drew a legend at a position of its options.
  virtual bool drew_legend() const = 0;
};

// One change a Chart method made to a page's text.
using PageEdit = std::function<std::string(std::string_view page)>;

struct ChartDrawing {
  std::shared_ptr<const ChartRecipe> recipe;
  ChartView view;
  std::vector<std::shared_ptr<const PageEdit>> edits;  // after the build, in call order
  // What the first call of a kind decided: later calls of the kind change
  // nothing (a page's script of the kind ran once, at its first copy).
  bool value_labels = false, corner_radius = false, sorted = false, margin = false, gap = false, legend = false;

  // The drawing of a chart just built.
  static std::shared_ptr<const ChartDrawing> built(std::shared_ptr<const ChartRecipe> recipe);
  // The drawing of a chart the library finished without a family command to
  // draw it again (a live stream): no change of its view is drawn, but
  // the writer draws what the methods' scripts would draw at load.
  static std::shared_ptr<const ChartDrawing> finished(bool drew_value_labels, bool drew_corner_radius);
  // The page it describes: the recipe's under the view, every edit made again.
  std::string page() const;
  // A copy with one more edit.
  std::shared_ptr<ChartDrawing> with_edit(PageEdit edit) const;
};

}  // namespace zq::lib
