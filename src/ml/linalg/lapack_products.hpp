// The matrix products inside LAPACK's routines, spread on the library's one
// pool where that is safe.
//
// A long LAPACK routine (a blocked SVD, QR or eigen-reduction) spends much
// of its time in products of panels, which the serial BLAS computes on the
// routine's own thread. The link step routes the routines' product calls
// (`dgemm_`, `--wrap`) through lapack_products.cpp: on a thread that asked
// for it (the own thread of a long call, see heeded_call.hpp), a large
// product is cut into tiles of its output, fixed by the shapes alone, each
// tile one serial product on a pool thread, so the result does not depend
// on how many threads took part. Everywhere else, and whenever the address
// space is limited (each tile needs a work space), the product is the
// serial BLAS's own.
#pragma once

namespace zq::ml::linalg {

// Lets the LAPACK routines called on this thread from now on spread their
// large products on the pool.
void spread_lapack_products_on_this_thread() noexcept;

}  // namespace zq::ml::linalg
