#!/usr/bin/env python3
"""The built editor in a real X window (Xvfb), driven only by pointer and keyboard (xdotool).

Each case starts its own Xvfb on a free display and the program in a fresh current directory,
and judges the program by the scenario file alone, byte by byte against the original.

  real_window_test.py --case edit|dialog|short_file --editor EXE --make-fixture EXE --artifacts DIR

Exit 0 pass, 1 fail, 77 skip (no X server can be started, or a tool is missing).
"""

import argparse
import ctypes
import os
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77

CAPTION = "青石录修改器"
APP_TITLE = "qingshilu-editor"
CLIENT_SIZE = (452, 236)

# Control places in the window's client area: left, top, width, height.
BTN_OPEN = (15, 19, 115, 28)
CBB_JB = (15, 80, 115, 20)
BTN_SAVE = (15, 120, 115, 28)
LABEL5 = (15, 64, 60, 12)  # "选择剧本：", no events
EDIT = {  # in WJSZ order
    "WS": (215, 24, 34, 20),
    "TS": (250, 24, 34, 20),
    "ZZ": (285, 24, 34, 20),
    "CS": (320, 24, 34, 20),
    "YZ": (355, 24, 34, 20),
    "SZ": (390, 24, 34, 20),
}
GRID = (144, 56, 299, 173)
GRID_BORDER = 1
COL_WIDTHS = (69, 34, 34, 34, 34, 34, 34)
ROW_HEIGHT = 18
LINE = 1

# Scenario file geometry.
FILE_SIZE = 87764


def record(s, g):
    return 17090 + 22208 * s + 32 * g


class Fail(Exception):
    pass


class Skip(Exception):
    pass


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def grid_cell(col, row):
    """Client point in the middle of a grid cell (row 0 is the header)."""
    x = GRID[0] + GRID_BORDER + sum(w + LINE for w in COL_WIDTHS[:col]) + COL_WIDTHS[col] // 2
    y = GRID[1] + GRID_BORDER + row * (ROW_HEIGHT + LINE) + ROW_HEIGHT // 2
    return x, y


def die_with_parent():
    # Children get SIGTERM if this script is killed outright (a CTest timeout).
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        pass


class XServer:
    """Xvfb on a display it picks itself."""

    def __init__(self, workdir):
        if shutil.which("Xvfb") is None:
            raise Skip("Xvfb is not installed")
        read_fd, write_fd = os.pipe()
        self.log = open(os.path.join(workdir, "xvfb.log"), "wb")
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "800x600x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=self.log, stderr=subprocess.STDOUT,
            preexec_fn=die_with_parent)
        os.close(write_fd)
        text = b""
        deadline = time.monotonic() + 15
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self.proc.poll() is not None:
                break
            ready, _, _ = select.select([read_fd], [], [], left)
            if ready:
                chunk = os.read(read_fd, 64)
                if not chunk:
                    break
                text += chunk
        os.close(read_fd)
        if not text.strip().isdigit():
            self.stop()
            raise Skip("no X server could be started (Xvfb gave no display number)")
        self.number = int(text)
        self.display = ":%d" % self.number

    def stop(self):
        stop_process(self.proc)
        self.log.close()


def stop_process(proc, grace=3.0):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def send_close(display_number, window):
    """Sends WM_DELETE_WINDOW to a window, as a window manager's close button does."""

    def recv_exact(sock, n):
        data = b""
        while len(data) < n:
            chunk = sock.recv(n - len(data))
            if not chunk:
                raise Fail("X server closed the connection")
            data += chunk
        return data

    def reply(sock):
        data = recv_exact(sock, 32)
        if data[0] == 0:
            raise Fail("X error %d" % data[1])
        return data

    def intern(sock, name):
        name = name.encode()
        pad = (4 - len(name) % 4) % 4
        sock.sendall(struct.pack("<BBHHxx", 16, 0, 2 + (len(name) + pad) // 4, len(name)) +
                     name + b"\0" * pad)
        return struct.unpack_from("<I", reply(sock), 8)[0]

    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as sock:
        sock.settimeout(5)
        sock.connect("/tmp/.X11-unix/X%d" % display_number)
        sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = recv_exact(sock, 8)
        recv_exact(sock, struct.unpack_from("<H", head, 6)[0] * 4)
        if head[0] != 1:
            raise Fail("X server refused the connection")
        protocols = intern(sock, "WM_PROTOCOLS")
        delete = intern(sock, "WM_DELETE_WINDOW")
        event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        sock.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)  # SendEvent
        sock.sendall(struct.pack("<BxH", 43, 1))  # GetInputFocus: a round trip
        reply(sock)


