/*
 * Runs LAPACK factorizations and solves on column-major arrays. The usual path checks that sizes
 * fit 32-bit integers, scans the input for NaN and infinity, and passes a work estimate and the
 * arrays to heeded_call; its body takes a work-space seat, asks the routine for its work size,
 * allocates, and calls it again for the real computation. householder_qr and apply_qt skip the
 * scan and heeded_call and run directly on the caller's arrays. The three Cholesky functions
 * belong together: cholesky makes the factor that cholesky_rcond and cholesky_solve read, and they
 * fall back to plain code when no seat is granted.
 */
#include "ml/linalg/lapack.hpp"

#include "core/sys/allocation_failure.hpp"
#include "ml/linalg/blas_work_spaces.hpp"
#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/heeded_call.hpp"
#include "ml/linalg/lapack_symbols.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/linalg/solve.hpp"

#include <algorithm>
#include <climits>
#include <limits>
#include <span>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zq::ml::linalg::lapack {

namespace {

// A side of 2147483647 passes and one more throws; a bare cast would hand LAPACK a wrong size.
int to_int(std::size_t v) {
  if (v > static_cast<std::size_t>(INT_MAX))
    throw InputError("a matrix side of " + std::to_string(v) + " is beyond the 32-bit sizes of the linear-algebra routines");
  return static_cast<int>(v);
}

// An array of m × n values must be addressable with LAPACK's integers too.
void require_cells(std::size_t m, std::size_t n) {
  // Dividing avoids forming m * n, which could wrap. For 50000 x 50000 the limit is 2147483647 /
  // 50000 = 42949 rows, so it is refused although each side fits. Testing n first avoids a
  // division by zero.
  if (n != 0 && m > static_cast<std::size_t>(INT_MAX) / n)
    throw InputError("a matrix of " + std::to_string(m) + " x " + std::to_string(n) +
                     " values is beyond the 32-bit sizes of the linear-algebra routines");
}

// The seat that lets the routine's BLAS calls have a work space.
class RoutineSeat {
 public:
  // The constructor throws when no seat is granted, so code after the declaration can count on
  // having one. The seat is a member and is held until the object leaves scope, which is why
  // callers declare it ahead of their LAPACK calls.
  explicit RoutineSeat(const char* routine) {
    if (!seat_.granted()) {
      AllocationFailed failed(blas::kWorkSpaceBytes);
      failed.name_work(work_name(routine));
      throw failed;
    }
  }
  // Static, so that allocation failures can carry the same wording without a seat object at hand.
  static std::string work_name(const char* routine) { return std::string("the work spaces of LAPACK's ") + routine; }

 private:
  blas::WorkSpaceSeat seat_;
};

// A work array of the size a workspace query asked for, named after the
// routine when memory cannot hold it.
template <class T>
std::vector<T> work_array(const char* routine, double asked) {
  // LAPACK reports the work size as a floating-point value in the first work entry, hence the
  // double. Anything not above 1, NaN included, becomes one element, so the array is never empty.
  const std::size_t count = asked > 1.0 ? static_cast<std::size_t>(asked) : 1;
  return naming_allocations([&] { return RoutineSeat::work_name(routine); }, [&] { return std::vector<T>(count); });
}

// A NaN or an infinity reaches a routine only when the values that made
// its input overflowed: the caller's data, refused in words rather than
// left to the routine's argument check.
void require_finite_input(const char* routine, const double* a, std::size_t count) {
  // A result equal to count means that nothing non-finite was found.
  if (first_non_finite(std::span<const double>(a, count)) == count) return;
  throw InputError(std::string("the values overflow double precision on their way to LAPACK's ") + routine +
                   ": X is finite, but the matrix formed from it is not; scale X first (for example with "
                   "StandardScaler)");
}

void check_info(const char* routine, int info) {
  // Negative info means an argument was wrong, which is a bug in the calling code; positive info
  // depends on the values and is reported as an input error.
  if (info < 0) throw std::logic_error(std::string("LAPACK's ") + routine + " was handed a bad argument");
  if (info > 0) throw InputError(std::string("LAPACK's ") + routine + " did not converge on these values");
}

}  // namespace

