#include "ml/cache/fingerprint.hpp"
#include "ml/cache/siphash.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zq::ml::cache;

namespace {
std::string counting_bytes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(i);
  return s;
}
}  // namespace

// The reference vectors of the 2-4 variant (key 00..0f) check the rounds and
// the length block; the 1-3 values under the zero key are independent results.
TEST(SipHash, ReferenceVectors) {
  const uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;
  SipHasher24 empty(k0, k1);
  EXPECT_EQ(empty.finish(), 0x726fdb47dd0e0e31ULL);
  SipHasher24 fifteen(k0, k1);
  fifteen.write(counting_bytes(15));
  EXPECT_EQ(fifteen.finish(), 0xa129ca6149be45e5ULL);

  struct Case {
    std::string bytes;
    uint64_t want;
  } cases[] = {
      {"a", 0x407448d2b89b1813ULL},
      {"abcdefgh", 0x3f7b849c0b8e35eaULL},
      {counting_bytes(15), 0xf30eb725bb91c9eaULL},
      {counting_bytes(64), 0x75e05fd5bbc870c6ULL},
  };
  for (const auto& c : cases) {
    SipHasher13 whole;
    whole.write(c.bytes);
    EXPECT_EQ(whole.finish(), c.want) << c.bytes.size();
    SipHasher13 pieces;  // any split gives the same hash
    for (char ch : c.bytes) pieces.write(&ch, 1);
    EXPECT_EQ(pieces.finish(), c.want);
  }
}

TEST(FitFingerprint, ByteLayout) {
  // 19 name bytes, two counts, then the first four and the last four values.
  const std::vector<double> x = {1, 2, 3, 4};
  EXPECT_EQ(Fingerprint("StandardScaler.fit").matrix(x, 2, 2).finish(), 0x3a307dfdb2b09abeULL);
}

TEST(FitFingerprint, SampleRules) {
  auto of = [](std::vector<double> v, uint64_t rows, uint64_t cols) {
    return Fingerprint("f").matrix(v, rows, cols).finish();
  };
  // Same shape, same first and last four values, different middle: equal.
  EXPECT_EQ(of({1, 2, 3, 4, 9, 5, 6, 7, 8}, 3, 3), of({1, 2, 3, 4, 0, 5, 6, 7, 8}, 3, 3));
  EXPECT_NE(of({1, 2, 3, 4, 9, 5, 6, 7, 8}, 3, 3), of({1, 2, 3, 4, 9, 5, 6, 7, 0}, 3, 3));
  // Three values enter twice: the same bytes as writing them explicitly.
  SipHasher13 manual;
  auto put = [&](uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      char b = static_cast<char>(v >> (8 * i));
      manual.write(&b, 1);
    }
  };
  manual.write("f\xff", 2);
  put(1);
  put(3);
  for (double d : {1.0, 2.0, 3.0, 1.0, 2.0, 3.0}) put(std::bit_cast<uint64_t>(d));
  EXPECT_EQ(of({1, 2, 3}, 1, 3), manual.finish());

  EXPECT_NE(Fingerprint("KMeans.fit").integer(3).integer(300).flag(false).finish(),
            Fingerprint("KMeans.fit").integer(3).integer(300).flag(true).finish());
  const std::vector<int32_t> a = {0, 1, 1}, b = {0, 1, 2};
  EXPECT_NE(Fingerprint("f").labels(a).finish(), Fingerprint("f").labels(b).finish());
}

TEST(FitFingerprint, ParamReal) {
  EXPECT_EQ(param_real(1.0), "1");
  EXPECT_EQ(param_real(1e-4), "0.0001");
  EXPECT_EQ(param_real(-0.5), "-0.5");
  EXPECT_EQ(param_real(std::numeric_limits<double>::infinity()), "inf");
}
