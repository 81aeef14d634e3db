// Browser tests of the web build (build/web, made by scripts/web.sh --build-only): Playwright
// driving Debian's chromium headless, on a phone (390 x 844, DPR 3, touch) and a desktop
// window (1280 x 800, mouse). Every test opens a fresh browser profile. Nothing here sleeps for
// a fixed time to let the game catch up: tests wait on window.glimmerfizz.ready and on the
// game's own state. Usage: node run.mjs [BUILD_DIR] [--only NAME] [--shots DIR]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from './serve.mjs';
import { findChromium, PHONE, DESKTOP, BROWSER_ARGS } from './browser.mjs';
import { boardGeometry, bestSwap, squareCentre } from './board.mjs';
import { addJourneyTests } from './journeys.mjs';
import { openRawPage } from './rawpage.mjs';

const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv.splice(i, 2)[1] : undefined;
};
const only = option('--only');
const shots = option('--shots');
const root = argv[0] || path.join(path.dirname(new URL(import.meta.url).pathname), '../../build/web');
if (shots) fs.mkdirSync(shots, { recursive: true });

const server = await startServer(root, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: BROWSER_ARGS });

// ---- Helpers

// A fresh profile on one device; records console errors, page errors and failed requests.
async function open(device, query = '', { initScript } = {}) {
  const context = await browser.newContext(device);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const problems = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') problems.push('console error: ' + m.text());
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url() + ' ' + r.failure()?.errorText));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  await page.goto(origin + '/' + query);
  await page.evaluate(() => window.glimmerfizz.ready);
  return { context, page, problems, lines, touch: !!device.hasTouch };
}

// The game's state, with the count of frames it has run (_frame) beside it.
const state = (page) => page.evaluate(() => {
  const s = window.glimmerfizz.state();
  return s && Object.assign(s, { _frame: window.glimmerfizz.frames() });
});