std::size_t least_squares(std::size_t m, std::size_t n, std::size_t nrhs, double* a, double* b, double rcond) {
  // dgelsd writes the n-row solution over the m-row right-hand side, so a column of b needs room
  // for the longer of the two.
  const std::size_t ldb_size = std::max(m, n);
  if (m == 0 || n == 0 || nrhs == 0) {
    // An empty system gets the zero solution and rank 0; only the first n entries of a column are
    // written.
    for (std::size_t c = 0; c < nrhs; ++c) std::fill(b + c * ldb_size, b + c * ldb_size + n, 0.0);
    return 0;
  }
  require_cells(m, n);
  require_cells(ldb_size, nrhs);
  const int im = to_int(m), in = to_int(n), inrhs = to_int(nrhs), ldb = to_int(ldb_size);
  require_finite_input("dgelsd", a, m * n);
  // Only the m given values of a column are scanned. With m = 3 and n = 5 the columns are 5 apart,
  // and entries 3 and 4 are just room for the solution.
  for (std::size_t c = 0; c < nrhs; ++c) require_finite_input("dgelsd", b + c * ldb_size, m);
  // The estimate is formed in double, where a large product cannot wrap as an integer would.
  const double work = 4.0 * double(m) * double(n) * double(std::min(m, n)) + 2.0 * double(m) * double(n) * double(nrhs);
  return heeded_call<std::size_t>(
      work, {{a, m * n, false}, {b, ldb_size * nrhs}}, [=](const std::vector<double*>& at) -> std::size_t {
        RoutineSeat seat("dgelsd");
        std::vector<double> s(std::min(m, n));
        // lwork = -1 turns the first call into a size query: it fills asked and iwork_size and
        // solves nothing.
        int rank = 0, info = 0, lwork = -1, iwork_size = 0;
        double asked = 0.0;
        dgelsd_(&im, &in, &inrhs, at[0], &im, at[1], &ldb, s.data(), &rcond, &rank, &asked, &lwork, &iwork_size,
                &info);
        check_info("dgelsd", info);
        std::vector<double> work_space = work_array<double>("dgelsd", asked);
        std::vector<int> iwork = work_array<int>("dgelsd", std::max(1, iwork_size));
        lwork = to_int(work_space.size());
        dgelsd_(&im, &in, &inrhs, at[0], &im, at[1], &ldb, s.data(), &rcond, &rank, work_space.data(), &lwork,
                iwork.data(), &info);
        check_info("dgelsd", info);
        return static_cast<std::size_t>(rank);
      });
}

ThinSvd thin_svd(std::size_t m, std::size_t n, double* a, bool want_u, bool want_vt) {
  const std::size_t k = std::min(m, n);
  // With no rows or no columns the result has empty s, u and vt.
  if (k == 0) return {};
  require_cells(m, n);
  const int im = to_int(m), in = to_int(n);
  require_finite_input("dgesdd", a, m * n);
  const double work = 4.0 * double(m) * double(n) * double(k) + 8.0 * double(k) * double(k) * double(k);
  return heeded_call<ThinSvd>(work, {{a, m * n, false}}, [=](const std::vector<double*>& at) {
    RoutineSeat seat("dgesdd");
    // JOBZ 'O' writes one set of vectors over a (the left ones when m >= n,
    // the first m right ones otherwise, either way exactly a's m × n) and the
    // other, k × k, into its own array.
    const bool tall = m >= n;
    // Needed even when the caller does not want these vectors, because 'O' computes both sets.
    std::vector<double> other = naming_allocations([] { return RoutineSeat::work_name("dgesdd"); },
                                                   [&] { return std::vector<double>(k * k); });
    std::vector<int> iwork = work_array<int>("dgesdd", 8.0 * static_cast<double>(k));
    ThinSvd out;
    out.s.resize(k);
    // The vectors written over a are copied out at the end: their room is
    // taken first, so a call that memory cannot finish fails before its
    // seconds of work rather than after them.
    std::vector<double>& in_place = tall ? out.u : out.vt;
    if (tall ? want_u : want_vt)
      in_place = naming_allocations([] { return RoutineSeat::work_name("dgesdd"); },
                                    [&] { return std::vector<double>(m * n); });
    // The set that goes over a has no array of its own. LAPACK does not reference that argument,
    // but its leading dimension must still be at least 1.
    double unused = 0.0;
    double* u = tall ? &unused : other.data();
    double* vt = tall ? other.data() : &unused;
    // The separate array is square: a wide matrix has k = m, so ldu is m, and a tall one has k =
    // n, so ldvt is n.
    const int ldu = tall ? 1 : im, ldvt = tall ? in : 1;
    int info = 0, lwork = -1;
    double asked = 0.0;
    // The trailing 1 is the hidden length of the character argument in the Fortran calling
    // convention.
    dgesdd_("O", &im, &in, at[0], &im, out.s.data(), u, &ldu, vt, &ldvt, &asked, &lwork, iwork.data(), &info, 1);
    check_info("dgesdd", info);
    std::vector<double> work_space = work_array<double>("dgesdd", asked);
    lwork = to_int(work_space.size());
    dgesdd_("O", &im, &in, at[0], &im, out.s.data(), u, &ldu, vt, &ldvt, work_space.data(), &lwork, iwork.data(),
            &info, 1);
    check_info("dgesdd", info);
    // This has to follow the second call, which is what puts the vectors into at[0]. A set that
    // was not asked for stays an empty vector.
    if (tall ? want_u : want_vt) std::copy(at[0], at[0] + m * n, in_place.begin());
    if (tall ? want_vt : want_u) (tall ? out.vt : out.u) = std::move(other);
    return out;
  });
}

