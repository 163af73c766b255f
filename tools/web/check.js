// Plays the web page as a phone would: headless chromium at 390x844, touch, pixel ratio 3.
// Loads the page from a local server, waits for the map, taps level 1 and Play, shoots with
// touches until the round ends, reloads and expects level 1's stars on the map. Saves
// screenshots and figures, and fails on any console error.
// usage: node tools/web/check.js --page DIR --out DIR --chromium PATH [--measure]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const argv = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : dflt;
};
const pageDir = opt('--page', 'build/web');
const outDir = opt('--out', 'build/web-check');
const chromiumPath = opt('--chromium', '/usr/lib/chromium/chromium');
const measure = argv.includes('--measure');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The check must end by itself, whatever hangs.
const deadline = setTimeout(() => fail('took longer than 240 s'), 240000);
let server = null, browser = null, profile = null;
async function cleanup() {
  clearTimeout(deadline);
  if (browser) await browser.close().catch(() => {});
  if (server) server.kill();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
}
async function fail(why) {
  console.log(`web-check: FAILED: ${why}`);
  await cleanup();
  process.exit(1);
}

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', [path.join(__dirname, 'serve'), pageDir, '--port', '0', '--minutes', '6', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.once('data', (d) => resolve(String(d).trim().split('\n')[0]));
    server.once('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// Frames are counted around every main-loop call, from before the page's own scripts run.
const frameHook = () => {
  window.__ark = { frames: 0, firstFrame: null, stamps: [] };
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get() { return module; },
    set(value) {
      module = value;
      value.postMainLoop = () => {
        const a = window.__ark, now = performance.now();
        a.frames++;
        if (a.firstFrame === null) a.firstFrame = now;
        a.stamps.push(now);
        if (a.stamps.length > 600) a.stamps.shift();
      };
    },
  });
};

// The game's own answers: its summary line and where a named object is on the canvas.
async function gameState(page) {
  const text = await page.evaluate(() => {
    const M = window.Module;
    if (!M || !M._ark_web_state || !M.HEAPU8) return '';
    let p = M._ark_web_state(), end = p;
    while (M.HEAPU8[end]) end++;
    return new TextDecoder().decode(M.HEAPU8.subarray(p, end));
  }).catch(() => '');
  try { return text ? JSON.parse(text) : null; } catch (e) { return null; }
}
async function locate(page, name) {
  return page.evaluate((name) => {
    const M = window.Module;
    if (!M || !M._ark_web_locate) return null;
    const bytes = new TextEncoder().encode(name + '\0');
    const at = M._malloc(bytes.length);
    M.HEAPU8.set(bytes, at);
    const p = M._ark_web_locate(at);
    M._free(at);
    let end = p;
    while (M.HEAPU8[end]) end++;
    const text = new TextDecoder().decode(M.HEAPU8.subarray(p, end));
    if (!text) return null;
    const [fx, fy] = text.split(',').map(Number);
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + fx * r.width, y: r.top + fy * r.height };
  }, name);
}
const shot = (page, name) => page.screenshot({ path: path.join(outDir, name) });
async function waitFor(page, what, test, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) {
      const state = await gameState(page);
      await shot(page, 'failure.png').catch(() => {});
      await fail(`no ${what} within ${ms / 1000} s; the game: ${JSON.stringify(state)}`);
    }
    await sleep(100);
  }
}
async function canvasPoint(page, fx, fy) {
  return page.evaluate((fx, fy) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + fx * r.width, y: r.top + fy * r.height };
  }, fx, fy);
}

async function newPhonePage(ratio) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/126.0 Mobile Safari/537.36',
  });
  await page.evaluateOnNewDocument(frameHook);
  page.on('console', (msg) => {
    if (msg.type() === 'error') errors.push(`console: ${msg.text()} ${(msg.location() && msg.location().url) || ''}`);
  });
  page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
  page.on('requestfailed', (r) => errors.push(`request: ${r.url()} ${r.failure() && r.failure().errorText}`));
  return page;
}

