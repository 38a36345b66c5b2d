// Text written into inline page scripts: string literals that no caller text
// can break out of, and the number forms the page blocks use.
#pragma once
#include <string>
#include <string_view>

namespace zq::lib {

// A double-quoted script string literal. Quote, backslash and control
// characters are escaped; "<", CR, U+2028 and U+2029 are written as escapes
// too, so the literal can never end the surrounding <script> element.
std::string js_string_literal(std::string_view text);
void append_js_string_literal(std::string& out, std::string_view text);
// The same rule for the inside of a single-quoted literal (quotes not added).
void append_js_single_quoted_body(std::string& out, std::string_view text);

// Exactly four decimals ("0.3000"); "NaN" for NaN.
std::string fixed4_text(double v);

// Whether `text` reads in full as a decimal floating-point number (sign,
// digits, fraction, exponent, or the words for infinity and not-a-number).
bool read_decimal(std::string_view text, double& out);

}  // namespace zq::lib
