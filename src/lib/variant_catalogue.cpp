#include "lib/variant_catalogue.hpp"

#include <algorithm>
#include <cctype>

namespace zq::lib {

const DemoSample* demo_code_sample(std::string_view kind, std::string_view variant) {
  for (const DemoSample& s : chart_demo_samples())
    if (s.kind == kind && s.variant == variant) return &s;
  return nullptr;
}

std::string demo_code_for(const DemoSample& sample) {
  // Variant names are ASCII, so the first character's upper-case form is one byte.
  std::string title(sample.variant);
  if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  std::string s = "import zavaroza as zq\n\nc = zq.";
  s.append(sample.kind).append("(\n    \"").append(title).append(" demo\",\n    ").append(sample.arguments);
  if (sample.variant != "basic") s.append(",\n    variant=\"").append(sample.variant).append("\"");
  s += "\n)\n";
  return s;
}

std::string unknown_demo_message(std::string_view kind, std::string_view variant) {
  std::string s = "unknown chart '";
  s.append(kind).append("' / variant '").append(variant).append("'");
  return s;
}

std::vector<std::string_view> demo_kinds() {
  std::vector<std::string_view> kinds;
  for (const DemoSample& s : chart_demo_samples()) kinds.push_back(s.kind);
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  return kinds;
}

}  // namespace zq::lib
