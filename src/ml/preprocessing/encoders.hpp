// Text encoders: labels to dense codes, and per-column categories to
// one-hot blocks or ordinal codes. Texts compare by their UTF-8 bytes.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq::ml::preprocessing {

struct LabelEncoder {
  std::vector<std::string> classes;  // distinct labels, ascending by bytes
  std::unordered_map<std::string, std::int32_t> class_index;
};
void label_encoder_fit(LabelEncoder& e, const std::vector<std::string>& labels);
std::vector<std::int32_t> label_encoder_transform(const LabelEncoder& e, const std::vector<std::string>& labels);
std::vector<std::string> label_encoder_inverse_transform(const LabelEncoder& e, const std::vector<std::int32_t>& codes);

// A table of texts: n_rows x width, row-major.
struct TextTable {
  std::vector<std::string> values;
  std::size_t n_rows = 0;
  std::size_t width = 0;
  const std::string& at(std::size_t r, std::size_t c) const { return values[r * width + c]; }
};

struct OneHotEncoder {
  std::vector<std::vector<std::string>> categories;
  std::vector<std::unordered_map<std::string, std::uint64_t>> category_columns;  // text -> output column
  std::uint64_t n_features_out = 0;
  std::uint64_t n_features = 0;
};
void onehot_encoder_fit(OneHotEncoder& e, const TextTable& t);
// Adds unseen categories at the end of their column's list, in order of
// first appearance; a table of another width than the bound one is refused.
void onehot_encoder_partial_fit(OneHotEncoder& e, const TextTable& t);
std::vector<double> onehot_encoder_transform(const OneHotEncoder& e, const TextTable& t);

struct OrdinalEncoder {
  std::vector<std::vector<std::string>> categories;
  std::vector<std::unordered_map<std::string, double>> category_codes;
  std::uint64_t n_features = 0;
};
void ordinal_encoder_fit(OrdinalEncoder& e, const TextTable& t);
void ordinal_encoder_partial_fit(OrdinalEncoder& e, const TextTable& t);
std::vector<double> ordinal_encoder_transform(const OrdinalEncoder& e, const TextTable& t);

}  // namespace zq::ml::preprocessing
