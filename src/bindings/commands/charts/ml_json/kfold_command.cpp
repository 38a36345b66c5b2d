// The k-fold split command: fold index lists for n samples, labels or groups.
#include <array>

#include "bindings/commands/charts/collection_helpers.hpp"
#include "bindings/commands/charts/ml_json/record_commands.hpp"
#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/plain_record.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/model_selection/split/split.hpp"

namespace zq::charts {

namespace {

namespace ms = ml::model_selection;

struct KfoldInput {
  std::string kind = "kfold";
  uint64_t n = 0;
  uint64_t k = 5;
  uint64_t seed = 0;
  std::vector<int32_t> y;
  std::vector<int32_t> groups;
};

constexpr std::array<std::string_view, 6> kKfoldKeys = {"kind", "n", "k", "seed", "y", "groups"};

// Every fold holds all n indices between its two lists.
void require_fold_room(uint64_t k, uint64_t n) { ml::checked_cells(k, n == 0 ? 1 : n, "k * n"); }

std::vector<ms::FoldIndices> split(const KfoldInput& in) {
  if (in.kind == "group") {
    if (in.k < 2) ms::require_fold_count(in.k, in.groups.size(), "k");
    return ms::group_kfold_split_indices(in.groups, in.k);
  }
  if (in.kind == "stratified") {
    ms::require_fold_count(in.k, in.y.size(), "k");
    require_fold_room(in.k, in.y.size());
    return ms::stratified_kfold_split_indices(in.y, in.k, in.seed, "k");
  }
  ms::require_fold_count(in.k, in.n, "k");
  require_fold_room(in.k, in.n);
  return ms::kfold_split_indices(in.n, in.k, in.seed, "k");
}

}  // namespace

// Input that cannot be read is answered as an error naming the field: read
// as the defaults, it would split no rows into five empty folds.
std::string ml_kfold_split_impl(std::string_view input) {
  namespace mj = ml_json;
  KfoldInput in;
  const mj::RecordRead read =
      mj::read_plain_record(input, kKfoldKeys, mj::kCommandDepth, [&in](size_t idx, json::Reader& r) {
        const std::string_view key = kKfoldKeys[idx];
        switch (idx) {
          case 0: in.kind = mj::plain_text(r, key); break;
          case 1: in.n = mj::plain_count(r, key); break;
          case 2: in.k = mj::plain_count(r, key); break;
          case 3: in.seed = mj::plain_count(r, key); break;
          case 4: in.y = mj::plain_labels(r, key); break;
          case 5: in.groups = mj::plain_labels(r, key); break;
        }
      });
  if (!read.ok()) return mj::error_answer_text("input is not readable: " + read.problem);
  std::vector<ms::FoldIndices> folds = split(in);
  std::string out = "[";
  for (size_t i = 0; i < folds.size(); ++i) {
    if (i) out += ',';
    out += kfold_fold_to_json(std::move(folds[i].train), std::move(folds[i].test));
  }
  out += ']';
  return out;
}

}  // namespace zq::charts
