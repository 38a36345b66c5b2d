/*
 * Tests reading and writing a chart state as JSON and keeping such states in a store behind the C
 * interface. The reader takes an object with named fields or an array of fifteen elements in fixed
 * order, and both must give the same record; the writer produces the object form. Most inputs
 * start from one complete state, with single members replaced or dropped, so that a refusal can be
 * traced to one change. The store tests save text, load it back as written out again from the
 * record, and free each returned text through take_text.
 */
#include "bindings/utils/chart_state.hpp"
#include "bindings/utils/state_storage.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>

using zq::state::chart_state_from_json;
using zq::state::chart_state_write_json;
using zq::state::ChartState;

namespace {

// The fifteen members of a complete state, each replaceable by key.
std::string state_object(std::initializer_list<std::pair<const char*, const char*>> changes = {},
                         const char* extra = "") {
  // A replacement is raw JSON put in place of the member's value, and a null pointer drops the
  // member. The text in extra goes in first, unchanged, and must bring its own trailing comma.
  std::vector<std::pair<std::string, std::string>> m = {
      {"labels", R"(["A","B"])"},      {"values", "[1,2.5]"},
      {"title", R"("T")"},             {"hover_data", R"([{},{"unit":"kg"}])"},
      {"tooltip_bg_color", "[10,20,30,40]"}, {"tooltip_text_color", "[0,0,0,255]"},
      {"orientation", "true"},         {"sort_mode", "-3"},
      {"current_chart_kind", "255"},   {"is_3d_mode", "false"},
      {"zoom", "2"},                   {"filter_threshold", "0.5"},
      {"visible_elements", "[true,false]"}, {"limit_value", "18446744073709551615"},
      {"images_base64", R"(["aW1n"])"}};
  std::string out = "{";
  out += extra;
  for (const auto& [k, v] : m) {
    std::string value = v;
    bool drop = false;
    for (const auto& [ck, cv] : changes)
      if (k == ck) {
        if (cv == nullptr) drop = true;
        else value = cv;
      }
    if (drop) continue;
    // No comma directly after the opening brace, nor after extra, which already ends in one.
    if (out.size() > 1 && out.back() != ',') out += ',';
    out += "\"" + k + "\":" + value;
  }
  return out + "}";
}

// The same values as in state_object, by position instead of by name. The two must be changed
// together, since a test compares the records they give.
constexpr const char* kArray15 =
    R"([["A","B"],[1,2.5],"T",[{},{"unit":"kg"}],[10,20,30,40],[0,0,0,255],true,-3,255,false,2,0.5,[true,false],18446744073709551615,["aW1n"]])";

}  // namespace

