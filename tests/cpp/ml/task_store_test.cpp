// The task store, the fit guard and the checkpoint cache keep per-process
// state (the switch is read once, the session is drawn once), so every case
// runs its steps in child processes with their own environment.
#include "ml/cache/checkpoint.hpp"
#include "ml/cache/files.hpp"
#include "ml/cache/fingerprint.hpp"
#include "ml/cache/fit_guard.hpp"
#include "ml/cache/task_store.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <signal.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zq::ml::cache;

namespace {

// Check for code in a forked child. A gtest assertion there would record its failure in the
// child's copy of the test state, where the parent cannot see it, so this prints the condition and
// exits with 1, which in_child reports as false.
#define REQUIRE(cond)                                                             \
  do {                                                                            \
    if (!(cond)) {                                                                \
      std::fprintf(stderr, "%s:%d: requirement failed: %s\n", __FILE__, __LINE__, #cond); \
      std::_Exit(1);                                                              \
    }                                                                             \
  } while (0)

// A fresh directory under /tmp for one test. mkdtemp fills in the X's of the buffer in place,
// hence the writable array. The children leave through _Exit, so the destructor removes the folder
// in the parent, after the children that use it are done.
struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/zq_tasks_XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Runs `body` in a child with `env` applied; true when it exited cleanly.
bool in_child(const std::vector<std::pair<std::string, std::string>>& env, const std::function<void()>& body) {
  // Sessions are drawn from the clock: keep children in distinct milliseconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  // Output still buffered at the fork would exist twice and could be printed by both processes.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& [k, v] : env) {
      if (v == "<unset>") ::unsetenv(k.c_str());
      else ::setenv(k.c_str(), v.c_str(), 1);
    }
    // An exception must not unwind out of here, or the child could carry on with the parent's
    // remaining tests. It becomes exit code 2 instead.
    try {
      body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "exception: %s\n", e.what());
      std::_Exit(2);
    }
    // _Exit skips exit handlers and does not unwind the stack, so the child's copy of the caller's
    // TempDir does not delete the shared folder.
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::pair<std::string, std::string>> on(const TempDir& d) {
  return {{"ZAVAROZA_TASKS_DIR", d.path.string()}, {"ZAVAROZA_CHECKPOINT", "1"}};
}
std::vector<std::pair<std::string, std::string>> off(const TempDir& d) {
  return {{"ZAVAROZA_TASKS_DIR", d.path.string()}, {"ZAVAROZA_CHECKPOINT", "<unset>"}};
}

size_t file_count(const fs::path& dir) {
  std::error_code ec;
  if (!fs::exists(dir, ec)) return 0;
  size_t n = 0;
  for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

// Reads an id that a child left through write_id, since the processes share no memory. A missing
// or unparsable number gives 0, the id a guard reports when it has no task.
uint64_t read_id(const fs::path& p) {
  std::FILE* f = std::fopen(p.c_str(), "r");
  unsigned long long v = 0;
  if (f) {
    if (std::fscanf(f, "%llu", &v) != 1) v = 0;
    std::fclose(f);
  }
  return v;
}
void write_id(const fs::path& p, uint64_t v) {
  std::FILE* f = std::fopen(p.c_str(), "w");
  std::fprintf(f, "%llu", static_cast<unsigned long long>(v));
  std::fclose(f);
}

// Computed before any fork, so parent and children use one value. The text carries the settings of
// the fit; the checkpoint test changes it to alpha=2 to get a different fit.
const uint64_t kFp = Fingerprint("PyRidge.fit").text("Ridge(alpha=1)").finish();

}  // namespace

// Accepted are "1" and "true", the latter also in mixed case. Nothing is trimmed: " 1" and "true "
// leave the switch off, as does a byte outside ASCII.
TEST(TaskStore, SwitchValues) {
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{"1", true}, {"true", true}, {"TrUe", true}, {"<unset>", false}, {"0", false},
               {" 1", false}, {"yes", false}, {"true ", false}, {"\xff", false}};
  for (const auto& c : cases)
    EXPECT_TRUE(in_child({{"ZAVAROZA_CHECKPOINT", c.value}}, [&] { REQUIRE(checkpoint_enabled() == c.on); })) << c.value;
}

