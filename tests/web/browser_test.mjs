// The game in a real browser, pixel for pixel against its headless twin.
//
//   node tests/web/browser_test.mjs SITE_DIR REPLAY_EXE [OUT_DIR]
//
// Headless Chromium loads the built site (SITE_DIR, from scripts/web) and the
// test types a key script into the page. At points where the screen stands
// still, the canvas must equal, pixel for pixel, the screen the headless twin
// draws for the same keys (quizzlebox-replay --ppm). Only what depends on
// real time is masked: the side bar's blinking question mark (it turns after
// a count of loop passes) and the time gauge (it erodes with the passes of
// the play loop). The test also checks that the arrows do not scroll the page,
// that F5 does not reload it, that Quit shows the end note, that the touch
// controls walk and type, the picture's size on an upright phone, and that a
// hidden page stops the game.
// On a mismatch it writes page.ppm, twin.ppm and diff.ppm to OUT_DIR.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Browser, pressKey, serve, sleep } from './chromium.mjs';

const [site, replay, outArg] = process.argv.slice(2);
if (!site || !replay) {
  console.error('usage: node browser_test.mjs SITE_DIR REPLAY_EXE [OUT_DIR]');
  process.exit(2);
}
const out = outArg || fs.mkdtempSync(path.join(os.tmpdir(), 'qb-browser-test-'));
fs.mkdirSync(out, { recursive: true });
const W = 696, H = 479;

// Rectangles (inclusive) left out of the comparison, and why.
const MASKS = [
  { x1: 658, y1: 411, x2: 687, y2: 440, why: 'blinking question mark: turns after a count of passes' },
  { x1: 674, y1: 395, x2: 689, y2: 471, why: 'time gauge: erodes with the passes of the play loop' },
];
const masked = new Uint8Array(W * H);
for (const m of MASKS)
  for (let y = m.y1; y <= m.y2; ++y) masked.fill(1, y * W + m.x1, y * W + m.x2 + 1);

// The key script: keys (named as in the replay tool) and the milliseconds
// before each; after a step's last key the screen stands still, and the page
// must come to show what the twin shows.
const GAP = 300;
const PASSWORD = '839471590';  // level 7 with a score of 5000
const STEPS = [
  { name: 'main menu', keys: [] },
  { name: 'level 1 card fully drawn', keys: ['Enter'] },
  { name: 'level 1 after a few moves', keys: ['Space', 'Left', 'Left', 'Down', 'Left', 'Left', 'Up'] },
  { name: 'take-back refused: not enough score', keys: ['b'] },
  { name: 'password screen with a typed password', keys: ['Space', 'F5', ['Down', 1500], 'Enter', ...PASSWORD] },
  { name: 'level card of the accepted password', keys: ['Enter'], state: { level: 7, score: 5000 } },
  { name: 'saving the position charges 200', keys: ['Space', 's'], state: { score: 4800 } },
];
// How long the twin runs on after a step's last key: longer than any
// animation the step starts.
const SETTLE_MS = 4000;
const MATCH_TIMEOUT_MS = 20000;

let failures = 0;
function ok(cond, what, detail = '') {
  console.log(`${cond ? 'ok' : 'not ok'} - ${what}${!cond && detail ? `\n  ${detail}` : ''}`);
  if (!cond) failures += 1;
  return cond;
}

function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = data.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header || +header[1] !== W || +header[2] !== H) throw new Error(`${file}: not a ${W}x${H} PPM`);
  return data.subarray(header[0].length);
}

