// The JSON command around the LTTB thinning.
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

// {"threshold":t,"x":[...],"y":[...]} in, the answer object out; never fails.
std::string lttb_impl(std::string_view input);

}  // namespace zq::charts
