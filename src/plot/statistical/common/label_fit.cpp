#include "plot/statistical/common/label_fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text/unicode.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

namespace {

constexpr double kSin45 = 0.70710678118654752;
// Neighbouring texts keep this share of the font size apart.
constexpr double kGap = 0.3;
// Slanted lines of text this many font sizes apart (measured across them)
// do not touch: cap height plus a little air.
constexpr double kLineAcross = 1.15;
// Horizontal texts are preferred while they show this many average
// characters; below it slanted texts (which show more) are used.
constexpr double kReadableChars = 10.0;
constexpr double kAverageChar = 0.55;
// How far a text's box rises above its baseline, in font sizes.
constexpr double kAscent = 1.0;
// Drawn texts may run this much wider than the estimate (long Latin
// texts in a browser's Arial); slanted ones near the left edge allow it.
constexpr double kEstimateSlack = 1.08;
// Thinned level texts are shortened to this many average characters.
constexpr double kLevelChars = 16.0;

// Fitted labels are weighed as the face draws them (text_width_drawn), so
// that labels kept apart and inside by the fit stay so on the page.
double width_of(std::string_view s, double font_size) { return text_width_drawn(s, font_size); }

// The width of a label as the family's cut draws it: an ellipsis after a cut.
double cut_width(std::string_view label, size_t byte_cut, double font_size) {
  const std::string_view shown = cut_to_bytes(label, byte_cut);
  const double w = width_of(shown, font_size);
  return shown.size() < label.size() ? w + width_of(kEllipsis, font_size) : w;
}

bool kept_below(LabelList labels, const LabelFitRequest& q) {
  double previous = 0.0;
  for (size_t i = 0; i < labels.size(); ++i) {
    const double w = cut_width(labels[i], q.byte_cut, q.font_size);
    if (i == 0 && w / 2 > q.left_room) return false;
    if (i > 0 && (previous + w) / 2 > q.pitch) return false;
    previous = w;
  }
  return (labels.empty() || previous / 2 <= q.right_room) && cut_keeps_labels_apart(labels, q.byte_cut);
}

// The same for a family that anchors a label at the picture's edge where it
// would cross it (centred_anchor): such a label reaches its whole width,
// not half of it, toward its neighbour, and must clear it so.
bool kept_below_edge_anchored(LabelList labels, const LabelFitRequest& q) {
  const double lo = -q.left_room;
  const double hi = static_cast<double>(labels.size() > 0 ? labels.size() - 1 : 0) * q.pitch + q.right_room;
  double previous_right = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < labels.size(); ++i) {
    const double w = cut_width(labels[i], q.byte_cut, q.font_size), at = static_cast<double>(i) * q.pitch;
    double left = at - w / 2, right = at + w / 2;
    if (right > hi) left = at - w, right = at;
    else if (left < lo) left = at, right = at + w;
    if (left < previous_right) return false;
    previous_right = right;
  }
  return cut_keeps_labels_apart(labels, q.byte_cut);
}

// Also notes the widest label when none is cut (then it is what
// widest_drawn measures for the kept fit), else -1.
bool kept_left(LabelList labels, const LabelFitRequest& q, double& widest_whole) {
  widest_whole = -1.0;
  if (labels.size() > 1 && q.pitch < q.font_size) return false;
  double widest = 0.0;
  bool any_cut = false;
  for (size_t i = 0; i < labels.size(); ++i) {
    const bool cut = labels[i].size() > q.byte_cut;
    const double w = cut ? cut_width(labels[i], q.byte_cut, q.font_size) : width_of(labels[i], q.font_size);
    if (w > q.room) return false;
    any_cut = any_cut || cut;
    widest = std::max(widest, w);
  }
  if (!any_cut) widest_whole = widest;
  return any_cut ? cut_keeps_labels_apart(labels, q.byte_cut) : true;
}

size_t every_for(double need, double pitch) {
  if (!(pitch > 0)) return SIZE_MAX;
  const double k = std::ceil(need / pitch - 1e-9);
  return k >= 1e18 ? SIZE_MAX : std::max<size_t>(1, static_cast<size_t>(k));
}

