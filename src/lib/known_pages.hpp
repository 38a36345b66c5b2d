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

// Remembers `page` as drawn from `drawing`.
void remember_page(std::string_view page, const std::shared_ptr<const ChartDrawing>& drawing);
// The drawing of a page remembered and still held; none for any other page.
std::shared_ptr<const ChartDrawing> drawing_of_page(std::string_view page);

}  // namespace zq::lib
