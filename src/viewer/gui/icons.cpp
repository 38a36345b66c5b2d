/*
 * Turns a leading emoji in a label into a small OpenGL texture and sets up the window's fonts.
 * icon_button and icon_label split the icon off the text, ask icon_texture for its picture and
 * fall back to plain text when there is none. icon_texture rasterises a glyph once and keeps the
 * result in a map shared by later calls until release_icons empties it. The symbol font, the
 * texture map and the monospace font pointer are function-local statics, created on first use.
 * Uploading and deleting textures need a current GL context.
 */
#include "viewer/gui/icons.hpp"

#include <GL/gl.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace zq::viewer::gui {
namespace {

constexpr const char* kTextFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr const char* kMonoFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
constexpr const char* kSymbolFonts[] = {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
                                        "/usr/share/fonts/truetype/ancient-scripts/Symbola.ttf",
                                        "/usr/share/fonts/truetype/symbola/Symbola.ttf"};
constexpr int kIconPixels = 32;

// Tests by opening for reading, so a file that exists but can't be read counts as missing.
bool file_exists(const char* path) { return std::ifstream(path).good(); }

// info points into bytes, so the two must live and move together.
struct SymbolFont {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ready = false;
};

// Tries the paths in order on the first call and keeps the first font that parses. If none does,
// ready stays false for the rest of the run and no file is opened again.
SymbolFont& symbol_font() {
  static SymbolFont font = [] {
    SymbolFont f;
    for (const char* path : kSymbolFonts) {
      std::ifstream in(path, std::ios::binary);
      if (!in) continue;
      f.bytes.assign(std::istreambuf_iterator<char>(in), {});
      // The empty check comes first because stb_truetype reads the header without knowing the
      // buffer's length. Returning f is fine for info's pointer, since moving a vector keeps its
      // heap buffer.
      f.ready = !f.bytes.empty() && stbtt_InitFont(&f.info, f.bytes.data(), stbtt_GetFontOffsetForIndex(f.bytes.data(), 0)) != 0;
      if (f.ready) break;
    }
    return f;
  }();
  return font;
}

std::map<uint32_t, ImTextureID>& textures() {
  static std::map<uint32_t, ImTextureID> t;
  return t;
}

// Returns a reference to the pointer, so load_fonts can assign through it.
ImFont*& mono_slot() {
  static ImFont* font = nullptr;
  return font;
}

const char* first_existing(const char* const* paths, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (file_exists(paths[i])) return paths[i];
  return nullptr;
}

}  // namespace

// The GL texture name itself, widened to pointer size, is the ImTextureID; release_texture casts
// it back. The new texture stays bound on return.
ImTextureID upload_rgba_texture(int width, int height, const unsigned char* rgba) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Unpack settings belong to the context and may have been changed elsewhere. Zero row length
  // means rows are exactly width pixels; RGBA rows are multiples of 4 bytes, so alignment 4 adds
  // no padding.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return reinterpret_cast<ImTextureID>(uintptr_t{tex});
}

void release_texture(ImTextureID texture) {
  auto tex = static_cast<GLuint>(reinterpret_cast<uintptr_t>(texture));
  glDeleteTextures(1, &tex);
}

// The order of adding matters: the first font becomes ImGui's default, and a merged font joins the
// one added just before it, so the symbols must come before the monospace face.
void load_fonts() {
  ImGuiIO& io = ImGui::GetIO();
  // Cleared first so that the early return below leaves no old pointer behind.
  mono_slot() = nullptr;
  const char* text_font = first_existing(kTextFonts, std::size(kTextFonts));
  const char* symbols = first_existing(kSymbolFonts, std::size(kSymbolFonts));
  if (text_font == nullptr) {
    io.Fonts->AddFontDefault();
    return;
  }
  // Pairs of first and last code point, ended by 0. Static because ImGui keeps the pointer, not a
  // copy, until the atlas is built.
  static const ImWchar kLatin[] = {0x20, 0xFF, 0};
  io.Fonts->AddFontFromFileTTF(text_font, 14.0f, nullptr, kLatin);
  if (symbols != nullptr) {
    static const ImWchar kSymbolsRange[] = {0x2000, 0x2BFF, 0};
    ImFontConfig merge;
    merge.MergeMode = true;
    io.Fonts->AddFontFromFileTTF(symbols, 14.0f, &merge, kSymbolsRange);
  }
  // The 3D views' labels and axis letters.
  if (const char* mono = first_existing(kMonoFonts, std::size(kMonoFonts)))
    mono_slot() = io.Fonts->AddFontFromFileTTF(mono, 14.0f, nullptr, kLatin);
}

ImFont* monospace_font() { return mono_slot(); }

void release_icons() {
  for (auto& [cp, tex] : textures()) release_texture(tex);
  // Without this, a later icon_texture call would return a deleted texture.
  textures().clear();
}

