// The DBSCAN and k-means commands.
#include <array>

#include "bindings/commands/charts/ml_json/command_params.hpp"
#include "bindings/commands/charts/ml_json/record_commands.hpp"
#include "core/text/number_text.hpp"
#include "ml/cluster/cluster_params.hpp"
#include "ml/cluster/kmeans.hpp"
#include "plot/default/scatter/dbscan_engine.hpp"

namespace zq::charts {

namespace {

using ml_json::CommandKey;
using ml_json::CommandParams;
using ml_json::JsonRows;
namespace cluster = ml::cluster;

constexpr std::array<std::string_view, 3> kDbscanKeys = {"data", "eps", "min_samples"};
constexpr std::array<std::string_view, 4> kKmeansKeys = {"data", "k", "max_iter", "n_init"};

constexpr CommandKey kDbscanParamKeys[] = {{"eps", "eps"}, {"min_samples", "min_samples"}};
constexpr CommandKey kKmeansParamKeys[] = {{"k", "k"}, {"max_iter", "max_iter"}, {"n_init", "n_init"}};
const CommandParams kDbscan{&cluster::kDbscanShape, kDbscanParamKeys};
// The tolerance is the class's default, 0.0001, and no input of the command.
const CommandParams kKmeans{&cluster::kKMeansShape, kKmeansParamKeys};

constexpr const char* kDbscanEmpty = "{\"labels\":[],\"n_clusters\":0,\"n_noise\":0}";
constexpr const char* kKmeansEmpty = "{\"labels\":[],\"inertia\":0.0}";

// The `data` rows and the judged settings of a clustering record. A text
// that is no such record as a whole is read as an empty one; a field or a
// setting that cannot be used is answered {"error": ...} naming it.
struct ClusterInput {
  JsonRows data;
  ml::Params params;
  std::optional<std::string> answer;  // the whole answer, when there is nothing to cluster
};

ClusterInput read_cluster_input(std::string_view input, std::span<const std::string_view> keys,
                                const CommandParams& command, const char* empty) {
  ClusterInput in;
  ml_json::JudgedRecord read = ml_json::read_judged_record(input, keys, command, [&](size_t, json::Reader& r) {
    in.data = ml_json::record_rows(r, "data");
  });
  if (!read.record.ok())
    in.answer = read.record.whole ? std::string(empty) : ml_json::error_answer_text(read.record.problem);
  in.params = std::move(read.params);
  return in;
}

}  // namespace

std::string ml_dbscan_fit_predict_impl(std::string_view input) {
  const ClusterInput in = read_cluster_input(input, kDbscanKeys, kDbscan, kDbscanEmpty);
  if (in.answer) return *in.answer;
  // Every row takes the first row's width, so no row is shorter than what
  // the engine compares.
  const size_t width = in.data.first_width();
  const std::vector<double> flat = in.data.laid_out(width);
  std::vector<std::vector<double>> rows(in.data.rows());
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i].assign(flat.begin() + static_cast<std::ptrdiff_t>(i * width),
                   flat.begin() + static_cast<std::ptrdiff_t>((i + 1) * width));
  const plot::DbscanResult res =
      plot::dbscan_labels_rows(rows, in.params.real("eps"), in.params.count("min_samples"));
  uint64_t noise = 0;
  for (int32_t l : res.labels) noise += l < 0;
  std::string out = "{\"labels\":";
  ml_json::append_int_array(out, res.labels);
  out += ",\"n_clusters\":";
  text::append_uint(out, res.n_clusters);
  out += ",\"n_noise\":";
  text::append_uint(out, noise);
  out += '}';
  return out;
}

std::string ml_kmeans_fit_predict_impl(std::string_view input) {
  const ClusterInput in = read_cluster_input(input, kKmeansKeys, kKmeans, kKmeansEmpty);
  if (in.answer) return *in.answer;
  if (in.data.rows() == 0) return kKmeansEmpty;
  const size_t n = in.data.rows();
  const size_t d = in.data.first_width();
  const std::vector<double> flat = in.data.laid_out(d);
  const ml::Params& p = in.params;
  const cluster::KMeansResult res = cluster::kmeans_fit_multi_init(flat, n, d, p.count("k"), p.count("max_iter"),
                                                                   p.real("tol"), p.count("n_init"));
  std::string out = "{\"labels\":";
  ml_json::append_int_array(out, res.labels);
  out += ",\"inertia\":";
  text::append_fixed_decimals(out, res.inertia, 6);
  out += '}';
  return out;
}

}  // namespace zq::charts
