// Element rules that turn one input list into another for several chart
// and model commands: one output element per input element, in order.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq::charts {

// Each label read whole as a decimal number (sign, digits with an optional
// point, optional exponent; or inf, infinity, nan in any case; no blanks);
// a label that does not read gives start + its position.
std::vector<double> labels_to_x_values(const std::vector<std::string>& labels, double start);
// One label as above; false when it does not read.
bool read_label_number(std::string_view label, double& out);

// "Noise" for a negative label, "Cluster k+1" otherwise.
std::vector<std::string> dbscan_cluster_label_names(const std::vector<int32_t>& labels);

// {"test":[...],"train":[...]}
std::string kfold_fold_to_json(std::vector<uint64_t> train, std::vector<uint64_t> test);

}  // namespace zq::charts
