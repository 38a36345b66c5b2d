"""Tableau and Power BI texts, byte for byte."""

import numpy as np
import pytest

import vororo as v


def test_tableau_csv_lines():
    assert v.export_tableau_csv("n", [[1.0, 2.5], [3.0, 4.0]]) == "feature_0,feature_1\n1,2.5\n3,4\n"
    text = v.export_tableau_csv("n", np.array([[0.1, np.nan], [1e21, -2.25]]), y=[1, 2], y_pred=np.array([0.5, 1e-7]))
    assert text == (
        "feature_0,feature_1,target,prediction\n"
        "0.1,NaN,1,0.5\n"
        "1000000000000000000000,-2.25,2,0.0000001\n"
    )
    assert v.export_tableau_csv("n", np.zeros((0, 2))) == "feature_0,feature_1\n"
    assert v.export_tableau_csv("a&b", [[1]]).count("a&b") == 0


def test_tableau_tds_escaping():
    text = v.export_tableau_tds("R&D <\"q'>", [[1, 2, 3]], y=[1], y_pred=[2])
    lines = text.split("\n")
    assert lines[1] == "<datasource version='18.1' inline='true' name='R&amp;D &lt;&quot;q&apos;&gt;'>"
    assert lines[3] == "    <relation name='R&amp;D &lt;&quot;q&apos;&gt;' type='table'/>"
    assert lines[6:11] == [
        "    <column name='[feature_0]' datatype='real' role='dimension'/>",
        "    <column name='[feature_1]' datatype='real' role='dimension'/>",
        "    <column name='[feature_2]' datatype='real' role='dimension'/>",
        "    <column name='[target]' datatype='real' role='measure'/>",
        "    <column name='[prediction]' datatype='real' role='measure'/>",
    ]
    assert text.endswith("  </columns>\n</datasource>\n")


def test_powerbi_text():
    text = v.export_powerbi("d\"s", "t\\", [[3, 1e20], [np.inf, 1.5]], y=[np.nan, 0.000015])
    assert text == "\n".join([
        "{",
        '  "name": "d\\"s",',
        '  "defaultMode": "Push",',
        '  "tables": [',
        "    {",
        '      "name": "t\\\\",',
        '      "columns": [',
        "        {",
        '          "name": "feature_0",',
        '          "dataType": "Double"',
        "        },",
        "        {",
        '          "name": "feature_1",',
        '          "dataType": "Double"',
        "        },",
        "        {",
        '          "name": "target",',
        '          "dataType": "Double"',
        "        }",
        "      ],",
        '      "rows": [',
        "        [",
        "          3.0,",
        "          1e20,",
        "          null",
        "        ],",
        "        [",
        "          null,",
        "          1.5,",
        "          0.000015",
        "        ]",
        "      ]",
        "    }",
        "  ]",
        "}",
    ])
    assert '"rows": []' in v.export_powerbi("d", "t", np.zeros((0, 2)))


@pytest.mark.parametrize("fn", [
    lambda **k: v.export_tableau_csv("n", **k),
    lambda **k: v.export_tableau_tds("n", **k),
    lambda **k: v.export_powerbi("n", "t", **k),
])
def test_short_vectors_and_bad_input(fn):
    with pytest.raises(ValueError):
        fn(x=[[1], [2]], y=[1])
    with pytest.raises(ValueError):
        fn(x=[[1], [2]], y_pred=np.array([1.0]))
    with pytest.raises(ValueError):
        fn(x=[[1, 2], [3]])
    with pytest.raises(TypeError):
        fn(x="ab")
    assert fn(x=[[1]], y=[1, 2, 3])  # longer vectors are cut


# Every export names the argument it refuses and the kind it needs.
@pytest.mark.parametrize("fn", [
    lambda **k: v.export_tableau_csv("n", **k),
    lambda **k: v.export_tableau_tds("n", **k),
    lambda **k: v.export_powerbi("n", "t", **k),
])
@pytest.mark.parametrize("arg", ["y", "y_pred"])
def test_refusals_name_the_argument(fn, arg):
    x = np.zeros((3, 2))
    with pytest.raises(TypeError, match=rf"^{arg} must hold numbers, one per row of x: got an array of text; "):
        fn(x=x, **{arg: np.array(["a", "b", "a"])})
    with pytest.raises(TypeError, match=rf"^{arg}\[1\]: must be real number, not str$"):
        fn(x=x, **{arg: [1.0, "b", 2.0]})
    with pytest.raises(ValueError, match=rf"^{arg} must be one-dimensional \(one value per row of X\): got an array "
                                         r"of shape \(3, 2\)$"):
        fn(x=x, **{arg: np.ones((3, 2))})
    with pytest.raises(TypeError, match=r"^x\[0\]\[1\]: must be real number, not str$"):
        fn(x=[[1.0, "a"]])
    # missing values are exported, as the number forms write them
    assert fn(x=x, **{arg: np.array([np.nan, 1.0, 2.0])})