// Computes singular values and left vectors only, in three steps: dgebrd reduces a to Q B P^T,
// dbdsdc takes the SVD of the small bidiagonal B, and dormbr multiplies B's left vectors by Q. P
// is never applied, which saves the work of forming the right vectors, and vt stays empty.
ThinSvd svd_left(std::size_t m, std::size_t n, double* a) {
  const std::size_t k = std::min(m, n);
  if (k == 0) return {};
  require_cells(m, n);
  require_cells(m, k);
  const int im = to_int(m), in = to_int(n), ik = to_int(k);
  require_finite_input("dgesdd", a, m * n);
  const double work = 4.0 * double(m) * double(n) * double(k) + 4.0 * double(k) * double(k) * double(k);
  return heeded_call<ThinSvd>(work, {{a, m * n, false}}, [=](const std::vector<double*>& at) {
    RoutineSeat seat("dgesdd");
    const auto named = [] { return RoutineSeat::work_name("dgesdd"); };
    ThinSvd out;
    out.s.resize(k);
    // Every array is taken before the work starts, so a call that memory
    // cannot finish fails at once.
    std::vector<double> e(k), tauq(k), taup(k);
    std::vector<double> ub = naming_allocations(named, [&] { return std::vector<double>(k * k); });
    // dbdsdc with "I" produces both sets of vectors, so this array is required although its
    // contents are dropped.
    std::vector<double> vb = naming_allocations(named, [&] { return std::vector<double>(k * k); });
    out.u = naming_allocations(named, [&] { return std::vector<double>(m * k, 0.0); });
    std::vector<double> bd_work = work_array<double>("dgesdd", 3.0 * double(k) * double(k) + 4.0 * double(k));
    std::vector<int> iwork = work_array<int>("dgesdd", 8.0 * double(k));
    int info = 0, lwork = -1;
    double asked_brd = 0.0, asked_mbr = 0.0;
    dgebrd_(&im, &in, at[0], &im, out.s.data(), e.data(), tauq.data(), taup.data(), &asked_brd, &lwork, &info);
    check_info("dgebrd", info);
    // Both size queries come before any real work; this one reads no reflectors, so it can precede
    // the reduction.
    dormbr_("Q", "L", "N", &im, &ik, &in, at[0], &im, tauq.data(), out.u.data(), &im, &asked_mbr, &lwork, &info, 1,
            1, 1);
    check_info("dormbr", info);
    // One buffer serves dgebrd and dormbr in turn, so it takes the larger of the two requests.
    std::vector<double> work_space = work_array<double>("dgesdd", std::max(asked_brd, asked_mbr));
    lwork = to_int(work_space.size());
    dgebrd_(&im, &in, at[0], &im, out.s.data(), e.data(), tauq.data(), taup.data(), work_space.data(), &lwork,
            &info);
    check_info("dgebrd", info);
    // Upper bidiagonal for m >= n, lower otherwise; its singular values come
    // in decreasing order, its vectors k x k.
    const char* uplo = m >= n ? "U" : "L";
    // These two arguments belong to the compact form of dbdsdc and are not referenced with "I".
    double unused_q = 0.0;
    int unused_iq = 0;
    dbdsdc_(uplo, "I", &ik, out.s.data(), e.data(), ub.data(), &ik, vb.data(), &ik, &unused_q, &unused_iq,
            bd_work.data(), iwork.data(), &info, 1, 1);
    check_info("dbdsdc", info);
    // Q [Ub; 0]: the left vectors of a.
    for (std::size_t j = 0; j < k; ++j) std::copy(ub.begin() + j * k, ub.begin() + (j + 1) * k, out.u.begin() + j * m);
    // Rows k to m - 1 of out.u are still zero from its allocation, which supplies the zero block
    // under Ub. The third size is n, the column count of the matrix dgebrd reduced, and not k.
    dormbr_("Q", "L", "N", &im, &ik, &in, at[0], &im, tauq.data(), out.u.data(), &im, work_space.data(), &lwork,
            &info, 1, 1, 1);
    check_info("dormbr", info);
    return out;
  });
}

