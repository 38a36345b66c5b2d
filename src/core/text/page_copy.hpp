// Copying a large page into another buffer over the oneTBB pool, with the
// ASCII check fused into the copy.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace zq::text {

// Copies `text` to `dst` (room for text.size() bytes) and tells whether
// every byte is ASCII. Large texts are copied in blocks over the pool; the
// bytes written are the same either way.
bool copy_checking_ascii(char* dst, std::string_view text);
// The same for texts that follow each other in `dst`: all their blocks are
// shared out over the pool together.
bool copy_checking_ascii(char* dst, std::span<const std::string_view> pieces);

}  // namespace zq::text
