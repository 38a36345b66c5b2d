/* A host built against the public header, run under an address-space limit:
 * no failure may cross the interface and the process must end.
 *
 *   limits_host each <dir>     every function of the interface once, each in
 *                              its own child under a limit a little above
 *                              what the host already holds, with inputs
 *                              of a million elements where a function takes
 *                              data; a child must return from its call (an
 *                              answer of NULL or false is fine) and end
 *   limits_host threads <as>   eight threads of the host's own, under an
 *                              address-space limit of <as> bytes, building
 *                              million-label charts and pages at once; every
 *                              thread starts, each build answers a text or
 *                              NULL, and the process ends
 */
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bindings/c_api/quon.h"

enum { kBig = 1000000, kThreads = 8 };

static const char** labels;
static double* values;
static ChartHoverEntry hover[] = {{0, "k", "v"}, {-1, NULL, NULL}};
static const char* folder;
static const uint8_t kinds[] = {1, 2, 3};
static const char* state_json =
    "[[\"A\"],[1.5],\"t\",[],[0,0,0,255],[255,255,255,255],true,0,1,false,1.0,0.0,[true],10,[]]";

static void fill_inputs(void) {
  static const char* words[] = {"north", "south", "east", "west"};
  labels = malloc(sizeof *labels * kBig);
  values = malloc(sizeof *values * kBig);
  if (labels == NULL || values == NULL) exit(2);
  for (int i = 0; i < kBig; ++i) {
    labels[i] = words[i % 4];
    values[i] = (double)(i % 977) - 400.5;
  }
}

static size_t held_bytes(void) {
  unsigned long long pages = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (f == NULL || fscanf(f, "%llu", &pages) != 1) exit(2);
  fclose(f);
  return (size_t)pages * (size_t)sysconf(_SC_PAGESIZE);
}

static void limit_address_space(size_t bytes) {
  struct rlimit lim = {bytes, bytes};
  if (setrlimit(RLIMIT_AS, &lim) != 0) exit(2);
}

/* ---- one call per function ---------------------------------------------- */

static void text_answer(char* text) { quon_free_html(text); }

static void c_kind(void) { quon_set_current_chart_kind((uint8_t)(quon_get_current_chart_kind() + 1)); }
static void c_orientation(void) { quon_set_chart_orientation(quon_get_chart_orientation()); }
static void c_sort(void) { quon_set_chart_sort(quon_get_chart_sort() + 1); }
static void c_variants(void) {
  quon_enable_variant_selector(!quon_is_variant_selector_enabled());
  quon_add_chart_variant(2, "fancy");
  quon_show_with_variants(true, 2);
  quon_show_chart();
}
static void c_registry(void) {
  quon_register_plot_3d_type(3, "x", 0);
  quon_register_chart_type(40, "host", 2);
  quon_get_chart_type(40);
  quon_list_chart_types();
  quon_register_chart_group("host", kinds, 3);
  int32_t n = 0;
  free(quon_get_chart_group_types("host", &n));
  char** names = quon_list_chart_groups(&n);
  for (int32_t i = 0; names != NULL && i < n; ++i) quon_free_html(names[i]);
  free(names);
  text_answer(quon_get_current_chart_group());
  quon_set_current_chart_group("host");
}
static void c_registry_3d(void) {
  quon_get_plot_3d_type(3);
  quon_list_plot_3d_types();
  quon_register_plot_3d_group("host3d", kinds, 3);
  int32_t n = 0;
  free(quon_get_plot_3d_group_types("host3d", &n));
  char** names = quon_list_plot_3d_groups(&n);
  for (int32_t i = 0; names != NULL && i < n; ++i) quon_free_html(names[i]);
  free(names);
  text_answer(quon_get_current_plot_3d_group());
  quon_set_current_plot_3d_group("host3d");
}
static void c_fast_chart(void) {
  for (int32_t kind = 0; kind < 3; ++kind) quon_fast_chart_free(quon_create_fast_chart(kind, "big", labels, values, kBig));
}
static void c_fast_export(void) {
  FastExport* h = quon_fast_export_create(900, 500, "big");
  quon_string_free_html(quon_fast_build_html(h, labels, values, kBig));
  quon_fast_export_destroy(h);
}
static void c_state_store(void) {
  StateStorage* s = quon_state_storage_create();
  quon_state_storage_save(s, "k", state_json);
  text_answer(quon_state_storage_load(s, "k"));
  quon_state_storage_free(s);
}
static void c_html_export(void) {
  HtmlExport* e = quon_html_export_create(900, 500, "big", 1);
  quon_html_export_set_title(e, "big page");
  quon_html_export_set_svg(e, "<svg></svg>");
  quon_html_export_set_data(e, labels, values, kBig);
  quon_html_export_set_state_json(e, state_json);
  text_answer(quon_html_export_build(e));
  text_answer(quon_html_export_build_fast(e));
  char path[4096];
  snprintf(path, sizeof path, "%s/page.html", folder);
  quon_html_export_save(e, path);
  quon_html_export_free(e);
  quon_html_export_free(quon_html_export_create_dark(10, 10));
  quon_html_export_free(quon_html_export_create_light(10, 10));
}
static void c_show(void) {
  /* No display in the child: each show answers false without a window. */
  quon_show_chart_data(labels, values, kBig, "big", "default", hover);
  quon_show_chart_data_full(labels, values, kBig, "big", "default", hover, 0, 0, 0, 255, 255, 255, 255, 255);
  quon_show_chart_data_json(labels, values, kBig, "big", "default", "[{\"k\":\"v\"}]");
  quon_show_chart_value("{\"labels\":[\"a\"],\"values\":[1]}");
}

