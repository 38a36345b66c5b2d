// The chart kinds with their style variants, and the sample arguments that
// the demos are written from: both read from the chart families' descriptors.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/family/descriptor.hpp"

namespace zq::lib {

// Sorted by kind, then variant, in byte order.
struct DemoSample {
  std::string_view kind;
  std::string_view variant;
  std::string_view arguments;
};

// The families with styles, in catalogue order.
std::span<const plot::FamilyDescriptor* const> variant_catalogue();
// Every style's sample and every family's further samples.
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
