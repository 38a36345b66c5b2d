#include "lib/chart_drawing.hpp"

namespace zq::lib {

std::shared_ptr<const ChartDrawing> ChartDrawing::built(std::shared_ptr<const ChartRecipe> recipe) {
  auto d = std::make_shared<ChartDrawing>();
  d->value_labels = recipe->drew_value_labels();
  d->corner_radius = recipe->drew_corner_radius();
  d->legend = recipe->drew_legend();
  d->recipe = std::move(recipe);
  return d;
}

std::string ChartDrawing::page() const {
  std::string page = recipe->draw(view);
  for (const std::shared_ptr<const PageEdit>& edit : edits) page = (*edit)(page);
  return page;
}

std::shared_ptr<ChartDrawing> ChartDrawing::with_edit(PageEdit edit) const {
  auto d = std::make_shared<ChartDrawing>(*this);
  d->edits.push_back(std::make_shared<const PageEdit>(std::move(edit)));
  return d;
}

}  // namespace zq::lib
