// The bullet family's options, style words and dispatcher. A bullet chart
// draws one row per measure (the thermometer one column): the value against a
// target, a scale maximum, a qualitative range and a comparison value.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "plot/family/descriptor.hpp"

namespace zq::plot {

enum class BulletStyle : uint8_t { Basic, Stacked, Thermo, Segmented, Minimal, Dot, Progress, Compare };

// Views into the call's options record, valid while the command runs.
struct BulletOptions {
  std::string_view title;
  std::string_view sort_order = "none";  // rows keep the input order
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;
  std::span<const double> values;
  std::span<const double> targets;
  std::span<const double> max_vals;
  std::span<const double> ranges;
  std::span<const double> comparisons;
  int32_t width = 800;
  int32_t height = 300;
  BulletStyle variant = BulletStyle::Basic;
};

// The family's styles: the one table the parser and the dispatcher read.
using BulletStyles = StyleTable<BulletStyle, std::string (*)(const BulletOptions&)>;
extern const BulletStyles kBulletStyles;

// Whole word, byte for byte; any other word is the basic style.
BulletStyle bullet_parse_variant(std::string_view word);
// The page of the options' style; "" without rows.
std::string bullet_render_variant(const BulletOptions& o);

std::string render_bullet_basic(const BulletOptions& o);
std::string render_bullet_dot(const BulletOptions& o);
std::string render_bullet_progress(const BulletOptions& o);
std::string render_bullet_thermo(const BulletOptions& o);
std::string render_bullet_minimal(const BulletOptions& o);
std::string render_bullet_stacked(const BulletOptions& o);
std::string render_bullet_segmented(const BulletOptions& o);
std::string render_bullet_compare(const BulletOptions& o);

}  // namespace zq::plot
