// The web build in the three browser engines (engines.mjs: Debian's chromium, firefox-esr and WebKitGTK),
// each in a phone's viewport (390 x 844 at 3 device pixels a point) with the same checks: the page loads
// cleanly, a touch on the title's start button reaches the level select and starts the sound, a reload
// keeps a saved record, the back gesture brings up the exit prompt, a landscape window shows the whole
// canvas centred with the scene around it and takes touches on it, also once resized, windows of three
// shapes show the desktop's canvas centred, the app's manifest and canvas are fit to install, the game
// starts offline after the first visit, a recorded
// session plays again as a script, and every example script of docs/examples passes in the page with
// captures that are not blank and look like the desktop's captures of the same script, each of its frames
// drawn by regions the same pixels as drawn whole; the words are the browser's language or ?lang's; a feed
// over the cap is cut off at once. The engines run side by side, each its tests one after another.
//
// Needs the site (tools/build-web) and the desktop game (tools/build, for its captures). Run:
// tools/test-web (or: cd web/tests && npm ci && node --test); BRINDOVA_ENGINES=firefox,webkit picks some.

import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ENGINES, PHONE, LANDSCAPE, launch } from './engines.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = process.env.BRINDOVA_SITE || join(ROOT, 'build-web', 'site');
const DESKTOP = process.env.BRINDOVA_DESKTOP || join(ROOT, 'build', 'brindova');
const engines = (process.env.BRINDOVA_ENGINES || ENGINES.join(',')).split(',');

// tools/serve-web on a free port of its own (with a folder of scripted runs at /scripts/ where given):
// its address, and how to stop it.
async function serveSite(scriptsDir) {
  const args = [join(ROOT, 'tools', 'serve-web'), '--port', '0', ...(scriptsDir ? ['--scripts', scriptsDir] : []), SITE];
  const server = spawn('/usr/bin/python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error('tools/serve-web ended with ' + code)));
  });
  const ended = new Promise((resolve) => server.once('exit', resolve));
  return { address, stop: () => { server.kill(); return ended; } };
}

// Scripts for scripted pages, written into the scratch folder and served by the site itself at addresses
// ending in their names: the page plays ?script=ADDRESS from its own site only (WebKitGTK's driver runs
// nothing before a page's own scripts, so window.brindovaScript cannot be set there in time).
let scripts;
function scriptFolder(dir) {
  mkdirSync(dir);
  let count = 0;
  return {
    dir,
    add: (name, text) => {
      const sub = String(count++);
      mkdirSync(join(dir, sub));
      writeFileSync(join(dir, sub, name), text);
      return `${site.address}scripts/${sub}/${name}`;
    },
  };
}

let site, scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'brindova-web-'));
  scripts = scriptFolder(join(scratch, 'scripts'));
  site = await serveSite(scripts.dir);
});

after(async () => {
  if (site) await site.stop();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

const screenOf = (page) => page.evaluate(() => (window.Module && Module.br && Module.br.screen) || '');

async function untilScreen(page, label, timeout = 30000) {
  await page.waitForFunction((l) => window.Module && Module.br && Module.br.screen === l, label, { timeout });
}

// Where the game lays its 800 x 1280 canvas in a box of w x h: one scale, the smaller, centred.
function canvasFit(w, h) {
  const s = Math.min(w / 800, h / 1280);
  return { s, x: (w - 800 * s) / 2, y: (h - 1280 * s) / 2 };
}

// A real touch at a point of the design canvas (800 x 1280), in the page's CSS pixels.
async function touchCanvas(page, x, y) {
  const box = await page.box('#game');
  if (!box) throw new Error(`no game canvas on ${await page.url()}`);
  const f = canvasFit(box.width, box.height);
  await page.tap(box.x + f.x + x * f.s, box.y + f.y + y * f.s);
}

// A tap on the title's start button (screen/btnStart) and the level select it leads to.
async function startFromTitle(page) {
  await untilScreen(page, 'TitleScreen');
  await touchCanvas(page, 400, 640);
  await untilScreen(page, 'LevelSelect', 10000);
}

// How many distinct colours a PNG (base64) shows, counted in the page on a grid of samples.
function colourCount(page, png) {
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const pixels = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let y = 0; y < c.height; y += 7) for (let x = 0; x < c.width; x += 7) {
      const i = (y * c.width + x) * 4;
      seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
    return seen.size;
  }, png);
}

