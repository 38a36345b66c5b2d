// Category labels that stay readable however many and however long: each
// label is measured with the shared text extent, and when the labels as a
// family writes them would overlap, leave the picture, or read alike once
// the family's byte cut has shortened them, they are thinned
// (every k-th drawn), rotated by -45 degrees (anchored at their end) or
// shortened with an ellipsis; a shortened label keeps its whole text in a
// <title> child, and the marks keep theirs in data-lbl / the hover card.
//
//   // Centred under vertical bars: n labels, the first at first_x, each
//   // `slot` px further, in a W px picture, at most 0.45 H below the axis.
//   LabelFitRequest q = labels_below(n, first_x, slot, W, 0.45 * H, 9);
//   q.byte_cut = 12;                       // the family's own cut
//   const LabelFit fit = fit_labels(labels, q);
//   // bottom margin: M = std::max(M, fit.used_room + ...) when !fit.kept
//   for (i ...) if (fit.draws(i))
//     write_fitted_label(w, fit, i, labels[i], {x, y}, "middle", kStyle);   // kept: the old bytes
//   // Down the left of horizontal bars: placement Left, pitch = row
//   // height, room = the margin; when !fit.kept widen the margin to
//   // fit.used_room (up to a third of the picture) and fit again.
//
// The labels given are the ones drawn, in drawing order (a LabelList
// reads them through the family's sort without copying).
//
// A fit never lets two different labels read alike: where shortening them
// from the end would (timestamps of one day: "2024-03-31T0…" for every
// hour), their ends are kept instead ("…31T02:00") where those tell them
// apart, else fewer are drawn, each whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

// The ellipsis that ends (or starts) every shortened text.
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

enum class LabelPlacement : uint8_t {
  Below,  // centred on anchors along a horizontal axis, each `pitch` px apart
  Left,   // end-anchored on rows down a vertical axis, each `pitch` px apart
};

struct LabelFitRequest {
  LabelPlacement placement = LabelPlacement::Below;
  double pitch = 0.0;
  double font_size = 9.0;
  size_t byte_cut = std::numeric_limits<size_t>::max();  // the family's cut; none by default
  // Below: the most room below the anchor line that rotated labels may
  // take; Left: the width left of the anchor (to the picture's edge).
  double room = std::numeric_limits<double>::infinity();
  // Below: px from the first anchor to the picture's left edge and from the
  // last anchor to its right edge.
  double left_room = std::numeric_limits<double>::infinity();
  double right_room = std::numeric_limits<double>::infinity();
  // Below: the family anchors its own labels at the picture's edges (start
  // or end) where they would cross them, so its labels fit whatever their
  // end rooms; fitted level labels are held to them, or (anchored at their
  // point by the family, centred_anchor) to the inner half of their slot.
  bool edge_anchoring = false;
};

// A request for `count` labels centred below a horizontal axis, the first
// at `first_anchor` px from the picture's left edge and each next `pitch`
// further, in a picture `picture_width` wide, `room` px below the axis
// for slanted ones.
LabelFitRequest labels_below(size_t count, double first_anchor, double pitch, double picture_width, double room,
                             double font_size = 9.0);

struct LabelFit {
  bool kept = true;         // the family's own labels fit: nothing changes
  size_t every = 1;         // label i is drawn when i % every == 0
  bool rotated = false;     // -45 degrees about the anchor, text-anchor "end"
  double max_width = std::numeric_limits<double>::infinity();  // longer texts end in "…"
  double font_size = 9.0;
  double pitch = 0.0;
  double left_room = std::numeric_limits<double>::infinity();
  double right_room = std::numeric_limits<double>::infinity();
  size_t count = 0;
  size_t byte_cut = std::numeric_limits<size_t>::max();
  LabelPlacement placement = LabelPlacement::Below;
  bool edge_anchoring = false;
  // Shortened texts keep their end ("…T02:00+01:00"): their starts read alike.
  bool keep_end = false;
  // Below: the px the drawn labels reach below their anchor line (rotated
  // ones take more than one line); Left: their widest text.
  double used_room = 0.0;