// Since a = QR with orthonormal Q, R has the same singular values and right vectors as a. For
// 100000 x 20 the SVD then runs on a 20 x 20 matrix, and Q is never formed.
ThinSvd tall_svd_right(std::size_t m, std::size_t n, double* a) {
  if (m == 0 || n == 0) return {};
  // With fewer rows than columns, R would be no smaller than a, so the QR step would gain nothing.
  if (m < n) return thin_svd(m, n, a, false, true);
  require_cells(m, n);
  const int im = to_int(m), in = to_int(n);
  require_finite_input("dgeqrf", a, m * n);
  const double work = 2.0 * double(m) * double(n) * double(n);
  std::vector<double> r = heeded_call<std::vector<double>>(
      work, {{a, m * n, false}}, [=](const std::vector<double*>& at) {
        RoutineSeat seat("dgeqrf");
        std::vector<double> tau = work_array<double>("dgeqrf", static_cast<double>(n));
        int info = 0, lwork = -1;
        double asked = 0.0;
        dgeqrf_(&im, &in, at[0], &im, tau.data(), &asked, &lwork, &info);
        check_info("dgeqrf", info);
        std::vector<double> work_space = work_array<double>("dgeqrf", asked);
        lwork = to_int(work_space.size());
        dgeqrf_(&im, &in, at[0], &im, tau.data(), work_space.data(), &lwork, &info);
        check_info("dgeqrf", info);
        // R is the upper triangle of the first n rows; below it lie the
        // reflectors, which the SVD of R must not see.
        std::vector<double> out = naming_allocations([] { return RoutineSeat::work_name("dgeqrf"); },
                                                     [&] { return std::vector<double>(n * n, 0.0); });
        // Source columns are m apart and those of the copy n apart, so the two indices differ in
        // stride.
        for (std::size_t j = 0; j < n; ++j)
          for (std::size_t i = 0; i <= j; ++i) out[i + j * n] = at[0][i + j * m];
        return out;
      });
  // The first seat was released when the lambda returned, so thin_svd takes its own. It also scans
  // R, which can overflow even when a is finite.
  return thin_svd(n, n, r.data(), false, true);
}

