"""A small JavaScript tokenizer for the page-script checks: enough of the
language for the scripts under src/html/scripts (no template literals).
Comments are dropped; strings, regular expressions, numbers, names and
punctuators come out as their source text."""

import re

_PUNCTUATORS = sorted("""
>>>= ... === !== **= <<= >>= >>> && || ?? ?. == != <= >= += -= *= /= %= &= |= ^= ++ -- << >> => **
{ } ( ) [ ] ; , < > + - * / % & | ^ ! ~ ? : = . @
""".split(), key=len, reverse=True)
_NAME = re.compile(r"[A-Za-z_$][\w$]*")
_NUMBER = re.compile(r"0[xX][0-9a-fA-F]+|(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?")
# After these a "/" starts a regular expression, not a division.
_BEFORE_REGEX_WORDS = {"return", "typeof", "case", "do", "else", "in", "of", "new", "delete", "void", "throw",
                       "instanceof", "yield", "await"}


class TokenError(ValueError):
    pass


def _string_end(text, at):
    quote = text[at]
    k = at + 1
    while k < len(text):
        c = text[k]
        if c == "\\":
            k += 2
            continue
        if c == quote:
            return k + 1
        if c == "\n":
            break
        k += 1
    raise TokenError(f"unterminated string at {at}")


def _regex_end(text, at):
    k, in_class = at + 1, False
    while k < len(text):
        c = text[k]
        if c == "\\":
            k += 2
            continue
        if c == "\n":
            break
        if c == "[":
            in_class = True
        elif c == "]":
            in_class = False
        elif c == "/" and not in_class:
            k += 1
            while k < len(text) and (text[k].isalnum() or text[k] == "_"):
                k += 1
            return k
        k += 1
    raise TokenError(f"unterminated regular expression at {at}")


def tokens(text):
    """The tokens of `text`, comments left out."""
    out = []
    k = 0
    while k < len(text):
        c = text[k]
        if c in " \t\r\n":
            k += 1
            continue
        if text.startswith("//", k):
            end = text.find("\n", k)
            k = len(text) if end < 0 else end
            continue
        if text.startswith("/*", k):
            end = text.find("*/", k + 2)
            if end < 0:
                raise TokenError(f"unterminated comment at {k}")
            k = end + 2
            continue
        if c == "`":
            raise TokenError(f"template literal at {k}")
        if c in "'\"":
            end = _string_end(text, k)
        elif c == "/":
            last = out[-1] if out else ""
            division = bool(last) and (last[-1] in ")]" or _NUMBER.fullmatch(last) or last[0] in "'\"" or
                                       (_NAME.fullmatch(last) and last not in _BEFORE_REGEX_WORDS) or
                                       (len(last) > 1 and last[0] == "/"))
            end = k + (2 if text.startswith("/=", k) else 1) if division else _regex_end(text, k)
        elif (m := _NUMBER.match(text, k)) and (c.isdigit() or (c == "." and text[k + 1:k + 2].isdigit())):
            end = m.end()
        elif m := _NAME.match(text, k):
            end = m.end()
        else:
            p = next((p for p in _PUNCTUATORS if text.startswith(p, k)), None)
            if p is None:
                raise TokenError(f"unexpected {c!r} at {k}")
            end = k + len(p)
        out.append(text[k:end])
        k = end
    return out


def stripped(source):
    """The build's form of a script file: whole-line `//` comments and
    indentation taken out, the lines joined (as the CMake step does)."""
    text = "\n" + source
    text = re.sub(r"\n[ \t]*//[^\n]*", "", text)
    text = re.sub(r"\n[ \t]+", "\n", text)
    text = text.strip("\n")
    return text.replace("\n", "")
