#include "core/sys/memory_budget.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <sys/resource.h>
#include <sys/sysinfo.h>

namespace zq {

namespace {
// Below this a request is met without asking: the cost of asking would show
// on every small read, and such sizes never end a process that runs at all.
constexpr std::size_t kAlwaysGranted = std::size_t{64} << 20;

std::uint64_t machine_memory() noexcept {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
  return (static_cast<std::uint64_t>(info.totalram) + info.totalswap) * unit;
}

std::uint64_t address_space_limit() noexcept {
  struct rlimit lim {};
  if (getrlimit(RLIMIT_AS, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::uint64_t>::max();
  return lim.rlim_cur;
}
}  // namespace

bool memory_can_hold(std::size_t count, std::size_t item_bytes) noexcept {
  if (item_bytes != 0 && count > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) / item_bytes)
    return false;
  const std::size_t bytes = count * item_bytes;
  if (bytes <= kAlwaysGranted) return true;
  if (bytes > machine_memory() || bytes > address_space_limit()) return false;
  // The allocator knows what is left of the address space and what the
  // kernel will grant; untouched pages cost nothing.
  void* trial = std::malloc(bytes);
  if (trial == nullptr) return false;
  std::free(trial);
  return true;
}

std::string too_many_items_message(const std::string& what, std::size_t items) {
  return what + " holds " + std::to_string(items) + " items, too many to hold in memory";
}

void require_memory(std::size_t count, std::size_t item_bytes, const void* source) {
  if (!memory_can_hold(count, item_bytes)) throw MemoryRefused(count, source);
}

void require_memory(std::size_t rows, std::size_t cols, std::size_t item_bytes, const void* source) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  if (cols != 0 && rows > kMax / cols) throw MemoryRefused(kMax, source);
  require_memory(rows * cols, item_bytes, source);
}

void reserve_more(std::string& text, std::size_t extra) {
  const std::size_t size = text.size(), capacity = text.capacity();
  if (extra <= capacity - size) return;
  if (extra > std::numeric_limits<std::size_t>::max() / 2 - size)
    throw MemoryRefused("the result needs more text than memory can hold");
  const std::size_t wanted = std::max(size + extra, capacity * 2);
  if (!memory_can_hold(wanted, 1))
    throw MemoryRefused("the result needs " + std::to_string(wanted) + " bytes of text, more than memory can hold");
  text.reserve(wanted);
}

}  // namespace zq
