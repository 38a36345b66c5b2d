// Dense products through the BLAS, on the library's one pool.
//
// The BLAS linked in is a serial build: it starts no thread of its own, so
// the host's BLAS (numpy's) never has a second pool beside it. A product big
// enough to be worth splitting is cut into tiles of its output, fixed by the
// shapes alone, each tile one BLAS call on a pool thread; the reduction over
// the inner dimension is never cut, so the result does not depend on how many
// threads took part. Called from inside a parallel loop, the tiles share the
// same pool.
//
// Each call holds one of the BLAS's work spaces (see blas_work_spaces.hpp):
// when none can be had, the product is computed without the BLAS, more
// slowly, to the same values up to rounding.
#pragma once
#include <cblas.h>

#include <cstddef>

namespace zq::ml::linalg::blas {

// c (m × n) = alpha · op(a) · op(b) + beta · c, row-major: op(a) is m × k
// (a is k × m when transposed), op(b) is k × n (b is n × k when transposed).
void gemm(CBLAS_TRANSPOSE trans_a, CBLAS_TRANSPOSE trans_b, std::size_t m, std::size_t n, std::size_t k,
          double alpha, const double* a, std::size_t lda, const double* b, std::size_t ldb, double beta, double* c,
          std::size_t ldc);

// The upper triangle of c (p × p) = alpha · aᵀ · a + beta · c, row-major,
// for a of `rows` × p: the symmetric rank update the Gram matrices use. The
// lower triangle is left as it is.
void syrk_upper_transposed(std::size_t p, std::size_t rows, double alpha, const double* a, std::size_t lda,
                           double beta, double* c, std::size_t ldc);

// The upper triangle of c (p × p) = alpha · a · aᵀ + beta · c for a of p ×
// `cols`, row-major: the Gram matrix of a's rows (the n × n form of ridge).
void syrk_upper(std::size_t p, std::size_t cols, double alpha, const double* a, std::size_t lda, double beta,
                double* c, std::size_t ldc);

// The same products computed without the BLAS, as a call that finds no
// room for a work space computes them (more slowly; the same values up to
// rounding).
void gemm_without_blas(CBLAS_TRANSPOSE trans_a, CBLAS_TRANSPOSE trans_b, std::size_t m, std::size_t n,
                       std::size_t k, double alpha, const double* a, std::size_t lda, const double* b,
                       std::size_t ldb, double beta, double* c, std::size_t ldc);
void syrk_upper_transposed_without_blas(std::size_t p, std::size_t rows, double alpha, const double* a,
                                        std::size_t lda, double beta, double* c, std::size_t ldc);
void syrk_upper_without_blas(std::size_t p, std::size_t cols, double alpha, const double* a, std::size_t lda,
                             double beta, double* c, std::size_t ldc);

// How many work spaces the BLAS holds (for tests).
int work_spaces_known();

}  // namespace zq::ml::linalg::blas
