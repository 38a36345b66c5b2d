/*
 * Writes strings for the facts element and reads that element back out of finished pages.
 * mark_facts_text finds the JSON; mark_fact_texts and the MarkFacts constructor each parse it, one
 * for a single fact, the other for repeated look-ups by card index. Missing or malformed facts
 * count as no facts and raise no error. The closing tag is found by plain search, which works
 * because the strings are written with '<' escaped.
 */
#include "html/mark_facts.hpp"

#include "core/text/json/value.hpp"
#include "core/text/json/writer.hpp"
#include "core/text/number_text.hpp"
#include "html/escape.hpp"

#include <charconv>

namespace zq::html {

void append_fact_text(std::string& out, std::string_view text) {
  const size_t start = out.size();
  json::append_string(out, text, json::Escape::Script);
  // 0xEF is the first UTF-8 byte of U+FFFE and U+FFFF. Text without it, '&' or '>' needs no second
  // pass.
  if (text.find_first_of("&>\xEF") == std::string_view::npos) return;
  // Inside a JSON string an '&' or a '>' stands only for itself: their
  // escapes keep the value, and no XML reader sees a reference or the end
  // of a section ("]]>"). U+FFFE and U+FFFF, which XML cannot hold at all,
  // are written as escapes too.
  std::string tail = out.substr(start);
  out.resize(start);
  for (size_t i = 0; i < tail.size(); ++i) {
    const char c = tail[i];
    if (c == '&') out += "\\u0026";
    else if (c == '>') out += "\\u003e";
    else if (html::xml_forbidden_at(tail, i) == 3) {
      // The third byte tells the two apart: EF BF BE is U+FFFE, EF BF BF is U+FFFF. Adding 2, with
      // the loop's own step, passes the three bytes.
      out += tail[i + 2] == '\xBE' ? "\\ufffe" : "\\uffff";
      i += 2;
    } else out += c;
  }
}

std::string_view mark_facts_text(std::string_view page) {
  const size_t svg = page.find("<svg");
  if (svg == std::string_view::npos) return {};
  const size_t end_svg = page.find("</svg>", svg);
  const size_t open = page.find(kMarkFactsOpen, svg);
  // Facts after the first "</svg>" are not taken. An unclosed SVG sets no limit, since npos is the
  // largest size_t.
  if (open == std::string_view::npos || open > end_svg) return {};
  const size_t start = open + kMarkFactsOpen.size();
  const size_t close = page.find(kMarkFactsClose, start);
  if (close == std::string_view::npos) return {};
  return page.substr(start, close - start);
}

std::optional<std::vector<std::string>> mark_fact_texts(std::string_view page, std::string_view name) {
  const std::string_view text = mark_facts_text(page);
  if (text.empty()) return std::nullopt;
  json::Value facts;
  try {
    facts = json::parse(text);
  } catch (const json::Error&) {
    return std::nullopt;
  }
  const json::Value* fact = facts.kind() == json::Value::Kind::Object ? facts.find(name) : nullptr;
  if (fact == nullptr || fact->kind() != json::Value::Kind::Array) return std::nullopt;
  std::vector<std::string> out;
  out.reserve(fact->items().size());
  // Items that are not strings become empty texts, so that later ones keep their card index.
  for (const json::Value& item : fact->items())
    out.push_back(item.kind() == json::Value::Kind::String ? item.as_string() : std::string());
  return out;
}

namespace {

std::optional<std::string> fact_item_text(const json::Value& item) {
  switch (item.kind()) {
    case json::Value::Kind::String: return item.as_string();
    case json::Value::Kind::Int: return std::to_string(item.as_int());
    case json::Value::Kind::UInt: return std::to_string(item.as_uint());
    case json::Value::Kind::Float: return text::json_number(item.as_float());
    default: return std::nullopt;
  }
}

}  // namespace

// Copies names and texts into the columns, so `page` need not outlive the object.
MarkFacts::MarkFacts(std::string_view page) {
  const std::string_view text = mark_facts_text(page);
  if (text.empty()) return;
  json::Value facts;
  try {
    facts = json::parse(text);
  } catch (const json::Error&) {
    return;
  }
  if (facts.kind() != json::Value::Kind::Object) return;
  for (const auto& [key, value] : facts.members()) {
    Column c;
    c.name = key;
    if (value.kind() == json::Value::Kind::String && value.as_string() == "idx") {
      c.is_index = true;
    } else if (value.kind() == json::Value::Kind::Array) {
      c.texts.reserve(value.items().size());
      // An item with no text form, such as null or a nested array, still takes its place as
      // nullopt; dropping it would shift the later indices.
      for (const json::Value& item : value.items()) c.texts.push_back(fact_item_text(item));
    } else {
      continue;
    }
    columns_.push_back(std::move(c));
  }
}

std::optional<std::string> MarkFacts::of(std::string_view name, std::optional<std::string_view> idx) const {
  if (!idx) return std::nullopt;
  for (const Column& c : columns_) {
    if (c.name != name) continue;
    if (c.is_index) return std::string(*idx);
    size_t at = 0;
    // The whole of `idx` must be an unsigned number: "12a", "-1" and "" give none, as does an
    // index past the array's end.
    const auto [end, ec] = std::from_chars(idx->data(), idx->data() + idx->size(), at);
    if (ec != std::errc() || end != idx->data() + idx->size() || at >= c.texts.size()) return std::nullopt;
    return c.texts[at];
  }
  return std::nullopt;
}

std::string without_mark_facts(std::string_view svg) {
  // Removes the first facts element only; an element that is never closed leaves the text as it
  // was.
  const size_t open = svg.find(kMarkFactsOpen);
  if (open == std::string_view::npos) return std::string(svg);
  const size_t close = svg.find(kMarkFactsClose, open);
  if (close == std::string_view::npos) return std::string(svg);
  std::string out(svg.substr(0, open));
  out.append(svg.substr(close + kMarkFactsClose.size()));
  return out;
}

}  // namespace zq::html
