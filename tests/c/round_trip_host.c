/* A host without Python that checks what it gets back from the C interface:
 * the quick pictures keep their marks inside the picture, a loaded chart
 * state saves again to the same text, and a page is written under the exact
 * path bytes given. Arguments: the library, a writable empty folder. */
#include <dirent.h>
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bindings/c_api/quon.h"
#include "host_support.h"

/* Every y and height of the page's bars lies inside the 600 px picture. */
static int bars_inside(const char* page, int bars) {
  /* Counts the bars that pass, so that a page without any bars cannot succeed merely because
     nothing lay outside. */
  int found = 0;
  for (const char* p = strstr(page, "<rect x="); p != NULL; p = strstr(p + 1, "<rect x=")) {
    int x, y, w, h;
    /* A rectangle whose first four attributes are not all plain integers in this order is skipped
       and not counted. */
    if (sscanf(p, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"", &x, &y, &w, &h) != 4) continue;
    /* A bar with y 580 and height 30 would end at 610 and fail the whole page at once. */
    if (y < 0 || h < 0 || y + h > 600) return 0;
    ++found;
  }
  /* Asks for the exact number, so a missing bar fails as surely as an extra one. */
  return found == bars;
}

/* Compares raw directory entry names, which shows the bytes really on disk. A folder that cannot
   be opened counts as not holding the name. */
static int folder_holds(const char* folder, const char* name) {
  DIR* d = opendir(folder);
  int seen = 0;
  if (d == NULL) return 0;
  for (struct dirent* e; (e = readdir(d)) != NULL;)
    if (strcmp(e->d_name, name) == 0) seen = 1;
  closedir(d);
  return seen;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (!load_library(argv[1])) return 2;
  void (*free_html)(char*) = (void (*)(char*))need("quon_free_html");

  /* quick pictures */
  FastExport* (*fast_create)(int32_t, int32_t, const char*) =
      (FastExport * (*)(int32_t, int32_t, const char*)) need("quon_fast_export_create");
  char* (*fast_page)(FastExport*, const char* const*, const double*, size_t) =
      (char* (*)(FastExport*, const char* const*, const double*, size_t))need("quon_fast_build_html");
  void (*fast_destroy)(FastExport*) = (void (*)(FastExport*))need("quon_fast_export_destroy");
  char* (*fast_chart)(int32_t, const char*, const char* const*, const double*, uint32_t) =
      (char* (*)(int32_t, const char*, const char* const*, const double*, uint32_t))need("quon_create_fast_chart");
  const char* labels[] = {"a", "b", "c"};
  /* Every value is below zero, the case where a bar's top or height could turn negative. */
  const double negative[] = {-500, -1000, -2000};
  const double tiny[] = {0.001, 0.002, 0.004};
  /* Only the first value is finite, so the axis and the marks must both come from the 1 alone. */
  const double odd[] = {1, NAN, INFINITY};
  FastExport* h = fast_create(10, 10, "T");
  char* page = fast_page(h, labels, negative, 3);
  check(page != NULL && bars_inside(page, 3), "negative bars inside the picture");
  free_html(page);
  page = fast_page(h, labels, tiny, 3);
  /* Positions are whole pixels, so a value such as 0.001 could round to a bar of height 0; each
     must keep at least one pixel. */
  check(page != NULL && bars_inside(page, 3) && strstr(page, "height=\"0\"") == NULL, "tiny bars visible");
  free_html(page);
  fast_destroy(h);
  char* svg = fast_chart(1, "T", labels, odd, 3);
  /* The first two searches look for tick labels, the last for a lower-case nan anywhere, including
     coordinates. */
  check(svg != NULL && strstr(svg, ">NaN<") == NULL && strstr(svg, ">inf<") == NULL && strstr(svg, "nan") == NULL,
        "fast chart ticks from the finite values");
  /* Marks carry the index of their value, so index 0 must be present while 1 and 2, the NaN and
     the infinity, must not. */
  check(svg != NULL && strstr(svg, "data-idx=\"0\"") != NULL && strstr(svg, "data-idx=\"1\"") == NULL &&
            strstr(svg, "data-idx=\"2\"") == NULL,
        "non-finite values get no mark");
  free_html(svg);

  /* chart state: saved, loaded, saved again, loaded to the same text */
  const StateStoreCalls st = state_store_calls();
  StateStorage* store = st.create();
  /* The byte e9 alone is not valid UTF-8. It is there to show what the store does with such a
     label. */
  const char* state =
      "{\"labels\":[\"A\",\"caf\xe9\"],\"values\":[1.5,-2],\"title\":\"t\",\"hover_data\":[{\"unit\":\"kg\"},{}],"
      "\"tooltip_bg_color\":[1,2,3,4],\"tooltip_text_color\":[255,255,255,255],\"orientation\":true,"
      "\"sort_mode\":-1,\"current_chart_kind\":2,\"is_3d_mode\":true,\"zoom\":1.1,\"filter_threshold\":0.25,"
      "\"visible_elements\":[true,false],\"limit_value\":10,\"images_base64\":[\"aW1n\"]}";
  check(st.save(store, "k", state), "state saved");
  char* first = st.load(store, "k");
  /* The stray byte comes back as ef bf bd, the UTF-8 form of the replacement character, while 1.1
     and 10 keep their short spelling. */
  check(first != NULL && strstr(first, "\"hover_data\":[{\"unit\":\"kg\"},{}]") != NULL &&
            strstr(first, "\"zoom\":1.1,") != NULL && strstr(first, "\"limit_value\":10,") != NULL &&
            strstr(first, "\"caf\xef\xbf\xbd\"") != NULL,
        "every field loaded in the form save reads");
  /* The replacement happens on the first pass only: the loaded text is already valid, so a second
     save and load must leave it byte for byte the same. */
  check(first != NULL && st.save(store, "k2", first), "loaded state saved again");
  char* second = st.load(store, "k2");
  check(first != NULL && second != NULL && strcmp(first, second) == 0, "second load gives the same text");
  free_html(first);
  free_html(second);
  st.destroy(store);

  /* a page under the exact path bytes */
  HtmlExport* (*create_light)(int32_t, int32_t) = (HtmlExport * (*)(int32_t, int32_t)) need("quon_html_export_create_light");
  bool (*save)(HtmlExport*, const char*) = (bool (*)(HtmlExport*, const char*))need("quon_html_export_save");
  void (*export_free)(HtmlExport*) = (void (*)(HtmlExport*))need("quon_html_export_free");
  HtmlExport* e = create_light(800, 600);
  char path[4096];
  /* The same lone e9 byte, now in a file name. Unlike label text, a path must not be repaired, so
     the check also makes sure that no file with the replacement character appeared. */
  snprintf(path, sizeof path, "%s/caf\xe9.html", argv[2]);
  check(save(e, path), "page saved");
  check(folder_holds(argv[2], "caf\xe9.html") && !folder_holds(argv[2], "caf\xef\xbf\xbd.html"),
        "page under the exact bytes");
  /* The parent folder does not exist, so the write has to fail, and save must report that instead
     of answering true. */
  snprintf(path, sizeof path, "%s/no such folder/x.html", argv[2]);
  check(!save(e, path), "a page that cannot be written answers false");
  export_free(e);

  dlclose(lib);
  if (failures == 0) puts("round trip host: all answers held");
  return failures == 0 ? 0 : 1;
}