TEST(TaskStore, SwitchOffTouchesNoFile) {
  TempDir d;
  const fs::path tasks = d.path / "tasks";
  ASSERT_TRUE(in_child({{"ZAVAROZA_TASKS_DIR", tasks.string()}, {"ZAVAROZA_CHECKPOINT", "<unset>"}}, [&] {
    const uint64_t before = now_ms();
    const uint64_t id = task_create("kind", 0);
    // Ids are milliseconds times 10000 plus a counter, so dividing by 10000 gives back the
    // creation time: 5000 ms would give ids from 50000000 to 50009999.
    REQUIRE(id / 10000 >= before && id / 10000 <= now_ms());
    {
      FitGuard g("PyRidge.fit", kFp);
      REQUIRE(g.task_id() == 0);
      g.complete();
    }
    const std::vector<double> w = {1, 2};
    checkpoint_save(7, kFp, w, 20);
    auto c = checkpoint_load(7, kFp);
    REQUIRE(c && c->weights == w && c->iteration == 20);  // in memory only
    REQUIRE(!checkpoint_load(7, kFp + 1));
    checkpoint_clear(7);
    REQUIRE(!checkpoint_load(7, kFp));
    task_report_progress(id, {}, 0.5f);
    REQUIRE(!fs::exists(tasks));  // no fit step even resolved the folder
  }));
}

TEST(TaskStore, SwitchOffLeavesOldFilesAlone) {
  TempDir d;
  TaskEntry old;
  old.task_id = 42;
  old.task_type = "old";
  const std::string text = task_entry_to_json(old);
  ASSERT_EQ(write_file_replace(task_file_path(d.path, 42), text), 0);
  ASSERT_TRUE(in_child(off(d), [&] {
    task_report_progress(42, {}, 0.9f);
    task_mark_completed(42, {});
    std::string now;
    // Byte equality shows that neither the progress report nor the completion mark rewrote the
    // entry. Listing and deleting work regardless of the switch.
    REQUIRE(read_file_nofollow(task_file_path(d.path, 42), now) == 0 && now == text);
    REQUIRE(tasks_list_entries().size() == 1);
    task_delete_files(42);
    REQUIRE(file_count(d.path) == 0);
  }));
}

TEST(TaskStore, CreateNamesFileAndReplacesSameFingerprint) {
  TempDir d;
  ASSERT_TRUE(in_child(on(d), [&] {
    const uint64_t a = task_create("user", 0);
    auto e = task_load(a);
    REQUIRE(e && e->task_type == "user" && e->status.state == TaskState::Running && e->created_ms <= e->updated_ms);
    REQUIRE(e->session == process_session());
    REQUIRE(fs::exists(d.path / (std::to_string(a) + ".json")));

    const uint64_t f1 = task_create("PyRidge.fit", kFp);
    write_file_replace(task_result_path(d.path, f1), "r");
    // Same fingerprint again: the older task goes although it is still Running, together with the
    // result planted beside it, and the lookup moves to the new id.
    const uint64_t f2 = task_create("PyRidge.fit", kFp);
    REQUIRE(f1 != f2);
    REQUIRE(!fs::exists(task_file_path(d.path, f1)) && !fs::exists(task_result_path(d.path, f1)));
    REQUIRE(task_load(f2).has_value());
    REQUIRE(fingerprint_lookup(kFp) == f2);
    // Two guards of one fit in one process: the second replaces the first.
    uint64_t g1, g2;
    {
      FitGuard g("PyRidge.fit", kFp);
      g1 = g.task_id();
      g.complete();
    }
    {
      FitGuard g("PyRidge.fit", kFp);
      g2 = g.task_id();
      g.complete();
    }
    // g1 was Completed when the second guard came, yet it is replaced. A task completed by an
    // earlier process is reused instead, as CompletedTaskReusedAndFailedTaskReplaced shows.
    REQUIRE(g1 != g2 && g1 != f2 && !task_load(g1) && task_load(g2)->status.state == TaskState::Completed);
  }));
}

TEST(TaskStore, NewTaskNeverReplacesAFileUnderItsId) {
  // Another process drawing the same ids: their files already hold the ids
  // this process draws first, for the next second.
  TempDir d;
  ASSERT_TRUE(in_child(on(d), [&] {
    const uint64_t start = now_ms();
    // Occupies four ids in each of 1000 successive milliseconds, 4000 files, so the ids
    // task_create would try first are taken wherever the clock stands within that second.
    for (uint64_t ms = start; ms < start + 1000; ++ms)
      for (uint64_t n = 0; n < 4; ++n) REQUIRE(write_file_new(task_file_path(d.path, ms * 10000 + n), "other") == 0);
    const uint64_t id = task_create("mine", 0);
    // A free id has either a counter past the four taken ones or a millisecond beyond the occupied
    // range.
    REQUIRE(id % 10000 >= 4 || id / 10000 >= start + 1000);
    auto e = task_load(id);
    REQUIRE(e && e->task_id == id && e->task_type == "mine");
    REQUIRE(file_count(d.path) == 4001);
    for (uint64_t ms = start; ms < start + 1000; ++ms)
      for (uint64_t n = 0; n < 4; ++n) {
        std::string text;
        REQUIRE(read_file_nofollow(task_file_path(d.path, ms * 10000 + n), text) == 0 && text == "other");
      }
  }));
}

