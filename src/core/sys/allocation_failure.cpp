// An allocation that cannot be met throws AllocationFailed, which names the
// request; the Python boundary turns it into MemoryError with that text and
// the C boundary into a null or false result, so a page or model that does
// not fit fails one call rather than the process. The half-built values of
// the failing call are released as the exception unwinds them.
// These replacements are hidden inside the library, so other code in the
// process keeps its own allocator.
#include "core/sys/allocation_failure.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <new>

namespace zq {

AllocationFailed::AllocationFailed(std::size_t bytes) noexcept : bytes_(bytes) {
  std::snprintf(message_, sizeof message_, "memory allocation of %zu bytes failed", bytes);
}

void AllocationFailed::name_work(std::string_view work) noexcept {
  const std::size_t n = std::min(work.size(), sizeof work_ - 1);
  std::memcpy(work_, work.data(), n);
  work_[n] = '\0';
}

}  // namespace zq

namespace {

// The exception object comes from the runtime's emergency pool when the heap
// is exhausted, and its text lives inside it: throwing needs no allocation.
[[noreturn]] void allocation_failed(std::size_t size) { throw zq::AllocationFailed(size); }

void* allocate(std::size_t size) {
  if (size == 0) size = 1;
  void* p = std::malloc(size);
  if (p == nullptr) allocation_failed(size);
  return p;
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
  std::size_t a = static_cast<std::size_t>(align);
  if (a < sizeof(void*)) a = sizeof(void*);
  if (size > static_cast<std::size_t>(-1) - a) allocation_failed(size);
  std::size_t rounded = (size + a - 1) / a * a;
  if (rounded == 0) rounded = a;
  void* p = std::aligned_alloc(a, rounded);
  if (p == nullptr) allocation_failed(size);
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
