// The web build in Debian's chromium, headless, in a phone's viewport (390 x 844 at 3 device pixels a
// point, touch): the page loads cleanly, a touch on the title's start button reaches the level select and
// starts the sound, a reload keeps a saved record, the back gesture brings up the exit prompt, a landscape
// window shows the whole canvas centred with the scene around it and takes touches on it, also once
// resized, windows of three shapes show the desktop's canvas centred, the app's manifest and canvas are
// fit to install, the game starts offline after the first visit, a recorded session plays again as a
// script, and every example script of docs/examples passes in the page with captures that are not blank
// and look like the desktop's captures of the same script, each of its frames drawn by regions the same
// pixels as drawn whole; a feed over the cap is cut off at once.
//
// Needs the site (tools/build-web) and the desktop game (tools/build, for its captures). Run:
// tools/test-web (or: cd web/tests && npm ci && node --test).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = process.env.BRINDOVA_SITE || join(ROOT, 'build-web', 'site');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const DESKTOP = process.env.BRINDOVA_DESKTOP || join(ROOT, 'build', 'brindova');
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

let server, base, browser, scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'brindova-web-'));
  server = spawn('/usr/bin/python3', [join(ROOT, 'tools', 'serve-web'), '--port', '0', SITE], { stdio: ['ignore', 'pipe', 'inherit'] });
  base = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error('tools/serve-web ended with ' + code)));
  });
  browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=user-gesture-required'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A page of its own (its own storage), with every console error and page error collected. Failed loads
// from other hosts (the built-in promotion server, which does not exist here) are the network's, not the
// game's.
async function openPage(init, device = PHONE) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    const where = m.location().url || '';
    if (/Failed to load resource/.test(m.text()) && !where.startsWith(base)) return;
    errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  if (init) await page.addInitScript(init.fn, init.arg);
  return { context, page, errors };
}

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
  const box = await page.locator('#game').boundingBox({ timeout: 10000 }).catch((e) => {
    throw new Error(`no game canvas on ${page.url()} (${e.message.split('\n')[0]})`);
  });
  const f = canvasFit(box.width, box.height);
  await page.touchscreen.tap(box.x + f.x + x * f.s, box.y + f.y + y * f.s);
}

// How many distinct colours a PNG (base64) shows, counted in the page on a grid of samples.
// A tap on the title's start button (screen/btnStart) and the level select it leads to.
async function startFromTitle(page) {
  await untilScreen(page, 'TitleScreen');
  await touchCanvas(page, 400, 640);
  await untilScreen(page, 'LevelSelect', 10000);
}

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
// colour differs by more than `tolerance` in some channel, and the mean difference.
function difference(page, a, b, tolerance) {
  return page.evaluate(async ([a, b, tolerance]) => {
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
    for (let i = 0; i < pa.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) worst = Math.max(worst, Math.abs(pa.data[i + k] - pb.data[i + k]));
      sum += worst;
      if (worst > tolerance) ++over;
    }
    const n = pa.data.length / 4;
    return {over: over / n, mean: sum / n};
  }, [a, b, tolerance]);
}

// The game's canvas as drawn now, as PNG (base64), at its backing size.
const canvasPng = (page) => page.evaluate(() => document.getElementById('game').toDataURL('image/png').split(',')[1]);

// The desktop game's captures of a script at 450 x 720 (the size a scripted page is given): name -> PNG
// (base64), in a fresh folder of its own. Run beside this process's own servers, not blocking them.
async function desktopShots(example, extra) {
  assert.ok(existsSync(DESKTOP), `no desktop game at ${DESKTOP}: run tools/build first`);
  const dir = mkdtempSync(join(scratch, 'desktop-'));
  await promisify(execFile)(DESKTOP, ['--script', resolve(examplesDir, example), '--shots', join(dir, 'shots'), '--window', '450x720',
                                          '--data-dir', join(dir, 'data'), '--pictures-dir', join(dir, 'pictures'), '--mute', ...extra],
                                          // The language is --lang's or English, whatever the locale of the tests.
                                          { env: { ...process.env, ALSOFT_DRIVERS: 'null', DISPLAY: '', LANGUAGE: '', LC_ALL: '',
                                                   LC_MESSAGES: '', LANG: '' }, timeout: 120000 });
  const shots = {};
  for (const f of readdirSync(join(dir, 'shots'))) shots[f.replace(/\.png$/, '')] = readFileSync(join(dir, 'shots', f)).toString('base64');
  return shots;
}

