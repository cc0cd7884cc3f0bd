// The web build in a real browser, as a new player meets it: headless Chromium (WebGL 2 on
// SwiftShader) opens the served site on a fresh profile, boots through the loading scene to the
// menu, walks into a village session by tapping named buttons (real
// touches where they are drawn), plays until points are banked, and takes a screenshot that must
// show the game. A second tab must leave the store to the first; a reload on the same profile must
// find the points and the kept interface art; a bank set from the address unlocks the city, which
// taps then reach; the game's own input script passed in the address must play.
//
//   node tests/web/browser_test.mjs SITE_DIR [--keep DIR]   (screenshots and console go to DIR)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launch } from './cdp.mjs';
import { assertNotBlank, decodePng } from './png.mjs';
import { serve } from '../../web/serve.mjs';

const args = process.argv.slice(2);
const site = args[0];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node tests/web/browser_test.mjs SITE_DIR [--keep DIR]  (SITE_DIR holds index.html)');
  process.exit(2);
}
const keepAt = args.indexOf('--keep');
const out = keepAt >= 0 ? args[keepAt + 1] : fs.mkdtempSync(path.join(os.tmpdir(), 'hc-web-'));
fs.mkdirSync(out, { recursive: true });

const W = 640, H = 400;  // CSS pixels, at a device pixel ratio of 1
// A software WebGL draws the game at a few frames a second here, so the player's walk is driven
// on the game's time (taps where buttons are drawn, keys held), not on frame numbers.
const LONG = { timeoutMs: 300000 };

