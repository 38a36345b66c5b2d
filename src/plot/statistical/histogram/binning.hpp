// Equal-width binning shared by every histogram style. Pure functions: data
// that cannot be binned gives the empty result and each renderer decides
// what that draws.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zq::plot {

struct HistogramBins {
  std::vector<uint64_t> counts;  // n entries
  std::vector<double> edges;     // n + 1 ascending entries; bin i is [edges[i], edges[i+1])
  size_t size() const { return counts.size(); }
  bool empty() const { return counts.empty(); }
};

struct HistogramGroups {
  std::vector<std::string> names;   // in order of first appearance
  std::vector<size_t> group_of;     // one entry per value
};

// The largest bin count a request can give.
inline constexpr uint64_t kHistogramMaxBins = 512;

// Bin count for a request: 0 asks for the automatic rule over `value_count`
// values (NaN included); 1 gives 2; anything above 512 gives 512.
uint64_t histogram_bin_count(uint64_t bins, size_t value_count);
// ceil(log2(N)) + 1, clamped to 5..128.
uint64_t histogram_auto_bin_count(size_t value_count);

// Smallest and largest value with NaN skipped (starting from +inf / -inf);
// infinities count, so the range of unbinnable data is not finite.
struct ValueRange {
  double min;
  double max;
  bool finite() const;
};
ValueRange histogram_value_range(std::span<const double> values);
// The range widened by the finite values of another sample.
ValueRange histogram_widen_finite(ValueRange range, std::span<const double> values);

// n + 1 edges i * width + min, width = (max - min) / n, at least two units in
// the last place of the larger end (1e-12 / n for one value).
std::vector<double> histogram_edges(ValueRange range, uint64_t n);

// Bin of v by the reciprocal rule of the binning pass: (v - min) * inv,
// truncated (negative gives 0), capped at n - 1.
uint64_t histogram_bin_by_reciprocal(double v, double min, double inv, uint64_t n);
// Bin of v by the division rule of counting into given edges: (v - first) / w,
// truncated (negative gives 0), capped at n - 1.
uint64_t histogram_bin_by_division(double v, double first, double w, uint64_t n);

// Bins one sample. Empty when there are no values, an infinite value, or
// only NaN values; NaN values are left out of the counts.
HistogramBins histogram_bin_counts(std::span<const double> values, uint64_t bins);
// Counts a sample into equal-width bins spanning the given first and last
// edge; NaN and infinite values are skipped, values outside go to the outer
// bins. Fewer than two edges give no counts.
HistogramBins histogram_count_in_edges(std::span<const double> values, std::span<const double> edges);
// The non-empty (group, bin) cells of grouped values counted into given
// edges by the division rule, in bin order then group order (BinMajor) or
// the other way round. Memory stays at one key per value however many
// groups the labels make, where a groups x bins table could not be sized.
struct HistogramCell {
  uint64_t bin;
  size_t group;
  uint64_t count;
};
enum class CellOrder : uint8_t { BinMajor, GroupMajor };
std::vector<HistogramCell> histogram_cells(std::span<const double> values, std::span<const size_t> group_of,
                                           size_t group_count, std::span<const double> edges, CellOrder order);
// Groups values by their label (values past the labels get the empty one).
HistogramGroups histogram_group_by_label(std::span<const std::string> labels, size_t value_count);

}  // namespace zq::plot
