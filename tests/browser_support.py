"""Headless Chromium for the page-script tests: Debian's /usr/bin/chromium driven
through Playwright with a fresh profile; Playwright never downloads a browser."""

import contextlib
import shutil

import pytest

CHROMIUM = "/usr/bin/chromium"
ARGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
]


def _playwright():
    sync_api = pytest.importorskip("playwright.sync_api")
    if shutil.which(CHROMIUM) is None:
        pytest.skip("chromium missing")
    return sync_api


# Counts the page's pending short timers (the hide that follows a fade, the
# re-layout after a legend click, a debounced hover), so that `settle` can
# wait for what they do instead of for a time. Long ones (a slideshow's
# autoplay) are not waited for. Installed in every frame before its scripts.
_TIMERS_JS = r"""
(() => {
  if (window.__zqTimers) return;
  const pending = new Set(), setT = window.setTimeout, clearT = window.clearTimeout;
  window.__zqTimers = {pending, setTimeout: setT};
  window.setTimeout = function (fn, ms, ...args) {
    const id = setT.call(window, function () {
      pending.delete(id);
      return typeof fn === 'function' ? fn.apply(this, args) : (0, eval)(String(fn));
    }, ms);
    if (!(Number(ms) > 1000)) pending.add(id);
    return id;
  };
  window.clearTimeout = function (id) { pending.delete(id); return clearT.call(window, id); };
})();
"""


def watch_timers(target):
    """Lets `settle` see the short timers of every page that a context or a
    page opens from now on (the contexts made here have it already)."""
    target.add_init_script(_TIMERS_JS)
    return target


@contextlib.contextmanager
def chromium_context(profile_dir, extra_args=(), **context_options):
    """A persistent browser context on a fresh profile folder (`extra_args`
    go to the browser after the usual ones)."""
    sync_api = _playwright()
    with sync_api.sync_playwright() as p:
        context = p.chromium.launch_persistent_context(
            str(profile_dir), executable_path=CHROMIUM, args=ARGS + list(extra_args), headless=True,
            **context_options)
        try:
            yield watch_timers(context)
        finally:
            context.close()


class _Browser:
    """A browser whose contexts and pages let `settle` see their timers."""

    def __init__(self, browser):
        self._browser = browser

    def new_context(self, **options):
        return watch_timers(self._browser.new_context(**options))

    def new_page(self, **options):
        return watch_timers(self._browser.new_page(**options))

    def __getattr__(self, name):
        return getattr(self._browser, name)


@contextlib.contextmanager
def chromium_browser():
    """A browser whose contexts each start empty."""
    sync_api = _playwright()
    with sync_api.sync_playwright() as p:
        browser = p.chromium.launch(executable_path=CHROMIUM, args=ARGS, headless=True)
        try:
            yield _Browser(browser)
        finally:
            browser.close()


# One document brought to rest: every finite animation and transition
# finished, the pending short timers run, and then two quiet frames in a row
# (styles that scripts set on a frame or on an animation's end have landed).
# The top document is always drawn: there it waits for real frames, however
# slow they come. A frame inside it that is not drawn (a slideshow's hidden
# slide, a frame out of view) runs no animation frames, nor does its page's
# own frame-timed code: short steps of the page's clock stand in for frames
# there until one comes.
# Started in every frame at once and then awaited, so that frames rest in
# parallel. Resolves to whether the document was quiet from the first look,
# or null when it did not come to rest within the limit.
_SETTLE_START_JS = r"""
([limitMs, top]) => {
  const timers = window.__zqTimers, wait = timers ? timers.setTimeout : window.setTimeout;
  const sleep = ms => new Promise(done => wait.call(window, done, ms));
  const started = performance.now();
  const rest = async () => {
    let ticks = 0, running = true;
    const beat = () => { ticks++; if (running) requestAnimationFrame(beat); };
    requestAnimationFrame(beat);
    const frame = async () => {
      const from = ticks;
      if (from === 0 && !top) { await sleep(100); return; }
      while (ticks < from + 2 && performance.now() - started < limitMs) await sleep(10);
    };
    const busy = () => {
      let n = timers ? timers.pending.size : 0;
      for (const a of document.getAnimations()) {
        const t = a.effect && a.effect.getComputedTiming();
        if (!t || t.endTime === Infinity || a.playState === 'finished' || a.playState === 'idle') continue;
        n++;
        try { a.finish(); } catch (e) {}
      }
      return n;
    };
    let quiet = 0;
    const first = busy() === 0;
    try {
      while (quiet < 2) {
        if (performance.now() - started > limitMs) return null;
        await frame();
        quiet = busy() === 0 ? quiet + 1 : 0;
      }
    } finally { running = false; }
    return first;
  };
  window.__zqSettled = rest();
}
"""

SETTLE_LIMIT_MS = 60000


def _live(page):
    return [f for f in page.frames if not f.is_detached()]


def settle(page, limit_ms=SETTLE_LIMIT_MS):
    """Brings the page and every frame inside it (grid, facet and slideshow
    cells, nested or loaded after the page) to its final, drawn state: entry
    animations and transitions finished, the short timers of a fade or a
    re-layout run. Call it after opening a page and after an interaction,
    then measure; never wait for a fixed time. Raises when a frame does not
    come to rest within `limit_ms` (a page that animates without end)."""
    for _ in range(20):
        frames = _live(page)
        started = []
        for frame in frames:
            try:
                frame.wait_for_load_state("load", timeout=limit_ms)
                frame.evaluate(_SETTLE_START_JS, [limit_ms, frame == page.main_frame])
                started.append(frame)
            except Exception:
                if not frame.is_detached():  # a frame gone while we looked shows nothing
                    raise
        quiet = True
        for frame in started:
            try:
                state = frame.evaluate("() => window.__zqSettled")
            except Exception:
                if frame.is_detached():
                    continue
                raise
            if state is None:
                raise AssertionError(f"frame {frame.name or frame.url[:60]!r} still animating after {limit_ms} ms")
            quiet = quiet and state
        # Quiet everywhere at the first look, and no frame came or went.
        if quiet and frames == _live(page):
            return
    raise AssertionError("the page kept starting animations or timers")


@contextlib.contextmanager
def page_opener(context, folder):
    """open_(chart, name=None, before_scripts=None): the chart saved under
    `folder` and opened as a page of `context`, handed over at rest (`settle`);
    `before_scripts` is script text the page runs before its own. On leaving,
    the pages close and any page script error they met fails the test."""
    opened = []

    def open_(chart, name=None, before_scripts=None):
        path = folder / (name or f"page{len(opened)}.html")
        path.write_text(str(chart), encoding="utf-8")
        pg = context.new_page()
        if before_scripts:
            pg.add_init_script(before_scripts)
        errors = []
        pg.on("pageerror", lambda e: errors.append(str(e)))
        pg.goto(path.as_uri())
        settle(pg)
        opened.append((pg, errors))
        return pg

    yield open_
    for pg, errors in opened:
        pg.close()
        assert errors == []


def luminance(rgb):
    """The relative luminance of an (r, g, b) colour of 0-255 channels."""
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two colours, 1 to 21."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)
