// The API reference page: search, language choice, and foldable modules and
// methods. Folds are kept by module and method index, so they survive a
// change of the search text.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "viewer/gui/frame_update.hpp"
#include "viewer/gui/icons.hpp"

namespace zq::viewer::gui {
namespace {

using wiki::WikiMethod;
using wiki::WikiViewer;

void separator() {
  ImGui::Dummy({0, 3});
  ImGui::Separator();
  ImGui::Dummy({0, 3});
}

// Runs body at once, between matching push and pop calls, so lambdas may capture locals by
// reference. The ID keeps widgets inside apart from equal labels outside.
void indented(const char* id, auto&& body) {
  ImGui::PushID(id);
  ImGui::Indent();
  body();
  ImGui::Unindent();
  ImGui::PopID();
}

// Passes the text unformatted in the current font, so percent signs in code samples stay literal.
void monospace(const std::string& text) { ImGui::TextUnformatted(text.c_str()); }

void wiki_method_content_ui(const WikiViewer& v, const WikiMethod& m) {
  // Indexes both the signatures and the example texts, so these must follow the order of
  // wiki::Language.
  auto lang = static_cast<size_t>(v.selected_language);
  monospace(m.signature[lang]);
  // The text goes through "%s" because a percent sign in it would otherwise be read as a format.
  ImGui::TextWrapped("%s", m.description.c_str());
  if (!m.params.empty()) {
    ImGui::TextUnformatted("Parameters:");
    indented("params", [&] {
      for (const auto& p : m.params) ImGui::TextWrapped("%s", wiki::wiki_param_line(p).c_str());
    });
  }
  if (m.returns) ImGui::Text("Returns: %s", m.returns->c_str());
  if (!m.examples.empty()) {
    ImGui::TextUnformatted("Examples:");
    indented("examples", [&] {
      for (const auto& e : m.examples) monospace(e.text[lang]);
    });
  }
  separator();
}

void wiki_module_list_ui(WikiViewer& v) {
  for (size_t i = 0; i < v.metadata.modules.size(); ++i) {
    const auto& module = v.metadata.modules[i];
    // Worked out again on every frame from the current query, with flags[j] standing for method j.
    auto flags = wiki::wiki_match_methods(module.methods, v.search_query);
    if (!wiki::wiki_module_listed(v, i, flags)) continue;
    // The index as ID keeps modules of the same name from sharing click state.
    ImGui::PushID(static_cast<int>(i));
    // Read before the click is handled, so a fold that is flipped now shows its new state on the
    // next frame.
    bool open = wiki::flag_at(v.expanded_modules, i);
    if (ImGui::Selectable(("\xF0\x9F\x93\xA6 " + module.name).c_str(), open)) wiki::flip_flag(v.expanded_modules, i);
    if (open) {
      indented("module_content", [&] {
        ImGui::TextWrapped("%s", module.description.c_str());
        separator();
        // Null when the module has no fold list; its methods then stay closed and clicks on them
        // change nothing.
        std::vector<bool>* method_flags = i < v.expanded_methods.size() ? &v.expanded_methods[i] : nullptr;
        for (size_t j = 0; j < module.methods.size(); ++j) {
          // Skipping instead of compacting keeps j the method's true index, which its fold flag
          // and ID depend on.
          if (!v.search_query.empty() && !flags[j]) continue;
          ImGui::PushID(static_cast<int>(j));
          bool method_open = method_flags && wiki::flag_at(*method_flags, j);
          if (ImGui::Selectable(("\xF0\x9F\x94\xA7 " + module.methods[j].name).c_str(), method_open) && method_flags)
            wiki::flip_flag(*method_flags, j);
          if (method_open) indented("method_content", [&] { wiki_method_content_ui(v, module.methods[j]); });
          ImGui::PopID();
        }
      });
    }
    ImGui::PopID();
  }
}

}  // namespace

void wiki_viewer_ui(WikiViewer& v) {
  ImGui::Text("%s v%s - API Documentation", v.metadata.name.c_str(), v.metadata.version.c_str());
  icon_label("\xF0\x9F\x94\x8D");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(220);
  ImGui::InputText("##search", &v.search_query);
  ImGui::SameLine();
  // The list is drawn further down, so clearing the query already shows every module's methods
  // unfiltered in this frame.
  if (icon_button("\xF0\x9F\x97\x91\xEF\xB8\x8F")) v.search_query.clear();
  ImGui::TextUnformatted("Language:");
  for (size_t k = 0; k < wiki::kLanguageNames.size(); ++k) {
    ImGui::SameLine();
    // The position in kLanguageNames is taken as the enum value, so both must keep the same order.
    auto lang = static_cast<wiki::Language>(k);
    // The explicit size keeps each choice as wide as its text; by default a Selectable fills the
    // rest of the row.
    if (ImGui::Selectable(wiki::kLanguageNames[k], v.selected_language == lang, 0,
                          ImGui::CalcTextSize(wiki::kLanguageNames[k])))
      v.selected_language = lang;
  }
  separator();
  // Size 0, 0 takes the remaining space, so only the list scrolls while the search row stays put.
  // EndChild must follow whatever BeginChild returns.
  ImGui::BeginChild("##wiki_scroll", {0, 0}, false);
  wiki_module_list_ui(v);
  ImGui::EndChild();
}

}  // namespace zq::viewer::gui
