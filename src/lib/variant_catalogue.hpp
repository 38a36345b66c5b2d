// The chart kinds with their style variants, and the sample arguments that
// the demos are written from. Two separate constant tables.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::lib {

struct VariantEntry {
  std::string_view key;
  std::span<const std::string_view> aliases;
};
struct CatalogueKind {
  std::string_view kind;
  std::string_view default_variant;
  std::span<const VariantEntry> variants;
};
// Sorted by kind, then variant, in byte order.
struct DemoSample {
  std::string_view kind;
  std::string_view variant;
  std::string_view arguments;
};

std::span<const CatalogueKind> variant_catalogue();
std::span<const DemoSample> chart_demo_samples();

// The sample row of a kind and variant, or null.
const DemoSample* demo_code_sample(std::string_view kind, std::string_view variant);
// The demo program text of a sample row.
std::string demo_code_for(const DemoSample& sample);
// "unknown chart '<kind>' / variant '<variant>'"
std::string unknown_demo_message(std::string_view kind, std::string_view variant);
// The sample kinds, sorted, without repetitions.
std::vector<std::string_view> demo_kinds();

}  // namespace zq::lib