  bool draws(size_t i) const { return i % every == 0; }
  // The widest text label i may take (rotated labels near the left edge and
  // centred ones at either end take less, so that they end inside the picture).
  double width_limit(size_t i) const;
  // `label` shortened to `limit` px as this fit shortens its labels (its
  // start or its end kept, "…" where cut); whole when it fits.
  std::string shortened(std::string_view label, double limit) const;
  // Label i as a fit that is not kept draws it (rotated or level).
  std::string shown(size_t i, std::string_view label) const { return shortened(label, width_limit(i)); }
};

// The labels as drawn: labels[order[i]] at place i (labels[i] without an order).
struct LabelList {
  std::span<const std::string> labels;
  std::span<const size_t> order;
  size_t size() const { return order.empty() ? labels.size() : order.size(); }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t i) const { return labels[order.empty() ? i : order[i]]; }
};

LabelFit fit_labels(LabelList labels, const LabelFitRequest& request);

// Whether no two different labels read the same once cut to `byte_cut`
// bytes (a family's own cut, which fit_labels keeps only then).
bool cut_keeps_labels_apart(LabelList labels, size_t byte_cut);
inline bool cut_keeps_labels_apart(std::span<const std::string> labels, size_t byte_cut) {
  return cut_keeps_labels_apart(LabelList{labels, {}}, byte_cut);
}
inline LabelFit fit_labels(std::span<const std::string> labels, const LabelFitRequest& request) {
  return fit_labels(LabelList{labels, {}}, request);
}

// How labels each shortened to its own width (label i to widths[i] px)
// tell apart: cut at their ends, else with their ends kept (where cut at
// their ends two would read alike); `apart` is false when neither tells
// every two apart.
struct OwnWidthCut {
  bool apart = true;
  bool keep_end = false;
};
OwnWidthCut cut_within_own_widths(LabelList labels, std::span<const double> widths, double font_size);
inline OwnWidthCut cut_within_own_widths(std::span<const std::string> labels, std::span<const double> widths,
                                         double font_size) {
  return cut_within_own_widths(LabelList{labels, {}}, widths, font_size);
}

// The text shortened to at most `max_width` px at `font_size`, ending in "…"
// when anything was cut; never splits a UTF-8 character. The whole text
// when it fits.
std::string shorten_to_width(std::string_view text, double max_width, double font_size);

// The same with the text's end kept: "…" and as much of its end as fits.
std::string shorten_keeping_end(std::string_view text, double max_width, double font_size);

// The label as a family's byte cut draws it: whole when it fits the cut,
// else cut at a grapheme boundary, trailing blanks dropped, then "…".
std::string cut_with_ellipsis(std::string_view label, size_t byte_cut);

// Appends "…" after a shortened text `kept` (with a right-to-left mark
// before it where `kept` ends in right-to-left text).
void append_ellipsis(std::string& out, std::string_view kept);

// A text element's content for a label that a family cuts to `byte_cut`
// bytes: the cut, escaped, then "…" when anything was cut, then `after` as
// given (markup-free text of the family's own, such as " (12.50%)"), and
// the whole label in a <title> child when it was cut. Returns whether it cut.
bool append_cut_label(std::string& out, std::string_view label, size_t byte_cut, std::string_view after = {});

// The text as XML, a closing "…" written as the reference "&#8230;": a page
// of ASCII text stays ASCII (Python reads it as text several times faster).
MarkWriter& write_shown_text(MarkWriter& w, std::string_view text);

// How a label's anchor coordinates are written: integers or two decimals.
enum class Coord : uint8_t { Int, Fixed2 };

struct LabelAnchor {
  double x = 0.0;
  double y = 0.0;
  Coord x_form = Coord::Int;
  Coord y_form = Coord::Int;
};

// `<text x y text-anchor="{anchor}"[ transform="rotate(-45,x,y)"] {style}>`
// then label i as the fit draws it, its whole text in a <title> when it
// was shortened, and `</text>`. `anchor` is the family's own ("middle",
// "end"); rotated labels are end-anchored, their anchor moved from the
// family's baseline point a little up and right so that the slanted text
// hangs from the slot's centre. `style` is the rest of the family's
// attributes (its TextLook, class="..."), without '>'. With a kept
// fit the bytes are the family's: the label cut to byte_cut.
void write_fitted_label(MarkWriter& w, const LabelFit& fit, size_t i, std::string_view label,
                        const LabelAnchor& at, std::string_view anchor, std::string_view style);

}  // namespace zq::plot
