// Whether a request sized from caller input can be met. Every size a caller
// controls (a claimed length, an array's shape, a width squared) is checked
// here before any work: without an address-space limit a huge request may be
// granted and only fail once its pages are touched, where no exception can
// be raised. A request that cannot be met is refused with MemoryRefused,
// which Python sees as MemoryError.
#pragma once
#include <cstddef>
#include <new>
#include <string>

namespace zq {

class MemoryRefused : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "not enough memory for the request"; }
};

// Whether `count` items of `item_bytes` bytes each could be allocated now:
// no overflow, within the address-space limit and the machine's memory, and a
// trial reservation of that size succeeds.
bool memory_can_hold(std::size_t count, std::size_t item_bytes) noexcept;

// Throws MemoryRefused unless memory_can_hold(count, item_bytes).
void require_memory(std::size_t count, std::size_t item_bytes);
// The same for a rows x cols table, the product checked for overflow first.
void require_memory(std::size_t rows, std::size_t cols, std::size_t item_bytes);

// Makes room for `extra` more bytes at the end of `text`, growing it
// geometrically; a growth memory cannot hold is refused (MemoryRefused)
// rather than ending the process.
void reserve_more(std::string& text, std::size_t extra);

}  // namespace zq
