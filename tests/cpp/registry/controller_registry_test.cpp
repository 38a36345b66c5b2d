/*
 * Exercises the process-wide registries of chart and 3D plot kinds, the groups that list those
 * kinds, and the controller's current settings. Calls go through the C interface and, for
 * renderers, colours and initialisers, through the zq::plot functions. Registrations and settings
 * belong to no handle and nothing here clears them, so a test that needs built-in kinds runs their
 * initialiser itself, and counts are compared with a value read earlier in the same test. The last
 * test runs the same calls from several threads at once.
 */
#include "test_support.hpp"
#include "plot/controller/chart_registry.hpp"
#include "plot/controller/plot3d_registry.hpp"
#include "plot/window_groups/chart_groups.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Copies the group's kinds into a vector and frees the C array with std::free. The count starts at
// -7 so that an unknown group passes only if the getter really wrote 0.
std::vector<uint8_t> group_kinds(const char* name, bool three_d = false) {
  int32_t n = -7;
  uint8_t* p = three_d ? quon_get_plot_3d_group_types(name, &n) : quon_get_chart_group_types(name, &n);
  std::vector<uint8_t> out;
  if (p == nullptr) {
    EXPECT_EQ(n, 0);
    return out;
  }
  out.assign(p, p + n);
  std::free(p);
  return out;
}

// Two releases are needed: take_text hands each name back through quon_free_html, then std::free
// drops the array that held the pointers.
std::vector<std::string> group_names(bool three_d = false) {
  int32_t n = -1;
  char** names = three_d ? quon_list_plot_3d_groups(&n) : quon_list_chart_groups(&n);
  EXPECT_NE(names, nullptr);
  std::vector<std::string> out;
  for (int32_t i = 0; i < n; ++i) out.push_back(take_text(names[i]));
  std::free(names);
  return out;
}

}  // namespace

TEST(Controller, SortIsClampedAndOtherSettingsStoredUnchanged) {
  // Pairs of input and stored value around both ends of the range 0 to 2: -1 becomes 0, 3 becomes
  // 2, and the int32 extremes land on the nearer end.
  const std::pair<int32_t, int32_t> cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2},
                                               {INT32_MIN, 0}, {INT32_MAX, 2}};
  for (auto [in, out] : cases) {
    quon_set_chart_sort(in);
    EXPECT_EQ(quon_get_chart_sort(), out) << in;
  }
  quon_set_current_chart_kind(200);
  EXPECT_EQ(quon_get_current_chart_kind(), 200);
  quon_set_chart_orientation(7);
  EXPECT_EQ(quon_get_chart_orientation(), 7);
  // The orientation outlives the test, so the odd value 7 is not left for later ones.
  quon_set_chart_orientation(1);

  // Only the null name is refused here; a name ending in the byte 0xff, which is not valid UTF-8,
  // is accepted.
  EXPECT_FALSE(quon_add_chart_variant(3, nullptr));
  EXPECT_TRUE(quon_add_chart_variant(3, "first"));
  EXPECT_TRUE(quon_add_chart_variant(3, "second\xff"));

  // One call sets two things: the selector flag and the current kind, which goes from 200 to 0.
  EXPECT_TRUE(quon_show_with_variants(true, 0));
  EXPECT_TRUE(quon_is_variant_selector_enabled());
  EXPECT_EQ(quon_get_current_chart_kind(), 0);
  quon_enable_variant_selector(false);
  EXPECT_FALSE(quon_is_variant_selector_enabled());
}

TEST(Controller, InertFunctionsChangeNothing) {
  quon_set_current_chart_kind(5);
  // Read first because earlier tests may have registered 3D kinds; only a change matters.
  const int32_t types_3d = quon_list_plot_3d_types();
  EXPECT_TRUE(quon_show_chart());
  EXPECT_FALSE(quon_register_plot_3d_type(9, "mine", 0));
  EXPECT_EQ(quon_list_plot_3d_types(), types_3d);
  EXPECT_FALSE(quon_get_plot_3d_type(9));
  EXPECT_EQ(quon_get_current_chart_kind(), 5);
}

TEST(Registry, RegisteringTypes) {
  EXPECT_TRUE(quon_register_chart_type(7, "seven", 1));
  EXPECT_TRUE(quon_get_chart_type(7));
  // A last argument of 3 is refused, while 1 passes above and 2 passes in the initialiser test.
  EXPECT_FALSE(quon_register_chart_type(8, "eight", 3));
  EXPECT_FALSE(quon_register_chart_type(9, "", 0));
  EXPECT_FALSE(quon_register_chart_type(9, nullptr, 0));
  // A refused registration must leave no entry behind.
  EXPECT_FALSE(quon_get_chart_type(8));
  EXPECT_FALSE(quon_get_chart_type(9));

  using zq::plot::chart_registry_register_type;
  // The answer is an error text. This entry lacks both name and renderer, so it also fixes the
  // order of the checks: the name comes first.
  EXPECT_EQ(chart_registry_register_type({"", nullptr, nullptr, 10}), "Name required");
  EXPECT_EQ(chart_registry_register_type({"x", nullptr, nullptr, 10}), "Renderer required");
  EXPECT_EQ(zq::plot::plot3d_registry_register_type({"", nullptr, 10}), "Name required");
}

