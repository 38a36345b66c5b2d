// Small text forms of the page blocks: single-quoted script text, the
// four-decimal ratio and the lenient decimal reader.
#pragma once
#include <string>
#include <string_view>

namespace zq::lib {

// The inside of a single-quoted script string literal (quotes not added):
// backslash, quote and control characters escaped, and "<", U+2028 and
// U+2029 written as escapes, so the text can never end the <script>.
void append_js_single_quoted_body(std::string& out, std::string_view text);

// Exactly four decimals ("0.3000"); "NaN" for NaN.
std::string fixed4_text(double v);

// Whether `text` reads in full as a decimal floating-point number (sign,
// digits, fraction, exponent, or the words for infinity and not-a-number).
bool read_decimal(std::string_view text, double& out);

}  // namespace zq::lib
