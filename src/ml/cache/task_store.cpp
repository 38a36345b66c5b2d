/*
 * Keeps tasks as files in a directory and finds earlier ones by fingerprint. Creating a task draws
 * an id, removes the files of the task its fingerprint mapped to, writes the new record and then
 * updates the map. Later reports load the record, change it in memory and write it back whole. The
 * map is shared by the process, guarded by its mutex and filled by a directory scan on first use.
 * Switch and folder come from the environment; the switch is read once, the folder is resolved
 * anew for each operation.
 */
#include "ml/cache/task_store.hpp"

#include "ml/cache/checkpoint.hpp"
#include "ml/cache/files.hpp"
#include "core/sys/stale_temps.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace zq::ml::cache {

namespace fs = std::filesystem;

bool checkpoint_enabled() {
  // Initialised on the first call, so changing the variable later in the process has no effect.
  // "1" is tested before the length check, which would reject it; "TrUe" is lowered to "true" and
  // accepted, while "yes" fails on its length.
  static const bool on = [] {
    auto v = env_text("ZAVAROZA_CHECKPOINT");
    if (!v) return false;
    if (*v == "1") return true;
    if (v->size() != 4) return false;
    std::string low = *v;
    for (char& c : low)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return low == "true";
  }();
  return on;
}

uint64_t now_ms() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // A clock set before 1970 gives a negative count, which the cast would turn into a huge time.
  return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

namespace {
std::atomic<uint64_t> g_task_counter{0};
}

uint64_t draw_task_id() {
  const uint64_t n = g_task_counter.fetch_add(1);
  // At time 1700000000000 with counter 10003 the id is 17000000000000003. Draws in the same
  // millisecond differ unless they lie a multiple of 10000 apart.
  return now_ms() * 10000 + n % 10000;
}

uint64_t process_session() {
  static const uint64_t session = draw_task_id();
  return session;
}

fs::path tasks_dir_path_plain() {
  if (auto v = env_text("ZAVAROZA_TASKS_DIR")) return fs::path(*v);
  // An empty result means that no base folder is known; callers have to tell it from a real path.
  fs::path base = user_cache_base();
  return base.empty() ? fs::path() : base / "zavaroza_tasks";
}

TasksDir tasks_dir_resolve() {
  if (auto v = env_text("ZAVAROZA_TASKS_DIR")) {
    fs::path p(*v);
    ensure_dir(p);
    return {p, {}};
  }
  fs::path base = user_cache_base();
  if (base.empty()) return {{}, "no home or cache folder is known for the task directory; set ZAVAROZA_TASKS_DIR"};
  fs::path p = base / "zavaroza_tasks";
  // The private check applies to the default folder only; one named by the variable goes through
  // ensure_dir instead. When the check fails the path is still filled in, so callers must test
  // ok() and not whether the path is empty.
  std::string why = ensure_private_dir(p);
  if (!why.empty()) return {p, "task directory refused: " + why};
  return {p, {}};
}

fs::path task_file_path(const fs::path& dir, uint64_t id) { return dir / (std::to_string(id) + ".json"); }
fs::path task_result_path(const fs::path& dir, uint64_t id) { return dir / (std::to_string(id) + ".result"); }

namespace {

// A file that cannot be read and one whose text is refused look the same to the caller: no entry.
std::optional<TaskEntry> load_file(const fs::path& p) {
  std::string text;
  if (read_file_nofollow(p, text) != 0) return std::nullopt;
  return task_entry_from_json(text);
}

// Every readable task file of a directory, with its path, in listing order.
template <class F>
void for_each_task_file(const fs::path& dir, F&& f) {
  std::error_code ec;
  // An empty path cannot be listed, so "." is listed in its place. Below, the leading "./" is
  // dropped again, so the callback gets "12.json", relative like the directory it was given.
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) return;
  // Stepping with an error code keeps a listing failure from throwing; the walk then ends with the
  // files seen so far.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    if (p.extension() != ".json") continue;
    if (auto e = load_file(dir.empty() ? p.filename() : p)) f(dir.empty() ? p.filename() : p, *e);
  }
}

struct FingerprintMap {
  std::mutex lock;
  std::unordered_map<uint64_t, uint64_t> map;
};

// Lets forget_if_created find out whether the map exists without calling fingerprint_map, which
// would itself start the scan.
std::atomic<bool> g_map_created{false};

