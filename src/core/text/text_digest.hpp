// Digests of texts, eight bytes a step: to tell texts apart and to name
// what is made from them (the same text, the same name). Not for secrets.
#pragma once
#include <cstdint>
#include <string_view>

namespace zq::text {

struct TextDigest {
  uint64_t a = 0, b = 0;  // two independent 64-bit digests
  bool operator==(const TextDigest&) const = default;
};

TextDigest text_digest(std::string_view text);

}  // namespace zq::text
