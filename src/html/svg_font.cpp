#include "html/svg_font.hpp"

namespace zq::html {

void push_font(std::string& out, const FontRole& f) {
  char buf[256];
  if (font_room(f) > sizeof buf) {
    // The pages' own stacks are far shorter; a user's face may not be.
    std::string big(font_room(f), '\0');
    big.resize(static_cast<size_t>(put_font(big.data(), f) - big.data()));
    out.append(big);
    return;
  }
  out.append(buf, static_cast<size_t>(put_font(buf, f) - buf));
}

}  // namespace zq::html