std::unordered_map<uint64_t, uint64_t> scan_fingerprints() {
  std::unordered_map<uint64_t, uint64_t> out;
  TasksDir d = tasks_dir_resolve();
  if (d.ok()) {
    for_each_task_file(d.path, [&](const fs::path&, const TaskEntry& e) {
      // Zero stands for "no fingerprint" and is never a key. If two files carry the same
      // fingerprint, the one listed later wins.
      if (e.fingerprint != 0) out[e.fingerprint] = e.task_id;
    });
  }
  return out;
}

FingerprintMap& fingerprint_map() {
  // A function-local static is built once even when several threads arrive together; the others
  // wait for the scan. The flag is set only after that, so whoever sees it true finds a finished
  // map.
  static FingerprintMap m{{}, scan_fingerprints()};
  g_map_created.store(true);
  return m;
}

// Removes a fingerprint without creating the map: a map not yet scanned will
// not hold files that are already gone.
void forget_if_created(uint64_t fingerprint) {
  if (fingerprint == 0 || !g_map_created.load()) return;
  FingerprintMap& m = fingerprint_map();
  std::lock_guard lock(m.lock);
  m.map.erase(fingerprint);
}

// With the switch off nothing could be written, so nothing is read either.
void update_task(uint64_t id, const auto& change) {
  if (!checkpoint_enabled()) return;
  auto e = task_load(id);
  if (!e) return;
  change(*e);
  e->updated_ms = now_ms();
  task_write(*e);
}

}  // namespace

std::optional<TaskEntry> task_load(uint64_t id) {
  TasksDir d = tasks_dir_resolve();
  if (!d.ok()) return std::nullopt;
  return load_file(task_file_path(d.path, id));
}

namespace {
// The folder a task write goes to, or nothing with `out` saying why: nothing
// at all when checkpoints are off, the folder's error when it cannot be used.
std::optional<fs::path> tasks_dir_for_write(WriteOutcome& out) {
  if (!checkpoint_enabled()) return std::nullopt;
  // Set before the folder is resolved, so a refused folder reports an attempt with an error, while
  // a switched-off store reports neither.
  out.attempted = true;
  TasksDir d = tasks_dir_resolve();
  if (!d.ok()) {
    out.error = d.error;
    return std::nullopt;
  }
  return std::move(d.path);
}
}  // namespace

WriteOutcome task_write(const TaskEntry& e) {
  WriteOutcome out;
  const std::optional<fs::path> dir = tasks_dir_for_write(out);
  if (!dir) return out;
  const fs::path p = task_file_path(*dir, e.task_id);
  // A writer killed before its rename leaves its temporary file behind.
  remove_stale_temps_of(p);
  if (int err = write_file_replace(p, task_entry_to_json(e)); err != 0)
    out.error = "cannot write task file " + path_text(p) + ": " + os_error_text(err);
  return out;
}

namespace {
// Ids are drawn per process, so two processes starting tasks in the same
// millisecond can draw the same one. A new task's file is only ever created,
// never replaced: when its name is taken the task takes the next id.
constexpr int kIdAttempts = 10000;

// Takes the entry by reference because a retry changes its id, and task_create must map and return
// the id that was finally used.
WriteOutcome write_new_task(TaskEntry& e) {
  WriteOutcome out;
  const std::optional<fs::path> dir = tasks_dir_for_write(out);
  if (!dir) return out;
  for (int attempt = 0;; ++attempt) {
    const fs::path p = task_file_path(*dir, e.task_id);
    if (attempt == 0) remove_stale_temps_of(p);
    // The text is built again on each pass because the id is part of the record as well as of the
    // file name.
    const int err = write_file_new(p, task_entry_to_json(e));
    if (err == 0) return out;
    // Only a taken name is worth another id; other errors end the loop at once. With 10000
    // attempts, the last one still reports EEXIST instead of drawing again.
    if (err != EEXIST || attempt + 1 == kIdAttempts) {
      out.error = "cannot write task file " + path_text(p) + ": " + os_error_text(err);
      return out;
    }
    e.task_id = draw_task_id();
  }
}
}  // namespace

std::optional<uint64_t> fingerprint_lookup(uint64_t fingerprint) {
  if (fingerprint == 0) return std::nullopt;
  // The first call scans the directory, whether the switch is on or off.
  FingerprintMap& m = fingerprint_map();
  std::lock_guard lock(m.lock);
  auto it = m.map.find(fingerprint);
  if (it == m.map.end()) return std::nullopt;
  return it->second;
}

void fingerprint_forget(uint64_t fingerprint) { forget_if_created(fingerprint); }

