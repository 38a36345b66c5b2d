// Exports of the chart-type and group registries (2D and 3D).
#include "bindings/c_api/c_boundary.hpp"
#include "bindings/c_api/quon.h"
#include "plot/controller/chart_registry.hpp"
#include "plot/default/native_painters.hpp"
#include "plot/controller/plot3d_registry.hpp"

#include <limits>

using namespace zq;
using c_api::guarded;

namespace {

// Shared by the 2D and 3D exports, which differ only in the registry they pass. An empty kind list
// is refused, and the kinds are copied, so the host may reuse its array afterwards.
bool register_group(plot::GroupRegistry& groups, const char* name, const uint8_t* kinds, uint32_t count) {
  if (name == nullptr || kinds == nullptr || count == 0) return false;
  return guarded(false, [&] {
    groups.register_group(c_api::text_in(name), std::vector<uint8_t>(kinds, kinds + count));
    return true;
  });
}

// A malloc'd copy of the group's kinds (released by the host with free).
uint8_t* group_types(const plot::GroupRegistry& groups, const char* name, int32_t* out_count) {
  // With a null name the count is left untouched. Past this check it starts at 0 and receives the
  // real size only once the copy is ready, so a failure never leaves a count without a buffer.
  if (name == nullptr || out_count == nullptr) return nullptr;
  *out_count = 0;
  return guarded<uint8_t*>(nullptr, [&]() -> uint8_t* {
    const auto kinds = groups.kinds(c_api::text_in(name));
    // Covers both a group that was not found and a list too long for the 32-bit count.
    if (!kinds || kinds->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
    // malloc(0) may return null, which the host would take for failure. Asking for one byte gives
    // a group without kinds a real pointer with count 0.
    auto* out = static_cast<uint8_t*>(std::malloc(kinds->empty() ? 1 : kinds->size()));
    if (out == nullptr) return nullptr;
    // An empty vector may hand out a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (!kinds->empty()) std::memcpy(out, kinds->data(), kinds->size());
    *out_count = static_cast<int32_t>(kinds->size());
    return out;
  });
}

// A malloc'd array of malloc'd names; never NULL for an empty listing.
char** group_names(const plot::GroupRegistry& groups, int32_t* out_count) {
  if (out_count == nullptr) return nullptr;
  *out_count = 0;
  return guarded<char**>(nullptr, [&]() -> char** {
    const auto names = groups.names();
    if (names.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
    // Room for one pointer even when there are no names, for the same reason as in group_types.
    // Three names take 24 bytes where pointers are 8 bytes wide.
    auto** out = static_cast<char**>(std::malloc((names.empty() ? 1 : names.size()) * sizeof(char*)));
    if (out == nullptr) return nullptr;
    for (size_t i = 0; i < names.size(); ++i) {
      out[i] = c_api::text_out(names[i]);
      if (out[i] == nullptr) {
        // Undoes the partial work: if the copy at index 2 fails, the names at 0 and 1 are freed,
        // then the array. The host sees null and count 0 and has nothing to release.
        for (size_t k = 0; k < i; ++k) std::free(out[k]);
        std::free(out);
        return nullptr;
      }
    }
    *out_count = static_cast<int32_t>(names.size());
    return out;
  });
}

// The host gets its own copy of the name, so a later change of the current group does not affect a
// text already handed out.
char* current_group(const plot::GroupRegistry& groups) {
  return guarded<char*>(nullptr, [&] { return c_api::text_out(groups.current()); });
}

bool set_current_group(plot::GroupRegistry& groups, const char* name) {
  if (name == nullptr) return false;
  // The registry's own answer is passed on; false also stands for an exception.
  return guarded(false, [&] { return groups.set_current(c_api::text_in(name)); });
}

// Caps instead of casting blindly: 3000000000 becomes 2147483647, where a plain cast would
// typically give a negative number.
int32_t count_of(size_t n) {
  return n > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                      : static_cast<int32_t>(n);
}

}  // namespace

extern "C" {

bool quon_register_chart_type(uint8_t kind, const char* name, uint32_t painter_index) {
  // The order follows the painter codes in quon.h: 0 line, 1 scatter, 2 bar. The bound 3 in the
  // check below must grow together with this table, since it is what keeps the index inside it.
  static constexpr plot::ChartPaintFn kPainters[] = {plot::line_paint_native,
                                                     plot::scatter_paint_native,
                                                     plot::bar_paint_native};
  if (name == nullptr || painter_index >= 3) return false;
  return guarded(false, [&] {
    // The registry's result is negated, so a result that tests true there reaches the host as
    // false.
    return !plot::chart_registry_register_type({c_api::text_in(name), kPainters[painter_index], nullptr, kind});
  });
}

bool quon_get_chart_type(uint8_t kind) {
  return guarded(false, [&] { return plot::chart_registry_has_type(kind); });
}

int32_t quon_list_chart_types(void) {
  // Answers only how many types there are; the list itself is dropped.
  return guarded(0, [] { return count_of(plot::chart_registry_list_types().size()); });
}

bool quon_register_chart_group(const char* name, const uint8_t* kinds, uint32_t count) {
  return register_group(plot::chart_groups(), name, kinds, count);
}
uint8_t* quon_get_chart_group_types(const char* name, int32_t* out_count) {
  return group_types(plot::chart_groups(), name, out_count);
}
char** quon_list_chart_groups(int32_t* out_count) { return group_names(plot::chart_groups(), out_count); }
char* quon_get_current_chart_group(void) { return current_group(plot::chart_groups()); }
bool quon_set_current_chart_group(const char* name) { return set_current_group(plot::chart_groups(), name); }

bool quon_get_plot_3d_type(uint8_t kind) {
  return guarded(false, [&] { return plot::plot3d_registry_has_type(kind); });
}

int32_t quon_list_plot_3d_types(void) {
  return guarded(0, [] { return count_of(plot::plot3d_registry_list_types().size()); });
}

bool quon_register_plot_3d_group(const char* name, const uint8_t* kinds, uint32_t count) {
  return register_group(plot::plot3d_groups(), name, kinds, count);
}
uint8_t* quon_get_plot_3d_group_types(const char* name, int32_t* out_count) {
  return group_types(plot::plot3d_groups(), name, out_count);
}
char** quon_list_plot_3d_groups(int32_t* out_count) { return group_names(plot::plot3d_groups(), out_count); }
char* quon_get_current_plot_3d_group(void) { return current_group(plot::plot3d_groups()); }
bool quon_set_current_plot_3d_group(const char* name) { return set_current_group(plot::plot3d_groups(), name); }

}  // extern "C"
