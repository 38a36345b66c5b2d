// Python bodies of the text encoders. Labels and category tables are read as
// str items (subclasses such as NumPy string scalars included); a bare str is
// refused where a sequence is expected.
#include "bindings/commands/ml/transformer_body_py.hpp"
#include "bindings/commands/ml/tables_py.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/commands/ml/transformers_py.hpp"
#include "ml/preprocessing/encoders.hpp"

#include <string>

namespace zq::ml {

using py::Call;
using py::Ref;
namespace pre = zq::ml::preprocessing;

namespace {

// Turns Python labels and tables into native strings for three text encoders, and their results
// back into lists and matrices. The label bodies read y through label_argument, while the one-hot
// and ordinal bodies read x through table_argument inside with_table. In each body the argument is
// read completely before the model is borrowed, because reading can run Python code that might use
// the same encoder. Fits then hold a write borrow and plain transforms a read borrow. The
// configure hooks are empty, as these encoders take no parameters from it.
struct LabelState : LearnedState {
  pre::LabelEncoder model;
  static void configure(pre::LabelEncoder&, const Params&) {}
};
struct OneHotState : LearnedState {
  pre::OneHotEncoder model;
  static void configure(pre::OneHotEncoder&, const Params&) {}
};
struct OrdinalState : LearnedState {
  pre::OrdinalEncoder model;
  static void configure(pre::OrdinalEncoder&, const Params&) {}
};

// A sequence (not a str) of str items.
std::vector<std::string> texts_of(PyObject* o) { return py::convert_items<std::string>(o, py::to_owned_text); }

// Row `r` of x as texts, each cell named as a table's cell is (by its column's
// position) when it is missing or not a str.
std::vector<std::string> row_texts(PyObject* row, size_t r) {
  // A bare str is itself a sequence, so without this check the row "abc" would be read as three
  // cells.
  py::check_item_sequence(row);
  // A new list is taken so that the borrowed items stay alive and the length stays fixed, even if
  // Python code run in the loop changes the row.
  Ref items = Ref::steal(py::check(PySequence_List(row)));
  const Py_ssize_t n = PyList_GET_SIZE(items.get());
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(n));
  for (Py_ssize_t j = 0; j < n; ++j) {
    PyObject* item = PyList_GET_ITEM(items.get(), j);
    if (PyUnicode_Check(item)) {
      out.push_back(py::to_owned_text(item));
      continue;
    }
    const std::string at = "x column " + std::to_string(j) + ", row " + std::to_string(r);
    // Missing is tested before type: None and NaN are not str either, and would otherwise get the
    // TypeError advice to convert the column instead of being told to fill or drop.
    if (is_missing_item(item))
      py::raise_value_error(at + " is missing (" + short_repr(item) +
                            "): the encoders read text categories; fill or drop missing values first");
    py::raise_type_error(at + ": " + short_repr(item) + " is a " + Py_TYPE(item)->tp_name +
                         ", not a str: the encoders read text categories; convert the column to text first");
  }
  return out;
}


std::string item_at(size_t i, PyObject* item) {
  // For the integer 7 at index 3 this reads "y[3] is 7 (int)".
  return "y[" + std::to_string(i) + "] is " + short_repr(item) + " (" + Py_TYPE(item)->tp_name + ")";
}

// Labels as texts. Every label must be a str: a missing one (None, NaN,
// pd.NA) and one of another type are refused in words that tell which and
// where; a column of a table library is read as its values.
std::vector<std::string> label_argument(const Call& call) {
  PyObject* y = call.arg("y");
  // Owns the list made by tolist. It must outlive the conversion below, because y is then a bare
  // pointer into it.
  Ref held;
  if (is_column(y) || py::is_ndarray(y)) {
    held = is_column(y) ? column_array(y) : Ref::borrow(y);
    // tolist gives ordinary Python objects, so the checks below see the values themselves. A
    // two-dimensional array becomes a list of lists, whose items then fail the str test.
    held = Ref::steal(py::check(PyObject_CallMethod(held.get(), "tolist", nullptr)));
    y = held.get();
  }
  // The lambda ignores the object handed to it and reads the captured y, which may be the list
  // made above.
  return call.convert("y", [y](PyObject*) {
    py::check_item_sequence(y);
    Ref items = Ref::steal(py::check(PySequence_List(y)));
    const Py_ssize_t n = PyList_GET_SIZE(items.get());
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(n));
    // Stays -1 when no label is a str. The search runs ahead of the main loop so that a bad label
    // standing before the first text is still reported as mixed: [1, "a"] names y[0] against y[1],
    // while [1, 2] gets the message that labels must be texts.
    Py_ssize_t first_text = -1;
    for (Py_ssize_t i = 0; i < n && first_text < 0; ++i)
      if (PyUnicode_Check(PyList_GET_ITEM(items.get(), i))) first_text = i;
    for (Py_ssize_t i = 0; i < n; ++i) {
      PyObject* item = PyList_GET_ITEM(items.get(), i);
      if (PyUnicode_Check(item)) {
        out.push_back(py::to_owned_text(item));
        continue;
      }
      const size_t at = static_cast<size_t>(i);
      // Comes before the mixed-type test, so ["a", None] is reported as a missing label and not as
      // a mix of types.
      if (is_missing_item(item))
        py::raise_value_error("argument 'y': y[" + std::to_string(at) + "] is missing (" + short_repr(item) +
                              "): LabelEncoder encodes text labels; drop or fill the missing labels first");
      if (first_text >= 0)
        py::raise_type_error("y holds labels of mixed types: " + item_at(at, item) + " where " +
                             item_at(static_cast<size_t>(first_text), PyList_GET_ITEM(items.get(), first_text)) +
                             "; LabelEncoder encodes text labels: give every label as a str");
      py::raise_type_error("LabelEncoder encodes text labels, and " + item_at(at, item) +
                           ", not a str; give the labels as texts (for example [str(v) for v in y])");
    }
    return out;
  });
}

