/* What the C hosts of the tests share: the loaded library, symbol look-up
 * that ends the host when a name is missing, and a failure count. */
#pragma once
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static void* lib;
static int failures;

static void* need(const char* name) {
  void* p = dlsym(lib, name);
  if (p == NULL) {
    fprintf(stderr, "missing symbol %s\n", name);
    exit(2);
  }
  return p;
}

static void check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "failed: %s\n", what);
    ++failures;
  }
}

/* Loads the library named on the command line; 0 when it does not load. */
static int load_library(const char* path) {
  lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (lib == NULL) fprintf(stderr, "dlopen: %s\n", dlerror());
  return lib != NULL;
}

/* The chart-state store's four calls. */
typedef struct {
  StateStorage* (*create)(void);
  bool (*save)(StateStorage*, const char*, const char*);
  char* (*load)(StateStorage*, const char*);
  void (*destroy)(StateStorage*);
} StateStoreCalls;

static StateStoreCalls state_store_calls(void) {
  StateStoreCalls c;
  c.create = (StateStorage * (*)(void)) need("quon_state_storage_create");
  c.save = (bool (*)(StateStorage*, const char*, const char*))need("quon_state_storage_save");
  c.load = (char* (*)(StateStorage*, const char*))need("quon_state_storage_load");
  c.destroy = (void (*)(StateStorage*))need("quon_state_storage_free");
  return c;
}
