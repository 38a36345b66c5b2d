// The task store: one JSON file per task in the tasks directory, named
// "<id>.json". Nothing is kept in memory but the fingerprint map (fit
// fingerprint -> task id), the id counter, the process's session value and
// the ZAVAROZA_CHECKPOINT switch; every operation reads the file it needs
// and writes the whole record back (temporary name, then rename).
//
// With the switch off no task file is created or rewritten. The user-facing
// functions still read, list, delete and clean up files that exist.
#pragma once
#include "ml/cache/task_record.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zq::ml::cache {

// ZAVAROZA_CHECKPOINT is exactly "1" or "true" in any ASCII case; read once.
bool checkpoint_enabled();

// Milliseconds since 1970 (0 before).
uint64_t now_ms();
// now_ms * 10000 + (counter mod 10000); the counter advances by one.
uint64_t draw_task_id();
// Drawn once per process like a task id.
uint64_t process_session();

struct TasksDir {
  std::filesystem::path path;
  std::string error;  // why the folder cannot be used; empty when it can
  bool ok() const { return error.empty(); }
};

// ZAVAROZA_TASKS_DIR when set and valid UTF-8 (used unchanged, created when
// missing); else "zavaroza_tasks" in the user's cache folder, created 0700 and
// refused unless it is a directory of the current user.
TasksDir tasks_dir_resolve();
// The same path without creating or checking anything.
std::filesystem::path tasks_dir_path_plain();

std::filesystem::path task_file_path(const std::filesystem::path& dir, uint64_t id);
std::filesystem::path task_result_path(const std::filesystem::path& dir, uint64_t id);

std::optional<TaskEntry> task_load(uint64_t id);

struct WriteOutcome {
  bool attempted = false;  // false while the switch is off
  std::string error;       // empty on success
};
WriteOutcome task_write(const TaskEntry& e);

// A new task id; with the switch on, the running task file is written and a
// non-zero fingerprint replaces the task it mapped to. The file is created,
// never replaced: an id another process took gives way to a fresh one, and the
// id returned is the one written. `outcome` receives the write's result.
uint64_t task_create(std::string_view kind, uint64_t fingerprint, WriteOutcome* outcome = nullptr);

void task_report_progress(uint64_t id, const PartialState& partial, float progress);
void task_mark_completed(uint64_t id, const PartialState& partial);
void task_mark_failed(uint64_t id, std::string_view error);

void task_delete_files(uint64_t id);
std::vector<TaskEntry> tasks_list_entries();
uint64_t tasks_cleanup_older(uint64_t max_age_ms);

// The fingerprint map, filled on first use by a scan of the tasks directory.
std::optional<uint64_t> fingerprint_lookup(uint64_t fingerprint);
void fingerprint_forget(uint64_t fingerprint);

}  // namespace zq::ml::cache