// Rows of texts, each as long as the first: rows of other lengths would
// shift every value read after them.
pre::TextTable table_argument(const Call& call) {
  // Table library objects take their own path, where table_texts supplies the values together with
  // the shape.
  if (is_table(call.arg("x"))) {
    TableTexts read = table_texts(call.arg("x"), "x");
    return {std::move(read.values), read.n_rows, read.width};
  }
  return call.convert("x", [](PyObject* o) {
    py::check_item_sequence(o);
    // Rows are appended end to end, so cell (r, c) lies at values[r * width + c]: with width 3,
    // row 2, column 1 is index 7.
    pre::TextTable t;
    Ref it = Ref::steal(py::check(PyObject_GetIter(o)));
    // PyIter_Next returns null both at the end and on an error; the test after the loop tells them
    // apart.
    while (Ref row = Ref::steal(PyIter_Next(it.get()))) {
      // n_rows is raised only after a row is stored, so here it is the index of the row being
      // read.
      std::vector<std::string> texts = row_texts(row.get(), t.n_rows);
      // The test is on the row count and not on the width, so an empty first row fixes the width
      // at 0 and a later row with values is refused.
      if (t.n_rows == 0) t.width = texts.size();
      if (texts.size() != t.width)
        py::raise_value_error("every row of x must have the same length: row " + std::to_string(t.n_rows) + " has " +
                              std::to_string(texts.size()) + " values, row 0 has " + std::to_string(t.width));
      for (std::string& s : texts) t.values.push_back(std::move(s));
      ++t.n_rows;
    }
    // Without this, an iterator that raised halfway would pass as a shorter, complete table.
    if (PyErr_Occurred()) throw py::ErrorAlreadySet{};
    return t;
  });
}

PyObject* text_list(const std::vector<std::string>& v) {
  // The list starts with null slots, and each new str is handed over to its slot, so the loop must
  // cover the full size.
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(v.size()))));
  for (std::size_t i = 0; i < v.size(); ++i) PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_text(v[i]));
  return list.release();
}

