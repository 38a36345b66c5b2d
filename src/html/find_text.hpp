// The first occurrence of a short text in a long page.
#pragma once
#include <cstddef>
#include <string_view>

namespace zq::html {

// Same answer as page.find(needle) (npos when absent), but fast in markup,
// where a needle's first byte '<' comes every few bytes: candidates are
// where the needle's first three bytes all match, found 32 bytes at a time;
// a page of megabytes is searched in blocks over the oneTBB pool.
size_t find_text(std::string_view page, std::string_view needle);
// The same on the calling thread alone (for a piece that a pool thread has
// just written, while it is still in the cache).
size_t find_text_here(std::string_view page, std::string_view needle);
// How many times `needle` stands in `page` without overlapping (as repeated
// finds from each match's end count them), counting no further than `most`
// (an empty needle counts 0). Candidates are where its first, middle and
// last bytes match, so a needle whose such bytes are rare together in
// markup is counted at about the speed of a read.
size_t count_text(std::string_view page, std::string_view needle, size_t most);

}  // namespace zq::html
