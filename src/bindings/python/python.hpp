// The one place that pulls in the interpreter's C API for the whole library.
#pragma once
#define PY_SSIZE_T_CLEAN
#include <Python.h>