TEST(Registry, GroupsAnswerWhatWasRegistered) {
  EXPECT_FALSE(quon_register_chart_group("g", nullptr, 1));
  const uint8_t none[] = {1};
  // The array does hold a kind, so it is the count of 0 that is refused.
  EXPECT_FALSE(quon_register_chart_group("g", none, 0));
  EXPECT_FALSE(quon_register_chart_group(nullptr, none, 1));
  EXPECT_EQ(quon_get_chart_group_types(nullptr, nullptr), nullptr);
  // A null name leaves the caller's count alone, unlike an unknown name, for which group_kinds
  // expects 0.
  int32_t untouched = 42;
  EXPECT_EQ(quon_get_chart_group_types(nullptr, &untouched), nullptr);
  EXPECT_EQ(untouched, 42);
  EXPECT_EQ(quon_list_chart_groups(nullptr), nullptr);
  EXPECT_TRUE(group_kinds("no such group").empty());

  const uint8_t first[] = {5, 6}, second[] = {2, 99, 0};
  ASSERT_TRUE(quon_register_chart_group("mine", first, 2));
  // Registering a name again replaces the whole list instead of adding to it: 5 and 6 are gone.
  // Kind 99 is stored although it has no type.
  ASSERT_TRUE(quon_register_chart_group("mine", second, 3));
  EXPECT_EQ(group_kinds("mine"), (std::vector<uint8_t>{2, 99, 0}));

  // Whatever group earlier tests made current, a failed change must keep it.
  const std::string before = take_text(quon_get_current_chart_group());
  EXPECT_FALSE(quon_set_current_chart_group("never registered"));
  EXPECT_FALSE(quon_set_current_chart_group(nullptr));
  EXPECT_EQ(take_text(quon_get_current_chart_group()), before);

  // Kinds without a type are skipped in the current group's listing.
  zq::plot::chart_group_init_default();
  ASSERT_TRUE(quon_set_current_chart_group("mine"));
  using Entry = std::pair<uint8_t, std::string>;
  // The listing follows the group's own order, so 2 comes before 0, and 99 drops out.
  EXPECT_EQ(zq::plot::chart_registry_current_group_types(), (std::vector<Entry>{{2, "bar"}, {0, "line"}}));
  EXPECT_TRUE(zq::plot::chart_registry_current_group_is("mine"));

  const uint8_t one[] = {1};
  // An empty group name is valid, unlike an empty type name.
  ASSERT_TRUE(quon_register_chart_group("", one, 1));
  ASSERT_TRUE(quon_set_current_chart_group(""));
  EXPECT_EQ(take_text(quon_get_current_chart_group()), "");
  const auto names = group_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "mine"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), ""), names.end());

  // The 3D group registry is separate.
  const uint8_t three[] = {3, 4};
  ASSERT_TRUE(quon_register_plot_3d_group("mine3d", three, 2));
  EXPECT_EQ(group_kinds("mine3d", true), (std::vector<uint8_t>{3, 4}));
  EXPECT_TRUE(group_kinds("mine3d").empty());
  EXPECT_TRUE(quon_set_current_plot_3d_group("mine3d"));
  EXPECT_EQ(take_text(quon_get_current_plot_3d_group()), "mine3d");
  EXPECT_FALSE(quon_set_current_chart_group("mine3d"));
}