Eigenpairs top_eigenpairs(std::size_t n, double* a, std::size_t count) {
  count = std::min(count, n);
  if (count == 0) return {};
  require_cells(n, n);
  // LAPACK numbers eigenvalues from 1 in ascending order, so the largest come last: n = 10 and
  // count = 3 select 8 to 10. The pairs are returned in that ascending order too.
  const int in = to_int(n), il = to_int(n - count + 1), iu = in;
  require_finite_input("dsyevr", a, n * n);
  const double work = 4.0 / 3.0 * double(n) * double(n) * double(n) + 4.0 * double(n) * double(n) * double(count);
  return heeded_call<Eigenpairs>(work, {{a, n * n, false}}, [=](const std::vector<double*>& at) {
    RoutineSeat seat("dsyevr");
    Eigenpairs out;
    // dsyevr wants room for n values even when fewer are selected; the surplus is cut off at the
    // end.
    out.values.resize(n);
    out.vectors = naming_allocations([] { return RoutineSeat::work_name("dsyevr"); },
                                     [&] { return std::vector<double>(n * count); });
    std::vector<int> support(2 * count);
    // The value bounds are ignored when selecting by index with "I", but the arguments still need
    // an address.
    const double unused = 0.0;
    // The smallest safe number: the tolerance that gives the most accurate eigenvalues.
    const double abstol = std::numeric_limits<double>::min();
    // Both lwork and liwork are -1, so one query returns both sizes.
    int found = 0, info = 0, lwork = -1, liwork = -1, iwork_asked = 0;
    double asked = 0.0;
    dsyevr_("V", "I", "L", &in, at[0], &in, &unused, &unused, &il, &iu, &abstol, &found, out.values.data(),
            out.vectors.data(), &in, support.data(), &asked, &lwork, &iwork_asked, &liwork, &info, 1, 1, 1);
    check_info("dsyevr", info);
    std::vector<double> work_space = work_array<double>("dsyevr", asked);
    std::vector<int> iwork = work_array<int>("dsyevr", iwork_asked);
    lwork = to_int(work_space.size());
    liwork = to_int(iwork.size());
    dsyevr_("V", "I", "L", &in, at[0], &in, &unused, &unused, &il, &iu, &abstol, &found, out.values.data(),
            out.vectors.data(), &in, support.data(), work_space.data(), &lwork, iwork.data(), &liwork, &info, 1, 1, 1);
    check_info("dsyevr", info);
    // found is the number of pairs actually delivered, and values and vectors are trimmed to it
    // together so that they stay in step.
    out.values.resize(static_cast<std::size_t>(found));
    out.vectors.resize(n * static_cast<std::size_t>(found));
    return out;
  });
}

// The Cholesky factor in LAPACK's place (column-major lower triangle) as
// solve.hpp's row-major lower triangle, and back.
std::vector<double> row_major_factor(std::size_t n, const double* l) {
  // Entries above the diagonal stay zero, whatever l holds there.
  std::vector<double> out(n * n, 0.0);
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = j; i < n; ++i) out[i * n + j] = l[i + j * n];
  return out;
}

// Where no BLAS work space can be had (an address-space limit with no room
// for one), the Cholesky routines have plain counterparts: the small systems
// of the normal equations still solve; the other routines are refused.
bool cholesky(std::size_t n, double* a) {
  // Returns false when the matrix is not positive definite, so a caller can try something else
  // without catching an exception. An empty matrix counts as factored.
  if (n == 0) return true;
  require_cells(n, n);
  const int in = to_int(n);
  const double work = double(n) * double(n) * double(n) / 3.0;
  return heeded_call<bool>(work, {{a, n * n}}, [=](const std::vector<double*>& at) {
    // A bare WorkSpaceSeat instead of a RoutineSeat: a refused seat has to lead to the fallback,
    // not to an exception.
    blas::WorkSpaceSeat seat;
    if (!seat.granted()) {
      // A is symmetric: its row-major lower triangle is the column-major upper one.
      const auto factor = linalg::cholesky_factor(std::span<const double>(at[0], n * n), n);
      if (!factor) return false;
      // Writes the factor where dpotrf would have left it, in the column-major lower triangle, so
      // later calls need not know which path made it.
      for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = j; i < n; ++i) at[0][i + j * n] = (*factor)[i * n + j];
      return true;
    }
    int info = 0;
    dpotrf_("L", &in, at[0], &in, &info, 1);
    // Positive info means a leading minor is not positive definite. That is an answer here, so it
    // must not reach check_info, which would throw.
    if (info < 0) check_info("dpotrf", info);
    return info == 0;
  });
}

