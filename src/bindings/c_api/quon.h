/* The library's C interface for hosts that are not Python.
 *
 * Conventions
 * - Strings passed in are NUL-terminated; invalid UTF-8 is replaced by
 *   U+FFFD. The library copies what it keeps and never holds a caller's
 *   pointer after a call returns.
 * - A NULL pointer argument gives the function's null answer (NULL, false,
 *   0) or no effect. No failure crosses this interface: a function that
 *   cannot do its work answers NULL or false.
 * - Releasing results:
 *     texts (pages, SVG pictures, state-store answers, group names, and each
 *     name in the arrays of the group listings) with quon_free_html (also
 *     named quon_string_free_html and quon_fast_chart_free);
 *     the kind buffers of quon_get_chart_group_types and
 *     quon_get_plot_3d_group_types, and the arrays of quon_list_chart_groups
 *     and quon_list_plot_3d_groups, with free().
 *   Everything handed out comes from malloc.
 * - Handles (HtmlExport, FastExport, StateStorage) are opaque, made by their
 *   create function and released by their free or destroy function, which
 *   ignores NULL. A handle is used by one thread at a time.
 */
#ifndef QUON_H
#define QUON_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define QUON_EXPORT __declspec(dllexport)
#else
#define QUON_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HtmlExport HtmlExport;
typedef struct FastExport FastExport;
typedef struct StateStorage StateStorage;

/* One hover row of quon_show_chart_data; an index of -1 ends the array. */
typedef struct ChartHoverEntry {
  int32_t index;
  const char* key;
  const char* value;
} ChartHoverEntry;

/* Chart controller: settings kept for the host; the native window draws
 * the current kind. */
QUON_EXPORT uint8_t quon_get_current_chart_kind(void);
QUON_EXPORT void quon_set_current_chart_kind(uint8_t kind);
QUON_EXPORT uint8_t quon_get_chart_orientation(void);
QUON_EXPORT void quon_set_chart_orientation(uint8_t orientation);
QUON_EXPORT int32_t quon_get_chart_sort(void);
/* Stored clamped to 0..2. */
QUON_EXPORT void quon_set_chart_sort(int32_t mode);
QUON_EXPORT void quon_enable_variant_selector(bool enabled);
QUON_EXPORT bool quon_is_variant_selector_enabled(void);
QUON_EXPORT bool quon_add_chart_variant(uint8_t kind, const char* name);
QUON_EXPORT bool quon_show_with_variants(bool enabled, uint8_t kind);
/* Does nothing; true. */
QUON_EXPORT bool quon_show_chart(void);
/* Registers nothing (3D types come only with the built-in groups); false. */
QUON_EXPORT bool quon_register_plot_3d_type(uint8_t kind, const char* name, uint32_t painter_index);

/* Chart-type and group registries. painter_index: 0 line, 1 scatter, 2 bar. */
QUON_EXPORT bool quon_register_chart_type(uint8_t kind, const char* name, uint32_t painter_index);
QUON_EXPORT bool quon_get_chart_type(uint8_t kind);
QUON_EXPORT int32_t quon_list_chart_types(void);
QUON_EXPORT bool quon_register_chart_group(const char* name, const uint8_t* kinds, uint32_t count);
QUON_EXPORT uint8_t* quon_get_chart_group_types(const char* name, int32_t* out_count);
QUON_EXPORT char** quon_list_chart_groups(int32_t* out_count);
QUON_EXPORT char* quon_get_current_chart_group(void);
QUON_EXPORT bool quon_set_current_chart_group(const char* name);
QUON_EXPORT bool quon_get_plot_3d_type(uint8_t kind);
QUON_EXPORT int32_t quon_list_plot_3d_types(void);
QUON_EXPORT bool quon_register_plot_3d_group(const char* name, const uint8_t* kinds, uint32_t count);
QUON_EXPORT uint8_t* quon_get_plot_3d_group_types(const char* name, int32_t* out_count);
QUON_EXPORT char** quon_list_plot_3d_groups(int32_t* out_count);
QUON_EXPORT char* quon_get_current_plot_3d_group(void);
QUON_EXPORT bool quon_set_current_plot_3d_group(const char* name);

/* Fast export: a standalone SVG picture, and a minimal bar page. */
QUON_EXPORT char* quon_create_fast_chart(int32_t kind, const char* title, const char* const* labels,
                                         const double* values, uint32_t count);
QUON_EXPORT FastExport* quon_fast_export_create(int32_t width, int32_t height, const char* title);
QUON_EXPORT char* quon_fast_build_html(FastExport* handle, const char* const* labels, const double* values,
                                       size_t count);
QUON_EXPORT void quon_fast_export_destroy(FastExport* handle);

