// Whether a request sized from caller input can be met. Every size a caller
// controls (a claimed length, an array's shape, a width squared) is checked
// here before any work: without an address-space limit a huge request may be
// granted and only fail once its pages are touched, where no exception can
// be raised. A request that cannot be met is refused with MemoryRefused,
// which Python sees as ValueError: a message naming the argument and its
// size when the refusal knows them (the Python entry frame names the argument
// that holds the refused object), else a general one.
#pragma once
#include <cstddef>
#include <new>
#include <string>
#include <utility>

namespace zq {

class MemoryRefused : public std::bad_alloc {
 public:
  MemoryRefused() = default;
  // `items` claimed by the caller's object `source` (compared by identity
  // only, never read), too many to hold.
  MemoryRefused(std::size_t items, const void* source) : items_(items), source_(source) {}
  // A refusal that already says what was asked for.
  explicit MemoryRefused(std::string message) : message_(std::move(message)) {}

  const char* what() const noexcept override {
    return message_.empty() ? "not enough memory for the request" : message_.c_str();
  }
  std::size_t items() const noexcept { return items_; }
  const void* source() const noexcept { return source_; }

 private:
  std::size_t items_ = 0;
  const void* source_ = nullptr;
  std::string message_;
};

// "<what> holds <items> items, too many to hold in memory".
std::string too_many_items_message(const std::string& what, std::size_t items);

// Whether `count` items of `item_bytes` bytes each could be allocated now:
// no overflow, within the address-space limit and the machine's memory, and a
// trial reservation of that size succeeds.
bool memory_can_hold(std::size_t count, std::size_t item_bytes) noexcept;

// Throws MemoryRefused unless memory_can_hold(count, item_bytes); given the
// caller's object the count came from, the refusal names it.
void require_memory(std::size_t count, std::size_t item_bytes, const void* source = nullptr);
// The same for a rows x cols table, the product checked for overflow first.
void require_memory(std::size_t rows, std::size_t cols, std::size_t item_bytes, const void* source = nullptr);

// Makes room for `extra` more bytes at the end of `text`, growing it
// geometrically; a growth memory cannot hold is refused (MemoryRefused)
// rather than ending the process.
void reserve_more(std::string& text, std::size_t extra);

}  // namespace zq