PyObject* categories_list(const std::vector<std::vector<std::string>>& c) {
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(c.size()))));
  // The inner lists may differ in length, which is why this is a list of lists and not a matrix.
  for (std::size_t i = 0; i < c.size(); ++i) PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), text_list(c[i]));
  return list.release();
}

PyObject* le_classes(const pre::LabelEncoder& m) { return text_list(m.classes); }
constexpr py::GetterRow kLabelGetters[] = {{"classes_", learned_getter<LabelState, le_classes>}};
py::ClassMembers label_members{"LabelEncoder", nullptr, kLabelGetters};
ZQ_REGISTER_CLASS_MEMBERS(label_members);

PyObject* oh_categories(const pre::OneHotEncoder& m) { return categories_list(m.categories); }
// The same number sets the width of the matrix in onehot_out_matrix, so the attribute and the
// output agree.
PyObject* oh_out(const pre::OneHotEncoder& m) { return py::new_uint(m.n_features_out); }
constexpr py::GetterRow kOneHotGetters[] = {{"categories_", learned_getter<OneHotState, oh_categories>},
                                            {"n_features_out_", learned_getter<OneHotState, oh_out>}};
py::ClassMembers onehot_members{"OneHotEncoder", nullptr, kOneHotGetters};
ZQ_REGISTER_CLASS_MEMBERS(onehot_members);

PyObject* or_categories(const pre::OrdinalEncoder& m) { return categories_list(m.categories); }
constexpr py::GetterRow kOrdinalGetters[] = {{"categories_", learned_getter<OrdinalState, or_categories>}};
py::ClassMembers ordinal_members{"OrdinalEncoder", nullptr, kOrdinalGetters};
ZQ_REGISTER_CLASS_MEMBERS(ordinal_members);

// A table method: the table read first, then the model used under the given access.
template <class State, bool Exclusive, class F>
PyObject* with_table(Call& call, F&& f) {
  return body([&] {
    auto& model = model_of<State>(call.self());
    // Iterating x can call back into this encoder. As no borrow is held yet, such a call does not
    // collide with this one, and a refused table leaves the model as it was.
    pre::TextTable t = table_argument(call);
    // The two borrows are different types, so the choice is made at compile time. Either one is
    // held until f has built its result.
    if constexpr (Exclusive) {
      py::WriteBorrow hold(call.self());
      return f(model, t);
    } else {
      py::ReadBorrow hold(call.self());
      return f(model, t);
    }
  });
}

template <class State, auto Fit>
PyObject* table_fit(Call& call) {
  // Fit is a template argument, so fit and partial_fit share this body and differ only in the
  // function named.
  return with_table<State, true>(call, [](auto& m, const pre::TextTable& t) {
    Fit(m, t);
    return py::none();
  });
}

PyObject* onehot_out_matrix(const pre::OneHotEncoder& m, const pre::TextTable& t) {
  return matrix_out(pre::onehot_encoder_transform(m, t), t.n_rows, m.n_features_out);
}
PyObject* ordinal_out_matrix(const pre::OrdinalEncoder& m, const pre::TextTable& t) {
  // The width is the number of features, in contrast to the one-hot output, which is sized by
  // n_features_out.
  return matrix_out(pre::ordinal_encoder_transform(m, t), t.n_rows, m.n_features);
}

}  // namespace

// ---- LabelEncoder

PyObject* label_encoder_fit_body(Call& call) {
  auto& model = model_of<LabelState>(call.self());
  // A refused label throws here, before the borrow and the fit, so the earlier classes are kept.
  std::vector<std::string> labels = label_argument(call);
  py::WriteBorrow hold(call.self());
  pre::label_encoder_fit(model, labels);
  return py::none();
}

PyObject* label_encoder_transform_body(Call& call) {
  auto& model = model_of<LabelState>(call.self());
  std::vector<std::string> labels = label_argument(call);
  py::ReadBorrow hold(call.self());
  return int_list(pre::label_encoder_transform(model, labels));
}

