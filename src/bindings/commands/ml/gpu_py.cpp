// Python bodies of the device probe, backend choice and runtime summary.
#include "bindings/python/call.hpp"
#include "core/sys/platform.hpp"
#include "bindings/python/ref.hpp"
#include "ml/cache/files.hpp"
#include "ml/cache/task_store.hpp"
#include "ml/distributed/worker_pool.hpp"
#include "ml/gpu/backend.hpp"
#include "ml/registry/registry.hpp"

namespace zq::lib::bookkeeping {

namespace cache = zq::ml::cache;
namespace distributed = zq::ml::distributed;
namespace registry = zq::ml::registry;
using py::Call;
using py::Ref;
namespace gpu = zq::ml::gpu;

namespace {

// Takes over the caller's reference to value: the Ref steals it, PyDict_SetItemString adds a
// reference of the dict's own, and the Ref drops the first one on return or when check_status
// throws. Pass a new reference here, not a borrowed one.
void set_item(PyObject* dict, const char* key, PyObject* value) {
  Ref v = Ref::steal(value);
  py::check_status(PyDict_SetItemString(dict, key, v.get()));
}


}  // namespace

PyObject* gpu_devices_body(Call&) {
  auto devices = gpu::probe_devices(distributed::data_parallel_threads());
  Ref list = Ref::steal(py::check(PyList_New(0)));
  for (const auto& d : devices) {
    // PyList_Append takes its own reference, unlike PyList_SetItem, so item stays owned by this
    // Ref and is dropped once at the end of each turn.
    Ref item = Ref::steal(py::check(PyDict_New()));
    set_item(item.get(), "backend", py::new_text(gpu::backend_name(d.backend)));
    set_item(item.get(), "name", py::new_text(d.name));
    set_item(item.get(), "mem_mb", py::new_uint(d.mem_mb));
    set_item(item.get(), "available", py::new_bool(d.available));
    py::check_status(PyList_Append(list.get(), item.get()));
  }
  return list.release();
}

PyObject* gpu_set_backend_body(Call& call) {
  std::optional<std::string_view> name = call.opt_text("backend");
  // A missing backend argument reads the same as the word "auto".
  gpu::ComputeBackend code = gpu::backend_parse(name ? *name : "auto");
  gpu::ComputeDevice device = gpu::backend_choose(code, distributed::data_parallel_threads());
  // Parsing and choosing come before this, so a throw in either leaves the active backend as it
  // was. What is stored and returned is the backend of the chosen device, which need not be the
  // one asked for.
  gpu::backend_set(device.backend);
  return py::new_text(gpu::backend_name(device.backend));
}

PyObject* gpu_active_backend_body(Call&) { return py::new_text(gpu::backend_name(gpu::backend_get())); }

PyObject* cloud_resources_body(Call&) {
  Ref d = Ref::steal(py::check(PyDict_New()));
  set_item(d.get(), "cpu_threads", py::new_uint(distributed::data_parallel_threads()));
  // This is the backend active at the time of the call, so a later gpu_set_backend_body changes
  // what the summary says.
  set_item(d.get(), "backend", py::new_text(gpu::backend_name(gpu::backend_get())));
  set_item(d.get(), "os", py::new_text(platform::kOsName));
  set_item(d.get(), "arch", py::new_text(platform::kArchName));
  set_item(d.get(), "registry_dir", py::new_text(cache::path_text(registry::registry_dir_resolve().path)));
  set_item(d.get(), "tasks_dir", py::new_text(cache::path_text(cache::tasks_dir_path_plain())));
  return d.release();
}

}  // namespace zq::lib::bookkeeping