// The returned rest is a view into text, so it is valid only as long as the caller's characters
// are.
std::optional<LeadingIcon> split_leading_icon(std::string_view text) {
  if (text.size() < 4) return std::nullopt;
  auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // A lead byte of the form 11110xxx starts a four-byte UTF-8 sequence, the length used for code
  // points above U+FFFF.
  if ((b(0) & 0xF8) != 0xF0) return std::nullopt;
  // Joins 3 + 6 + 6 + 6 payload bits. F0 9F 93 A6 gives 0x1F000 + 0x4C0 + 0x26 = 0x1F4E6.
  uint32_t cp = (uint32_t(b(0) & 0x07) << 18) | (uint32_t(b(1) & 0x3F) << 12) | (uint32_t(b(2) & 0x3F) << 6) |
                uint32_t(b(3) & 0x3F);
  std::string_view rest = text.substr(4);
  // A variation selector belongs to the icon.
  if (rest.substr(0, 3) == "\xEF\xB8\x8F") rest.remove_prefix(3);
  return LeadingIcon{cp, rest};
}

std::optional<ImTextureID> icon_texture(uint32_t codepoint) {
  auto& cache = textures();
  if (auto it = cache.find(codepoint); it != cache.end()) return it->second;
  SymbolFont& f = symbol_font();
  // Glyph index 0 means the font lacks the character. That result isn't cached, so the lookup runs
  // again on each call.
  if (!f.ready || stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint)) == 0) return std::nullopt;
  float scale = stbtt_ScaleForPixelHeight(&f.info, kIconPixels);
  int x0, y0, x1, y1, ascent, descent, gap;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  stbtt_GetCodepointBitmapBox(&f.info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
  std::vector<unsigned char> alpha(kIconPixels * kIconPixels, 0);
  // Limits the glyph to the 32-pixel square, so the rasteriser can't write past alpha; a larger
  // glyph is cut at the right and bottom.
  int gw = std::min(x1 - x0, kIconPixels), gh = std::min(y1 - y0, kIconPixels);
  int ox = std::max(0, (kIconPixels - gw) / 2);
  // y0 is measured from the baseline and is negative above it. With a scaled ascent of 25 and y0 =
  // -20 the glyph starts at row 5; the clamp keeps its last row inside the square.
  int oy = std::clamp(static_cast<int>(ascent * scale) + y0, 0, kIconPixels - gh);
  stbtt_MakeCodepointBitmap(&f.info, alpha.data() + oy * kIconPixels + ox, gw, gh, kIconPixels, scale, scale,
                            static_cast<int>(codepoint));
  std::vector<unsigned char> rgba(alpha.size() * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    // White everywhere with the coverage as alpha, so the tint given when drawing decides the
    // colour.
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
    rgba[4 * i + 3] = alpha[i];
  }
  ImTextureID tex = upload_rgba_texture(kIconPixels, kIconPixels, rgba.data());
  cache[codepoint] = tex;
  return tex;
}

namespace {
// Draws the icon into the left of the last item.
void draw_icon_at(ImTextureID tex, ImVec2 at, float side) {
  ImGui::GetWindowDrawList()->AddImage(tex, at, {at.x + side, at.y + side}, {0, 0}, {1, 1},
                                       ImGui::GetColorU32(ImGuiCol_Text));
}
}  // namespace

bool icon_button(std::string_view text) {
  auto icon = split_leading_icon(text);
  std::optional<ImTextureID> tex = icon ? icon_texture(icon->codepoint) : std::nullopt;
  // ImGui hides what follows ## but hashes it into the ID, so buttons that differ only in their
  // icon stay distinct.
  std::string id = "##" + std::string(text);
  if (!tex) return ImGui::Button((std::string(text) + id).c_str());
  float side = ImGui::GetFontSize();
  // The leading spaces reserve room for the picture drawn over them.
  std::string label = "     " + std::string(icon->rest) + id;
  bool clicked = ImGui::Button(label.c_str());
  // The button's rectangle is known only after it is submitted, and drawing afterwards puts the
  // icon above its background.
  ImVec2 min = ImGui::GetItemRectMin();
  draw_icon_at(*tex, {min.x + ImGui::GetStyle().FramePadding.x, min.y + ImGui::GetStyle().FramePadding.y}, side);
  return clicked;
}

void icon_label(std::string_view text) {
  auto icon = split_leading_icon(text);
  std::optional<ImTextureID> tex = icon ? icon_texture(icon->codepoint) : std::nullopt;
  if (!tex) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    return;
  }
  float side = ImGui::GetFontSize();
  ImGui::Image(*tex, {side, side});
  ImGui::SameLine(0, 2);
  ImGui::TextUnformatted(icon->rest.data(), icon->rest.data() + icon->rest.size());
}

}  // namespace zq::viewer::gui
