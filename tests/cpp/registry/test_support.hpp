// Helpers of the registry and C interface tests.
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

inline size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}
