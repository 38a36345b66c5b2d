/*
 * Builds the Python types from the class rows and manages the instances that wrap native records.
 * Member tables join a lock-free list through register_class_members, and type_object builds a
 * type from its row and those tables when it is first asked for. Construction runs from class_new
 * through argument binding to the row's construct function; new_instance then gives an object its
 * record, and class_dealloc frees it. Methods reach the record through record_of, and ReadBorrow
 * and WriteBorrow guard against conflicting use of it.
 */
#include "bindings/python/class_builder.hpp"

#include <atomic>
#include <string>
#include <vector>

namespace zq::py {

namespace {

// Constant initialisation puts the null head in place before any dynamic initialiser runs, so
// nodes can be registered during static start-up in any order.
constinit std::atomic<ClassMembers*> members_head{nullptr};

struct BuiltType {
  const ClassRow* row;
  PyTypeObject* type;
};
// Written once per class under the interpreter lock, never freed.
std::vector<BuiltType>& built_types() {
  static std::vector<BuiltType> types;
  return types;
}

const ClassRow& row_named(std::string_view name) {
  for (const ClassRow& row : class_rows())
    if (name == row.name) return row;
  throw InternalError("unknown class " + std::string(name));
}

// The exact comparison is enough because build_type does not set the base-type flag, so Python
// code cannot subclass these types.
const ClassRow& row_of_type(PyTypeObject* type) {
  for (const BuiltType& b : built_types())
    if (b.type == type) return *b.row;
  throw InternalError("type not built by the class registry");
}

const ArgumentSpec& constructor_spec(const ClassRow& row) {
  // One spec per class, parsed on first construction.
  static std::vector<std::pair<const ClassRow*, std::unique_ptr<ArgumentSpec>>> specs;
  // The specs sit behind unique_ptr because callers keep references to them: growing the vector
  // moves the pointers but not the specs.
  for (auto& [r, spec] : specs)
    if (r == &row) return *spec;
  specs.emplace_back(&row, std::make_unique<ArgumentSpec>(parse_signature("__new__", row.name, row.signature,
                                                                         row.cause_rule)));
  return *specs.back().second;
}

PyObject* class_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  CallScope scope;
  return guarded([&]() -> PyObject* {
    const ClassRow& row = row_of_type(type);
    const ArgumentSpec& spec = constructor_spec(row);
    BoundArguments bound;
    bind_tuple_dict(spec, args, kwargs, bound);
    // Tested after binding, so wrong arguments raise their TypeError even for a class without a
    // constructor.
    if (row.construct == nullptr) raise_not_implemented(row.name);
    Call call(nullptr, spec, bound);
    return run_bound(spec, bound, [&] { return row.construct(type, call); });
  });
}

void class_dealloc(PyObject* self) {
  // The type is read before the object is freed and released last: an instance of a heap type
  // holds a reference to its type, and tp_free does not drop it.
  PyTypeObject* type = Py_TYPE(self);
  delete reinterpret_cast<Instance*>(self)->record;
  type->tp_free(self);
  Py_DECREF(type);
}

PyObject* getter_trampoline(PyObject* self, void* closure) {
  CallScope scope;
  // The closure carries the getter's own function pointer, placed there by build_type, so one
  // trampoline serves every getter.
  auto body = reinterpret_cast<PyObject* (*)(PyObject*)>(closure);
  return guarded([&] { return body(self); });
}

PyTypeObject* build_type(const ClassRow& row) {
  // Documentation: name + signature + separator, so Python reports the
  // constructor signature and no docstring.
  static std::vector<std::string> docs;
  docs.push_back(std::string(row.name) + row.signature + "\n--\n\n");
  static std::vector<std::string> qualified;
  qualified.push_back(std::string("zavaroza.") + row.name);

  // The class's own entries first, then every registered table, in list order.
  std::vector<PyType_Slot> slots;
  slots.push_back({Py_tp_new, reinterpret_cast<void*>(class_new)});
  slots.push_back({Py_tp_dealloc, reinterpret_cast<void*>(class_dealloc)});
  slots.push_back({Py_tp_doc, const_cast<char*>(docs.back().c_str())});

  auto* methods = new std::vector<PyMethodDef>();  // lives as long as the type
  // Python's method and getter descriptors keep pointers into these arrays, which is why they are
  // on the heap and are not freed here.
  auto* getsets = new std::vector<PyGetSetDef>();
  // The acquire load pairs with the release in register_class_members, so a node's fields are
  // visible once the node is. A table registered after its class was built is not picked up, since
  // the finished type is kept.
  for (ClassMembers* node = members_head.load(std::memory_order_acquire); node != nullptr; node = node->next) {
    if (std::string_view(node->class_name) != row.name) continue;
    // A null ml_name ends a table, while an entry with only a null ml_meth is skipped.
    if (node->methods != nullptr)
      for (PyMethodDef* def = node->methods(); def->ml_name != nullptr; ++def)
        if (def->ml_meth != nullptr) methods->push_back(*def);
    for (const GetterRow& g : node->getters)
      getsets->push_back({g.name, getter_trampoline, nullptr, nullptr, reinterpret_cast<void*>(g.get)});
    if (node->repr) slots.push_back({Py_tp_repr, reinterpret_cast<void*>(node->repr)});
    if (node->str) slots.push_back({Py_tp_str, reinterpret_cast<void*>(node->str)});
    if (node->length) slots.push_back({Py_mp_length, reinterpret_cast<void*>(node->length)});
    if (node->truth) slots.push_back({Py_nb_bool, reinterpret_cast<void*>(node->truth)});
  }
  methods->push_back({nullptr, nullptr, 0, nullptr});
  getsets->push_back({nullptr, nullptr, nullptr, nullptr, nullptr});
  // The data pointers are taken after the last push_back, because a growing vector moves its
  // entries.
  slots.push_back({Py_tp_methods, methods->data()});
  slots.push_back({Py_tp_getset, getsets->data()});
  slots.push_back({0, nullptr});

  PyType_Spec spec{qualified.back().c_str(), static_cast<int>(sizeof(Instance)), 0,
                   Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE, slots.data()};
  PyObject* type = PyType_FromSpec(&spec);
  if (type == nullptr) throw ErrorAlreadySet{};
  return reinterpret_cast<PyTypeObject*>(type);
}

}  // namespace

