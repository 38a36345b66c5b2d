#include "ml/linalg/blas_work_spaces.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>

#include <sys/mman.h>
#include <sys/resource.h>

namespace zq::ml::linalg::blas {

namespace {

// Room left beside a new work space for what other threads allocate while it
// is mapped.
constexpr std::size_t kWorkSpaceSlack = std::size_t{64} << 20;

// The work spaces, mapped here: the BLAS's two table functions are routed
// to this file, so the BLAS itself maps nothing (a map that fails inside it
// is retried without end). A work space is mapped as the BLAS maps its own,
// its buffer and a page beyond, and kept for later calls. Under table_mutex.
constexpr std::size_t kMappedBytes = kWorkSpaceBytes + (std::size_t{64} << 10);
struct Space {
  void* at = nullptr;
  bool used = false;
};
std::mutex table_mutex;
std::array<Space, 1024> table{};
std::atomic<int> spaces{0};  // how many of the table's entries are mapped

// The seats, under seat_mutex (the counts are read without it).
std::atomic<int> seated{0};
std::atomic<int> waiting{0};
std::mutex seat_mutex;
std::condition_variable seat_freed;

// Whether the kernel may refuse a new mapping: under an address-space limit
// or under strict overcommit accounting (read once). A process may set a
// limit at any moment, so the limit is asked again, but at most every few
// milliseconds: a product cut into many small calls would otherwise spend a
// system call on each.
bool address_space_limited() {
  using clock = std::chrono::steady_clock;
  constexpr auto kReask = std::chrono::milliseconds(5);
  static std::atomic<clock::rep> next_ask{0};
  static std::atomic<bool> limited{false};
  const clock::rep now = clock::now().time_since_epoch().count();
  if (now < next_ask.load(std::memory_order_relaxed)) return limited.load(std::memory_order_relaxed);
  struct rlimit lim {};
  const bool answer = ::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY;
  limited.store(answer, std::memory_order_relaxed);
  next_ask.store(now + std::chrono::duration_cast<clock::duration>(kReask).count(), std::memory_order_relaxed);
  return answer;
}

bool mappings_can_fail() {
  if (address_space_limited()) return true;
  static const bool strict = [] {
    char mode = '0';
    if (FILE* f = std::fopen("/proc/sys/vm/overcommit_memory", "r")) {
      if (std::fread(&mode, 1, 1, f) != 1) mode = '0';
      std::fclose(f);
    }
    return mode == '2';
  }();
  return strict;
}

bool room_for_work_space() noexcept {
  const std::size_t bytes = kWorkSpaceBytes + kWorkSpaceSlack;
  // Mapped as the BLAS maps it (writable, charged to the commit limit), never touched.
  void* trial = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (trial == MAP_FAILED) return false;
  ::munmap(trial, bytes);
  return true;
}

// A new work space, in use or free; null when the table is full or the
// map fails. Under table_mutex.
void* add_space(bool used) noexcept {
  const int count = spaces.load();
  if (count >= static_cast<int>(table.size())) return nullptr;
  void* at = ::mmap(nullptr, kMappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return nullptr;
  table[static_cast<std::size_t>(count)] = {at, used};
  spaces.store(count + 1);
  return at;
}

// A work space for a seat beyond those the table holds, mapped at once
// while the room just found is still there (the call's own work arrays,
// made after the seat, would otherwise take it first). Under the seat mutex.
bool map_work_space_now() {
  std::lock_guard lock(table_mutex);
  return add_space(false) != nullptr;
}

bool take_free() {
  int now = seated.load();
  while (now < spaces.load())
    if (seated.compare_exchange_weak(now, now + 1)) return true;
  return false;
}

}  // namespace

WorkSpaceSeat::WorkSpaceSeat() { granted_ = take_free() || take_slowly(); }

bool WorkSpaceSeat::take_slowly() {
  if (!mappings_can_fail()) {  // a map never fails: every call may grow the table
    seated.fetch_add(1);
    return true;
  }
  std::unique_lock lock(seat_mutex);
  waiting.fetch_add(1);
  bool taken = false;
  for (;;) {
    if (take_free()) {
      taken = true;
      break;
    }
    if (room_for_work_space() && map_work_space_now()) {
      seated.fetch_add(1);
      taken = true;
      break;
    }
    if (seated.load() == 0) break;
    seat_freed.wait(lock);
  }
  waiting.fetch_sub(1);
  return taken;
}

WorkSpaceSeat::~WorkSpaceSeat() {
  if (!granted_) return;
  seated.fetch_sub(1);
  if (waiting.load() > 0) {
    std::lock_guard lock(seat_mutex);
    seat_freed.notify_all();
  }
}

int work_spaces() { return spaces.load(); }

bool work_spaces_can_fail() { return mappings_can_fail(); }

}  // namespace zq::ml::linalg::blas

// The BLAS's own table functions, reached through the link step's --wrap:
// a free work space of this file's table, or a new one. Only where none can
// be mapped (a call that took no seat, under a limit) does the BLAS's own
// allocator serve, as it always did.
extern "C" {
void* __real_blas_memory_alloc(int position);
void __real_blas_memory_free(void* space);

void* __wrap_blas_memory_alloc(int position) {
  using namespace zq::ml::linalg::blas;
  std::lock_guard lock(table_mutex);
  const int count = spaces.load();
  for (int i = 0; i < count; ++i)
    if (!table[static_cast<std::size_t>(i)].used) {
      table[static_cast<std::size_t>(i)].used = true;
      return table[static_cast<std::size_t>(i)].at;
    }
  if (void* at = add_space(true)) return at;
  return __real_blas_memory_alloc(position);
}

void __wrap_blas_memory_free(void* space) {
  using namespace zq::ml::linalg::blas;
  std::lock_guard lock(table_mutex);
  const int count = spaces.load();
  for (int i = 0; i < count; ++i)
    if (table[static_cast<std::size_t>(i)].at == space) {
      table[static_cast<std::size_t>(i)].used = false;
      return;
    }
  __real_blas_memory_free(space);
}
}
