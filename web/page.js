// The page around the program: drive C: kept in the browser's storage (IndexedDB) and filled with
// the demo workspace on the first visit, the user's files put into the program's current folder
// (the Open files button, or dropped on the page), every file of that folder and every printout
// downloadable, the folder as one archive, "Reset demo files", and the options from the address.
// Loaded into the program's script before it starts, so it reaches the file system directly.
(function () {
  "use strict";
  if (typeof document === "undefined") return;

  const DRIVE = "/vgapal/drive";
  const START = DRIVE + "/demo";
  const DATA = "/vgapal/data";  // XDG_DATA_HOME: the printouts
  const PRINTOUTS = DATA + "/vgapal/printouts";
  const SEED = "/vgapal/program/demo";  // the demo workspace, built into the page
  const $ = (id) => document.getElementById(id);

  const page = {
    persistent: false,  // whether the browser keeps the files
    dirty: false,       // the files changed since the last save to storage
    saving: null,       // the save to storage in flight
    shownFolder: null,
    shownPrintouts: "",
  };
  Module.vgapalPage = page;

  // The options of the address: ?printer=TARGET&quiet&integer-scale.
  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.has("printer")) args.push("--printer", query.get("printer"));
  if (query.has("quiet")) args.push("--quiet");
  if (query.has("integer-scale")) args.push("--integer-scale");
  Module.arguments = args;

  Module.print = (text) => console.log(text);
  Module.printErr = (text) => {
    console.warn(text);
    if (text.startsWith("vgapal: ")) status(text.slice(8));
  };

  function status(text) { $("status").textContent = text; }

  function isDirectory(path) {
    try { return FS.isDir(FS.stat(path).mode); } catch (e) { return false; }
  }

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }

  function entries(folder) {
    return FS.readdir(folder).filter((name) => name !== "." && name !== "..").sort();
  }

  function removeTree(path) {
    if (isDirectory(path)) {
      for (const name of entries(path)) removeTree(path + "/" + name);
      FS.rmdir(path);
    } else {
      FS.unlink(path);
    }
  }

  function copyTree(from, to) {
    if (!exists(to)) FS.mkdir(to);
    for (const name of entries(from)) {
      if (isDirectory(from + "/" + name)) copyTree(from + "/" + name, to + "/" + name);
      else FS.writeFile(to + "/" + name, FS.readFile(from + "/" + name));
    }
  }

  // Files written by the program or the page are saved to storage when the program next waits.
  function trackChanges() {
    const O_ACCMODE = 3;
    const wrap = (name, changes) => {
      const original = FS[name];
      FS[name] = function () {
        if (changes.apply(null, arguments)) page.dirty = true;
        return original.apply(FS, arguments);
      };
    };
    wrap("close", (stream) => (stream.flags & O_ACCMODE) !== 0);
    for (const name of ["rename", "unlink", "rmdir", "mkdir", "truncate", "writeFile"])
      wrap(name, () => true);
  }

  function save() {
    if (!page.persistent) return Promise.resolve();
    if (page.saving) return page.saving.then(save);
    page.dirty = false;
    page.saving = new Promise((resolve) => {
      FS.syncfs(false, (error) => {
        page.saving = null;
        if (error) status("Your browser did not keep the files: " + error);
        resolve();
      });
    });
    return page.saving;
  }

  // The folder of the program's current directory (where new files go).
  function currentFolder() {
    try {
      return UTF8ToString(Module._vgapal_current_folder());
    } catch (e) {
      return START;
    }
  }

  // The DOS name of a host folder of the drive, as the program shows it (C:\DEMO\).
  function dosFolder(folder) {
    const inside = folder.slice(DRIVE.length).split("/").filter((part) => part);
    return "C:\\" + inside.map((part) => part.toUpperCase() + "\\").join("");
  }

  // Offers `bytes` as the download `name`, as the screen offers its screenshots.
  function download(bytes, name, type) {
    Module.vgapalScreen.download(new Blob([bytes], { type: type || "application/octet-stream" }),
                                 name);
  }

  // A button of the Files panel that downloads `name`, of the bytes `read` gives at the click.
  function downloadButton(name, read, type) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "download";
    button.textContent = name;
    button.title = "Download " + name;
    button.addEventListener("click", () => {
      download(read(), name, type);
      refocus();
    });
    return button;
  }

  // Printed text as the program shows it, through its code page 437: the control codes (the line
  // ends, the form feed) stay what they are, the CR of each line end dropped.
  function cp437Text(bytes) {
    let text = "";
    let start = 0;
    const convert = (end) => {
      if (end <= start) return;
      const at = Module._malloc(end - start);
      HEAPU8.set(bytes.subarray(start, end), at);
      text += UTF8ToString(Module._vgapal_cp437_to_utf8(at, end - start));
      Module._free(at);
    };
    for (let i = 0; i < bytes.length; i++) {
      if (bytes[i] >= 32 && bytes[i] !== 127) continue;
      convert(i);
      start = i + 1;
      if (bytes[i] !== 13) text += String.fromCharCode(bytes[i]);
    }
    convert(bytes.length);
    return text;
  }

  function fileRow(folder, name) {
    const path = folder + "/" + name;
    const row = document.createElement("li");
    const button = downloadButton(name, () => FS.readFile(path));
    const size = document.createElement("span");
    size.className = "size";
    size.textContent = FS.stat(path).size + " bytes";
    row.append(button, size);
    return row;
  }

  function showFiles() {
    const folder = currentFolder();
    $("folder-name").textContent = dosFolder(folder);
    $("drop-folder").textContent = dosFolder(folder);
    const list = $("file-list");
    list.replaceChildren();
    if (isDirectory(folder)) {
      for (const name of entries(folder)) {
        if (isDirectory(folder + "/" + name)) {
          const row = document.createElement("li");
          row.className = "folder";
          row.textContent = name + "/";
          list.append(row);
        } else {
          list.append(fileRow(folder, name));
        }
      }
    }
    const printouts = $("printouts");
    const names = isDirectory(PRINTOUTS) ? entries(PRINTOUTS).reverse() : [];
    const key = names.join("/");
    if (key === page.shownPrintouts) return;
    const fresh = page.shownPrintouts !== "" || names.length > 0;
    page.shownPrintouts = key;
    printouts.replaceChildren();
    for (const name of names) {
      const bytes = FS.readFile(PRINTOUTS + "/" + name);
      const item = document.createElement("li");
      const button = downloadButton(name, () => bytes, "text/plain");
      const text = document.createElement("pre");
      text.textContent = cp437Text(bytes);
      item.append(button, text);
      printouts.append(item);
    }
    $("printouts-none").hidden = names.length > 0;
    if (fresh && names.length > 0) openPanel("files-panel");
  }

  // Everything under `folder` for the archive, named below `prefix`.
  function collect(folder, prefix, out) {
    for (const name of entries(folder)) {
      const path = folder + "/" + name;
      if (isDirectory(path)) collect(path, prefix + name + "/", out);
      else out.push({ name: prefix + name, bytes: FS.readFile(path),
                      date: new Date(FS.stat(path).mtime) });
    }
    return out;
  }

  function putFiles(files) {
    const folder = currentFolder();
    const list = Array.from(files);
    return Promise.all(list.map((file) => file.arrayBuffer().then((buffer) => {
      FS.writeFile(folder + "/" + file.name.replace(/[\/\0]/g, "_"), new Uint8Array(buffer));
    }))).then(() => {
      status(list.length === 1 ? "Put " + list[0].name + " into " + dosFolder(folder)
                               : "Put " + list.length + " files into " + dosFolder(folder));
      showFiles();
      return save();
    });
  }

  function openPanel(id) {
    for (const other of ["files-panel", "help-panel"]) $(other).hidden = other !== id;
  }

  function togglePanel(id) {
    const show = $(id).hidden;
    openPanel(show ? id : null);
    refocus();
  }

  function refocus() { $("screen-area").focus(); }

  function wireButtons() {
    $("open-files").addEventListener("click", () => $("file-input").click());
    $("file-input").addEventListener("change", (event) => {
      putFiles(event.target.files).then(() => { event.target.value = ""; refocus(); });
    });
    $("show-files").addEventListener("click", () => togglePanel("files-panel"));
    $("show-help").addEventListener("click", () => togglePanel("help-panel"));
    $("download-folder").addEventListener("click", () => {
      const folder = currentFolder();
      const base = folder === DRIVE ? "drive" : folder.slice(folder.lastIndexOf("/") + 1);
      download(vgapalZip(collect(folder, base + "/", [])), base + ".zip", "application/zip");
      refocus();
    });
    $("screenshot").addEventListener("click", () => {
      Module.vgapalScreen.pressKey("F12");  // the program's screenshot, named as in the window
      refocus();
    });
    $("fullscreen").addEventListener("click", () => {
      Module.vgapalScreen.toggleFullscreen();
      refocus();
    });
    $("info-line").addEventListener("click", () => {
      Module.vgapalScreen.toggleInfo();
      refocus();
    });
    $("reset-demo").addEventListener("click", () => {
      if (!confirm("Put the demo files back as they came? Your changes in C:\\DEMO\\ go.")) {
        refocus();
        return;
      }
      removeTree(START);
      copyTree(SEED, START);
      page.dirty = true;
      save().then(() => { leaving = true; location.reload(); });
    });
    $("restart").addEventListener("click", () => location.reload());

    // Files dropped anywhere on the page go into the current folder.
    let depth = 0;
    const hint = $("drop-hint");
    document.addEventListener("dragenter", (event) => {
      if (!Array.from(event.dataTransfer.types).includes("Files")) return;
      depth++;
      hint.hidden = false;
    });
    document.addEventListener("dragleave", () => {
      if (--depth <= 0) { depth = 0; hint.hidden = true; }
    });
    document.addEventListener("dragover", (event) => event.preventDefault());
    document.addEventListener("drop", (event) => {
      event.preventDefault();
      depth = 0;
      hint.hidden = true;
      if (event.dataTransfer.files.length > 0) putFiles(event.dataTransfer.files).then(refocus);
    });
  }

  // Leaving with a palette that differs from its file asks first, as closing the window does.
  let unsaved = false;
  let leaving = false;
  window.addEventListener("beforeunload", (event) => {
    if (unsaved && !leaving) {
      event.preventDefault();
      event.returnValue = "";
    }
  });

  // Before the program starts: the drive and the data folder from the browser's storage.
  function loadFiles() {
    for (const folder of ["/vgapal", DRIVE, DATA]) {
      if (!exists(folder)) FS.mkdir(folder);
    }
    ENV.XDG_DATA_HOME = DATA;
    let idb = null;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb) return;
    FS.mount(IDBFS, {}, DRIVE);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("vgapal-files");
    FS.syncfs(true, (error) => {
      page.persistent = !error;
      removeRunDependency("vgapal-files");
    });
  }

  // The demo workspace on the first visit (the page's own files exist only from now on).
  function seedFiles() {
    if (!page.persistent) status("This browser keeps no files for the page: they last until it is closed");
    if (!exists(START)) copyTree(SEED, START);
    trackChanges();
  }

  Module.preRun = (Module.preRun || []).concat([loadFiles]);
  Module.onRuntimeInitialized = () => {
    seedFiles();
    const screen = Module.vgapalScreen;
    screen.onWait = () => {
      const changed = page.dirty;
      if (changed) save();
      const folder = currentFolder();
      if (changed || folder !== page.shownFolder) {
        page.shownFolder = folder;
        showFiles();
      }
    };
    screen.onTitle = (title) => { unsaved = title.endsWith("*"); };
    screen.onFinished = () => {
      save();
      $("ended").hidden = false;
    };
  };

  document.addEventListener("DOMContentLoaded", wireButtons);
  if (document.readyState !== "loading") wireButtons();
})();
