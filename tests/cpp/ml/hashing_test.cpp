/*
 * Checks hashing from the bottom up: the SipHash variants against fixed values, then the bulk
 * digest of large arrays, and the Fingerprint that combines them. A Fingerprint is seeded with a
 * name, fed by chained calls and closed by finish, and each call adds to the same running hash.
 * The layout test rebuilds one fingerprint by hand, so a changed byte order, separator or type
 * text shows up there.
 */
#include "ml/cache/bulk_digest.hpp"
#include "ml/cache/fingerprint.hpp"
#include "ml/cache/siphash.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zq::ml::cache;

namespace {
// The first byte is zero, so the string has to be hashed by its length and not as a C string.
std::string counting_bytes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(i);
  return s;
}
}  // namespace

// The reference vectors of the 2-4 variant (key 00..0f) check the rounds and
// the length block; the 1-3 values under the zero key are independent results.
TEST(SipHash, ReferenceVectors) {
  // The key bytes 00 to 0f are read as two little-endian words, which puts 00 in the lowest byte
  // of k0.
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
    // Single-byte writes make the hasher carry partial words between calls. The lengths 1, 8, 15
    // and 64 cover input below one 8-byte word, exact multiples and a remainder of seven.
    for (char ch : c.bytes) pieces.write(&ch, 1);
    EXPECT_EQ(pieces.finish(), c.want);
  }
}

TEST(FitFingerprint, ByteLayout) {
  // The name and 0xFF, the two counts, the type text, then the digest of the values' bytes.
  const std::vector<double> x = {1, 2, 3, 4};
  SipHasher13 manual;
  // Writes the low byte first, whatever the byte order of the machine.
  auto put = [&](uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      char b = static_cast<char>(v >> (8 * i));
      manual.write(&b, 1);
    }
  };
  // The name has 18 characters and the 0xFF makes 19. Passing the length keeps the literal's
  // closing zero out of the hash.
  manual.write("StandardScaler.fit\xff", 19);
  put(2);
  put(2);
  manual.write("f64\xff", 4);
  put(bulk_digest(x.data(), x.size() * sizeof(double)));
  EXPECT_EQ(Fingerprint("StandardScaler.fit").matrix(x, 2, 2).finish(), manual.finish());
}

TEST(FitFingerprint, EveryValueCounts) {
  auto of = [](const std::vector<double>& v, uint64_t rows, uint64_t cols) {
    return Fingerprint("f").matrix(v, rows, cols).finish();
  };
  const std::vector<double> a = {1, 2, 3, 4, 9, 5, 6, 7, 8};
  std::vector<double> b = a;
  b[4] = 0;  // a middle value
  EXPECT_NE(of(a, 3, 3), of(b, 3, 3));
  EXPECT_EQ(of(a, 3, 3), of(std::vector<double>(a), 3, 3));
  // The same nine values as one row of nine: only the two counts differ.
  EXPECT_NE(of(a, 3, 3), of(a, 1, 9));  // the shape enters

  EXPECT_NE(Fingerprint("KMeans.fit").integer(3).integer(300).flag(false).finish(),
            Fingerprint("KMeans.fit").integer(3).integer(300).flag(true).finish());
  std::vector<int32_t> labels(1000, 1), flipped = labels;
  flipped[500] = 0;
  EXPECT_NE(Fingerprint("f").labels(labels).finish(), Fingerprint("f").labels(flipped).finish());
  std::vector<double> targets(1000, 0.5), moved = targets;
  moved[499] = 0.25;
  EXPECT_NE(Fingerprint("f").targets(targets).finish(), Fingerprint("f").targets(moved).finish());
}

TEST(BulkDigest, LargeArraysReadEveryPieceInPlace) {
  // 3 MiB and a tail: hashed on the pool, piece by piece.
  std::vector<double> big((3u << 20) / 8 + 37);
  // The pattern repeats every 1013 values, which does not divide 8192, so neighbouring stretches
  // of 8192 values differ from each other.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<double>(i % 1013) * 0.5;
  const size_t bytes = big.size() * sizeof(double);
  const uint64_t d = bulk_digest(big.data(), bytes);
  EXPECT_EQ(d, bulk_digest(big.data(), bytes));
  // Indices 8191 and 8192 lie on either side of byte 65536, and the last index lies in the tail
  // after the 3 MiB.
  for (size_t at : {size_t{0}, size_t{8191}, size_t{8192}, big.size() / 2, big.size() - 1}) {
    std::vector<double> changed = big;
    changed[at] += 1.0;
    EXPECT_NE(bulk_digest(changed.data(), bytes), d) << at;
  }
  // Dropping the last value must change the digest too, so the tail's length matters.
  EXPECT_NE(bulk_digest(big.data(), bytes - 8), d);
  // Pieces in another order: another digest.
  std::vector<double> pq(16384, 1.0), qp(16384, 2.0);
  // pq is 8192 ones then 8192 twos, and qp is the reverse. Merely adding or XORing the digests of
  // the two halves would make them equal.
  std::fill(pq.begin() + 8192, pq.end(), 2.0);
  std::fill(qp.begin() + 8192, qp.end(), 1.0);
  EXPECT_NE(bulk_digest(pq.data(), 131072), bulk_digest(qp.data(), 131072));
}

TEST(FitFingerprint, ParamReal) {
  EXPECT_EQ(param_real(1.0), "1");
  // Small values are written out in plain decimals, not with an exponent.
  EXPECT_EQ(param_real(1e-4), "0.0001");
  EXPECT_EQ(param_real(-0.5), "-0.5");
  EXPECT_EQ(param_real(std::numeric_limits<double>::infinity()), "inf");
}
