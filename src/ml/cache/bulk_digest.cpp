#include "ml/cache/bulk_digest.hpp"

#include "ml/cache/siphash.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <vector>

namespace zq::ml::cache {

namespace {

constexpr size_t kPiece = size_t{1} << 16;
constexpr size_t kParallelFrom = size_t{1} << 20;

uint64_t piece_hash(const unsigned char* bytes, size_t total, size_t piece) {
  const size_t begin = piece * kPiece;
  SipHasher13 h(piece, 0);
  h.write(bytes + begin, std::min(kPiece, total - begin));
  return h.finish();
}

}  // namespace

uint64_t bulk_digest(const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  const size_t pieces = (bytes + kPiece - 1) / kPiece;
  std::vector<uint64_t> hashes(pieces);
  auto run = [&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) hashes[i] = piece_hash(p, bytes, i);
  };
  if (bytes < kParallelFrom)
    run(0, pieces);
  else
    tbb::parallel_for(tbb::blocked_range<size_t>(0, pieces),
                      [&](const tbb::blocked_range<size_t>& r) { run(r.begin(), r.end()); });
  SipHasher13 all;
  auto put = [&](uint64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    all.write(b, 8);
  };
  put(bytes);
  for (uint64_t h : hashes) put(h);
  return all.finish();
}

}  // namespace zq::ml::cache
