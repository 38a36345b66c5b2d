/*
 * Keeps the latest checkpoint per id in a process-wide map guarded by a mutex and, when
 * checkpoints are enabled, in the task file too. A save updates the map first, then the file; a
 * load turns to the file only when the map has no entry for the id. The lock covers the map alone
 * and is released before task file work.
 */
#include "ml/cache/checkpoint.hpp"

#include "ml/cache/fingerprint.hpp"
#include "ml/cache/task_store.hpp"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace zq::ml::cache {

namespace {

struct Entry {
  std::vector<double> weights;
  uint64_t iteration;
  uint64_t key;
};

struct Cache {
  std::mutex lock;
  std::unordered_map<uint64_t, Entry> map;
};

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

uint64_t checkpoint_key(uint64_t fit_fingerprint) {
  // Distinct from the fit's own fingerprint so a checkpoint task never
  // stands for the fit's task in the fingerprint map.
  return Fingerprint("checkpoint").integer(fit_fingerprint).finish();
}

std::optional<Checkpoint> checkpoint_load(uint64_t id, uint64_t fit_fingerprint) {
  const uint64_t key = checkpoint_key(fit_fingerprint);
  {
    Cache& c = cache();
    std::lock_guard lock(c.lock);
    auto it = c.map.find(id);
    if (it != c.map.end()) {
      // A cached entry with another key ends the search here; the task file is not consulted.
      if (it->second.key != key) return std::nullopt;
      return Checkpoint{it->second.weights, it->second.iteration};
    }
  }
  if (!checkpoint_enabled()) return std::nullopt;
  auto e = task_load(id);
  // A task record without weights holds no checkpoint to resume from, so it counts as not found.
  if (!e || e->fingerprint != key || e->partial.weights.empty()) return std::nullopt;
  return Checkpoint{std::move(e->partial.weights), e->partial.iteration};
}

void checkpoint_save(uint64_t id, uint64_t fit_fingerprint, std::span<const double> weights, uint64_t iteration) {
  const uint64_t key = checkpoint_key(fit_fingerprint);
  {
    Cache& c = cache();
    // Copied before locking, so other threads do not wait on the allocation.
    std::vector<double> copy(weights.begin(), weights.end());
    std::lock_guard lock(c.lock);
    c.map.insert_or_assign(id, Entry{std::move(copy), iteration, key});
  }
  if (!checkpoint_enabled()) return;
  auto loaded = task_load(id);
  TaskEntry e;
  // An existing record keeps its type, status, session and creation time; only the fingerprint,
  // weights, iteration and update time are replaced below.
  if (loaded) {
    e = std::move(*loaded);
  } else {
    e.task_id = id;
    e.task_type = "fit";
    e.status = {TaskState::Running, 0.0f, {}};
    e.created_ms = now_ms();
    e.updated_ms = e.created_ms;
    e.session = process_session();
  }
  e.fingerprint = key;
  e.partial.weights.assign(weights.begin(), weights.end());
  e.partial.iteration = iteration;
  e.updated_ms = now_ms();
  task_write(e);
}

void checkpoint_clear(uint64_t id) { checkpoint_forget(id); }

void checkpoint_forget(uint64_t id) {
  Cache& c = cache();
  std::lock_guard lock(c.lock);
  c.map.erase(id);
}

std::vector<uint64_t> checkpoint_list_ids() {
  std::vector<uint64_t> out;
  {
    Cache& c = cache();
    std::lock_guard lock(c.lock);
    for (const auto& [id, entry] : c.map) out.push_back(id);
  }
  // Seeded with the cached ids so that none appears twice: cached 7, 3 and stored 3, 9 give 7, 3,
  // 9.
  std::unordered_set<uint64_t> listed(out.begin(), out.end());
  for (const TaskEntry& e : tasks_list_entries())
    if (listed.insert(e.task_id).second) out.push_back(e.task_id);
  return out;
}

}  // namespace zq::ml::cache