/* Chart-state store: view states kept in memory under keys compared byte
 * for byte.
 * - quon_state_storage_save takes a JSON object with all fifteen members
 *   below (any order; unknown members skipped; a member given twice, or one
 *   missing, refused) or an array of exactly fifteen values in that order;
 *   integers written as integers. False when the text is refused; a state
 *   saved under a key replaces the one there.
 * - quon_state_storage_load answers the stored state as one compact JSON
 *   object with the fifteen members in this order, each in the form save
 *   takes (so the answer can be saved again unchanged), or NULL for a key
 *   never saved:
 *     "labels"             array of strings
 *     "values"             array of numbers (shortest plain decimals)
 *     "title"              string
 *     "hover_data"         array with one object per element, string
 *                          values, keys in byte order
 *     "tooltip_bg_color"   array of 4 integers 0-255 (r, g, b, a)
 *     "tooltip_text_color" array of 4 integers 0-255
 *     "orientation"        true or false
 *     "sort_mode"          32-bit signed integer
 *     "current_chart_kind" integer 0-255
 *     "is_3d_mode"         true or false
 *     "zoom"               number (the shortest digits of its 32-bit value)
 *     "filter_threshold"   number
 *     "visible_elements"   array of true/false
 *     "limit_value"        integer 0 to 2^64-1
 *     "images_base64"      array of strings
 *   Earlier releases answered only labels, values and hover data (an object
 *   keyed by element index); a host that read those three finds them under
 *   the same names, hover data now as an array. The answer is released with
 *   quon_free_html. */
QUON_EXPORT StateStorage* quon_state_storage_create(void);
QUON_EXPORT void quon_state_storage_free(StateStorage* store);
QUON_EXPORT bool quon_state_storage_save(StateStorage* store, const char* key, const char* state_json);
QUON_EXPORT char* quon_state_storage_load(StateStorage* store, const char* key);

/* HTML page exporter. theme: 0 light, 1 dark, 2; other codes give 0. */
QUON_EXPORT HtmlExport* quon_html_export_create(int32_t width, int32_t height, const char* title, uint8_t theme);
QUON_EXPORT HtmlExport* quon_html_export_create_dark(int32_t width, int32_t height);
QUON_EXPORT HtmlExport* quon_html_export_create_light(int32_t width, int32_t height);
QUON_EXPORT void quon_html_export_free(HtmlExport* exporter);
QUON_EXPORT void quon_html_export_set_title(HtmlExport* exporter, const char* title);
QUON_EXPORT void quon_html_export_set_svg(HtmlExport* exporter, const char* svg);
QUON_EXPORT void quon_html_export_set_data(HtmlExport* exporter, const char* const* labels, const double* values,
                                           size_t count);
QUON_EXPORT bool quon_html_export_set_state_json(HtmlExport* exporter, const char* json);
QUON_EXPORT char* quon_html_export_build(HtmlExport* exporter);
QUON_EXPORT char* quon_html_export_build_fast(HtmlExport* exporter);
/* Writes s.css and s.js beside the page, then the page. */
QUON_EXPORT bool quon_html_export_save(HtmlExport* exporter, const char* path);
QUON_EXPORT void quon_free_html(char* text);
QUON_EXPORT void quon_string_free_html(char* text);
QUON_EXPORT void quon_fast_chart_free(char* text);

/* Native chart window. Each call makes the chart's group (NULL: "default")
 * current and its first kind the current chart kind, then opens a 1200 x 600
 * window "ZavaRoza" on the calling thread and blocks until the user closes
 * it; the answer is then true. A call from another thread while a window is
 * open hands its chart to that window and answers true at once. False when
 * labels, values or title (chart_json for quon_show_chart_value) is NULL or
 * chart_json is not a JSON object, and nothing changes; false also, after
 * the group change, when no window can open: no display, or another thread
 * owns the window's event loop and no window is open. */
QUON_EXPORT bool quon_show_chart_data(const char* const* labels, const double* values, uint32_t count,
                                      const char* title, const char* group, const ChartHoverEntry* hover);
QUON_EXPORT bool quon_show_chart_data_full(const char* const* labels, const double* values, uint32_t count,
                                           const char* title, const char* group, const ChartHoverEntry* hover,
                                           uint8_t bg_r, uint8_t bg_g, uint8_t bg_b, uint8_t bg_a, uint8_t text_r,
                                           uint8_t text_g, uint8_t text_b, uint8_t text_a);
QUON_EXPORT bool quon_show_chart_data_json(const char* const* labels, const double* values, uint32_t count,
                                           const char* title, const char* group, const char* hover_json);
QUON_EXPORT bool quon_show_chart_value(const char* chart_json);

#ifdef __cplusplus
}
#endif

#endif /* QUON_H */
