// The browser version's figures for `make bench` (tools/bench.sh): the transfer size of the page
// (gzip), the time from the start of loading to the first frame drawn, the time from a key's
// event to the frame drawn after it, and the CPU the tab uses while the program waits. Writes
// them as JSON on standard output. VGAPAL_BUILD names the build whose web/ folder is measured.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { WEB, launch, openPage, parseKeyScript, play, serve, waitIdle } from "./support.mjs";

const LOADS = 9;
const KEYS = 100;
const IDLE_SETTLE_MS = 1500;
const IDLE_MEASURE_MS = 10000;

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95), min: sorted[0], max: sorted[sorted.length - 1],
           count: sorted.length };
}

function sizes() {
  const files = {};
  let total = 0;
  for (const name of ["index.html", "page.css", "vgapal.js"]) {
    const bytes = fs.readFileSync(path.join(WEB, name));
    const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
    files[name] = { bytes: bytes.length, gzip };
    total += gzip;
  }
  return { files, total_gzip: total };
}

// The CPU of the page's main thread over `ms` milliseconds while it waits, in % of one core.
async function idleShare(page, ms) {
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const busy = async () => (await session.send("Performance.getMetrics")).metrics
    .find((m) => m.name === "TaskDuration").value;
  await new Promise((resolve) => setTimeout(resolve, IDLE_SETTLE_MS));
  const before = await busy();
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, ms));
  const share = (await busy() - before) / ((Date.now() - start) / 1000) * 100;
  await session.detach();
  return share;
}

const browser = await launch();
const server = await serve();
const figures = { sizes: sizes(), chromium: await browser.version() };
try {
  const first = [];
  for (let i = 0; i < LOADS; i++) {
    const { context, page } = await openPage(browser, server.address, { fresh: true });  // a first visit
    first.push(await page.evaluate(() => Module.vgapalScreen.firstFrameAt));
    await context.close();
  }
  figures.first_frame_ms = summary(first);

  const { context, page } = await openPage(browser, server.address, { fresh: true });
  figures.idle_menu_percent = await idleShare(page, IDLE_MEASURE_MS);
  await play(page, parseKeyScript("Enter Down Down Down Enter Down Down Down Enter"), null);
  const before = await page.evaluate(() => Module.vgapalScreen.latencies.length);
  for (let i = 0; i < KEYS; i++) {
    await page.keyboard.press(i % 20 < 10 ? "ArrowRight" : "ArrowLeft");
    await waitIdle(page);
  }
  const latencies = await page.evaluate((from) => Module.vgapalScreen.latencies.slice(from),
    before);
  figures.key_to_frame_ms = summary(latencies);
  figures.idle_editor_percent = await idleShare(page, IDLE_MEASURE_MS);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
process.stdout.write(JSON.stringify(figures, null, 2) + "\n");
