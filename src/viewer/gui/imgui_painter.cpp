/*
 * Carries out Painter calls as Dear ImGui draw list commands, converting each colour with
 * to_imgui. Shapes go to the list almost directly, while both text methods choose a font and share
 * text_in for anchoring. Filled polygons bypass the list's own shape calls and write vertices and
 * indices by hand. Nothing reaches the screen here; the commands wait in the list in call order
 * until ImGui renders it.
 */
#include "viewer/gui/imgui_painter.hpp"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "viewer/gui/icons.hpp"

namespace zq::viewer::gui {

// Fixed at 12 segments, whereas circle_stroke passes 0 and lets ImGui choose the count from the
// radius.
void ImGuiPainter::circle_filled(Point c, float r, Rgba fill) { list_->AddCircleFilled({c.x, c.y}, r, to_imgui(fill), 12); }

void ImGuiPainter::circle_stroke(Point c, float r, float width, Rgba colour) {
  list_->AddCircle({c.x, c.y}, r, to_imgui(colour), 0, width);
}

void ImGuiPainter::line(Point a, Point b, float width, Rgba colour) {
  list_->AddLine({a.x, a.y}, {b.x, b.y}, to_imgui(colour), width);
}

void ImGuiPainter::rect_filled(Point a, Point b, Rgba fill) {
  // Sorts the corners, so callers may pass any two opposite ones.
  list_->AddRectFilled({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)},
                       to_imgui(fill));
}

void ImGuiPainter::rect_stroke(Point a, Point b, float width, Rgba colour) {
  list_->AddRect({a.x, a.y}, {b.x, b.y}, to_imgui(colour), 0.0f, 0, width);
}

void ImGuiPainter::text(Point at, TextAnchor anchor, std::string_view text, float size, Rgba colour) {
  text_in(ImGui::GetFont(), at, anchor, text, size, colour);
}

void ImGuiPainter::text_monospace(Point at, TextAnchor anchor, std::string_view text, float size, Rgba colour) {
  ImFont* mono = monospace_font();
  // monospace_font is null when load_fonts found no such face; the current font then stands in.
  text_in(mono != nullptr ? mono : ImGui::GetFont(), at, anchor, text, size, colour);
}

void ImGuiPainter::text_in(ImFont* font, Point at, TextAnchor anchor, std::string_view text, float size, Rgba colour) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // Measured without wrapping. The explicit end pointer matters because a string_view need not end
  // in a null byte.
  ImVec2 box = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
  ImVec2 pos{at.x, at.y};
  // The anchor says which point of the text box lies on at. A 40 by 14 box at (100, 50) starts at
  // (80, 43) for Center and at (60, 43) for RightCenter.
  switch (anchor) {
    case TextAnchor::LeftTop: break;
    case TextAnchor::CenterTop: pos.x -= box.x / 2; break;
    case TextAnchor::RightCenter: pos.x -= box.x; pos.y -= box.y / 2; break;
    case TextAnchor::LeftCenter: pos.y -= box.y / 2; break;
    case TextAnchor::Center: pos.x -= box.x / 2; pos.y -= box.y / 2; break;
    case TextAnchor::CenterBottom: pos.x -= box.x / 2; pos.y -= box.y; break;
  }
  list_->AddText(font, size, pos, to_imgui(colour), begin, end);
}

// The draw list fills only convex shapes itself, so the caller's triangles
// are written as raw vertices and indices (one batch, no seams).
void ImGuiPainter::polygon(std::span<const Point> ring, std::span<const uint32_t> triangles, Rgba fill,
                           float outline_width, Rgba outline) {
  if (ring.size() < 3) return;
  // Outlines of many short, sharply turning segments: without anti-aliasing
  // the draw list joins no miters, so no spikes stand out at hairpin turns.
  const ImDrawListFlags saved = list_->Flags;
  list_->Flags &= ~(ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedLinesUseTex);
  // Drops an incomplete last triangle: 7 indices become 6.
  size_t tri_count = triangles.size() / 3 * 3;
  // Vertex indices of one batch are 16-bit in the default build.
  if (fill[3] != 0 && tri_count > 0 && ring.size() < 65536) {
    ImU32 col = to_imgui(fill);
    // Points at a white texel of the font atlas, so the texture leaves the fill colour unchanged.
    ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // Reserves exactly as many indices and vertices as the two loops below write; the counts must
    // stay in step.
    list_->PrimReserve(static_cast<int>(tri_count), static_cast<int>(ring.size()));
    // Read after the reserve, which may start a new vertex offset and reset the index, and before
    // the writes, which advance it.
    auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    for (const Point& p : ring) list_->PrimWriteVtx({p.x, p.y}, uv, col);
    for (size_t i = 0; i < tri_count; ++i) {
      // An index outside the ring falls back to vertex 0, so the reserved count is still filled.
      uint32_t k = triangles[i] < ring.size() ? triangles[i] : 0;
      list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
    }
  }
  if (outline_width > 0 && outline[3] != 0) {
    // Keeps its capacity between calls, which saves an allocation for each outline.
    thread_local std::vector<ImVec2> pts;
    pts.clear();
    for (const Point& p : ring) pts.push_back({p.x, p.y});
    list_->AddPolyline(pts.data(), static_cast<int>(pts.size()), to_imgui(outline), ImDrawFlags_Closed, outline_width);
  }
  // The list is shared with other drawing, which expects its own line settings back.
  list_->Flags = saved;
}

}  // namespace zq::viewer::gui