TEST(TaskStore, RunningTaskResumedByAnotherProcess) {
  TempDir d;
  const fs::path id_file = d.path / "id.txt";
  const fs::path tasks = d.path / "t";
  auto env = std::vector<std::pair<std::string, std::string>>{{"ZAVAROZA_TASKS_DIR", tasks.string()},
                                                              {"ZAVAROZA_CHECKPOINT", "true"}};
  ASSERT_TRUE(in_child(env, [&] {
    // On the heap and not deleted: a local guard would be destroyed when this lambda returns and
    // mark its task Failed, leaving no Running task to resume.
    auto* g = new FitGuard("GridSearchCV.fit", kFp);  // never completed: the process "dies"
    PartialState p;
    p.combo_fold_scores["2"] = {0.9, 0.85};
    task_report_progress(g->task_id(), p, 0.25f);
    write_id(id_file, g->task_id());
  }));
  const uint64_t id = read_id(id_file);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(in_child(env, [&] {
    std::string before;
    read_file_nofollow(task_file_path(tasks, id), before);
    // This process has a session of its own, yet the guard takes over the Running task under its
    // old id, with the fold scores saved so far.
    FitGuard g("GridSearchCV.fit", kFp);
    REQUIRE(g.task_id() == id && !g.finished_before() && !g.result_ready());
    REQUIRE(g.partial().combo_fold_scores.at("2") == (std::vector<double>{0.9, 0.85}));
    std::string during;
    read_file_nofollow(task_file_path(tasks, id), during);
    REQUIRE(during == before);  // nothing written until the fit completes
    g.complete();
    auto e = task_load(id);
    // The entry keeps the session of the process that created it, although another one completed
    // it.
    REQUIRE(e && e->status.state == TaskState::Completed && e->session != process_session());
  }));
}

