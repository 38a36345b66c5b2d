// The registration table reads the chart families' descriptors: every chart
// builder's row holds its descriptor's very name and signature texts, and
// every catalogue family is a module alias of one of its own builders.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "lib/registration_table.hpp"
#include "plot/family/families.hpp"

using namespace zq;

namespace {

// Every row of the plot table by name.
std::map<std::string_view, const py::FunctionRow*> plot_rows() {
  std::map<std::string_view, const py::FunctionRow*> rows;
  for (const py::FunctionRow& row : lib::plot_functions().rows) rows.emplace(row.name, &row);
  return rows;
}

}  // namespace

TEST(RegistrationRows, EveryBuilderRowIsItsDescriptorsRow) {
  const auto rows = plot_rows();
  size_t builders = 0;
  for (const plot::FamilyDescriptor* family : plot::chart_families())
    for (const plot::ChartBuilder* builder : family->builders) {
      const auto at = rows.find(builder->name);
      ASSERT_NE(at, rows.end()) << builder->name;
      // The same texts, not copies of them.
      EXPECT_EQ(at->second->name, builder->name);
      EXPECT_EQ(at->second->signature, builder->signature);
      ++builders;
    }
  size_t tuple_rows = 0;
  for (const auto& [name, row] : rows) tuple_rows += row->convention == py::Convention::TupleDict;
  EXPECT_EQ(tuple_rows, 57u);
  EXPECT_EQ(builders, tuple_rows + 1);  // and `plot`
}

TEST(RegistrationRows, EveryCatalogueFamilyIsAnAliasOfOneOfItsBuilders) {
  std::map<std::string_view, std::string_view> aliases;
  for (const lib::AliasRow& row : lib::plot_aliases()) aliases.emplace(row.alias, row.target);
  for (const plot::FamilyDescriptor* family : plot::chart_families()) {
    if (family->styles.empty()) continue;
    const auto at = aliases.find(family->name);
    ASSERT_NE(at, aliases.end()) << family->name;
    EXPECT_TRUE(std::ranges::any_of(family->builders, [&](const plot::ChartBuilder* b) { return b->name == at->second; }))
        << family->name << " calls " << at->second;
  }
}
