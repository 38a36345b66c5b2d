/*
 * Works out where the consent file and the event log live and creates their directory on demand.
 * Both file paths start from user_config_dir, so a change of environment moves them together.
 */
#include "telemetry/user_dir.hpp"

#include "telemetry/store.hpp"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace zq::telemetry {

namespace {

const char* usable_env(const char* name) {
  const char* v = std::getenv(name);
  // A variable counts when it is set and its value is valid UTF-8.
  return v != nullptr && is_valid_utf8(v) ? v : nullptr;
}

std::string join(std::string base, const char* leaf) {
  // A slash is added only where one is lacking: "/home/u" and "/home/u/" give the same path.
  if (!base.empty() && base.back() != '/') base += '/';
  return base + leaf;
}

// mkdir -p with mode 0700 for the directories it makes.
bool make_dirs(const std::string& path) {
  if (path.empty()) return false;
  for (size_t i = 1; i <= path.size(); ++i) {
    // Stops at each slash and at the end: "/a/b" makes "/a", then "/a/b". Starting at 1 steps over
    // a leading slash.
    if (i != path.size() && path[i] != '/') continue;
    std::string prefix = path.substr(0, i);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::string user_config_dir() {
  const char* base = usable_env("USERPROFILE");
  if (base == nullptr) base = usable_env("HOME");
  if (base == nullptr) base = ".";
  return join(base, ".zavaroza");
}

std::string consent_file_path() { return join(user_config_dir(), "consent.json"); }
std::string telemetry_log_path() { return join(user_config_dir(), "telemetry.jsonl"); }

bool ensure_user_config_dir() {
  std::string dir = user_config_dir();
  if (!make_dirs(dir)) return false;
  struct stat st {};
  // mkdir reports EEXIST for a plain file too, so the type is checked here.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return true;
}

}  // namespace zq::telemetry
