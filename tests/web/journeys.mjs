// Browser tests of the game's whole journeys, by real touches and clicks: classic mode, the
// boosters, the house ads (a rewarded video, an interstitial), sharing, and a tab the browser
// really hides. run.mjs hands in its helpers; every test here opens a page of its own.
import assert from 'node:assert/strict';
import { PHONE, DESKTOP } from './browser.mjs';
import { boardGeometry, bestSwap, squareCentre } from './board.mjs';
import { openRawPage } from './rawpage.mjs';

const MULTI = 8;
// A plain level with no card before its clock (levels 1 and 2 show "How to play", boss levels
// their boss).
const PLAIN_LEVEL = 4;
const INVITATION = 'Play with me with new free game Glimmerfizz' +
  'Download the game on play store at  https://play.google.com/store/apps/details?id=com.glimmerfizz.game';

export function addJourneyTests(h) {
  const { test, open, state, waitFor, press, pointer, swap, startPlaying, waitForStillBoard, shot, close } = h;

  // The front-most close button: full-screen ads are drawn over every dialog.
  const frontClose = (s) => Object.keys(s.layout).filter((n) => /^Close(#\d+)?$/.test(n)).pop();

  // A tap on a button that does not come to rest (the card's close button pulses once the
  // reward is earned): its middle stays where it is.
  async function pressPulsing(session, name, done) {
    const s = await waitFor(session.page, (st) => st.layout[name], `${name} on screen`);
    const [x, y, w, hgt] = s.layout[name];
    const p = { x: x + w / 2, y: y + hgt / 2 };
    await pointer(session, [['down', p], ['up', p]]);
    return waitFor(session.page, done, `the press on ${name} to take`, 5000);
  }

  // A tap on the phone, a click on the desktop, in the middle of a board square.
  async function tapSquare(session, s, square) {
    const p = squareCentre(boardGeometry(s.layout.board), square);
    await pointer(session, [['down', p], ['up', p]]);
  }

  // A square holding a jewel without a power, away from the board's edge where possible.
  const plainJewel = (s) => {
    const plain = s.squares.filter((q) => q.jewel && q.jewel.JewelType < 7 && q.jewel.JewelPower === 0 &&
      q.CellEffect !== 4 && q.CellEffect !== 5);
    return plain.find((q) => q.x > 0 && q.x < 6 && q.y > 0 && q.y < 8) || plain[0];
  };
  const jewelAt = (s, square) => s.squares.find((q) => q.x === square.x && q.y === square.y)?.jewel;

  // With the multi-colour booster armed, a tap on a plain jewel makes it a multi-colour jewel
  // (of the MAGIC power) where it stands, and spends the booster.
  async function spendMultiColour(session, s) {
    const target = plainJewel(s);
    await tapSquare(session, s, target);
    const made = (st) => jewelAt(st, target)?.JewelType === MULTI;
    s = await waitFor(session.page, (st) => st.currentBooster === 0 && made(st), 'the tapped jewel to turn multi-colour', 10000);
    assert.equal(jewelAt(s, target).JewelPower, MULTI);
    return s;
  }

  // Seconds of the level's clock pass (GameTime counts down by whole seconds).
  const clockRuns = (session, from, what) => waitFor(session.page, (s) => s.GameTime < from, what, 8000);

  // The game runs at least this many more frames, whatever its clock does meanwhile.
  async function frames(session, count) {
    const start = (await state(session.page))._frame;
    return waitFor(session.page, (s) => s._frame >= start + count, `${count} frames`);
  }

  // ---- Classic mode

  test('phone: classic mode from the home screen by taps: the seventh colour, a swap that scores, the score fed up by steps, the clock', async () => {
    const session = await open(PHONE, '?scene=home&seed=5');
    await waitFor(session.page, (s) => s.scene === 'HomeScene', 'the home screen');
    await press(session, 'ClassicButton', (s) => s.scene === 'PlayScene');
    await startPlaying(session);
    const before = await waitForStillBoard(session.page);
    assert.equal(before.squares.filter((q) => q.CellType !== 0).length, 63, 'the classic board is the full 7 x 9');
    assert.ok(before.squares.some((q) => q.jewel && q.jewel.JewelType === 6), 'classic jewels come in seven colours');
    const move = bestSwap(before);
    assert.ok(move, 'the board has a move');
    await swap(session, before, move);
    // The classic score feeds the stage's bar ten points a frame: it climbs through more than
    // one value before it rests.
    const seen = new Set();
    const fed = await waitFor(session.page, (s) => {
      seen.add(s.Score);
      return s.Score > 0 && seen.size >= 3;
    }, 'the score to climb');
    assert.equal(fed.Score % 10, 0);
    await shot(session.page, 'phone-classic');
    await clockRuns(session, fed.GameTime, 'the classic clock to count down');
    await close(session);
  });

  // ---- Boosters

  test('phone: the first level\'s free boosters: the multi-colour one turns the tapped jewel multi-colour, the row one clears its row', async () => {
    const session = await open(PHONE, '?level=1&seed=5');
    await startPlaying(session);
    let s = await waitForStillBoard(session.page);
    assert.ok(s.isMultiColorAvailable && s.isRawAvailable, 'level 1 gives one booster of each kind');
    s = await press(session, 'MultiColorBooster', (st) => st.currentBooster === 1);
    assert.equal(s.isMultiColorAvailable, false, 'arming uses the free booster up');
    await shot(session.page, 'phone-booster-armed');
    await spendMultiColour(session, s);

    s = await waitForStillBoard(session.page);
    const score = s.Score;
    s = await press(session, 'RowBooster', (st) => st.currentBooster === 2);
    const row = plainJewel(s);
    await tapSquare(session, s, row);
    // The whole row leaves the grid at once, before anything falls into it.
    const rowEmpty = (st) => st.squares.filter((q) => q.y === row.y && q.CellType !== 0).every((q) => !q.jewel);
    await waitFor(session.page, (st) => st.currentBooster === 0 && rowEmpty(st), `row ${row.y} to be cleared`, 10000);
    await waitFor(session.page, (st) => st.Score > score, 'the cleared row to score');
    await shot(session.page, 'phone-row-booster');
    await close(session);
  });

  // ---- House ads: rewarded videos

  test('phone: a booster bought with a rewarded video: the offer, the card paying out, then the booster used on a jewel', async () => {
    const session = await open(PHONE, `?level=${PLAIN_LEVEL}&seed=5`);
    await startPlaying(session);
    let s = await waitForStillBoard(session.page);
    assert.equal(s.isMultiColorAvailable, false);
    s = await press(session, 'MultiColorBooster', (st) => st.whichBoosterType === 1);
    assert.ok(s.isRewardAd, 'the offer holds the clock');
    await shot(session.page, 'phone-booster-offer');
    // The watch button plays the video once one has loaded (a press before only asks for one).
    s = await press(session, 'Watch', (st) => st.layout.HouseRewarded || st.layout.Card);
    await shot(session.page, 'phone-rewarded-card');
    const count = session.lines.length;
    s = await waitFor(session.page, (st) => st.isMultiColorAvailable, 'the video to pay out', 15000);
    assert.equal(s.whichBoosterType, 4, 'the reward closes the offer');
    assert.ok(session.lines.slice(count).some((l) => /Admob - Give Reward/.test(l)));
    await shot(session.page, 'phone-reward-earned');
    await pressPulsing(session, frontClose(s), (st) => !st.layout.Card);
    s = await press(session, 'MultiColorBooster', (st) => st.currentBooster === 1);
    await spendMultiColour(session, s);
    await close(session);
  });

  test('desktop: extra time by a rewarded video: five seconds more, the offer stays, and the clock waits until it is closed', async () => {
    const session = await open(DESKTOP, `?level=${PLAIN_LEVEL}&seed=5`);
    await startPlaying(session);
    let s = await press(session, 'ExtraTimeBooster', (st) => st.whichBoosterType === 0);
    const held = s.GameTime;
    s = await press(session, 'Watch', (st) => st.layout.Card);
    s = await waitFor(session.page, (st) => st.GameTime > held, 'five seconds more', 15000);
    assert.equal(s.GameTime, held + 5);
    await shot(session.page, 'desktop-extra-time');
    s = await pressPulsing(session, frontClose(s), (st) => !st.layout.Card);
    assert.equal(s.whichBoosterType, 0, 'the offer stays open for another video');
    // Under the open offer the clock stands, whatever time passes.
    s = await frames(session, 90);
    assert.equal(s.GameTime, held + 5);
    s = await press(session, frontClose(s), (st) => st.whichBoosterType === 4);
    await clockRuns(session, held + 5, 'the clock to run once the offer is closed');
    await close(session);
  });

  // ---- House ads: an interstitial

  test('phone: an interstitial at a restart stands in front of a frozen game; once closed, the level starts again and its clock runs', async () => {
    const session = await open(PHONE, `?level=${PLAIN_LEVEL}&seed=5&interstitial-min-seconds=0`);
    await startPlaying(session);
    const before = await waitForStillBoard(session.page);
    const move = bestSwap(before);
    await swap(session, before, move);
    await waitFor(session.page, (st) => st.Score > 0, 'a swap that scores');
    await press(session, 'PauseButton', (st) => st.GameState === 1 && st.layout.Restart);
    let s = await press(session, 'Restart', (st) => st.isIntrShowing && st.layout.Card);
    await shot(session.page, 'phone-interstitial');
    // Behind the card nothing moves: the level is not reloaded, its time does not pass.
    const frozen = s;
    s = await frames(session, 60);
    assert.ok(s.isIntrShowing && s.layout.Card, 'the interstitial stays until it is closed');
    assert.equal(s.t, frozen.t, 'no game time passes behind the interstitial');
    assert.deepEqual(s.squares, frozen.squares, 'the board behind stands as it was');
    assert.ok(s.GameTime < 270 && s.GameTime === frozen.GameTime, 'the old level is still behind it');
    s = await press(session, frontClose(s), (st) => !st.layout.Card);
    s = await waitFor(session.page, (st) => st.GameTime === 270 && st.GameState === 0, 'the level to start again');
    await clockRuns(session, 270, 'the new level\'s clock to run');
    await close(session);
  });

  // ---- Sharing

  // The browser's share sheet and clipboard, recorded. sheet: 'none' (no navigator.share),
  // 'accepts', 'cancelled' (the player closes the sheet) or 'refuses' (the browser will not open
  // it, NotAllowedError).
  const sharingStubs = (sheet) => {
    window.__shared = [];
    window.__copied = [];
    Object.defineProperty(Navigator.prototype, 'share', {
      configurable: true,
      // A browser opens its share sheet only within a moment of the player's tap.
      value: sheet === 'none' ? undefined : function (data) {
        window.__shared.push(Object.assign({ activated: navigator.userActivation.isActive }, data));
        if (sheet === 'accepts') return Promise.resolve();
        return Promise.reject(new DOMException('no', sheet === 'cancelled' ? 'AbortError' : 'NotAllowedError'));
      },
    });
    Object.defineProperty(Navigator.prototype, 'clipboard', {
      configurable: true,
      get: () => ({ writeText: (text) => { window.__copied.push(text); return Promise.resolve(); } }),
    });
  };

  const SHEET = { activated: true, title: 'Glimmerfizz', text: INVITATION };
  const sharing = [
    // what the test says, device, the browser's sheet, what reaches the sheet, what is copied,
    // whether the game says "Copied"
    ['hands the invitation to the share sheet', PHONE, 'accepts', [SHEET], [], false],
    ['copies nothing when the player cancels the sheet', PHONE, 'cancelled', [SHEET], [], false],
    ['copies the invitation when the browser will not open the sheet', PHONE, 'refuses', [SHEET], [INVITATION], false],
    ['copies the invitation where there is no share sheet, and says so', DESKTOP, 'none', [], [INVITATION], true],
  ];
  for (const [what, device, sheet, toSheet, copied, notice] of sharing) {
    const label = device === PHONE ? 'phone' : 'desktop';
    test(`${label}: the home screen's share button ${what}`, async () => {
      const session = await open(device, '?scene=home', { initScript: `(${sharingStubs})(${JSON.stringify(sheet)})` });
      await waitFor(session.page, (s) => s.scene === 'HomeScene', 'the home screen');
      const count = session.lines.length;
      await press(session, 'ShareButton');
      await session.page.waitForFunction((n) => window.__shared.length + window.__copied.length >= n,
        toSheet.length + copied.length);
      // Anything that would follow late (a copy after a refusal) has had its frames to come.
      await frames(session, 10);
      assert.deepEqual(await session.page.evaluate(() => window.__shared), toSheet);
      assert.deepEqual(await session.page.evaluate(() => window.__copied), copied);
      const said = session.lines.slice(count).some((l) => /Copied — paste it to a friend/.test(l));
      assert.equal(said, notice, 'the "Copied" notice shows only when the game itself copied');
      await shot(session.page, `${label}-share-${sheet}`);
      await close(session);
    });
  }

  // ---- A hidden tab, really hidden

  test('phone: back from a really hidden tab an interstitial shows over the pause panel; Escape closes it alone, and the level waits for Resume', async () => {
    const session = await openRawPage(h.browser, h.origin + `/?level=${PLAIN_LEVEL}&seed=5&interstitial-min-seconds=0`, PHONE);
    await startPlaying(session);
    await waitFor(session.page, (s) => s.layout.HouseBanner, 'the ads to have loaded');
    await session.page.hide();
    const hidden = await state(session.page);
    assert.equal(hidden.GameState, 1, 'the level pauses');
    await session.page.show();
    let s = await waitFor(session.page, (st) => st.isIntrShowing && st.layout.Card, 'an interstitial on the return');
    assert.equal(s.GameTime, hidden.GameTime);
    await shot(session.page, 'phone-return-interstitial');
    // Escape closes the card and nothing else: the pause panel behind it would take it as Resume.
    for (const type of ['keyDown', 'keyUp'])
      await session.cdp.send('Input.dispatchKeyEvent', { type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
    s = await waitFor(session.page, (st) => !st.layout.Card, 'Escape to close the interstitial');
    assert.equal(s.GameState, 1, 'the pause panel waits');
    s = await frames(session, 60);
    assert.equal(s.GameState, 1);
    assert.equal(s.GameTime, hidden.GameTime, 'the clock stands under the pause panel');
    await shot(session.page, 'phone-pause-panel');
    await press(session, 'Resume', (st) => st.GameState === 0);
    await clockRuns(session, hidden.GameTime, 'the clock to run after Resume');
    await close(session);
  });
}
