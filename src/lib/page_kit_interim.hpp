// Page edits of the shared page kit, until that kit is on this branch.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zq::lib::interim {

std::string page_set_background(std::string page, std::optional<std::string_view> colour);
std::pair<int32_t, int32_t> svg_read_size(std::string_view page);
std::string page_apply_rotation(std::string page, int32_t degrees);

}  // namespace zq::lib::interim
