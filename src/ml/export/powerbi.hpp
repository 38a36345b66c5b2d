// The Power BI push-dataset definition: indented JSON with one table, its
// Double columns and its rows as arrays (non-finite values are null).
#pragma once
#include "ml/export/table.hpp"

#include <string>
#include <string_view>

namespace zq::ml::exports {

// Throws ShortVectorError for a short target or prediction vector.
std::string export_powerbi_json(std::string_view name, std::string_view table, const ExportInput& in);

}  // namespace zq::ml::exports