TEST(ChartState, ReadsBothFormsToTheSameRecord) {
  // A key the record does not know is skipped, however its value is nested.
  const auto a = chart_state_from_json(state_object({}, R"("extra":{"deep":[1,[2,{"x":null}]]},)"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->labels, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(a->tooltip_bg_color, (std::array<uint8_t, 4>{10, 20, 30, 40}));
  EXPECT_EQ(a->sort_mode, -3);
  EXPECT_EQ(a->current_chart_kind, 255);
  EXPECT_EQ(a->zoom, 2.0f);
  // The largest 64-bit value must be read as an integer; a double would round it to 2^64.
  EXPECT_EQ(a->limit_value, UINT64_MAX);
  EXPECT_EQ(a->hover_data.at(1).at("unit"), "kg");
  const auto b = chart_state_from_json(std::string(" \n") + kArray15 + "\r\n\t ");
  ASSERT_TRUE(b);
  EXPECT_EQ(*a, *b);

  // Inside hover_data the last of two equal keys wins, whereas a repeated field of the state
  // itself is refused below.
  const auto dup = chart_state_from_json(state_object({{"hover_data", R"([{"k":"a","k":"b"}])"}}));
  ASSERT_TRUE(dup);
  EXPECT_EQ(dup->hover_data.at(0).at("k"), "b");
}

TEST(ChartState, RefusesEverythingButTheExactForms) {
  std::string array14 = kArray15;
  // Removes the last element together with its comma, nine characters in all, which leaves
  // fourteen.
  array14.erase(array14.rfind(",[\"aW1n\"]"), 9);
  std::string array16 = kArray15;
  array16.insert(array16.size() - 1, ",1");
  // 127 nested arrays plus the state object around them make 128 levels, one more than is read.
  // Further down, cutting one bracket from each end gives the deepest accepted text.
  std::string deep = std::string(127, '[') + std::string(127, ']');
  // Each entry differs from a valid state in one respect. Limits are tested just past the end: 256
  // for a byte, 2147483648 for a signed 32-bit number. Integer fields refuse 1.0 and 1e2 even
  // though the values are whole.
  const std::pair<std::string, std::string> refused[] = {
      {"missing key", state_object({{"images_base64", nullptr}})},
      {"duplicate key", state_object({}, R"("title":"again",)")},
      {"14 elements", array14},
      {"16 elements", array16},
      {"3 channels", state_object({{"tooltip_bg_color", "[255,255,255]"}})},
      {"5 channels", state_object({{"tooltip_text_color", "[1,2,3,4,5]"}})},
      {"channel 256", state_object({{"tooltip_bg_color", "[0,0,0,256]"}})},
      {"channel 1.0", state_object({{"tooltip_bg_color", "[0,0,0,1.0]"}})},
      {"kind 256", state_object({{"current_chart_kind", "256"}})},
      {"kind -1", state_object({{"current_chart_kind", "-1"}})},
      {"limit 1.0", state_object({{"limit_value", "1.0"}})},
      {"limit -1", state_object({{"limit_value", "-1"}})},
      {"sort beyond i32", state_object({{"sort_mode", "2147483648"}})},
      {"sort 1e2", state_object({{"sort_mode", "1e2"}})},
      {"orientation 1", state_object({{"orientation", "1"}})},
      {"null title", state_object({{"title", "null"}})},
      {"hover number", state_object({{"hover_data", R"([{"k":1}])"}})},
      {"label number", state_object({{"labels", "[1]"}})},
      {"value beyond f64", state_object({{"values", "[1e400]"}})},
      {"too deep", state_object({}, (R"("extra":)" + deep + ",").c_str())},
      {"trailing text", state_object() + " x"},
      {"a string", R"("state")"},
      {"empty", ""},
  };
  for (const auto& [what, text] : refused) {
    std::string error;
    EXPECT_FALSE(chart_state_from_json(text, &error)) << what;
    // A refusal must also explain itself; the exact wording is checked for two cases below.
    EXPECT_FALSE(error.empty()) << what;
  }
  std::string error;
  chart_state_from_json(state_object({{"zoom", nullptr}}), &error);
  EXPECT_EQ(error, "missing field `zoom`");
  chart_state_from_json(array14, &error);
  EXPECT_EQ(error, "invalid length 14, expected struct ChartState with 15 elements");
  // Depth 127 in all, the record counted, is still read.
  EXPECT_TRUE(chart_state_from_json(state_object({}, (R"("extra":)" + deep.substr(1, 252) + ",").c_str())));
}

TEST(ChartState, WriterForms) {
  // Every field, in field order and in the form the reader takes.
  const std::string defaults =
      R"("hover_data":[],"tooltip_bg_color":[0,0,0,0],"tooltip_text_color":[0,0,0,0],"orientation":false,)"
      R"("sort_mode":0,"current_chart_kind":0,"is_3d_mode":false,"zoom":0.0,"filter_threshold":0,)"
      R"("visible_elements":[],"limit_value":0,"images_base64":[]})";
  // A fresh record shows how the two number types are written: zoom, a float, keeps its decimal as
  // 0.0, while the threshold is written as plain 0.
  ChartState s;
  EXPECT_EQ(chart_state_write_json(s), R"({"labels":[],"values":[],"title":"",)" + defaults);
  s.labels = {"A", "B"};
  s.values = {1, 2.5};
  s.title = "t\"";
  // "unit" is given before "a", but the writer puts the keys in sorted order, so equal records
  // give equal text.
  s.hover_data = {{}, {{"unit", "kg"}, {"a", "1"}}};
  s.images_base64 = {"x"};
  EXPECT_EQ(chart_state_write_json(s),
            R"({"labels":["A","B"],"values":[1,2.5],"title":"t\"","hover_data":[{},{"a":"1","unit":"kg"}],)"
            R"("tooltip_bg_color":[0,0,0,0],"tooltip_text_color":[0,0,0,0],"orientation":false,"sort_mode":0,)"
            R"("current_chart_kind":0,"is_3d_mode":false,"zoom":0.0,"filter_threshold":0,"visible_elements":[],)"
            R"("limit_value":0,"images_base64":["x"]})");

  ChartState t;
  // Control characters, including 0x7f and U+0080 to U+009F, are written as escapes, while U+00A0
  // and accented letters stay as they are. The explicit length 4 keeps the NUL byte, at which a
  // plain literal would end.
  t.labels = {"a\tb\"c\x01", "\xC3\xA9/", "\x7f\xC2\x85\xC2\x9f\xC2\xA0", std::string("nul\0", 4)};
  // Whole numbers get no decimal point, the minus of -0.0 is kept, and 1e21 and 1e-7 are written
  // out in digits, without an exponent.
  t.values = {3, 0.1, -0.0, 1e21, 1e-7};
  t.hover_data = {{{"back\\slash", "line\nfeed\r"}}};
  const std::string text = chart_state_write_json(t);
  EXPECT_EQ(text.substr(0, text.find(",\"title\"")),
            "{\"labels\":[\"a\\tb\\\"c\\u0001\",\"\xC3\xA9/\",\"\\u007f\\u0085\\u009f\xC2\xA0\",\"nul\\u0000\"],"
            "\"values\":[3,0.1,-0,1000000000000000000000,0.0000001]");
  // Keys and values of hover_data are escaped like other text.
  EXPECT_NE(text.find(R"("hover_data":[{"back\\slash":"line\nfeed\r"}])"), std::string::npos);
}

// What the writer gives back the reader takes to the same record, every
// field included, so a loaded state can be saved again.
TEST(ChartState, WriterAndReaderRoundTrip) {
  const auto a = chart_state_from_json(kArray15);
  ASSERT_TRUE(a);
  // Compares records, not texts, because the array form is written back as an object.
  const auto back = chart_state_from_json(chart_state_write_json(*a));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *a);

  ChartState odd;
  odd.labels = {"\t\x01\xC2\x85\xC3\xA9", ""};
  // Values near both ends of the double range, and 0.1, must survive being written as decimal
  // digits and read again.
  odd.values = {-0.0, 1e-300, 1.7976931348623157e308, 0.1};
  odd.title = "caf\xC3\xA9 \xEF\xBF\xBD";
  odd.hover_data = {{{"k", "v"}, {"", "\\"}}, {}};
  odd.tooltip_bg_color = {255, 0, 1, 128};
  odd.orientation = true;
  odd.sort_mode = INT32_MIN;
  odd.current_chart_kind = 255;
  odd.is_3d_mode = true;
  // Covers a float without an exact decimal form, the largest float, the smallest one above zero,
  // and negative zero. JSON has no number for infinity, yet it too must come back equal.
  for (float zoom : {1.1f, 3.4028235e38f, 1e-45f, -0.0f, INFINITY}) {
    odd.zoom = zoom;
    odd.filter_threshold = -1e-7;
    odd.visible_elements = {true, false, true};
    odd.limit_value = UINT64_MAX;
    odd.images_base64 = {"aW1n", ""};
    const auto read = chart_state_from_json(chart_state_write_json(odd));
    ASSERT_TRUE(read) << zoom;
    EXPECT_EQ(*read, odd) << zoom;
  }
}

