// What the library's allocator throws when a request cannot be met.
#pragma once
#include <cstddef>
#include <new>

namespace zq {

// "memory allocation of N bytes failed"; the text is held inline, so neither
// making nor copying the exception allocates.
class AllocationFailed : public std::bad_alloc {
 public:
  explicit AllocationFailed(std::size_t bytes) noexcept;
  const char* what() const noexcept override { return message_; }

 private:
  char message_[64];
};

}  // namespace zq
