#include "bindings/commands/charts/time_labels.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq::charts {

namespace {

// One ISO 8601 text taken apart: [date][T]hh[:mm[:ss[.fraction]]][offset].
struct TimeParts {
  std::string_view date;      // as written (NumPy writes years past 9999 and before 1)
  bool has_time = false;
  std::string_view hour = "00", minute = "00", second = "00";
  std::string_view fraction;  // without trailing zeros
  std::string_view offset;    // "+02:00", "Z" or empty
};

bool digit(char c) { return c >= '0' && c <= '9'; }

bool two_digits(std::string_view s) { return s.size() == 2 && digit(s[0]) && digit(s[1]); }

bool all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), digit); }

// hh[:mm[:ss[.fraction]]] then an offset (+hh:mm[:ss[.ffffff]], -..., Z).
bool read_time(std::string_view s, TimeParts& t) {
  const size_t offset_at = s.find_first_of("+-Z");
  if (offset_at != std::string_view::npos) {
    t.offset = s.substr(offset_at);
    s = s.substr(0, offset_at);
    if (t.offset != "Z" && (t.offset.size() < 6 || !two_digits(t.offset.substr(1, 2)) || t.offset[3] != ':'))
      return false;
  }
  t.has_time = true;
  std::string_view* fields[] = {&t.hour, &t.minute, &t.second};
  for (size_t f = 0; f < 3; ++f) {
    const size_t end = std::min(s.find_first_of(":."), s.size());
    if (!two_digits(s.substr(0, end))) return false;
    *fields[f] = s.substr(0, 2);
    s.remove_prefix(2);
    if (s.empty()) return true;
    if (s[0] == '.') {
      if (f != 2) return false;
      std::string_view fraction = s.substr(1);
      if (fraction.empty() || !all_digits(fraction)) return false;
      while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
      t.fraction = fraction;
      return true;
    }
    if (f == 2) return false;
    s.remove_prefix(1);  // ':'
  }
  return false;
}

std::optional<TimeParts> read_parts(std::string_view s) {
  TimeParts t;
  const size_t sep = s.find('T');
  if (sep == std::string_view::npos) {
    if (s.find(':') == std::string_view::npos) {  // a date (or a month, a year) alone
      if (s.empty() || s.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
      t.date = s;
      return t;
    }
    if (!read_time(s, t)) return std::nullopt;  // a time of day alone
    return t;
  }
  t.date = s.substr(0, sep);
  if (t.date.empty() || !read_time(s.substr(sep + 1), t)) return std::nullopt;
  return t;
}

bool at_midnight(const TimeParts& t) {
  return t.hour == "00" && t.minute == "00" && t.second == "00" && t.fraction.empty();
}

enum class Level { Date, Minute, Second, Fraction };

struct AxisForm {
  Level level = Level::Date;
  size_t fraction_digits = 0;
};

// The shortest form that shows every timestamp of the axis whole.
AxisForm axis_form(const std::vector<std::optional<TimeParts>>& parts) {
  AxisForm form;
  bool all_midnight = true, any_second = false;
  // Midnights by date, with the offset seen first: two of one date that
  // differ only by their offsets need their times and offsets.
  std::unordered_map<std::string_view, std::string_view> midnight_offsets;
  for (const std::optional<TimeParts>& p : parts) {
    if (!p || !p->has_time) continue;
    if (p->date.empty() || !at_midnight(*p)) {
      all_midnight = false;
    } else {
      auto [it, added] = midnight_offsets.try_emplace(p->date, p->offset);
      if (!added && it->second != p->offset) all_midnight = false;
    }
    any_second = any_second || p->second != "00";
    form.fraction_digits = std::max(form.fraction_digits, p->fraction.size());
  }
  if (all_midnight) return form;
  form.level = form.fraction_digits > 0 ? Level::Fraction : any_second ? Level::Second : Level::Minute;
  return form;
}

std::string written(const TimeParts& p, const AxisForm& form) {
  if (!p.has_time || form.level == Level::Date) return std::string(p.date);
  std::string out(p.date);
  if (!p.date.empty()) out.push_back('T');
  out.append(p.hour).append(":").append(p.minute);
  if (form.level != Level::Minute) out.append(":").append(p.second);
  if (form.level == Level::Fraction) {
    out.append(".").append(p.fraction);
    out.append(form.fraction_digits - p.fraction.size(), '0');
  }
  out.append(p.offset);
  return out;
}

}  // namespace

void write_time_labels_in_axis_form(std::span<std::string> labels) {
  std::vector<std::optional<TimeParts>> parts;
  parts.reserve(labels.size());
  for (const std::string& l : labels) parts.push_back(read_parts(l));
  const AxisForm form = axis_form(parts);
  // Written apart first: the parts are views into the texts they replace.
  std::vector<std::string> out(labels.size());
  for (size_t i = 0; i < labels.size(); ++i)
    if (parts[i]) out[i] = written(*parts[i], form);
  for (size_t i = 0; i < labels.size(); ++i)
    if (parts[i]) labels[i] = std::move(out[i]);
}

}  // namespace zq::charts
