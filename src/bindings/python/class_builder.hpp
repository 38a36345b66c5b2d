// Python classes: a constant row per class (name, constructor signature,
// constructor body), member tables that other files register at load time,
// and the type object built once on first need and shared by both modules.
#pragma once
#include "bindings/python/entry.hpp"

#include <memory>
#include <span>
#include <string_view>

namespace zq::py {

// The native record an instance owns.
struct Record {
  virtual ~Record() = default;
};

struct Instance {
  PyObject_HEAD
  int borrow;  // >0: read borrows, -1: written; keeps a write off a read
  Record* record;
};

using Constructor = PyObject* (*)(PyTypeObject* type, Call& call);

struct ClassRow {
  const char* name;
  const char* signature;  // constructor signature, e.g. "(k=3, max_iter=300)"
  Constructor construct;  // null: NotImplementedError until its issue lands
  CauseRule cause_rule;
};

// The fixed list of classes; defined by the class table.
std::span<const ClassRow> class_rows();

struct GetterRow {
  const char* name;
  PyObject* (*get)(PyObject* self);  // returns a new reference or throws
};

// Members a file adds to a class: methods (from an EntryTable), read-only
// properties and slots. Registered before any module initialiser runs.
struct ClassMembers {
  const char* class_name;
  PyMethodDef* (*methods)() = nullptr;
  std::span<const GetterRow> getters = {};
  reprfunc repr = nullptr;
  reprfunc str = nullptr;
  lenfunc length = nullptr;
  inquiry truth = nullptr;
  ClassMembers* next = nullptr;
};

// Pushes a member table onto the load-time list (lock-free).
bool register_class_members(ClassMembers& node);

// The type object of a class, built on first call. Throws on failure.
PyTypeObject* type_object(std::string_view class_name);

// A new instance owning `record`.
PyObject* new_instance(PyTypeObject* type, std::unique_ptr<Record> record);

// The record of an instance of `class_name`; anything else is refused with
// "'T' object cannot be converted to '<class_name>'".
Record& record_of(PyObject* obj, std::string_view class_name);
template <class T>
T& record_as(PyObject* obj, std::string_view class_name) {
  return static_cast<T&>(record_of(obj, class_name));
}

// Borrow guards around a method body.
class ReadBorrow {
 public:
  explicit ReadBorrow(PyObject* self);
  ~ReadBorrow();
  ReadBorrow(const ReadBorrow&) = delete;
  ReadBorrow& operator=(const ReadBorrow&) = delete;

 private:
  Instance* inst_;
};
class WriteBorrow {
 public:
  explicit WriteBorrow(PyObject* self);
  ~WriteBorrow();
  WriteBorrow(const WriteBorrow&) = delete;
  WriteBorrow& operator=(const WriteBorrow&) = delete;

 private:
  Instance* inst_;
};

// Slot trampolines that run a throwing body under the entry guard.
template <PyObject* (*F)(PyObject*)>
PyObject* unary_slot(PyObject* self) {
  CallScope scope;
  return guarded([&] { return F(self); });
}
template <Py_ssize_t (*F)(PyObject*)>
Py_ssize_t length_slot(PyObject* self) {
  CallScope scope;
  Py_ssize_t out = -1;
  PyObject* ok = guarded([&] {
    out = F(self);
    return Py_None;
  });
  return ok == nullptr ? -1 : out;
}
template <bool (*F)(PyObject*)>
int truth_slot(PyObject* self) {
  CallScope scope;
  int out = -1;
  PyObject* ok = guarded([&] {
    out = F(self) ? 1 : 0;
    return Py_None;
  });
  return ok == nullptr ? -1 : out;
}

}  // namespace zq::py

#define ZQ_CONCAT_INNER(a, b) a##b
#define ZQ_CONCAT(a, b) ZQ_CONCAT_INNER(a, b)
// Registers a ClassMembers object at library load.
#define ZQ_REGISTER_CLASS_MEMBERS(node) \
  [[maybe_unused]] static const bool ZQ_CONCAT(zq_members_registered_, __LINE__) = ::zq::py::register_class_members(node)