function writePpm(file, rgb) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${W} ${H}\n255\n`), Buffer.from(rgb)]));
}

// The twin's screen and state after the keys so far.
function twin(script, name) {
  const base = path.join(out, name.replace(/[^a-z0-9]+/gi, '-'));
  fs.writeFileSync(`${base}.keys`, script.map(([ms, key]) => `${ms} ${key}`).join('\n') + `\n${SETTLE_MS} end\n`);
  const json = execFileSync(replay, [`${base}.keys`, '--ppm', `${base}.twin.ppm`], { encoding: 'utf8' });
  return { rgb: readPpm(`${base}.twin.ppm`), state: JSON.parse(json), base };
}

// The canvas as RGB bytes, read back in the page.
async function canvasRgb(page) {
  const b64 = await page.eval(`(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, ${W}, ${H}).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  })()`);
  const rgba = Buffer.from(b64, 'base64');
  const rgb = new Uint8Array(W * H * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) rgb.set(rgba.subarray(i, i + 3), j);
  return rgb;
}

function differences(a, b) {
  let n = 0, first = null;
  for (let p = 0; p < W * H; ++p) {
    if (masked[p]) continue;
    const i = p * 3;
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      if (!first) first = { x: p % W, y: Math.floor(p / W) };
      n += 1;
    }
  }
  return { n, first };
}

// Waits until the canvas equals the expected screen; reports the last
// difference when it never does.
async function expectScreen(page, expected, name, base) {
  const until = Date.now() + MATCH_TIMEOUT_MS;
  let got, diff;
  for (;;) {
    got = await canvasRgb(page);
    diff = differences(got, expected);
    if (diff.n === 0 || Date.now() > until) break;
    await sleep(150);
  }
  if (diff.n !== 0) {
    writePpm(`${base}.page.ppm`, got);
    const d = new Uint8Array(W * H * 3);
    for (let p = 0; p < W * H; ++p)
      if (!masked[p] && (got[p * 3] !== expected[p * 3] || got[p * 3 + 1] !== expected[p * 3 + 1] ||
                         got[p * 3 + 2] !== expected[p * 3 + 2])) d.fill(255, p * 3, p * 3 + 3);
    writePpm(`${base}.diff.ppm`, d);
  }
  return ok(diff.n === 0, `canvas equals the twin: ${name}`,
            `${diff.n} pixels differ, the first at (${diff.first?.x}, ${diff.first?.y}); see ${base}.*.ppm` +
            (diff.n === 0 ? '' : `\n  ${await pageHealth(page)}`));
}

// Whether the page still shows frames, for a report on a stalled canvas: the
// age of the game's latest frame, and whether the browser still runs an
// animation frame (it stops when its compositor does).
async function pageHealth(page) {
  return page.eval(`new Promise((resolve) => {
    const asked = performance.now();
    const report = (frame) => resolve(\`latest frame \${Math.round(asked - qbPage.lastFrame)} ms ago, \${qbPage.frames} \` +
      \`frames, hidden: \${document.hidden}; \${frame}\`);
    requestAnimationFrame(() => report(\`an animation frame came after \${Math.round(performance.now() - asked)} ms\`));
    setTimeout(() => report('no animation frame within 2 s'), 2000);
  })`);
}

// Waits until the expression holds in the page. An evaluation that a
// navigation (a reload) cuts short is tried again.
async function waitFor(page, expression, ms = 10000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    try {
      if (await page.eval(expression)) return true;
    } catch (e) {
      if (!/navigated or closed|context was destroyed|Cannot find context/.test(e.message)) throw e;
    }
    await sleep(100);
  }
  return false;
}

// A touch of one finger moving from (x0, y0) to (x1, y1), in CSS pixels. The
// events are sent at once, not each after the page has taken the one before:
// on a busy machine that wait alone outlasted the page's delay before a held
// swipe repeats, and one swipe made two steps.
async function touchPath(page, x0, y0, x1, y1, steps = 6) {
  const sent = [page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y: y0 }] })];
  for (let i = 1; i <= steps; ++i)
    sent.push(page.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: [{ x: x0 + (x1 - x0) * i / steps, y: y0 + (y1 - y0) * i / steps }] }));
  sent.push(page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }));
  await Promise.all(sent);
}

