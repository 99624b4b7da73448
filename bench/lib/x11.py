"""The X server as the benchmark sees it, through Xlib and XTest by ctypes.

A MapWatcher records, on a connection and thread of its own, the moment every top-level
window is mapped or unmapped: without a window manager the top-level windows are the root's
children, so the root's substructure events tell exactly when a window reaches the screen.
A Desk sends pointer and key input as a user's hardware would (XTest) and reads windows.
"""

import ctypes
import ctypes.util
import os
import select
import threading
import time

_xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
# Two connections live on two threads (the watcher and the desk).
_xlib.XInitThreads()
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

_Display = ctypes.c_void_p
_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong

_xlib.XOpenDisplay.restype = _Display
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XCloseDisplay.argtypes = [_Display]
_xlib.XDefaultRootWindow.restype = _Window
_xlib.XDefaultRootWindow.argtypes = [_Display]
_xlib.XSelectInput.argtypes = [_Display, _Window, ctypes.c_long]
_xlib.XConnectionNumber.argtypes = [_Display]
_xlib.XPending.argtypes = [_Display]
_xlib.XNextEvent.argtypes = [_Display, ctypes.c_void_p]
_xlib.XFlush.argtypes = [_Display]
_xlib.XSync.argtypes = [_Display, ctypes.c_int]
_xlib.XInternAtom.restype = _Atom
_xlib.XInternAtom.argtypes = [_Display, ctypes.c_char_p, ctypes.c_int]
_xlib.XGetWindowAttributes.argtypes = [_Display, _Window, ctypes.c_void_p]
_xlib.XGetWindowProperty.argtypes = [
    _Display, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
    ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_xlib.XFree.argtypes = [ctypes.c_void_p]
_xlib.XStringToKeysym.restype = ctypes.c_ulong
_xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
_xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
_xlib.XKeysymToKeycode.argtypes = [_Display, ctypes.c_ulong]
_xlib.XTranslateCoordinates.argtypes = [
    _Display, _Window, _Window, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(_Window)]
_xlib.XGetImage.argtypes = [
    _Display, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
    ctypes.c_ulong, ctypes.c_int]
_xtst.XTestFakeMotionEvent.argtypes = [_Display, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [_Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [_Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

MAP_NOTIFY = 19
UNMAP_NOTIFY = 18
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP = 2
ALL_PLANES = (1 << 64) - 1


class _MapEvent(ctypes.Structure):
    # XMapEvent and XUnmapEvent share this head; the window is the sixth field.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", _Display),
                ("event", _Window), ("window", _Window)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", _MapEvent), ("pad", ctypes.c_long * 24)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_char * 256)]


class _Image(ctypes.Structure):
    # The head of XImage up to the data pointer and the line length.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


# A window can vanish between its event and our question about it; Xlib's default
# handler would end the benchmark for that.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, _Display, ctypes.c_void_p)(lambda d, e: 0)
_xlib.XSetErrorHandler(_ERROR_HANDLER)
_xlib.XGetImage.restype = ctypes.POINTER(_Image)
_xlib.XSendEvent.argtypes = [_Display, _Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]


class _ClientMessage(ctypes.Structure):
    """XClientMessageEvent, padded to the size of an XEvent."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", _Display), ("window", _Window), ("message_type", _Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 12)]


class _Connection:
    def __init__(self, display):
        self.dpy = _xlib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        self.root = _xlib.XDefaultRootWindow(self.dpy)
        self._atoms = {}

    def close(self):
        if self.dpy:
            _xlib.XCloseDisplay(self.dpy)
            self.dpy = None

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = _xlib.XInternAtom(self.dpy, name.encode(), 0)
        return self._atoms[name]

    def prop(self, window, name):
        actual_type, actual_format = _Atom(), ctypes.c_int()
        items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = _xlib.XGetWindowProperty(
            self.dpy, window, self.atom(name), 0, 1024, 0, 0, ctypes.byref(actual_type),
            ctypes.byref(actual_format), ctypes.byref(items), ctypes.byref(after),
            ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        size = items.value * (actual_format.value // 8 if actual_format.value != 32 else
                              ctypes.sizeof(ctypes.c_long))
        value = ctypes.string_at(data.value, size)
        _xlib.XFree(data)
        return value

    def title(self, window):
        for name in ("_NET_WM_NAME", "WM_NAME"):
            value = self.prop(window, name)
            if value:
                return value.decode("utf-8", "replace")
        return ""

    def pid(self, window):
        value = self.prop(window, "_NET_WM_PID")
        return int.from_bytes(value[:8], "little") if value else 0

    def geometry(self, window):
        attributes = _WindowAttributes()
        if not _xlib.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes)):
            return None
        return attributes.x, attributes.y, attributes.width, attributes.height


class Mapping:
    """One map or unmap of a top-level window, with what it was when it happened."""

    def __init__(self, when, kind, window, title, geometry, pid):
        self.when, self.kind, self.window = when, kind, window
        self.title, self.geometry, self.pid = title, geometry, pid

    @property
    def size(self):
        return self.geometry[2:] if self.geometry else None

    def __repr__(self):
        return f"<{self.kind} {self.window:#x} {self.title!r} {self.geometry} at {self.when:.4f}>"


class MapWatcher:
    """Records every map and unmap of a top-level window, with its time."""

    def __init__(self, display):
        self._x = _Connection(display)
        _xlib.XSelectInput(self._x.dpy, self._x.root, SUBSTRUCTURE_NOTIFY_MASK)
        _xlib.XSync(self._x.dpy, 0)
        self._events = []
        self._changed = threading.Condition()
        self._stop_read, self._stop_write = os.pipe()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def close(self):
        os.write(self._stop_write, b"x")
        self._thread.join(5)
        self._x.close()
        os.close(self._stop_read)
        os.close(self._stop_write)

    def _run(self):
        fd = _xlib.XConnectionNumber(self._x.dpy)
        event = _Event()
        while True:
            while _xlib.XPending(self._x.dpy):
                _xlib.XNextEvent(self._x.dpy, ctypes.byref(event))
                when = time.monotonic()
                if event.type not in (MAP_NOTIFY, UNMAP_NOTIFY):
                    continue
                window = event.map.window
                kind = "map" if event.type == MAP_NOTIFY else "unmap"
                record = Mapping(when, kind, window, self._x.title(window),
                                 self._x.geometry(window), self._x.pid(window))
                with self._changed:
                    self._events.append(record)
                    self._changed.notify_all()
            ready, _, _ = select.select([fd, self._stop_read], [], [], 1.0)
            if self._stop_read in ready:
                return

    def mark(self):
        """A position in the record; wait() looks only at what comes after it."""
        with self._changed:
            return len(self._events)

    def wait(self, predicate, since=0, timeout=20.0):
        """The first record after `since` that satisfies `predicate`, or None."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                for record in self._events[since:]:
                    if predicate(record):
                        return record
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self._changed.wait(remaining)

    def wait_map(self, since=0, timeout=20.0, title=None, size=None, not_size=None,
                 min_size=(20, 20)):
        def fits(record):
            if record.kind != "map" or not record.size:
                return False
            if title is not None and record.title != title:
                return False
            if size is not None and tuple(record.size) != tuple(size):
                return False
            if not_size is not None and tuple(record.size) == tuple(not_size):
                return False
            return record.size[0] >= min_size[0] and record.size[1] >= min_size[1]
        return self.wait(fits, since, timeout)

    def wait_unmap(self, window, since=0, timeout=20.0):
        return self.wait(lambda r: r.kind == "unmap" and r.window == window, since, timeout)


class Desk:
    """Pointer and keyboard as a user's, and what the screen shows."""

    def __init__(self, display):
        self._x = _Connection(display)
        self._keycodes = {}

    def close(self):
        self._x.close()

    def geometry(self, window):
        return self._x.geometry(window)

    def title(self, window):
        return self._x.title(window)

    def _root_point(self, window, x, y):
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), _Window()
        _xlib.XTranslateCoordinates(self._x.dpy, window, self._x.root, x, y,
                                    ctypes.byref(rx), ctypes.byref(ry), ctypes.byref(child))
        return rx.value, ry.value

    def point(self, window, x, y):
        """Rests the pointer at (x, y) of the window; without a window manager the
        keyboard follows the pointer."""
        rx, ry = self._root_point(window, x, y)
        _xtst.XTestFakeMotionEvent(self._x.dpy, -1, rx, ry, 0)
        _xlib.XSync(self._x.dpy, 0)

    def click(self, window, x, y):
        """Clicks at (x, y) of the window; returns the moment the release reached the
        server, which is when a button acts."""
        self.point(window, x, y)
        time.sleep(0.02)  # let the toolkit see the pointer enter before the press
        _xtst.XTestFakeButtonEvent(self._x.dpy, 1, 1, 0)
        _xtst.XTestFakeButtonEvent(self._x.dpy, 1, 0, 0)
        _xlib.XSync(self._x.dpy, 0)
        return time.monotonic()

    def _keycode(self, name):
        if name not in self._keycodes:
            keysym = _xlib.XStringToKeysym(name.encode())
            self._keycodes[name] = _xlib.XKeysymToKeycode(self._x.dpy, keysym)
        return self._keycodes[name]

    def key(self, window, name, modifiers=()):
        """Presses and releases one key (with modifiers held) over the window; returns
        the moment the press reached the server."""
        self.point(window, 4, 4)
        return self.key_here(name, modifiers)

    def key_here(self, name, modifiers=()):
        """Presses and releases one key where the pointer rests."""
        for modifier in modifiers:
            _xtst.XTestFakeKeyEvent(self._x.dpy, self._keycode(modifier), 1, 0)
        _xtst.XTestFakeKeyEvent(self._x.dpy, self._keycode(name), 1, 0)
        _xlib.XSync(self._x.dpy, 0)
        pressed = time.monotonic()
        _xtst.XTestFakeKeyEvent(self._x.dpy, self._keycode(name), 0, 0)
        for modifier in reversed(modifiers):
            _xtst.XTestFakeKeyEvent(self._x.dpy, self._keycode(modifier), 0, 0)
        _xlib.XSync(self._x.dpy, 0)
        return pressed

    def type(self, window, text):
        """Types plain text over the window (letters, digits and the punctuation of
        paths)."""
        names = {"/": "slash", ".": "period", "-": "minus", "_": "underscore", " ": "space"}
        self.point(window, 4, 4)
        for char in text:
            shifted = char.isupper() or char == "_"
            name = names.get(char, char)
            if shifted:
                _xtst.XTestFakeKeyEvent(self._x.dpy, self._keycode("Shift_L"), 1, 0)
            _xtst.XTestFakeKeyEvent(self._x.dpy, self._keycode(name), 1, 0)
            _xtst.XTestFakeKeyEvent(self._x.dpy, self._keycode(name), 0, 0)
            if shifted:
                _xtst.XTestFakeKeyEvent(self._x.dpy, self._keycode("Shift_L"), 0, 0)
            _xlib.XSync(self._x.dpy, 0)
            time.sleep(0.002)

    def close_window(self, window):
        """Asks the window to close, as a window manager's close button does
        (WM_DELETE_WINDOW)."""
        event = _ClientMessage(type=33, window=window, message_type=self._x.atom("WM_PROTOCOLS"),
                               format=32)
        event.data[0] = self._x.atom("WM_DELETE_WINDOW")
        _xlib.XSendEvent(self._x.dpy, window, 0, 0, ctypes.byref(event))
        _xlib.XSync(self._x.dpy, 0)

    def snapshot(self, window, x, y, width, height):
        """The pixels of a rectangle of the window, as bytes (for change detection)."""
        image = _xlib.XGetImage(self._x.dpy, window, x, y, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            return b""
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        # XDestroyImage is a macro calling the image's own destroy hook; the hook sits
        # right after the head fields, in the function table at the end of XImage.
        _destroy_image(image)
        return data


class _ImageFunctions(ctypes.Structure):
    _fields_ = [("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


class _FullImage(ctypes.Structure):
    _fields_ = [("head", _Image), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong), ("obdata", ctypes.c_void_p),
                ("f", _ImageFunctions)]


def _destroy_image(image):
    full = ctypes.cast(image, ctypes.POINTER(_FullImage)).contents
    full.f.destroy_image(ctypes.cast(image, ctypes.c_void_p))


def write_png(path, pixels, width, height, bytes_per_line=None):
    """Writes 32-bit BGRX pixels from snapshot() as a PNG, for looking at a failure."""
    import struct
    import zlib
    stride = bytes_per_line or width * 4
    rows = bytearray()
    for y in range(height):
        row = pixels[y * stride:y * stride + width * 4]
        rows.append(0)
        for x in range(0, width * 4, 4):
            rows += bytes((row[x + 2], row[x + 1], row[x]))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height,
                                                                     8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))
