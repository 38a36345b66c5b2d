/*
 * Builds the document by appending to one string, with line breaks and indentation written by
 * hand. The lengths are checked first, because rows are then read from the optional vectors
 * without bounds checks. Column names and row values come from the shared table helpers, which
 * both put the target before the prediction, so a value's position in its row matches its column's
 * position.
 */
#include "ml/export/powerbi.hpp"

#include "core/text/json/writer.hpp"
#include "ml/export/number_forms.hpp"

namespace zq::ml::exports {

namespace {

void indent(std::string& out, int level) { out.append(static_cast<size_t>(level) * 2, ' '); }

// `last` leaves out the comma, which JSON forbids after an object's final member.
void member_text(std::string& out, int level, std::string_view key, std::string_view value, bool last) {
  indent(out, level);
  json::append_string(out, key);
  out += ": ";
  json::append_string(out, value);
  out += last ? "\n" : ",\n";
}

}  // namespace

std::string export_powerbi_json(std::string_view name, std::string_view table, const ExportInput& in) {
  check_lengths(in);
  const std::vector<std::string> columns = column_names(in.cols, in.targets.has_value(), in.predictions.has_value());
  std::string out = "{\n";
  member_text(out, 1, "name", name, false);
  member_text(out, 1, "defaultMode", "Push", false);
  out += "  \"tables\": [\n    {\n";
  member_text(out, 3, "name", table, false);
  if (columns.empty()) {
    out += "      \"columns\": [],\n";
  } else {
    out += "      \"columns\": [\n";
    for (size_t j = 0; j < columns.size(); ++j) {
      out += "        {\n";
      member_text(out, 5, "name", columns[j], false);
      member_text(out, 5, "dataType", "Double", true);
      out += j + 1 < columns.size() ? "        },\n" : "        }\n";
    }
    out += "      ],\n";
  }
  if (in.rows == 0) {
    out += "      \"rows\": []\n";
  } else {
    out += "      \"rows\": [\n";
    for (uint64_t i = 0; i < in.rows; ++i) {
      const std::vector<double> row = row_values(in, i);
      // Happens when cols is 0 and neither vector is given; each such row still gets its own [],
      // so the row count survives.
      if (row.empty()) {
        out += "        []";
      } else {
        out += "        [\n";
        for (size_t j = 0; j < row.size(); ++j) {
          indent(out, 5);
          append_json_number(out, row[j]);  // null for values JSON cannot hold
          out += j + 1 < row.size() ? ",\n" : "\n";
        }
        out += "        ]";
      }
      out += i + 1 < in.rows ? ",\n" : "\n";
    }
    out += "      ]\n";
  }
  out += "    }\n  ]\n}";
  return out;
}

}  // namespace zq::ml::exports
