// Exports of the fast chart picture and the fast bar page.
#include "bindings/c_api/c_boundary.hpp"
#include "bindings/c_api/quon.h"
#include "bindings/commands/charts/fast_html_chart.hpp"
#include "bindings/utils/fast_chart.hpp"

using namespace zq;
using c_api::guarded;

// The type behind the opaque handle in quon.h; wrapping the C++ value keeps its layout out of the
// C interface.
struct FastExport {
  fast::FastExport value;
};

extern "C" {

char* quon_create_fast_chart(int32_t kind, const char* title, const char* const* labels, const double* values,
                             uint32_t count) {
  if (title == nullptr || labels == nullptr || values == nullptr) return nullptr;
  return guarded<char*>(nullptr, [&] {
    fast::FastChart chart = fast::fast_chart_new(fast::fast_chart_config(kind), c_api::text_in(title));
    chart.labels = c_api::labels_in(labels, count);
    // Reads exactly count numbers, so both host arrays must hold at least that many entries. The
    // chart owns its copies and ends with this call; the host receives a separate malloc'd text.
    chart.values.assign(values, values + count);
    return c_api::text_out(fast::fast_chart_render_svg(chart));
  });
}

FastExport* quon_fast_export_create(int32_t width, int32_t height, const char* title) {
  if (title == nullptr) return nullptr;
  return guarded<FastExport*>(nullptr, [&] {
    auto* h = new FastExport;
    h->value.title = c_api::text_in(title);
    h->value.colours.reserve(100000);
    h->value.width = width;
    h->value.height = height;
    return h;
  });
}

char* quon_fast_build_html(FastExport* handle, const char* const* labels, const double* values, size_t count) {
  if (handle == nullptr || labels == nullptr || values == nullptr) return nullptr;
  return guarded<char*>(nullptr, [&] {
    const std::vector<std::string> texts = c_api::labels_in(labels, count);
    // The numbers are viewed in place through a span, not copied, so the host's array must stay
    // unchanged until the call returns. Only the title is taken from the handle.
    return c_api::text_out(charts::fast_chart_page(handle->value.title, texts, std::span(values, count),
                                                   charts::StateNumber::TwoDecimals));
  });
}

// Deleting a null pointer does nothing, so no check is needed here.
void quon_fast_export_destroy(FastExport* handle) { delete handle; }

}  // extern "C"
