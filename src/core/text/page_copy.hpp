// Copying a large page into another buffer over the oneTBB pool, with the
// ASCII check fused into the copy.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zq::text {

// Copies `text` to `dst` (room for text.size() bytes) and tells whether
// every byte is ASCII. Large texts are copied in blocks over the pool; the
// bytes written are the same either way.
bool copy_checking_ascii(char* dst, std::string_view text);
// The same for texts that follow each other in `dst`: all their blocks are
// shared out over the pool together.
bool copy_checking_ascii(char* dst, std::span<const std::string_view> pieces);

// Appends `text` to `out`, as out.append(text) does. A long text whose
// bytes would land a little past their source modulo 4 KiB is copied from
// its end down: there the C library's forward copy waits on each store
// before the next load and runs tens of times slower on some processors
// (a page script appended at an unlucky place in the page).
void append_bytes(std::string& out, std::string_view text);

}  // namespace zq::text