// How far two PNGs (base64) of the same size are apart, compared in the page: the share of pixels whose
// colour differs by more than `tolerance` in some channel, and the mean difference. With `play` 1, a
// pixel is compared with the closest of the other's 3 x 3 pixels around it.
function difference(page, a, b, tolerance, play = 0) {
  return page.evaluate(async ([a, b, tolerance, play]) => {
    const pixels = async (data) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
      const c = document.createElement('canvas');
      c.width = bitmap.width;
      c.height = bitmap.height;
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const [pa, pb] = [await pixels(a), await pixels(b)];
    if (pa.width !== pb.width || pa.height !== pb.height) return {size: `${pa.width}x${pa.height} vs ${pb.width}x${pb.height}`};
    let over = 0, sum = 0;
    const w = pa.width, h = pa.height;
    for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) {
      const i = (y * w + x) * 4;
      let closest = 255;
      for (let dy = -play; dy <= play; ++dy) for (let dx = -play; dx <= play; ++dx) {
        const u = Math.min(w - 1, Math.max(0, x + dx)), v = Math.min(h - 1, Math.max(0, y + dy));
        const j = (v * w + u) * 4;
        let worst = 0;
        for (let k = 0; k < 3; ++k) worst = Math.max(worst, Math.abs(pa.data[i + k] - pb.data[j + k]));
        closest = Math.min(closest, worst);
      }
      sum += closest;
      if (closest > tolerance) ++over;
    }
    const n = w * h;
    return {over: over / n, mean: sum / n};
  }, [a, b, tolerance, play]);
}

// The game's canvas as drawn now, as PNG (base64), at its backing size.
const canvasPng = (page) => page.evaluate(() => document.getElementById('game').toDataURL('image/png').split(',')[1]);

const examplesDir = join(ROOT, 'docs', 'examples');
const examples = readdirSync(examplesDir).filter((f) => f.endsWith('.txt')).sort();

// The desktop game's captures of a script at 450 x 720 (the size a scripted page is given): name -> PNG
// (base64), in a fresh folder of its own, made once for all engines. Run beside this process's own
// servers, not blocking them.
const desktopRuns = new Map();
function desktopShots(example, extra) {
  // The sample promotion server's address differs from run to run; what it serves does not.
  const key = JSON.stringify([example, extra.map((a) => (a.startsWith('http:') ? 'promo' : a))]);
  if (!desktopRuns.has(key)) desktopRuns.set(key, (async () => {
    assert.ok(existsSync(DESKTOP), `no desktop game at ${DESKTOP}: run tools/build first`);
    const dir = mkdtempSync(join(scratch, 'desktop-'));
    await promisify(execFile)(DESKTOP, ['--script', resolve(examplesDir, example), '--shots', join(dir, 'shots'), '--window', '450x720',
                                        '--data-dir', join(dir, 'data'), '--pictures-dir', join(dir, 'pictures'), '--mute', ...extra],
                              // The language is --lang's or English, whatever the locale of the tests; Mesa keeps
                              // no shaders in the user's cache folder.
                              { env: { ...process.env, ALSOFT_DRIVERS: 'null', DISPLAY: '', LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '', LANG: '',
                                       MESA_SHADER_CACHE_DISABLE: 'true' },
                                timeout: 120000 });
    const shots = {};
    for (const f of readdirSync(join(dir, 'shots'))) shots[f.replace(/\.png$/, '')] = readFileSync(join(dir, 'shots', f)).toString('base64');
    return shots;
  })());
  return desktopRuns.get(key);
}
// The sample promotion server on a free port, answering with CORS headers, its feeds naming its own
// address in place of the port they are written for, so runs side by side do not meet.
const SAMPLE_ADDRESS = 'http://127.0.0.1:8765';
function promoSample() {
  const dir = join(ROOT, 'assets', 'promo-sample');
  const types = { '.xml': 'application/xml', '.png': 'image/png', '.jpg': 'image/jpeg' };
  const s = createServer((req, res) => {
    // The game asks for SERVER + "//xml/...": the path as sent, its leading slashes dropped.
    const path = decodeURIComponent(req.url.split('?')[0]).replace(/^\/+/, '');
    if (path.split('/').includes('..')) { res.writeHead(404); res.end(); return; }
    try {
      const ext = path.slice(path.lastIndexOf('.'));
      let body = readFileSync(join(dir, path));
      if (ext === '.xml') body = body.toString('utf8').replaceAll(SAMPLE_ADDRESS, s.url);
      res.writeHead(200, { 'Content-Type': types[ext] || 'application/octet-stream', 'Access-Control-Allow-Origin': '*' });
      res.end(body);
    } catch (e) {
      res.writeHead(404, { 'Access-Control-Allow-Origin': '*' });
      res.end();
    }
  });
  return new Promise((resolve, reject) => {
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      s.url = `http://127.0.0.1:${s.address().port}`;
      resolve(s);
    });
  });
}

