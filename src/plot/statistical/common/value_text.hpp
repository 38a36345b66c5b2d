// The one form of the value texts of a chart (labels beside marks, a mean,
// the ends of a colour bar): two decimals while every value reads truly in
// them (0, or 0.01 <= |v| and below 1e6 once rounded: the bytes the
// families always wrote), else for all of them the three significant digits
// of push_axis_number (1.23B, 45.6k, 2.5e-7), so that 1e9 does not read as
// ten digits and 1e-6 does not read as 0.00. A value that is not 0 never
// reads 0.00: where two decimals would write it so, it takes the three
// digits whatever the form.
//
//   const ValueTextForm form = value_text_form(values);
//   form.write(out, v);        // a value text
//   form.write_data(out, v);   // its data-v / data-y attribute
#pragma once
#include <cstddef>
#include <span>
#include <string>

namespace zq::plot {

// Whether two decimals read as the value itself (NaN and infinities, which
// no form writes better, count as read).
bool fixed2_reads(double v);

struct ValueTextForm {
  bool fixed2 = true;
  void write(std::string& out, double v) const;
  // The same into p, which has kRoom bytes; the end.
  static constexpr size_t kRoom = 64;
  char* put(char* p, double v) const;
  // The narrowest a text of this form can be at `font`: two decimals take
  // four characters at least, three significant digits three.
  double least_width(double font) const { return (fixed2 ? 4 : 3) * 0.55 * font; }
  // The attribute text: push_data_value's form, which reads back as the
  // value whatever the form of the value texts.
  void write_data(std::string& out, double v) const;
};

ValueTextForm value_text_form(std::span<const double> values);
// One value on its own in this form: two decimals where they read as the
// value, else three significant digits (2e-6, 1.23M, 1e18). The page script
// writes its numbers (cards, re-laid ticks, selection statistics) in the
// same form (src/html/scripts/number_values.js).
void push_value_text(std::string& out, double v);
// The same into p, which has room for 32 bytes (a card's value text, such
// as a data-kv- attribute, which the card shows as it stands); the end.
char* put_value_text(char* p, double v);
// The form of a series' data attributes: two decimals while its largest
// magnitude reads in them (0, or 0.01 up to 1e6), so that the values near 0
// of a series in ordinary units keep their two decimals; else the form that
// reads every value.
ValueTextForm series_text_form(std::span<const double> values);

}  // namespace zq::plot