// The widest of the labels that a fit draws, each within its own limit.
double widest_drawn(LabelList labels, const LabelFit& f) {
  double m = 0.0;
  for (size_t i = 0; i < labels.size(); i += f.every)
    m = std::max(m, std::min(width_of(labels[i], f.font_size), f.width_limit(i)));
  return m;
}

// Whether every `every`-th label, shortened to limit(i) px by shorten(i),
// still tells apart every two whose whole texts differ.
template <class Limit, class Shorten>
bool shortened_apart(LabelList labels, size_t every, double font_size, Limit limit, Shorten shorten) {
  bool any_cut = false;
  for (size_t i = 0; i < labels.size() && !any_cut; i += every) any_cut = width_of(labels[i], font_size) > limit(i);
  if (!any_cut) return true;
  std::unordered_map<std::string, std::string_view> seen;
  for (size_t i = 0; i < labels.size(); i += every) {
    const std::string_view l = labels[i];
    auto [it, added] = seen.try_emplace(shorten(i, l), l);
    if (!added && it->second != l) return false;
  }
  return true;
}

// Whether the labels a fit draws, shortened as it shortens them, still
// tell them apart.
bool drawn_apart(LabelList labels, const LabelFit& f) {
  return shortened_apart(labels, f.every, f.font_size, [&](size_t i) { return f.width_limit(i); },
                         [&](size_t i, std::string_view l) { return f.shown(i, l); });
}

// Cuts the fit's labels at their ends, or keeps their ends where their
// starts read alike; whether the drawn labels then keep apart.
bool settle_cut(LabelList labels, LabelFit& f) {
  f.keep_end = false;
  if (drawn_apart(labels, f)) return true;
  f.keep_end = true;
  if (drawn_apart(labels, f)) return true;
  f.keep_end = false;
  return false;
}

inline void put_coord(MarkWriter& w, double v, Coord form) {
  if (form == Coord::Int) w.i32(sat_i32(v));
  else w.fixed2(v);
}

inline char* put_coord(char* p, double v, Coord form) {
  return form == Coord::Int ? put_int(p, sat_i32(v)) : put_fixed2(p, v);
}

}  // namespace

bool cut_keeps_labels_apart(LabelList labels, size_t byte_cut) {
  bool any_cut = false;
  for (size_t i = 0; i < labels.size(); ++i)
    if (labels[i].size() > byte_cut) {
      any_cut = true;
      break;
    }
  if (!any_cut) return true;
  std::unordered_map<std::string_view, std::string_view> seen;
  seen.reserve(labels.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string_view l = labels[i];
    auto [it, added] = seen.try_emplace(cut_to_bytes(l, byte_cut), l);
    if (!added && it->second != l) return false;
  }
  return true;
}

LabelFitRequest labels_below(size_t count, double first_anchor, double pitch, double picture_width, double room,
                             double font_size) {
  LabelFitRequest q;
  q.placement = LabelPlacement::Below;
  q.pitch = pitch;
  q.font_size = font_size;
  q.room = room;
  q.left_room = first_anchor;
  q.right_room = picture_width - (first_anchor + (static_cast<double>(count) - 1) * pitch);
  return q;
}

