#include "bindings/commands/charts/legend_position.hpp"

#include "html/page_script.hpp"

namespace zq::charts {

// The same legend script as Chart.legend(): the legend at the stored side,
// its entries hiding and showing their series through the page state.
const std::string_view kLegendPositionScript = html::kLegendScript;

}  // namespace zq::charts
