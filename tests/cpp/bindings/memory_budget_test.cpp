/*
 * Checks how oversized memory requests are turned down, at two levels. The budget functions refuse
 * a request from its item count and item size before anything is allocated, and the square-matrix
 * check turns such a refusal into an input error that names the feature count. The allocation
 * tests instead make operator new itself fail and read the size and the named work from the
 * exception.
 */
#include "core/sys/memory_budget.hpp"
#include "core/sys/allocation_failure.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/linalg/square_budget.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace zq;

TEST(MemoryBudget, SmallGrantedHugeAndOverflowingRefused) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  EXPECT_TRUE(memory_can_hold(0, 8));
  EXPECT_TRUE(memory_can_hold(1000, 8));
  EXPECT_FALSE(memory_can_hold(std::size_t{1} << 40, 8));  // 8 TiB
  EXPECT_FALSE(memory_can_hold(kMax / 4, 8));              // the product overflows
  // 2^32 times 2^32 is 2^64, which wraps to 0 in 64 bits; an unchecked product would pass as an
  // empty request.
  EXPECT_THROW(require_memory(std::size_t{1} << 32, std::size_t{1} << 32, 8), MemoryRefused);
  EXPECT_NO_THROW(require_memory(100, 100, 8));
}

TEST(MemoryBudget, RefusalCarriesTheClaimedCountAndItsSource) {
  // Only the address of this variable matters: the refusal must hand back the same pointer.
  const int source = 0;
  // Returns the caught refusal by value so its fields can be read afterwards. If nothing is
  // thrown, the test is marked failed and an empty refusal is returned.
  const auto refusal = [&](auto&& request) -> MemoryRefused {
    try {
      request();
    } catch (const MemoryRefused& e) {
      return e;
    }
    ADD_FAILURE() << "no refusal";
    return {};
  };
  const MemoryRefused flat = refusal([&] { require_memory(std::size_t{1} << 40, 8, &source); });
  EXPECT_EQ(flat.items(), std::size_t{1} << 40);
  EXPECT_EQ(flat.source(), &source);
  // A product that overflows claims the largest count.
  const MemoryRefused table = refusal([&] { require_memory(std::size_t{1} << 40, std::size_t{1} << 40, 8, &source); });
  EXPECT_EQ(table.items(), std::numeric_limits<std::size_t>::max());
  EXPECT_EQ(too_many_items_message("x", 1099511627776), "x holds 1099511627776 items, too many to hold in memory");
  std::string text;
  EXPECT_EQ(refusal([&] { reserve_more(text, std::size_t{1} << 44); }).source(), nullptr);
}

TEST(MemoryBudget, ReserveMoreGrowsGeometricallyAndRefusesTheImpossible) {
  std::string text = "ab";
  reserve_more(text, 100);
  // Two characters held plus 100 more make 102.
  EXPECT_GE(text.capacity(), 102u);
  const std::size_t cap = text.capacity();
  reserve_more(text, 1);  // room already there
  EXPECT_EQ(text.capacity(), cap);
  EXPECT_THROW(reserve_more(text, std::size_t{1} << 44), MemoryRefused);
  // Adding the two characters already held to the largest count would wrap round to 1, so the sum
  // needs its own guard.
  EXPECT_THROW(reserve_more(text, std::numeric_limits<std::size_t>::max()), MemoryRefused);
  EXPECT_EQ(text, "ab");
}

TEST(SquareBudget, WideFitsRefusedNamingTheWidth) {
  EXPECT_NO_THROW(ml::linalg::require_square_matrices(100, 4));
  try {
    ml::linalg::require_square_matrices(200000, 2, 1);
    FAIL() << "no refusal";
  } catch (const ml::InputError& e) {
    EXPECT_EQ(std::string(e.what()),
              "X has 200000 features: the 200000 x 200000 matrices of this fit need more memory than is available");
  }
  // The square of 2^33 is 2^66, which also wraps to 0 in 64 bits.
  EXPECT_THROW(ml::linalg::require_square_matrices(std::size_t{1} << 33, 1), ml::InputError);
}

TEST(AllocationFailure, AFailedRequestThrowsNamingItsSize) {
  try {
    // The volatile pointer keeps the compiler from dropping the unused new and delete pair, which
    // the language allows it to do.
    void* volatile p = ::operator new(std::size_t{1} << 60);
    ::operator delete(p);
    FAIL() << "an exabyte was granted";
  } catch (const AllocationFailed& e) {
    EXPECT_STREQ(e.what(), "memory allocation of 1152921504606846976 bytes failed");
  }
  // Containers see the same exception, as a std::bad_alloc.
  std::vector<double> v;
  // 2^58 doubles are 2^61 bytes, still below the vector's own maximum, so the request reaches the
  // allocator and does not end in std::length_error.
  EXPECT_THROW(v.reserve(std::size_t{1} << 58), std::bad_alloc);
}

// The failure passes through both scopes on its way out, and the outer one must not replace the
// name given by the inner.
TEST(AllocationFailure, TheInnermostWorkNamesAFailure) {
  try {
    naming_allocations([] { return std::string("10 outer items"); }, [] {
      naming_allocations([] { return std::string("7 points"); }, [] {
        void* volatile p = ::operator new(std::size_t{1} << 60);
        ::operator delete(p);
      });
    });
    FAIL() << "an exabyte was granted";
  } catch (const AllocationFailed& e) {
    EXPECT_STREQ(e.work(), "7 points");
    EXPECT_EQ(e.bytes(), std::size_t{1} << 60);
  }
}
