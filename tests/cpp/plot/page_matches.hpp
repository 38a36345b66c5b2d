// Reading chart pages in tests: the first group of every match of a pattern.
#pragma once
#include <regex>
#include <string>
#include <vector>

inline std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}