test('the page loads with no error, draws its splash at the device pixel ratio and shows the title', async () => {
  const { context, page, errors } = await openPage();
  await page.goto(base);
  await page.waitForFunction(() => window.Module && Module.br && Module.br.timing.firstFrame > 0, null, { timeout: 20000 });
  assert.deepEqual(await page.evaluate(() => [Module.br.width(), Module.br.height()]), [1170, 2532]);
  await untilScreen(page, 'TitleScreen');
  await page.waitForFunction(() => Module.br.timing.titleReady > 0, null, { timeout: 20000 });
  // The page neither scrolls nor zooms under the game.
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('game')).touchAction), 'none');
  const shot = (await page.locator('#game').screenshot()).toString('base64');
  assert.ok(await colourCount(page, shot) > 50, 'the title screen is drawn');
  assert.deepEqual(errors, []);
  await context.close();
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
  const { context, page } = await openPage();
  await page.goto(base);
  assert.ok(await page.locator('#game').getAttribute('aria-label'), 'the canvas has a name');
  assert.ok(await page.locator('#game').getAttribute('role'), 'and a role');
  await context.close();
});

test('a touch on the start button reaches the level select, and sound starts after the first touch', async () => {
  const { context, page, errors } = await openPage();
  await page.goto(base);
  await untilScreen(page, 'TitleScreen');
  assert.equal(await page.evaluate(() => Module.br.audio.unlocked), false, 'no sound before a touch');
  await touchCanvas(page, 400, 640);  // screen/btnStart
  await untilScreen(page, 'LevelSelect', 10000);
  const audio = await page.evaluate(() => ({ unlocked: Module.br.audio.unlocked, state: Module.br.audio.ctx && Module.br.audio.ctx.state,
                                             started: Module.br.audio.started }));
  assert.equal(audio.unlocked, true);
  assert.ok(audio.started > 0, 'the music and the click are played through WebAudio');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a reload keeps a saved record, and the game reads it back', async () => {
  const { context, page, errors } = await openPage();
  await page.goto(base);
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
  assert.deepEqual(errors, []);
  await context.close();
});