TEST(Registry, InitialisersRegisterTheBuiltInsAndRestoreThem) {
  // Called twice on purpose: repeating it must do no harm, and neither must running an unknown
  // initialiser.
  zq::plot::chart_groups_register_builtins();
  zq::plot::chart_groups_register_builtins();
  zq::plot::chart_group_run_initializer("no such group");
  zq::plot::chart_group_run_initializer("default");
  // One initialiser fills the group of the same name in both registries, with kinds 0 to 2 for
  // charts and 3 to 5 for 3D plots.
  EXPECT_EQ(group_kinds("default"), (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_EQ(group_kinds("default", true), (std::vector<uint8_t>{3, 4, 5}));
  for (uint8_t k : {0, 1, 2}) EXPECT_TRUE(quon_get_chart_type(k));
  for (uint8_t k : {3, 4, 5}) EXPECT_TRUE(quon_get_plot_3d_type(k));

  // A host's replacement keeps the kind's fast renderer until the group runs
  // again, which restores the built-in entry.
  const auto line_svg = zq::plot::chart_registry_svg_renderer(0);
  ASSERT_NE(line_svg, nullptr);
  ASSERT_TRUE(quon_register_chart_type(0, "host line", 2));
  EXPECT_EQ(zq::plot::chart_registry_svg_renderer(0), line_svg);
  const uint8_t other[] = {9};
  ASSERT_TRUE(quon_register_chart_group("default", other, 1));
  // Counted after the host's entry for kind 0, so the rerun has to overwrite that entry and not
  // add another.
  const int32_t count = quon_list_chart_types();
  zq::plot::chart_group_run_initializer("default");
  EXPECT_EQ(quon_list_chart_types(), count);
  EXPECT_EQ(group_kinds("default"), (std::vector<uint8_t>{0, 1, 2}));
  bool named_line = false;
  for (const auto& t : zq::plot::chart_registry_list_types())
    if (t.kind == 0) named_line = t.name == "line" && t.colour == 0x50c878;
  EXPECT_TRUE(named_line);

  zq::plot::chart_group_run_initializer("statistical");
  zq::plot::chart_group_run_initializer("seaborn");
  zq::plot::chart_group_run_initializer("map");
  EXPECT_EQ(group_kinds("statistical"), (std::vector<uint8_t>{60, 61, 62, 63}));
  EXPECT_EQ(group_kinds("seaborn"), (std::vector<uint8_t>{40, 41, 42}));
  EXPECT_EQ(group_kinds("map"), (std::vector<uint8_t>{20, 21}));
  EXPECT_EQ(group_kinds("map", true), (std::vector<uint8_t>{23}));
  EXPECT_EQ(group_kinds("statistical", true).size(), 12u);
  // Kind 41 shares the fast renderer of kind 1.
  EXPECT_EQ(zq::plot::chart_registry_svg_renderer(41), zq::plot::chart_registry_svg_renderer(1));
  for (const auto& t : zq::plot::chart_registry_list_types())
    if (t.kind == 60) EXPECT_EQ(t.colour, 0x4A90E2u);  // no colour of its own
  const zq::plot::Camera3d cam{};
  const double values[] = {1, 2};
  const size_t order[] = {0, 1};
  EXPECT_TRUE(zq::plot::plot3d_registry_hit_points(75, values, 2, order, cam, {0, 0, 1, 1}).empty());
  EXPECT_TRUE(zq::plot::plot3d_registry_hit_points(200, values, 2, order, cam, {0, 0, 1, 1}).empty());
  zq::plot::chart_registry_paint_native(200, nullptr);  // an unregistered kind paints nothing
}

TEST(Registry, HostThreadsAndAnInitialiserDoNotDeadlock) {
  zq::plot::chart_groups_register_builtins();
  std::atomic<bool> stop{false};
  // Switches between two groups while the hosts register and list. A deadlock would show as a test
  // that never ends.
  std::thread shower([&] {
    for (int i = 0; i < 300; ++i) {
      zq::plot::chart_group_run_initializer(i % 2 ? "default" : "seaborn");
      zq::plot::chart_registry_set_current_group(i % 2 ? "default" : "seaborn");
      zq::plot::chart_registry_current_group_types();
    }
    stop = true;
  });
  std::vector<std::thread> hosts;
  for (int t = 0; t < 3; ++t)
    hosts.emplace_back([&, t] {
      // The hosts share kinds 0 and 1 and each adds one of its own, 100 to 102.
      const uint8_t kinds[] = {0, 1, static_cast<uint8_t>(100 + t)};
      const std::string name = "host" + std::to_string(t);
      while (!stop) {
        quon_register_chart_type(static_cast<uint8_t>(100 + t), "h", 0);
        quon_register_chart_group(name.c_str(), kinds, 3);
        int32_t n = 0;
        char** names = quon_list_chart_groups(&n);
        for (int32_t i = 0; i < n; ++i) quon_free_html(names[i]);
        std::free(names);
        quon_list_chart_types();
        // No null check is needed, since std::free accepts NULL.
        std::free(quon_get_chart_group_types("default", &n));
        quon_set_current_chart_group(name.c_str());
        zq::plot::chart_registry_current_group_types();
        quon_register_plot_3d_group(name.c_str(), kinds, 3);
        quon_list_plot_3d_types();
      }
    });
  // Joined first because its end sets stop, which lets the host loops finish.
  shower.join();
  for (auto& h : hosts) h.join();
  SUCCEED();
}