// A promotion server whose feeds never end: 100 MB each, the more-games feed with its length declared,
// the first popup's feed streamed without one. It answers once go() is called (when the page has settled,
// so what it counts is the page's doing and not a busy start), sends 64 KB at a time, the next one 10 ms
// after the connection took the last, and counts what the connection took, until the browser hangs up.
const PIECE = 64 * 1024;
function endlessFeeds() {
  const total = 100 * 1024 * 1024;
  const feeds = { '/GirlGamesXML/com.quillfen.brindova.xml': { declared: true }, '/xml/9B.xml': { declared: false } };
  let go;
  const going = new Promise((resolve) => { go = resolve; });
  const s = createServer(async (req, res) => {
    const feed = feeds[req.url.split('?')[0].replace(/^\/+/, '/')];
    const headers = { 'Content-Type': 'application/xml', 'Access-Control-Allow-Origin': '*' };
    if (!feed) { res.writeHead(404, headers); res.end(); return; }
    if (feed.declared) headers['Content-Length'] = String(total);
    feed.sent = 0;
    feed.closed = new Promise((resolve) => res.on('close', resolve));
    await going;
    res.writeHead(200, headers);
    const piece = Buffer.alloc(PIECE, 0x20);
    let open = true;
    res.on('close', () => { open = false; });
    const next = () => {
      if (!open) return;
      if (feed.sent >= total) { res.end(); return; }
      res.write(piece, (error) => {
        if (error) return;
        feed.sent += PIECE;
        setTimeout(next, 10);
      });
    };
    next();
  });
  return new Promise((resolve, reject) => {
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      s.url = `http://127.0.0.1:${s.address().port}`;
      s.feeds = feeds;
      s.go = go;
      resolve(s);
    });
  });
}