async function centreOf(page, selector) {
  return page.eval(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
}

const MENU_TITLE = 'QUIZZLEBOX - the ultimate puzzle game, v1.1';

async function main() {
  const server = await serve(site);
  const browser = await Browser.launch({ width: 1024, height: 768 });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('Runtime.exceptionThrown', (p) => errors.push(p.exceptionDetails.exception?.description || p.exceptionDetails.text));
    await page.send('Page.navigate', { url: server.url });
    if (!ok(await waitFor(page, 'window.qbPage && window.qbPage.firstFrame !== null', 20000), 'the page draws its first frame'))
      return;

    // ---- the key script, checkpoint by checkpoint ----
    const script = [];
    let t = 1000;  // the twin's time of the first key
    for (const step of STEPS) {
      for (const k of step.keys) {
        const [key, gap] = Array.isArray(k) ? k : [k, GAP];
        if (script.length) t = gap;
        script.push([t, key]);
        await sleep(gap);
        await pressKey(page, key);
      }
      const { rgb, state, base } = twin(script, step.name);
      for (const [field, value] of Object.entries(step.state || {}))
        ok(state[field] === value, `the twin's ${field} is ${value} at "${step.name}"`, `it is ${state[field]}`);
      if (!await expectScreen(page, rgb, step.name, base)) return;
    }
    ok((await page.eval('document.title')) === 'QUIZZLEBOX, level 7', 'the window title is the page title');

    // ---- the browser's own actions stay out of the game's keys ----
    await page.eval(`window.qbSeen = [];
      window.addEventListener('keydown', (e) => qbSeen.push([e.key, e.defaultPrevented]));
      document.body.style.minHeight = '4000px'; document.body.style.minWidth = '4000px';
      window.scrollTo(0, 0); window.qbMarker = 42; true`);
    for (const key of ['Down', 'Right', 'Space', 'Backspace']) {
      // On the charge dialog Space and Backspace would close it: keep it open
      // for the arrows, then let Space close it and Backspace be ignored.
      await pressKey(page, key);
      await sleep(100);
    }
    const scrolled = await page.eval('[window.scrollX, window.scrollY]');
    ok(scrolled[0] === 0 && scrolled[1] === 0, 'arrows and Space do not scroll the page', `scrolled to ${scrolled}`);
    await pressKey(page, 'F5');
    await pressKey(page, 'F1');
    await sleep(1500);
    const seen = await page.eval('qbSeen');
    ok(seen.length === 6 && seen.every(([, prevented]) => prevented), "the game's keys keep the browser from acting",
       JSON.stringify(seen));
    ok(await page.eval('window.qbMarker === 42'), 'F5 does not reload the page');
    ok((await page.eval('document.title')) === MENU_TITLE, 'F5 leaves for the main menu');
    await page.eval(`document.body.style.minHeight = ''; document.body.style.minWidth = ''; true`);

    // ---- Quit: the end note, and starting again ----
    await pressKey(page, 'Up');  // the pointer wraps to QUIT
    await sleep(GAP);
    await pressKey(page, 'Enter');
    ok(await waitFor(page, `!document.getElementById('note').hidden &&
                            document.getElementById('note-text').textContent === 'The game has ended.' &&
                            !document.getElementById('again').hidden`), 'Quit shows the end note with "Play again"');
    await page.eval(`document.getElementById('again').click(); true`);
    if (!ok(await waitFor(page, '!window.qbMarker && window.qbPage && window.qbPage.firstFrame !== null', 20000),
            '"Play again" starts anew'))
      return;

    // ---- touch: a swipe walks, the on-screen keys type ----
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    const centre = await centreOf(page, '#screen');
    await sleep(500);
    await touchPath(page, centre.x, centre.y - 30, centre.x, centre.y + 30);  // one step: 36 px
    ok(await waitFor(page, `!document.getElementById('touch-keys').hidden`), 'a touch shows the on-screen keys');
    const touchScript = [[1000, 'Down']];
    await expectScreen(page, twin(touchScript, 'touch swipe down').rgb, 'a swipe down moves the menu pointer',
                       path.join(out, 'touch-swipe'));
    ok(await page.eval(`document.getElementById('digit-keys').hidden`), 'no digit keys outside the password screen');
    const tap = async (selector) => {
      const p = await centreOf(page, selector);
      await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
      await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await sleep(GAP);
    };
    await tap('button[data-key="Enter"]');
    ok(await waitFor(page, `!document.getElementById('digit-keys').hidden`), 'the password screen offers the digit keys');
    for (const d of '123') await tap(`button[data-key="${d}"]`);
    await tap('button[data-key="Backspace"]');
    touchScript.push([GAP, 'Enter'], [GAP, '1'], [GAP, '2'], [GAP, '3'], [GAP, 'Backspace']);
    await expectScreen(page, twin(touchScript, 'touch password').rgb, 'touch keys type on the password screen',
                       path.join(out, 'touch-password'));

    // ---- a phone held upright: the picture fills the width, crisp ----
    await page.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await sleep(500);
    const canvasBox = `(() => { const r = document.getElementById('screen').getBoundingClientRect();
      return [r.x, r.y, r.width, r.height]; })()`;
    const onPassword = await page.eval(canvasBox);
    ok(onPassword[2] >= 0.95 * 390, 'upright on a phone the picture spans at least 95 % of the width',
       `it spans ${onPassword[2]} of 390 CSS pixels`);
    const rendering = await page.eval(`getComputedStyle(document.getElementById('screen')).imageRendering`);
    ok(rendering === 'pixelated' || rendering === 'crisp-edges', 'the picture is scaled nearest-neighbour', rendering);
    await tap('button[data-key="Escape"]');
    ok(await waitFor(page, `document.getElementById('digit-keys').hidden`), 'leaving the password screen hides the digits');
    const onMenu = await page.eval(canvasBox);
    ok(JSON.stringify(onMenu) === JSON.stringify(onPassword), 'the picture keeps its place and size without the digit row',
       `${onPassword} on the password screen, ${onMenu} on the menu`);

    // ---- swipes: one step each, and a held one repeats ----
    await page.eval(`window.qbDowns = 0;
      window.addEventListener('keydown', (e) => { if (e.key === 'ArrowDown') qbDowns += 1; }); true`);
    const middle = await centreOf(page, '#screen');
    await touchPath(page, middle.x, middle.y - 40, middle.x, middle.y + 60);
    ok(await page.eval('qbDowns') === 1, 'a long swipe is one step', `${await page.eval('qbDowns')} steps`);
    await page.eval('qbDowns = 0');
    await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: middle.x, y: middle.y - 20 }] });
    await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: middle.x, y: middle.y + 20 }] });
    await sleep(1100);
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const held = await page.eval('qbDowns');
    ok(held >= 3 && held <= 8, 'a swipe held down repeats its step', `${held} steps in 1.1 s`);
    await page.eval('qbDowns = 0');
    for (let i = 0; i < held + 1; ++i) await pressKey(page, 'Up');  // back to the first entry, whatever the count
    await sleep(GAP);

    // ---- pinch-zoom stays the browser's, over the picture too ----
    // (Headless Chromium does not carry out a synthesised pinch, so the page's
    // settings are read: the viewport does not forbid zooming, and every
    // element's touch-action lets two fingers zoom, the picture's that alone.)
    const zoom = await page.eval(`(() => {
      const viewport = document.querySelector('meta[name=viewport]').content;
      const blocking = [...document.querySelectorAll('*')]
        .map((e) => [e.id || e.tagName, getComputedStyle(e).touchAction])
        .filter(([, action]) => !/^(auto|manipulation)$|pinch-zoom/.test(action));
      return { viewport, blocking, stage: getComputedStyle(document.getElementById('stage')).touchAction };
    })()`);
    ok(!/user-scalable\s*=\s*(no|0)|maximum-scale\s*=\s*1(\.0*)?(?![\d.])/i.test(zoom.viewport),
       'the viewport lets the page be zoomed', zoom.viewport);
    ok(zoom.blocking.length === 0, 'no element keeps two fingers from zooming', JSON.stringify(zoom.blocking));
    ok(zoom.stage === 'pinch-zoom', 'on the picture two fingers zoom and one finger is the game\'s', zoom.stage);

    // ---- the side bar's keys answer a tap ----
    await pressKey(page, 'Up');  // QUIT ...
    await pressKey(page, 'Down');  // ... and back to BEGIN NEW GAME
    await sleep(GAP);
    await pressKey(page, 'Enter');
    ok(await waitFor(page, `document.title === 'QUIZZLEBOX, level 1'`), 'a new game from the phone');
    await sleep(1500);
    const capF5 = await page.eval(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
      return { x: r.x + 673 * r.width / ${W}, y: r.y + 81 * r.height / ${H} }; })()`);
    await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [capF5] });
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    ok(await waitFor(page, `document.title === ${JSON.stringify(MENU_TITLE)}`),
       'a tap on the side bar\'s F5 is F5: back to the menu');

    // ---- a hidden page stops the game's clock ----
    await sleep(GAP);
    await pressKey(page, 'Enter');
    await waitFor(page, `document.title === 'QUIZZLEBOX, level 1'`);
    await sleep(3000);  // the figure appears, then the card
    await pressKey(page, 'Space');
    // The loop sleeps through passes that change nothing and counts them when
    // it wakes; past 6000 passes the time gauge erodes, and it wakes every
    // tenth of a second or so.
    const passes = () => page.eval('Module._qb_play_passes()');
    ok(await waitFor(page, 'Module._qb_play_passes() > 6100', 20000), 'the play loop counts its passes',
       `${await passes()} passes`);
    const before = await passes();
    await sleep(500);
    const playing = await passes();
    ok(playing > before, 'the play loop goes on', `${before} then ${playing}`);
    const setHidden = (hidden) => page.eval(hidden
      ? `Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
         Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
         document.dispatchEvent(new Event('visibilitychange')); true`
      : `delete document.hidden; delete document.visibilityState;
         document.dispatchEvent(new Event('visibilitychange')); true`);
    await setHidden(true);
    await sleep(300);
    const hiddenAt = await passes();
    await sleep(1500);
    const hiddenLater = await passes();
    ok(hiddenLater === hiddenAt, 'while the page is hidden the play loop stands still',
       `${hiddenAt} then ${hiddenLater} passes`);
    await setHidden(false);
    await sleep(500);
    const shownAgain = await passes();
    ok(shownAgain > hiddenLater && shownAgain - hiddenLater < 1000,
       'shown again, it goes on from where it stood, without racing to catch up', `${hiddenLater} then ${shownAgain}`);

    ok(errors.length === 0, 'no script errors in the page', errors.join('\n'));
  } finally {
    // Chromium's own complaints (its GPU process, crashes) explain a stalled page.
    if (failures) {
      const said = browser.stderr.split('\n').filter((l) => l && !/dbus|Fontconfig/.test(l));
      if (said.length) console.log(`Chromium said:\n${said.slice(-15).join('\n')}`);
    }
    await browser.close();
    await server.close();
  }
}

try {
  await main();
} catch (e) {
  ok(false, 'the test ran to its end', e.stack);
}
if (failures === 0 && !outArg) fs.rmSync(out, { recursive: true, force: true });
console.log(failures === 0 ? 'all browser checks passed' : `${failures} browser check(s) failed; files in ${out}`);
process.exit(failures === 0 ? 0 : 1);
