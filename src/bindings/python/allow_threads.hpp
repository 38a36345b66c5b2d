// Releases the interpreter lock for a stretch of native work that touches no
// Python object.
#pragma once
#include "bindings/python/python.hpp"

namespace zq::py {

class AllowThreads {
 public:
  AllowThreads() : state_(PyEval_SaveThread()) {}
  ~AllowThreads() { PyEval_RestoreThread(state_); }
  AllowThreads(const AllowThreads&) = delete;
  AllowThreads& operator=(const AllowThreads&) = delete;

 private:
  PyThreadState* state_;
};

}  // namespace zq::py
