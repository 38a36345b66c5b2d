// Every chart family's descriptor against its own parser and against the
// other descriptors: the words it lists name its styles through the family's
// parser, and no name, word or window kind is claimed twice.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "lib/variant_catalogue.hpp"
#include "plot/family/families.hpp"

using namespace zq;

namespace {

std::string family_of(const plot::FamilyDescriptor* family) { return std::string(family->name); }

}  // namespace

// Walks each family's list of styles and feeds every listed word to that family's parser. A family
// without styles must have no parser at all; for the others a missing parser ends the test at
// once, since the calls below go through that pointer.
TEST(FamilyDescriptors, EveryWordParsesToItsStyleThroughTheFamilysParser) {
  size_t checked = 0;
  for (const plot::FamilyDescriptor* family : plot::chart_families()) {
    if (family->styles.empty()) {
      EXPECT_EQ(family->parse, nullptr) << family_of(family);
      continue;
    }
    ASSERT_NE(family->parse, nullptr) << family_of(family);
    // Made anew for each family, so two families may share a word; within one family a word may
    // appear once only, even among the aliases of a single style.
    std::map<std::string_view, std::string_view> owner;  // word -> the key of the style that lists it
    std::set<uint8_t> styles;
    bool default_listed = false;
    for (const plot::StyleWords& style : family->styles) {
      EXPECT_TRUE(styles.insert(style.style).second) << family_of(family) << " lists style " << style.key << " twice";
      EXPECT_FALSE(style.sample.empty()) << family_of(family) << " " << style.key;
      default_listed = default_listed || style.key == family->default_style;
      std::vector<std::string_view> words{style.key};
      words.insert(words.end(), style.aliases.begin(), style.aliases.end());
      words.insert(words.end(), style.also_parsed.begin(), style.also_parsed.end());
      for (std::string_view word : words) {
        // When the word is taken, emplace leaves the map alone and returns the earlier entry, so
        // the message can name both styles that claim it.
        const auto [at, fresh] = owner.emplace(word, style.key);
        EXPECT_TRUE(fresh) << family_of(family) << ": \"" << word << "\" names " << at->second << " and " << style.key;
        // A word listed for another style but unknown to the parser would come back as the default
        // style and fail here.
        EXPECT_EQ(family->parse(word), style.style) << family_of(family) << ": \"" << word << "\"";
        ++checked;
      }
    }
    // Any other word, the empty one and another letter case included, is the default style.
    ASSERT_TRUE(default_listed) << family_of(family);
    const uint8_t fallback = family->parse(family->default_style);
    // Matching is exact: neither upper case nor a leading space is forgiven, and an unknown word
    // is no error.
    for (std::string_view other : {"", "no such style", "BASIC", " basic"})
      EXPECT_EQ(family->parse(other), fallback) << family_of(family) << ": \"" << other << "\"";
    // Further samples belong to no style, so their keys must not repeat a style's key; the last
    // test counts them as rows beside the styles.
    for (const plot::NamedSample& more : family->more_samples) {
      EXPECT_FALSE(more.sample.empty());
      EXPECT_TRUE(std::ranges::none_of(family->styles, [&](const plot::StyleWords& s) { return s.key == more.variant; }))
          << family_of(family) << ": a further sample under the key " << more.variant;
    }
  }
  // A lower bound on the words checked, so that empty lists cannot let the loops pass without
  // testing anything.
  EXPECT_GT(checked, 800u);
}

TEST(FamilyDescriptors, NoNameOrWindowKindIsClaimedTwice) {
  // These sets live across all families, so a name has to be unique in the whole program's list
  // and not just in its own family. The 2D and 3D kinds have separate maps, so the same number may
  // serve once in each.
  std::set<std::string_view> families, builders;
  std::map<uint8_t, std::string_view> kinds_2d, kinds_3d;
  const std::set<std::string_view> groups{"default", "seaborn", "map", "statistical"};
  for (const plot::FamilyDescriptor* family : plot::chart_families()) {
    EXPECT_TRUE(families.insert(family->name).second) << family_of(family);
    for (const plot::ChartBuilder* builder : family->builders) {
      EXPECT_TRUE(builders.insert(builder->name).second) << builder->name;
      // Wrapping the signature in a string_view compares the text and not an address.
      const bool chart_builder = std::string_view(builder->signature) == plot::kChartBuilderSignature;
      // The two conditions must agree in both directions: a builder with the chart signature
      // states what it needs, and one with another signature states nothing.
      EXPECT_EQ(chart_builder, !builder->needs.empty()) << builder->name;
      if (builder->help) EXPECT_FALSE(builder->help->params.empty()) << builder->name;
    }
    for (const plot::WindowKind2d& k : family->window_2d) {
      EXPECT_TRUE(groups.contains(k.group)) << k.name;
      // After a clash the map still holds the first owner, so the lookup in the message gives the
      // name already registered.
      EXPECT_TRUE(kinds_2d.emplace(k.kind, k.name).second) << k.name << " and " << kinds_2d[k.kind];
    }
    for (const plot::WindowKind3d& k : family->window_3d) {
      EXPECT_TRUE(groups.contains(k.group)) << k.name;
      EXPECT_TRUE(kinds_3d.emplace(k.kind, k.name).second) << k.name << " and " << kinds_3d[k.kind];
    }
  }
  // An exact count: adding or removing a builder means changing this number too.
  EXPECT_EQ(builders.size(), 58u);  // the 57 chart builders and `plot`
}

TEST(FamilyDescriptors, TheCatalogueListsTheFamiliesWithStylesAndEverySample) {
  // Collected in the order of chart_families, and compared as a sequence below, so the catalogue
  // must keep that order as well as the same members.
  std::vector<std::string_view> with_styles;
  size_t samples = 0;
  for (const plot::FamilyDescriptor* family : plot::chart_families())
    if (!family->styles.empty()) {
      with_styles.push_back(family->name);
      // Each style brings one sample, and the further samples come on top.
      samples += family->styles.size() + family->more_samples.size();
    }
  std::vector<std::string_view> catalogue;
  for (const plot::FamilyDescriptor* family : lib::variant_catalogue()) catalogue.push_back(family->name);
  EXPECT_EQ(catalogue, with_styles);
  const auto rows = lib::chart_demo_samples();
  ASSERT_EQ(rows.size(), samples);
  // Neighbours must rise strictly by kind and then by variant. This proves the sorting and, since
  // equal rows fail too, that no pair of kind and variant occurs twice.
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_TRUE(rows[i - 1].kind < rows[i].kind || (rows[i - 1].kind == rows[i].kind && rows[i - 1].variant < rows[i].variant))
        << rows[i].kind << " " << rows[i].variant;
}
