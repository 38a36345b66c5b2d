#include "ml/linalg/blas.hpp"

#include "core/sys/interrupt.hpp"
#include "core/sys/pool_threads.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include <cstdio>

#include <sys/mman.h>
#include <sys/resource.h>

namespace zq::ml::linalg::blas {

namespace {

// The BLAS keeps a table of work spaces: a thread entering a level-3 call
// takes a free one, and maps a new one (128 MiB of address space, kept for
// later calls) when every one is in use. A map that fails is retried without
// end, so the call never returns. So every call takes a seat first. Work
// spaces surely exist for as many calls as were ever inside at once among
// those that surely take one (a rank update, or a product of more than a
// million multiply-adds: smaller products may run without a work space), so
// while fewer calls than that are inside, one is free for the next caller.
// Beyond that the address space for another is tried first; when there is
// none the caller waits for a call to leave, or, when none is inside, fails.
constexpr std::size_t kWorkSpaceBytes = std::size_t{128} << 20;
// Room left beside a new work space for the allocations that come with it.
constexpr std::size_t kWorkSpaceSlack = std::size_t{64} << 20;
constexpr double kSureWorkSpace = 2.0e6;

std::atomic<int> inside{0};
std::atomic<int> sure_inside{0};
std::atomic<int> known_spaces{0};
std::atomic<int> waiting{0};
std::mutex seat_mutex;
std::condition_variable seat_freed;

// Whether the kernel may refuse a new mapping: under an address-space limit
// (asked each time: a process may set one at any moment) or under strict
// overcommit accounting (read once).
bool mappings_can_fail() {
  struct rlimit lim {};
  if (::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) return true;
  static const bool strict = [] {
    char mode = '0';
    if (FILE* f = std::fopen("/proc/sys/vm/overcommit_memory", "r")) {
      if (std::fread(&mode, 1, 1, f) != 1) mode = '0';
      std::fclose(f);
    }
    return mode == '2';
  }();
  return strict;
}

bool room_for_work_space() noexcept {
  const std::size_t bytes = kWorkSpaceBytes + kWorkSpaceSlack;
  // Mapped as the BLAS maps it (writable, charged to the commit limit), never touched.
  void* trial = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (trial == MAP_FAILED) return false;
  ::munmap(trial, bytes);
  return true;
}

void raise_known_spaces(int at_once) {
  int known = known_spaces.load();
  while (known < at_once && !known_spaces.compare_exchange_weak(known, at_once)) {
  }
}

// A seat for one BLAS call, or the word that the call must be made without
// the BLAS (`granted()` false): no work space is free and the address space
// has no room for another, and the call either needs none it could wait for
// (a small product) or finds no call inside to wait for. Room for one more
// work space is granted to one call at a time (the grower), until it leaves:
// the room tried is not held, so two calls granted on the same room would
// leave one of them without it.
class Seat {
 public:
  explicit Seat(bool sure) : sure_(sure) {
    granted_ = take_free() || take_slowly();
    if (granted_ && sure_) raise_known_spaces(sure_inside.fetch_add(1) + 1);
  }
  ~Seat() {
    if (!granted_) return;
    if (sure_) sure_inside.fetch_sub(1);
    inside.fetch_sub(1);
    if (grower_ || waiting.load() > 0) {
      std::lock_guard lock(seat_mutex);
      if (grower_) growing = false;
      seat_freed.notify_all();
    }
  }
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;
  bool granted() const { return granted_; }

 private:
  static bool take_free() {
    int now = inside.load();
    while (now < known_spaces.load())
      if (inside.compare_exchange_weak(now, now + 1)) return true;
    return false;
  }
  bool take_slowly() {
    if (!mappings_can_fail()) {  // a map never fails: every call may have its work space
      inside.fetch_add(1);
      return true;
    }
    std::unique_lock lock(seat_mutex);
    waiting.fetch_add(1);
    bool taken = false;
    for (;;) {
      if (take_free()) {
        taken = true;
        break;
      }
      if (!growing && room_for_work_space()) {
        growing = grower_ = true;
        inside.fetch_add(1);
        taken = true;
        break;
      }
      if (!sure_ || inside.load() == 0) break;
      seat_freed.wait(lock);
    }
    waiting.fetch_sub(1);
    return taken;
  }
  static inline bool growing = false;  // guarded by seat_mutex
  bool sure_;
  bool granted_ = false;
  bool grower_ = false;
};

bool sure_product(std::size_t m, std::size_t n, std::size_t k) {
  return double(m) * double(n) * double(k) > kSureWorkSpace;
}

// The products computed here, without the BLAS, for a call that found no
// room for a work space: slower, and only ever used then.
void local_gemm(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, std::size_t m, std::size_t n, std::size_t k, double alpha,
                const double* a, std::size_t lda, const double* b, std::size_t ldb, double beta, double* c,
                std::size_t ldc) {
  for (std::size_t i = 0; i < m; ++i) {
    sys::check_interrupt();
    double* row = c + i * ldc;
    for (std::size_t j = 0; j < n; ++j) row[j] = beta == 0.0 ? 0.0 : beta * row[j];
    for (std::size_t p = 0; p < k; ++p) {
      const double w = alpha * (ta == CblasNoTrans ? a[i * lda + p] : a[p * lda + i]);
      if (tb == CblasNoTrans) {
        for (std::size_t j = 0; j < n; ++j) row[j] += w * b[p * ldb + j];
      } else {
        for (std::size_t j = 0; j < n; ++j) row[j] += w * b[j * ldb + p];
      }
    }
  }
}

void local_syrk_upper_transposed(std::size_t p, std::size_t rows, double alpha, const double* a, std::size_t lda,
                                 double beta, double* c, std::size_t ldc) {
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = i; j < p; ++j) c[i * ldc + j] = beta == 0.0 ? 0.0 : beta * c[i * ldc + j];
  for (std::size_t r = 0; r < rows; ++r) {
    sys::check_interrupt();
    const double* x = a + r * lda;
    for (std::size_t i = 0; i < p; ++i) {
      const double w = alpha * x[i];
      for (std::size_t j = i; j < p; ++j) c[i * ldc + j] += w * x[j];
    }
  }
}

blasint bi(std::size_t v) { return static_cast<blasint>(v); }

// Products of fewer multiply-adds than this are one call on the caller's
// thread; larger ones are cut into tiles of about kTileWork, no side shorter
// than kMinSide unless the product is.
constexpr double kSplitWork = double(1 << 23);
constexpr double kTileWork = double(1 << 22);
constexpr std::size_t kMinSide = 64;
constexpr std::size_t kSideStep = 16;

std::size_t halved(std::size_t side) { return ((side + 1) / 2 + kSideStep - 1) / kSideStep * kSideStep; }

// Runs tile(t) for t in [0, count) on the pool, one task each.
template <class Tile>
void for_tiles(std::size_t count, Tile&& tile) {
  ensure_pool();
  tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, count, 1),
      [&](const tbb::blocked_range<std::size_t>& r) {
        for (std::size_t t = r.begin(); t != r.end(); ++t) {
          sys::check_interrupt();
          tile(t);
        }
      },
      tbb::simple_partitioner());
}

