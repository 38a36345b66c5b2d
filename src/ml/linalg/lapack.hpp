// LAPACK's dense solvers, through one door: the least-squares solver, the
// SVD, the symmetric eigensolver, Cholesky with its condition estimate and
// Householder QR, as the linked serial OpenBLAS carries them.
//
// Arrays are column-major (LAPACK's own layout): element (i, j) of an m × n
// array with leading dimension ld is at i + j · ld. A routine runs on the
// calling thread; the BLAS calls inside it take one of the BLAS's work
// spaces, so each call first takes a seat (blas_work_spaces.hpp). A call that
// can have no work space, or whose work arrays memory cannot hold, throws
// AllocationFailed naming the routine (Python's MemoryError names the call).
// Sizes beyond LAPACK's 32-bit integers are refused (InputError).
#pragma once

#include <cstddef>
#include <vector>

namespace zq::ml::linalg::lapack {

// Minimum-norm least squares (dgelsd): a (m × n, ld m) is destroyed; b
// (max(m, n) × nrhs, ld max(m, n)) holds the right-hand sides in its first m
// rows and receives the solutions in its first n. Singular values at most
// rcond times the largest count as zero. Returns the rank.
std::size_t least_squares(std::size_t m, std::size_t n, std::size_t nrhs, double* a, double* b, double rcond);

// Thin SVD (dgesdd) of a (m × n, ld m; destroyed): the k = min(m, n)
// singular values in decreasing order and, as asked, the m × k left vectors
// (u, ld m) and the k × n right vectors (vt, ld k).
struct ThinSvd {
  std::vector<double> s, u, vt;
};
ThinSvd thin_svd(std::size_t m, std::size_t n, double* a, bool want_u, bool want_vt);

// The singular values and left vectors only (u, m × k, ld m) of a (m × n,
// ld m; destroyed), k = min(m, n): the steps dgesdd takes (bidiagonal
// reduction, divide and conquer on the bidiagonal), with the reduction's Q
// applied to the left vectors alone: the same vectors, without the work of
// forming the right ones.
ThinSvd svd_left(std::size_t m, std::size_t n, double* a);

// The singular values and right vectors (vt, n × n, ld n) of a tall a
// (m × n, ld m, m >= n; destroyed), without its left vectors: the QR
// factorisation a = Q R (dgeqrf) first, then the SVD of the n × n factor R,
// whose singular values and right vectors are a's own (Q is orthonormal).
// Far less work than thin_svd where m is several times n.
ThinSvd tall_svd_right(std::size_t m, std::size_t n, double* a);

// The `count` largest eigenpairs of the symmetric a (n × n, ld n; its lower
// triangle is read, the array destroyed) by dsyevr: values in increasing
// order, vectors n × count (ld n), column i for value i.
struct Eigenpairs {
  std::vector<double> values, vectors;
};
Eigenpairs top_eigenpairs(std::size_t n, double* a, std::size_t count);

// The Cholesky factor L of the symmetric a (n × n, ld n; lower triangle) in
// place (dpotrf); false when a is not positive definite.
bool cholesky(std::size_t n, double* a);
// The reciprocal of the 1-norm condition number of the matrix factored in
// l, estimated (dpocon); `norm1` is that matrix's 1-norm.
double cholesky_rcond(std::size_t n, const double* l, double norm1);
// Solves L Lᵀ x = b for the nrhs columns of b (n × nrhs, ld n) in place (dpotrs).
void cholesky_solve(std::size_t n, std::size_t nrhs, const double* l, double* b);

// Householder QR of a (m × n, leading dimension lda >= m) in place
// (dgeqrf): R in the upper triangle, the reflectors below it and their
// factors in tau (min(m, n)).
void householder_qr(std::size_t m, std::size_t n, double* a, std::size_t lda, std::vector<double>& tau);
// c (m × nrhs, ld ldc) = Qᵀ c, for the Q that householder_qr left in a
// (ld lda) and tau (dormqr).
void apply_qt(std::size_t m, std::size_t nrhs, const double* a, std::size_t lda, const std::vector<double>& tau,
              double* c, std::size_t ldc);

}  // namespace zq::ml::linalg::lapack
