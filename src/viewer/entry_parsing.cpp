/*
 * Reads chart input into ShowRequest values, checking the hover data as it goes. All three readers
 * collect hover rows in a map by element index and let take_rows turn it into a vector with one
 * slot per element. The two array readers get the element count from the caller, while the JSON
 * reader takes it from the labels it has parsed. Unusable hover items are skipped one by one, so
 * they do not cost the caller the chart.
 */
#include "viewer/entry_parsing.hpp"

#include <algorithm>
#include <limits>
#include <map>

#include "bindings/c_api/c_boundary.hpp"
#include "core/text/json/value.hpp"
#include "core/text/number_text.hpp"
#include "bindings/utils/string_pool.hpp"

namespace zq::viewer {
namespace {

using RowMap = std::map<size_t, HoverRows>;

// Each element takes its rows from the map; rows of other indexes are dropped.
std::vector<HoverRows> take_rows(RowMap& rows, size_t count) {
  // There is a slot for each element even when few have rows, so a position in the result is the
  // element index. The lists are moved out, so the map must not be read afterwards.
  std::vector<HoverRows> out(count);
  for (auto& [index, list] : rows)
    if (index < count) out[index] = std::move(list);
  return out;
}

// Only a null pointer gives the default; an empty text goes through text_in like any other.
std::string group_or_default(const char* group) { return group ? c_api::text_in(group) : std::string("default"); }

// A JSON integer written without fraction or exponent, not negative.
std::optional<uint64_t> plain_index(const json::Value* v) {
  if (v == nullptr || v->kind() != json::Value::Kind::UInt) return std::nullopt;
  return v->as_uint();
}

}  // namespace

ShowRequest show_request_from_records(const char* const* labels, const double* values, uint32_t count,
                                      const char* title, const char* group, const ChartHoverEntry* hover) {
  ShowRequest req;
  req.group = group_or_default(group);
  req.data.title = c_api::text_in(title);
  RowMap rows;
  // The array carries no length, so the caller must end it with an index of -1. A null array means
  // no hover.
  for (const ChartHoverEntry* e = hover; e != nullptr && e->index != -1; ++e) {
    // Other negative indexes become huge: -2 turns into 4294967294, which the range check below
    // then handles.
    auto index = static_cast<uint32_t>(e->index);
    if (index >= count || e->key == nullptr || e->value == nullptr || *e->key == '\0' || *e->value == '\0') continue;
    // Records for one element add up in the order they arrive, and a repeated key gives a second
    // row.
    rows[index].emplace_back(c_api::text_in(e->key), c_api::text_in(e->value));
  }
  req.data.labels.reserve(count);
  // Both arrays must hold at least count entries; single labels may be null, the arrays may not
  // unless count is 0.
  for (uint32_t i = 0; i < count; ++i)
    req.data.labels.push_back(*string_pool_intern(labels[i] ? c_api::text_in(labels[i]) : std::string()));
  req.data.values.assign(values, values + count);
  req.data.hover = take_rows(rows, count);
  req.element_count = count;
  return req;
}

ShowRequest show_request_from_json_rows(const char* const* labels, const double* values, uint32_t count,
                                        const char* title, const char* group, const char* hover_json) {
  ShowRequest req;
  req.group = group_or_default(group);
  req.data.title = c_api::text_in(title);
  // A NULL label is the empty label, so labels stay on their values.
  for (uint32_t i = 0; i < count; ++i) req.data.labels.push_back(labels[i] ? c_api::text_in(labels[i]) : "");
  req.data.values.assign(values, values + count);
  RowMap rows;
  if (hover_json != nullptr) {
    json::Value doc;
    try {
      // A parse error is swallowed, so bad hover text still leaves the caller a chart with its
      // labels and values.
      doc = json::parse(c_api::text_in(hover_json));
    } catch (const json::Error&) {
    }
    if (doc.kind() == json::Value::Kind::Array) {
      for (const auto& item : doc.items()) {
        if (item.kind() != json::Value::Kind::Object) continue;
        auto index = plain_index(item.find("index"));
        if (!index || *index >= count) continue;
        std::vector<const json::Value::Member*> members;
        // These are pointers into doc, so doc must stay unchanged until the rows are copied below.
        for (const auto& m : item.members())
          if (m.first != "index" && m.second.kind() == json::Value::Kind::String) members.push_back(&m);
        // Members {"b":"1","a":"2"} give the rows a, then b, whatever their order in the text. The
        // stable sort leaves equal names in the order they were found.
        std::stable_sort(members.begin(), members.end(),
                         [](const auto* a, const auto* b) { return a->first < b->first; });
        for (const auto* m : members) rows[*index].emplace_back(m->first, m->second.as_string());
      }
    }
  }
  req.data.hover = take_rows(rows, count);
  req.element_count = count;
  return req;
}

std::optional<ShowRequest> show_request_from_chart_json(std::string_view text) {
  json::Value doc;
  try {
    doc = json::parse(text::utf8_lossy(text));
  } catch (const json::Error&) {
    return std::nullopt;
  }
  if (doc.kind() != json::Value::Kind::Object) return std::nullopt;
  using K = json::Value::Kind;
  ShowRequest req;
  const json::Value* title = doc.find("title");
  // A missing title, or one that is not a string, becomes "Chart"; an empty string is kept.
  req.data.title = title && title->kind() == K::String ? title->as_string() : "Chart";
  if (const json::Value* g = doc.find("group"); g && g->kind() == K::String) req.group = g->as_string();
  // Every label keeps its slot too: a number is drawn as its text, anything
  // else that is not a text as the empty label.
  if (const json::Value* l = doc.find("labels"); l && l->kind() == K::Array)
    for (const auto& item : l->items()) {
      std::string& label = req.data.labels.emplace_back();
      if (item.kind() == K::String) label = item.as_string();
      else if (item.kind() == K::Int || item.kind() == K::UInt || item.kind() == K::Float)
        text::append_plain_decimal(label, item.as_double());
    }
  // A value that is not a number (null) is missing: it keeps its slot, so
  // the later values stay with their labels, and is drawn as nothing.
  if (const json::Value* v = doc.find("values"); v && v->kind() == K::Array)
    for (const auto& item : v->items())
      req.data.values.push_back(item.kind() == K::Int || item.kind() == K::UInt || item.kind() == K::Float
                                    ? item.as_double()
                                    : std::numeric_limits<double>::quiet_NaN());
  // Indexes are not checked while reading, only in take_rows once the count is known. The map
  // makes a very large index cost one entry instead of a vector of that length.
  RowMap rows;
  if (const json::Value* h = doc.find("hover"); h && h->kind() == K::Array) {
    for (const auto& item : h->items()) {
      if (item.kind() != K::Object) continue;
      auto index = plain_index(item.find("index"));
      const json::Value* fields = item.find("fields");
      if (!index || fields == nullptr || fields->kind() != K::Array) continue;
      for (const auto& f : fields->items()) {
        // A field is a pair such as ["Sales","12"]. Pairs keep their order in the text, unlike the
        // sorted members in show_request_from_json_rows.
        if (f.kind() != K::Array || f.items().size() != 2) continue;
        const auto& a = f.items()[0];
        const auto& b = f.items()[1];
        if (a.kind() == K::String && b.kind() == K::String) rows[*index].emplace_back(a.as_string(), b.as_string());
      }
    }
  }
  // The labels decide the count, not the values: three labels and five values give 3, and hover
  // rows for elements 3 and 4 are dropped.
  req.element_count = req.data.labels.size();
  req.data.hover = take_rows(rows, req.element_count);
  return req;
}

}  // namespace zq::viewer
