#include "ml/registry/registry.hpp"

#include "core/sys/stale_temps.hpp"

#include "ml/cache/files.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include <sys/stat.h>

namespace zq::ml::registry {

namespace fs = std::filesystem;
using cache::env_text;

RegistryDir registry_dir_resolve() {
  if (auto v = env_text("ZAVAROZA_REGISTRY_DIR")) {
    fs::path p(*v);
    std::error_code ec;
    if (!p.empty() && !fs::create_directories(p, ec) && ec && !fs::is_directory(p))
      return {p, "model registry folder " + cache::path_text(p) + " cannot be created: " + ec.message()};
    return {p, {}};
  }
  fs::path base;
  if (auto u = env_text("USERPROFILE"); u && !u->empty()) {
    base = *u;
  } else {
    base = cache::user_home();
  }
  if (base.empty()) return {{}, "no home folder is known for the model registry; set ZAVAROZA_REGISTRY_DIR"};
  fs::path p = base / ".zavaroza" / "registry";
  // The default folder is the user's own: made private, and refused when
  // someone else owns it or it is a link.
  if (std::string why = cache::ensure_private_dir(p); !why.empty())
    return {p, "model registry folder refused: " + why};
  return {p, {}};
}

namespace {

uint64_t now_ms() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

std::string dated_suffix() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// What a path that is not a regular file is, as a refusal names it ("a
// named pipe (FIFO)"); "" for a regular file or one that is not there.
std::string non_regular_kind(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISFIFO(st.st_mode)) return "a named pipe (FIFO)";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode)) return "a character device";
  if (S_ISBLK(st.st_mode)) return "a block device";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISLNK(st.st_mode)) return "a symbolic link, which the registry does not follow";
  return "not a file";
}

// Why a file cannot be used: its kind when it is no regular file (the
// readers open without blocking and refuse those), else the system's words.
std::string cause_of(const fs::path& p, int err) {
  if (err == EINVAL || err == ELOOP)
    if (std::string kind = non_regular_kind(p); !kind.empty()) return "it is not a regular file but " + kind;
  return cache::os_error_text(err);
}

// Loads the index. A read that fails raises with its errno and leaves the
// file where it is; a file read whole that is no index is moved aside, but
// only by a process holding the folder lock (another one may be about to
// rename a good index over it).
RegistryIndex load_index(const fs::path& dir, bool locked) {
  const fs::path p = dir / "index.json";
  std::string text;
  int err = cache::read_file_nofollow(p, text);
  if (err == ENOENT) return {};
  if (err != 0)
    throw RegistryError("model registry index " + cache::path_text(p) + " cannot be read (" + cause_of(p, err) +
                            "); it was left as it is",
                        err);
  std::string why;
  if (!cache::valid_utf8(text)) {
    why = "not UTF-8 text";
  } else {
    try {
      return registry_index_read(text);
    } catch (const IndexFormatError& e) {
      why = e.what();
    }
  }
  if (!locked)
    throw RegistryError("model registry index " + cache::path_text(p) + " cannot be read (" + why +
                        "); it was left as it is: the folder lock, needed to move it aside, cannot be taken");
  fs::path aside = p;
  aside += ".unreadable-" + dated_suffix();
  for (int n = 1; fs::exists(aside); ++n) {
    aside = p;
    aside += ".unreadable-" + dated_suffix() + "-" + std::to_string(n);
  }
  if (::rename(p.c_str(), aside.c_str()) != 0) {
    const int e = errno;
    throw RegistryError("model registry index " + cache::path_text(p) + " cannot be read (" + why +
                            ") and could not be moved aside: " + cache::os_error_text(e),
                        e);
  }
  throw RegistryError("model registry index " + cache::path_text(p) + " cannot be read (" + why + "); it was moved to " +
                      cache::path_text(aside) + " and the registry starts empty");
}

std::mutex& registry_lock() {
  static std::mutex m;
  return m;
}

// Runs `f` on the index under the registry lock: the threads of this process
// through the mutex, other processes through a lock on the folder. The index
// is read from the file under both every time, so a save merges this
// operation's change into what other processes wrote since; a change whose
// save failed is dropped with the copy it was made on, never saved later.
// A folder that refuses the lock file (read-only) still serves readers; a
// lock that fails for any other reason (descriptors, I/O) fails the
// operation before anything is read.
template <class F>
auto with_index(F&& f) {
  std::lock_guard lock(registry_lock());
  RegistryDir d = registry_dir_resolve();
  if (!d.ok()) throw RegistryError(d.error);
  const fs::path lock_file = d.path / "index.lock";
  cache::FolderLock folder(lock_file);
  if (!folder.held() && !folder.folder_read_only())
    throw RegistryError("model registry index " + cache::path_text(d.path / "index.json") +
                            " cannot be read: its lock file " + cache::path_text(lock_file) + " cannot be taken (" +
                            cause_of(lock_file, folder.error()) + "); nothing was read or changed",
                        folder.error());
  RegistryIndex index = load_index(d.path, folder.held());
  return f(index, folder.held());
}

