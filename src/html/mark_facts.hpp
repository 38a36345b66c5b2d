// Facts a renderer states once for all its marks instead of on every mark:
// the element <metadata class="zq-facts"> inside the SVG holds one JSON
// object whose members are named by the attribute each stands for
// ("data-v", "data-lbl", "data-series", "data-slot"), each an array by card
// index (data-idx) or the word "idx" (the card index itself). A mark's own
// attribute, where it has one, comes before the page's facts. The page
// scripts read it (svg.zqFact in the shared script); so do the page readers
// here. The JSON text needs no XML unescaping: '&', '<' and '>' (and the
// characters XML forbids) are written as JSON escapes.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::html {

inline constexpr std::string_view kMarkFactsOpen = "<metadata class=\"zq-facts\">";
inline constexpr std::string_view kMarkFactsClose = "</metadata>";

// A JSON string literal that can stand in XML text and in a script: '<',
// '>' and '&' as \u003c, \u003e and \u0026, U+FFFE and U+FFFF as \ufffe and
// \uffff, the other escapes as JSON writes them.
void append_fact_text(std::string& out, std::string_view text);

// The facts element's JSON text in the first SVG of `page` (empty without one).
std::string_view mark_facts_text(std::string_view page);

// The texts of the fact named `name` ("data-lbl"), by card index; none when
// the page states no such fact as an array of texts.
std::optional<std::vector<std::string>> mark_fact_texts(std::string_view page, std::string_view name);

// A page's facts read once, for readers that walk its marks: what a mark
// says of itself comes first, then what the page states for its card index.
class MarkFacts {
 public:
  explicit MarkFacts(std::string_view page);
  // The fact `name` of the mark with card index `idx` (its text, numbers as
  // the JSON number form writes them); none where the page states none.
  std::optional<std::string> of(std::string_view name, std::optional<std::string_view> idx) const;

 private:
  struct Column {
    std::string name;
    bool is_index = false;  // the card index itself
    std::vector<std::optional<std::string>> texts;
  };
  std::vector<Column> columns_;
};

// `svg` without its facts element (a picture has no use for them).
std::string without_mark_facts(std::string_view svg);

}  // namespace zq::html
