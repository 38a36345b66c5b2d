/*
 * Hashes the pieces into a vector with one slot per piece, then feeds the byte count and the slots
 * in index order to a single SipHasher13. Tasks write separate slots and the final pass is serial,
 * so scheduling cannot reach the result.
 */
#include "ml/cache/bulk_digest.hpp"

#include "core/sys/pool_threads.hpp"
#include "ml/cache/siphash.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace zq::ml::cache {

namespace {

// Part of the digest's definition: another piece size gives other values for the same bytes.
// kParallelFrom below only decides where the work runs.
constexpr size_t kPiece = size_t{1} << 16;
constexpr size_t kParallelFrom = size_t{1} << 20;

// A piece is hashed with the 64-bit xxHash rounds: four independent
// multiply-rotate lanes over 32-byte stripes, several times faster than
// SipHash, which then only sees one word per 64 KiB.
constexpr uint64_t kP1 = 0x9E3779B185EBCA87ULL, kP2 = 0xC2B2AE3D27D4EB4FULL, kP3 = 0x165667B19E3779F9ULL,
                   kP4 = 0x85EBCA77C2B2AE63ULL, kP5 = 0x27D4EB2F165667C5ULL;

// Little-endian words, whatever the machine.
uint64_t read64(const unsigned char* p) {
  uint64_t v;
  // memcpy allows p to have any alignment, which a cast to uint64_t* would not.
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

uint64_t read32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

uint64_t lane_round(uint64_t acc, uint64_t word) { return std::rotl(acc + word * kP2, 31) * kP1; }

// Whole stripes go through the lanes, then the tail is taken in words of 8, 4 and 1 bytes. For n =
// 45 that is 32 + 8 + 4 + 1. Below 32 bytes the lanes are skipped and h starts from the seed
// alone.
uint64_t piece_hash(const unsigned char* p, size_t n, uint64_t seed) {
  const unsigned char* end = p + n;
  uint64_t h;
  if (n >= 32) {
    uint64_t l0 = seed + kP1 + kP2, l1 = seed + kP2, l2 = seed, l3 = seed - kP1;
    for (; p + 32 <= end; p += 32) {
      l0 = lane_round(l0, read64(p));
      l1 = lane_round(l1, read64(p + 8));
      l2 = lane_round(l2, read64(p + 16));
      l3 = lane_round(l3, read64(p + 24));
    }
    h = std::rotl(l0, 1) + std::rotl(l1, 7) + std::rotl(l2, 12) + std::rotl(l3, 18);
    for (uint64_t l : {l0, l1, l2, l3}) h = (h ^ lane_round(0, l)) * kP1 + kP4;
  } else {
    h = seed + kP5;
  }
  h += n;
  for (; p + 8 <= end; p += 8) h = std::rotl(h ^ lane_round(0, read64(p)), 27) * kP1 + kP4;
  if (p + 4 <= end) {
    h = std::rotl(h ^ (read32(p) * kP1), 23) * kP2 + kP3;
    p += 4;
  }
  for (; p < end; ++p) h = std::rotl(h ^ (*p * kP5), 11) * kP1;
  // Final mixing: the shifts carry high bits down into the low ones, which the multiplications
  // alone only push upwards.
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  return h ^ (h >> 32);
}

}  // namespace

uint64_t bulk_digest(const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  // Rounds up: 65537 bytes make two pieces, the second of one byte. Zero bytes make none, and the
  // digest then covers only the count.
  const size_t pieces = (bytes + kPiece - 1) / kPiece;
  std::vector<uint64_t> hashes(pieces);
  auto run = [&](size_t first, size_t last) {
    // The index is the seed, so equal pieces at different positions hash differently.
    for (size_t i = first; i < last; ++i) hashes[i] = piece_hash(p + i * kPiece, std::min(kPiece, bytes - i * kPiece), i);
  };
  if (bytes < kParallelFrom)
    run(0, pieces);
  else
    run_pooled([&] {
      tbb::parallel_for(tbb::blocked_range<size_t>(0, pieces),
                        [&](const tbb::blocked_range<size_t>& r) { run(r.begin(), r.end()); });
    });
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
