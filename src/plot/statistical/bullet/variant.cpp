#include <array>

#include "plot/statistical/bullet/options.hpp"
#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

constexpr std::array<WordEntry<BulletStyle>, 32> kWords{{
    {"basic", BulletStyle::Basic},         {"classic", BulletStyle::Basic},
    {"default", BulletStyle::Basic},       {"standard", BulletStyle::Basic},
    {"zones", BulletStyle::Stacked},       {"stacked", BulletStyle::Stacked},
    {"qualitative", BulletStyle::Stacked}, {"stacked_ranges", BulletStyle::Stacked},
    {"column", BulletStyle::Thermo},       {"thermo", BulletStyle::Thermo},
    {"vertical", BulletStyle::Thermo},     {"thermometer", BulletStyle::Thermo},
    {"rag", BulletStyle::Segmented},       {"traffic", BulletStyle::Segmented},
    {"segmented", BulletStyle::Segmented}, {"zones_color", BulletStyle::Segmented},
    {"clean", BulletStyle::Minimal},       {"naked", BulletStyle::Minimal},
    {"minimal", BulletStyle::Minimal},     {"sparkline", BulletStyle::Minimal},
    {"dot", BulletStyle::Dot},             {"pip", BulletStyle::Dot},
    {"point", BulletStyle::Dot},           {"marker", BulletStyle::Dot},
    {"bar", BulletStyle::Progress},        {"pill", BulletStyle::Progress},
    {"percent", BulletStyle::Progress},    {"progress", BulletStyle::Progress},
    {"vs", BulletStyle::Compare},          {"ghost", BulletStyle::Compare},
    {"prior", BulletStyle::Compare},       {"compare", BulletStyle::Compare},
}};

}  // namespace

BulletStyle bullet_parse_variant(std::string_view word) { return lookup_word(kWords, word, BulletStyle::Basic); }

std::string bullet_render_variant(const BulletOptions& o) {
  switch (o.variant) {
    case BulletStyle::Stacked: return render_bullet_stacked(o);
    case BulletStyle::Thermo: return render_bullet_thermo(o);
    case BulletStyle::Segmented: return render_bullet_segmented(o);
    case BulletStyle::Minimal: return render_bullet_minimal(o);
    case BulletStyle::Dot: return render_bullet_dot(o);
    case BulletStyle::Progress: return render_bullet_progress(o);
    case BulletStyle::Compare: return render_bullet_compare(o);
    case BulletStyle::Basic: break;
  }
  return render_bullet_basic(o);
}

}  // namespace zq::plot
