// SipHash with a 128-bit key, streamed: bytes may arrive in any number of
// pieces and the result depends only on their concatenation. The fit
// fingerprints use the 1-3 variant (one compression round per word, three
// finalisation rounds) under the all-zero key.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zq::ml::cache {

template <int CRounds, int DRounds>
class SipHasher {
 public:
  explicit SipHasher(uint64_t k0 = 0, uint64_t k1 = 0)
      : v0_(k0 ^ 0x736f6d6570736575ULL),
        v1_(k1 ^ 0x646f72616e646f6dULL),
        v2_(k0 ^ 0x6c7967656e657261ULL),
        v3_(k1 ^ 0x7465646279746573ULL) {}

  void write(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    if ((length_ & 7) == 0) {
      // At a word boundary: whole little-endian words straight into the state.
      for (; i + 8 <= n; i += 8) {
        uint64_t m;
        std::memcpy(&m, p + i, 8);
        if constexpr (std::endian::native == std::endian::big) m = byteswap(m);
        compress(m);
      }
      length_ += i;
    }
    for (; i < n; ++i) {
      tail_ |= static_cast<uint64_t>(p[i]) << (8 * (length_ & 7));
      ++length_;
      if ((length_ & 7) == 0) {
        compress(tail_);
        tail_ = 0;
      }
    }
  }
  void write(std::string_view s) { write(s.data(), s.size()); }

  // The hash of everything written; the hasher is left unchanged.
  uint64_t finish() const {
    SipHasher h = *this;
    h.compress(h.tail_ | (static_cast<uint64_t>(h.length_ & 0xff) << 56));
    h.v2_ ^= 0xff;
    for (int i = 0; i < DRounds; ++i) h.round();
    return h.v0_ ^ h.v1_ ^ h.v2_ ^ h.v3_;
  }

 private:
  static uint64_t rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
  static uint64_t byteswap(uint64_t x) {
    uint64_t out = 0;
    for (int i = 0; i < 8; ++i) out |= ((x >> (8 * i)) & 0xff) << (8 * (7 - i));
    return out;
  }
  void round() {
    v0_ += v1_;
    v1_ = rotl(v1_, 13);
    v1_ ^= v0_;
    v0_ = rotl(v0_, 32);
    v2_ += v3_;
    v3_ = rotl(v3_, 16);
    v3_ ^= v2_;
    v0_ += v3_;
    v3_ = rotl(v3_, 21);
    v3_ ^= v0_;
    v2_ += v1_;
    v1_ = rotl(v1_, 17);
    v1_ ^= v2_;
    v2_ = rotl(v2_, 32);
  }
  void compress(uint64_t m) {
    v3_ ^= m;
    for (int i = 0; i < CRounds; ++i) round();
    v0_ ^= m;
  }

  uint64_t v0_, v1_, v2_, v3_;
  uint64_t tail_ = 0;
  uint64_t length_ = 0;
};

using SipHasher13 = SipHasher<1, 3>;
using SipHasher24 = SipHasher<2, 4>;

}  // namespace zq::ml::cache
