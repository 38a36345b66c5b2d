// Binder messages and failure paths that no registered function can reach
// from Python (positional-only and required keyword-only parameters, bodies
// that break an invariant), checked through real built-in function objects.
#include "bindings/commands/charts/builder_entry_py.hpp"
#include "bindings/python/entry.hpp"
#include "bindings/python/ref.hpp"
#include "python_env.hpp"

#include <stdexcept>
#include <string>

namespace {

using zq::py::Call;
using zq::py::Convention;
using zq::py::FunctionRow;
using zq::py::Ref;

PyObject* echo_none(Call&) { return zq::py::none(); }
// A C++ logic_error must leave the entry layer as a Python InternalFailure carrying the same text,
// not escape into the interpreter.
PyObject* broken_invariant(Call&) { throw std::logic_error("index out of range"); }
// Throws while no Python error is set, so the entry layer has to supply a SystemError itself;
// returning null without an exception would break the C API's contract.
PyObject* silent_failure(Call&) { zq::py::throw_current_error(); }
PyObject* calls_back(Call& call) {
  // A Python callback that raises InternalFailure: native code must not swallow it.
  PyObject* result = PyObject_CallNoArgs(call.object("fn"));
  // A null result means the callback left a Python exception pending. Throwing here unwinds the
  // native body while that exception stays the one reported. On success the new reference passes
  // to the caller.
  if (result == nullptr) zq::py::throw_current_error();
  return result;
}
PyObject* reads_u32(Call& call) { return zq::py::new_uint(call.u32("n")); }
PyObject* reads_flag(Call& call) { return zq::py::new_bool(call.flag("on")); }
// Returns just the element count, because the cases care about whether the argument converts, not
// about the numbers.
PyObject* reads_floats(Call& call) { return zq::py::new_float(call.f64_sequence("xs").size()); }

// Each row joins a name, a calling convention, a signature text and a body. The signatures are
// picked to cover positional-only, keyword-only, defaulted and catch-all parameters. SetUp pairs
// these rows with the method definitions by index, so both must keep the same order.
constexpr FunctionRow kRows[] = {
    {"po", Convention::FastCall, "(a, b, /, c=1)", echo_none},
    {"po_kw", Convention::TupleDict, "(a, /, **kwargs)", echo_none},
    {"kwonly", Convention::FastCall, "(a, *, k, m, n=2)", echo_none},
    {"broken", Convention::FastCall, "()", broken_invariant},
    {"silent", Convention::NoArgs, "()", silent_failure},
    {"callback", Convention::FastCall, "(fn)", calls_back},
    {"u32", Convention::FastCall, "(n)", reads_u32},
    {"flag", Convention::FastCall, "(on)", reads_flag},
    {"floats", Convention::FastCall, "(xs)", reads_floats},
    {"build_unbuilt", Convention::TupleDict, "(title=\"\", labels=None, values=None, theme=None, **kwargs)",
     zq::charts::unbuilt_builder},
};
// Has to be a constant with static storage, because it is used as a template argument in SetUp.
// Its ChainOriginal rule is what the ChainedCauseRule test observes.
constexpr zq::py::EntryTable kTable{nullptr, zq::py::CauseRule::ChainOriginal, kRows};

// Exposes the rows as real built-in functions in a private globals dictionary, rebuilt for each
// test, and runs Python snippets against it. Going through the interpreter means the calling
// conventions and error translation are exercised too.
class Binder : public zq::test::PythonTest {
 protected:
  void SetUp() override {
    // A built-in function object keeps a pointer to its PyMethodDef and does not copy it, so this
    // array has to outlive every function made from it.
    PyMethodDef* defs = zq::py::method_defs<kTable>();
    Ref globals = Ref::steal(PyDict_New());
    for (size_t i = 0; i < std::size(kRows); ++i) {
      Ref fn = Ref::steal(PyCFunction_NewEx(&defs[i], nullptr, nullptr));
      // The dictionary takes its own reference, so the function survives when fn releases its one
      // at the end of the iteration.
      PyDict_SetItemString(globals.get(), kRows[i].name, fn.get());
    }
    PyDict_SetItemString(globals.get(), "np", PyImport_ImportModule("numpy"));
    PyDict_SetItemString(globals.get(), "InternalFailure", zq::py::internal_failure_type());
    globals_ = std::move(globals);
  }

