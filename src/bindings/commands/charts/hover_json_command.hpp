// The hover JSON of a chart built from per-element titles, images and
// key-value rows (the `hover_json` option's text).
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

// {"labels":[..],"images":[..],"descriptions":[[[k,v],..],..]} in, the hover
// JSON array out; "[]" for anything unreadable.
std::string build_hover_json_impl(std::string_view input);

}  // namespace zq::charts
