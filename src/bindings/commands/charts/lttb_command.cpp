/*
 * Reads a JSON record of two coordinate lists and a threshold and answers with the points to keep
 * as JSON text. Parsing, the length check and the finiteness check all come before any output, so
 * a refusal is a whole answer of its own. Both forms of the answer write their lists through
 * append_numbers.
 */
#include "bindings/commands/charts/lttb_command.hpp"

#include "bindings/commands/charts/command_answer.hpp"
#include "core/text/json/typed.hpp"
#include "core/text/json/writer.hpp"
#include "core/text/number_text.hpp"
#include "plot/default/lttb.hpp"

#include <vector>

namespace zq::charts {

namespace {

// The order matters: lttb_impl gets a key's position here as idx and picks the variable and the
// seen flag by it.
constexpr std::string_view kLttbKeys[] = {"x", "y", "threshold"};

// With picks null the whole of v is written; otherwise v is read at each picked index, so every
// index must be below v.size().
void append_numbers(std::string& out, const std::vector<double>& v, const std::vector<size_t>* picks) {
  out += '[';
  const size_t count = picks ? picks->size() : v.size();
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    json::append_number(out, v[picks ? (*picks)[i] : i]);
  }
  out += ']';
}

}  // namespace

std::string lttb_impl(std::string_view input) {
  std::vector<double> x, y;
  uint64_t threshold = 0;
  json::Reader r(input);
  try {
    bool seen[3] = {false, false, false};
    json::read_record(r, {"struct I", kLttbKeys, -1}, [&](size_t idx, json::Reader& rr) {
      seen[idx] = true;
      if (idx == 0) x = json::read_f64_list(rr);
      else if (idx == 1) y = json::read_f64_list(rr);
      else threshold = json::read_u64(rr);
    });
    for (size_t i = 0; i < 3; ++i)
      if (!seen[i]) throw json::Error(json::missing_field(kLttbKeys[i]));
    r.finish();
  } catch (const json::Error& e) {
    return invalid_json_answer(e, r);
  }
  if (x.size() != y.size()) return error_answer("x and y length mismatch");
  // Numbers read from JSON are finite; other callers get the same refusal.
  if (!all_finite(x.data(), x.size()) || !all_finite(y.data(), y.size()))
    return error_answer("x and y must hold finite numbers");
  const size_t n = x.size();
  std::string out;
  // Room for two lists at 24 bytes a number: 100 kept points ask for 64 + 2 * 24 * 100 = 4864
  // bytes.
  out.reserve(64 + 2 * 24 * (lttb_keeps_all(n, threshold) ? n : threshold));
  if (lttb_keeps_all(n, threshold)) {
    out += "{\"ok\":true,\"x\":";
    append_numbers(out, x, nullptr);
  } else {
    const std::vector<size_t> picks = lttb_select(x, y, threshold);
    // Only a thinned answer carries this member; 1000 points cut to 100 read "1000->100".
    out += "{\"ok\":true,\"reduction\":\"";
    text::append_uint(out, n);
    out += "->";
    text::append_uint(out, picks.size());
    out += "\",\"x\":";
    append_numbers(out, x, &picks);
    out += ",\"y\":";
    append_numbers(out, y, &picks);
    out += '}';
    return out;
  }
  out += ",\"y\":";
  append_numbers(out, y, nullptr);
  out += '}';
  return out;
}

}  // namespace zq::charts