// Polls the game's state until predicate holds; fails with the last state after timeoutMs.
async function waitFor(page, predicate, what, timeoutMs = 60000) {
  const start = Date.now();
  let last;
  for (;;) {
    last = await state(page);
    if (last && predicate(last)) return last;
    if (Date.now() - start > timeoutMs && process.env.GF_WEB_DEBUG)
      fs.writeFileSync(process.env.GF_WEB_DEBUG, JSON.stringify(last));
    if (Date.now() - start > timeoutMs)
      throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last).slice(0, 400)}`);
    await page.waitForFunction(() => new Promise((r) => requestAnimationFrame(() => r(true))));
  }
}

function centre(rect) {
  return { x: rect[0] + rect[2] / 2, y: rect[1] + rect[3] / 2 };
}

// Waits until the game has run a frame: a finger held for a frame, as a hand holds it.
async function nextGameFrame(page) {
  const frame = await page.evaluate(() => window.glimmerfizz.frames());
  await page.waitForFunction((f) => window.glimmerfizz.frames() > f, frame, { polling: 'raf' });
}

// The pointer's steps by real input events: touches through the browser's input pipeline on
// the phone (one finger), the mouse on the desktop. Each step gets a game frame of its own.
async function pointer(session, steps) {
  const { page } = session;
  if (session.touch && !session.cdp) session.cdp = await page.context().newCDPSession(page);
  for (const [kind, p] of steps) {
    if (!session.touch) {
      await page.mouse.move(p.x, p.y);
      if (kind === 'down') await page.mouse.down();
      if (kind === 'up') await page.mouse.up();
    } else {
      const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[kind];
      const touchPoints = kind === 'up' ? [] : [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
      await session.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    }
    await nextGameFrame(page);
  }
}

// A tap on the phone, a click on the desktop, on the named button or panel once it has come
// to rest (screens slide and fade their buttons in) and the screen takes presses.
async function press(session, name, done) {
  for (let attempt = 0; ; ++attempt) {
    await pressOnce(session, name);
    if (!done) return;
    try {
      return await waitFor(session.page, done, `the press on ${name} to take`, 5000);
    } catch (e) {
      // A player taps again when a screen still moving took no notice; three times at most.
      if (attempt === 2) throw e;
    }
  }
}

async function pressOnce(session, name) {
  let seen = '';
  let steady = 0;
  let lastFrame = -1;
  const s = await waitFor(session.page, (st) => {
    const rect = st.layout && st.layout[name];
    if (!rect) return false;
    if (st._frame === lastFrame) return false;
    lastFrame = st._frame;
    steady = JSON.stringify(rect) === seen ? steady + 1 : 0;
    seen = JSON.stringify(rect);
    return steady >= 4;
  }, `${name} on screen, at rest`);
  const p = centre(s.layout[name]);
  await pointer(session, [['down', p], ['up', p]]);
}

async function drag(session, from, to) {
  const steps = [['down', from]];
  for (let i = 1; i <= 3; ++i)
    steps.push(['move', { x: from.x + ((to.x - from.x) * i) / 3, y: from.y + ((to.y - from.y) * i) / 3 }]);
  steps.push(['up', to]);
  await pointer(session, steps);
}

// The board is still: every square that has a cell holds a jewel and two reads agree.
async function waitForStillBoard(page) {
  let previous = '';
  return waitFor(page, (s) => {
    if (s.scene !== 'PlayScene' || !s.squares) return false;
    const now = JSON.stringify(s.squares);
    const still = now === previous && s.squares.every((q) => q.CellType === 0 || q.jewel);
    previous = now;
    return still || s.GameState !== 0;
  }, 'a still board');
}

// Past the first level's "How to play" card, on a level whose clock runs.
async function startPlaying(session) {
  const s = await waitFor(session.page, (st) => st.scene === 'PlayScene' && st.layout &&
    (st.layout.FirstLevelPopup || st.GameTime < 270), 'the play screen, its card or its clock');
  // An interstitial between screens (our house ads' full-screen card) is closed first, as a
  // player closes it. The ad controller's flag outlives the card by 3 s: the card is what counts.
  if (s.isIntrShowing && s.layout.Card) {
    const closes = Object.keys(s.layout).filter((n) => /^Close(#\d+)?$/.test(n));
    await press(session, closes[closes.length - 1], (st) => !st.layout.Card);
  }
  if (s.layout.FirstLevelPopup) await press(session, 'Close', (st) => !st.layout.FirstLevelPopup);
  await waitFor(session.page, (st) => st.GameTime < 270, 'the clock to run');
}

async function swap(session, s, move) {
  const geometry = boardGeometry(s.layout.board);
  await drag(session, squareCentre(geometry, move.from), squareCentre(geometry, move.to));
}

// Plays the level on screen to its end by the best swaps, as a careful player would; returns
// the last state (GameState 2 once won).
async function playToEnd(session) {
  let s = await waitForStillBoard(session.page);
  const deadline = Date.now() + 240000;
  // A swap the game did not take (the board was busy in a way the state does not show) is
  // left for another on the same board.
  const refused = new Set();
  const key = (st, m) => JSON.stringify(st.squares) + JSON.stringify(m.from) + JSON.stringify(m.to);
  while (s.GameState === 0 || (s.GameState === 1 && s.layout.Close)) {
    assert.ok(Date.now() < deadline, 'the level is won within four minutes');
    // "The star is here!" holds the clock until it is closed, as a player closes it.
    if (s.GameState === 1) {
      await press(session, 'Close', (st) => st.GameState !== 1);
      s = await waitForStillBoard(session.page);
      continue;
    }
    const move = bestSwap(s, (m) => refused.has(key(s, m)));
    if (!move && refused.size > 0 && bestSwap(s)) {
      // Every move left was tried while the board was busy: a player tries them again.
      refused.clear();
      continue;
    }
    if (!move) {
      // No move: the game reshuffles the board.
      const before = JSON.stringify(s.squares);
      await waitFor(session.page, (st) => JSON.stringify(st.squares) !== before || st.GameState !== 0, 'a reshuffle', 20000);
      s = await waitForStillBoard(session.page);
      continue;
    }
    const score = s.Score;
    await swap(session, s, move);
    try {
      await waitFor(session.page, (st) => st.Score !== score || st.GameState !== 0, 'the swap to score', 4000);
    } catch {
      refused.add(key(s, move));
    }
    s = await waitForStillBoard(session.page);
  }
  return s;
}

async function shot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name + '.png') });
}

async function close(session) {
  assert.deepEqual(session.problems, [], 'the page reported problems');
  await session.context.close();
}

// ---- The tests

// The most pixels the software canvas holds (SoftwareCanvas::PIXEL_BUDGET).
const SOFTWARE_CANVAS_BUDGET = 1280 * 800;

const tests = [];
const test = (name, body) => tests.push({ name, body });

for (const [label, device] of [['phone', PHONE], ['desktop', DESKTOP]]) {
  test(`${label}: the page loads with no console error and no failed request`, async () => {
    const session = await open(device);
    const s = await waitFor(session.page, (st) => st.scene === 'HomeScene', 'the home screen');
    assert.deepEqual(s.window, [device.viewport.width, device.viewport.height]);
    // The canvas draws at the screen's density; where WebGL draws on the CPU (as in this
    // headless browser) at most at the density that keeps it within the software canvas's budget.
    const [width, height, ratio, renderer] = await session.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return [canvas.width, canvas.height, devicePixelRatio, window.glimmerfizz.renderer()];
    });
    if (renderer === 'webgl') assert.equal(width, device.viewport.width * ratio);
    else assert.ok(width >= device.viewport.width && width <= device.viewport.width * ratio && width * height <= SOFTWARE_CANVAS_BUDGET, `${width} x ${height}`);
    await shot(session.page, `${label}-home`);
    await close(session);
  });

  test(`${label}: home, Play levels, the map, level 1's popup and Play, by ${device.hasTouch ? 'taps' : 'clicks'}`, async () => {
    const session = await open(device, '?scene=home');
    await press(session, 'LevelButton', (s) => s.scene !== 'HomeScene');
    await waitFor(session.page, (s) => s.scene === 'MapScene' && s.isPopup && s.popupLevel === 1, "level 1's popup on the map");
    await shot(session.page, `${label}-map-popup`);
    await press(session, 'Play', (s) => s.scene !== 'MapScene');
    await startPlaying(session);
    const s = await state(session.page);
    assert.equal(s.GameState, 0);
    await shot(session.page, `${label}-play`);
    await close(session);
  });
}

