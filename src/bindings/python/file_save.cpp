#include "bindings/python/file_save.hpp"

#include <cstring>
#include <string>

#include "bindings/python/errors.hpp"
#include "bindings/python/python.hpp"
#include "bindings/python/ref.hpp"
#include "core/sys/files.hpp"

namespace zq::py {

namespace {

[[noreturn]] void raise_os_error(const files::SaveError& error, std::string_view path, OsErrorText form) {
  const int err = error.err;
  std::string description = form == OsErrorText::WithCode ? files::os_error_text(err) : std::strerror(err);
  if (!error.text.empty()) description = error.text;
  // OSError(errno, strerror, filename) picks the subclass of the errno and
  // prints "[Errno N] <description>: '<path>'".
  Ref args = Ref::steal(check(Py_BuildValue("(is#s#)", err, description.data(),
                                            static_cast<Py_ssize_t>(description.size()), path.data(),
                                            static_cast<Py_ssize_t>(path.size()))));
  Ref exc = Ref::steal(check(PyObject_Call(PyExc_OSError, args.get(), nullptr)));
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exc.get())), exc.get());
  throw ErrorAlreadySet{};
}

}  // namespace

void save_file_whole(std::string_view path, std::string_view bytes, OsErrorText form) {
  // A new page is readable as the umask allows; one saved over keeps its mode.
  const files::SaveError error = files::save_over(std::string(path), bytes);
  if (error.err != 0) raise_os_error(error, path, form);
}

}  // namespace zq::py