  // Runs `code`; returns "<ExceptionType>: <message>" or "ok".
  std::string outcome(const std::string& code) {
    // Py_file_input runs whole statements, so try blocks work, but the value of an expression is
    // discarded. One dictionary serves as both globals and locals, so names set by a snippet stay
    // for later snippets in the same test.
    Ref result = Ref::steal(PyRun_String(code.c_str(), Py_file_input, globals_.get(), globals_.get()));
    if (result) return "ok";
    PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
    // Fetching clears the pending error and hands over the three references. Without that, the
    // error would still be set during the calls below and leak into the next snippet.
    PyErr_Fetch(&type, &value, &tb);
    // The fetched value may be missing or a bare message rather than an exception object.
    // Normalizing makes it an instance, so that str() gives the final text.
    PyErr_NormalizeException(&type, &value, &tb);
    std::string out = reinterpret_cast<PyTypeObject*>(type)->tp_name;
    Ref text = Ref::steal(PyObject_Str(value));
    out += ": ";
    out += PyUnicode_AsUTF8(text.get());
    // The name and message are already copied into out, so the references can go. The X forms
    // accept null, which matters for a missing traceback.
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(tb);
    return out;
  }

  Ref globals_;
};

TEST_F(Binder, MessagesNoRegisteredFunctionReaches) {
  // Messages are compared in full, including the order of names: misplaced positional-only names
  // follow the call, so b=2, a=3 reports 'b' and 'a', while missing keyword-only names follow the
  // signature. The "2 to 3" range comes from po having two required parameters and one default.
  const std::pair<const char*, const char*> cases[] = {
      {"po(1, 2, a=3)", "TypeError: po() got some positional-only arguments passed as keyword arguments: 'a'"},
      {"po(1, b=2, a=3)",
       "TypeError: po() got some positional-only arguments passed as keyword arguments: 'b' and 'a'"},
      {"po(1, 2, 3, 4)", "TypeError: po() takes from 2 to 3 positional arguments but 4 were given"},
      {"po_kw(1, a=2)", "ok"},  // with **kwargs the name is just an extra keyword
      {"kwonly(1)", "TypeError: kwonly() missing 2 required keyword arguments: 'k' and 'm'"},
      {"kwonly(1, k=2)", "TypeError: kwonly() missing 1 required keyword argument: 'm'"},
      {"kwonly(k=2, m=3)", "TypeError: kwonly() missing 1 required positional argument: 'a'"},
      {"kwonly(1, 2)", "TypeError: kwonly() takes 1 positional arguments but 2 were given"},
      {"kwonly(1, k=1, m=2, z=3)", "TypeError: kwonly() got an unexpected keyword argument 'z'"},
      // A count out of range names its argument (and, read as 64 bits, the value).
      {"u32(2**32)", "OverflowError: argument 'n': out of range integral type conversion attempted"},
      {"u32(-1)", "OverflowError: argument 'n': -1 is negative: a count must be 0 or more"},
      {"u32(1.5)", "TypeError: argument 'n': 'float' object cannot be interpreted as an integer"},
      {"flag(1)", "TypeError: argument 'on': 'int' object cannot be converted to 'bool'"},
      {"flag(np.bool_(True))", "ok"},
      {"floats('abc')", "TypeError: argument 'xs': Can't extract `str` to `Vec`"},
      {"floats({1: 2})", "TypeError: argument 'xs': 'dict' object cannot be converted to 'Sequence'"},
      {"floats(range(3))", "ok"},
      {"silent()", "SystemError: attempted to fetch exception but none was set"},
      // A builder whose family is missing binds like every builder (`Title`
      // and `kwargs` are extra keywords, None is omitted, data may be any
      // object), then says so.
      {"build_unbuilt(Title='x', kwargs={'a': 1}, width=900)",
       "NotImplementedError: build_unbuilt is not implemented yet"},
      {"build_unbuilt('t', 5, None, None)", "NotImplementedError: build_unbuilt is not implemented yet"},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(outcome(code), expected) << code;
}

TEST_F(Binder, InternalFailureIsABaseExceptionCarryingTheMessage) {
  EXPECT_EQ(outcome("broken()"), "InternalFailure: index out of range");
  // The handler for Exception must not catch it, so the snippet still ends with the failure. The
  // next case shows that BaseException does catch it.
  EXPECT_EQ(outcome("try:\n    broken()\nexcept Exception:\n    pass\n"), "InternalFailure: index out of range");
  EXPECT_EQ(outcome("try:\n    broken()\nexcept BaseException as e:\n    assert not isinstance(e, Exception)\n"), "ok");
}

TEST_F(Binder, InternalFailureThroughACallbackResumes) {
  // The failure crosses native code twice: broken() raises it inside the lambda, then calls_back
  // rethrows it. Type and message must come out unchanged, not wrapped in a second failure.
  EXPECT_EQ(outcome("callback(lambda: broken())"), "InternalFailure: index out of range");
}

TEST_F(Binder, ChainedCauseRule) {
  // The assertion runs inside the snippet, so a missing cause would show up as an AssertionError
  // in the outcome instead of "ok".
  EXPECT_EQ(outcome("try:\n    flag(1)\nexcept TypeError as e:\n    assert isinstance(e.__cause__, TypeError)\n"), "ok");
}

}  // namespace