// The children run one after another on the same folder, and each depends on the state left before
// it: Completed, reused twice, then Failed, then replaced by a task that fails in turn. The order
// must stay.
TEST(TaskStore, CompletedTaskReusedAndFailedTaskReplaced) {
  TempDir d;
  const fs::path id_file = d.path / "id.txt";
  const fs::path tasks = d.path / "t";
  auto env = std::vector<std::pair<std::string, std::string>>{{"ZAVAROZA_TASKS_DIR", tasks.string()},
                                                              {"ZAVAROZA_CHECKPOINT", "1"}};
  ASSERT_TRUE(in_child(env, [&] {
    int r = run_guarded_fit("PyRidge.fit", kFp, [](FitGuard&) { return 3; });
    REQUIRE(r == 3);
    write_id(id_file, *fingerprint_lookup(kFp));
  }));
  const uint64_t id = read_id(id_file);
  // First without a result file, then with one: finished_before follows the task's state, while
  // result_ready follows the presence of that file.
  for (bool with_result : {false, true}) {
    if (with_result) ASSERT_EQ(write_file_replace(task_result_path(tasks, id), "x"), 0);
    ASSERT_TRUE(in_child(env, [&] {
      const uint64_t before = task_load(id)->updated_ms;
      // Lets the millisecond clock move on, so that the new updated_ms can be strictly greater.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      FitGuard g("PyRidge.fit", kFp);
      REQUIRE(g.task_id() == id && g.finished_before() && g.result_ready() == with_result);
      g.complete();
      REQUIRE(task_load(id)->updated_ms > before);
    }));
  }
  // A failing fit leaves its task Failed with the error text.
  ASSERT_TRUE(in_child(env, [&] {
    bool thrown = false;
    try {
      // The guard takes over the Completed task, so the failure lands on the existing id. The
      // exception must also reach the caller with its type intact.
      run_guarded_fit("PyRidge.fit", kFp, [](FitGuard&) -> int { throw std::runtime_error("singular matrix"); });
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    REQUIRE(thrown);
    auto e = task_load(id);
    REQUIRE(e && e->status.state == TaskState::Failed && e->status.error == "singular matrix");
  }));
  // A failed task is never resumed: a new task replaces it.
  ASSERT_TRUE(in_child(env, [&] {
    FitGuard g("PyRidge.fit", kFp);
    REQUIRE(g.task_id() != id && g.task_id() != 0);
    REQUIRE(!fs::exists(task_file_path(tasks, id)));
    // A guard dropped without completing marks its task Failed too.
  }));
  ASSERT_TRUE(in_child(env, [&] {
    auto entries = tasks_list_entries();
    // One entry remains: the old task is gone, and its successor was marked Failed when its guard
    // was destroyed without complete().
    REQUIRE(entries.size() == 1 && entries[0].status.state == TaskState::Failed);
  }));
}

TEST(TaskStore, CleanupRemovesOldCompletedOnly) {
  TempDir d;
  // Writes an entry straight to disk with updated_ms 1000, one second after the epoch, so it is
  // old by any present clock. A failing ASSERT in this lambda leaves just the lambda, not the
  // test.
  auto put = [&](uint64_t id, TaskState s, uint64_t fp) {
    TaskEntry e;
    e.task_id = id;
    e.status.state = s;
    e.status.error = s == TaskState::Failed ? "x" : "";
    e.updated_ms = 1000;
    e.fingerprint = fp;
    ASSERT_EQ(write_file_replace(task_file_path(d.path, id), task_entry_to_json(e)), 0);
  };
  put(1, TaskState::Running, 0);
  put(2, TaskState::Completed, kFp);
  put(3, TaskState::Failed, 0);
  put(4, TaskState::Completed, 0);
  ASSERT_EQ(write_file_replace(task_result_path(d.path, 2), "r"), 0);
  ASSERT_EQ(write_file_replace(d.path / "foreign.json", "{\"a\":1}"), 0);
  ASSERT_EQ(write_file_replace(d.path / "5.JSON", task_entry_to_json(TaskEntry{})), 0);
  ASSERT_TRUE(in_child(off(d), [&] {
    REQUIRE(tasks_list_entries().size() == 4);  // foreign content and upper-case extension skipped
    // No task can be that old. Subtracting this limit from the clock in wrapping arithmetic would
    // give now + 1 as the cutoff, and tasks 2 and 4 would be deleted.
    REQUIRE(tasks_cleanup_older(UINT64_MAX) == 0);
    // The count is of tasks: 2 and 4 go, and the result file of task 2 goes with it uncounted. The
    // Running and Failed tasks stay even at limit 0.
    REQUIRE(tasks_cleanup_older(0) == 2);
    REQUIRE(fs::exists(task_file_path(d.path, 1)) && fs::exists(task_file_path(d.path, 3)));
    REQUIRE(!fs::exists(task_file_path(d.path, 2)) && !fs::exists(task_result_path(d.path, 2)));
    REQUIRE(!fs::exists(task_file_path(d.path, 4)));
  }));
}

// A writer killed between creating its temporary name and renaming it leaves
// ".<id>.json.tmp-<pid>-<n>". The next write of that id removes it once that
// process is gone, and keeps it while the writer lives.
TEST(TaskStore, NextWriteRemovesTemporaryFileOfAKilledWriter) {
  TempDir d;
  const uint64_t id = 42;
  auto temp_of = [&](pid_t pid, int n) {
    return d.path / ("." + std::to_string(id) + ".json.tmp-" + std::to_string(pid) + "-" + std::to_string(n));
  };
  // A writer that is still running: a child paused until killed.
  std::fflush(nullptr);
  const pid_t writer = ::fork();
  // The child just lends its pid. It writes nothing itself; the parent plants the temporary names
  // below on its behalf.
  if (writer == 0) {
    ::pause();
    std::_Exit(0);
  }
  ASSERT_GT(writer, 0);
  ASSERT_EQ(write_file_new(temp_of(writer, 1), ""), 0);
  ASSERT_EQ(write_file_new(temp_of(writer, 7) += "x", ""), 0);  // not a temporary name
  ASSERT_EQ(write_file_new(d.path / (".43.json.tmp-" + std::to_string(writer) + "-1"), ""), 0);  // another id's
  TaskEntry e;
  e.task_id = id;
  ASSERT_TRUE(in_child(on(d), [&] {
    REQUIRE(task_write(e).error.empty());
    REQUIRE(fs::exists(temp_of(writer, 1)));  // its writer lives
  }));
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  // The writer has been killed and also reaped by now. An unreaped child is a zombie whose pid
  // still exists, so it could pass for a living writer.
  ASSERT_TRUE(in_child(on(d), [&] {
    REQUIRE(task_write(e).error.empty());
    REQUIRE(!fs::exists(temp_of(writer, 1)));
    REQUIRE(fs::exists(temp_of(writer, 7) += "x"));
    REQUIRE(fs::exists(d.path / (".43.json.tmp-" + std::to_string(writer) + "-1")));
    REQUIRE(task_load(id).has_value());
  }));
}

TEST(TaskStore, CheckpointsPersistAndNeedTheSameFit) {
  TempDir d;
  const std::vector<double> w = {0.5, -1.25, 3};
  const uint64_t other = Fingerprint("PyRidge.fit").text("Ridge(alpha=2)").finish();
  ASSERT_TRUE(in_child(on(d), [&] {
    // Id 7 has no task yet, so saving creates one, with the generic type "fit".
    checkpoint_save(7, kFp, w, 20);
    auto e = task_load(7);
    REQUIRE(e && e->task_type == "fit" && e->status.state == TaskState::Running);
    REQUIRE(e->partial.weights == w && e->partial.iteration == 20);
    REQUIRE(!checkpoint_load(7, other));
    checkpoint_clear(7);
    auto ids = checkpoint_list_ids();
    REQUIRE(ids.size() == 1 && ids[0] == 7);  // the file remains
  }));
  ASSERT_TRUE(in_child(on(d), [&] {
    // This child starts with empty memory, so the weights come from the file the previous child
    // wrote.
    auto c = checkpoint_load(7, kFp);
    REQUIRE(c && c->weights == w && c->iteration == 20);
    REQUIRE(!checkpoint_load(7, other));  // other settings start fresh
    // Saving into a completed task keeps its status.
    task_mark_completed(7, {});
    checkpoint_save(7, kFp, w, 40);
    auto e = task_load(7);
    REQUIRE(e->status.state == TaskState::Completed && e->partial.iteration == 40);
    task_delete_files(7);
    // After the delete nothing may be left to load, neither on disk nor in this process, which
    // saved iteration 40 just before.
    REQUIRE(!checkpoint_load(7, kFp) && checkpoint_list_ids().empty());
  }));
}

TEST(TaskStore, DefaultFolderIsPrivateAndChecked) {
  TempDir d;
  auto env = std::vector<std::pair<std::string, std::string>>{
      {"ZAVAROZA_TASKS_DIR", "<unset>"}, {"XDG_CACHE_HOME", (d.path / "cache").string()}, {"ZAVAROZA_CHECKPOINT", "1"}};
  ASSERT_TRUE(in_child(env, [&] {
    TasksDir t = tasks_dir_resolve();
    REQUIRE(t.ok() && t.path == d.path / "cache" / "zavaroza_tasks");
    struct stat st {};
    REQUIRE(::stat(t.path.c_str(), &st) == 0 && (st.st_mode & 0777) == 0700);
  }));
  // GTEST_SKIP returns from the test, so without root the link check at the end does not run
  // either.
  if (::geteuid() != 0) GTEST_SKIP() << "changing the owner needs root";
  ASSERT_EQ(::chown((d.path / "cache" / "zavaroza_tasks").c_str(), 12345, 12345), 0);
  ASSERT_TRUE(in_child(env, [&] {
    TasksDir t = tasks_dir_resolve();
    REQUIRE(!t.ok() && t.error.find("owned by another user") != std::string::npos);
    WriteOutcome w;
    // A refused folder does not make task_create throw. The failure is reported through the
    // outcome, as an attempted write with an error text.
    task_create("x", 0, &w);
    REQUIRE(w.attempted && !w.error.empty());
    REQUIRE(tasks_list_entries().empty());
  }));
  // A link in place of the folder is refused as well.
  fs::remove(d.path / "cache" / "zavaroza_tasks");
  // The removal above works on an empty folder and throws otherwise, so the refused create must
  // have written nothing into it. The link's target exists and belongs to the caller, which rules
  // out absence and ownership as the ground for the refusal.
  fs::create_directory(d.path / "elsewhere");
  fs::create_directory_symlink(d.path / "elsewhere", d.path / "cache" / "zavaroza_tasks");
  ASSERT_TRUE(in_child(env, [&] { REQUIRE(!tasks_dir_resolve().ok()); }));
}
