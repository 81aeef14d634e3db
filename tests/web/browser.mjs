// The browser the web tests and the web benchmark drive: Debian's chromium, found on PATH (or
// $CHROMIUM), headless, with the two device profiles the web build is tested on.
import fs from 'node:fs';
import path from 'node:path';

export function findChromium() {
  const candidates = [process.env.CHROMIUM].filter(Boolean);
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      candidates.push(path.join(dir, name));
  const found = candidates.find((file) => {
    try { fs.accessSync(file, fs.constants.X_OK); return true; } catch { return false; }
  });
  if (!found) throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
  return found;
}

// Chromium's own calls home are refused on a closed network, many at a time: keep them off.
export const BROWSER_ARGS = ['--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required'];

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };
