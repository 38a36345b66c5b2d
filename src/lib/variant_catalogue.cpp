/*
 * Derives the demo listing from the chart families' descriptors and writes demo programs from it.
 * variant_catalogue keeps the families that have styles, sorted_samples flattens their styles and
 * further samples into rows, and chart_demo_samples holds those rows for the lookup and the kind
 * list. Both lists are built on first use and then stay unchanged; the rows hold only views of
 * descriptor text, which must outlive them.
 */
#include "lib/variant_catalogue.hpp"

#include <algorithm>
#include <cctype>

#include "plot/family/families.hpp"

namespace zq::lib {

namespace {

std::vector<const plot::FamilyDescriptor*> families_with_styles() {
  std::vector<const plot::FamilyDescriptor*> out;
  for (const plot::FamilyDescriptor* family : plot::chart_families())
    if (!family->styles.empty()) out.push_back(family);
  return out;
}

std::vector<DemoSample> sorted_samples() {
  std::vector<DemoSample> rows;
  for (const plot::FamilyDescriptor* family : variant_catalogue()) {
    for (const plot::StyleWords& style : family->styles) rows.push_back({family->name, style.key, style.sample});
    for (const plot::NamedSample& more : family->more_samples) rows.push_back({family->name, more.variant, more.sample});
  }
  // Rows equal in both kind and variant may land in either order, and demo_code_sample returns
  // whichever comes first.
  std::ranges::sort(rows, [](const DemoSample& a, const DemoSample& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.variant < b.variant;
  });
  return rows;
}

}  // namespace

std::span<const plot::FamilyDescriptor* const> variant_catalogue() {
  static const std::vector<const plot::FamilyDescriptor*> families = families_with_styles();
  return families;
}

std::span<const DemoSample> chart_demo_samples() {
  static const std::vector<DemoSample> rows = sorted_samples();
  return rows;
}

const DemoSample* demo_code_sample(std::string_view kind, std::string_view variant) {
  for (const DemoSample& s : chart_demo_samples())
    if (s.kind == kind && s.variant == variant) return &s;
  return nullptr;
}

std::string demo_code_for(const DemoSample& sample) {
  // Variant names are ASCII, so the first character's upper-case form is one byte.
  std::string title(sample.variant);
  if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  // A bar/horizontal row gives a zq.bar call titled "Horizontal demo" with variant="horizontal" as
  // its last argument; a basic row leaves that argument out.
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
  // unique drops only neighbouring repeats, so equal kinds have to stand together first.
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  return kinds;
}

}  // namespace zq::lib
