// The model registry's file: {"entries":{name:[record,...]}}, compact, each
// record's eight members in declaration order. Read strictly: all eight
// members required in any order, unknown members skipped, a member given
// twice refused, exact unsigned integers, and the array forms accepted.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq::ml::registry {

struct ModelRecord {
  std::string name;
  uint32_t version = 0;
  std::string kind;
  uint64_t created_ms = 0;
  std::unordered_map<std::string, double> metrics;
  std::unordered_map<std::string, std::string> params;
  std::string payload;
  std::vector<std::string> tags;

  bool operator==(const ModelRecord&) const = default;
};

struct RegistryIndex {
  std::unordered_map<std::string, std::vector<ModelRecord>> entries;
  bool operator==(const RegistryIndex&) const = default;
};

// A text that breaks a reading rule, told in words: the record
// (entries["name"][i]) and the member at fault, what it holds and where (line
// and column), or the syntax error and its place.
class IndexFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string registry_index_to_json(const RegistryIndex& index);
// The index, all or nothing: IndexFormatError when any reading rule is broken.
RegistryIndex registry_index_read(std::string_view text);
// Nothing when any reading rule is broken.
std::optional<RegistryIndex> registry_index_from_json(std::string_view text);

}  // namespace zq::ml::registry
