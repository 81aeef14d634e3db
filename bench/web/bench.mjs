// The web build's figures, in headless chromium served from 127.0.0.1 (not a test: it prints
// numbers). Usage: node bench/web/bench.mjs [BUILD_DIR] [--runs N]
//   bytes      what the first visit transfers (gzipped by the server, as a host would)
//   startup    navigation -> first frame on the canvas (window.glimmerfizz.ready), first visit
//              and a reload served by the service worker; median of the runs
//   frames     requestAnimationFrame intervals on the play screen while jewels fall and are
//              swapped, p50 / p99
//   still      main-thread busy time per second on a still screen (the home screen at rest)
//   memory     peak JS heap plus wasm memory on the play screen
import path from 'node:path';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { startServer } from '../../tests/web/serve.mjs';
import { findChromium, PHONE, DESKTOP, BROWSER_ARGS } from '../../tests/web/browser.mjs';
import { boardGeometry, bestSwap, squareCentre } from '../../tests/web/board.mjs';

const argv = process.argv.slice(2);
const runsAt = argv.indexOf('--runs');
const runs = runsAt >= 0 ? Number(argv.splice(runsAt, 2)[1]) : 5;
const root = argv[0] || path.join(path.dirname(new URL(import.meta.url).pathname), '../../build/web');
const server = await startServer(root, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
  args: [...BROWSER_ARGS, '--enable-precise-memory-info'] });

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const readyAt = (page) => page.evaluate(() => window.glimmerfizz.ready.then(() => performance.now()));

async function startup(device) {
  const first = [];
  const again = [];
  let bytes = 0;
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext(device);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let transferred = 0;
    cdp.on('Network.loadingFinished', (e) => { transferred += e.encodedDataLength; });
    await page.goto(origin + '/?scene=home');
    first.push(await readyAt(page));
    bytes = transferred;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.reload();
    again.push(await readyAt(page));
    await context.close();
  }
  return { bytes, first: median(first), again: median(again) };
}

async function playScreen(device) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await page.goto(origin + '/?level=1&seed=5');
  await page.evaluate(() => window.glimmerfizz.ready);
  // Collect animation-frame intervals and memory while the level plays: a swap every second.
  await page.evaluate(() => {
    window.__bench = { t: [], peak: 0 };
    const tick = (t) => {
      window.__bench.t.push(t);
      const heap = performance.memory ? performance.memory.usedJSHeapSize : 0;
      const wasm = typeof HEAP8 !== 'undefined' ? HEAP8.length : 0;
      window.__bench.peak = Math.max(window.__bench.peak, heap + wasm);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline) {
    const s = await page.evaluate(() => window.glimmerfizz.state());
    if (s.scene === 'PlayScene' && s.layout.Close) {
      const [x, y, w, h] = s.layout.Close;
      await page.mouse.click(x + w / 2, y + h / 2);
    } else if (s.scene === 'PlayScene' && s.squares && s.GameState === 0) {
      const move = bestSwap(s);
      if (move) {
        const g = boardGeometry(s.layout.board);
        const a = squareCentre(g, move.from);
        const b = squareCentre(g, move.to);
        await page.mouse.move(a.x, a.y);
        await page.mouse.down();
        await page.waitForTimeout(50);
        await page.mouse.move(b.x, b.y, { steps: 3 });
        await page.mouse.up();
      }
    }
    await page.waitForTimeout(1000);
  }
  const { t, peak } = await page.evaluate(() => window.__bench);
  const gaps = t.slice(1).map((x, i) => x - t[i]);
  await context.close();
  return { p50: pct(gaps, 0.5), p99: pct(gaps, 0.99), peakMB: peak / 1048576 };
}

async function stillScreen(device) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await page.goto(origin + '/?scene=home');
  await page.evaluate(() => window.glimmerfizz.ready);
  await page.waitForTimeout(5000); // let the screen's entrance finish
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const f0 = await page.evaluate(() => window.glimmerfizz.frames());
  const d0 = await page.evaluate(() => window.glimmerfizz.framesDrawn());
  const b0 = await busy();
  const seconds = 10;
  await page.waitForTimeout(seconds * 1000);
  const b1 = await busy();
  const f1 = await page.evaluate(() => window.glimmerfizz.frames());
  const d1 = await page.evaluate(() => window.glimmerfizz.framesDrawn());
  await context.close();
  return { msPerSecond: ((b1 - b0) * 1000) / seconds, gameFramesPerSecond: (f1 - f0) / seconds,
           drawnPerSecond: (d1 - d0) / seconds };
}

for (const [label, device] of [['phone 390x844 DPR3', PHONE], ['desktop 1280x800', DESKTOP]]) {
  const s = await startup(device);
  const p = await playScreen(device);
  const q = await stillScreen(device);
  console.log(`${label}:`);
  console.log(`  first visit transfers ${(s.bytes / 1048576).toFixed(2)} MB (gzipped)`);
  console.log(`  navigation -> first frame: ${s.first.toFixed(0)} ms first visit, ${s.again.toFixed(0)} ms reload via the service worker (median of ${runs})`);
  console.log(`  play screen frame interval: p50 ${p.p50.toFixed(1)} ms, p99 ${p.p99.toFixed(1)} ms`);
  console.log(`  peak JS heap + wasm memory on the play screen: ${p.peakMB.toFixed(1)} MB`);
  console.log(`  still home screen: main thread busy ${q.msPerSecond.toFixed(1)} ms per second, ${q.gameFramesPerSecond.toFixed(1)} game frames and ${q.drawnPerSecond.toFixed(1)} drawn frames per second`);
}
await browser.close();
server.close();
