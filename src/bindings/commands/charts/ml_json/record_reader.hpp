// Reading a command's own record: an object or an array of its fields, at
// most 128 levels deep, only whitespace after it. Any failure leaves the
// record at its defaults.
#pragma once

#include <string_view>

#include "bindings/commands/charts/ml_json/frame.hpp"
#include "core/text/json/typed.hpp"

namespace zq::charts::ml_json {

template <class T, class Fill>
T read_command_record(std::string_view text, const json::RecordSpec& spec, Fill&& fill) {
  try {
    T value{};
    json::Reader r(text, kCommandDepth);
    json::read_record(r, spec, [&](size_t idx, json::Reader& rr) {
      if (rr.peek_null()) {
        rr.read_null();
        return;
      }
      fill(value, idx, rr);
    });
    r.finish();
    return value;
  } catch (const json::Error&) {
    return T{};
  }
}

}  // namespace zq::charts::ml_json