async function toMap(page, url) {
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, 'first frame', () => page.evaluate(() => window.__ark.firstFrame), 30000);
  await waitFor(page, 'map', async () => { const s = await gameState(page); return s && s.scene === 'map'; }, 60000);
  const toMapMs = Date.now() - t0;
  const firstFrameMs = await page.evaluate(() => window.__ark.firstFrame);
  return { firstFrameMs: Math.round(firstFrameMs), toMapMs };
}

async function fps(page, seconds) {
  const before = await page.evaluate(() => window.__ark.frames);
  await sleep(seconds * 1000);
  const after = await page.evaluate(() => window.__ark.frames);
  return (after - before) / seconds;
}

const errors = [];
(async () => {
  const url = await startServer();
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ark-web-check-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader', `--user-data-dir=${profile}`];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromiumPath, headless: true, args, userDataDir: profile });
  const figures = {};

  const page = await newPhonePage(3);
  Object.assign(figures, await toMap(page, url));
  await sleep(1500);  // the map's opening scroll settles
  await shot(page, 'map.png');

  // Level 1, then Play on its menu.
  const level = await waitFor(page, 'level 1 button', () => locate(page, 'Level1'), 10000);
  await page.touchscreen.tap(level.x, level.y);
  await waitFor(page, 'Play button', () => locate(page, 'Play'), 10000);
  await sleep(800);  // the menu's opening animation
  await shot(page, 'play-menu.png');
  // The phone's back gesture closes the panel on top and stays on the page.
  await page.evaluate(() => history.back());
  await waitFor(page, 'panel closed by back', async () => !(await locate(page, 'Play')), 5000);
  if (!(await page.evaluate(() => !!window.Module))) await fail('back left the page');
  await sleep(500);
  const levelAgain = await waitFor(page, 'level 1 button', () => locate(page, 'Level1'), 10000);
  await page.touchscreen.tap(levelAgain.x, levelAgain.y);
  const play = await waitFor(page, 'Play button', () => locate(page, 'Play'), 10000);
  await sleep(800);
  const playAt = await locate(page, 'Play');
  await page.touchscreen.tap((playAt || play).x, (playAt || play).y);
  // The first levels open on a how-to-play page with a Play button of its own.
  let tutorialTaps = 0;
  await waitFor(page, 'round', async () => {
    const s = await gameState(page);
    if (s && s.scene === 'game' && s.state === 'Playing') return s;
    if (s && s.scene === 'game' && tutorialTaps < 3) {
      const again = await locate(page, 'Play');
      if (again) {
        await sleep(600);
        if (tutorialTaps === 0) await shot(page, 'how-to-play.png');
        await page.touchscreen.tap(again.x, again.y);
        tutorialTaps++;
        await sleep(900);
      }
    }
    return null;
  }, 30000);
  await sleep(1500);
  await shot(page, 'round.png');

  // A second finger that comes and goes while the first aims never shoots.
  const startMoves = (await gameState(page)).moves_left;
  {
    const a = await canvasPoint(page, 0.5, 0.4);
    const b = await canvasPoint(page, 0.3, 0.5);
    const one = await page.touchscreen.touchStart(a.x, a.y);
    await sleep(150);
    const two = await page.touchscreen.touchStart(b.x, b.y);
    await sleep(100);
    await two.end();
    await sleep(800);
    const during = (await gameState(page)).moves_left;
    if (during !== startMoves) await fail(`a second finger shot (moves ${startMoves} -> ${during})`);
    await one.move(a.x + 5, a.y);
    await one.end();  // the first finger's lift does shoot
    await waitFor(page, 'shot from a lifted finger', async () => {
      const s = await gameState(page);
      return s && (s.moves_left < startMoves || s.state !== 'Playing');
    }, 5000);
  }

  // Shots across the field until the round ends.
  let shots = 1, last = null;
  const aims = [0.5, 0.3, 0.7, 0.4, 0.6, 0.2, 0.8, 0.45, 0.55, 0.35, 0.65];
  const until = Date.now() + 150000;
  const over = ['WinProccess', 'WinBanner', 'WinMenu', 'GameOver', 'PreFailed', 'OutOfMoves'];
  for (;;) {
    last = await gameState(page);
    if (!last || last.scene !== 'game' || over.includes(last.state)) break;
    if (last.state !== 'Playing') {  // a shot in flight, a banner: wait for the turn
      await sleep(200);
      continue;
    }
    if (Date.now() > until) await fail(`the round did not end: ${JSON.stringify(last)}`);
    const fx = aims[shots % aims.length];
    const p = await canvasPoint(page, fx, 0.35);
    const t = await page.touchscreen.touchStart(p.x, p.y + 40);
    await sleep(60);
    await t.move(p.x, p.y);
    await sleep(60);
    await t.end();
    shots++;
    await sleep(1100);
    if (shots === 4) await shot(page, 'round-shots.png');
  }
  await shot(page, 'round-end.png');
  // A won round plays out its bonus throws before the result menu stores the stars.
  const endState = await waitFor(page, 'result after the round', async () => {
    const s = await gameState(page);
    return s && (s.scene !== 'game' || ['WinMenu', 'GameOver', 'PreFailed', 'OutOfMoves'].includes(s.state)) && s;
  }, 60000);
  if (endState.state === 'GameOver' || endState.state === 'PreFailed' || endState.state === 'OutOfMoves')
    await fail(`level 1 was lost: ${JSON.stringify(endState)}`);
  await sleep(2000);
  await shot(page, 'round-result.png');
  figures.shots = shots;
  figures.roundEnd = endState;
  figures.heapMB = await page.evaluate(() => +(window.Module.HEAPU8.length / 1048576).toFixed(2));
  if (measure) figures.fpsResultMenuDpr3Cap2 = await fps(page, 5);

  // The stars were kept: wait for the write to IndexedDB, reload, read the map.
  await waitFor(page, 'sync to storage', () => page.evaluate(() => (window.Module.arkPersisted || 0) > 0), 10000);
  await sleep(500);
  const again = await toMap(page, url);
  figures.reload = again;
  const map = await gameState(page);
  await sleep(1500);
  await shot(page, 'map-after.png');
  const stars = map && map.stars && map.stars['1'];
  if (!(stars >= 1)) await fail(`level 1 shows no stars after a reload: ${JSON.stringify(map)} (round: ${JSON.stringify(endState)})`);
  figures.level1Stars = stars;

  // Turned sideways, the game keeps its shape inside the screen: pillar-boxed.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  await sleep(1000);
  await shot(page, 'landscape.png');
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  if (box.height > 390.5 || box.top < -0.5 || Math.abs(box.width / box.height - 540 / 960) > 0.01 || box.left < 100)
    await fail(`landscape does not pillar-box the game: ${JSON.stringify(box)}`);
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });

  if (measure) {
    figures.fpsMapDpr3Cap2 = await fps(page, 5);
    for (const ratio of [1, 3]) {
      const p = await newPhonePage(ratio);
      await toMap(p, `${url}?dpr=${ratio}`);
      await sleep(1500);
      figures[`fpsMapDpr${ratio}NoCap`] = await fps(p, 5);
      await p.close();
    }
  }
  await page.close();
  if (errors.length) await fail(`console errors:\n  ${errors.join('\n  ')}`);
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2));
  console.log(JSON.stringify(figures));
  console.log(`web-check: ok: level 1 played with ${shots} touch shots and kept ${stars} star(s) after a reload; screenshots in ${outDir}`);
  await cleanup();
  process.exit(0);
})().catch((e) => fail(e.stack || String(e)));
