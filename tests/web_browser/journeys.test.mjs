// The page against the native program: each key script of scripts/ is played by the headless
// native program and, as real key and mouse events, on the page in chromium; at every snap step
// the canvas's own pixels must equal the native snapshot, pixel for pixel.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { SCRIPTS, canvasPicture, decodePng, fileAddress, launch, nativeDrive, openPage,
  parseKeyScript, pictureDifference, play, runNative, serve } from "./support.mjs";

const scripts = fs.readdirSync(SCRIPTS).filter((name) => name.endsWith(".keys")).sort();

async function playAgainstNative(browser, address, scriptName, viewport) {
  const text = fs.readFileSync(path.join(SCRIPTS, scriptName), "utf8");
  const where = nativeDrive();
  try {
    const native = runNative(where, text);
    assert.ok(native.status === 0 || native.status === 3,
      `${scriptName}: the native program ended with ${native.status}: ${native.stderr}`);
    const context = await browser.createBrowserContext();  // storage of its own: a first visit
    const page = await context.newPage();
    await page.setViewport(viewport);
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(address);
    const compared = [];
    await play(page, parseKeyScript(text), async (name) => {
      const expected = decodePng(fs.readFileSync(path.join(where.snaps, name)));
      const difference = pictureDifference(expected, await canvasPicture(page));
      assert.equal(difference, null, `${scriptName}, ${name}: ${difference}`);
      compared.push(name);
    });
    assert.deepEqual(errors, []);
    await context.close();
    return compared;
  } finally {
    fs.rmSync(where.base, { recursive: true, force: true });
  }
}

describe("the page shows what the native program shows", () => {
  let browser, server;
  before(async () => {
    browser = await launch();
    server = await serve();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  for (const name of scripts) {
    test(`${name}, served over http`, async () => {
      const compared = await playAgainstNative(browser, server.address, name,
        { width: 1024, height: 700 });
      assert.ok(compared.length > 0);
    });
  }

  test("menu.keys in a small tab opened from the file system", async () => {
    const compared = await playAgainstNative(browser, fileAddress(), "menu.keys",
      { width: 500, height: 380 });
    assert.ok(compared.length > 0);
  });
});
