/*
 * Keeps one shared, immutable copy of each distinct text, in a list that only grows, with a map
 * from text to list position. Interning takes the map lock before the list lock; keep that order,
 * or two threads could deadlock.
 */
#include "bindings/utils/string_pool.hpp"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace zq {
namespace {

struct StringPool {
  std::shared_mutex list_lock;
  std::vector<std::shared_ptr<const std::string>> list;
  std::shared_mutex map_lock;
  std::unordered_map<std::string, size_t> positions;

  StringPool() {
    list.reserve(10000);
    positions.reserve(10000);
  }
};

StringPool& pool() {
  static StringPool* p = new StringPool();  // lives as long as the process
  return *p;
}

}  // namespace

std::shared_ptr<const std::string> string_pool_intern(std::string_view text) {
  StringPool& p = pool();
  // Exclusive even for the lookup, so two threads cannot both miss the same text and add it twice.
  std::unique_lock map_guard(p.map_lock);
  if (auto it = p.positions.find(std::string(text)); it != p.positions.end()) {
    std::shared_lock list_guard(p.list_lock);
    return p.list[it->second];
  }
  std::unique_lock list_guard(p.list_lock);
  auto shared = std::make_shared<const std::string>(text);
  p.list.push_back(shared);
  p.positions.emplace(std::string(text), p.list.size() - 1);
  return shared;
}

size_t string_pool_size() {
  StringPool& p = pool();
  std::shared_lock list_guard(p.list_lock);
  return p.list.size();
}

}  // namespace zq
