/*
 * Stores the chart settings of the process, each value paired with the mutex that guards it.
 * Getters return a copy taken under the lock and setters replace the value, so a caller that
 * reads, changes and writes back can lose another thread's update in between. Variant names are
 * held apart, in a map keyed by kind.
 */
#include "plot/controller/controller.hpp"

#include <mutex>
#include <unordered_map>

namespace zq::plot {

namespace {

template <class T>
struct Setting {
  std::mutex mu;
  T value;
  T get() {
    std::lock_guard lock(mu);
    return value;
  }
  void set(T v) {
    std::lock_guard lock(mu);
    value = std::move(v);
  }
};

Setting<uint8_t> g_kind{{}, 1};
Setting<bool> g_selector{{}, false};

Setting<uint8_t>& orientation() {
  static Setting<uint8_t> s{{}, 1};
  return s;
}
Setting<int32_t>& sort_mode() {
  static Setting<int32_t> s{{}, 0};
  return s;
}
struct Variants {
  std::mutex mu;
  std::unordered_map<uint8_t, std::string> names;
};
Variants& variants() {
  static Variants v;
  return v;
}

}  // namespace

uint8_t controller_current_kind() { return g_kind.get(); }
void controller_set_current_kind(uint8_t kind) { g_kind.set(kind); }
uint8_t controller_orientation() { return orientation().get(); }
void controller_set_orientation(uint8_t o) { orientation().set(o); }
int32_t controller_sort() { return sort_mode().get(); }
// Modes out of range go to the nearest end: -3 is stored as 0 and 7 as 2.
void controller_set_sort(int32_t mode) { sort_mode().set(mode < 1 ? 0 : mode > 2 ? 2 : mode); }
bool controller_variant_selector() { return g_selector.get(); }
void controller_set_variant_selector(bool enabled) { g_selector.set(enabled); }

void controller_add_variant(uint8_t kind, std::string name) {
  auto& v = variants();
  std::lock_guard lock(v.mu);
  v.names.insert_or_assign(kind, std::move(name));
}

}  // namespace zq::plot
