// The page's half of the browser's canvas host (web_host.cpp): it queues the page's key, mouse and
// size events for the program, wakes the program's waits, and draws what the program presents:
// the picture into the canvas's own pixels (the mode's resolution, nothing else), that scaled by
// whole numbers on a second canvas which the browser filters the rest of the way to the 4:3 area,
// the information line (which carries the notice while one is up) and, while the line is hidden,
// the notice on canvases of their own. Loaded into the program's script before it starts.
(function () {
  "use strict";
  if (typeof document === "undefined") return;
  const area = document.getElementById("screen-area");
  const canvas = document.getElementById("screen");
  const noticeCanvas = document.getElementById("notice");
  const sharpCanvas = document.getElementById("sharp");
  const infoCanvas = document.getElementById("info");
  if (!area || !canvas || !noticeCanvas || !sharpCanvas || !infoCanvas) return;
  const context = canvas.getContext("2d");
  const noticeContext = noticeCanvas.getContext("2d");
  const sharpContext = sharpCanvas.getContext("2d");
  const infoContext = infoCanvas.getContext("2d");

  const KEY = 1, PRESS = 2, WHEEL = 3, RESIZE = 4, INFO = 5, NOTICE = 6, DROP = 7;
  const CTRL = 1, ALT = 2, SHIFT = 4, META = 8, REPEAT = 16;
  const KEY_BYTES = 48;
  const MODIFIER_KEYS = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock",
    "NumLock", "ScrollLock", "OS", "Hyper", "Super", "Fn"]);

  const queue = [];
  let wake = null;
  let wheelAccumulated = 0;
  const screen = {
    waiting: false,      // the program is blocked in a wait
    sent: 0,             // events queued since the start
    taken: 0,            // events the program took
    frames: 0,           // pictures drawn into the canvas
    firstFrameAt: null,  // performance.now() of the first picture
    latencies: [],       // ms from a key's event to the picture drawn after the program took it
    pendingKeyTimes: [],
    ended: false,
    lastNotice: null,    // the text of the notice last shown
    lastInfo: null,      // the text of the information line last shown (null while hidden)
    factors: [1, 1],     // the whole numbers the sharp picture is scaled by
    boxes: [],           // the information line's boxes of the screen: [kind, x1, y1, x2, y2]
    onTitle: null,       // the page's hooks
    onFinished: null,
    onWait: null,
    shownText: null,     // (text) -> the text as the page shows it (its folders as drive paths)
    onInfo: null,        // after the information line was drawn or hidden
    infoGlyphHeight: 0,  // the height of its glyphs in CSS pixels
  };
  const pageNotices = [];  // the page's own notices, for the program to show
  const droppedFiles = [];  // the host paths of files the user brought, for the program

  function push(event) {
    queue.push(event);
    screen.sent++;
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // The screen area's size in device pixels: the picture is laid out in those, so its pixels are
  // whole device pixels wherever the layout makes them so.
  function ratio() { return window.devicePixelRatio || 1; }

  function devicePosition(event) {
    const box = area.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * ratio()),
            Math.floor((event.clientY - box.top) * ratio())];
  }

  // Every key is the program's but while the page asks something (a dialog of its own) or the
  // user types into a field of the page: a button of the page that was clicked keeps no keys.
  function ownsKeys(target) {
    if (document.querySelector("dialog[open]")) return false;
    if (!target || !target.tagName) return true;
    const tag = target.tagName;
    return !((tag === "INPUT" && target.type !== "checkbox" && target.type !== "file") ||
             tag === "TEXTAREA" || tag === "SELECT" || target.isContentEditable);
  }

  window.addEventListener("keydown", (event) => {
    if (screen.ended || !ownsKeys(event.target)) return;
    if (MODIFIER_KEYS.has(event.key) || event.isComposing) return;
    if (event.metaKey) return;  // the desktop's own
    // Every other key is the program's, as in the window: the browser's use of it (F5 reload,
    // Tab, Backspace, F1 help, Ctrl+R...) is held back wherever the browser lets a page do so.
    event.preventDefault();
    let flags = 0;
    if (event.ctrlKey) flags |= CTRL;
    if (event.altKey) flags |= ALT;
    if (event.shiftKey) flags |= SHIFT;
    if (event.repeat) flags |= REPEAT;
    screen.pendingKeyTimes.push(event.timeStamp);
    push({ kind: KEY, x: 0, y: 0, detail: 0, flags: flags, key: event.key });
  }, true);

  // A key for the program from the page's own buttons (the Screenshot button's F12, the touch
  // key bar's), with Ctrl when `ctrl`.
  screen.pressKey = function (key, ctrl) {
    if (screen.ended) return;
    screen.pendingKeyTimes.push(performance.now());
    push({ kind: KEY, x: 0, y: 0, detail: 0, flags: ctrl ? CTRL : 0, key: key });
  };

  area.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || screen.ended) return;
    event.preventDefault();
    area.focus();
    const [x, y] = devicePosition(event);
    push({ kind: PRESS, x: x, y: y, detail: event.detail || 1, flags: 0, key: "" });
  });

  area.addEventListener("wheel", (event) => {
    if (screen.ended) return;
    event.preventDefault();
    // One step a notch: a line-based wheel gives about 3 lines a notch, a pixel-based one about
    // 100 pixels; touchpads give many small amounts that add up.
    const unit = event.deltaMode === 1 ? 3 : event.deltaMode === 2 ? 1 : 100;
    wheelAccumulated += event.deltaY / unit;
    const steps = wheelAccumulated > 0 ? Math.floor(wheelAccumulated) : Math.ceil(wheelAccumulated);
    if (steps === 0) return;
    wheelAccumulated -= steps;
    const [x, y] = devicePosition(event);
    push({ kind: WHEEL, x: x, y: y, detail: -steps, flags: 0, key: "" });
  }, { passive: false });

  new ResizeObserver(() => push({ kind: RESIZE, x: 0, y: 0, detail: 0, flags: 0, key: "" }))
    .observe(area);

  // The next event into the program's record (web_host.cpp's WebEvent); 0 when none is queued.
  screen.take = function (out) {
    if (queue.length === 0) return 0;
    const event = queue.shift();
    screen.taken++;
    HEAP32[out >> 2] = event.kind;
    HEAP32[(out + 4) >> 2] = event.x;
    HEAP32[(out + 8) >> 2] = event.y;
    HEAP32[(out + 12) >> 2] = event.detail;
    HEAP32[(out + 16) >> 2] = event.flags;
    stringToUTF8(event.key, out + 20, KEY_BYTES);
    if (event.kind === KEY) screen.takenKeyTime = screen.pendingKeyTimes.shift();
    return 1;
  };

  // Resolves when an event is queued or after `timeoutMs` (never when negative); with 0 it only
  // lets the page's event loop run once.
  screen.waitForEvent = function (timeoutMs) {
    if (queue.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      let settled = false;
      const done = () => {
        if (settled) return;  // a late timer or message of a wait that an event ended
        settled = true;
        if (timer !== null) clearTimeout(timer);
        if (wake === done) wake = null;
        resolve();
      };
      wake = done;
      if (timeoutMs === 0) {
        const channel = new MessageChannel();
        channel.port1.onmessage = done;
        channel.port2.postMessage(0);
      } else if (timeoutMs > 0) {
        timer = setTimeout(done, timeoutMs);
      }
    });
  };

  screen.noteWait = function (waiting) {
    screen.waiting = waiting !== 0;
    if (screen.waiting && screen.onWait) screen.onWait();
  };

  screen.measure = function (size) {
    HEAP32[size >> 2] = Math.round(area.clientWidth * ratio());
    HEAP32[(size + 4) >> 2] = Math.round(area.clientHeight * ratio());
  };

  // The picture scaled by whole numbers, block by block: the browser scales it the rest of the way.
  function drawSharp() {
    const width = canvas.width * screen.factors[0], height = canvas.height * screen.factors[1];
    if (sharpCanvas.width !== width || sharpCanvas.height !== height) {
      sharpCanvas.width = width;
      sharpCanvas.height = height;
    }
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(canvas, 0, 0, width, height);
    drawBoxes();
  }

  // The boxes marked as the window marks them: dashed rings along their outer edges, white and
  // black for the cursor (kind 0), yellow and black for a pending mark.
  function drawBoxes() {
    const [fx, fy] = screen.factors;
    const thickness = Math.max(1, Math.floor(fx / 4));
    const dash = 3;
    for (const box of screen.boxes) {  // (emscripten's optimizer reads no destructuring here)
      const kind = box[0], x1 = box[1], y1 = box[2], x2 = box[3], y2 = box[4];
      const light = kind === 0 ? "#ffffff" : "#ffff55";
      const left = x1 * fx, top = y1 * fy, right = (x2 + 1) * fx - 1, bottom = (y2 + 1) * fy - 1;
      for (let x = left; x <= right; x++) {
        sharpContext.fillStyle = Math.floor((x - left) / dash) % 2 === 0 ? light : "#000000";
        sharpContext.fillRect(x, top, 1, thickness);
        sharpContext.fillRect(x, bottom - thickness + 1, 1, thickness);
      }
      for (let y = top; y <= bottom; y++) {
        sharpContext.fillStyle = Math.floor((y - top) / dash) % 2 === 0 ? light : "#000000";
        sharpContext.fillRect(left, y, thickness, 1);
        sharpContext.fillRect(right - thickness + 1, y, thickness, 1);
      }
    }
  }

  screen.setBoxes = function (data, count) {
    screen.boxes = [];
    for (let i = 0; i < count; i++) {
      const at = (data >> 2) + 5 * i;
      screen.boxes.push([HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3], HEAP32[at + 4]]);
    }
    drawSharp();
  };

  screen.present = function (rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    drawSharp();
    const now = performance.now();
    screen.frames++;
    if (screen.firstFrameAt === null) screen.firstFrameAt = now;
    if (screen.takenKeyTime !== undefined) {
      screen.latencies.push(now - screen.takenKeyTime);
      screen.takenKeyTime = undefined;
    }
  };

  // The picture's place in device pixels, as CSS pixels, and the whole numbers of its first step.
  screen.place = function (x, y, width, height, factorX, factorY) {
    const r = ratio();
    for (const c of [canvas, sharpCanvas]) {
      c.style.left = x / r + "px";
      c.style.top = y / r + "px";
      c.style.width = width / r + "px";
      c.style.height = height / r + "px";
      c.hidden = false;
    }
    screen.factors = [factorX, factorY];
    drawSharp();
  };

  // A picture the program drew beside the screen (RGBA at `rgba` in its memory), shown on its
  // canvas over the page at (x, y) of the program's output pixels and `scale` times its size.
  function showOverlay(canvas, context, rgba, width, height, x, y, scale) {
    const r = ratio();
    canvas.width = width;
    canvas.height = height;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    canvas.style.left = x / r + "px";
    canvas.style.top = y / r + "px";
    canvas.style.width = width * scale / r + "px";
    canvas.style.height = height * scale / r + "px";
    canvas.hidden = false;
  }

  // The information line under the picture, drawn by the program at its scale (or hidden).
  screen.showInfo = function (rgba, width, height, x, y, scale) {
    showOverlay(infoCanvas, infoContext, rgba, width, height, x, y, scale);
    screen.lastInfo = screen.pendingInfo;
    screen.infoGlyphHeight = 16 * scale / ratio();  // in CSS pixels
    if (screen.onInfo) screen.onInfo();
  };
  screen.hideInfo = function () {
    infoCanvas.hidden = true;
    screen.lastInfo = null;
    if (screen.onInfo) screen.onInfo();
  };
  // The text of the information line (UTF-8), for the page's own use.
  screen.infoText = function (text) { screen.pendingInfo = text; };
  // The Info line button: F11 of the window, which never reaches a page.
  screen.toggleInfo = function () {
    if (screen.ended) return;
    push({ kind: INFO, x: 0, y: 0, detail: 0, flags: 0, key: "" });
  };

  // The notice beside the picture (a picture of no pixels: it is on the information line).
  screen.showNotice = function (rgba, width, height, x, y, scale) {
    screen.lastNotice = screen.pendingNotice;
    if (width === 0) {
      noticeCanvas.hidden = true;
      return;
    }
    showOverlay(noticeCanvas, noticeContext, rgba, width, height, x, y, scale);
  };

  screen.hideNotice = function () { noticeCanvas.hidden = true; };
  // The text of the next notice (UTF-8) as the page shows it; the picture is the program's.
  screen.noticeText = function (text) {
    screen.pendingNotice = screen.shownText ? screen.shownText(text) : text;
    return screen.pendingNotice;
  };
  // A notice of the page's own, shown as the program shows its notices.
  screen.notice = function (text) {
    if (screen.ended) return;
    pageNotices.push(text);
    push({ kind: NOTICE, x: 0, y: 0, detail: 0, flags: 0, key: "" });
  };
  screen.takePageNotice = function () { return pageNotices.shift() || ""; };
  // A file the user brought (its host path), for the screen it comes to, as a drop on the window.
  screen.drop = function (path) {
    if (screen.ended) return;
    droppedFiles.push(path);
    push({ kind: DROP, x: 0, y: 0, detail: 0, flags: 0, key: "" });
  };
  screen.takeDroppedFile = function () { return droppedFiles.shift() || ""; };

  screen.setTitle = function (title) {
    document.title = title;
    if (screen.onTitle) screen.onTitle(title);
  };

  screen.toggleFullscreen = function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (area.requestFullscreen) {
      area.requestFullscreen().catch(() => {});
    }
  };

  // Offers `blob` to the user as the download `name` (the screenshots, and the page's files).
  screen.download = function (blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  };

  screen.saveScreenshot = function (name) {
    canvas.toBlob((blob) => { if (blob) screen.download(blob, name); }, "image/png");
  };

  screen.finished = function () {
    screen.ended = true;
    if (screen.onFinished) screen.onFinished();
  };

  // Whether the program waits with every event taken: what a test or a measurement waits for.
  screen.idle = function () { return (screen.waiting || screen.ended) && queue.length === 0; };

  Module.vgapalScreen = screen;
})();
