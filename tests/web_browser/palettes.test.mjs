// Every palette the window reads, read in the tab with the same code: a GIMP, JASC, RIFF, ACT,
// PCX or PNG palette (the PNG's through the page's PNG library) dropped on the editor, or put in
// with Open files, loads as one undo step with "Loaded NAME", the screen as the native program
// shows the same drop; and the palette selector lists them as the native program lists them.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import zlib from "node:zlib";
import { REPO, browserAndPage, nativeDrive, openPage, playLikeNative, putByDrop } from "./support.mjs";

const { vgapalCrc32 } = createRequire(import.meta.url)(path.join(REPO, "web/zip.js"));

// Colour i of the fixtures, in 8-bit levels: far from HILLS.PRC's own.
const colour = (i) => [(i * 37 + 11) % 256, (((255 - i * 3) % 256) + 256) % 256, (i * 101 + 40) % 256];
const range = (n) => Array.from({ length: n }, (_, i) => i);

const gimp = (n) => Buffer.from("GIMP Palette\nName: Mine\nColumns: 16\n#\n" +
  range(n).map((i) => colour(i).map((v) => String(v).padStart(3)).join(" ") + "\tColour " + i + "\n")
    .join(""));
const jasc = (n) => Buffer.from("JASC-PAL\r\n0100\r\n" + n + "\r\n" +
  range(n).map((i) => colour(i).join(" ") + "\r\n").join(""));
function riff(n) {
  const data = Buffer.alloc(4 + 4 * n);
  data.writeUInt16LE(0x0300, 0);
  data.writeUInt16LE(n, 2);
  for (const i of range(n)) Buffer.from([...colour(i), 0]).copy(data, 4 + 4 * i);
  const chunk = Buffer.concat([Buffer.from("data"), Buffer.alloc(4), data]);
  chunk.writeUInt32LE(data.length, 4);
  const file = Buffer.concat([Buffer.from("RIFF"), Buffer.alloc(4), Buffer.from("PAL "), chunk]);
  file.writeUInt32LE(file.length - 8, 4);
  return file;
}
const act = () => Buffer.from(range(256).flatMap(colour));
// An 8-bit PCX picture of 16 x 4 pixels, its 256 colours at its end.
function pcx() {
  const header = Buffer.alloc(128);
  header[0] = 10; header[1] = 5; header[2] = 1; header[3] = 8;
  header.writeUInt16LE(15, 8); header.writeUInt16LE(3, 10);
  header[65] = 1; header.writeUInt16LE(16, 66); header.writeUInt16LE(1, 68);
  const pixels = Buffer.from(range(64).flatMap((i) => [0xC1, i]));
  return Buffer.concat([header, pixels, Buffer.from([0x0C]), act()]);
}
// An indexed PNG of 8 x 2 pixels with `n` colours of `depth` bits an index.
function png(n, depth) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type), data]);
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(vgapalCrc32(body), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(8, 0); header.writeUInt32BE(2, 4);
  header[8] = depth; header[9] = 3;
  const rowBytes = Math.ceil(8 * depth / 8);
  const rows = Buffer.alloc(2 * (1 + rowBytes));
  for (let y = 0; y < 2; y++) {
    for (let x = 0; x < 8; x++) {
      const index = (x + y) % n, bit = x * depth;
      rows[y * (1 + rowBytes) + 1 + (bit >> 3)] |= index << (8 - depth - (bit & 7));
    }
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk("IHDR", header), chunk("PLTE", Buffer.from(range(n).flatMap(colour))),
    chunk("IDAT", zlib.deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

const PALETTES = [
  ["mine.gpl", gimp(40)], ["mine.pal", jasc(256)], ["riff.pal", riff(20)], ["mine.act", act()],
  ["mine.pcx", pcx()], ["mine.png", png(256, 8)], ["four.png", png(4, 2)],
];
const OPEN_HILLS = "Enter Down Down Down Enter Down Down Down Enter";

describe("palettes of other tools in the tab", () => {
  const site = browserAndPage();

  for (const [name, bytes] of PALETTES) {
    for (const way of ["a drop", "Open files"]) {
      test(`${name} put in by ${way} loads on the editor as one undo step`, async () => {
        const where = nativeDrive();
        const file = path.join(where.demo, name);
        fs.writeFileSync(file, bytes);
        const { context, page } = await openPage(site.browser, site.address, { fresh: true });
        await page.focus("#screen-area");
        await playLikeNative(page, where, OPEN_HILLS + " snap:editor.png");
        fs.rmSync(path.join(where.demo, "hills.cdt"));  // the native program starts again below
        if (way === "a drop") {
          await putByDrop(page, name, bytes);
        } else {
          const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#open-files")]);
          await chooser.accept([file]);
        }
        const dos = "C:\\DEMO\\" + name.toUpperCase();
        // "Loaded NAME", with how many levels lost their low bits where 8-bit ones were narrowed.
        await page.waitForFunction((wanted) => Module.vgapalScreen.lastNotice === wanted ||
          Module.vgapalScreen.lastNotice.startsWith(wanted + " ("), { polling: 50 }, "Loaded " + dos);
        // The drop, then Ctrl+Z (back to the file's palette) and Ctrl+Y, as the native program.
        await playLikeNative(page, where, "snap:loaded.png key:26 snap:undone.png key:25 snap:redone.png",
          { before: OPEN_HILLS + " drop:" + file });
        assert.equal(await page.title(), "vgapal - HILLS.PRC *");
        assert.deepEqual(page.errors, []);
        await context.close();
        fs.rmSync(where.base, { recursive: true, force: true });
      });
    }
  }

  test("the palette selector lists them as the native program does", async () => {
    const where = nativeDrive();
    for (const [name, bytes] of PALETTES) fs.writeFileSync(path.join(where.demo, name), bytes);
    const { context, page } = await openPage(site.browser, site.address, { fresh: true });
    await page.evaluate((files) => {
      const transfer = new DataTransfer();
      for (const [name, base64] of files)
        transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
      document.getElementById("screen-area").dispatchEvent(new DragEvent("drop",
        { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }, PALETTES.map(([name, bytes]) => [name, bytes.toString("base64")]));
    await page.waitForFunction(() => document.getElementById("status").textContent ===
      "Put 7 files into C:\\DEMO\\", { polling: 50 });
    await page.focus("#screen-area");
    await playLikeNative(page, where, "Enter snap:palettes.png Down Down Down Down Down snap:down.png");
    await context.close();
    fs.rmSync(where.base, { recursive: true, force: true });
  });
});
