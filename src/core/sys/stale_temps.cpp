/*
 * Deletes temporary files whose writing process no longer exists. Both removal functions share one
 * folder scan: an entry's name is split into target and pid, the target is matched, the pid is
 * probed, and only then is the file unlinked. Errors are not reported: one in the scan ends it,
 * and a failed unlink leaves the file uncounted.
 */
#include "core/sys/stale_temps.hpp"

#include <cerrno>
#include <charconv>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace zq::files {

namespace fs = std::filesystem;

namespace {
// The decimal digits at the start of `s` as a number, with the rest after
// them; nothing when there are none or they overflow.
std::optional<int64_t> leading_number(std::string_view s, std::string_view& rest) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars accepts a minus sign, so it is refused here; front() is reached only after an empty
  // view has already failed.
  if (ec != std::errc() || end == s.data() || s.front() == '-' || s.front() == '+') return std::nullopt;
  rest = s.substr(static_cast<size_t>(end - s.data()));
  return v;
}
}  // namespace

std::optional<TempName> parse_temp_name(std::string_view name) {
  constexpr std::string_view mark = ".tmp-";
  if (name.size() < 2 || name.front() != '.') return std::nullopt;
  const size_t at = name.rfind(mark);
  // The last mark counts, so a target may contain the mark itself. In ".a.tmp-12-3" it is found at
  // 2, giving target "a" and pid 12.
  if (at == std::string_view::npos || at < 2) return std::nullopt;
  std::string_view rest;
  const auto pid = leading_number(name.substr(at + mark.size()), rest);
  if (!pid || *pid <= 0 || rest.size() < 2 || rest.front() != '-') return std::nullopt;
  std::string_view tail;
  if (!leading_number(rest.substr(1), tail) || !tail.empty()) return std::nullopt;
  return TempName{name.substr(1, at - 1), *pid};
}

bool writer_is_gone(int64_t pid) {
  // kill() takes zero and negative numbers as process groups, and a pid that changes in the cast
  // would probe some other process.
  if (pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
  if (pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int remove_stale_temps_in(const fs::path& folder, const std::function<bool(std::string_view)>& is_target) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return 0;
  int removed = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    const auto temp = parse_temp_name(name);
    if (!temp || !is_target(temp->target) || !writer_is_gone(temp->pid)) continue;
    // Only plain files: a link or a folder under such a name is not ours.
    if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
    const fs::path p = folder.empty() ? fs::path(name) : folder / name;
    if (::unlink(p.c_str()) == 0) ++removed;
  }
  return removed;
}

int remove_stale_temps_of(const fs::path& p) {
  const std::string target = p.filename().string();
  return remove_stale_temps_in(p.parent_path(), [&](std::string_view t) { return t == target; });
}

}  // namespace zq::files
