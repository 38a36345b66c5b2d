/*
 * Builds the records of the API reference and answers its search. A query is lowered once and
 * looked for in lowered names and descriptions; the resulting flags decide which modules are
 * listed. The viewer's expansion flags run parallel to the modules and methods, so their sizes
 * must match the metadata.
 */
#include "wiki/wiki_metadata.hpp"

#include <cwctype>
#include <locale>

#include "core/text/utf8.hpp"

namespace zq::wiki {

WikiMetadata wiki_metadata_new(std::string_view name, std::string_view version) {
  return WikiMetadata{std::string(name), std::string(version), {}};
}

WikiMethod wiki_method_new(std::string_view name, std::string_view category, std::string_view description,
                           std::vector<WikiParam> params, std::string_view returns, std::string_view python_signature,
                           std::string_view python_example) {
  WikiMethod m;
  m.name = name;
  m.category = category;
  m.description = description;
  m.params = std::move(params);
  m.returns = std::string(returns);
  // Slot 0 holds the Python text, for the signature and the example alike.
  m.signature[0] = python_signature;
  CodeExample example;
  example.text[0] = python_example;
  m.examples.push_back(std::move(example));
  m.since = "2.0.0";
  return m;
}

std::vector<std::vector<bool>> wiki_method_flags_new(const std::vector<WikiModule>& modules) {
  std::vector<std::vector<bool>> flags;
  for (const auto& m : modules) flags.emplace_back(m.methods.size(), false);
  return flags;
}

namespace {

const std::ctype<wchar_t>* wide_ctype() {
  static const std::ctype<wchar_t>* facet = []() -> const std::ctype<wchar_t>* {
    try {
      // The locale is static because it owns the facet; a local one would leave the returned
      // pointer dangling.
      static const std::locale utf8("C.UTF-8");
      return &std::use_facet<std::ctype<wchar_t>>(utf8);
    } catch (...) {
      // Without this locale the search still works, but only ASCII letters are lowered.
      return nullptr;
    }
  }();
  return facet;
}

}  // namespace

std::string unicode_lower(std::string_view text) {
  const std::ctype<wchar_t>* facet = wide_ctype();
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length; a stray continuation byte gives 0.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > text.size()) {  // not UTF-8: kept as it is
      out += text[i++];
      continue;
    }
    // Keeps the lead byte's payload bits: C3 89 gives 3, then 3 * 64 + 9 = C9, lowered to E9.
    char32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (cp < 0x80)
      cp = (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    else if (facet != nullptr)
      cp = static_cast<char32_t>(facet->tolower(static_cast<wchar_t>(cp)));
    text::append_utf8(out, static_cast<uint32_t>(cp));
    i += len;
  }
  return out;
}

bool wiki_text_matches(std::string_view text, std::string_view lowered_query) {
  // The query must already be lowered. An empty one matches everything.
  return lowered_query.empty() || unicode_lower(text).find(lowered_query) != std::string::npos;
}

std::vector<bool> wiki_match_methods(const std::vector<WikiMethod>& methods, std::string_view query) {
  std::string q = unicode_lower(query);
  std::vector<bool> flags;
  flags.reserve(methods.size());
  for (const auto& m : methods) flags.push_back(wiki_text_matches(m.name, q) || wiki_text_matches(m.description, q));
  return flags;
}

WikiViewer wiki_viewer_new(WikiMetadata metadata) {
  WikiViewer v;
  v.expanded_modules.assign(metadata.modules.size(), false);
  // Both flag lists are sized before the metadata is moved away below.
  v.expanded_methods = wiki_method_flags_new(metadata.modules);
  v.metadata = std::move(metadata);
  return v;
}

// `method_flags` should come from wiki_match_methods for this module and the same query.
bool wiki_module_listed(const WikiViewer& viewer, size_t module, const std::vector<bool>& method_flags) {
  if (viewer.search_query.empty()) return true;
  if (wiki_text_matches(viewer.metadata.modules[module].name, unicode_lower(viewer.search_query))) return true;
  for (bool f : method_flags)
    if (f) return true;
  return false;
}

// Past the end reads as false, and flip_flag does nothing there.
bool flag_at(const std::vector<bool>& flags, size_t i) { return i < flags.size() && flags[i]; }

void flip_flag(std::vector<bool>& flags, size_t i) {
  if (i < flags.size()) flags[i] = !flags[i];
}

std::string wiki_param_line(const WikiParam& p) {
  return "\xE2\x80\xA2 " + p.name + " (" + p.type + "): " + p.description;
}

}  // namespace zq::wiki
