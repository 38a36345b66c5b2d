"""The encoders refuse a missing or foreign item of a NumPy object array by its
cell, in the words they use for a table's."""
import numpy as np
import pandas as pd
import pytest

import vororo as v


@pytest.mark.parametrize("encoder", [v.OneHotEncoder, v.OrdinalEncoder])
@pytest.mark.parametrize("missing, shown", [(None, "None"), (float("nan"), "nan"), (pd.NA, "<NA>")])
def test_a_missing_item_of_an_object_array_is_named_by_its_cell(encoder, missing, shown):
    cats = np.array([["a", "x"], ["b", "y"], ["a", missing], ["b", "x"]], dtype=object)
    with pytest.raises(ValueError) as e:
        encoder().fit(cats)
    assert str(e.value) == (f"x column 1, row 2 is missing ({shown}): the encoders read text categories; "
                            "fill or drop missing values first")
    # The same data as a table: the same words, the column by its name.
    with pytest.raises(ValueError, match=r"^x column 1, row 2 is missing \("):
        encoder().fit(pd.DataFrame(cats))


def test_a_number_in_an_object_array_is_named_by_its_cell():
    with pytest.raises(TypeError) as e:
        v.OneHotEncoder().fit(np.array([["a"], [5]], dtype=object))
    assert str(e.value).endswith("x column 0, row 1: 5 is a int, not a str: the encoders read text categories; "
                                 "convert the column to text first")
