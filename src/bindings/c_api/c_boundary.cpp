/*
 * Joins text pieces into one C string for the host to free, and copies a host's label array into
 * owned strings.
 */
#include "bindings/c_api/c_boundary.hpp"

#include "ml/linalg/parallel.hpp"

namespace zq::c_api {

char* text_out(const std::vector<std::string>& pieces) {
  size_t size = 0;
  for (const std::string& p : pieces) {
    // One NUL byte in a single piece empties the whole joined text, because a C reader would stop
    // there and see a cut result.
    if (p.find('\0') != std::string::npos) return text_out(std::string_view());
    size += p.size();
  }
  char* out = static_cast<char*>(std::malloc(size + 1));
  if (out == nullptr) return nullptr;
  char* at = out;
  for (const std::string& p : pieces) {
    std::memcpy(at, p.data(), p.size());
    at += p.size();
  }
  *at = '\0';
  return out;
}

std::vector<std::string> labels_in(const char* const* labels, size_t count) {
  std::vector<std::string> out(count);
  auto convert = [&](size_t i) {
    // A null entry is skipped, which leaves the empty string its slot was created with.
    if (labels[i] != nullptr) out[i] = text_in(labels[i]);
  };
  // Long lists are converted on the pool; each label has its own slot.
  if (count < 8192) {
    for (size_t i = 0; i < count; ++i) convert(i);
  } else {
    ml::linalg::for_each_index(count, convert);
  }
  return out;
}

}  // namespace zq::c_api
