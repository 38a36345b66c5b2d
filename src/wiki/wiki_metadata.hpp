// The in-window API reference: modules of methods, each with a description,
// parameter rows, a signature and an example per language.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::wiki {

enum class Language : uint8_t { Python, CSharp, Cpp, Rust };
inline constexpr std::array<const char*, 4> kLanguageNames = {"Python", "C#", "C++", "Rust"};

struct WikiParam {
  std::string name, type, description;
  bool operator==(const WikiParam&) const = default;
};

struct CodeExample {
  std::array<std::string, 4> text;  // by Language
  bool operator==(const CodeExample&) const = default;
};

struct WikiMethod {
  std::string name;
  std::string category;
  std::string description;
  std::vector<WikiParam> params;
  std::vector<CodeExample> examples;
  std::array<std::string, 4> signature;
  std::optional<std::string> returns;
  std::optional<std::string> since;
  bool operator==(const WikiMethod&) const = default;
};

struct WikiModule {
  std::string name, description;
  std::vector<WikiMethod> methods;
  bool operator==(const WikiModule&) const = default;
};

struct WikiMetadata {
  std::string name, version;
  std::vector<WikiModule> modules;
  bool operator==(const WikiMetadata&) const = default;
};

WikiMetadata wiki_metadata_new(std::string_view name, std::string_view version);
WikiMethod wiki_method_new(std::string_view name, std::string_view category, std::string_view description,
                           std::vector<WikiParam> params, std::string_view returns, std::string_view python_signature,
                           std::string_view python_example);
// The whole reference.
WikiMetadata wiki_metadata_build();

// One false flag per method of each module.
std::vector<std::vector<bool>> wiki_method_flags_new(const std::vector<WikiModule>& modules);
// Per method: its name or description holds the query, without regard to
// case (an empty query matches all). The query is not trimmed.
std::vector<bool> wiki_match_methods(const std::vector<WikiMethod>& methods, std::string_view query);
// The Unicode lower-case form (by code point).
std::string unicode_lower(std::string_view text);
bool wiki_text_matches(std::string_view text, std::string_view lowered_query);

// What the reference window keeps between frames.
struct WikiViewer {
  std::vector<bool> expanded_modules;
  std::vector<std::vector<bool>> expanded_methods;
  std::string search_query;
  WikiMetadata metadata;
  Language selected_language = Language::Python;
};

WikiViewer wiki_viewer_new(WikiMetadata metadata);
// Whether module i is listed under the current search.
bool wiki_module_listed(const WikiViewer& viewer, size_t module, const std::vector<bool>& method_flags);
// A flag outside its list reads as false; flipping it does nothing.
bool flag_at(const std::vector<bool>& flags, size_t i);
void flip_flag(std::vector<bool>& flags, size_t i);
// "• title (str): Chart title".
std::string wiki_param_line(const WikiParam& p);

}  // namespace zq::wiki