test('phone: the splash bar rises with the pictures drawn after its first frame before home shows', async () => {
  // Every animation frame of the splash, from the page's first, recorded in the page itself.
  const record = () => {
    window.splashSeen = [];
    const tick = () => {
      let s = null;
      try {
        s = window.glimmerfizz && window.glimmerfizz.state();
      } catch (e) {
        // Not yet: the module is still starting.
      }
      if (s && s.scene === 'HomeScene') return;
      if (s && s.scene === 'Splash') window.splashSeen.push([s.loadbar, s.pictures]);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  };
  const session = await open(PHONE, '', { initScript: record });
  const last = await waitFor(session.page, (s) => s.scene === 'HomeScene', 'the home screen after the splash');
  const seen = await session.page.evaluate(() => window.splashSeen);
  const bars = seen.map(([bar]) => bar);
  const drawn = seen.map(([, pictures]) => pictures);
  assert.ok(seen.length > 0, 'the splash was seen');
  for (let i = 1; i < seen.length; i++) {
    assert.ok(bars[i] >= bars[i - 1], `the bar never goes back: ${bars}`);
    assert.ok(drawn[i] >= drawn[i - 1], `the pictures drawn never go back: ${drawn}`);
  }
  bars.forEach((b, i) => assert.ok(b <= drawn[i] + 1e-4, `the bar (${b}) never runs ahead of the pictures (${drawn[i]})`));
  const between = new Set(bars.filter((b) => b > 0 && b < 1));
  assert.ok(between.size >= 3, `the bar shows intermediate values, saw ${[...between]}`);
  // The page has one thread: the pictures are drawn a few milliseconds a frame, over frames.
  const partly = new Set(drawn.filter((d) => d > 0 && d < 1));
  assert.ok(partly.size >= 2, `the pictures are drawn over several frames, saw ${[...partly]}`);
  assert.equal(last.scene, 'HomeScene');
  await shot(session.page, 'phone-home-after-splash');
  await close(session);
});

test('phone: a swap by a touch drag changes the score', async () => {
  const session = await open(PHONE, '?level=1&seed=5');
  await startPlaying(session);
  const before = await waitForStillBoard(session.page);
  assert.equal(before.Score, 0);
  const move = bestSwap(before);
  assert.ok(move, 'the board has a move');
  await swap(session, before, move);
  await waitFor(session.page, (s) => s.Score > 0, 'the score to go up');
  await close(session);
});

test('phone: a second finger is ignored: its drag swaps nothing while the first stays down', async () => {
  const session = await open(PHONE, '?level=1&seed=5');
  await startPlaying(session);
  const before = await waitForStillBoard(session.page);
  const move = bestSwap(before);
  const g = boardGeometry(before.layout.board);
  const from = squareCentre(g, move.from);
  const to = squareCentre(g, move.to);
  // The first finger rests on a corner square away from the move; the second makes the move.
  const rest = squareCentre(g, { x: move.from.x < 4 ? 6 : 0, y: move.from.y < 5 ? 8 : 0 });
  const cdp = await session.context.newCDPSession(session.page);
  const touch = async (type, points) => {
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await nextGameFrame(session.page);
  };
  const first = { x: rest.x, y: rest.y, id: 1 };
  await touch('touchStart', [first]);
  await touch('touchStart', [first, { x: from.x, y: from.y, id: 2 }]);
  for (let i = 1; i <= 3; ++i) {
    const p = { x: from.x + ((to.x - from.x) * i) / 3, y: from.y + ((to.y - from.y) * i) / 3, id: 2 };
    await touch('touchMove', [first, p]);
  }
  await touch('touchEnd', [first]);
  await touch('touchEnd', []);
  for (let i = 0; i < 30; ++i) await nextGameFrame(session.page);
  const after = await state(session.page);
  assert.equal(after.Score, 0, 'nothing was swapped');
  assert.deepEqual(after.squares.map((q) => q.jewel && q.jewel.JewelType), before.squares.map((q) => q.jewel && q.jewel.JewelType));
  await close(session);
});

test('desktop: a level won by the mouse is saved, and after a reload the map shows it won and the next level open', async () => {
  const session = await open(DESKTOP, '?level=1&seed=5');
  await startPlaying(session);
  const s = await playToEnd(session);
  await shot(session.page, 'desktop-level-end');
  assert.equal(s.GameState, 2, 'the level is won');
  // Reload at once, with the win screen barely up: the win must already be kept.
  await waitFor(session.page, (st) => st.layout.WinUI, 'the win screen');
  await shot(session.page, 'desktop-win');
  await session.page.goto(origin + '/?scene=map');
  await session.page.evaluate(() => window.glimmerfizz.ready);
  const map = await waitFor(session.page, (st) => st.scene === 'MapScene' && st.buttons && st.buttons.length > 0, 'the map');
  await shot(session.page, 'desktop-map-after-win');
  const level = (n) => map.buttons.find((b) => b.level === n) || assert.fail(`level ${n} on the map: ${JSON.stringify(map.buttons)}`);
  assert.ok(level(1).stars > 0, 'level 1 shows its stars');
  assert.equal(level(2).locked, false, 'level 2 is open');
  await close(session);
});

test('phone: hiding the tab pauses the level and stills the sound, which runs after a tap', async () => {
  // Playwright keeps the tabs it drives visible; this one is the browser's own (rawpage.mjs),
  // and another tab brought in front of it really hides it.
  const session = await openRawPage(browser, origin + '/?level=1&seed=5', PHONE);
  await startPlaying(session);
  assert.equal(await session.page.evaluate(() => window.glimmerfizz.audioState()), 'running');
  // The audio context answers a moment later; a hidden tab has no animation frames to wait on.
  const audioBecomes = async (want) => assert.ok(await session.page.evaluate((w) => new Promise((resolve) => {
    const until = Date.now() + 5000;
    const look = () => (window.glimmerfizz.audioState() === w ? resolve(true)
      : Date.now() > until ? resolve(false) : setTimeout(look, 20));
    look();
  }), want), `the sound to be ${want}`);
  await session.page.hide();
  assert.equal(await session.page.evaluate(() => document.visibilityState), 'hidden');
  const s = await state(session.page);
  assert.equal(s.GameState, 1, 'the level is paused');
  await audioBecomes('suspended');
  await session.page.show();
  await audioBecomes('running');
  // Back in front, the pause panel waits for the player: the level stays paused.
  const back = await waitFor(session.page, (st) => st._frame > s._frame + 30, 'frames after coming back');
  assert.equal(back.GameState, 1, 'the level waits on its pause panel');
  assert.equal(back.GameTime, s.GameTime, 'its clock stands');
  await press(session, 'Resume', (st) => st.GameState === 0);
  await close(session);
});

test('phone: with the network cut after the first visit, a reload still starts the game', async () => {
  const session = await open(PHONE);
  await session.page.evaluate(() => navigator.serviceWorker.ready);
  await session.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await session.context.setOffline(true);
  await session.page.reload();
  await session.page.evaluate(() => window.glimmerfizz.ready);
  await waitFor(session.page, (s) => s.scene === 'HomeScene', 'the home screen, offline');
  session.problems.length = 0; // a cut network refuses whatever reaches for it
  await close(session);
});

test('phone: with the browser storage refused the game plays and says progress cannot be saved', async () => {
  const refuse = () => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('refused', 'SecurityError'); } });
  };
  const session = await open(PHONE, '?level=1&seed=5', { initScript: refuse });
  await startPlaying(session);
  assert.ok(session.lines.some((l) => /progress cannot be saved this session/i.test(l)), 'the store says it cannot save');
  await shot(session.page, 'phone-storage-refused');
  await close(session);
});

