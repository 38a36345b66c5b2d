// What the library's allocator throws when a request cannot be met.
#pragma once
#include <cstddef>
#include <new>
#include <string_view>
#include <utility>

namespace zq {

// "memory allocation of N bytes failed"; the texts are held inline, so neither
// making, copying nor annotating the exception allocates.
class AllocationFailed : public std::bad_alloc {
 public:
  explicit AllocationFailed(std::size_t bytes) noexcept;
  const char* what() const noexcept override { return message_; }
  std::size_t bytes() const noexcept { return bytes_; }

  // What the failing work holds, in its caller's words ("10000000 points"):
  // set once, by the innermost work that names itself; empty until then.
  const char* work() const noexcept { return work_; }
  void name_work(std::string_view work) noexcept;

 private:
  std::size_t bytes_;
  char message_[64];
  char work_[96] = {};
};

// Runs `f`; an allocation that fails inside it is named by `work` (the text
// is only made once a failure happened).
template <class Work, class F>
decltype(auto) naming_allocations(Work&& work, F&& f) {
  try {
    return std::forward<F>(f)();
  } catch (AllocationFailed& e) {
    if (e.work()[0] == '\0') {
      try {
        e.name_work(work());
      } catch (...) {  // no room for the words: the failure goes on unnamed
      }
    }
    throw;
  }
}

}  // namespace zq
