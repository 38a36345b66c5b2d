// Advice that a large buffer be backed by large memory pages.
#pragma once
#include <cstddef>

namespace zq::sys {

// For a buffer of several megabytes not yet written, asks the system (where it
// offers them) to back its whole 2 MiB pages by large pages: writing it then
// takes a few hundred page faults rather than tens of thousands, and reading
// it in no order misses the address cache far less. Advice only: a refusal
// changes nothing but the speed.
void advise_large_pages(const void* begin, std::size_t bytes);

}  // namespace zq::sys