test('phone: when the browser refuses a write mid-game (a full quota) the game goes on and says so', async () => {
  const session = await open(PHONE, '?scene=home');
  await waitFor(session.page, (s) => s.scene === 'HomeScene', 'the home screen');
  await session.page.evaluate(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  // The music switch is kept at once.
  const count = session.lines.length;
  await press(session, 'MusicButton');
  await waitFor(session.page, () => session.lines.slice(count).some((l) => /PlayerPrefs: cannot/.test(l)), 'the refused write to be logged', 20000);
  assert.ok(session.lines.some((l) => /did not keep the progress \(QuotaExceededError\)/.test(l)));
  const s = await state(session.page);
  assert.equal(s.scene, 'HomeScene');
  await shot(session.page, 'phone-quota-full');
  await close(session);
});

test('desktop: the privacy button opens the privacy page shipped with the game', async () => {
  const session = await open(DESKTOP);
  await waitFor(session.page, (s) => s.scene === 'HomeScene', 'the home screen');
  const opened = session.context.waitForEvent('page');
  await press(session, 'PrivacyButton');
  const privacy = await opened;
  await privacy.waitForLoadState();
  assert.equal(new URL(privacy.url()).pathname, '/privacy.html');
  assert.match(await privacy.title(), /privacy/i);
  await close(session);
});

// After every animation frame, in the page itself: where the full-screen button shows, whether
// it lies over any of the game's buttons and panels, by screen ("stage" is set by the test).
const watchFullscreenButton = () => {
  window.cornerSeen = { stage: '', screens: [], shownOn: [], covering: [] };
  const tick = () => {
    requestAnimationFrame(tick);
    let s = null;
    try {
      s = window.glimmerfizz && window.glimmerfizz.state();
    } catch (e) {
      // Not yet: the module is still starting.
    }
    const button = document.getElementById('fullscreen');
    if (!s || !s.layout || !button) return;
    const seen = window.cornerSeen;
    const screen = seen.stage + s.scene + (s.layout.PauseUI ? ' paused' : s.layout.WinUI ? ' won' : '');
    if (!seen.screens.includes(screen)) seen.screens.push(screen);
    const style = getComputedStyle(button);
    if (style.display === 'none' || style.visibility === 'hidden') return;
    if (!seen.shownOn.includes(screen)) seen.shownOn.push(screen);
    const r = button.getBoundingClientRect();
    for (const [name, [x, y, w, h]] of Object.entries(s.layout)) {
      if (x < r.right && r.left < x + w && y < r.bottom && r.top < y + h && seen.covering.length < 10)
        seen.covering.push(`${name} on ${screen} at ${[x, y, w, h].map(Math.round)}`);
    }
  };
  requestAnimationFrame(tick);
};

// Where the button shows on each profile, beside the screens where its corner is taken: the
// phone's top bar and ad panel reach the corner; the desktop's column leaves the margin free.
const FULLSCREEN_SHOWN = {
  phone: ['HomeScene', 'MapScene'],
  desktop: ['HomeScene', 'MapScene', 'PlayScene', 'PlayScene paused', 'PlayScene won', 'classic PlayScene'],
};

for (const [label, device] of [['phone', PHONE], ['desktop', DESKTOP]]) {
  test(`${label}: the full-screen button never lies over the game's buttons and panels, from home to a won level and classic, and makes the page full screen`, async () => {
    const session = await open(device, '?scene=home', { initScript: watchFullscreenButton });
    const { page } = session;
    const button = () => page.evaluate(() => {
      const b = document.getElementById('fullscreen');
      const style = getComputedStyle(b);
      const r = b.getBoundingClientRect();
      return { shown: style.display !== 'none' && style.visibility !== 'hidden', centre: { x: r.x + r.width / 2, y: r.y + r.height / 2 } };
    });
    const nothingCovered = async (where) => {
      const { covering } = await page.evaluate(() => window.cornerSeen);
      assert.deepEqual(covering, [], `the button lay over the game, up to ${where}`);
    };
    await waitFor(page, (s) => s.scene === 'HomeScene' && s.layout.LevelButton, 'the home screen');
    // Full screen from the corner, by a tap or a click; the button goes while the page is full
    // screen and comes back after.
    const offered = await button();
    assert.ok(offered.shown, 'the button shows on the home screen');
    await pointer(session, [['down', offered.centre], ['up', offered.centre]]);
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    assert.equal((await button()).shown, false, 'no button while full screen');
    const s = await state(page);
    assert.equal(s.scene, 'HomeScene', 'the tap went to the button alone');
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.fullscreenElement);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('fullscreen')).display !== 'none', null, { timeout: 5000 });
    assert.ok((await button()).shown, 'the button is back');

    await press(session, 'LevelButton', (st) => st.scene === 'MapScene' && st.isPopup && st.popupLevel === 1);
    await press(session, 'Play', (st) => st.scene !== 'MapScene');
    await startPlaying(session);
    await shot(page, `${label}-fullscreen-play`);
    await nothingCovered('the level');
    await press(session, 'PauseButton', (st) => st.GameState === 1 && st.layout.PauseUI);
    await shot(page, `${label}-fullscreen-pause`);
    await nothingCovered('the pause panel');
    await press(session, 'Resume', (st) => st.GameState === 0);
    const end = await playToEnd(session);
    assert.equal(end.GameState, 2, 'the level is won');
    const won = await waitFor(page, (st) => st.layout.WinUI, 'the win screen');
    await shot(page, `${label}-fullscreen-win`);
    await nothingCovered('the win screen');
    assert.ok(won.layout.Home, `the win screen's Home: ${Object.keys(won.layout)}`);
    await press(session, 'Home', (st) => st.scene === 'MapScene');
    await press(session, 'HomeButton', (st) => st.scene === 'HomeScene');
    await page.evaluate(() => { window.cornerSeen.stage = 'classic '; });
    await press(session, 'ClassicButton', (st) => st.scene === 'PlayScene');
    await startPlaying(session);
    await shot(page, `${label}-fullscreen-classic`);

    await nothingCovered('classic');
    const seen = await page.evaluate(() => window.cornerSeen);
    for (const screen of FULLSCREEN_SHOWN.desktop)
      assert.ok(seen.screens.includes(screen), `${screen} was seen: ${seen.screens}`);
    for (const screen of FULLSCREEN_SHOWN[label])
      assert.ok(seen.shownOn.includes(screen), `the button shows on ${screen}: ${seen.shownOn}`);
    await close(session);
  });
}

