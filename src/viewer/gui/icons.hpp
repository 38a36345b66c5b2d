// Icons above U+FFFF: this Dear ImGui build keeps 16-bit glyphs, so those
// icons are rasterised into small textures from a symbol font instead.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

namespace zq::viewer::gui {

// An RGBA texture with linear filtering, and its release.
ImTextureID upload_rgba_texture(int width, int height, const unsigned char* rgba);
void release_texture(ImTextureID texture);

// Loads the window's text font, with the symbol font's BMP symbols merged.
void load_fonts();
// The monospace face load_fonts added, or none.
ImFont* monospace_font();
// Frees the icon textures (before the GL context goes).
void release_icons();

// The leading code point of `text` when it lies above U+FFFF, and the rest.
struct LeadingIcon {
  uint32_t codepoint = 0;
  std::string_view rest;
};
std::optional<LeadingIcon> split_leading_icon(std::string_view text);

// A texture of the code point's glyph, white on transparent; none when no
// symbol font is available.
std::optional<ImTextureID> icon_texture(uint32_t codepoint);

// A button whose leading icon is drawn as a texture; `id` keeps it unique.
bool icon_button(std::string_view text);
// A label whose leading icon is drawn as a texture.
void icon_label(std::string_view text);

}  // namespace zq::viewer::gui
