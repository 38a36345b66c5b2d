// The member tables of both modules (see registration_table_py.cpp).
#pragma once
#include "bindings/python/entry.hpp"

#include <span>

namespace zq::lib {

struct MemberTable {
  std::span<const py::FunctionRow> rows;
  PyMethodDef* defs;  // one per row, built once
};

struct AliasRow {
  const char* alias;
  const char* target;
};

MemberTable config_functions();
MemberTable plot_functions();
MemberTable ml_members();
MemberTable last_functions();
std::span<const AliasRow> plot_aliases();

}  // namespace zq::lib
