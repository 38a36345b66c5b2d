// The height a composed page (grid, facet, slideshow) takes at its natural
// size, written into its head by the builder that lays it out, so that a
// frame showing the page can open at that height.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::html {

// `<meta name="zq-page-height" content="N">`.
void append_page_height_meta(std::string& out, uint64_t height);
// N of the first such tag of the page, or nothing. Tags inside embedded
// pages sit in attributes with their quotes escaped and are never read.
std::optional<uint32_t> declared_page_height(std::string_view page);

}  // namespace zq::html