namespace {

// A text's width and a character's, by the estimate or as drawn.
struct Measure {
  double (*text)(std::string_view, double);
  double (*character)(char32_t);
};
constexpr Measure kEstimated{text_width_estimate, char_width_units};
constexpr Measure kDrawn{text_width_drawn, char_width_drawn};

std::string shorten_start(std::string_view text, double max_width, double font_size, const Measure& m) {
  if (m.text(text, font_size) <= max_width) return std::string(text);
  const double budget = max_width - m.text(kEllipsis, font_size);
  double used = 0.0;
  size_t end = 0, pos = 0;
  // Whole characters only; a combining mark (no width) stays with its base.
  while (pos < text.size()) {
    const double w = m.character(text::next_scalar(text, pos)) * font_size;
    if (used + w > budget) break;
    used += w;
    end = pos;
  }
  // Back to the grapheme the last whole character belongs to.
  std::string_view kept = text.substr(0, text::grapheme_cut(text, end));
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  std::string out(kept);
  append_ellipsis(out, kept);
  return out;
}

std::string shorten_end(std::string_view text, double max_width, double font_size, const Measure& m) {
  if (m.text(text, font_size) <= max_width) return std::string(text);
  const double budget = max_width - m.text(kEllipsis, font_size);
  // The widths of the characters, last first, until the budget is spent.
  std::vector<std::pair<size_t, double>> starts;  // byte offset, width
  for (size_t pos = 0; pos < text.size();) {
    const size_t at = pos;
    starts.emplace_back(at, m.character(text::next_scalar(text, pos)) * font_size);
  }
  double used = 0.0;
  size_t begin = text.size();
  for (size_t k = starts.size(); k-- > 0;) {
    if (used + starts[k].second > budget) break;
    used += starts[k].second;
    begin = starts[k].first;
  }
  // On to the next grapheme that starts at or after the first whole character.
  size_t k = 0;
  while (k < starts.size() && starts[k].first < begin) ++k;
  while (k < starts.size() && text::grapheme_cut(text, starts[k].first) != starts[k].first) ++k;
  std::string_view kept = text.substr(k < starts.size() ? starts[k].first : text.size());
  while (!kept.empty() && kept.front() == ' ') kept.remove_prefix(1);
  std::string out(kEllipsis);
  out.append(kept);
  return out;
}

}  // namespace

double LabelFit::width_limit(size_t i) const {
  double limit = max_width;
  if (placement == LabelPlacement::Below && !kept) {
    const double x = left_room + static_cast<double>(i) * pitch;
    if (rotated) {
      // The slanted text's far end, its box's top included, right of the edge.
      limit = std::min(limit, (x / kSin45 - kAscent * font_size) / kEstimateSlack);
    } else {
      // An end label the family anchors at its point may take the inner
      // half of its slot.
      const auto end_limit = [&](double room) { return edge_anchoring ? std::max(2 * room, limit / 2) : 2 * room; };
      if (i == 0) limit = std::min(limit, end_limit(left_room));
      if (i + 1 == count) limit = std::min(limit, end_limit(right_room));
    }
  }
  return std::max(limit, 0.0);
}

std::string LabelFit::shortened(std::string_view label, double limit) const {
  if (!keep_end || text_width_drawn(label, font_size) <= limit) return shorten_start(label, limit, font_size, kDrawn);
  return shorten_end(label, limit, font_size, kDrawn);
}

