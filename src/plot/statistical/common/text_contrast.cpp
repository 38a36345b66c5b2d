#include "plot/statistical/common/text_contrast.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace zq::plot {

namespace {

// The linear light of each 8-bit sRGB channel value, worked out once: pages
// weigh a text colour against every tile or sector they draw.
const std::array<double, 256>& linear_channels() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (uint32_t c8 = 0; c8 < 256; ++c8) {
      const double c = c8 / 255.0;
      t[c8] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

double linear_channel(uint32_t c8) { return linear_channels()[c8 & 0xff]; }

}  // namespace

double relative_luminance(uint32_t rgb) {
  return 0.2126 * linear_channel(rgb >> 16 & 0xff) + 0.7152 * linear_channel(rgb >> 8 & 0xff) +
         0.0722 * linear_channel(rgb & 0xff);
}

double contrast_ratio(uint32_t a, uint32_t b) {
  const double la = relative_luminance(a), lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// The page being written on this thread: its background, and the inks of
// the few pairs it asks for over and over (0x1000000 is no colour). One
// thread-local record, reached once a call.
struct PageInks {
  struct Known {
    uint32_t background, light, dark, ink;
  };
  uint32_t background = kDefaultPageBackground;
  std::array<Known, 4> known{{{0x1000000, 0, 0, 0}, {0x1000000, 0, 0, 0}, {0x1000000, 0, 0, 0}, {0x1000000, 0, 0, 0}}};
  size_t next = 0;
};
thread_local PageInks page_inks;

}  // namespace

uint32_t page_background() { return page_inks.background; }

uint32_t page_ink(const TextPair& pair) {
  if (pair.light == pair.dark) return pair.light;  // a fixed colour reads as it is
  PageInks& p = page_inks;
  for (const PageInks::Known& k : p.known)
    if (k.background == p.background && k.light == pair.light && k.dark == pair.dark) return k.ink;
  const uint32_t ink = pair.on(p.background);
  p.known[p.next] = {p.background, pair.light, pair.dark, ink};
  p.next = (p.next + 1) % p.known.size();
  return ink;
}

PageBackgroundScope::PageBackgroundScope(uint32_t background) : saved_(page_inks.background) {
  page_inks.background = background;
}

PageBackgroundScope::~PageBackgroundScope() { page_inks.background = saved_; }

namespace {

uint32_t mix(uint32_t from, uint32_t to, double t) {
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const double a = from >> shift & 0xff, b = to >> shift & 0xff;
    const double v = std::clamp(a + (b - a) * t, 0.0, 255.0);
    out |= static_cast<uint32_t>(std::lround(v)) << shift;
  }
  return out;
}

// The least step from `preferred` toward `target` whose colour, as shown,
// reaches `min_ratio` on `background`; 2 where even `target` does not.
double least_step(uint32_t preferred, uint32_t target, uint32_t background, double opacity, double min_ratio) {
  auto reaches = [&](double t) {
    return contrast_ratio(blend_over(mix(preferred, target, t), opacity, background), background) >= min_ratio;
  };
  if (!reaches(1.0)) return 2.0;
  double lo = 0.0, hi = 1.0;
  for (int i = 0; i < 14; ++i) {
    const double mid = 0.5 * (lo + hi);
    (reaches(mid) ? hi : lo) = mid;
  }
  return hi;
}

}  // namespace

uint32_t blend_over(uint32_t ink, double opacity, uint32_t background) {
  if (!(opacity < 1.0)) return ink;
  return mix(background, ink, std::max(opacity, 0.0));
}

uint32_t data_ink(uint32_t preferred, uint32_t background, double opacity, double min_ratio) {
  preferred &= 0xffffff;
  background &= 0xffffff;
  if (contrast_ratio(blend_over(preferred, opacity, background), background) >= min_ratio) return preferred;
  const double to_black = least_step(preferred, 0x000000, background, opacity, min_ratio);
  const double to_white = least_step(preferred, 0xffffff, background, opacity, min_ratio);
  if (to_black > 1.0 && to_white > 1.0)  // too see-through for any ink: the one that shows most
    return contrast_ratio(blend_over(0, opacity, background), background) >=
                   contrast_ratio(blend_over(0xffffff, opacity, background), background)
               ? 0x000000
               : 0xffffff;
  return to_black <= to_white ? mix(preferred, 0x000000, to_black) : mix(preferred, 0xffffff, to_white);
}

uint32_t data_ink_over(uint32_t preferred, std::span<const uint32_t> backgrounds, double min_ratio) {
  auto worst = [&](uint32_t ink) {
    double w = 21.0;
    for (uint32_t b : backgrounds) w = std::min(w, contrast_ratio(ink, b & 0xffffff));
    return w;
  };
  preferred &= 0xffffff;
  if (backgrounds.empty() || worst(preferred) >= min_ratio) return preferred;
  uint32_t best = preferred;
  double best_worst = worst(preferred);
  int best_step = 33;  // of the colours that reach min_ratio, the least step
  for (uint32_t target : {0x000000u, 0xffffffu}) {
    for (int step = 1; step <= 32 && step < best_step; ++step) {
      const uint32_t c = mix(preferred, target, step / 32.0);
      const double w = worst(c);
      if (w >= min_ratio) {
        best = c, best_worst = w, best_step = step;
        break;
      }
      if (best_step > 32 && w > best_worst) best = c, best_worst = w;
    }
  }
  return best;
}

InkText ink_text(uint32_t rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  InkText t{};
  t.text[0] = '#';
  for (int i = 0; i < 6; ++i) t.text[1 + i] = kHex[rgb >> (20 - 4 * i) & 0xf];
  return t;
}

uint32_t text_colour_on(uint32_t background, uint32_t first, uint32_t second) {
  return contrast_ratio(first, background) >= contrast_ratio(second, background) ? first : second;
}

uint32_t text_colour_kept_on(uint32_t background, uint32_t kept, uint32_t other, double min_ratio) {
  return contrast_ratio(kept, background) >= min_ratio ? kept : text_colour_on(background, kept, other);
}

}  // namespace zq::plot