class Session:
    """The program under one X server, and the tools that drive it."""

    def __init__(self, args, xserver, cwd, log):
        self.args = args
        self.x = xserver
        self.cwd = cwd
        self.log = log
        self.env = dict(os.environ)
        self.env.update({"DISPLAY": xserver.display, "QT_QPA_PLATFORM": "xcb"})
        runtime = os.path.join(os.path.dirname(cwd), "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.env["XDG_CONFIG_HOME"] = os.path.join(os.path.dirname(cwd), "config")
        self.proc = None
        self.main = None
        self.origin = None

    def tool(self, *argv, check=True):
        result = subprocess.run(argv, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=20)
        if check and result.returncode != 0:
            raise Fail("%s failed: %s" % (" ".join(argv), result.stderr.decode(errors="replace")))
        return result.stdout.decode(errors="replace")

    def start(self):
        self.app_log = open(os.path.join(os.path.dirname(self.cwd), "editor.log"), "wb")
        self.proc = subprocess.Popen([self.args.editor], cwd=self.cwd, env=self.env,
                                     stdout=self.app_log, stderr=subprocess.STDOUT,
                                     preexec_fn=die_with_parent)
        self.main = self.wait_window(lambda name: name == CAPTION, "the main window")
        x, y, w, h = self.geometry(self.main)
        self.origin = (x, y)
        size = (w, h)
        if size != CLIENT_SIZE:
            raise Fail("client area is %dx%d, not %dx%d" % (size + CLIENT_SIZE))
        self.log("main window 0x%x, client origin %d,%d" % ((self.main,) + self.origin))

    def geometry(self, wid):
        """Screen place and size of a window's client area."""
        fields = {}
        for line in self.tool("xwininfo", "-id", str(wid)).splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return tuple(int(fields[k]) for k in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def windows(self):
        """Visible top-level windows of the program: {id: name}."""
        if self.proc.poll() is not None:
            raise Fail("the program ended (exit %s)" % self.proc.returncode)
        out = self.tool("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                        check=False)
        found = {}
        for line in out.split():
            wid = int(line)
            found[wid] = self.tool("xdotool", "getwindowname", str(wid), check=False).rstrip("\n")
        return found

    def wait_window(self, match, what, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for wid, name in self.windows().items():
                if match(name) and wid != self.main:
                    return wid
            time.sleep(0.05)
        raise Fail("timed out waiting for %s; windows: %r" % (what, self.windows()))

    def focus(self):
        return self.tool("xdotool", "getwindowfocus", "-f", check=False).strip()

    def wait_focus(self, wid, what, pointer_root=False, timeout=10.0, fail=True):
        """Waits until a window holds the X keyboard focus. With no window manager the program
        moves the focus itself (on showing a dialog, on a click in an inactive window), and keys
        typed before the server has moved it would go to the window that had it."""
        want = {str(wid)} | ({"1"} if pointer_root else set())  # 1: PointerRoot, as at start
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.focus() in want:
                return True
            time.sleep(0.02)
        if fail:
            raise Fail("timed out waiting for %s to take the keyboard focus (it is at %s)" %
                       (what, self.focus()))
        return False

    def wait_gone(self, wid, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if wid not in self.windows():
                return True
            time.sleep(0.05)
        return False

    def click(self, point, button=1):
        x, y = self.origin[0] + point[0], self.origin[1] + point[1]
        self.tool("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def keys(self, *names):
        self.tool("xdotool", "key", "--delay", "20", *names)

    def type_text(self, text):
        self.tool("xdotool", "type", "--delay", "20", text)

    def set_field(self, field, digits):
        """Clicks into a field, selects its whole text and types the digits."""
        self.click_field(field)
        self.keys("Home", "shift+End", *list(digits))

    def settle_main(self, timeout=5.0):
        """After a dialog: clicks a label of the main window until the program has taken the
        focus back (a first click may only close what the dialog left behind)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.click(centre(LABEL5))
            if self.wait_focus(self.main, "the main window", timeout=0.5, fail=False):
                return
            self.log("focus still at %s after a click on the main window" % self.focus())
        raise Fail("the main window did not take the focus back after the dialog")

    def click_field(self, field):
        self.click(centre(EDIT[field]))
        if not self.wait_focus(self.main, "the main window", pointer_root=True, timeout=1.0,
                               fail=False):
            # Where the program keeps its window active without asking the server for the
            # focus (after a dialog closed), give it the focus as a click-to-focus window
            # manager would.
            self.log("focus at %s after a click in the main window: handing it over" % self.focus())
            self.tool("xdotool", "windowfocus", "--sync", str(self.main))
            self.wait_focus(self.main, "the main window")

    def screenshot(self, name):
        os.makedirs(self.args.artifacts, exist_ok=True)
        time.sleep(0.3)  # let the last repaint land
        path = os.path.join(self.args.artifacts, name)
        self.tool("import", "-window", "root", path)
        self.log("screenshot %s" % path)

    def only_main_window(self):
        extra = {w: n for w, n in self.windows().items() if w != self.main}
        if extra:
            raise Fail("unexpected windows open: %r" % extra)

    def close(self, timeout=10.0):
        """Closes the main window as a window manager would and expects a clean exit."""
        send_close(self.x.number, self.main)
        try:
            code = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Fail("the program did not end within %.0f s after its window was closed" % timeout)
        if code != 0:
            raise Fail("the program ended with exit code %d" % code)

    def stop(self):
        stop_process(self.proc)
        if getattr(self, "app_log", None):
            self.app_log.close()


def make_fixture(args, path, short=False):
    argv = [args.make_fixture] + (["--short"] if short else []) + [path]
    subprocess.run(argv, check=True)
    with open(path, "rb") as f:
        return f.read()


def pick(values, avoid):
    for v in values:
        if v != avoid:
            return v
    raise AssertionError


def new_values(data, s, g):
    """Values to type for a general: different from what the file holds, in WJSZ order."""
    at = record(s, g) + 12
    old = {"CS": data[at] >> 4, "YZ": data[at + 1] >> 4, "SZ": data[at + 2] >> 4,
           "WS": data[at + 3], "TS": data[at + 4], "ZZ": data[at + 5]}
    return {
        "WS": pick((201, 37), old["WS"]),
        "TS": pick((37, 142), old["TS"]),
        "ZZ": pick((150, 99), old["ZZ"]),
        "CS": pick((9, 4), old["CS"]),
        "YZ": pick((14, 2), old["YZ"]),
        "SZ": pick((3, 11), old["SZ"]),
    }


def expect_save(expected, original, s, g, values):
    at = record(s, g) + 12
    for i, field in enumerate(("CS", "YZ", "SZ")):
        expected[at + i] = (values[field] << 4) | (original[at + i] & 0x0F)
    for i, field in enumerate(("WS", "TS", "ZZ")):
        expected[at + 3 + i] = values[field]


def type_values(session, values, junk=False):
    for field in ("WS", "TS", "ZZ", "CS", "YZ", "SZ"):
        digits = str(values[field])
        if junk and field == "WS":
            # letters and a minus sign are filtered out as they are typed; Alt with a key and
            # Ctrl+Backspace deliver nothing the field takes
            session.click_field(field)
            session.keys("Home", "shift+End", digits[0], "a", "minus", "alt+a", "ctrl+BackSpace",
                         *list(digits[1:]))
        else:
            session.set_field(field, digits)


def judge(path, original, expected):
    with open(path, "rb") as f:
        now = f.read()
    if len(now) != len(original):
        raise Fail("file length changed from %d to %d" % (len(original), len(now)))
    wrong = []
    for pos in range(len(now)):
        want = expected.get(pos, original[pos])
        if now[pos] != want:
            wrong.append("byte %d: %02X, expected %02X (was %02X)" % (pos, now[pos], want, original[pos]))
    if wrong:
        raise Fail("%d bytes wrong:\n  " % len(wrong) + "\n  ".join(wrong[:40]))
    changed = sum(1 for p in expected if expected[p] != original[p])
    return changed


def strongest(data, s):
    """The general of scenario s with the largest 武力; it must be the only one."""
    ws = [data[record(s, g) + 15] for g in range(127)]
    best = max(ws)
    if ws.count(best) != 1:
        raise Fail("fixture: 武力 %d is not unique in scenario %d" % (best, s))
    return ws.index(best)


def case_edit(args, session, tmp, log):
    dat = os.path.join(session.cwd, "sinario.dat")  # the name in any letter case
    original = make_fixture(args, dat)
    expected = {}
    session.start()
    session.click(centre(BTN_OPEN))

    # A press on row 3 selects general 2 of the first scenario; new values, 修改.
    session.click(grid_cell(0, 3))
    values = new_values(original, 0, 2)
    type_values(session, values, junk=True)
    session.screenshot("real_window_loaded.png")
    session.click(centre(BTN_SAVE))
    expect_save(expected, original, 0, 2, values)

    # 武力 header: largest first; row 1 then holds the strongest general.
    session.click(grid_cell(1, 0))
    session.click(grid_cell(2, 1))
    g = strongest(original, 0)
    values = new_values(original, 0, g)
    type_values(session, values)
    session.click(centre(BTN_SAVE))
    expect_save(expected, original, 0, g, values)
    session.screenshot("real_window_sorted.png")

    # The third scenario, through the picker's list: open it, two down, Enter.
    session.click(centre(CBB_JB))
    popup = session.wait_window(lambda name: True, "the scenario list")
    session.keys("Down", "Down", "Return")
    if not session.wait_gone(popup, "the scenario list"):
        raise Fail("the scenario list did not close")
    session.click(grid_cell(3, 4))  # general 3 of scenario 2
    values = new_values(original, 2, 3)
    type_values(session, values)
    session.click(centre(BTN_SAVE))
    expect_save(expected, original, 2, 3, values)
    session.screenshot("real_window_scenario3.png")

    session.only_main_window()
    session.close()
    changed = judge(dat, original, expected)
    log("file: %d bytes changed, all as typed, nothing else" % changed)


def case_dialog(args, session, tmp, log):
    data_dir = os.path.join(tmp, "data")
    os.makedirs(data_dir)
    dat = os.path.join(data_dir, "SINARIO.DAT")
    original = make_fixture(args, dat)
    expected = {}
    # On a Chinese desktop Qt's own texts are Chinese: the dialog's title among them.
    session.env.pop("LC_ALL", None)
    session.env.pop("LC_MESSAGES", None)
    session.env["LANG"] = "zh_CN.UTF-8"
    session.start()
    session.click(centre(BTN_OPEN))
    dialog = session.wait_window(lambda name: True, "the open dialog")
    title = session.windows()[dialog]
    log("open dialog 0x%x %r" % (dialog, title))
    if title != "打开":
        raise Fail("the open dialog's title is %r, not the Chinese 打开" % title)
    session.wait_focus(dialog, "the open dialog")
    session.screenshot("real_window_open_dialog.png")
    session.type_text(dat)
    session.keys("Return")
    if not session.wait_gone(dialog, "the open dialog", timeout=3):
        log("a second Enter: the first one closed the name completer")
        session.keys("Return")
        if not session.wait_gone(dialog, "the open dialog"):
            session.screenshot("real_window_dialog.png")
            raise Fail("the open dialog did not close after the path was confirmed")
    session.settle_main()

    # The first general of the first scenario is selected; a save proves the file was loaded.
    values = new_values(original, 0, 0)
    type_values(session, values)
    session.click(centre(BTN_SAVE))
    expect_save(expected, original, 0, 0, values)
    session.screenshot("real_window_dialog_loaded.png")
    session.only_main_window()
    session.close()
    changed = judge(dat, original, expected)
    if os.path.exists(os.path.join(session.cwd, "SINARIO.DAT")):
        raise Fail("a SINARIO.DAT appeared in the current directory")
    log("file chosen in the dialog: %d bytes changed as typed" % changed)


def case_short_file(args, session, tmp, log):
    dat = os.path.join(session.cwd, "SINARIO.DAT")
    original = make_fixture(args, dat, short=True)
    session.start()
    for attempt in (1, 2):  # the window still answers after the first box
        session.click(centre(BTN_OPEN))
        box = session.wait_window(lambda name: name == APP_TITLE, "the error box")
        log("error box 0x%x" % box)
        if attempt == 1:
            session.screenshot("real_window_short_file.png")
        session.wait_focus(box, "the error box")
        session.keys("Return")
        if not session.wait_gone(box, "the error box"):
            raise Fail("Enter did not close the error box")
        log("error box closed")
        # Then the open dialog, for another file; Escape cancels it.
        dialog = session.wait_window(lambda name: name != APP_TITLE, "the open dialog")
        log("open dialog 0x%x %r" % (dialog, session.windows().get(dialog)))
        session.wait_focus(dialog, "the open dialog")
        session.keys("Escape")
        if not session.wait_gone(dialog, "the open dialog"):
            raise Fail("Escape did not close the open dialog")
        session.settle_main()
    session.only_main_window()
    session.close()
    judge(dat, original, {})
    log("short file: two error boxes, each followed by the open dialog, file untouched, clean exit")


CASES = {"edit": case_edit, "dialog": case_dialog, "short_file": case_short_file}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", choices=sorted(CASES), required=True)
    parser.add_argument("--editor", required=True)
    parser.add_argument("--make-fixture", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    args = parser.parse_args()
    for name in ("editor", "make_fixture", "artifacts"):
        setattr(args, name, os.path.abspath(getattr(args, name)))

    started = time.monotonic()

    def log(text):
        print("[%5.1f s] %s" % (time.monotonic() - started, text), flush=True)

    def on_signal(signum, frame):
        raise SystemExit(1)

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)

    for tool in ("xdotool", "xwininfo", "import"):
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
            return SKIP

    tmp = tempfile.mkdtemp(prefix="qsl_gui_")
    cwd = os.path.join(tmp, "run")
    os.makedirs(cwd)
    xserver = session = None
    try:
        xserver = XServer(tmp)
        log("Xvfb on %s" % xserver.display)
        session = Session(args, xserver, cwd, log)
        CASES[args.case](args, session, tmp, log)
        log("PASS")
        return 0
    except Skip as e:
        print("SKIP: %s" % e)
        return SKIP
    except Fail as e:
        print("FAIL: %s" % e)
        app_log = os.path.join(tmp, "editor.log")
        if os.path.exists(app_log):
            with open(app_log, "rb") as f:
                print("program output:\n" + f.read().decode(errors="replace"))
        return 1
    finally:
        if session is not None:
            session.stop()
        if xserver is not None:
            xserver.stop()
        if args.keep:
            print("kept %s" % tmp)
        else:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