// The tests, one engine's.
function engineTests(name) {
  let engine;
  before(async () => {
    engine = await launch(name);
    console.log(`${name}: ${engine.version}`);
  });
  after(async () => { if (engine) await engine.close(); });

  // A page of its own (its own storage) on the phone, or on the given device.
  const openPage = (device = PHONE, base = site.address) => engine.newPage(base, device);
  // A fresh page at `query` whose scripted run has ended. WebKitGTK's page has now and then stopped partway
  // through a run (a different run each time, in about one full run of three; cause not found): there a
  // run not ended in four minutes is said, and played once more in a fresh page.
  const playedToEnd = async (query, what) => {
    const ended = (page) => page.waitForFunction(() => window.Module && Module.br && Module.br.result, null,
                                                 { timeout: name === 'webkit' ? 240000 : 540000, polling: 500 });
    let page = await openPage();
    try {
      await page.goto(site.address + query);
      await ended(page);
      return page;
    } catch (e) {
      if (name !== 'webkit') {
        await page.close();
        throw e;
      }
      const at = await page.evaluate(() => (window.Module && Module.br && Module.br.screen) || '').catch(() => '?');
      console.log(`webkit: ${what} stalled (screen ${at}), played again in a fresh page`);
      await page.close();
    }
    page = await openPage();
    try {
      await page.goto(site.address + query);
      await ended(page);
      return page;
    } catch (e) {
      await page.close();
      throw e;
    }
  };

  // The desktop sets a picture at rest on whole pixels, texel for pixel, where the page's browser sets it
  // at its fractional place, smoothed; Firefox also strokes the art's outlines a little apart from cairo's:
  // captures are compared with the desktop's with a pixel's play.
  const play = 1;

  // The page on the phone, its canvas at the device pixel ratio of the viewport the engine gave.
  test('the page loads with no error, draws its splash at the device pixel ratio and shows the title', async () => {
    const page = await openPage();
    try {
      await page.goto(site.address);
      await page.waitForFunction(() => window.Module && Module.br && Module.br.timing.firstFrame > 0, null, { timeout: 20000 });
      const [width, height, ratio] = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]);
      assert.equal(ratio, PHONE.scale);
      // WebKitGTK: MiniBrowser's window is never narrower than its toolbar (447 points).
      assert.deepEqual([width, height], [name === 'webkit' ? 447 : PHONE.width, PHONE.height]);
      assert.deepEqual(await page.evaluate(() => [Module.br.width(), Module.br.height()]), [width * ratio, height * ratio]);
      await untilScreen(page, 'TitleScreen');
      await page.waitForFunction(() => Module.br.timing.titleReady > 0, null, { timeout: 20000 });
      // The page neither scrolls nor zooms under the game.
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('game')).touchAction), 'none');
      assert.ok(await colourCount(page, await page.screenshot('#game')) > 50, 'the title screen is drawn');
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

  test('a touch on the start button reaches the level select, and sound starts after the first touch', async () => {
    const page = await openPage();
    try {
      await page.goto(site.address);
      await untilScreen(page, 'TitleScreen');
      assert.equal(await page.evaluate(() => Module.br.audio.unlocked), false, 'no sound before a touch');
      await page.evaluate(() => {
        const start = Module.br.audioStart;
        Module.br.startedIds = [];
        Module.br.audioStart = (id, ...rest) => { Module.br.startedIds.push(id); start(id, ...rest); };
      });
      await touchCanvas(page, 400, 640);  // screen/btnStart
      await untilScreen(page, 'LevelSelect', 10000);
      const audio = await page.evaluate(() => ({ unlocked: Module.br.audio.unlocked, started: Module.br.audio.started, ids: Module.br.startedIds }));
      assert.equal(audio.unlocked, true);
      assert.ok(audio.started > 0, 'the music and the click are played through WebAudio');
      // A second start of one sound would play it twice over, the first out of the game's reach.
      assert.equal(new Set(audio.ids).size, audio.ids.length, 'each sound is started once: ' + audio.ids);
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

  test('a reload keeps a saved record, and the game reads it back', async () => {
    const page = await openPage();
    try {
      await page.goto(site.address);
      await startFromTitle(page);
      const key = await page.evaluate(() => Object.keys(localStorage).find((k) => k.startsWith('brindova/unlockedArray')));
      assert.ok(key, 'the level select writes its record');
      // A score from an earlier visit, written whole as the game writes it.
      const saved = 'brindova record 1\nscore 3\n';
      await page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, saved]);
      await page.reload();
      await startFromTitle(page);
      const after = await page.evaluate((k) => localStorage.getItem(k), key);
      assert.match(after, /^brindova record 1\n/);
      assert.match(after, /\nscore 3\n/, 'the score from before the reload is kept');
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

  // Browsers pass over a history entry a page made before the player touched it (WebKit always), so the
  // player has touched the title (its lawn, where nothing answers) before going back.
  test('the browser\'s back gesture brings up the exit prompt, and the page stays', async () => {
    const page = await openPage();
    try {
      await page.goto(site.address + '?size=450x720');
      await untilScreen(page, 'TitleScreen');
      await page.waitForFunction(() => Module.br.timing.titleReady > 0, null, { timeout: 20000 });
      const desktop = await desktopShots('exit-prompt.txt', []);
      await touchCanvas(page, 400, 1180);
      await page.waitForTimeout(100);
      await page.goBack();
      await page.waitForTimeout(500);
      assert.equal(await page.url(), site.address + '?size=450x720', 'the page is not left');
      const d = await difference(page, await canvasPng(page), desktop['exit-prompt'], 48, play);
      assert.ok(d.over < 0.01 && d.mean < 4, `the exit prompt shows as on the desktop: ${JSON.stringify(d)}`);
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

  test('the app installs well: an id, a maskable icon, portrait screenshots, and a named canvas', async () => {
    const manifest = JSON.parse(readFileSync(join(SITE, 'manifest.webmanifest'), 'utf8'));
    assert.ok(manifest.id, 'an id');
    const maskable = manifest.icons.filter((i) => i.purpose === 'maskable');
    assert.ok(maskable.some((i) => i.sizes === '512x512'), 'a maskable icon of 512 pixels');
    for (const i of maskable) assert.ok(existsSync(join(SITE, i.src)), i.src);
    assert.ok(manifest.screenshots.length >= 2, 'two screenshots or more');
    for (const s of manifest.screenshots) {
      const [w, h] = s.sizes.split('x').map(Number);
      assert.ok(h > w && existsSync(join(SITE, s.src)), `${s.src} is there, portrait`);
    }
    const page = await openPage();
    try {
      await page.goto(site.address);
      const named = await page.evaluate(() => [document.getElementById('game').getAttribute('aria-label'),
                                               document.getElementById('game').getAttribute('role')]);
      assert.ok(named[0], 'the canvas has a name');
      assert.ok(named[1], 'and a role');
    } finally {
      await page.close();
    }
  });

  test('a landscape start shows the whole canvas centred, a resize lays it out afresh, and touches land on it', async () => {
    const page = await openPage(LANDSCAPE);
    try {
      await page.goto(site.address);
      await untilScreen(page, 'TitleScreen');
      const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
      assert.deepEqual([width, height], [LANDSCAPE.width, LANDSCAPE.height]);
      // The page's canvas is the whole window; the game centres its own canvas in it.
      assert.deepEqual(await page.box('#game'), { x: 0, y: 0, width, height });
      assert.deepEqual(await page.evaluate(() => [Module.br.width(), Module.br.height()]), [LANDSCAPE.scale * width, LANDSCAPE.scale * height]);
      assert.notEqual(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(0, 0, 0)');
      const aside = await page.evaluate(() => {
        const c = document.getElementById('game');
        const g = document.createElement('canvas').getContext('2d');
        g.canvas.width = c.width;
        g.canvas.height = c.height;
        g.drawImage(c, 0, 0);
        return [...g.getImageData(20, c.height / 2, 1, 1).data.slice(0, 3)];
      });
      assert.ok(Math.max(...aside) > 60, `beside the canvas the scene goes on, not black: ${aside}`);
      // Turned to portrait (WebKitGTK: no narrower than MiniBrowser's toolbar, 447 points).
      await page.resize(PHONE.width, PHONE.height);
      await page.waitForFunction(() => innerHeight > innerWidth && Module.br.width() === innerWidth * devicePixelRatio &&
                                       Module.br.height() === innerHeight * devicePixelRatio, null, { timeout: 10000 });
      await touchCanvas(page, 400, 640);  // screen/btnStart, where the resized window shows it
      await untilScreen(page, 'LevelSelect', 10000);
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

  // The title, a level and the exit prompt over it, in windows of three shapes: the desktop's 450 x 720
  // capture scaled into the centred canvas against the page's; outside it, the scene's colours and no black.
  const SHAPES_RUN = 'wait 280\nexpect screen TitleScreen\nshot title\ntap screen/btnStart\nwait 30\ntap btnDressup\nwait 60\n' +
                     'expect screen Dressup\nshot level\nkey back\nwait 10\nexpect exitPop visible\nshot prompt\n';
  test('in windows of 390x844, 768x1024 and 1024x600 the canvas shows whole and centred with the scene around it', { timeout: 600000 }, async () => {
    const file = join(scratch, 'shapes.txt');
    writeFileSync(file, SHAPES_RUN);
    const desktop = await desktopShots(file, []);
    const script = scripts.add('shapes.txt', SHAPES_RUN);
    for (const [w, h] of [[390, 844], [768, 1024], [1024, 600]]) {
      const page = await playedToEnd(`?size=${w}x${h}&script=` + encodeURIComponent(script), `shapes.txt at ${w}x${h}`);
      try {
        const result = await page.evaluate(() => Module.br.result);
        assert.equal(result.message, '', `${w}x${h}: ${result.message}`);
        const f = canvasFit(w, h);
        const area = [Math.round(f.x), Math.round(f.y), Math.round(f.x) + 800 * f.s, Math.round(f.y) + 1280 * f.s];
        for (const shot of ['title', 'level', 'prompt']) {
          const png = await page.evaluate((s) => Module.br.shot(s), shot);
          const r = await page.evaluate(async ([data, want, area]) => {
            const pixels = async (d, dw, dh, into) => {
              const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + d)).blob());
              const c = document.createElement('canvas');
              c.width = dw;
              c.height = dh;
              const g = c.getContext('2d');
              g.imageSmoothingQuality = 'high';
              if (into) g.drawImage(bitmap, into[0], into[1], into[2] - into[0], into[3] - into[1]);
              else g.drawImage(bitmap, 0, 0);
              return g.getImageData(0, 0, dw, dh).data;
            };
            const [w, h] = [area[4], area[5]];
            const got = await pixels(data, w, h), ref = await pixels(want, w, h, area);
            let sum = 0, n = 0, black = 0, out = 0;
            const colours = new Set();
            for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) {
              const i = (y * w + x) * 4;
              if (x >= Math.ceil(area[0]) && x < Math.floor(area[2]) && y >= Math.ceil(area[1]) && y < Math.floor(area[3])) {
                for (let k = 0; k < 3; ++k) sum += Math.abs(got[i + k] - ref[i + k]);
                n += 3;
              } else {
                ++out;
                if (Math.max(got[i], got[i + 1], got[i + 2]) < 24) ++black;
                colours.add((got[i] << 16) | (got[i + 1] << 8) | got[i + 2]);
              }
            }
            return { mean: sum / n, black: black / Math.max(1, out), colours: colours.size };
          }, [png, desktop[shot], [...area, w, h]]);
          assert.ok(r.mean < 8, `${w}x${h} ${shot}: the canvas as the desktop draws it at 450 x 720: ${JSON.stringify(r)}`);
          assert.ok(r.black < 0.001 && r.colours > 1, `${w}x${h} ${shot}: the scene around the canvas: ${JSON.stringify(r)}`);
        }
        assert.deepEqual(await page.errors(), []);
      } finally {
        await page.close();
      }
    }
  });

  // Offline is the site's server gone: the service worker has the whole site once it is active.
  test('after the first visit the game starts offline', async () => {
    const own = await serveSite();
    const page = await openPage(PHONE, own.address);
    try {
      await page.goto(own.address);
      await untilScreen(page, 'TitleScreen');
      await page.waitForFunction(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return !!(r && r.active && r.active.state === 'activated' && navigator.serviceWorker.controller);
      }, null, { timeout: 30000, polling: 250 });
      await own.stop();
      await page.reload();
      await untilScreen(page, 'TitleScreen');
      await page.waitForFunction(() => Module.br.timing.titleReady > 0, null, { timeout: 20000 });
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
      await own.stop();
    }
  });

  test('?record writes the touches as a script that plays them again, offered as a file', async () => {
    const page = await openPage();
    let recorded;
    try {
      await page.goto(site.address + '?record&size=450x720');
      await startFromTitle(page);
      await page.waitForTimeout(300);
      recorded = await page.evaluate(() => Module.br.recordingText());
      // A mouse may come to where the touch lands as it lands, which the game records as a move there:
      // WebKitGTK's driver taps with the mouse, and Firefox makes up a hover there for the page's layout.
      const at = '4\\d\\d(\\.\\d+)? 6\\d\\d(\\.\\d+)?';
      const hover = name === 'firefox' || name === 'webkit' ? `(move ${at}\\n)?` : '';
      const touch = new RegExp(`\\nwait \\d+\\n${hover}press ${at}\\n`);
      assert.match(recorded, touch, 'the touch on the start button, at canvas coordinates');
      assert.match(recorded, /\nquit\n$/);
      // The button hands the browser a link to the file to download: its name and what it holds.
      const offered = await page.evaluate(() => new Promise((resolve) => {
        HTMLAnchorElement.prototype.click = function () { fetch(this.href).then((r) => r.text()).then((text) => resolve({ name: this.download, text })); };
        document.getElementById('save-recording').click();
      }));
      // The recording goes on meanwhile: the ticks before its end have grown.
      const steps = (text) => text.replace(/wait \d+\nquit\n$/, '');
      assert.equal(offered.name, 'brindova-recording.txt');
      assert.equal(steps(offered.text), steps(recorded));
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }

    // Played again as a script, it reaches the level select on the same tick.
    const again = await openPage();
    try {
      const script = scripts.add('recording.txt', recorded.replace(/quit\n$/, 'expect screen LevelSelect\n'));
      await again.goto(site.address + '?size=450x720&script=' + encodeURIComponent(script));
      await again.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 60000, polling: 200 });
      const result = await again.evaluate(() => Module.br.result);
      assert.equal(result.message, '');
      assert.ok(result.log.some((line) => / screen LevelSelect$/.test(line)), result.log.join('\n'));
      assert.deepEqual(await again.errors(), []);
    } finally {
      await again.close();
    }
  });

  // A script passes the parental gate, so a link from anywhere must not be able to drive the game. A
  // script refused or not read is the run's result, and the page says why over its loading cover rather
  // than seem to load for ever.
  test('a script from another site is refused, one not found is not played, and the page says why', async () => {
    const cases = [
      { script: 'http://127.0.0.1:1/gate.txt', reason: /must come from this site: http:\/\/127\.0\.0\.1:1\/gate\.txt/ },
      { script: `${site.address}scripts/no-such-script.txt`, reason: /cannot read the script: .*404/ },
    ];
    for (const { script, reason } of cases) {
      const page = await openPage();
      try {
        await page.goto(site.address + '?script=' + encodeURIComponent(script));
        await page.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 30000, polling: 200 });
        const result = await page.evaluate(() => Module.br.result);
        assert.equal(result.status, 1, script);
        assert.match(result.message, reason);
        assert.equal(await page.evaluate(() => Module.br.scripted()), false);
        // Said once the game has had its go at starting, which waits for the start's pack.
        await page.waitForFunction(() => !document.getElementById('broken').hidden, null, { timeout: 30000, polling: 200 });
        const shown = await page.evaluate(() => {
          const note = document.getElementById('broken');
          const box = note.getBoundingClientRect();
          return {
            text: note.textContent,
            onTop: document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) === note,
            covered: document.getElementById('loading') !== null,
          };
        });
        assert.equal(shown.text, 'The script could not be played: ' + result.message);
        assert.ok(shown.covered && shown.onTop, `the reason shows over the loading cover: ${JSON.stringify(shown)}`);
      } finally {
        await page.close();
      }
    }
  });

  test('every sound is packed as Ogg Vorbis and as MP3, and the two decode alike', async () => {
    const page = await openPage();
    try {
      await page.goto(site.address);
      await untilScreen(page, 'TitleScreen');
      const sounds = await page.evaluate(async () => {
        const decoder = new OfflineAudioContext(1, 1, 44100);
        const decode = async (path) => {
          const b = FS.readFile(path);
          const buffer = await decoder.decodeAudioData(b.buffer.slice(b.byteOffset, b.byteOffset + b.byteLength));
          const x = buffer.getChannelData(0);
          let sum = 0;
          for (const v of x) sum += v * v;
          return {seconds: buffer.duration, rmsDb: 10 * Math.log10(sum / x.length)};
        };
        const out = [];
        for (const f of FS.readdir('/assets/sounds').filter((n) => n.endsWith('.ogg')).sort())
          out.push({name: f, ogg: await decode('/assets/sounds/' + f), mp3: await decode('/assets/sounds/' + f.replace(/\.ogg$/, '.mp3'))});
        return {out, picked: Module.br.soundFile('/assets/sounds/Click.ogg'), ogg: document.createElement('audio').canPlayType('audio/ogg; codecs=vorbis')};
      });
      assert.equal(sounds.out.length, 31);
      for (const { name, ogg, mp3 } of sounds.out) {
        assert.ok(Math.abs(ogg.seconds - mp3.seconds) < 0.03, `${name}: ${ogg.seconds} s as Ogg, ${mp3.seconds} s as MP3`);
        assert.ok(Math.abs(ogg.rmsDb - mp3.rmsDb) < 1, `${name}: ${ogg.rmsDb} dB as Ogg, ${mp3.rmsDb} dB as MP3`);
      }
      // Each of the three plays Ogg Vorbis; a browser that does not (Safari before 17) gets the MP3.
      assert.notEqual(sounds.ogg, '', `${name} says it plays Ogg Vorbis`);
      assert.equal(sounds.picked, '/assets/sounds/Click.ogg', `${name} plays the Ogg`);
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

  test('a feed over the cap is cut off at once, by its declared length or as it streams', { timeout: 60000 }, async () => {
    const cap = 1024 * 1024;  // the page's cap for a feed
    const feeds = await endlessFeeds();
    const page = await openPage();
    try {
      await page.goto(site.address + '?promo-server=' + encodeURIComponent(feeds.url));
      await untilScreen(page, 'TitleScreen');
      await page.waitForTimeout(1000);
      feeds.go();
      for (const [path, feed] of Object.entries(feeds.feeds)) {
        assert.ok(feed.closed, `${path} was asked for`);
        const hungUp = await Promise.race([feed.closed.then(() => true), new Promise((r) => setTimeout(() => r(false), 20000))]);
        assert.ok(hungUp, `the browser still takes ${path} after 20 s (${feed.sent} bytes)`);
        console.log(`${name}: ${path}: ${feed.sent} bytes sent before the browser hung up`);
        // Refused on its headers, a feed has sent only what was on the way when they came; read, the cap and
        // the piece that went over it. Firefox takes in more before the page sees the headers, the more the
        // busier the machine (1 to 7 pieces seen): up to half the cap.
        const onTheWay = name === 'firefox' ? cap / 2 : 4 * PIECE;
        assert.ok(feed.sent <= (feed.declared ? onTheWay : cap + PIECE), `${path}: ${feed.sent} bytes sent`);
      }
    } finally {
      await page.close();
      feeds.close();
    }
  });

  // How far a shot may be from the desktop's: 1 % of its pixels, a mean of 4 levels. Firefox's splash bar
  // is still short when a scripted page captures the splash (the desktop's, and chromium's and WebKitGTK's,
  // are full): about 1.4 % of its pixels. The title with the more-games row: its downloaded pictures are
  // scaled by each browser's own filter beside art set on whole pixels, about 1.3 % of the pixels and a
  // mean of 4.1 levels apart in chromium. The level select's cards breathe all the while, drawn from rasters
  // each browser stretches with its own filter: about 1.3 % of the pixels apart in chromium.
  const apart = { 'title-with-games': { over: 0.02, mean: 5 }, 'level-select-with-promotion': { over: 0.02 },
                  ...(name === 'firefox' ? { splash: { over: 0.02 } } : {}) };
  const within = (shot) => ({ over: 0.01, mean: 4, ...apart[shot] });
  // The words are the browser's language, or ?lang's: the title screen and the level select as the desktop
  // draws them in that language, and unlike the English ones.
  test('the words are in the browser\'s language, or in the language ?lang names', { timeout: 600000 }, async () => {
    const example = 'to-level-select.txt';
    const script = scripts.add(example, readFileSync(join(examplesDir, example), 'utf8'));
    const english = await desktopShots(example, ['--lang', 'en']);
    for (const [lang, query, locale] of [['tr', '&lang=tr', 'de-DE'], ['de', '', 'de-AT']]) {
      const desktop = await desktopShots(example, ['--lang', lang]);
      const page = await openPage({ ...PHONE, locale });
      try {
        await page.goto(site.address + '?size=450x720&script=' + encodeURIComponent(script) + query);
        await page.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 540000, polling: 500 });
        const result = await page.evaluate(() => Module.br.result);
        assert.equal(result.status, 0, result.message);
        for (const shot of ['title', 'level-select']) {
          const png = await page.evaluate((s) => Module.br.shot(s), shot);
          const same = await difference(page, png, desktop[shot], 48, play);
          assert.ok(same.over < 0.01 && same.mean < 4, `${lang} ${shot} is far from the desktop's: ${JSON.stringify(same)}`);
          const other = await difference(page, png, english[shot], 48, play);
          assert.ok(other.over > 0.002, `${lang} ${shot} shows the English words: ${JSON.stringify(other)}`);
        }
        assert.deepEqual(await page.errors(), []);
      } finally {
        await page.close();
      }
    }
  });

  for (const example of examples) {
    test(`the example ${example} passes in the page, its captures drawn as the desktop draws them`, { timeout: 600000 }, async () => {
      const text = readFileSync(join(examplesDir, example), 'utf8');
      // Each frame drawn by regions is checked in the page against the same frame drawn whole.
      let query = '?size=450x720&regions=check&script=' + encodeURIComponent(scripts.add(example, text));
      let promo = null;
      const extra = [];
      if (/promo-server/.test(text)) {
        promo = await promoSample();
        query += '&promo-server=' + encodeURIComponent(promo.url);
        extra.push('--promo-server', promo.url);
      }
      let page = null;
      try {
        page = await playedToEnd(query, example);
        const result = await page.evaluate(() => Module.br.result);
        writeFileSync(join(scratch, `${name}-${example}.log`), result.log.join('\n') + '\n');
        assert.equal(result.message, '', `${example}: ${result.message}`);
        assert.equal(result.status, 0);
        const check = await page.evaluate(() => Module.br.regionCheck);
        assert.equal(check.differing, 0, `${check.differing} of ${check.frames} frames drawn by regions are not the whole ` +
                     `redraw's: the first ${JSON.stringify(check.first)}`);
        const desktop = await desktopShots(example, extra);
        for (const m of text.matchAll(/^\s*shot\s+(\S+)/gm)) {
          const png = await page.evaluate((shot) => Module.br.shot(shot), m[1]);
          assert.ok(png, `the shot ${m[1]} was written`);
          assert.ok(await colourCount(page, png) > 20, `the shot ${m[1]} is not blank`);
          // The browser rasterises the art and smooths its edges its own way: close, not equal.
          assert.ok(desktop[m[1]], `the desktop wrote the shot ${m[1]} too`);
          const d = await difference(page, png, desktop[m[1]], 48, play);
          assert.ok(d.over < within(m[1]).over && d.mean < within(m[1]).mean, `the shot ${m[1]} is far from the desktop's: ${JSON.stringify(d)}`);
        }
        assert.deepEqual(await page.errors(), []);
      } finally {
        if (page) await page.close();
        if (promo) promo.close();
      }
    });
  }
}

describe('the web build', { concurrency: engines.length }, () => {
  for (const name of engines) describe(name, { concurrency: 1 }, () => engineTests(name));
});
