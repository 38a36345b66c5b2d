// Python bodies of the model registry functions.
#include "bindings/python/call.hpp"
#include "bindings/python/ref.hpp"
#include "ml/cache/files.hpp"
#include "ml/registry/registry.hpp"

#include <cmath>
#include <cstdio>

namespace zq::lib::bookkeeping {

namespace cache = zq::ml::cache;
using py::Call;
using py::Ref;
namespace reg = zq::ml::registry;

namespace {

// Takes over the caller's reference to value. PyDict_SetItemString adds a reference of its own, so
// the Ref has to drop the first one, and it does so on the error path too. Pass only new
// references here: a borrowed one would be released once too often.
void set_item(PyObject* dict, const char* key, PyObject* value) {
  Ref v = Ref::steal(value);
  py::check_status(PyDict_SetItemString(dict, key, v.get()));
}

// Each container under construction is owned by a Ref, so an exception halfway through frees what
// was built so far. The finished dict leaves through release(), which makes the caller its owner.
PyObject* record_dict(const reg::ModelRecord& r) {
  Ref d = Ref::steal(py::check(PyDict_New()));
  set_item(d.get(), "name", py::new_text(r.name));
  set_item(d.get(), "version", py::new_uint(r.version));
  set_item(d.get(), "kind", py::new_text(r.kind));
  set_item(d.get(), "created_ms", py::new_uint(r.created_ms));
  set_item(d.get(), "payload", py::new_text(r.payload));
  Ref tags = Ref::steal(py::check(PyList_New(0)));
  for (const auto& t : r.tags) {
    Ref v = Ref::steal(py::new_text(t));
    py::check_status(PyList_Append(tags.get(), v.get()));
  }
  // release(), not get(): set_item takes ownership, and a list still held by tags would be
  // released twice.
  set_item(d.get(), "tags", tags.release());
  Ref params = Ref::steal(py::check(PyDict_New()));
  for (const auto& [k, v] : r.params) {
    Ref key = Ref::steal(py::new_text(k));
    Ref val = Ref::steal(py::new_text(v));
    // PyDict_SetItem takes its own references to both key and value, so the two Refs stay owners
    // and drop theirs at the end of each turn.
    py::check_status(PyDict_SetItem(params.get(), key.get(), val.get()));
  }
  set_item(d.get(), "params", params.release());
  Ref metrics = Ref::steal(py::check(PyDict_New()));
  for (const auto& [k, v] : r.metrics) {
    Ref key = Ref::steal(py::new_text(k));
    Ref val = Ref::steal(py::new_float(v));
    py::check_status(PyDict_SetItem(metrics.get(), key.get(), val.get()));
  }
  set_item(d.get(), "metrics", metrics.release());
  return d.release();
}

// An empty optional is an ordinary answer, not an error: a lookup without a match gives None in
// Python.
PyObject* record_or_none(const std::optional<reg::ModelRecord>& r) { return r ? record_dict(*r) : py::none(); }

// A version number: an int from 0 to 4294967295, refused naming `version`.
uint32_t version_of(PyObject* o) {
  // bool is a subclass of int in Python, so PyLong_Check alone would let True through as version
  // 1.
  if (PyBool_Check(o) || !PyLong_Check(o))
    py::raise_type_error(std::string("version must be an int, not ") + Py_TYPE(o)->tp_name);
  int overflow = 0;
  // -1 is a possible value as well as the error mark, so three cases are told apart. For 2**70
  // overflow is set, v is -1 and no exception is pending, which leads to the range error below; a
  // plain -1 gets there through v < 0; a pending exception is passed on as it is.
  const long long v = PyLong_AsLongLongAndOverflow(o, &overflow);
  if (v == -1 && PyErr_Occurred()) py::throw_current_error();
  if (overflow != 0 || v < 0 || v > static_cast<long long>(UINT32_MAX)) {
    // The message prints the object itself and not v, because v is only -1 when the number did not
    // fit a long long.
    py::Ref text = py::Ref::steal(py::check(PyObject_Str(o)));
    py::raise(PyExc_OverflowError,
              "version must be an integer from 0 to 4294967295, not " + std::string(py::to_text(text.get())));
  }
  return static_cast<uint32_t>(v);
}

std::optional<uint32_t> optional_version(const Call& call) {
  // A version left out and a version of None mean the same: the registry gets an empty optional.
  // The presence test comes first, so arg is read here only for an argument that was given.
  if (!call.present("version") || call.arg("version") == Py_None) return std::nullopt;
  return version_of(call.arg("version"));
}

// OSError(errno, message): the subclass of the errno (PermissionError, ...)
// with `errno` set, or a plain OSError without one.
[[noreturn]] void raise_os_error(int err, const char* message) {
  if (err == 0) py::raise(PyExc_OSError, message);
  Ref args = Ref::steal(py::check(Py_BuildValue("(is)", err, message)));
  // A tuple given as the exception value is unpacked into the constructor's arguments, so this
  // acts as OSError(err, message). With err 2 Python makes it a FileNotFoundError.
  PyErr_SetObject(PyExc_OSError, args.get());
  throw py::ErrorAlreadySet{};
}

// Runs a registry operation; an index that cannot be read becomes OSError.
template <class F>
auto registry_call(F&& f) {
  // The return type is deduced from f alone, since both handlers leave by raising. Exceptions of
  // other types pass through untouched.
  try {
    return f();
  } catch (const reg::RegistryError& e) {
    raise_os_error(e.os_errno, e.what());
  } catch (const reg::VersionsExhausted& e) {
    py::raise(PyExc_OverflowError, e.what());
  }
}

template <class V, class F>
std::unordered_map<std::string, V> read_map(PyObject* o, F&& value) {
  py::to_dict(o);
  std::unordered_map<std::string, V> out;
  PyObject* key = nullptr;
  PyObject* val = nullptr;
  Py_ssize_t pos = 0;
  // PyDict_Next lends its key and value, so neither goes into a Ref. pos must start at 0, and the
  // converter must not add or remove entries of o while the loop runs.
  while (PyDict_Next(o, &pos, &key, &val)) {
    std::string k(py::to_text(key));
    out.insert_or_assign(std::move(k), value(val));
  }
  return out;
}

// A text argument as UTF-8; one that cannot be encoded (a lone surrogate)
// is refused naming the argument (the call's own text reading does it).
std::string text_argument(const Call& call, const char* name) { return std::string(call.text(name)); }

}  // namespace

// Every argument is turned into C++ values before the registry is called, so a bad one raises with
// nothing registered. Optional arguments left out become empty containers.
PyObject* registry_register_body(Call& call) {
  std::string name = text_argument(call, "name");
  std::string kind = text_argument(call, "kind");
  std::string payload = text_argument(call, "payload");
  std::unordered_map<std::string, std::string> params;
  if (call.present("params"))
    params = call.convert("params", [](PyObject* o) {
      return read_map<std::string>(o, [](PyObject* v) { return std::string(py::to_text(v)); });
    });
  std::unordered_map<std::string, double> metrics;
  if (call.present("metrics"))
    metrics = call.convert("metrics", [](PyObject* o) { return read_map<double>(o, py::to_f64); });
  std::vector<std::string> tags;
  if (call.present("tags")) {
    PyObject* given = call.arg("tags");
    // A str is itself a sequence of one-character strings, so "prod" could otherwise pass as the
    // four tags p, r, o and d.
    if (PyUnicode_Check(given))
      py::raise_type_error("tags must be a list of strings, not one string; for one tag write tags=[\"" +
                           std::string(py::to_text(given)) + "\"]");
    tags = call.convert("tags", [](PyObject* o) {
      return py::convert_items<std::string>(o, py::to_owned_text);
    });
  }
  // JSON has no form for them, and a metric that is not a number compares with nothing.
  for (const auto& [k, v] : metrics)
    if (!std::isfinite(v)) py::raise_value_error("metric '" + k + "' is not a finite number");
  // The arguments are moved from here, so they must not be read afterwards. The dict is built from
  // the record the registry hands back.
  reg::ModelRecord r = registry_call([&] {
    return reg::registry_register_record(std::move(name), std::move(kind), std::move(payload), std::move(params),
                                         std::move(metrics), std::move(tags));
  });
  return record_dict(r);
}

PyObject* registry_get_body(Call& call) {
  std::string name = text_argument(call, "name");
  std::optional<uint32_t> version = optional_version(call);
  return record_or_none(registry_call([&] { return reg::registry_get_record(name, version); }));
}

PyObject* registry_list_body(Call&) {
  // The records are fetched in full first; the Python objects are built outside registry_call,
  // whose error mapping is meant for the registry alone.
  std::vector<reg::ModelRecord> records = registry_call([] { return reg::registry_list_records(); });
  Ref list = Ref::steal(py::check(PyList_New(0)));
  for (const auto& r : records) {
    Ref d = Ref::steal(record_dict(r));
    // PyList_Append adds its own reference, so d still has to release the one from record_dict.
    py::check_status(PyList_Append(list.get(), d.get()));
  }
  return list.release();
}

PyObject* registry_by_tag_body(Call& call) {
  std::string name = text_argument(call, "name");
  std::string tag = text_argument(call, "tag");
  return record_or_none(registry_call([&] { return reg::registry_find_by_tag(name, tag); }));
}

PyObject* registry_delete_body(Call& call) {
  std::string name = text_argument(call, "name");
  std::optional<uint32_t> version = optional_version(call);
  return py::new_uint(registry_call([&] { return reg::registry_delete_records(name, version); }));
}

PyObject* registry_promote_body(Call& call) {
  std::string name = text_argument(call, "name");
  // get and delete accept None as no version, but a promotion needs a definite one. version_of
  // would refuse None as well, though its message would say NoneType.
  if (call.arg("version") == Py_None) py::raise_type_error("version must be an int, not None");
  uint32_t version = version_of(call.arg("version"));
  std::string tag = text_argument(call, "tag");
  return py::new_bool(registry_call([&] { return reg::registry_promote_tag(name, version, tag); }));
}

PyObject* registry_clear_body(Call&) { return py::new_uint(registry_call([] { return reg::registry_clear_all(); })); }

PyObject* registry_dir_body(Call&) {
  // This call reports failure inside its result and not through registry_call, so ok() is tested
  // before path is used. The OSError raised here carries no errno.
  reg::RegistryDir d = reg::registry_dir_resolve();
  if (!d.ok()) py::raise(PyExc_OSError, d.error);
  return py::new_text(cache::path_text(d.path));
}

}  // namespace zq::lib::bookkeeping
