// A 64-bit digest of every byte of a large array, for the fit fingerprints:
// the bytes are cut into fixed 64 KiB pieces, each piece is hashed on its own
// (64-bit xxHash rounds seeded by the piece's position), and the byte count
// and the pieces' hashes are hashed in order by SipHash-1-3. The pieces run on the data-parallel
// pool above 1 MiB; the value depends only on the bytes, never on how the
// work was split.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zq::ml::cache {

uint64_t bulk_digest(const void* data, size_t bytes);

}  // namespace zq::ml::cache
