/*
 * Pins the JSON that hover cards are written to and what the reader makes of good, odd and broken
 * text. The writer tests compare exact strings, so key order and escapes are part of the contract.
 * The reader tests show two levels of tolerance: a broken document yields no items, while a bad
 * field inside a sound one falls back to empty. The last test joins both sides by reading back
 * what the writer made.
 */
#include "html/hover.hpp"

#include <gtest/gtest.h>

using namespace zq::html;

using Cards = std::vector<HoverItem>;

TEST(HoverWriter, Golden) {
  EXPECT_EQ(hover_items_to_json(Cards{}), "[]");
  HoverItem t;
  t.title = "t";
  EXPECT_EQ(hover_items_to_json(Cards{t}), "[{\"title\":\"t\",\"kv\":[]}]");
  HoverItem a = hover_item_add_kv(HoverItem{"A", {}, {}, {}, {}}, "Valeur", "3");
  EXPECT_EQ(hover_items_to_json(Cards{a}), "[{\"title\":\"A\",\"kv\":[[\"Valeur\",\"3\"]]}]");
  HoverItem full{"x", {{"k1", "v1"}, {"k2", "v2"}}, "i.png", "v.mp4", "<b>h</b>"};
  EXPECT_EQ(hover_items_to_json(Cards{full, t}),
            "[{\"title\":\"x\",\"kv\":[[\"k1\",\"v1\"],[\"k2\",\"v2\"]],\"image\":\"i.png\",\"video\":\"v.mp4\","
            "\"html\":\"\\u003cb>h\\u003c/b>\"},{\"title\":\"t\",\"kv\":[]}]");
  // An unset optional leaves its key out, but one that is set is written even when its text is
  // empty.
  HoverItem only_html;
  only_html.html = "";
  EXPECT_EQ(hover_items_to_json(Cards{only_html}), "[{\"title\":\"\",\"kv\":[],\"html\":\"\"}]");
}

TEST(HoverWriter, StringEscapes) {
  HoverItem it;
  it.title = "a\nb\tc\"d\\e\x01/\xC3\xA9</script>";
  EXPECT_EQ(hover_items_to_json(Cards{it}),
            "[{\"title\":\"a\\nb\\tc\\\"d\\\\e\\u0001/\xC3\xA9\\u003c/script>\",\"kv\":[]}]");
}

TEST(HoverReader, Tolerant) {
  for (const char* bad : {"", "  ", "{}", "[1,", "[1] x", "\"s\"", "nul"})
    EXPECT_TRUE(hover_items_from_json_text(bad).empty()) << bad;
  EXPECT_TRUE(hover_items_from_json_text(std::nullopt).empty());
  // An element that is no object still takes its place as a default item, so later items keep
  // their index.
  auto two = hover_items_from_json_text(" [1,{\"title\":\"a\"}] ");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], HoverItem{});
  EXPECT_EQ(two[1].title, "a");
  // Five entries give four rows: the bare 7 is dropped, a third cell is ignored, and missing or
  // non-text cells become empty.
  auto odd = hover_items_from_json_text(
      "[{\"title\":5,\"kv\":[[\"a\"],[\"b\",\"c\",\"d\"],7,[1,2],[]],\"image\":null,\"other\":1}]");
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].title, "");
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(odd[0].kv, (Rows{{"a", ""}, {"b", "c"}, {"", ""}, {"", ""}}));
  EXPECT_FALSE(odd[0].image);
  auto priced = hover_items_from_json_text("[{\"kv\":[[\"Price\",12]]}]");
  EXPECT_EQ(priced[0].kv, (Rows{{"Price", ""}}));
  // The last of repeated keys counts.
  auto dup = hover_items_from_json_text("[{\"title\":\"a\",\"title\":\"b\",\"video\":\"v\"}]");
  EXPECT_EQ(dup[0].title, "b");
  EXPECT_EQ(dup[0].video, std::optional<std::string>("v"));
  // Nesting beyond 127 levels is refused as a whole.
  std::string deep = "[" + std::string(127, '[') + std::string(128, ']');
  EXPECT_TRUE(hover_items_from_json_text(deep).empty());
  // With the outer bracket this makes 127 levels, the deepest text still accepted.
  std::string ok = std::string(126, '[') + std::string(126, ']');
  EXPECT_EQ(hover_items_from_json_text("[" + ok + "]").size(), 1u);
}

TEST(HoverReader, RoundTrip) {
  std::vector<HoverItem> items = {
      HoverItem{"t\xE2\x80\xA8<x>", {{"k", "v\"\\"}, {"", ""}}, "img", std::nullopt, "<i>h</i>"},
      HoverItem{},
      HoverItem{"only", {}, std::nullopt, "vid", std::nullopt},
  };
  EXPECT_EQ(hover_items_from_json_text(hover_items_to_json(items)), items);
}
