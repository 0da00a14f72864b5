// The page against the native program: each key script of scripts/ is played by the headless
// native program and, as real key and mouse events, on the page in chromium; at every snap step
// the canvas's own pixels must equal the native snapshot, pixel for pixel.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { SCRIPTS, browserAndPage, fileAddress, launch, nativeDrive, openPage, playLikeNative,
  waitIdle } from "./support.mjs";

const scripts = fs.readdirSync(SCRIPTS).filter((name) => name.endsWith(".keys")).sort();

async function playAgainstNative(browser, address, scriptName, size) {
  const text = fs.readFileSync(path.join(SCRIPTS, scriptName), "utf8");
  const where = nativeDrive();
  try {
    const { context, page } = await openPage(browser, address, { size, fresh: true });
    const compared = await playLikeNative(page, where, text, { label: `${scriptName}, ` });
    assert.deepEqual(page.errors, []);
    await context.close();
    return compared;
  } finally {
    fs.rmSync(where.base, { recursive: true, force: true });
  }
}

describe("the page shows what the native program shows", () => {
  const site = browserAndPage();

  for (const name of scripts) {
    test(`${name}, served over http`, async () => {
      const compared = await playAgainstNative(site.browser, site.address, name,
        { width: 1024, height: 700 });
      assert.ok(compared.length > 0);
    });
  }

  test("menu.keys in a small tab opened from the file system", async () => {
    const compared = await playAgainstNative(site.browser, fileAddress(), "menu.keys",
      { width: 500, height: 380 });
    assert.ok(compared.length > 0);
  });
});

// The picture as the window shows it: the screen scaled by whole numbers on a second canvas and
// filtered the rest of the way to the exact 4:3 area, the information line right under it (its
// text the native program's), the grid cursor and a colour picked from the strip; the Info line
// button hides the line and gives the picture its height.
describe("the page's picture and information line", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser?.close(); });

  test("a sharp 4:3 picture over the line, at several tab sizes", async () => {
    for (const size of [{ width: 1024, height: 700 }, { width: 1366, height: 768 },
      { width: 700, height: 900 }]) {
      const { context, page } = await openPage(browser, fileAddress(), { size, fresh: true });
      await page.focus("#screen-area");
      // The palette task on HILLS.PRC, and STARTER.CDT as its first descriptions.
      const pick = ["ArrowDown", "ArrowDown", "ArrowDown", "Enter"];
      for (const key of ["Enter", ...pick, ...pick]) {
        await page.keyboard.press(key);
        await waitIdle(page);
      }
      const boxes = () => page.evaluate(() => {
        const box = (id) => {
          const element = document.getElementById(id);
          const r = element.getBoundingClientRect();
          return { x: r.left, y: r.top, w: r.width, h: r.height, hidden: element.hidden,
            width: element.width, height: element.height };
        };
        const area = document.getElementById("screen-area").getBoundingClientRect();
        return { sharp: box("sharp"), screen: box("screen"), info: box("info"),
          area: { w: area.width, h: area.height }, text: Module.vgapalScreen.lastInfo,
          factors: Module.vgapalScreen.factors };
      });
      const shown = await boxes();
      const { sharp, screen, info } = shown;
      const name = `${size.width} x ${size.height}`;
      assert.ok(Math.abs(sharp.w * 3 - sharp.h * 4) <= 4, `${name}: 4:3, ${sharp.w} x ${sharp.h}`);
      assert.deepEqual([screen.width, screen.height], [320, 200], name);
      // The whole-number step is the largest that fits the 4:3 area.
      const factor = Math.max(1, Math.floor(Math.min(sharp.w / 320, sharp.h / 200)));
      assert.deepEqual(shown.factors, [factor, factor], name);
      assert.deepEqual([sharp.width, sharp.height], [320 * factor, 200 * factor], name);
      assert.deepEqual([screen.x, screen.y, screen.w, screen.h], [sharp.x, sharp.y, sharp.w, sharp.h]);
      assert.equal(info.hidden, false, name);
      assert.ok(Math.abs(info.y - (sharp.y + sharp.h)) <= 1, `${name}: the line under the picture`);
      assert.ok(Math.abs(info.x - sharp.x) <= 1, name);
      assert.ok(sharp.w >= shown.area.w - 1 || sharp.h + info.h >= shown.area.h - 1,
        `${name}: the picture fills the tab's width or height`);
      assert.match(shown.text, /^ +entry 0 {2}r 0 g 0 b 0 {2}#000000 /, name);

      // A click on a sky pixel of the strip, after F3 has loaded the background.
      for (const key of ["F3", "ArrowDown", "ArrowDown", "ArrowDown", "Enter"]) {
        await page.keyboard.press(key);
        await waitIdle(page);
      }
      await page.mouse.click(sharp.x + 60.5 * sharp.w / 320, sharp.y + 150.5 * sharp.h / 200);
      await waitIdle(page);
      assert.match((await boxes()).text, /entry \d+ {2}r \d+ g \d+ b \d+ {2}#[0-9A-F]{6} {2}background \d+ px/,
        name);

      await page.click("#info-line");
      await waitIdle(page);
      const hidden = await boxes();
      assert.equal(hidden.info.hidden, true, name);
      assert.equal(hidden.text, null, name);
      assert.ok(hidden.sharp.h >= sharp.h, name);
      assert.deepEqual(page.errors, []);
      await context.close();
    }
  });
});
