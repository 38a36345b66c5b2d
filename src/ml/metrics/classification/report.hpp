// The fixed-layout classification report text.
#pragma once
#include "ml/metrics/classification/label_set.hpp"

#include <string>

namespace zq::ml::metrics {

std::string classification_report_text(Labels y_true, Labels y_pred);

}  // namespace zq::ml::metrics
