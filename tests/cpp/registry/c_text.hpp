// Texts and buffers handed out by the C interface, taken over by the tests.
#pragma once
#include <cstdlib>
#include <string>

#include "bindings/c_api/quon.h"

// Copies a text answer and releases it the host's way; "<null>" for NULL.
inline std::string take_text(char* p) {
  if (p == nullptr) return "<null>";
  std::string s(p);
  quon_free_html(p);
  return s;
}