test('desktop: bad query parameters open the home screen with one console line', async () => {
  const session = await open(DESKTOP, '?level=9999&bogus=1');
  await waitFor(session.page, (s) => s.scene === 'HomeScene', 'the home screen');
  assert.equal(session.lines.filter((l) => /query refused/.test(l)).length, 1);
  await close(session);
});

// ---- Whole journeys (journeys.mjs): classic mode, boosters, house ads, sharing, a hidden tab

addJourneyTests({ test, open, state, waitFor, press, pointer, swap, startPlaying, waitForStillBoard, shot, close, browser, origin });

// ---- The canvas where WebGL draws on the CPU, and where it does not

// What the software canvas shows against the frame the game drew, in one go between two frames:
// the pixels whose colour differs, and both sizes.
const compareCanvas = (page) => page.evaluate(() => {
  const s = window.Module.softwareCanvas;
  const canvas = document.getElementById('canvas');
  const shown = s.context.getImageData(0, 0, canvas.width, canvas.height).data;
  const frame = s.imageOf(s.pixels, s.width, s.height).data;
  let differing = shown.length === frame.length ? 0 : -1;
  for (let i = 0; differing >= 0 && i < shown.length; i += 4)
    if (shown[i] !== frame[i] || shown[i + 1] !== frame[i + 1] || shown[i + 2] !== frame[i + 2]) ++differing;
  return { differing, canvas: [canvas.width, canvas.height], frame: [s.width, s.height] };
});