static const struct {
  const char* name;
  void (*call)(void);
} kCalls[] = {
    {"controller kind", c_kind},     {"controller orientation", c_orientation}, {"controller sort", c_sort},
    {"variants", c_variants},        {"2D registry", c_registry},               {"3D registry", c_registry_3d},
    {"fast chart", c_fast_chart},    {"fast export", c_fast_export},            {"state store", c_state_store},
    {"HTML exporter", c_html_export}, {"native window", c_show},
};

static int each(void) {
  int failures = 0;
  for (size_t i = 0; i < sizeof kCalls / sizeof kCalls[0]; ++i) {
    fflush(NULL);
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      alarm(120); /* a call that never returns ends the child by a signal */
      limit_address_space(held_bytes() + ((size_t)48 << 20));
      kCalls[i].call();
      _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return 2;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "%s: %s %d\n", kCalls[i].name, WIFSIGNALED(status) ? "ended by signal" : "exited with",
              WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
      ++failures;
    }
  }
  if (failures == 0) puts("each call returned under the limit");
  return failures == 0 ? 0 : 1;
}

/* ---- eight threads at once ---------------------------------------------- */

static void* builder(void* arg) {
  long* answered = arg;
  for (int round = 0; round < 2; ++round) {
    char* svg = quon_create_fast_chart(round, "big", labels, values, kBig);
    answered[svg != NULL]++;
    quon_free_html(svg);
    HtmlExport* e = quon_html_export_create_light(900, 500);
    quon_html_export_set_data(e, labels, values, kBig / 4);
    char* page = quon_html_export_build(e);
    answered[page != NULL]++;
    quon_free_html(page);
    quon_html_export_free(e);
  }
  return NULL;
}

static int threads(size_t limit) {
  limit_address_space(limit);
  pthread_t t[kThreads];
  long answered[kThreads][2] = {{0}};
  int started = 0;
  for (int i = 0; i < kThreads; ++i)
    if (pthread_create(&t[i], NULL, builder, answered[i]) == 0) ++started;
  for (int i = 0; i < started; ++i) pthread_join(t[i], NULL);
  long texts = 0, nulls = 0;
  for (int i = 0; i < started; ++i) {
    nulls += answered[i][0];
    texts += answered[i][1];
  }
  printf("%d threads: %ld texts, %ld null answers\n", started, texts, nulls);
  /* Loading the library leaves room for the host's own threads. */
  return started == kThreads && texts + nulls == (long)started * 4 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  fill_inputs();
  if (strcmp(argv[1], "each") == 0) {
    folder = argv[2];
    return each();
  }
  if (strcmp(argv[1], "threads") == 0) return threads((size_t)strtoull(argv[2], NULL, 10));
  return 2;
}
