/*
 * Edits a finished page as text, by replacing the first occurrence of fixed anchor strings. Style
 * blocks go in front of the head's end tag, which is written back each time so that a later edit
 * finds it again. Rotation also opens two divs behind the wrapper tag and closes them before the
 * selection overlay.
 */
#include "html/page_edits.hpp"

#include "html/page.hpp"

namespace zq::html {

std::string chart_page_set_background(std::string page, std::optional<std::string_view> colour) {
  return page_set_background(std::move(page), colour);
}

std::string page_apply_background_and_axes(std::string page, std::optional<std::string_view> background,
                                           bool show_x_axis, bool show_y_axis) {
  page = chart_page_set_background(std::move(page), background);
  if (!show_x_axis) replace_first(page, kAnchorHeadEnd, "<style>.zq-ax-x,.zq-xt,.zq-xl{display:none}</style></head>");
  if (!show_y_axis) replace_first(page, kAnchorHeadEnd, "<style>.zq-ax-y,.zq-yt,.zq-yl{display:none}</style></head>");
  return page;
}

std::string page_apply_rotation(std::string page, int32_t degrees) {
  if (degrees == 0) return page;
  auto [w, h] = svg_read_size(page);
  bool quarter = degrees == 90 || degrees == 270;
  // A quarter turn swaps the outer box's sides: a 900 x 480 picture turned by 90 takes 480 x 900.
  // The inner box keeps 900 x 480 and turns about the outer one's centre.
  int32_t W = quarter ? h : w, H = quarter ? w : h;
  // Negating the least i32 would overflow; 64 bits hold every negation.
  int64_t back = -static_cast<int64_t>(degrees);
  // Texts turn back by the same angle about their own centres, which keeps labels upright.
  std::string block = "<style>.zq-rot-wrap{display:inline-block;position:relative;width:";
  block += std::to_string(W) + "px;height:" + std::to_string(H) +
           "px;overflow:visible}.zq-rot-inner{position:absolute;top:50%;left:50%;width:" + std::to_string(w) +
           "px;height:" + std::to_string(h) + "px;transform:translate(-50%,-50%) rotate(" + std::to_string(degrees) +
           "deg);transform-origin:center center}.zq-rot-inner > svg{display:block}.zq-rot-inner svg "
           "text{transform-box:fill-box;transform-origin:center;transform:rotate(" +
           std::to_string(back) + "deg)}</style></head>";
  replace_first(page, kAnchorHeadEnd, block);
  // Overflow becomes visible so that the wrapper does not clip the turned picture.
  replace_first(page, kAnchorWrapperStyleTail,
                "border-radius:12px;overflow:visible;box-shadow:0 2px 8px rgba(0,0,0,.07),0 0 0 1px "
                "rgba(0,0,0,.04)\"><div class=\"zq-rot-wrap\"><div class=\"zq-rot-inner\">");
  replace_first(page, kAnchorSelectionOverlay, "</div></div><div class=\"zq-sel-ov\"");
  return page;
}

}  // namespace zq::html