PyObject* label_encoder_fit_transform_body(Call& call) {
  auto& model = model_of<LabelState>(call.self());
  // The labels are checked first: NumPy would sort a None or a number among
  // texts into an error of its own, or into a text.
  const std::vector<std::string> labels = label_argument(call);
  py::WriteBorrow hold(call.self());
  Ref numpy = Ref::steal(py::check(PyImport_ImportModule("numpy")));
  Ref unique = Ref::steal(py::check(PyObject_GetAttrString(numpy.get(), "unique")));
  // NumPy is given the checked texts, not the caller's y, so it sees only str items.
  Ref given = Ref::steal(text_list(labels));
  Ref args = Ref::steal(py::check(PyTuple_Pack(1, given.get())));
  Ref kwargs = Ref::steal(py::check(PyDict_New()));
  py::check_status(PyDict_SetItemString(kwargs.get(), "return_inverse", Py_True));
  // One call yields both the sorted distinct labels and each label's position among them: ["b",
  // "a", "b"] gives ["a", "b"] and [1, 0, 1]. No separate transform is needed.
  Ref result = Ref::steal(py::check(PyObject_Call(unique.get(), args.get(), kwargs.get())));
  Ref values = Ref::steal(py::check(PySequence_GetItem(result.get(), 0)));
  Ref listed = Ref::steal(py::check(PyObject_CallMethod(values.get(), "tolist", nullptr)));
  // The codes returned below index NumPy's sorted order. They match the model only as long as
  // label_encoder_fit keeps the classes in that same order.
  pre::label_encoder_fit(model, texts_of(listed.get()));
  Ref inverse = Ref::steal(py::check(PySequence_GetItem(result.get(), 1)));
  Ref int32 = Ref::steal(py::check(PyObject_GetAttrString(numpy.get(), "int32")));
  // NumPy's positions are pointer-sized integers; the cast brings them to the 32-bit width in
  // which inverse_transform reads codes.
  return py::check(PyObject_CallMethod(inverse.get(), "astype", "O", int32.get()));
}

PyObject* label_encoder_inverse_transform_body(Call& call) {
  auto& model = model_of<LabelState>(call.self());
  // Codes are read as 32-bit integers before the borrow, in the same order of steps as the label
  // readers.
  std::vector<std::int32_t> codes = call.i32_sequence("y");
  py::ReadBorrow hold(call.self());
  return text_list(pre::label_encoder_inverse_transform(model, codes));
}

// ---- OneHotEncoder

PyObject* onehot_fit_body(Call& call) { return table_fit<OneHotState, pre::onehot_encoder_fit>(call); }
// Uses the same read and write borrow as fit; only the model function differs.
PyObject* onehot_partial_fit_body(Call& call) { return table_fit<OneHotState, pre::onehot_encoder_partial_fit>(call); }
PyObject* onehot_transform_body(Call& call) { return with_table<OneHotState, false>(call, onehot_out_matrix); }
PyObject* onehot_fit_transform_body(Call& call) {
  return with_table<OneHotState, true>(call, [](pre::OneHotEncoder& m, const pre::TextTable& t) {
    // Fit and transform share one table and one write borrow, so x is read once, which matters for
    // an iterator that can be consumed only once, and no other call can change the categories in
    // between.
    pre::onehot_encoder_fit(m, t);
    return onehot_out_matrix(m, t);
  });
}

// ---- OrdinalEncoder

PyObject* ordinal_fit_body(Call& call) { return table_fit<OrdinalState, pre::ordinal_encoder_fit>(call); }
PyObject* ordinal_partial_fit_body(Call& call) {
  return table_fit<OrdinalState, pre::ordinal_encoder_partial_fit>(call);
}
PyObject* ordinal_transform_body(Call& call) { return with_table<OrdinalState, false>(call, ordinal_out_matrix); }
PyObject* ordinal_fit_transform_body(Call& call) {
  return with_table<OrdinalState, true>(call, [](pre::OrdinalEncoder& m, const pre::TextTable& t) {
    // Must come before the output is built, since ordinal_out_matrix reads both the categories and
    // n_features from the model.
    pre::ordinal_encoder_fit(m, t);
    return ordinal_out_matrix(m, t);
  });
}

}  // namespace zq::ml
