/*
 * Pins down three small chart helpers: reading labels as x values, naming clusters and writing a
 * fold as JSON.
 */
#include "bindings/commands/charts/collection_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace zq::charts;

TEST(LabelsToXValues, ReadsWholeLabelsOnly) {
  // A label that is not a number from end to end takes its index instead: "abc" at index 1 gives
  // 1, and " 4" gives 3 because of its leading space.
  const auto v = labels_to_x_values({"3", "abc", "1e2", " 4", ".5", "5.", "-2.5E-1", "+7", "", "-", "1e", "0x10",
                                     "1_0", "nan(1)"},
                                    0);
  const std::vector<double> want{3, 1, 100, 3, 0.5, 5, -0.25, 7, 8, 9, 10, 11, 12, 13};
  EXPECT_EQ(v, want);
  const auto special = labels_to_x_values({"nan", "-Infinity", "INF", "1e999", "-1e-999"}, 10);
  EXPECT_TRUE(std::isnan(special[0]));
  EXPECT_EQ(special[1], -INFINITY);
  EXPECT_EQ(special[2], INFINITY);
  EXPECT_EQ(special[3], INFINITY);
  EXPECT_EQ(special[4], 0.0);
  // The underflow keeps its sign, which the comparison with 0.0 cannot see.
  EXPECT_TRUE(std::signbit(special[4]));
  EXPECT_TRUE(labels_to_x_values({}, 0).empty());
}

TEST(DbscanClusterLabelNames, NoiseAndOneBased) {
  // Any negative id is noise, and others are shifted by one, so 4 becomes Cluster 5.
  EXPECT_EQ(dbscan_cluster_label_names({-1, 0, 4, -7}),
            (std::vector<std::string>{"Noise", "Cluster 1", "Cluster 5", "Noise"}));
}

TEST(KfoldFoldToJson, TestBeforeTrain) {
  EXPECT_EQ(kfold_fold_to_json({0, 1, 2}, {3, 4}), R"({"test":[3,4],"train":[0,1,2]})");
  EXPECT_EQ(kfold_fold_to_json({0}, {}), R"({"test":[],"train":[0]})");
}
