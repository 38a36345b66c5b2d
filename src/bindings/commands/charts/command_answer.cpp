/*
 * Builds the failure replies of the JSON commands, writing the message as a JSON string so that
 * quotes inside it do not end the value early.
 */
#include "bindings/commands/charts/command_answer.hpp"

#include "core/text/json/typed.hpp"
#include "core/text/json/writer.hpp"

namespace zq::charts {

std::string error_answer(std::string_view message) {
  std::string out = "{\"error\":";
  json::append_string(out, message);
  out += ",\"ok\":false}";
  return out;
}

std::string invalid_json_answer(const json::Error& e, const json::Reader& r) {
  return error_answer("invalid JSON: " + json::with_position(e, r).text());
}

}  // namespace zq::charts
