// The pages this process handed out from builders' charts, each with the
// drawing it was made from, so that a copy, an unpickled chart or a Chart
// made from the page text is the same chart: its methods draw it again as
// they would on the original. Only the pages someone asked for as text
// (`html`, `str`, the pickle state) are kept, and only while a Chart holds
// their drawing. Called with the interpreter lock held.
#pragma once
#include <memory>
#include <string_view>

namespace zq::lib {

struct ChartDrawing;

// Where a page came from: the drawing it was made from, or the mark of a
// page whose scripts change its drawing at load (no drawing kept).
struct PageOrigin {
  std::shared_ptr<const ChartDrawing> drawing;
  std::shared_ptr<const void> drawn_at_load;
};

// Remembers `page` as made from `origin` (nothing for an empty origin).
void remember_page(std::string_view page, const PageOrigin& origin);
// The origin of a page remembered and still held; empty for any other page.
PageOrigin origin_of_page(std::string_view page);

}  // namespace zq::lib
