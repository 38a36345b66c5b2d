/*
 * Checks how Python chart arguments become JSON text. The table test evaluates Python expressions,
 * passes the objects to kwargs_to_chart_config and compares the complete output string, so key
 * order and number format count as well as content. The second test feeds NumPy arrays and their
 * plain-list equivalents to py_to_json_value and requires identical text from both.
 */
#include "bindings/commands/charts/kwargs_py.hpp"

#include <optional>
#include <string>

#include "bindings/python/ref.hpp"
#include "python_env.hpp"

namespace {

using zq::py::Ref;
using zq::test::eval;

// Adds nothing of its own; it gives these tests a suite name on top of the shared Python fixture.
class KwargsToConfig : public zq::test::PythonTest {};

// title, labels/values/kwargs as Python expressions ("" = absent), theme.
struct Case {
  const char* title;
  const char* labels;
  const char* values;
  // Absent and empty differ here: nullopt leaves the key out, while "" writes an empty theme. An
  // empty title, by contrast, is left out.
  std::optional<const char*> theme;
  const char* kwargs;
  const char* expected;
};

// An empty expression gives an empty Ref, whose null pointer tells the converter that the argument
// was not passed. Python's None would be a different input.
Ref value_of(const char* expr) { return *expr ? Ref::steal(eval(expr)) : Ref(); }

std::string run(const Case& c) {
  // These Refs own the evaluated objects and must live until the conversion returns, since get()
  // lends the pointer without adding a reference.
  Ref labels = value_of(c.labels), values = value_of(c.values), kwargs = value_of(c.kwargs);
  std::optional<std::string_view> theme;
  if (c.theme) theme = *c.theme;
  return zq::charts::kwargs_to_chart_config(c.title, labels.get(), values.get(), theme, kwargs.get());
}

// Keys come out in byte order, so "Zeta" precedes "alpha". A list of number lists, or an empty
// list, goes to "series" as floats; a single 'x' inside keeps it under "values" with its integers
// intact. One float turns a flat list into floats: [1, 2.5] gives [1.0,2.5]. A keyword None, NaN
// or unsupported object is dropped, while a None inside a container becomes null. An explicit
// series keyword wins over the one derived from values.
const Case kCases[] = {
    {"", "", "", std::nullopt, "", "{}"},
    {"Sales", "['a', 'b']", "[1, 2]", std::nullopt, "", R"({"labels":["a","b"],"title":"Sales","values":[1,2]})"},
    {"", "", "[[1, 2], [3, 4]]", std::nullopt, "", R"({"series":[[1.0,2.0],[3.0,4.0]]})"},
    {"", "", "[]", std::nullopt, "", R"({"series":[]})"},
    {"", "", "[[1, 2], [3]]", std::nullopt, "", R"({"series":[[1.0,2.0],[3.0]]})"},
    {"", "", "[[1, 2], [3, 'x']]", std::nullopt, "", R"({"values":[[1,2],[3,"x"]]})"},
    {"", "", "[1, 2.5]", std::nullopt, "", R"({"values":[1.0,2.5]})"},
    {"", "", "[1, 2]", std::nullopt, "", R"({"values":[1,2]})"},
    {"", "", "'abc'", std::nullopt, "", R"({"values":"abc"})"},
    {"", "", "[1.0, float('nan')]", std::nullopt, "", R"({"values":[1.0,null]})"},
    {"", "[True, False]", "", std::nullopt, "dict(flag=True)", R"({"flag":true,"labels":[1,0]})"},
    {"", "[1, 2.5]", "", std::nullopt, "", R"({"labels":[1.0,2.5]})"},
    {"", "", "", std::nullopt,
     "dict(a=None, b=float('nan'), c=float('inf'), d={1, 2}, e=object(), f=1)", R"({"f":1})"},
    {"", "", "", std::nullopt, "dict(m={'b': 1, 'a': None})", R"({"m":{"a":null,"b":1}})"},
    {"", "", "", std::nullopt, "dict(m={2: 'x', 1: [1.5, 'y']})", R"({"m":{"1":[1.5,"y"],"2":"x"}})"},
    {"", "", "", std::nullopt, "dict(m={'a': float('nan')})", "{}"},
    {"", "", "", "", "", R"({"theme":""})"},
    {"", "", "", "dark", "", R"({"theme":"dark"})"},
    {"", "", "", std::nullopt, "{'Zeta': 1, 'alpha': 2, 'bar_gap': 3, 'bar': 4}",
     R"({"Zeta":1,"alpha":2,"bar":4,"bar_gap":3})"},
    {"", "", "[[1, 2]]", std::nullopt, "dict(series=[[5]])", R"({"series":[[5.0]]})"},
    {"", "", "", std::nullopt, "dict(x=1.0, y=1, z=1e16, w=1.5e-7, big=2**70, neg=-3)",
     R"({"big":1.1805916207174113e21,"neg":-3,"w":1.5e-7,"x":1.0,"y":1,"z":1e16})"},
    {"T\"\n\u00e9", "", "", std::nullopt, "", "{\"title\":\"T\\\"\\n\xc3\xa9\"}"},
    {"", "", "", std::nullopt, "dict(t=(1, 2), r=range(3), s='x', u=[], n=[None])",
     R"({"n":[null],"r":[0,1,2],"s":"x","t":[1,2],"u":[]})"},
    // NumPy values.
    {"", "", "np.array([[1.0, 2.0], [3.0, 4.0]])", std::nullopt, "", R"({"series":[[1.0,2.0],[3.0,4.0]]})"},
    {"", "", "np.array([1.0, 2.5, np.nan])", std::nullopt, "", R"({"values":[1.0,2.5,null]})"},
    {"", "", "np.array([1, 2, 3])", std::nullopt, "", R"({"values":[1,2,3]})"},
    {"", "", "np.array([[1, 2], [3, 4]])", std::nullopt, "", R"({"series":[[1.0,2.0],[3.0,4.0]]})"},
    {"", "", "np.array([], dtype=float)", std::nullopt, "", R"({"series":[]})"},
    {"", "", "np.array([3.0])", std::nullopt, "", R"({"values":[3.0]})"},
    {"", "", "np.arange(6.0)[::2]", std::nullopt, "", R"({"values":[0.0,2.0,4.0]})"},
    {"", "", "np.arange(6.0).reshape(2, 3).T", std::nullopt, "", R"({"series":[[0.0,3.0],[1.0,4.0],[2.0,5.0]]})"},
    {"", "", "np.array([1.5, 2.5], dtype=np.float32)", std::nullopt, "", R"({"values":[1.5,2.5]})"},
    {"", "", "", std::nullopt, "dict(a=np.True_, b=np.int64(7), c=np.float64(0.5), d=np.float64('nan'))",
     R"({"a":true,"b":7,"c":0.5})"},
    {"", "", "", std::nullopt, "dict(m=np.array([[1, 2]]), v=np.array([4, 5]))", R"({"m":[[1.0,2.0]],"v":[4,5]})"},
};

TEST_F(KwargsToConfig, ExamplesByteForByte) {
  for (const auto& c : kCases) EXPECT_EQ(run(c), c.expected) << "values: " << c.values << " kwargs: " << c.kwargs;
}

// The buffer path and the item-by-item path give the same text.
TEST_F(KwargsToConfig, ArrayBuffersMatchTheirLists) {
  // The inputs stress number text: exponents, negative zero, infinity and both ends of the 64-bit
  // integer range, where a detour through double would round 9223372036854775807 up. The random
  // array has a fixed seed, so each run compares the same numbers.
  const char* arrays[] = {
      "np.array([0.1, -2.0, 1e16, 1.5e-7, 123456789.125, -0.0, np.inf])",
      "np.array([-9223372036854775808, 0, 9223372036854775807])",
      "np.random.default_rng(1).normal(size=(3, 4))",
      "np.arange(12).reshape(3, 4)",
  };
  for (const char* a : arrays) {
    Ref arr = Ref::steal(eval(a));
    // The parentheses make tolist() apply to the whole expression. It yields nested Python lists
    // of plain numbers, which have no buffer to read from.
    Ref list = Ref::steal(eval(std::string("(") + a + ").tolist()"));
    std::string from_array, from_list;
    // Only the array's return value is asserted. The list's result is checked through its text, so
    // a conversion that failed and left different text would still show in the comparison.
    EXPECT_EQ(zq::charts::py_to_json_value(arr.get(), from_array), true);
    zq::charts::py_to_json_value(list.get(), from_list);
    EXPECT_EQ(from_array, from_list) << a;
  }
}

}  // namespace