// Writes the whole index; a failure raises RegistryError naming the file,
// and the file keeps its previous content (the write goes to a temporary
// name first). Temporary files of writers that died are removed first.
void save(const RegistryIndex& index, bool locked) {
  RegistryDir d = registry_dir_resolve();
  if (!d.ok()) throw RegistryError(d.error);
  const fs::path p = d.path / "index.json";
  if (!locked)
    throw RegistryError("model registry folder " + cache::path_text(d.path) +
                        " is not writable: its lock file index.lock cannot be opened");
  files::remove_stale_temps_of(p);
  if (int err = cache::write_file_replace(p, registry_index_to_json(index)))
    throw RegistryError("model registry index " + cache::path_text(p) + " could not be written: " +
                        cache::os_error_text(err) + "; the registry is as it was");
}

const ModelRecord* highest(const std::vector<ModelRecord>& list, const std::string* tag) {
  const ModelRecord* best = nullptr;
  for (const ModelRecord& r : list) {
    if (tag && std::find(r.tags.begin(), r.tags.end(), *tag) == r.tags.end()) continue;
    if (best == nullptr || r.version >= best->version) best = &r;
  }
  return best;
}

}  // namespace

ModelRecord registry_register_record(std::string name, std::string kind, std::string payload,
                                     std::unordered_map<std::string, std::string> params,
                                     std::unordered_map<std::string, double> metrics, std::vector<std::string> tags) {
  for (const auto& [key, value] : metrics)
    if (!std::isfinite(value)) throw std::invalid_argument("metric '" + key + "' is not a finite number");
  return with_index([&](RegistryIndex& index, bool locked) {
    std::vector<ModelRecord>& list = index.entries[name];
    uint32_t version = 1;
    if (const ModelRecord* top = highest(list, nullptr)) {
      if (top->version == UINT32_MAX) throw VersionsExhausted("model '" + name + "' has no version number left");
      version = top->version + 1;
    }
    ModelRecord rec{std::move(name), version, std::move(kind), now_ms(), std::move(metrics), std::move(params),
                    std::move(payload), std::move(tags)};
    list.push_back(rec);
    save(index, locked);
    return rec;
  });
}

std::optional<ModelRecord> registry_get_record(const std::string& name, std::optional<uint32_t> version) {
  return with_index([&](RegistryIndex& index, bool) -> std::optional<ModelRecord> {
    auto it = index.entries.find(name);
    if (it == index.entries.end()) return std::nullopt;
    if (version) {
      for (const ModelRecord& r : it->second)
        if (r.version == *version) return r;
      return std::nullopt;
    }
    if (const ModelRecord* top = highest(it->second, nullptr)) return *top;
    return std::nullopt;
  });
}

std::vector<ModelRecord> registry_list_records() {
  std::vector<ModelRecord> out = with_index([](RegistryIndex& index, bool) {
    std::vector<ModelRecord> all;
    for (const auto& [name, list] : index.entries) all.insert(all.end(), list.begin(), list.end());
    return all;
  });
  std::stable_sort(out.begin(), out.end(),
                   [](const ModelRecord& a, const ModelRecord& b) { return a.created_ms > b.created_ms; });
  return out;
}

std::optional<ModelRecord> registry_find_by_tag(const std::string& name, const std::string& tag) {
  return with_index([&](RegistryIndex& index, bool) -> std::optional<ModelRecord> {
    auto it = index.entries.find(name);
    if (it == index.entries.end()) return std::nullopt;
    if (const ModelRecord* top = highest(it->second, &tag)) return *top;
    return std::nullopt;
  });
}

uint64_t registry_delete_records(const std::string& name, std::optional<uint32_t> version) {
  return with_index([&](RegistryIndex& index, bool locked) {
    uint64_t removed = 0;
    auto it = index.entries.find(name);
    if (it != index.entries.end()) {
      if (!version) {
        removed = it->second.size();
        index.entries.erase(it);
      } else {
        auto& list = it->second;
        auto keep = std::remove_if(list.begin(), list.end(), [&](const ModelRecord& r) { return r.version == *version; });
        removed = static_cast<uint64_t>(list.end() - keep);
        list.erase(keep, list.end());
      }
    }
    save(index, locked);
    return removed;
  });
}

bool registry_promote_tag(const std::string& name, uint32_t version, const std::string& tag) {
  return with_index([&](RegistryIndex& index, bool locked) {
    auto it = index.entries.find(name);
    if (it == index.entries.end()) return false;
    for (ModelRecord& r : it->second) {
      if (r.version != version) continue;
      if (std::find(r.tags.begin(), r.tags.end(), tag) == r.tags.end()) r.tags.push_back(tag);
      save(index, locked);
      return true;
    }
    return false;
  });
}

uint64_t registry_clear_all() {
  return with_index([](RegistryIndex& index, bool locked) {
    uint64_t count = 0;
    for (const auto& [name, list] : index.entries) count += list.size();
    index.entries.clear();
    save(index, locked);
    return count;
  });
}

}  // namespace zq::ml::registry