test('the browser\'s back gesture brings up the exit prompt, and the page stays', async () => {
  const { context, page, errors } = await openPage();
  await page.goto(base + '?size=450x720');
  await untilScreen(page, 'TitleScreen');
  await page.waitForFunction(() => Module.br.timing.titleReady > 0, null, { timeout: 20000 });
  const desktop = await desktopShots('exit-prompt.txt', []);
  await page.goBack();
  await page.waitForTimeout(500);
  assert.equal(page.url(), base + '?size=450x720', 'the page is not left');
  const d = await difference(page, await canvasPng(page), desktop['exit-prompt'], 48);
  assert.ok(d.over < 0.01 && d.mean < 4, `the exit prompt shows as on the desktop: ${JSON.stringify(d)}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a landscape start shows the whole canvas centred, a resize lays it out afresh, and touches land on it', async () => {
  const { context, page, errors } = await openPage(null, { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  await page.goto(base);
  await untilScreen(page, 'TitleScreen');
  // The page's canvas is the whole window; the game centres its own canvas in it.
  assert.deepEqual(await page.locator('#game').boundingBox(), { x: 0, y: 0, width: 844, height: 390 });
  assert.deepEqual(await page.evaluate(() => [Module.br.width(), Module.br.height()]), [2 * 844, 2 * 390]);
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(0, 0, 0)');
  const aside = await page.evaluate(() => {
    const c = document.getElementById('game');
    const g = document.createElement('canvas').getContext('2d');
    g.canvas.width = c.width;
    g.canvas.height = c.height;
    g.drawImage(c, 0, 0);
    return [...g.getImageData(20, 390, 1, 1).data.slice(0, 3)];
  });
  assert.ok(Math.max(...aside) > 60, `beside the canvas the scene goes on, not black: ${aside}`);
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => Module.br.width() === 780, null, { timeout: 10000 });
  assert.deepEqual(await page.evaluate(() => [Module.br.width(), Module.br.height()]), [2 * 390, 2 * 844]);
  await touchCanvas(page, 400, 640);  // screen/btnStart, where the resized window shows it
  await untilScreen(page, 'LevelSelect', 10000);
  assert.deepEqual(errors, []);
  await context.close();
});

// The title, a level and the exit prompt over it.
const SHAPES_RUN = 'wait 280\nexpect screen TitleScreen\nshot title\ntap screen/btnStart\nwait 30\ntap btnDressup\nwait 60\n' +
                   'expect screen Dressup\nshot level\nkey back\nwait 10\nexpect exitPop visible\nshot prompt\n';

test('in windows of 390x844, 768x1024 and 1024x600 the canvas shows whole and centred with the scene around it', { timeout: 600000 }, async () => {
  writeFileSync(join(scratch, 'shapes.txt'), SHAPES_RUN);
  const desktop = await desktopShots(join(scratch, 'shapes.txt'), []);
  for (const [w, h] of [[390, 844], [768, 1024], [1024, 600]]) {
    const { context, page, errors } = await openPage({ fn: (s) => { window.brindovaScript = s; }, arg: SHAPES_RUN });
    try {
      await page.goto(base + `?size=${w}x${h}&script=shapes.txt`);
      await page.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 300000, polling: 500 });
      const result = await page.evaluate(() => Module.br.result);
      assert.equal(result.message, '', `${w}x${h}: ${result.message}`);
      const f = canvasFit(w, h);
      const area = [Math.round(f.x), Math.round(f.y), Math.round(f.x) + 800 * f.s, Math.round(f.y) + 1280 * f.s];
      for (const shot of ['title', 'level', 'prompt']) {
        const png = await page.evaluate((name) => Module.br.shot(name), shot);
        // The desktop's 450 x 720 capture scaled into the centred canvas against the page's; outside it, the
        // scene's colours and no black.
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
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});

test('after the first visit the game starts offline', async () => {
  const { context, page, errors } = await openPage();
  await page.goto(base);
  await untilScreen(page, 'TitleScreen');
  // The service worker keeps the whole site once it is active.
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && r.active.state === 'activated' && navigator.serviceWorker.controller);
  }, null, { timeout: 30000, polling: 250 });
  await context.setOffline(true);
  await page.reload();
  await untilScreen(page, 'TitleScreen');
  await page.waitForFunction(() => Module.br.timing.titleReady > 0, null, { timeout: 20000 });
  assert.deepEqual(errors, []);
  await context.close();
});

test('?record writes the touches as a script that plays them again, offered as a file', async () => {
  const { context, page, errors } = await openPage();
  await page.goto(base + '?record&size=450x720');
  await startFromTitle(page);
  await page.waitForTimeout(300);
  const recorded = await page.evaluate(() => Module.br.recordingText());
  assert.match(recorded, /\nwait \d+\npress 4\d\d(\.\d+)? 6\d\d(\.\d+)?\n/, 'the touch on the start button, at canvas coordinates');
  assert.match(recorded, /\nquit\n$/);
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#save-recording')]);
  assert.equal(file.suggestedFilename(), 'brindova-recording.txt');
  assert.deepEqual(errors, []);
  await context.close();

  // Played again as a script, it reaches the level select on the same tick.
  const script = recorded.replace(/quit\n$/, 'expect screen LevelSelect\n');
  const again = await openPage({ fn: (s) => { window.brindovaScript = s; }, arg: script });
  await again.page.goto(base + '?size=450x720');
  await again.page.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 60000, polling: 200 });
  const result = await again.page.evaluate(() => Module.br.result);
  assert.equal(result.message, '');
  assert.ok(result.log.some((line) => / screen LevelSelect$/.test(line)), result.log.join('\n'));
  assert.deepEqual(again.errors, []);
  await again.context.close();
});

test('every sound is packed as Ogg Vorbis and as MP3, and the two decode alike', async () => {
  const { context, page, errors } = await openPage();
  await page.goto(base);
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
    return {out, picked: Module.br.soundFile('/assets/sounds/Click.ogg')};
  });
  assert.equal(sounds.out.length, 31);
  for (const { name, ogg, mp3 } of sounds.out) {
    assert.ok(Math.abs(ogg.seconds - mp3.seconds) < 0.03, `${name}: ${ogg.seconds} s as Ogg, ${mp3.seconds} s as MP3`);
    assert.ok(Math.abs(ogg.rmsDb - mp3.rmsDb) < 1, `${name}: ${ogg.rmsDb} dB as Ogg, ${mp3.rmsDb} dB as MP3`);
  }
  assert.equal(sounds.picked, '/assets/sounds/Click.ogg', 'chromium plays the Ogg');
  assert.deepEqual(errors, []);
  await context.close();
});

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

test('a feed over the cap is cut off at once, by its declared length or as it streams', { timeout: 60000 }, async () => {
  const cap = 1024 * 1024;  // the page's cap for a feed
  const feeds = await endlessFeeds();
  const { context, page } = await openPage();
  try {
    await page.goto(base + '?promo-server=' + encodeURIComponent(feeds.url));
    await untilScreen(page, 'TitleScreen');
    await page.waitForTimeout(1000);
    feeds.go();
    for (const [path, feed] of Object.entries(feeds.feeds)) {
      assert.ok(feed.closed, `${path} was asked for`);
      const hungUp = await Promise.race([feed.closed.then(() => true), new Promise((r) => setTimeout(() => r(false), 20000))]);
      assert.ok(hungUp, `the browser still takes ${path} after 20 s (${feed.sent} bytes)`);
      console.log(`${path}: ${feed.sent} bytes sent before the browser hung up`);
      // Refused on its headers, a feed has sent only what was on the way when they came; read, the cap and
      // the piece that went over it.
      assert.ok(feed.sent <= (feed.declared ? 4 * PIECE : cap + PIECE), `${path}: ${feed.sent} bytes sent`);
    }
  } finally {
    await context.close();
    feeds.close();
  }
});

const examplesDir = join(ROOT, 'docs', 'examples');
const examples = readdirSync(examplesDir).filter((f) => f.endsWith('.txt')).sort();

// The words are the browser's language, or ?lang's: the title screen and the level select as the desktop
// draws them in that language, and unlike the English ones.
test('the words are in the browser\'s language, or in the language ?lang names', { timeout: 600000 }, async () => {
  const example = 'to-level-select.txt';
  const text = readFileSync(join(examplesDir, example), 'utf8');
  const english = await desktopShots(example, ['--lang', 'en']);
  for (const [lang, query, locale] of [['tr', '&lang=tr', 'de-DE'], ['de', '', 'de-AT']]) {
    const desktop = await desktopShots(example, ['--lang', lang]);
    const { context, page, errors } = await openPage({ fn: (s) => { window.brindovaScript = s; }, arg: text },
                                                     { ...PHONE, locale });
    try {
      await page.goto(base + '?size=450x720&script=' + encodeURIComponent(example) + query);
      await page.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 540000, polling: 500 });
      const result = await page.evaluate(() => Module.br.result);
      assert.equal(result.status, 0, result.message);
      for (const shot of ['title', 'level-select']) {
        const png = await page.evaluate((name) => Module.br.shot(name), shot);
        const same = await difference(page, png, desktop[shot], 48);
        assert.ok(same.over < 0.01 && same.mean < 4, `${lang} ${shot} is far from the desktop's: ${JSON.stringify(same)}`);
        const other = await difference(page, png, english[shot], 48);
        assert.ok(other.over > 0.002, `${lang} ${shot} shows the English words: ${JSON.stringify(other)}`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});

for (const example of examples) {
  test(`the example ${example} passes in the page, its captures drawn as the desktop draws them`, { timeout: 600000 }, async () => {
    const text = readFileSync(join(examplesDir, example), 'utf8');
    // Each frame drawn by regions is checked in the page against the same frame drawn whole.
    let query = '?size=450x720&regions=check&script=' + encodeURIComponent(example);
    let promo = null;
    const extra = [];
    if (/promo-server/.test(text)) {
      promo = await promoSample();
      query += '&promo-server=' + encodeURIComponent(promo.url);
      extra.push('--promo-server', promo.url);
    }
    const { context, page, errors } = await openPage({ fn: (s) => { window.brindovaScript = s; }, arg: text });
    try {
      await page.goto(base + query);
      await page.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 540000, polling: 500 });
      const result = await page.evaluate(() => Module.br.result);
      writeFileSync(join(scratch, example + '.log'), result.log.join('\n') + '\n');
      assert.equal(result.message, '', `${example}: ${result.message}`);
      assert.equal(result.status, 0);
      const check = await page.evaluate(() => Module.br.regionCheck);
      assert.equal(check.differing, 0, `${check.differing} of ${check.frames} frames drawn by regions are not the whole ` +
                   `redraw's: the first ${JSON.stringify(check.first)}`);
      const desktop = await desktopShots(example, extra);
      for (const m of text.matchAll(/^\s*shot\s+(\S+)/gm)) {
        const png = await page.evaluate((name) => Module.br.shot(name), m[1]);
        assert.ok(png, `the shot ${m[1]} was written`);
        assert.ok(await colourCount(page, png) > 20, `the shot ${m[1]} is not blank`);
        // The browser rasterises the art and smooths its edges its own way: close, not equal.
        assert.ok(desktop[m[1]], `the desktop wrote the shot ${m[1]} too`);
        const d = await difference(page, png, desktop[m[1]], 48);
        assert.ok(d.over < 0.01 && d.mean < 4, `the shot ${m[1]} is far from the desktop's: ${JSON.stringify(d)}`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      if (promo) promo.close();
    }
  });
}
