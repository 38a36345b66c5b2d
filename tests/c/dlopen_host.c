/* A host without Python: loads the C interface with dlopen and calls one
 * function of each family through the pointers it looks up. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bindings/c_api/quon.h"
#include "host_support.h"

/* Exits with 2 when the argument count is wrong, the library does not load or a symbol is missing,
   with 1 when a check failed, and with 0 otherwise. */
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (!load_library(argv[1])) return 2;
  /* Looked up first because the later sections hand the texts they receive back through it. */
  void (*free_html)(char*) = (void (*)(char*))need("quon_free_html");

  /* controller */
  void (*set_sort)(int32_t) = (void (*)(int32_t))need("quon_set_chart_sort");
  int32_t (*get_sort)(void) = (int32_t(*)(void))need("quon_get_chart_sort");
  /* 7 lies outside the accepted range, so the getter must read back 2 and not 7. */
  set_sort(7);
  check(get_sort() == 2, "sort clamped");

  /* registries */
  bool (*reg_group)(const char*, const uint8_t*, uint32_t) =
      (bool (*)(const char*, const uint8_t*, uint32_t))need("quon_register_chart_group");
  uint8_t* (*group_types)(const char*, int32_t*) = (uint8_t * (*)(const char*, int32_t*))need("quon_get_chart_group_types");
  /* The 99 must come back in its place: registering a group neither filters nor sorts its kinds. */
  const uint8_t kinds[] = {2, 99, 0};
  check(reg_group("host", kinds, 3), "group registered");
  /* Starts at -1 so that a call which leaves the count unwritten fails the test for 3. */
  int32_t n = -1;
  uint8_t* got = group_types("host", &n);
  check(got != NULL && n == 3 && memcmp(got, kinds, 3) == 0, "group kinds");
  /* The kinds array goes to plain free, while texts go to quon_free_html. */
  free(got);

  /* fast export */
  char* (*fast_chart)(int32_t, const char*, const char* const*, const double*, uint32_t) =
      (char* (*)(int32_t, const char*, const char* const*, const double*, uint32_t))need("quon_create_fast_chart");
  const char* labels[] = {"a", "b"};
  const double values[] = {1.0, 2.0};
  char* svg = fast_chart(1, "T", labels, values, 2);
  check(svg != NULL && strncmp(svg, "<svg", 4) == 0, "fast chart");
  free_html(svg);

  /* state store */
  const StateStoreCalls st = state_store_calls();
  StateStorage* store = st.create();
  /* Save takes this positional array, but load answers an object with named keys. Saving that
     answer under k2 shows that both forms are read. */
  const char* state =
      "[[\"A\"],[1.5],\"t\",[],[0,0,0,255],[255,255,255,255],true,0,1,false,1.0,0.0,[true],10,[]]";
  check(st.save(store, "k", state), "state saved");
  char* answer = st.load(store, "k");
  check(answer != NULL && strncmp(answer, "{\"labels\":[\"A\"],\"values\":[1.5],\"title\":\"t\",", 36) == 0,
        "state loaded");
  check(answer != NULL && st.save(store, "k2", answer), "loaded state saved again");
  free_html(answer);
  st.destroy(store);

  /* HTML exporter */
  HtmlExport* (*create_light)(int32_t, int32_t) = (HtmlExport * (*)(int32_t, int32_t))need("quon_html_export_create_light");
  char* (*build)(HtmlExport*) = (char* (*)(HtmlExport*))need("quon_html_export_build");
  void (*export_free)(HtmlExport*) = (void (*)(HtmlExport*))need("quon_html_export_free");
  HtmlExport* e = create_light(800, 600);
  char* page = build(e);
  check(page != NULL && strstr(page, "<title>ZavaRoza</title>") != NULL, "page built");
  free_html(page);
  export_free(e);

  /* viewer */
  bool (*show_value)(const char*) = (bool (*)(const char*))need("quon_show_chart_value");
  check(!show_value(NULL) && !show_value("[1]") && !show_value("not json"), "show refuses what is no chart");

  /* Comes last, since every pointer from need() points into the library and is dead once it is
     unloaded. */
  dlclose(lib);
  if (failures == 0) puts("dlopen host: all families answered");
  return failures == 0 ? 0 : 1;
}