LabelFit fit_labels(LabelList labels, const LabelFitRequest& q) {
  LabelFit f;
  f.font_size = q.font_size;
  f.pitch = q.pitch;
  f.left_room = q.left_room;
  f.right_room = q.right_room;
  f.count = labels.size();
  f.byte_cut = q.byte_cut;
  f.placement = q.placement;
  f.edge_anchoring = q.edge_anchoring;
  const double fs = q.font_size;
  if (q.placement == LabelPlacement::Left) {
    double widest_whole;
    if (kept_left(labels, q, widest_whole)) {
      f.used_room = widest_whole >= 0 ? widest_whole : widest_drawn(labels, f);
      return f;
    }
    f.kept = false;
    f.every = labels.size() > 1 ? every_for(fs, q.pitch) : 1;
    f.max_width = q.room;
    f.used_room = widest_drawn(labels, f);
    settle_cut(labels, f);
    return f;
  }
  if (q.edge_anchoring ? kept_below_edge_anchored(labels, q) : kept_below(labels, q)) {
    f.used_room = fs;
    return f;
  }
  f.kept = false;
  // Whole texts side by side, when only the family's cut stood in the way.
  LabelFitRequest whole = q;
  whole.byte_cut = std::numeric_limits<size_t>::max();
  whole.pitch = q.pitch - kGap * fs;
  if (kept_below(labels, whole)) {
    f.used_room = fs;
    return f;
  }
  const double flat = q.pitch - kGap * fs;
  const double slanted = (q.room - 0.8 * fs) / kSin45;
  const double readable = kReadableChars * kAverageChar * fs;
  const double least = 3 * kAverageChar * fs;
  const bool can_slant = slanted >= least;
  const size_t every_slanted = every_for(kLineAcross * fs / kSin45, q.pitch);
  auto slant = [&] {
    LabelFit g = f;
    g.rotated = true;
    g.every = every_slanted;
    g.max_width = slanted;
    g.used_room = widest_drawn(labels, g) * kSin45 + 0.8 * fs;
    return g;
  };
  // Every k-th label level, each within k slots (`alone` wide where only
  // the first is drawn).
  auto level = [&](size_t every, double alone) {
    LabelFit g = f;
    g.every = every;
    g.max_width = every == SIZE_MAX ? alone : static_cast<double>(every) * q.pitch - kGap * fs;
    g.used_room = fs;
    return g;
  };
  double widest = 0.0;
  for (size_t i = 0; i < labels.size(); i += every_slanted)
    widest = std::max(widest, width_of(labels[i], fs));
  // What may be drawn, the preferred first: level texts while they show a
  // readable part and slanted ones would not show much more; slanted texts
  // every label (or every few) otherwise; every k-th label level, whole up
  // to a readable length, against every k-th slanted, level texts winning
  // while they show most of what slanted ones would.
  std::vector<LabelFit> choices;
  const double level_width = std::min(widest, kLevelChars * kAverageChar * fs);
  const size_t every_level = every_for(level_width + kGap * fs, q.pitch);
  const bool thinned_level_first = !can_slant || static_cast<double>(every_level) <= 1.5 * static_cast<double>(every_slanted);
  if (flat >= readable) {
    const bool slant_first = can_slant && every_slanted == 1 && std::min(widest, slanted) >= 1.5 * flat;
    if (slant_first) choices.push_back(slant());
    choices.push_back(level(1, flat));
    if (!slant_first && can_slant) choices.push_back(slant());
  } else if (thinned_level_first) {
    choices.push_back(level(every_level, level_width));
    if (can_slant) choices.push_back(slant());
  } else {
    choices.push_back(slant());
    choices.push_back(level(every_level, level_width));
  }
  // The first that keeps every drawn label apart, else as few as draw each
  // label whole (which always do), else the first.
  for (LabelFit& c : choices)
    if (settle_cut(labels, c)) return c;
  double widest_of_all = 0.0;
  for (size_t i = 0; i < labels.size(); ++i) widest_of_all = std::max(widest_of_all, width_of(labels[i], fs));
  LabelFit thinned = level(every_for(widest_of_all + kGap * fs, q.pitch), widest_of_all);
  if (settle_cut(labels, thinned)) return thinned;
  return choices.front();
}

std::string shorten_to_width(std::string_view text, double max_width, double font_size) {
  return shorten_start(text, max_width, font_size, kEstimated);
}

OwnWidthCut cut_within_own_widths(LabelList labels, std::span<const double> widths, double font_size) {
  const auto limit = [&](size_t i) { return i < widths.size() ? widths[i] : INFINITY; };
  for (const bool keep_end : {false, true}) {
    LabelFit cut;
    cut.font_size = font_size;
    cut.keep_end = keep_end;
    if (shortened_apart(labels, 1, font_size, limit,
                        [&](size_t i, std::string_view l) { return cut.shortened(l, limit(i)); }))
      return {true, keep_end};
  }
  return {false, false};
}

std::string shorten_keeping_end(std::string_view text, double max_width, double font_size) {
  return shorten_end(text, max_width, font_size, kEstimated);
}

std::string cut_with_ellipsis(std::string_view label, size_t byte_cut) {
  if (label.size() <= byte_cut) return std::string(label);
  std::string_view kept = cut_to_bytes(label, byte_cut);
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  std::string out(kept);
  append_ellipsis(out, kept);
  return out;
}

