// Exports of the HTML page exporter, and the release of every text the
// library hands out.
#include "bindings/c_api/c_boundary.hpp"
#include "bindings/c_api/quon.h"
#include "bindings/utils/chart_state.hpp"
#include "html/html_export/html_export.hpp"

using namespace zq;
using c_api::guarded;
using c_api::guarded_void;

// The type behind the opaque exporter handle. The setters fill it piece by piece, and build and
// save read what has been set so far.
struct HtmlExport {
  html::HtmlExport value;
  std::optional<state::ChartState> state;  // kept for the host; the page does not read it
};

extern "C" {

HtmlExport* quon_html_export_create(int32_t width, int32_t height, const char* title, uint8_t theme) {
  // Refused before anything is allocated, so a null title leaves nothing to release.
  if (title == nullptr) return nullptr;
  return guarded<HtmlExport*>(nullptr, [&] {
    auto* e = new HtmlExport;
    e->value.title = c_api::text_in(title);
    e->value.width = width;
    e->value.height = height;
    e->value.theme = html::html_export_theme(theme);
    return e;
  });
}

HtmlExport* quon_html_export_create_dark(int32_t width, int32_t height) {
  // Theme code 1 is dark and 0 is light, as listed in quon.h.
  return quon_html_export_create(width, height, "ZavaRoza", 1);
}

HtmlExport* quon_html_export_create_light(int32_t width, int32_t height) {
  return quon_html_export_create(width, height, "ZavaRoza", 0);
}

void quon_html_export_free(HtmlExport* exporter) { delete exporter; }

void quon_html_export_set_title(HtmlExport* exporter, const char* title) {
  if (exporter == nullptr || title == nullptr) return;
  // The conversion finishes before the assignment starts, so if it throws, the previous title
  // stays.
  guarded_void([&] { exporter->value.title = c_api::text_in(title); });
}

void quon_html_export_set_svg(HtmlExport* exporter, const char* svg) {
  if (exporter == nullptr || svg == nullptr) return;
  guarded_void([&] { exporter->value.svg = c_api::text_in(svg); });
}

void quon_html_export_set_data(HtmlExport* exporter, const char* const* labels, const double* values, size_t count) {
  if (exporter == nullptr || labels == nullptr || values == nullptr) return;
  guarded_void([&] {
    // Both copies are complete before either member changes. If memory runs out while copying, the
    // exporter keeps the labels and values of the last successful call, still matching each other.
    std::vector<std::string> texts = c_api::labels_in(labels, count);
    std::vector<double> numbers(values, values + count);
    exporter->value.labels = std::move(texts);
    exporter->value.values = std::move(numbers);
  });
}

bool quon_html_export_set_state_json(HtmlExport* exporter, const char* json) {
  if (exporter == nullptr || json == nullptr) return false;
  return guarded(false, [&] {
    auto state = state::chart_state_from_json(c_api::text_in(json));
    // Text that cannot be read as a state leaves the one stored earlier in place.
    if (!state) return false;
    exporter->state = std::move(*state);
    return true;
  });
}

// Reads the exporter without releasing it, so a host can change a field and build again. Each
// result is a separate text that the host must free.
char* quon_html_export_build(HtmlExport* exporter) {
  if (exporter == nullptr) return nullptr;
  return guarded<char*>(nullptr, [&] { return c_api::text_out(html::html_export_page_pieces(exporter->value)); });
}

char* quon_html_export_build_fast(HtmlExport* exporter) { return quon_html_export_build(exporter); }

// The file writer's result is negated: a result that tests true there means failure, and the host
// gets false.
bool quon_html_export_save(HtmlExport* exporter, const char* path) {
  if (exporter == nullptr || path == nullptr) return false;
  // A POSIX path is bytes: the page goes under exactly the bytes given, never
  // under a name with its invalid UTF-8 replaced.
  return guarded(false, [&] { return !html::html_export_save_files(exporter->value, std::string_view(path)); });
}

// The three release names do the same thing, since the texts come from malloc; free ignores null.
void quon_free_html(char* text) { std::free(text); }
void quon_string_free_html(char* text) { std::free(text); }
void quon_fast_chart_free(char* text) { std::free(text); }

}  // extern "C"
