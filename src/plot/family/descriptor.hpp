// What a chart family offers, written once in the family's folder and read
// by everything that names it: the variant catalogue (`chart_variants`,
// `params`, `demo`), the family's own style-word parser and dispatcher, the
// module's registration table, the in-window reference and the native
// window's chart groups.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "plot/controller/chart_fn_types.hpp"

namespace zq::plot {

// A short list of words written inline in a constexpr row.
class Words {
 public:
  static constexpr size_t kCapacity = 8;

  constexpr Words() = default;
  constexpr Words(std::initializer_list<std::string_view> words) : count_(words.size()) {
    if (words.size() > kCapacity) throw "a style has more words than a Words list holds";
    std::copy(words.begin(), words.end(), items_.begin());
  }

  constexpr const std::string_view* begin() const { return items_.data(); }
  constexpr const std::string_view* end() const { return items_.data() + count_; }
  constexpr size_t size() const { return count_; }
  constexpr bool empty() const { return count_ == 0; }
  constexpr bool contains(std::string_view word) const { return std::find(begin(), end(), word) != end(); }

 private:
  std::array<std::string_view, kCapacity> items_{};
  size_t count_ = 0;
};

// One style of a family, as its descriptor writes it: the catalogue's key,
// the style the family's parser answers for it, the renderer that draws it
// (null where the family's dispatcher picks the drawing itself), the
// aliases the catalogue lists (in order), the arguments of its sample call
// (what the demo program writes after the title) and the words the parser
// takes for it beyond those the catalogue lists.
template <class Style, class Render = std::nullptr_t>
struct StyleRow {
  std::string_view key;
  Style style;
  Render render;
  Words aliases;
  std::string_view sample;
  Words also_parsed{};

  constexpr bool named_by(std::string_view word) const {
    return key == word || aliases.contains(word) || also_parsed.contains(word);
  }
};

// A family's styles with the style every other word means (its default):
// the one table its parser and its dispatcher read.
template <class Style, class Render = std::nullptr_t>
struct StyleTable {
  using Row = StyleRow<Style, Render>;
  std::span<const Row> rows;
  Style fallback;

  // The whole word, byte for byte and case-sensitively; any other word is
  // the fallback style.
  constexpr Style parse(std::string_view word) const {
    for (const Row& row : rows)
      if (row.named_by(word)) return row.style;
    return fallback;
  }
  constexpr const Row* find(Style style) const {
    for (const Row& row : rows)
      if (row.style == style) return &row;
    return nullptr;
  }
  constexpr std::string_view key_of(Style style) const {
    const Row* row = find(style);
    return row ? row->key : std::string_view();
  }
  // The page of the style's renderer; a style without a row of its own
  // draws the fallback style.
  template <class Options>
  auto render(Style style, const Options& options) const {
    const Row* row = find(style);
    if (row == nullptr || row->render == nullptr) row = find(fallback);
    return row->render(options);
  }
};

// What the catalogue reads of a style, whatever the family's types (the
// style as its number).
struct StyleWords {
  std::string_view key;
  uint8_t style;
  Words aliases;
  std::string_view sample;
  Words also_parsed;
};

template <class Style, class Render, size_t N>
constexpr std::array<StyleWords, N> style_words(const StyleRow<Style, Render> (&rows)[N]) {
  std::array<StyleWords, N> out{};
  for (size_t i = 0; i < N; ++i)
    out[i] = {rows[i].key, static_cast<uint8_t>(rows[i].style), rows[i].aliases, rows[i].sample, rows[i].also_parsed};
  return out;
}

// A family's style-word parser, answering the style as its number.
using StyleParser = uint8_t (*)(std::string_view word);

// A sample the catalogue keeps under a word that is not a style's key (an
// alias that earlier releases listed as a style of its own).
struct NamedSample {
  std::string_view variant;
  std::string_view sample;
};

// A page's size when the call gives none.
struct ChartSize {
  int32_t width = 0;
  int32_t height = 0;
};

// One parameter row of a builder's entry in the in-window reference.
struct HelpParam {
  std::string_view name;
  std::string_view type;
  std::string_view description;
};

// A builder's entry in the in-window reference (its Python signature and
// example as the reference shows them).
struct BuilderHelp {
  std::string_view description;
  std::span<const HelpParam> params = {};
  std::string_view signature = {};
  std::string_view example = {};
  std::string_view returns = "Chart";
};

// The text signature every chart builder shares.
inline constexpr const char* kChartBuilderSignature = "(title=\"\", labels=None, values=None, theme=None, **kwargs)";

// A function of the module that builds the family's pages.
struct ChartBuilder {
  const char* name;
  // What a call that draws nothing is told, after "<name> has nothing to draw: ".
  std::string_view needs = {};
  ChartSize size = {};
  const BuilderHelp* help = nullptr;  // none: not in the reference
  const char* signature = kChartBuilderSignature;
};

// A kind the family lends the native window: its group, number and name,
// and what draws it. A 2D kind without a painter (or renderer) draws
// nothing there; a 3D kind without a painter draws nothing and is never hit.
struct WindowKind2d {
  std::string_view group;
  uint8_t kind;
  const char* name;
  ChartPaintFn painter = nullptr;
  ChartSvgFn svg = nullptr;
  std::optional<uint32_t> colour{};
};

struct WindowKind3d {
  std::string_view group;
  uint8_t kind;
  const char* name;
  Plot3dPaintFn painter = nullptr;
  Plot3dHitFn hits = nullptr;
};

struct FamilyDescriptor {
  // The catalogue's name of the family, which is also the module alias its
  // sample calls; for a family outside the catalogue a name for tests.
  std::string_view name;
  // In catalogue order; empty for a family outside the catalogue.
  std::span<const StyleWords> styles = {};
  std::string_view default_style = {};
  StyleParser parse = nullptr;
  std::span<const NamedSample> more_samples = {};
  // In the order the in-window reference lists those with help.
  std::span<const ChartBuilder* const> builders = {};
  std::span<const WindowKind2d> window_2d = {};
  std::span<const WindowKind3d> window_3d = {};
};

}  // namespace zq::plot