TEST(StateStore, SaveAndLoadThroughTheCInterface) {
  // The store belongs to the caller and is released at the end of the test; loaded texts are
  // released separately, by take_text.
  StateStorage* store = quon_state_storage_create();
  ASSERT_NE(store, nullptr);
  const std::string first = state_object({{"hover_data", "[]"}});
  const std::string second = state_object({{"labels", R"(["Z"])"}, {"values", "[9]"}});
  EXPECT_TRUE(quon_state_storage_save(store, "a", first.c_str()));
  // The zoom went in as 2 and comes out as 2.0: a load returns the writer's form of the record,
  // not the saved text.
  EXPECT_EQ(take_text(quon_state_storage_load(store, "a")),
            R"({"labels":["A","B"],"values":[1,2.5],"title":"T","hover_data":[],"tooltip_bg_color":[10,20,30,40],)"
            R"("tooltip_text_color":[0,0,0,255],"orientation":true,"sort_mode":-3,"current_chart_kind":255,)"
            R"("is_3d_mode":false,"zoom":2.0,"filter_threshold":0.5,"visible_elements":[true,false],)"
            R"("limit_value":18446744073709551615,"images_base64":["aW1n"]})");
  // Saving under a key in use replaces the whole state. The second state brings its own
  // hover_data, so the empty list of the first is gone.
  EXPECT_TRUE(quon_state_storage_save(store, "a", second.c_str()));
  const std::string loaded = take_text(quon_state_storage_load(store, "a"));
  EXPECT_EQ(loaded.substr(0, loaded.find(R"(,"tooltip_bg_color")")),
            R"({"labels":["Z"],"values":[9],"title":"T","hover_data":[{},{"unit":"kg"}])");
  // What a load gives back saves again, and loads to the same text.
  EXPECT_TRUE(quon_state_storage_save(store, "b", loaded.c_str()));
  EXPECT_EQ(take_text(quon_state_storage_load(store, "b")), loaded);
  // A refused state leaves the earlier one in place.
  EXPECT_FALSE(quon_state_storage_save(store, "a", state_object({{"zoom", nullptr}}).c_str()));
  // Sixteen characters are enough to reach past the labels, which still hold "Z".
  EXPECT_EQ(take_text(quon_state_storage_load(store, "a")).substr(0, 16), R"({"labels":["Z"],)");

  // Keys are matched by case, and a key never saved gives NULL, which take_text turns into
  // "<null>".
  EXPECT_EQ(take_text(quon_state_storage_load(store, "A")), "<null>");
  // An empty key is an ordinary key, unlike a null one, which is refused further down.
  EXPECT_TRUE(quon_state_storage_save(store, "", first.c_str()));
  EXPECT_NE(take_text(quon_state_storage_load(store, "")), "<null>");
  // Invalid bytes become U+FFFD, so these two keys name one entry.
  EXPECT_TRUE(quon_state_storage_save(store, "\xff", first.c_str()));
  // Saved under one invalid byte and loaded under another: both turn into the same replacement
  // character.
  EXPECT_NE(take_text(quon_state_storage_load(store, "\xfe")), "<null>");

  // A null store, key or state makes a save return false, and a null store or key makes a load
  // return NULL, so the host gets an answer instead of a crash.
  EXPECT_FALSE(quon_state_storage_save(nullptr, "a", first.c_str()));
  EXPECT_FALSE(quon_state_storage_save(store, nullptr, first.c_str()));
  EXPECT_FALSE(quon_state_storage_save(store, "a", nullptr));
  EXPECT_EQ(quon_state_storage_load(nullptr, "a"), nullptr);
  EXPECT_EQ(quon_state_storage_load(store, nullptr), nullptr);
  quon_state_storage_free(store);
  // Freeing a null store must do nothing, so a host can release without checking first.
  quon_state_storage_free(nullptr);
}
