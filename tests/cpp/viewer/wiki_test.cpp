/*
 * Checks the built wiki content and the state of its viewer. The first test walks every module and
 * method, enforcing uniform rules and totals; the second changes search_query on one viewer and
 * checks which modules are listed and which fold flags stay set. The query is read afresh on each
 * call, so its steps need no refresh in between.
 */
#include <gtest/gtest.h>

#include "wiki/wiki_metadata.hpp"

using namespace zq::wiki;

namespace {
// Passes each module's own method matches to wiki_module_listed, and keeps i as the index into the
// full metadata, the same index the fold flags use.
std::vector<std::string> listed_modules(WikiViewer& v) {
  std::vector<std::string> out;
  for (size_t i = 0; i < v.metadata.modules.size(); ++i)
    if (wiki_module_listed(v, i, wiki_match_methods(v.metadata.modules[i].methods, v.search_query)))
      out.push_back(v.metadata.modules[i].name);
  return out;
}
}  // namespace

TEST(Wiki, ContentHasItsStatedShape) {
  WikiMetadata m = wiki_metadata_build();
  EXPECT_EQ(m.name, "ZavaRoza");
  EXPECT_EQ(m.version, "2.7.5");
  ASSERT_EQ(m.modules.size(), 5u);
  size_t methods = 0, rows = 0, charts = 0;
  for (const auto& mod : m.modules) {
    for (const auto& meth : mod.methods) {
      ++methods;
      rows += meth.params.size();
      EXPECT_EQ(meth.category, mod.name);
      EXPECT_EQ(meth.since, "2.0.0");
      ASSERT_EQ(meth.examples.size(), 1u);
      // Slot 0 alone carries text; slots 1 to 3 exist but must stay empty for both examples and
      // signatures.
      for (size_t lang = 1; lang < 4; ++lang) {
        EXPECT_TRUE(meth.examples[0].text[lang].empty());
        EXPECT_TRUE(meth.signature[lang].empty());
      }
      EXPECT_FALSE(meth.examples[0].text[0].empty()) << meth.name;
      EXPECT_EQ(meth.description.back(), '.') << meth.name;
      if (meth.returns == "Chart") {
        ++charts;
        EXPECT_NE(meth.signature[0].find("...) -> Chart"), std::string::npos) << meth.name;
      }
    }
  }
  // These totals pin the content: adding or removing a method or parameter means updating them.
  // The 54 charts are the methods whose return text is exactly "Chart".
  EXPECT_EQ(methods, 60u);
  EXPECT_EQ(rows, 509u);
  EXPECT_EQ(charts, 54u);
  const WikiMethod& reset = m.modules[4].methods[1];
  EXPECT_EQ(reset.name, "reset_global_background");
  EXPECT_TRUE(reset.params.empty());
  EXPECT_EQ(reset.returns, "None");
  EXPECT_EQ(wiki_param_line(m.modules[0].methods[0].params[0]), "\xE2\x80\xA2 title (str): Chart title");
  EXPECT_EQ(wiki_metadata_build(), m);  // two builds, equal and independent
}

TEST(Wiki, SearchMatchesNamesAndDescriptionsWithoutCase) {
  WikiViewer v = wiki_viewer_new(wiki_metadata_build());
  EXPECT_EQ(listed_modules(v).size(), 5u);
  // There is one fold flag per method, so the first module's 33 methods get 33 flags.
  EXPECT_EQ(v.expanded_methods[0].size(), 33u);
  v.search_query = "dbscan";
  EXPECT_EQ(listed_modules(v), (std::vector<std::string>{"ML"}));
  EXPECT_EQ(wiki_match_methods(v.metadata.modules[3].methods, v.search_query), (std::vector<bool>{true, true, true}));
  v.search_query = "CHARTS3D";
  auto listed = listed_modules(v);
  // Other modules may match the same text, so only the presence of this one is checked.
  EXPECT_NE(std::find(listed.begin(), listed.end(), "Charts3D"), listed.end());
  v.search_query = "GLOBE";  // only in a 3D method's name and description
  auto flags = wiki_match_methods(v.metadata.modules[1].methods, v.search_query);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
  // Lowering works beyond ASCII: the two-byte capital C3 89 becomes C3 A9, which a bytewise ASCII
  // fold would leave alone.
  EXPECT_EQ(unicode_lower("\xC3\x89L\xC3\x89VATION"), "\xC3\xA9l\xC3\xa9vation");
  // Folds are kept by index, whatever is listed.
  flip_flag(v.expanded_modules, 3);
  flip_flag(v.expanded_methods[3], 2);
  v.search_query = "pie";
  v.search_query.clear();
  EXPECT_TRUE(flag_at(v.expanded_modules, 3));
  EXPECT_TRUE(flag_at(v.expanded_methods[3], 2));
  // Index 99 is past the five modules: reading it gives false, and flipping it does nothing,
  // rather than growing the vector.
  EXPECT_FALSE(flag_at(v.expanded_modules, 99));
  flip_flag(v.expanded_modules, 99);
  EXPECT_EQ(v.expanded_modules.size(), 5u);
}
