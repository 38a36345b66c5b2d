/*
 * Learns the distinct texts of labels or table columns and turns them into numbers. The table
 * encoders keep, for each column, a category list and a map from text to number, which must agree
 * whenever a call returns. A full fit starts afresh and numbers categories in sorted order, while
 * a partial fit appends new ones in order of arrival, so the two can number the same data
 * differently. Transforms only look texts up, and an unseen text gets a marker instead of an
 * error.
 */
#include "ml/preprocessing/encoders.hpp"

#include "ml/linalg/matrix.hpp"

#include <algorithm>
#include <unordered_set>

namespace zq::ml::preprocessing {

namespace {

// Column c's distinct texts, ascending by bytes.
std::vector<std::string> sorted_categories(const TextTable& t, std::size_t c) {
  std::vector<std::string> col;
  col.reserve(t.n_rows);
  for (std::size_t r = 0; r < t.n_rows; ++r) col.push_back(t.at(r, c));
  std::sort(col.begin(), col.end());
  // std::unique drops only equal neighbours, so the sort has to come first.
  col.erase(std::unique(col.begin(), col.end()), col.end());
  return col;
}

// Every column's sorted categories, each mapped to code(offset, position),
// offset counting the categories of the columns before; returns the total.
template <class Code, class MakeCode>
std::uint64_t fit_sorted(const TextTable& t, std::vector<std::vector<std::string>>& categories,
                         std::vector<std::unordered_map<std::string, Code>>& maps, MakeCode code) {
  std::uint64_t offset = 0;
  for (std::size_t c = 0; c < t.width; ++c) {
    std::vector<std::string> list = sorted_categories(t, c);
    std::unordered_map<std::string, Code> map;
    for (std::size_t p = 0; p < list.size(); ++p) map.emplace(list[p], code(offset, p));
    // Added after the column's codes are made, so a column is numbered from the categories before
    // it. With columns of 3 and 2 categories the second starts at 3 and the total is 5.
    offset += list.size();
    categories.push_back(std::move(list));
    maps.push_back(std::move(map));
  }
  return offset;
}

// Once a width is bound, a table with rows must have it.
void require_table_width(std::uint64_t bound, const TextTable& t) {
  if (bound != 0 && t.n_rows != 0) require_feature_count(bound, t.width);
}

template <class Map>
void start_lists(std::vector<std::vector<std::string>>& categories, std::vector<Map>& maps, std::size_t w) {
  // Lists from an earlier batch are kept. Both vectors are sized together, so a column has a map
  // exactly when it has a list.
  if (!categories.empty()) return;
  categories.assign(w, {});
  maps.assign(w, {});
}

}  // namespace

// Codes follow sorted order, not order of appearance: the labels b, a, b give a the code 0 and b
// the code 1.
void label_encoder_fit(LabelEncoder& e, const std::vector<std::string>& labels) {
  std::unordered_set<std::string> distinct(labels.begin(), labels.end());
  std::vector<std::string> classes(distinct.begin(), distinct.end());
  std::sort(classes.begin(), classes.end());
  e.classes = std::move(classes);
  // Must be emptied before refilling, since emplace leaves an existing key with its old code.
  e.class_index.clear();
  for (std::size_t i = 0; i < e.classes.size(); ++i) e.class_index.emplace(e.classes[i], static_cast<std::int32_t>(i));
}

std::vector<std::int32_t> label_encoder_transform(const LabelEncoder& e, const std::vector<std::string>& labels) {
  std::vector<std::int32_t> out;
  out.reserve(labels.size());
  for (const std::string& l : labels) {
    auto it = e.class_index.find(l);
    // An unseen label becomes -1, a code no class can have.
    out.push_back(it == e.class_index.end() ? -1 : it->second);
  }
  return out;
}

std::vector<std::string> label_encoder_inverse_transform(const LabelEncoder& e, const std::vector<std::int32_t>& codes) {
  std::vector<std::string> out;
  out.reserve(codes.size());
  // The sign is tested before the cast, as a negative code would turn into a huge index. A code
  // out of range, -1 included, gives an empty text.
  for (std::int32_t c : codes)
    out.push_back(c >= 0 && static_cast<std::size_t>(c) < e.classes.size() ? e.classes[static_cast<std::size_t>(c)]
                                                                            : std::string());
  return out;
}

// Fits into a fresh encoder and moves it in at the end, so nothing learned earlier survives and an
// exception on the way leaves `e` as it was.
void onehot_encoder_fit(OneHotEncoder& e, const TextTable& t) {
  OneHotEncoder fresh;
  fresh.n_features = t.width;
  fresh.n_features_out = fit_sorted(t, fresh.categories, fresh.category_columns,
                                    [](std::uint64_t offset, std::size_t p) { return offset + p; });
  e = std::move(fresh);
}

// Adds a batch's new categories in two passes: first the lists grow, then the maps are renumbered
// from them.
void onehot_encoder_partial_fit(OneHotEncoder& e, const TextTable& t) {
  require_table_width(e.n_features, t);
  const std::size_t w = t.width;
  if (e.n_features == 0) e.n_features = w;
  if (e.categories.empty()) e.n_features_out = 0;
  start_lists(e.categories, e.category_columns, w);
  // A table without rows passes the width check at any width, so the width is compared again
  // before columns are used as indexes.
  if (w == 0 || w != e.categories.size()) return;
  bool added = false;
  for (std::size_t c = 0; c < w; ++c)
    for (std::size_t r = 0; r < t.n_rows; ++r) {
      const std::string& v = t.at(r, c);
      auto& list = e.categories[c];
      // The map still lacks texts added earlier in this batch, so the list is searched as well;
      // otherwise a repeated new text would be listed twice.
      if (e.category_columns[c].count(v) != 0 || std::find(list.begin(), list.end(), v) != list.end()) continue;
      list.push_back(v);
      added = true;
    }
  if (!added) return;
  // A new category shifts the columns after it, so all maps are rebuilt. With a, b in the first
  // column and x in the second, x has output column 2; once c joins the first, x moves to 3 and
  // the width becomes 4. Output made before such a batch no longer lines up with output made after
  // it.
  std::uint64_t offset = 0;
  for (std::size_t c = 0; c < w; ++c) {
    auto& map = e.category_columns[c];
    map.clear();
    for (std::size_t p = 0; p < e.categories[c].size(); ++p) map[e.categories[c][p]] = offset + p;
    offset += e.categories[c].size();
  }
  e.n_features_out = offset;
}

std::vector<double> onehot_encoder_transform(const OneHotEncoder& e, const TextTable& t) {
  require_table_width(e.n_features, t);
  const std::size_t out_w = e.n_features_out;
  std::vector<double> out(checked_cells(t.n_rows, out_w, "the one-hot output"), 0.0);
  if (out_w == 0) return out;
  for (std::size_t r = 0; r < t.n_rows; ++r)
    for (std::size_t c = 0; c < e.n_features; ++c) {
      const auto& map = e.category_columns[c];
      // The stored number already counts the columns before, so it is the position within the
      // output row. An unseen text leaves its column's whole block at zero.
      if (auto it = map.find(t.at(r, c)); it != map.end()) out[r * out_w + it->second] = 1.0;
    }
  return out;
}

void ordinal_encoder_fit(OrdinalEncoder& e, const TextTable& t) {
  OrdinalEncoder fresh;
  fresh.n_features = t.width;
  // The offset is ignored, so codes begin at 0 in each column.
  fit_sorted(t, fresh.categories, fresh.category_codes,
             [](std::uint64_t, std::size_t p) { return static_cast<double>(p); });
  e = std::move(fresh);
}

void ordinal_encoder_partial_fit(OrdinalEncoder& e, const TextTable& t) {
  require_table_width(e.n_features, t);
  const std::size_t w = t.width;
  if (e.n_features == 0) e.n_features = w;
  start_lists(e.categories, e.category_codes, w);
  if (w == 0 || w != e.categories.size()) return;
  for (std::size_t c = 0; c < w; ++c)
    for (std::size_t r = 0; r < t.n_rows; ++r) {
      const std::string& v = t.at(r, c);
      auto& map = e.category_codes[c];
      if (map.count(v) != 0) continue;
      // The list's size before the push is the new text's position, so the map must be filled
      // first. Codes already given do not change in later batches.
      map.emplace(v, static_cast<double>(e.categories[c].size()));
      e.categories[c].push_back(v);
    }
}

std::vector<double> ordinal_encoder_transform(const OrdinalEncoder& e, const TextTable& t) {
  require_table_width(e.n_features, t);
  const std::size_t w = e.n_features;
  // Filled with -1 beforehand, which is what an unseen text keeps.
  std::vector<double> out(checked_cells(t.n_rows, w, "the ordinal output"), -1.0);
  for (std::size_t r = 0; r < t.n_rows; ++r)
    for (std::size_t c = 0; c < w; ++c) {
      const auto& map = e.category_codes[c];
      if (auto it = map.find(t.at(r, c)); it != map.end()) out[r * w + c] = it->second;
    }
  return out;
}

}  // namespace zq::ml::preprocessing
