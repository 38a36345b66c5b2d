// An embedded interpreter for tests of interpreter-facing code. Derive a
// fixture from PythonTest: the interpreter is started once for the process
// (with the virtual environment's site-packages, NumPy imported, and the
// `zavaroza` module importable), and the test body holds the interpreter lock.
#pragma once

#include "bindings/python/python.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zq::test {

void ensure_python();

// Evaluates one Python expression (numpy is `np`); returns a new reference,
// failing the test on an error.
PyObject* eval(const std::string& expression);

class PythonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensure_python(); }
};

}  // namespace zq::test
