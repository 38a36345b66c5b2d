// Room for a large page text.
#pragma once
#include <cstddef>
#include <string>

namespace zq::plot {

// s.reserve(bytes); for many megabytes the room is also marked for large
// memory pages where the system offers them, so that writing the page takes
// a few hundred page faults rather than tens of thousands.
void reserve_page_text(std::string& s, size_t bytes);

}  // namespace zq::plot