void append_ellipsis(std::string& out, std::string_view kept) {
  // After right-to-left text the mark keeps the ellipsis at the text's end
  // as read (its left), not beside its first letter.
  if (text::ends_right_to_left(kept)) out.append("\xE2\x80\x8F");  // U+200F
  out.append(kEllipsis);
}

bool append_cut_label(std::string& out, std::string_view label, size_t byte_cut, std::string_view after) {
  const std::string_view shown = cut_to_bytes(label, byte_cut);
  const bool cut = shown.size() < label.size();
  std::string_view kept = shown;
  if (cut)
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  append_xml_escaped(out, kept);
  if (cut) append_ellipsis(out, kept);
  out.append(after);
  if (cut) {
    out.append("<title>");
    append_xml_escaped(out, label);
    out.append("</title>");
  }
  return cut;
}

MarkWriter& write_shown_text(MarkWriter& w, std::string_view text) {
  if (text.starts_with(kEllipsis)) {  // a text whose end was kept
    w.lit("&#8230;");
    text.remove_prefix(kEllipsis.size());
  }
  if (!text.ends_with(kEllipsis)) return w.xml(text);
  text.remove_suffix(kEllipsis.size());
  return w.xml(text).lit("&#8230;");
}

void write_fitted_label(MarkWriter& w, const LabelFit& fit, size_t i, std::string_view label, const LabelAnchor& at,
                        std::string_view anchor, std::string_view style) {
  std::string shortened;
  std::string_view text = label;
  bool cut = false;
  if (fit.kept && label.size() > fit.byte_cut) {
    // The family's cut, as every shortened text: "…" and the whole in a <title>.
    shortened = cut_with_ellipsis(label, fit.byte_cut);
    text = shortened;
    cut = true;
  } else if (fit.kept) {
    // The family's own label, as it wrote it: in one piece where it fits
    // an element's room (escaping takes 6 bytes a byte at most).
    const std::string_view shown = label;
    const size_t room = 96 + anchor.size() + style.size() + 6 * shown.size();
    if (room <= MarkWriter::kElementRoom) {
      char* p = w.begin(room);
      p = put_lit(p, "<text x=\"");
      p = put_coord(p, at.x, at.x_form);
      p = put_lit(p, "\" y=\"");
      p = put_coord(p, at.y, at.y_form);
      p = put_lit(p, "\" text-anchor=\"");
      p = put_text(p, anchor);
      p = put_lit(p, "\" ");
      p = put_text(p, style);
      p = put_lit(p, ">");
      p = put_xml_escaped(p, shown);
      w.end(put_lit(p, "</text>"));
      return;
    }
    w.lit("<text x=\"");
    put_coord(w, at.x, at.x_form);
    w.lit("\" y=\"");
    put_coord(w, at.y, at.y_form);
    w.lit("\" text-anchor=\"");
    put_raw_text(w, anchor);
    w.lit("\" ");
    put_raw_text(w, style);
    w.lit(">").xml(label).lit("</text>");
    return;
  }
  const double limit = fit.kept ? std::numeric_limits<double>::infinity() : fit.width_limit(i);
  if (!cut && text_width_estimate(label, fit.font_size) > limit) {
    shortened = fit.shortened(label, limit);
    text = shortened;
    cut = true;
  }
  double x = at.x, y = at.y;
  if (fit.rotated) {
    x += 0.35 * fit.font_size;
    y -= 0.4 * fit.font_size;
  }
  w.lit("<text x=\"");
  put_coord(w, x, at.x_form);
  w.lit("\" y=\"");
  put_coord(w, y, at.y_form);
  w.lit("\" text-anchor=\"");
  put_raw_text(w, fit.rotated ? std::string_view("end") : anchor);
  if (fit.rotated) {
    w.lit("\" transform=\"rotate(-45,");
    put_coord(w, x, at.x_form);
    w.lit(",");
    put_coord(w, y, at.y_form);
    w.lit(")");
  }
  w.lit("\" ");
  put_raw_text(w, style);
  w.lit(">").xml(text);
  if (cut) w.lit("<title>").xml(label).lit("</title>");
  w.lit("</text>");
}

}  // namespace zq::plot
