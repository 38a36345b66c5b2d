// Python bodies of the job planners and the WorkerPool class.
#include "bindings/python/call.hpp"
#include "bindings/python/class_builder.hpp"
#include "bindings/python/ref.hpp"
#include "ml/cache/files.hpp"
#include "ml/distributed/cloud.hpp"
#include "ml/distributed/worker_pool.hpp"

#include <memory>

namespace zq::lib::bookkeeping {

namespace cache = zq::ml::cache;
using py::Call;
using py::Convention;
using py::Ref;
namespace dist = zq::ml::distributed;

namespace {

// Backs the WorkerPool class and two planning functions with Python calls. A pool object owns
// native state addressed by handles: scatter returns one, shards lists the row ranges behind it,
// and release gives it up. The allreduce methods work on their argument alone and read nothing
// from the pool. Results are built from plain dicts, lists and numbers, with new containers held
// in a Ref until they are returned, so an error midway frees them. set_item takes over the
// reference it is given, because PyDict_SetItemString adds its own; callers must not release the
// value again.
void set_item(PyObject* dict, const char* key, PyObject* value) {
  Ref v = Ref::steal(value);
  py::check_status(PyDict_SetItemString(dict, key, v.get()));
}

PyObject* float_list(const std::vector<double>& values) {
  // PyList_New leaves the slots null, so each must be filled before Python sees the list.
  // PyList_SET_ITEM takes over the new float's reference, and if a conversion throws, dropping a
  // partly filled list is harmless.
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(values.size()))));
  for (size_t i = 0; i < values.size(); ++i) PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_float(values[i]));
  return list.release();
}

struct WorkerPoolRecord : py::Record {
  // Must be set before the instance is handed to Python, since pool dereferences it without a null
  // test.
  std::shared_ptr<dist::WorkerPoolState> state;
};

// The reference is into the record owned by self, so it must not be kept beyond the life of that
// object.
dist::WorkerPoolState& pool(PyObject* self) { return *py::record_as<WorkerPoolRecord>(self, "WorkerPool").state; }

std::vector<std::vector<double>> read_vectors(Call& call) {
  return call.convert("vecs", [](PyObject* o) {
    // One list given many times holds far fewer numbers than its copies:
    // the running total is checked as the vectors are read.
    size_t total = 0;
    return py::convert_items<std::vector<double>>(o, [&total, o](PyObject* item) {
      std::vector<double> v = py::to_f64_sequence(item);
      total += v.size();
      // The check runs after each vector, so reading stops at the first one that goes over. A list
      // naming one million-item list 1000 times is small in Python, but its copies would need 8
      // GB.
      require_memory(total, sizeof(double), o);
      return v;
    });
  });
}

PyObject* scatter(Call& call) {
  uint64_t n_rows = call.u64("n_rows");
  py::ReadBorrow borrow(call.self());
  try {
    return py::new_uint(pool(call.self()).scatter(n_rows));
  } catch (const dist::TooManyShards& e) {
    // Only this exception becomes a ValueError carrying its own text; others pass through
    // unchanged.
    py::raise_value_error(e.what());
  }
}

PyObject* shards(Call& call) {
  uint64_t handle = call.u64("handle");
  std::vector<dist::RowShard> list;
  {
    py::ReadBorrow borrow(call.self());
    // The shards go into a local vector so that the borrow ends before Python objects are built.
    // Allocating those can start a garbage collection, which may run arbitrary Python code.
    list = pool(call.self()).shards(handle);
  }
  Ref out = Ref::steal(py::check(PyList_New(0)));
  for (const auto& s : list) {
    Ref d = Ref::steal(py::check(PyDict_New()));
    set_item(d.get(), "id", py::new_uint(s.id));
    set_item(d.get(), "start", py::new_uint(s.start));
    set_item(d.get(), "end", py::new_uint(s.end));
    // PyList_Append adds its own reference, unlike PyList_SET_ITEM in float_list, so d keeps and
    // later drops the one it holds.
    py::check_status(PyList_Append(out.get(), d.get()));
  }
  return out.release();
}

