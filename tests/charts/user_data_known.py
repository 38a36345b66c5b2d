"""What main draws wrong today in the user-data browser suite, one line per
(family, case): the checks that fail and why. The suite marks these cases as
expected to fail, strictly: a case whose failing checks change, or that
passes, fails until its line here says what it now does (delete the line of
a case you fix; `ZQ_USER_DATA_REPORT=<file>` makes the suite write the lines
it measured)."""

KNOWN = {
}
