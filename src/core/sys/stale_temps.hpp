// Temporary files left by a writer that died between creating its temporary
// name and renaming it into place. The writers of `files` name them
// ".<target>.tmp-<pid>-<n>", so a file whose process is gone can be told from
// one a live writer is still filling, and only the first kind is removed.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace zq::files {

// The target name and the writer's pid of a temporary file name, or nothing
// when the name is not of that form.
struct TempName {
  std::string_view target;
  int64_t pid = 0;
};
std::optional<TempName> parse_temp_name(std::string_view file_name);

// True only when no process with `pid` exists (kill(pid, 0) says ESRCH); a
// process of another user, or this process itself, counts as alive.
bool writer_is_gone(int64_t pid);

// Removes the temporary files beside `p` that were meant for `p` and whose
// writer is gone. Returns how many were removed.
int remove_stale_temps_of(const std::filesystem::path& p);

// Removes, in `folder`, every temporary file whose target name `is_target`
// accepts and whose writer is gone. Returns how many were removed.
int remove_stale_temps_in(const std::filesystem::path& folder,
                          const std::function<bool(std::string_view)>& is_target);

}  // namespace zq::files