// norm1 has to be the 1-norm of the matrix before factoring, because l no longer holds that
// matrix.
double cholesky_rcond(std::size_t n, const double* l, double norm1) {
  if (n == 0) return 1.0;
  const int in = to_int(n);
  blas::WorkSpaceSeat seat;
  if (!seat.granted()) return linalg::cholesky_rcond_estimate(row_major_factor(n, l), n, norm1);
  // dpocon has no size query; its needs are fixed at 3n doubles and n integers.
  std::vector<double> work = work_array<double>("dpocon", 3.0 * static_cast<double>(n));
  std::vector<int> iwork = work_array<int>("dpocon", static_cast<double>(n));
  double rcond = 0.0;
  int info = 0;
  dpocon_("L", &in, l, &in, &norm1, &rcond, work.data(), iwork.data(), &info, 1);
  check_info("dpocon", info);
  return rcond;
}

void cholesky_solve(std::size_t n, std::size_t nrhs, const double* l, double* b) {
  if (n == 0 || nrhs == 0) return;
  require_cells(n, nrhs);
  const int in = to_int(n), inrhs = to_int(nrhs);
  blas::WorkSpaceSeat seat;
  if (!seat.granted()) {
    // The factor is converted once and reused for the right-hand sides, which sit n values apart
    // in b.
    const std::vector<double> factor = row_major_factor(n, l);
    for (std::size_t c = 0; c < nrhs; ++c) {
      const std::vector<double> x =
          linalg::cholesky_substitute(factor, n, std::span<const double>(b + c * n, n));
      std::copy(x.begin(), x.end(), b + c * n);
    }
    return;
  }
  // dpotrs solves in place, as the fallback does by copying x back, so either way b ends up
  // holding the solutions.
  int info = 0;
  dpotrs_("L", &in, &inrhs, l, &in, b, &in, &info, 1);
  check_info("dpotrs", info);
}

// Leaves R in the upper triangle of a and the reflectors that define Q below it, with their scales
// in tau. lda may exceed m, so a can be a block inside a taller array. An empty matrix gives an
// empty tau, which apply_qt takes as nothing to do.
void householder_qr(std::size_t m, std::size_t n, double* a, std::size_t lda, std::vector<double>& tau) {
  tau.assign(std::min(m, n), 0.0);
  if (m == 0 || n == 0) return;
  require_cells(lda, n);
  const int im = to_int(m), in = to_int(n), ilda = to_int(lda);
  RoutineSeat seat("dgeqrf");
  int info = 0, lwork = -1;
  double asked = 0.0;
  dgeqrf_(&im, &in, a, &ilda, tau.data(), &asked, &lwork, &info);
  check_info("dgeqrf", info);
  std::vector<double> work = work_array<double>("dgeqrf", asked);
  lwork = to_int(work.size());
  dgeqrf_(&im, &in, a, &ilda, tau.data(), work.data(), &lwork, &info);
  check_info("dgeqrf", info);
}

// Replaces c by Q^T c without forming Q. a, lda and tau must be as householder_qr left them, since
// the reflectors are read from below a's diagonal and tau's length says how many there are.
void apply_qt(std::size_t m, std::size_t nrhs, const double* a, std::size_t lda, const std::vector<double>& tau,
              double* c, std::size_t ldc) {
  if (m == 0 || nrhs == 0 || tau.empty()) return;
  // One check with the larger stride and the larger column count covers both a and c.
  require_cells(std::max(lda, ldc), std::max(tau.size(), nrhs));
  const int im = to_int(m), ik = to_int(tau.size()), inrhs = to_int(nrhs), ilda = to_int(lda), ildc = to_int(ldc);
  RoutineSeat seat("dormqr");
  int info = 0, lwork = -1;
  double asked = 0.0;
  dormqr_("L", "T", &im, &inrhs, &ik, a, &ilda, tau.data(), c, &ildc, &asked, &lwork, &info, 1, 1);
  check_info("dormqr", info);
  std::vector<double> work = work_array<double>("dormqr", asked);
  lwork = to_int(work.size());
  dormqr_("L", "T", &im, &inrhs, &ik, a, &ilda, tau.data(), c, &ildc, work.data(), &lwork, &info, 1, 1);
  check_info("dormqr", info);
}

}  // namespace zq::ml::linalg::lapack