uint64_t task_create(std::string_view kind, uint64_t fingerprint, WriteOutcome* outcome) {
  // The caller still gets a usable id, but the map is not touched and the outcome says that
  // nothing was attempted.
  if (!checkpoint_enabled()) {
    if (outcome) *outcome = {};
    return draw_task_id();
  }
  // If fingerprint 77 maps to task 5, the entry goes and 5.json and 5.result are removed before
  // the new task is written. The lock is released at the end of this block, because the map is
  // locked again further down and std::mutex cannot be taken twice by one thread.
  if (fingerprint != 0) {
    FingerprintMap& m = fingerprint_map();
    std::lock_guard lock(m.lock);
    auto it = m.map.find(fingerprint);
    if (it != m.map.end()) {
      const uint64_t old = it->second;
      m.map.erase(it);
      TasksDir d = tasks_dir_resolve();
      if (d.ok()) {
        remove_file(task_file_path(d.path, old));
        remove_file(task_result_path(d.path, old));
      }
    }
  }
  TaskEntry e;
  e.task_id = draw_task_id();
  e.task_type = std::string(kind);
  e.status = {TaskState::Running, 0.0f, {}};
  e.created_ms = now_ms();
  e.updated_ms = now_ms();
  e.fingerprint = fingerprint;
  e.session = process_session();
  WriteOutcome w = write_new_task(e);
  if (outcome) *outcome = w;
  if (fingerprint != 0) {
    FingerprintMap& m = fingerprint_map();
    std::lock_guard lock(m.lock);
    // Uses the id from the entry, which write_new_task may have replaced, and not the one first
    // drawn.
    m.map[fingerprint] = e.task_id;
  }
  return e.task_id;
}

void task_report_progress(uint64_t id, const PartialState& partial, float progress) {
  update_task(id, [&](TaskEntry& e) {
    e.partial = partial;
    e.status = {TaskState::Running, progress, {}};
  });
}

void task_mark_completed(uint64_t id, const PartialState& partial) {
  update_task(id, [&](TaskEntry& e) {
    e.partial = partial;
    e.status = {TaskState::Completed, 0.0f, {}};
  });
}

void task_mark_failed(uint64_t id, std::string_view error) {
  update_task(id, [&](TaskEntry& e) {
    // A failed task drops its partial state, unlike the other two reports, which store the one
    // they are given.
    e.partial = PartialState{};
    e.status = {TaskState::Failed, 0.0f, std::string(error)};
  });
}

void task_delete_files(uint64_t id) {
  // Must come before the removal, since the fingerprint is known only from the file.
  if (auto e = task_load(id)) forget_if_created(e->fingerprint);
  TasksDir d = tasks_dir_resolve();
  if (d.ok()) {
    remove_file(task_file_path(d.path, id));
    remove_file(task_result_path(d.path, id));
  }
  checkpoint_forget(id);
}

std::vector<TaskEntry> tasks_list_entries() {
  std::vector<TaskEntry> out;
  TasksDir d = tasks_dir_resolve();
  if (!d.ok()) return out;
  for_each_task_file(d.path, [&](const fs::path&, const TaskEntry& e) { out.push_back(e); });
  return out;
}

namespace {
// A task file's name: decimal digits, then ".json".
bool is_task_file_name(std::string_view name) {
  constexpr std::string_view ext = ".json";
  // Requires at least one character before the extension: "12.json" passes, while ".json" and
  // "a1.json" do not.
  if (name.size() <= ext.size() || !name.ends_with(ext)) return false;
  for (char c : name.substr(0, name.size() - ext.size()))
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

uint64_t tasks_cleanup_older(uint64_t max_age_ms) {
  const uint64_t now = now_ms();
  TasksDir d = tasks_dir_resolve();
  if (!d.ok()) return 0;
  remove_stale_temps_in(d.path, is_task_file_name);
  uint64_t count = 0;
  for_each_task_file(d.path, [&](const fs::path& p, const TaskEntry& e) {
    if (e.status.state != TaskState::Completed) return;
    // A record stamped later than now counts as age 0; the plain subtraction would wrap to a huge
    // age and delete it.
    const uint64_t age = e.updated_ms > now ? 0 : now - e.updated_ms;
    // The limit itself is kept: with now 1000 and an update at 400 the age is 600, so a limit of
    // 600 keeps the task and 599 removes it.
    if (age <= max_age_ms) return;
    remove_file(p);
    remove_file(task_result_path(d.path, e.task_id));
    forget_if_created(e.fingerprint);
    ++count;
  });
  return count;
}

}  // namespace zq::ml::cache
