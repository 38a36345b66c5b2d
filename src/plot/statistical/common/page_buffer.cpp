/*
 * Reserves a string's room, then advises large pages for that very allocation.
 */
#include "plot/statistical/common/page_buffer.hpp"

#include "core/sys/large_pages.hpp"

namespace zq::plot {

void reserve_page_text(std::string& s, size_t bytes) {
  s.reserve(bytes);
  sys::advise_large_pages(s.data(), s.capacity());
}

}  // namespace zq::plot