void gemm_call(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, std::size_t m, std::size_t n, std::size_t k, double alpha,
               const double* a, std::size_t lda, const double* b, std::size_t ldb, double beta, double* c,
               std::size_t ldc) {
  Seat seat(sure_product(m, n, k));
  if (!seat.granted()) return local_gemm(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
  cblas_dgemm(CblasRowMajor, ta, tb, bi(m), bi(n), bi(k), alpha, a, bi(lda), b, bi(ldb), beta, c, bi(ldc));
}

void syrk_call(std::size_t p, std::size_t rows, double alpha, const double* a, std::size_t lda, double beta, double* c,
               std::size_t ldc) {
  Seat seat(true);
  if (!seat.granted()) return local_syrk_upper_transposed(p, rows, alpha, a, lda, beta, c, ldc);
  cblas_dsyrk(CblasRowMajor, CblasUpper, CblasTrans, bi(p), bi(rows), alpha, a, bi(lda), beta, c, bi(ldc));
}

}  // namespace

void gemm(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, std::size_t m, std::size_t n, std::size_t k, double alpha,
          const double* a, std::size_t lda, const double* b, std::size_t ldb, double beta, double* c,
          std::size_t ldc) {
  if (m == 0 || n == 0) return;
  const double work = double(m) * double(n) * double(k);
  if (work < kSplitWork) return gemm_call(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
  std::size_t tm = m, tn = n;
  while (double(tm) * double(tn) * double(k) > kTileWork) {
    if (tm >= tn && tm > kMinSide) tm = halved(tm);
    else if (tn > kMinSide) tn = halved(tn);
    else if (tm > kMinSide) tm = halved(tm);
    else break;
  }
  const std::size_t rows = (m + tm - 1) / tm, cols = (n + tn - 1) / tn;
  const bool a_t = ta != CblasNoTrans, b_t = tb != CblasNoTrans;
  for_tiles(rows * cols, [&](std::size_t t) {
    const std::size_t i = t / cols * tm, j = t % cols * tn;
    const std::size_t h = std::min(tm, m - i), w = std::min(tn, n - j);
    gemm_call(ta, tb, h, w, k, alpha, a_t ? a + i : a + i * lda, lda, b_t ? b + j * ldb : b + j, ldb, beta,
              c + i * ldc + j, ldc);
  });
}

void syrk_upper_transposed(std::size_t p, std::size_t rows, double alpha, const double* a, std::size_t lda,
                           double beta, double* c, std::size_t ldc) {
  if (p == 0) return;
  const double work = double(p) * double(p) * double(rows) / 2.0;
  if (work < kSplitWork) {
    syrk_call(p, rows, alpha, a, lda, beta, c, ldc);
    return;
  }
  std::size_t side = p;
  while (side > kMinSide && double(side) * double(side) * double(rows) > kTileWork) side = halved(side);
  const std::size_t blocks = (p + side - 1) / side;
  // The tiles of the upper triangle, row of blocks by row of blocks.
  const std::size_t tiles = blocks * (blocks + 1) / 2;
  for_tiles(tiles, [&](std::size_t t) {
    std::size_t row_block = 0, left = t;
    while (left >= blocks - row_block) {
      left -= blocks - row_block;
      ++row_block;
    }
    const std::size_t bj = row_block + left;
    const std::size_t i = row_block * side, j = bj * side;
    const std::size_t h = std::min(side, p - i), w = std::min(side, p - j);
    if (row_block == bj) {
      syrk_call(h, rows, alpha, a + i, lda, beta, c + i * ldc + i, ldc);
    } else {
      gemm_call(CblasTrans, CblasNoTrans, h, w, rows, alpha, a + i, lda, a + j, lda, beta, c + i * ldc + j, ldc);
    }
  });
}

int work_spaces_known() { return known_spaces.load(); }

}  // namespace zq::ml::linalg::blas
