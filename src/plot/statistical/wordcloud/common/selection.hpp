// The words every word-cloud style but the data map starts from: sorted by
// the sort word, sized by weight, and put in drawing order, largest first.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/statistical/wordcloud/options.hpp"

namespace zq::plot {

// Entry k of each list belongs to the k-th word in drawing order.
struct WordSelection {
  std::vector<std::string> words;
  std::vector<double> weights;
  std::vector<double> sizes;  // font size, px
  std::vector<size_t> order;  // position in the sort-ordered lists (colours follow it)
  std::vector<size_t> input;  // position in the caller's lists (hover cards follow it)
  double total_weight = 0;    // every sort-ordered weight, extra ones included
  double top = 8.0;           // top of the drawing band: 38 with a title
};

// Nothing when the options hold no word or no weight.
std::optional<WordSelection> wordcloud_select_words(const WordcloudOptions& o);

std::vector<std::string> wordcloud_gather_words(std::span<const size_t> indices, std::span<const std::string> words);
std::vector<double> wordcloud_gather_sizes(std::span<const size_t> indices, std::span<const double> sizes);
std::vector<double> wordcloud_gather_weights(std::span<const size_t> indices, std::span<const double> weights);

}  // namespace zq::plot
