// The candlestick family's style words and dispatcher: both read the family's
// style table (descriptor.cpp).
#include "plot/statistical/candlestick/options.hpp"

namespace zq::plot {

CandlestickVariant candlestick_parse_variant(std::string_view word) { return kCandlestickStyles.parse(word); }

std::string candlestick_render_variant(const CandlestickOptions& o) { return kCandlestickStyles.render(o.variant, o); }

}  // namespace zq::plot