test('phone: with WebGL on the CPU the canvas is drawn in software, and after swaps and falls it shows exactly the frame drawn', async () => {
  const session = await open(PHONE, '?level=1&seed=5');
  assert.equal(await session.page.evaluate(() => window.glimmerfizz.renderer()), 'software');
  assert.ok(session.lines.some((l) => /Renderer: software .*SwiftShader.*draws on the CPU/.test(l)), 'the choice is logged with its reason');
  await startPlaying(session);
  // Only changed rectangles reach the canvas: after a swap and the falls it starts, every one of
  // them must have.
  for (let i = 0; i < 2; ++i) {
    const s = await waitForStillBoard(session.page);
    const move = bestSwap(s);
    assert.ok(move, 'the board has a move');
    await swap(session, s, move);
    await waitFor(session.page, (st) => st.Score > s.Score, 'the swap to score');
    const seen = await compareCanvas(session.page);
    assert.deepEqual(seen.canvas, seen.frame);
    assert.equal(seen.differing, 0, 'pixels the canvas was never given');
  }
  await waitForStillBoard(session.page);
  assert.equal((await compareCanvas(session.page)).differing, 0);
  await shot(session.page, 'phone-software-canvas');
  await close(session);
});

test('phone: on the software canvas a still screen puts nothing on the canvas', async () => {
  const session = await open(PHONE, '?scene=home');
  await waitFor(session.page, (s) => s.scene === 'HomeScene', 'the home screen');
  // Once its entrance is over, no frame is drawn for a good while ...
  const framesDrawn = () => session.page.evaluate(() => window.glimmerfizz.framesDrawn());
  let drawn = -1;
  let since = 0;
  for (const deadline = Date.now() + 60000; ;) {
    assert.ok(Date.now() < deadline, 'the home screen comes to rest within a minute');
    const s = await state(session.page);
    const now = await framesDrawn();
    if (now !== drawn) { drawn = now; since = s._frame; }
    if (s._frame - since >= 30) break;
    await nextGameFrame(session.page);
  }
  // ... and nothing reaches the canvas.
  await session.page.evaluate(() => {
    window.__puts = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) { ++window.__puts; return put.apply(this, args); };
  });
  const start = await state(session.page);
  await waitFor(session.page, (s) => s._frame >= start._frame + 60, 'sixty more game frames');
  assert.equal(await session.page.evaluate(() => window.__puts), 0);
  assert.equal(await framesDrawn(), drawn);
  await close(session);
});

