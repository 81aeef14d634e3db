// A page that Playwright does not drive, for the tests that need a tab the browser really hides.
// Playwright keeps every page it drives focused and visible (focus emulation), so a tab of its
// own never sees its visibilitychange event. This page lives in a browser context of its own,
// made over the browser's DevTools session; Playwright leaves such targets alone. It offers what
// the tests' helpers use of a Playwright page (evaluate, waitForFunction, and a CDP session for
// touches; close() through session.context, as for a Playwright session), plus hide() and
// show(): another tab brought to the front of its window, and back.
import fs from 'node:fs';

const CALL_TIMEOUT_MS = 30000;

export async function openRawPage(browser, url, device) {
  const cdp = await browser.newBrowserCDPSession();
  const { browserContextId } = await cdp.send('Target.createBrowserContext', { disposeOnDetach: true });
  const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank', browserContextId });
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: false });

  let nextId = 1;
  const waiting = new Map();
  const lines = [];
  const problems = [];
  cdp.on('Target.receivedMessageFromTarget', (e) => {
    if (e.sessionId !== sessionId) return;
    const m = JSON.parse(e.message);
    if (m.id !== undefined) {
      const w = waiting.get(m.id);
      waiting.delete(m.id);
      if (w) m.error ? w.reject(new Error(`${w.method}: ${m.error.message}`)) : w.resolve(m.result);
    } else if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      lines.push(text);
      if (m.params.type === 'error') problems.push('console error: ' + text);
    } else if (m.method === 'Runtime.exceptionThrown') {
      problems.push('page error: ' + (m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text));
    } else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') {
      problems.push('browser error: ' + m.params.entry.text + ' ' + (m.params.entry.url || ''));
    }
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = nextId++;
    const timer = setTimeout(() => {
      waiting.delete(id);
      reject(new Error(`${method}: no answer in ${CALL_TIMEOUT_MS / 1000} s`));
    }, CALL_TIMEOUT_MS);
    waiting.set(id, {
      method,
      resolve: (v) => { clearTimeout(timer); resolve(v); },
      reject: (e) => { clearTimeout(timer); reject(e); },
    });
    cdp.send('Target.sendMessageToTarget', { sessionId, message: JSON.stringify({ id, method, params }) }).catch(reject);
  });

  await send('Runtime.enable');
  await send('Log.enable');
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', {
    width: device.viewport.width, height: device.viewport.height,
    deviceScaleFactor: device.deviceScaleFactor || 1, mobile: !!device.isMobile,
  });
  if (device.hasTouch) await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

  const evaluate = async (fn, arg) => {
    const expression = typeof fn === 'function' ? `(${fn})(${JSON.stringify(arg)})` : fn;
    const r = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error('evaluate: ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  };
  let other = null;
  const page = {
    evaluate,
    // Polls once an animation frame, as Playwright's { polling: 'raf' } does.
    async waitForFunction(fn, arg) {
      for (;;) {
        if (await evaluate(fn, arg)) return;
        await evaluate(() => new Promise((r) => requestAnimationFrame(() => r(true))));
      }
    },
    async goto(address) {
      await send('Page.navigate', { url: address });
      // The new document's window.glimmerfizz is there once its scripts have run.
      for (let i = 0; i < 600; ++i) {
        if (await evaluate(`location.href === ${JSON.stringify(address)} && !!window.glimmerfizz`).catch(() => false)) return;
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error('the page did not load: ' + address);
    },
    async screenshot({ path }) {
      const { data } = await send('Page.captureScreenshot', { format: 'png' });
      fs.writeFileSync(path, Buffer.from(data, 'base64'));
    },
    // Another tab of the same window comes to the front: this one is hidden.
    async hide() {
      ({ targetId: other } = await cdp.send('Target.createTarget', { url: 'about:blank', browserContextId }));
    },
    // This tab comes back to the front.
    async show() {
      await cdp.send('Target.activateTarget', { targetId });
      if (other) await cdp.send('Target.closeTarget', { targetId: other });
      other = null;
    },
    async close() {
      await cdp.send('Target.disposeBrowserContext', { browserContextId }).catch(() => {});
      await cdp.detach().catch(() => {});
    },
  };
  await page.goto(url);
  await evaluate(() => window.glimmerfizz.ready);
  // The tests' helpers send touches through session.cdp.
  return { page, context: { close: page.close }, cdp: { send }, problems, lines, touch: !!device.hasTouch };
}