PyObject* release(Call& call) {
  uint64_t handle = call.u64("handle");
  py::ReadBorrow borrow(call.self());
  pool(call.self()).release(handle);
  return py::none();
}

PyObject* allreduce_sum(Call& call) {
  auto vecs = read_vectors(call);
  // No borrow is needed, as the pool's state is not touched.
  return float_list(dist::allreduce_sum(vecs));
}

PyObject* allreduce_mean(Call& call) {
  auto vecs = read_vectors(call);
  return float_list(dist::allreduce_mean(vecs));
}

PyObject* n_workers_property(PyObject* self) {
  py::ReadBorrow borrow(self);
  return py::new_uint(pool(self).n_workers());
}

// The parameter names in each signature are the names the bodies ask the Call for, so the two must
// be changed together.
constexpr py::FunctionRow kPoolMethods[] = {
    {"scatter", Convention::FastCall, "($self, n_rows)", scatter},
    {"shards", Convention::FastCall, "($self, handle)", shards},
    {"release", Convention::FastCall, "($self, handle)", release},
    {"allreduce_sum", Convention::FastCall, "($self, vecs)", allreduce_sum},
    {"allreduce_mean", Convention::FastCall, "($self, vecs)", allreduce_mean},
};
constexpr py::EntryTable kPoolTable{"WorkerPool", py::CauseRule::ChainOriginal, kPoolMethods};
constexpr py::GetterRow kPoolGetters[] = {{"n_workers", n_workers_property}};

py::ClassMembers pool_members{"WorkerPool", py::method_defs<kPoolTable>, kPoolGetters};
ZQ_REGISTER_CLASS_MEMBERS(pool_members);

}  // namespace

PyObject* worker_pool_construct(PyTypeObject* type, Call& call) {
  uint64_t n = call.u64("n_workers");
  auto record = std::make_unique<WorkerPoolRecord>();
  // The unique_ptr owns the record until new_instance takes it, so a throw while the state is
  // built leaks nothing.
  record->state = std::make_shared<dist::WorkerPoolState>(n);
  return py::new_instance(type, std::move(record));
}

PyObject* cloud_plan_body(Call& call) {
  uint64_t n_rows = call.u64("n_rows");
  uint64_t n_cols = call.u64("n_cols");
  uint64_t budget = call.u64("mem_budget_mb");
  // The thread count is an input too, so the same three arguments can give a different plan where
  // that count differs.
  dist::CloudPlan p = dist::cloud_plan_compute(n_rows, n_cols, budget, dist::data_parallel_threads());
  Ref d = Ref::steal(py::check(PyDict_New()));
  set_item(d.get(), "n_rows", py::new_uint(p.n_rows));
  set_item(d.get(), "n_cols", py::new_uint(p.n_cols));
  set_item(d.get(), "bytes_total", py::new_uint(p.bytes_total));
  set_item(d.get(), "mem_budget_mb", py::new_uint(p.mem_budget_mb));
  set_item(d.get(), "recommended_workers", py::new_uint(p.recommended_workers));
  set_item(d.get(), "recommended_chunk_rows", py::new_uint(p.recommended_chunk_rows));
  set_item(d.get(), "n_chunks", py::new_uint(p.n_chunks));
  set_item(d.get(), "estimated_seconds", py::new_float(p.estimated_seconds));
  set_item(d.get(), "strategy", py::new_text(p.strategy));
  return d.release();
}

PyObject* cloud_count_rows_body(Call& call) {
  std::string path(call.path_text("path"));
  call.u64("chunk_rows");
  bool has_header = call.flag("has_header");
  call.text("delimiter");
  dist::RowCount c = dist::csv_count_rows_chunked(path, has_header);
  // A nonzero error is an operating system code. Raising here keeps the row count of a failed read
  // from reaching Python.
  if (c.error != 0) py::raise(PyExc_OSError, cache::os_error_text(c.error));
  return py::new_uint(c.rows);
}

}  // namespace zq::lib::bookkeeping
