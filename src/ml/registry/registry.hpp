// The model registry: one index, "index.json" of the registry directory, read
// under a folder lock by every operation and written back whole (temporary
// name, then rename) after every change, so processes sharing the folder
// never lose each other's entries. A write that fails raises RegistryError
// naming the file and leaves the file as it was; nothing unsaved is kept.
//
// An index that cannot be read because of the process or the device (no
// descriptor left, no access, an I/O error, a lock that cannot be taken)
// fails the operation with RegistryError carrying the errno, and nothing is
// moved or changed: the next operation reads it again. Only an index read
// whole that is not a valid index is set aside, under the folder lock, under
// a dated name; the operation that found it fails telling the record and
// member at fault and where the file went, and later operations start from
// an empty index.
#pragma once
#include "ml/registry/record_format.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq::ml::registry {

class RegistryError : public std::runtime_error {
 public:
  explicit RegistryError(const std::string& what, int os_errno = 0) : std::runtime_error(what), os_errno(os_errno) {}
  int os_errno;  // the failure of the system call, 0 for a fault of the file itself
};

// A name whose highest version is already the largest number (only an edited
// file can hold it) takes no further version.
class VersionsExhausted : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

struct RegistryDir {
  std::filesystem::path path;
  std::string error;  // no directory could be named
  bool ok() const { return error.empty(); }
};

// ZAVAROZA_REGISTRY_DIR when set and valid UTF-8 (unchanged, created when
// missing; a folder that cannot be created is an error); else USERPROFILE, else HOME, else the user's
// home from the password database, joined with ".zavaroza/registry", created
// with mode 0700 and refused unless it is a directory of the current user.
// There is no fallback to a shared temporary folder: without a usable folder
// every registry operation fails with RegistryError.
RegistryDir registry_dir_resolve();

ModelRecord registry_register_record(std::string name, std::string kind, std::string payload,
                                     std::unordered_map<std::string, std::string> params,
                                     std::unordered_map<std::string, double> metrics, std::vector<std::string> tags);
std::optional<ModelRecord> registry_get_record(const std::string& name, std::optional<uint32_t> version);
std::vector<ModelRecord> registry_list_records();
std::optional<ModelRecord> registry_find_by_tag(const std::string& name, const std::string& tag);
uint64_t registry_delete_records(const std::string& name, std::optional<uint32_t> version);
bool registry_promote_tag(const std::string& name, uint32_t version, const std::string& tag);
uint64_t registry_clear_all();

}  // namespace zq::ml::registry
