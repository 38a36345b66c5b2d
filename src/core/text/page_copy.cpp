/*
 * Copies text while OR-ing its bytes together, so that one test of the top bits at the end tells
 * whether all of it was ASCII. Pieces are cut into blocks with destinations fixed beforehand, so
 * the pool can copy them in any order and join the verdicts with a logical and. A separate append
 * picks the direction of its copy from where source and destination fall within a 4096-byte page.
 */
#include "core/text/page_copy.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>
#include "core/sys/pool_threads.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace zq::text {

namespace {

// The pool's share is a block; within it each small piece is copied, then
// its bytes OR-ed together while they are still in the first-level cache.
constexpr size_t kBlock = size_t{1} << 20;
constexpr size_t kPiece = size_t{16} << 10;

uint64_t or_bits(const char* src, size_t n) {
  uint64_t bits = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, src + i, 8);
    bits |= w;
  }
  // The last bytes, at most seven, land in the low byte, which the callers' mask tests as well.
  for (; i < n; ++i) bits |= static_cast<unsigned char>(src[i]);
  return bits;
}

typedef uint64_t u64x4 __attribute__((vector_size(32)));

// Copies and checks in one pass, 64 bytes a turn: each byte is read once.
__attribute__((target("avx2"))) bool copy_block_avx2(char* dst, const char* src, size_t n) {
  u64x4 bits{}, bits2{};
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    u64x4 a, b;
    std::memcpy(&a, src + i, 32);
    std::memcpy(&b, src + i + 32, 32);
    std::memcpy(dst + i, &a, 32);
    std::memcpy(dst + i + 32, &b, 32);
    bits |= a;
    bits2 |= b;
  }
  bits |= bits2;
  uint64_t rest = bits[0] | bits[1] | bits[2] | bits[3];
  std::memcpy(dst + i, src + i, n - i);
  rest |= or_bits(src + i, n - i);
  // A set top bit survives every OR: one byte 0xC3 leaves 0x80 under the mask, and the result is
  // false.
  return (rest & 0x8080808080808080ull) == 0;
}

bool copy_block(char* dst, const char* src, size_t n) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return copy_block_avx2(dst, src, n);
  uint64_t bits = 0;
  for (size_t at = 0; at < n; at += kPiece) {
    const size_t len = std::min(kPiece, n - at);
    std::memcpy(dst + at, src + at, len);
    bits |= or_bits(src + at, len);
  }
  return (bits & 0x8080808080808080ull) == 0;
}

}  // namespace

bool copy_checking_ascii(char* dst, std::string_view text) {
  return copy_checking_ascii(dst, std::span<const std::string_view>(&text, 1));
}

bool copy_checking_ascii(char* dst, std::span<const std::string_view> pieces) {
  struct Block {
    char* dst;
    const char* src;
    size_t n;
  };
  // Pieces of 1.5 MiB and 1 MiB give blocks at offsets 0, 1 and 1.5 MiB; an empty piece gives
  // none.
  std::vector<Block> blocks;
  size_t total = 0;
  for (std::string_view p : pieces) {
    for (size_t at = 0; at < p.size(); at += kBlock)
      blocks.push_back({dst + total + at, p.data() + at, std::min(kBlock, p.size() - at)});
    total += p.size();
  }
  if (total <= 2 * kBlock) {
    bool ascii = true;
    // &= does not short-circuit, so the remaining blocks are still copied after a non-ASCII one.
    for (const Block& b : blocks) ascii &= copy_block(b.dst, b.src, b.n);
    return ascii;
  }
  return run_pooled([&] {
    return tbb::parallel_reduce(
        tbb::blocked_range<size_t>(0, blocks.size(), 1), true,
        [&](const tbb::blocked_range<size_t>& r, bool ascii) {
          for (size_t i = r.begin(); i != r.end(); ++i) ascii &= copy_block(blocks[i].dst, blocks[i].src, blocks[i].n);
          return ascii;
        },
        std::logical_and<bool>());
  });
}

namespace {

typedef char v32 __attribute__((vector_size(32)));

__attribute__((target("avx2"))) void copy_down_avx2(char* dst, const char* src, size_t n) {
  size_t i = n;
  while (i >= 128) {
    i -= 128;
    v32 a, b, c, d;
    std::memcpy(&a, src + i, 32);
    std::memcpy(&b, src + i + 32, 32);
    std::memcpy(&c, src + i + 64, 32);
    std::memcpy(&d, src + i + 96, 32);
    std::memcpy(dst + i, &a, 32);
    std::memcpy(dst + i + 32, &b, 32);
    std::memcpy(dst + i + 64, &c, 32);
    std::memcpy(dst + i + 96, &d, 32);
  }
  // Fewer than 128 bytes are left, at the front.
  std::memcpy(dst, src, i);
}

void copy_down(char* dst, const char* src, size_t n) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return copy_down_avx2(dst, src, n);
  size_t i = n;
  for (; i >= 8; i -= 8) std::memcpy(dst + i - 8, src + i - 8, 8);
  std::memcpy(dst, src, i);
}

}  // namespace

void append_bytes(std::string& out, std::string_view text) {
  // Shorter copies, and copies at any other distance, are fast as they are.
  constexpr size_t kLong = 2048;
  constexpr uintptr_t kPage = 4096, kNear = 256;
  // A source inside out's own buffer would dangle once the reserve below moves that buffer, so it
  // goes to the plain append.
  const auto inside_out = [&](const char* p) { return p >= out.data() && p < out.data() + out.capacity(); };
  if (text.size() < kLong || inside_out(text.data())) {
    out.append(text);
    return;
  }
  const size_t at = out.size();
  // Growth comes before the distance is taken, since it can move the destination; at least
  // doubling keeps repeated appends cheap.
  if (out.capacity() - at < text.size()) out.reserve(std::max(at + text.size(), 2 * out.capacity()));
  // Unsigned wrap-around keeps the remainder right when the destination lies lower: page offsets
  // 100 and 4000 give 196, which is under kNear, so the copy runs downwards.
  const uintptr_t distance = (reinterpret_cast<uintptr_t>(out.data() + at) - reinterpret_cast<uintptr_t>(text.data())) % kPage;
  if (distance >= kNear) {
    out.append(text);
    return;
  }
  out.append(text.size(), '\0');
  copy_down(out.data() + at, text.data(), text.size());
}

}  // namespace zq::text
