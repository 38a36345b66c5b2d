// Exports of the chart controller.
#include "bindings/c_api/c_boundary.hpp"
#include "bindings/c_api/quon.h"
#include "plot/controller/controller.hpp"

using namespace zq;
using c_api::guarded;
using c_api::guarded_void;

extern "C" {

// A mutex can in principle fail to lock; each export answers the setting's
// initial value then.
uint8_t quon_get_current_chart_kind(void) { return guarded<uint8_t>(1, plot::controller_current_kind); }
// A setter has no return value, so an exception from the controller is dropped and the host gets
// no sign of it.
void quon_set_current_chart_kind(uint8_t kind) { guarded_void([&] { plot::controller_set_current_kind(kind); }); }
uint8_t quon_get_chart_orientation(void) { return guarded<uint8_t>(1, plot::controller_orientation); }
void quon_set_chart_orientation(uint8_t orientation) {
  guarded_void([&] { plot::controller_set_orientation(orientation); });
}
int32_t quon_get_chart_sort(void) { return guarded<int32_t>(0, plot::controller_sort); }
void quon_set_chart_sort(int32_t mode) { guarded_void([&] { plot::controller_set_sort(mode); }); }
void quon_enable_variant_selector(bool enabled) {
  guarded_void([&] { plot::controller_set_variant_selector(enabled); });
}
// The fallback also fixes the result type: passing false makes guarded return bool.
bool quon_is_variant_selector_enabled(void) { return guarded(false, plot::controller_variant_selector); }

bool quon_add_chart_variant(uint8_t kind, const char* name) {
  if (name == nullptr) return false;
  // True means that the call ended without an exception; the controller's own result, if it has
  // one, is not looked at.
  return guarded(false, [&] {
    plot::controller_add_variant(kind, c_api::text_in(name));
    return true;
  });
}

// Works through the two exports above, selector first and kind second. Both swallow their
// exceptions, so the answer is true whatever happens inside them.
bool quon_show_with_variants(bool enabled, uint8_t kind) {
  quon_enable_variant_selector(enabled);
  quon_set_current_chart_kind(kind);
  return true;
}

bool quon_show_chart(void) { return true; }

bool quon_register_plot_3d_type(uint8_t, const char*, uint32_t) { return false; }

}  // extern "C"