bool register_class_members(ClassMembers& node) {
  ClassMembers* head = members_head.load(std::memory_order_relaxed);
  // A failed exchange reloads head, so next has to be set again on each try. The newest node
  // becomes the head, and build_type therefore meets the tables in reverse order of registration.
  do {
    node.next = head;
  } while (!members_head.compare_exchange_weak(head, &node, std::memory_order_release, std::memory_order_relaxed));
  return true;
}

PyTypeObject* type_object(std::string_view class_name) {
  // The last answer: a method asks for its own class several times a call,
  // and types once built live as long as the process.
  thread_local std::string last_name;
  thread_local PyTypeObject* last_type = nullptr;
  if (last_type != nullptr && class_name == last_name) return last_type;
  const ClassRow& row = row_named(class_name);
  PyTypeObject* type = nullptr;
  for (const BuiltType& b : built_types())
    if (b.row == &row) {
      type = b.type;
      break;
    }
  if (type == nullptr) {
    // The type is recorded only once it is complete; if building throws, nothing is stored and the
    // next request tries again.
    type = build_type(row);
    built_types().push_back({&row, type});
  }
  last_name.assign(class_name);
  last_type = type;
  return type;
}

PyObject* new_instance(PyTypeObject* type, std::unique_ptr<Record> record) {
  // For a heap type, tp_alloc also takes the reference to the type that class_dealloc gives back.
  PyObject* obj = type->tp_alloc(type, 0);
  if (obj == nullptr) {
    if (PyErr_ExceptionMatches(PyExc_MemoryError)) throw ErrorAlreadySet{};  // the caller's answer
    PyErr_Clear();
    throw InternalError("could not allocate a Python object");
  }
  auto* inst = reinterpret_cast<Instance*>(obj);
  inst->borrow = 0;
  // Ownership passes to the object only after allocation has succeeded; on the error paths above,
  // the unique_ptr still frees the record.
  inst->record = record.release();
  return obj;
}

Record& record_of(PyObject* obj, std::string_view class_name) {
  PyTypeObject* type = type_object(class_name);
  // The type check comes before the cast, as another object's memory has no Instance layout. A
  // null object is reported as None, and an instance without a record is refused too.
  if (obj == nullptr || !PyObject_TypeCheck(obj, type) || reinterpret_cast<Instance*>(obj)->record == nullptr)
    raise_type_error(cannot_convert_message(obj != nullptr ? obj : Py_None, class_name));
  return *reinterpret_cast<Instance*>(obj)->record;
}

// The borrow field is 0 when free, the number of readers when positive and -1 under a writer. Two
// live readers make it 2, and a writer is refused until both are gone. No reference to self is
// taken, so the caller must keep the object alive.
ReadBorrow::ReadBorrow(PyObject* self) : inst_(reinterpret_cast<Instance*>(self)) {
  if (inst_->borrow < 0) raise(PyExc_RuntimeError, "Already mutably borrowed");
  ++inst_->borrow;
}
ReadBorrow::~ReadBorrow() { --inst_->borrow; }

WriteBorrow::WriteBorrow(PyObject* self) : inst_(reinterpret_cast<Instance*>(self)) {
  // Throwing here leaves the field untouched, since the destructor of a guard that was never
  // constructed does not run.
  if (inst_->borrow != 0) raise(PyExc_RuntimeError, "Already borrowed");
  inst_->borrow = -1;
}
// A writer is always alone, so the field goes straight back to 0.
WriteBorrow::~WriteBorrow() { inst_->borrow = 0; }

}  // namespace zq::py
