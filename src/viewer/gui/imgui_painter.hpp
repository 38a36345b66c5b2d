// The painters' drawing surface over a Dear ImGui draw list.
#pragma once
#include <imgui.h>

#include "viewer/painter.hpp"

namespace zq::viewer::gui {

// Channels are in red, green, blue, alpha order; polygon relies on index 3 being alpha.
inline ImU32 to_imgui(Rgba c) { return IM_COL32(c[0], c[1], c[2], c[3]); }

// Holds only a borrowed draw list, so it is cheap to create but must not be used after that list
// is gone.
class ImGuiPainter final : public Painter {
 public:
  explicit ImGuiPainter(ImDrawList* list) : list_(list) {}
  void circle_filled(Point centre, float radius, Rgba fill) override;
  void line(Point a, Point b, float width, Rgba colour) override;
  void rect_filled(Point min, Point max, Rgba fill) override;
  void rect_stroke(Point min, Point max, float width, Rgba colour) override;
  void text(Point at, TextAnchor anchor, std::string_view text, float size, Rgba colour) override;
  void text_monospace(Point at, TextAnchor anchor, std::string_view text, float size, Rgba colour) override;
  void circle_stroke(Point centre, float radius, float width, Rgba colour) override;
  void polygon(std::span<const Point> ring, std::span<const uint32_t> triangles, Rgba fill, float outline_width,
               Rgba outline) override;
  // Commands added directly to this list are layered with the painter's own in call order.
  ImDrawList* list() const { return list_; }

 private:
  // Shared by text and text_monospace, which differ only in the font they pass.
  void text_in(ImFont* font, Point at, TextAnchor anchor, std::string_view text, float size, Rgba colour);
  ImDrawList* list_;
};

}  // namespace zq::viewer::gui