const results = [];
const t0 = Date.now();
function check(ok, what) {
  results.push({ ok, what });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what} (${((Date.now() - t0) / 1000).toFixed(0)} s)`);
  if (!ok) throw new Error(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until the named element is drawn and has stopped moving (pages slide in), then taps its
// centre with a real touch.
async function tapWhenSettled(page, name, { timeoutMs = 300000 } = {}) {
  const rect = `horncrash.drawnRect(${JSON.stringify(name)})`;
  // The centre is compared, not the size: a button that pulses to draw the eye keeps its centre.
  await page.waitFor(`(() => { const r = ${rect}; if (!r) { window.__hcLast = null; return false; }
    const k = Math.round(r.x + r.w / 2) + ',' + Math.round(r.y + r.h / 2);
    const same = window.__hcLast === k; window.__hcLast = k; return same; })()`,
  { timeoutMs, intervalMs: 400, what: `"${name}" to settle on screen` });
  const r = await page.evaluate(rect);
  await page.tap(r.x + r.w / 2, r.y + r.h / 2);
  await page.evaluate('window.__hcLast = null');
  return r;
}

// Taps `name` until `done` (a page expression) holds: a page may show its buttons a moment before
// it takes taps.
async function tapUntil(page, name, done, what, { timeoutMs = 300000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    await tapWhenSettled(page, name, { timeoutMs: Math.max(1, deadline - Date.now()) });
    try {
      await page.waitFor(done, { timeoutMs: 4000, intervalMs: 250, what });
      return;
    } catch (e) {
      if (Date.now() > deadline) throw e;
    }
  }
}

async function main() {
  const server = await serve(site, 0);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hc-web-profile-'));
  const browser = await launch({ userDataDir: profile, width: W, height: H, touch: true, timeoutMs: 60000 });
  let page;
  try {
    page = await browser.newPage();
    await page.setViewport({ width: W, height: H });

    // 1. A new player on a fresh profile: loading scene, menu, a village session, points banked.
    await page.goto(`${server.url}index.html?fullscreen=0`);
    await page.waitFor('window.horncrash && horncrash.ready', { timeoutMs: 120000, what: 'the game to start' });
    check(await page.evaluate('document.getElementById("canvas").width') === W, 'the canvas is sized to the device pixels');
    await page.waitFor('horncrash.scene() === "GoatSelectionScene"', { ...LONG, what: 'the menu scene' });
    check(true, 'the loading scene hands over to the menu');
    const drawn = (name) => `horncrash.drawnRect(${JSON.stringify(name)}) !== null`;
    // Settings first, as a player on a slow phone would: low quality (no shadows), kept for later visits.
    await tapUntil(page, 'SettingsButton', drawn('OptionQuality'), 'the settings page');
    await tapUntil(page, 'OptionQuality', 'horncrash.pref("hc.option.quality") === 0', 'low quality');
    check(true, 'a tap on the settings page switches to low quality');
    await tapUntil(page, 'SettingsPageClose', drawn('MenuPagePlayButton'), 'the menu after settings');
    await tapUntil(page, 'MenuPagePlayButton', drawn('VillageThemeButton'), 'the theme page');
    await tapUntil(page, 'VillageThemeButton', drawn('Time_TrialButton'), 'the mode page');
    await tapUntil(page, 'Time_TrialButton', drawn('MoveToNextGoat'), 'the goat page');
    await sleep(3000);
    for (let i = 0; i < 30 && (await page.evaluate('horncrash.scene()')) === 'GoatSelectionScene'; ++i) {
      await page.tap(W / 2, H / 2);  // "Tap the goat to play"
      await sleep(3000);
    }
    await page.waitFor('horncrash.scene() === "Village_Theme"', { ...LONG, what: 'the village session' });
    check(true, 'real taps on the menu\'s buttons lead into a village session');

    // The first session's walk-through (each step waits for the one before it to play out), then
    // the goat is run about on the keyboard until it hits something.
    const steps = [['TaskOK', 1500], ['CameraButton', 800], ['CameraButton', 800], ['CameraButton', 800],
      ['PauseButton', 3000], ['pause_Close', 2000], ['TaskArrow', 3000], ['TaskArrow', 3000],
      ['Jump Button', 1500], ['MobileJoystick', 1500]];
    for (const [name, after] of steps) {
      await tapWhenSettled(page, name);
      await sleep(after);
    }
    await page.waitFor('horncrash.pref("tutorialIndex") === 1', { ...LONG, what: 'the walk-through to finish' });
    // From the village start a left turn of half a second to two seconds, then straight on, runs
    // the goat into the fruit stall; the turn is tried again while nothing has scored.
    await page.keyDown('KeyW');
    const until = Date.now() + 240000;
    for (let i = 0; Date.now() < until && (await page.evaluate('horncrash.pref("TotalScoreInGame")')) <= 0; ++i) {
      if (i % 8 === 0) await page.key('KeyA', { holdMs: 1000 });
      await sleep(1000);
      if (i % 8 === 4) await page.screenshot(path.join(out, `walk-${i}.png`));
    }
    await page.keyUp('KeyW');
    const shot = path.join(out, 'village.png');
    await page.screenshot(shot);
    assertNotBlank(decodePng(fs.readFileSync(shot)), { what: 'the village screenshot' });
    check(true, 'the village screenshot shows the game');
    // Paused, the world holds still: pieces still rolling can score nothing more between this
    // reading of the bank and the reload that must find it.
    await tapUntil(page, 'PauseButton', drawn('pause_Close'), 'the pause page');
    const banked = await page.evaluate('horncrash.pref("TotalScoreInGame")');
    check(banked > 0, `the session banked ${banked} points`);
    check(await page.evaluate('horncrash.ownsStore()') === true, 'the first tab owns the store');
    await page.evaluate('horncrash.flush()');

    // 2. A second tab while the first plays: it runs on a copy and says so; the first keeps the store.
    const second = await browser.newPage();
    await second.setViewport({ width: W, height: H });
    await second.goto(`${server.url}index.html?fullscreen=0`);
    await second.waitFor('window.horncrash && horncrash.ready', { timeoutMs: 120000, what: 'the second tab to start' });
    check(await second.evaluate('horncrash.ownsStore()') === false, 'a second tab does not write the store');
    check(/another tab/.test(await second.evaluate('document.getElementById("notice").textContent')),
          'the second tab tells the player why');
    await second.close();

    // 3. A reload keeps the banked points.
    await page.goto(`${server.url}index.html?fullscreen=0`);
    await page.waitFor('window.horncrash && horncrash.ready', { timeoutMs: 120000, what: 'the game after reload' });
    const again = await page.evaluate('horncrash.pref("TotalScoreInGame")');
    check(again === banked, `after a reload the bank reads ${again} (was ${banked})`);
    check(await page.evaluate('horncrash.pref("hc.option.quality")') === 0, 'after a reload the quality option is still low');
    // The interface art painted on the first visit is kept in the store's folder, so this start read it.
    const keptArt = await page.evaluate(`new Promise((resolve) => { const r = indexedDB.open('/horncrash');
      r.onerror = () => resolve(-1);
      r.onsuccess = () => { const g = r.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/horncrash/ui-art.cache');
        g.onerror = () => resolve(-1);
        g.onsuccess = () => resolve(g.result && g.result.contents ? g.result.contents.length : 0); }; })`);
    check(keptArt > 100000, `the browser keeps the interface art beside the store (${keptArt} bytes)`);

    // 4. The city: a bank that unlocks it (written as the desktop's --set-pref would), then taps on
    // the theme, mode and goat pages lead into a city session.
    await page.goto(`${server.url}index.html?fullscreen=0&set-pref=TotalScoreInGame=10000`);
    await page.waitFor('window.horncrash && horncrash.ready', { timeoutMs: 120000, what: 'the game with a bank set' });
    await page.waitFor('horncrash.scene() === "GoatSelectionScene"', { ...LONG, what: 'the menu scene again' });
    await tapUntil(page, 'MenuPagePlayButton', drawn('CityThemeButton'), 'the theme page');
    await sleep(1500);  // the theme page unlocks the city once it has come in
    await tapUntil(page, 'CityThemeButton', drawn('Time_TrialButton'), 'the mode page for the city');
    await tapUntil(page, 'Time_TrialButton', drawn('MoveToNextGoat'), 'the goat page');
    await sleep(3000);
    for (let i = 0; i < 30 && (await page.evaluate('horncrash.scene()')) === 'GoatSelectionScene'; ++i) {
      await page.tap(W / 2, H / 2);
      await sleep(3000);
    }
    await page.waitFor('horncrash.scene() === "City_Theme"', { ...LONG, what: 'the city session' });
    await sleep(4000);
    const cityShot = path.join(out, 'city.png');
    await page.screenshot(cityShot);
    assertNotBlank(decodePng(fs.readFileSync(cityShot)), { what: 'the city screenshot' });
    check(true, 'an unlocked city is reached by taps and drawn');

    // 5. The game's own input script from the address: it plays, and the page shows the end of the run.
    await page.goto(`${server.url}index.html?fullscreen=0&input=${encodeURIComponent('at 20 quit\n')}`);
    await page.waitFor('document.getElementById("message").style.display === "flex"', { ...LONG, what: 'the scripted run to end' });
    check(/Thanks for playing/.test(await page.evaluate('document.getElementById("message").textContent')),
          'a scripted input from the address plays and ends the run');
  } catch (e) {
    if (page) fs.writeFileSync(path.join(out, 'console.txt'), page.consoleLines().join('\n'));
    throw e;
  } finally {
    if (page) fs.writeFileSync(path.join(out, 'console.txt'), page.consoleLines().join('\n'));
    await browser.close();
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(`web browser: ${results.length} passed, 0 failed (screenshots in ${out})`);
}, (e) => {
  console.error(`web browser: ${e.message}\n  console and screenshots in ${out}`);
  console.log(`web browser: ${results.filter((r) => r.ok).length} passed, 1 failed`);
  process.exit(1);
});