test('desktop: the software canvas follows a resized window and shows the whole frame at its new size', async () => {
  const session = await open(DESKTOP, '?level=1&seed=5');
  await startPlaying(session);
  await session.page.setViewportSize({ width: 900, height: 700 });
  await waitFor(session.page, (s) => s.window[0] === 900 && s.window[1] === 700, 'the screen at its new size');
  await waitForStillBoard(session.page);
  const seen = await compareCanvas(session.page);
  assert.deepEqual(seen.canvas, [900, 700]);
  assert.deepEqual(seen.frame, [900, 700]);
  assert.equal(seen.differing, 0);
  await close(session);
});

for (const [label, device] of [['phone', PHONE], ['desktop', DESKTOP]]) {
  test(`${label}: ?renderer=webgl draws with WebGL at the screen's full density, as on a GPU`, async () => {
    const session = await open(device, '?level=1&seed=5&renderer=webgl');
    assert.equal(await session.page.evaluate(() => window.glimmerfizz.renderer()), 'webgl');
    assert.ok(session.lines.some((l) => /Renderer: opengles2 .*asks for it/.test(l)), session.lines.filter((l) => /Renderer/.test(l)).join('; '));
    const [width, ratio] = await session.page.evaluate(() => [document.getElementById('canvas').width, devicePixelRatio]);
    assert.equal(width, device.viewport.width * ratio);
    await startPlaying(session);
    await shot(session.page, `${label}-webgl`);
    await close(session);
  });
}

// ---- Running them

let failed = 0;
for (const t of tests) {
  if (only && !t.name.includes(only)) continue;
  const start = Date.now();
  try {
    await t.body();
    console.log(`ok   ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${t.name}\n     ${String(e.stack || e).split('\n').slice(0, 6).join('\n     ')}`);
  }
}
await browser.close();
server.close();
console.log(failed ? `${failed} browser test(s) failed` : 'all browser tests passed');
process.exit(failed ? 1 : 0);
