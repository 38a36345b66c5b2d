#include "telemetry/machine_facts.hpp"
#include "telemetry/python_version.hpp"

#include <gtest/gtest.h>

using namespace zq::telemetry;

struct FactsCase {
  const char* output;
  double ram_gb;
  double available_ram_gb;
  const char* cpu_brand;
};

class FactsParse : public ::testing::TestWithParam<FactsCase> {};

TEST_P(FactsParse, ReadsTheQueryLine) {
  const FactsCase& c = GetParam();
  QueriedFacts f = parse_facts_query_output(c.output);
  EXPECT_EQ(f.ram_gb, c.ram_gb);
  EXPECT_EQ(f.available_ram_gb, c.available_ram_gb);
  EXPECT_EQ(f.cpu_brand, c.cpu_brand);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FactsParse,
    ::testing::Values(FactsCase{"17179869184|8388608| Intel(R) Core(TM) i7 \r\n", 16.0, 8.0, "Intel(R) Core(TM) i7"},
                      FactsCase{"17179869184|7654321|X", 16.0, 7.3, "X"},
                      FactsCase{"0|0|Unknown", 0.0, 0.0, "Unknown"}, FactsCase{"", 0.0, 0.0, "Unknown"},
                      FactsCase{"17179869184", 16.0, 0.0, "Unknown"},
                      FactsCase{"1,073,741,824|x|", 1.0, 0.0, "Unknown"},
                      FactsCase{"1073741824|1048576|A|B C", 1.0, 1.0, "A|B C"},
                      FactsCase{"-1073741824|  |  ", 1.0, 0.0, "Unknown"}));

TEST(MachineFacts, RoundsHalfAwayFromZero) {
  EXPECT_EQ(round_decimals(12.3456, 3), 12.346);
  EXPECT_EQ(round_decimals(1.23456, 3), 1.235);
  EXPECT_EQ(round_decimals(-2.5, 0), -3.0);
  EXPECT_EQ(round_decimals(7654321.0 / 1048576.0, 2), 7.3);
}

TEST(MachineFacts, LinuxQueryGivesPlausibleFacts) {
  QueriedFacts q = parse_facts_query_output(machine_facts_query());
  EXPECT_GT(q.ram_gb, 0.0);
  EXPECT_LE(q.available_ram_gb, q.ram_gb);
  MachineFacts f = collect_system_info();
  EXPECT_EQ(f.os, "linux");
  EXPECT_GE(f.cpu_count, 1u);
  EXPECT_FALSE(f.cpu_brand.empty());
}

TEST(MachineFacts, FirstPythonVersionStays) {
  set_python_version("3.11.9");
  set_python_version("3.12.0");
  EXPECT_EQ(python_version(), "3.11.9");
  EXPECT_EQ(collect_system_info().python_version, "3.11.9");
}
