/*
 * Builds the drawing kept beside a chart's page and replays it: the recipe draws the text under
 * the view, then the edits run over it. Adding an edit works on a copy, so the source drawing
 * keeps its own list.
 */
#include "lib/chart_drawing.hpp"

namespace zq::lib {

std::shared_ptr<const ChartDrawing> ChartDrawing::built(std::shared_ptr<const ChartRecipe> recipe) {
  auto d = std::make_shared<ChartDrawing>();
  // Kinds the build already drew start as done, so a later call of that kind adds no edit.
  d->value_labels = recipe->drew_value_labels();
  d->corner_radius = recipe->drew_corner_radius();
  d->legend = recipe->drew_legend();
  // Moved last, because the three reads above still need the pointer.
  d->recipe = std::move(recipe);
  return d;
}

namespace {

// A page that is drawn as it was finished and never again.
class FinishedPage final : public ChartRecipe {
 public:
  FinishedPage(bool labels, bool radius) : labels_(labels), radius_(radius) {}
  std::string draw(const ChartView&) const override { return {}; }  // never asked: it draws no view
  bool draws(ViewChange) const override { return false; }
  bool drew_value_labels() const override { return labels_; }
  bool drew_corner_radius() const override { return radius_; }
  bool drew_legend() const override { return false; }

 private:
  bool labels_, radius_;
};

}  // namespace

std::shared_ptr<const ChartDrawing> ChartDrawing::finished(bool drew_value_labels, bool drew_corner_radius) {
  return built(std::make_shared<FinishedPage>(drew_value_labels, drew_corner_radius));
}

std::string ChartDrawing::page() const {
  std::string page = recipe->draw(view);
  // Each edit takes the text the one before it returned, so their order shapes the page.
  for (const std::shared_ptr<const PageEdit>& edit : edits) page = (*edit)(page);
  return page;
}

std::shared_ptr<ChartDrawing> ChartDrawing::with_edit(PageEdit edit) const {
  auto d = std::make_shared<ChartDrawing>(*this);
  d->edits.push_back(std::make_shared<const PageEdit>(std::move(edit)));
  return d;
}

}  // namespace zq::lib
