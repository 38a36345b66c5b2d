// UTF-8 checks for text that arrives from outside (C strings, file names,
// environment values).
#pragma once
#include <string>
#include <string_view>

namespace zq::text {

// Whether `text` is valid UTF-8.
bool is_valid_utf8(std::string_view text);

// Text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view text);

}  // namespace zq::text
