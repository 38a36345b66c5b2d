// The number texts the exports use, from the shared number kit.
#pragma once
#include "core/text/number_text.hpp"

namespace zq::ml::exports {
using zq::text::append_json_number;
using zq::text::append_plain_decimal;
}  // namespace zq::ml::exports
