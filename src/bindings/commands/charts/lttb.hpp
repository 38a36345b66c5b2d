// Largest-Triangle-Three-Buckets thinning of a point list.
#pragma once
#include <cstddef>
#include <vector>

namespace zq::charts {

// Indices of the points kept, in point order: all of them unless
// 2 < threshold < n; otherwise the first, one per bucket, and the last.
std::vector<size_t> lttb_indices(const std::vector<double>& x, const std::vector<double>& y, size_t threshold);

}  // namespace zq::charts

#include <string>
#include <string_view>

namespace zq::charts {

// {"x":[...],"y":[...],"threshold":n} in, {"ok":true,...} or
// {"error":...,"ok":false} out; never throws.
std::string lttb_impl(std::string_view input_json);

}  // namespace zq::charts
