// Owned copies of text lists (step names, slice names).
#pragma once
#include <span>
#include <string>
#include <vector>

namespace zq::ml {

inline std::vector<std::string> clone_string_list(std::span<const std::string> texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

}  // namespace zq::ml
