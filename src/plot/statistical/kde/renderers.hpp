// The eight density renderers: each takes the options, orders the groups
// itself and returns the whole page (empty with nothing to draw).
#pragma once
#include <string>
#include <string_view>

#include "plot/family/descriptor.hpp"
#include "plot/statistical/kde/options.hpp"

namespace zq::plot {

std::string render_kde_basic(const KdeOptions& options);
std::string render_kde_outline(const KdeOptions& options);
std::string render_kde_stepped(const KdeOptions& options);
std::string render_kde_rug(const KdeOptions& options);
std::string render_kde_histogram(const KdeOptions& options);
std::string render_kde_normalized(const KdeOptions& options);
std::string render_kde_cumulative(const KdeOptions& options);
std::string render_kde_gradient(const KdeOptions& options);

// The family's styles: the one table the parser and the dispatcher read.
using KdeStyles = StyleTable<KdeStyle, std::string (*)(const KdeOptions&)>;
extern const KdeStyles kKdeStyles;

// The whole word, byte for byte; anything else is the basic style.
KdeStyle parse_kde_variant(std::string_view word);
std::string dispatch_kde_style(const KdeOptions& options);

}  // namespace zq::plot
