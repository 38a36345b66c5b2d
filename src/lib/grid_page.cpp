#include "lib/grid_page.hpp"

#include <algorithm>

#include "lib/chart_blocks.hpp"
#include "lib/chart_page.hpp"

#include "html/escape.hpp"
#include "html/frame_script.hpp"
#include "html/grid_columns.hpp"
#include "html/page.hpp"
#include "html/page_height.hpp"
#include "html/page_names.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::lib {

namespace {
// The grid's default page colour ("#0a0f1c").
constexpr uint32_t kDefaultGridBackground = 0x0a0f1c;
// The body's padding, above and below the grid.
constexpr uint64_t kGridPadding = 16;
// The heading's line and its margin below.
constexpr uint64_t kHeadingLine = 28;
constexpr uint64_t kHeadingMargin = 16;
}  // namespace

std::optional<uint32_t> first_svg_height(std::string_view page) {
  constexpr std::string_view key = "height=\"";
  size_t from = 0;
  while (true) {
    size_t at = page.find(key, from);
    if (at == std::string_view::npos) return std::nullopt;
    size_t begin = at + key.size();
    size_t close = page.find('"', begin);
    uint32_t v = 0;
    if (close != std::string_view::npos && parse_u32_decimal(page.substr(begin, close - begin), v) && v >= 150 &&
        v <= 1600)
      return v;
    from = at + 1;
  }
}

uint32_t grid_cell_height(std::string_view page) {
  // A composed page (a grid in a grid) tells its own height.
  if (std::optional<uint32_t> declared = html::declared_page_height(page)) return *declared;
  return first_svg_height(page).value_or(480);
}

uint64_t grid_page_height(std::span<const std::string_view> pages, const GridLayout& layout) {
  const uint64_t cols = layout.cols == 0 ? 1 : layout.cols;
  // A negative gap is no CSS length: the grid then has none.
  const uint64_t gap = layout.gap > 0 ? static_cast<uint64_t>(layout.gap) : 0;
  uint64_t height = 2 * kGridPadding + (layout.title.empty() ? 0 : kHeadingLine + kHeadingMargin);
  uint64_t row = 0, in_row = 0, rows = 0;
  for (std::string_view page : pages) {
    row = std::max<uint64_t>(row, layout.cell_height ? *layout.cell_height : grid_cell_height(page));
    if (++in_row == cols) {
      height += row;
      ++rows;
      row = in_row = 0;
    }
  }
  if (in_row != 0) {
    height += row;
    ++rows;
  }
  if (rows > 1) height += gap * (rows - 1);
  return height;
}

std::string grid_page_frame(const GridLayout& layout, uint64_t page_height) {
  std::string out;
  out.reserve(1024 + layout.title.size() * 2);
  out +=
      "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><meta name=\"viewport\" "
      "content=\"width=device-width,initial-scale=1\">";
  html::append_page_height_meta(out, page_height);
  const std::string_view document_title = layout.title.empty() ? layout.document_title : layout.title;
  if (!document_title.empty()) html::append_document_title(out, document_title);
  out +=
      "<style>*{box-sizing:border-box}html,body{margin:0;padding:0;"
      "background:";
  out.append(layout.bg_color);
  out += ";font-family:system-ui,-apple-system,Arial,sans-serif}body{padding:16px}.zq-gtitle{color:";
  // The heading reads on the grid's own background; one the colour reader
  // does not know is taken for the default dark one.
  const uint32_t background =
      plot::css_colour(html::background_colour_word(layout.bg_color)).value_or(kDefaultGridBackground);
  plot::push_colour(out, plot::kTitleText.on(background));
  out +=
      ";font-size:22px;line-height:28px;font-weight:700;text-align:center;margin:0 0 16px;letter-spacing:-.01em;border:none}"
      ".zq-grid{display:grid;grid-template-columns:repeat(";
  out += std::to_string(layout.cols == 0 ? 1 : layout.cols);
  out += ",1fr);gap:";
  out += std::to_string(layout.gap);
  out +=
      "px}.zq-gc{border-radius:10px;overflow:hidden;background:#fff;box-shadow:0 4px 20px "
      "rgba(0,0,0,.5)}";
  out += html::narrow_column_rules(".zq-grid", layout.cols == 0 ? 1 : layout.cols, layout.gap, layout.min_cell_width);
  out += "</style></head><body>";
  if (!layout.title.empty()) {
    out += "<h1 class=\"zq-gtitle\">";
    plot::append_xml_escaped(out, layout.title);
    out += "</h1>";
  }
  out += "<div class=\"zq-grid\"></div></body></html>";
  return out;
}

std::string grid_cells(std::span<const std::string_view> pages, const GridLayout& layout) {
  size_t total = html::kFrameFitScript.size() + 20;
  for (std::string_view p : pages) total += p.size() + p.size() / 8 + 180;
  std::string out;
  out.reserve(total);
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string_view page = pages[i];
    uint32_t height = layout.cell_height ? *layout.cell_height : grid_cell_height(page);
    out += "<div class=\"zq-gc\"><iframe";
    html::append_frame_title(out, page, i);
    out += " srcdoc=\"";
    // A chart is drawn at its own fixed width; in a cell narrower than that
    // it scales down to the cell instead of being cut off.
    html::append_srcdoc_escaped(out, with_style(page, kResponsiveCss));
    out += "\" style=\"width:100%;height:";
    out += std::to_string(height);
    out += "px;border:none;display:block\" frameborder=\"0\" loading=\"lazy\"";
    // A chart narrower in its cell than its own width is also shorter there:
    // cells whose height came from their pages shrink to their charts.
    if (!layout.cell_height) out += " data-zq-fit";
    out += "></iframe></div>";
  }
  // The frames' script keeps the cells' text readable and fits the cells
  // marked to fit. (A script takes no place in the grid.)
  if (!pages.empty()) {
    out += "<script>";
    out.append(html::kFrameFitScript);
    out += "</script>";
  }
  return out;
}

std::string grid_fill(std::string_view frame, std::string_view cells) {
  constexpr std::string_view kOpen = "<div class=\"zq-grid\">";
  size_t at = frame.find(kOpen);
  if (at == std::string_view::npos) return std::string(frame);
  at += kOpen.size();
  std::string out;
  out.reserve(frame.size() + cells.size());
  out.append(frame.substr(0, at)).append(cells).append(frame.substr(at));
  return out;
}

GridLayout grid_frame_layout(std::span<const std::string_view> pages, const GridLayout& layout,
                             std::string& title_text) {
  GridLayout framed = layout;
  framed.min_cell_width = html::readable_cell_width(html::widest_chart(pages));
  if (layout.title.empty()) {
    title_text = html::composed_title(pages);
    framed.document_title = title_text;
  }
  return framed;
}

std::string grid_page_text(std::span<const std::string_view> pages, const GridLayout& layout) {
  std::string title;
  const GridLayout framed = grid_frame_layout(pages, layout, title);
  return grid_fill(grid_page_frame(framed, grid_page_height(pages, layout)), grid_cells(pages, layout));
}

}  // namespace zq::lib
