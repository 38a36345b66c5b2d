// The work spaces of the serial BLAS, for calls from many threads at once.
//
// A thread inside a level-3 BLAS call holds a work space (128 MiB of address
// space): a free one is reused, and when every one is in use a new one is
// mapped and kept for later calls. Two faults of the serial build's own
// table are mended by keeping the table here (the link step routes the
// BLAS's two table functions to this file, `--wrap`):
// - its table is not guarded, so two calls that take or give back a work
//   space at the same moment can end up sharing one (wrong products); here
//   they are taken one at a time;
// - a map that fails is retried without end, so a call made when the
//   address space has no room for another work space never returns. Here the
//   maps are made by this file, and every call takes a seat first: while
//   fewer calls are seated than work spaces exist, one is free for the next;
//   beyond that, a call that finds the room for a work space maps it at once
//   (before the call's own arrays can take that room); otherwise a call
//   waits for a seated one to leave, or, when none is seated, is told to
//   compute without the BLAS.
#pragma once

#include <cstddef>

namespace zq::ml::linalg::blas {

// The address space one work space of the BLAS maps.
inline constexpr std::size_t kWorkSpaceBytes = std::size_t{128} << 20;

class WorkSpaceSeat {
 public:
  WorkSpaceSeat();
  ~WorkSpaceSeat();
  WorkSpaceSeat(const WorkSpaceSeat&) = delete;
  WorkSpaceSeat& operator=(const WorkSpaceSeat&) = delete;
  // False: no work space could be had; the call must not go to the BLAS.
  bool granted() const { return granted_; }

 private:
  bool take_slowly();
  bool granted_ = false;
};

// Whether a new work space could fail to map (an address-space limit or
// strict overcommit accounting): then no call may count on one.
bool work_spaces_can_fail();

// How many work spaces the BLAS table holds.
int work_spaces();

}  // namespace zq::ml::linalg::blas
