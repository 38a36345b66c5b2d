// The DBSCAN and k-means commands.
#include <array>
#include <optional>

#include "bindings/commands/charts/ml_json/record_commands.hpp"
#include "bindings/commands/charts/ml_json/record_reader.hpp"
#include "core/text/number_text.hpp"
#include "ml/cluster/kmeans.hpp"
#include "plot/default/scatter/dbscan_engine.hpp"

namespace zq::charts {

namespace {

using ml_json::JsonRows;

struct DbscanInput {
  JsonRows data;
  double eps = 0.5;
  uint64_t min_samples = 5;
};

struct KmeansInput {
  JsonRows data;
  uint64_t k = 3;
  uint64_t max_iter = 300;
  uint64_t n_init = 10;
};

constexpr std::array<std::string_view, 3> kDbscanKeys = {"data", "eps", "min_samples"};
constexpr std::array<std::string_view, 4> kKmeansKeys = {"data", "k", "max_iter", "n_init"};

}  // namespace

std::string ml_dbscan_fit_predict_impl(std::string_view input) {
  const auto in = ml_json::read_command_record<DbscanInput>(
      input, {"struct I", kDbscanKeys, -1}, [](DbscanInput& v, size_t idx, json::Reader& r) {
        switch (idx) {
          case 0: v.data = ml_json::read_record_rows(r); break;
          case 1: v.eps = json::read_f64(r); break;
          case 2: v.min_samples = json::read_exact_u64(r); break;
        }
      });
  // Every row takes the first row's width, so no row is shorter than what
  // the engine compares.
  const size_t width = in.data.first_width();
  const std::vector<double> flat = in.data.laid_out(width);
  std::vector<std::vector<double>> rows(in.data.rows());
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i].assign(flat.begin() + static_cast<std::ptrdiff_t>(i * width),
                   flat.begin() + static_cast<std::ptrdiff_t>((i + 1) * width));
  const plot::DbscanResult res = plot::dbscan_labels_rows(rows, in.eps, in.min_samples);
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
  const auto in = ml_json::read_command_record<KmeansInput>(
      input, {"struct I", kKmeansKeys, -1}, [](KmeansInput& v, size_t idx, json::Reader& r) {
        switch (idx) {
          case 0: v.data = ml_json::read_record_rows(r); break;
          case 1: v.k = json::read_exact_u64(r); break;
          case 2: v.max_iter = json::read_exact_u64(r); break;
          case 3: v.n_init = json::read_exact_u64(r); break;
        }
      });
  if (in.data.rows() == 0) return "{\"labels\":[],\"inertia\":0.0}";
  const size_t n = in.data.rows();
  const size_t d = in.data.first_width();
  const std::vector<double> flat = in.data.laid_out(d);
  const ml::cluster::KMeansResult res =
      ml::cluster::kmeans_fit_multi_init(flat, n, d, in.k, in.max_iter, 1e-4, in.n_init);
  std::string out = "{\"labels\":";
  ml_json::append_int_array(out, res.labels);
  out += ",\"inertia\":";
  text::append_fixed_decimals(out, res.inertia, 6);
  out += '}';
  return out;
}

}  // namespace zq::charts
