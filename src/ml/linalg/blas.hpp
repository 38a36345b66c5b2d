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
// The BLAS maps a work space for each thread inside a call (128 MiB of
// address space, kept for reuse) and, should the map fail, retries without
// end. These functions make a call only when its work space exists or the
// address space for it can be had; otherwise a large product waits for a
// call inside to leave its work space, and a small one (or one that finds no
// call inside) is computed without the BLAS, more slowly.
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

// How many BLAS work spaces surely exist: the most calls that surely take one
// that were ever inside at the same time (for tests).
int work_spaces_known();

}  // namespace zq::ml::linalg::blas
