/*
 * Turns the caller's parallel word and weight lists into one selection by composing two
 * permutations: the sort word's, then largest size first. A position in the second leads through
 * the first back to the caller's entry, and the output lists are filled along that chain, so entry
 * k belongs to the same word in each. The gather helpers apply such an index list to a single
 * list.
 */
#include "plot/statistical/wordcloud/common/selection.hpp"

#include <cmath>
#include <limits>

#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot {

std::vector<std::string> wordcloud_gather_words(std::span<const size_t> indices, std::span<const std::string> words) {
  return gather_by_index(indices, words);
}
std::vector<double> wordcloud_gather_sizes(std::span<const size_t> indices, std::span<const double> sizes) {
  return gather_by_index(indices, sizes);
}
std::vector<double> wordcloud_gather_weights(std::span<const size_t> indices, std::span<const double> weights) {
  return gather_by_index(indices, weights);
}

std::optional<WordSelection> wordcloud_select_words(const WordcloudOptions& o) {
  const size_t count = std::min(o.words.size(), o.weights.size());
  if (count == 0) return std::nullopt;

  // The sort word's permutation; "" and "none" keep both lists whole.
  const bool keep = o.sort_order.empty() || o.sort_order == "none";
  std::vector<size_t> sorted;
  std::vector<double> sorted_weights;
  if (!keep) {
    sorted = sort_order_permutation(count, o.weights, o.words, o.sort_order);
    sorted_weights = gather_by_index<double>(sorted, o.weights);
  }
  // Without a sort this spans the caller's whole weight list, so weights past count still shape
  // the range and the total.
  const std::span<const double> v = keep ? o.weights : std::span<const double>(sorted_weights);
  auto input_of = [&](size_t i) { return keep ? i : sorted[i]; };

  // A NaN weight fails both comparisons and leaves the extremes alone. As wmax starts at 0,
  // weights -4 and -2 give a range of 4.
  double wmax = 0.0, wmin = std::numeric_limits<double>::infinity();
  double total = -0.0;
  for (double w : v) {
    if (w > wmax) wmax = w;
    if (w < wmin) wmin = w;
    total += w;
  }
  double range = wmax - wmin;
  if (!(range >= 1.0)) range = 1.0;  // below 1 or NaN

  std::vector<double> sizes(count);
  // With fonts from 12 to 60, weights 10, 30 and 50 give 12, 36 and 60; equal weights all give 12.
  for (size_t i = 0; i < count; ++i) sizes[i] = o.min_font + (v[i] - wmin) / range * (o.max_font - o.min_font);

  // Largest first, stable, NaN sizes last; the words only break no ties.
  WordSelection s;
  s.order = sort_order_permutation(count, sizes, {}, "desc");
  s.words.reserve(count);
  s.input.reserve(count);
  s.weights.reserve(count);
  for (size_t k : s.order) {
    s.input.push_back(input_of(k));
    s.words.push_back(o.words[input_of(k)]);
    s.weights.push_back(v[k]);
  }
  s.sizes = wordcloud_gather_sizes(s.order, sizes);
  s.total_weight = total;
  s.top = o.title.empty() ? 8.0 : 38.0;
  return s;
}

}  // namespace zq::plot
