// Art figures for bench/measurements/web.md (not a test): whether the page would gain by keeping its
// decoded art in the browser's Cache Storage between visits, as the desktop keeps its rasters. In
// headless chromium at 1080 x 1920 device pixels (a 360 x 640 viewport at 3 device pixels a point, the
// canvas drawn by the CPU), for each screen's graphics at the sizes the game draws them (the splash, the
// title, the level select and the makeup room, found by a scripted run):
//   decoded     each SVG as the page decodes it (a blob address, the image loaded and decoded, drawn
//               into a canvas of its size), cold: the first time the page sees it;
//   png         each read back from Cache Storage as a PNG the page stored, decoded by createImageBitmap
//               and drawn into a canvas of its size;
//   raw         each read back from Cache Storage as its straight RGBA pixels, put into a canvas.
// Every way ends with one pixel read back, so the canvas really holds the picture; each read back is
// compared pixel for pixel with the decoded one. Cache Storage is on disk (a persistent profile), read
// in a new page after it was written; the figures are the whole screen's, one picture after another.
// Needs the site (tools/build-web).
//   node web/tests/bench-art.mjs [RUNS]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build-web', 'site');
const runs = Number(process.argv[2] || 3);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const ARGS = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Each screen's graphics: those first drawn between one shot and the next, the first frame's apart.
const SCREENS = ['the first frame (the splash)', 'the rest of the splash', 'title', 'level select', 'makeup room'];
const SCRIPT = 'wait 120\nshot a\nwait 160\nexpect screen TitleScreen\nshot b\ntap screen/btnStart\nwait 30\n' +
  'expect screen LevelSelect\nshot c\ntap btnMakeup\nwait 50\nexpect screen Makeup\nshot d\n';

const server = spawn('/usr/bin/python3', [join(ROOT, 'tools', 'serve-web'), '--port', '0', SITE], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.on('data', (d) => { const m = /at (http:\S+)/.exec(String(d)); if (m) resolve(m[1]); }));

// The graphics each screen draws, as [path, width, height], from a scripted run of the game.
async function screenArt() {
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
  const page = await (await browser.newContext(PHONE)).newPage();
  await page.addInitScript((script) => {
    window.brindovaScript = script;
    window.art = [[]];
    const seen = new Set();
    const wrap = () => {
      const br = window.Module && Module.br;
      if (!br || !br.present) return setTimeout(wrap, 0);
      // The list's layout is platform/web/renderer.cpp's; only the graphics are read.
      const walk = (f, i, end) => {
        while (i < end) {
          const op = f[i];
          if (op === 1) {
            const key = f[i + 1] + ':' + f[i + 4] + ':' + f[i + 5];
            if (!seen.has(key)) { seen.add(key); art[art.length - 1].push([br.graphicPaths.get(f[i + 1]), f[i + 4], f[i + 5]]); }
            i += 17;
          } else if (op === 2) i += 21;
          else if (op === 4) i += 18;
          else if (op === 3) { const cn = f[i + 2], mn = f[i + 3]; walk(f, i + 4, i + 4 + cn + mn); i += 4 + cn + mn; }
          else throw new Error('a draw list out of step');
        }
      };
      // The first frame's graphics apart: those the first present that draws anything asks for.
      let firstDrawn = false;
      for (const name of ['present', 'presentChanged']) {
        const fn = br[name];
        br[name] = function (ptr, count, ...rest) {
          walk(HEAPF64.subarray(ptr >> 3, (ptr >> 3) + count), 0, count);
          if (!firstDrawn && art[0].length > 0) { firstDrawn = true; art.push([]); }
          return fn.call(this, ptr, count, ...rest);
        };
      }
      const capture = br.capture;
      br.capture = function (...args) { art.push([]); return capture.apply(this, args); };
    };
    wrap();
  }, SCRIPT);
  await page.goto(base);
  await page.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 600000, polling: 250 });
  const result = await page.evaluate(() => Module.br.result);
  if (result.status !== 0) throw new Error('the scripted run: ' + result.message);
  const art = await page.evaluate(() => window.art);
  await browser.close();
  return SCREENS.map((name, k) => ({ name, art: art[k] }));
}

// The measuring page's own code: the packs read as the game reads them, and the three ways timed.
const HARNESS = `<!doctype html><meta charset="utf-8"><body><script>
async function files() {
  const out = new Map();
  const packs = ['start.pack'];
  for (let k = 0; k < packs.length; ++k) {
    const name = packs[k];
    const bytes = new Uint8Array(await (await fetch(name)).arrayBuffer());
    const n = new DataView(bytes.buffer).getUint32(4, true);
    const header = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + n)));
    let at = 8 + n;
    for (const [path, length] of header.files) { out.set(path, bytes.subarray(at, at + length)); at += length; }
    packs.push(...(header.packs || []).filter((p) => !/^(mp3|words-)/.test(p)));
  }
  return out;
}
// As the page does (brindova.js, stretched): the art stretches to the size it is drawn at.
function stretched(bytes) {
  const head = new TextDecoder('windows-1252').decode(bytes.subarray(0, 4096));
  const at = head.search(/<svg[\\s>]/);
  if (at < 0 || /preserveAspectRatio/.test(head.slice(at, head.indexOf('>', at)))) return [bytes];
  return [bytes.subarray(0, at + 4), ' preserveAspectRatio="none"', bytes.subarray(at + 4)];
}
function canvasOf(w, h) {
  const c = document.createElement('canvas');
  c.width = w; c.height = h;
  return c;
}
const flushed = (c) => c.getContext('2d').getImageData(0, 0, 1, 1);
async function decoded(bytes, w, h) {
  const url = URL.createObjectURL(new Blob(stretched(bytes), {type: 'image/svg+xml'}));
  const img = new Image();
  const loaded = new Promise((resolve, reject) => { img.onload = resolve; img.onerror = reject; });
  img.src = url;
  await loaded;
  await img.decode();
  URL.revokeObjectURL(url);
  const c = canvasOf(w, h);
  c.getContext('2d').drawImage(img, 0, 0, w, h);
  flushed(c);
  return c;
}
const key = (k) => new Request('/art-cache/' + encodeURIComponent(k));
// The page's main thread while a way runs: a message to itself, over and over; the longest gap between
// two is the longest the page could not answer (a frame or a touch waiting).
function heartbeat() {
  const ch = new MessageChannel();
  let last = performance.now(), longest = 0, on = true;
  ch.port1.onmessage = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (on) ch.port2.postMessage(0);
  };
  ch.port2.postMessage(0);
  return () => { on = false; return longest; };
}
window.decodeAll = async (art) => {
  const have = await files();
  const missing = art.filter(([path]) => !have.has(path));
  if (missing.length) throw new Error('in no pack: ' + missing.map(([p]) => p).join(' '));
  const cache = await caches.open('art');
  const beat = heartbeat();
  const t0 = performance.now();
  const made = [];
  for (const [path, w, h] of art) made.push(await decoded(have.get(path), w, h));
  const ms = performance.now() - t0;
  const longest = beat();
  // Stored for the read-back ways, untimed but for the PNGs' encoding.
  let bytesPng = 0, bytesRaw = 0, encodeMs = 0;
  for (let i = 0; i < art.length; ++i) {
    const [path, w, h] = art[i];
    const e0 = performance.now();
    const png = await new Promise((resolve) => made[i].toBlob(resolve, 'image/png'));
    encodeMs += performance.now() - e0;
    bytesPng += png.size;
    await cache.put(key('png:' + path + ':' + w + 'x' + h), new Response(png));
    const raw = made[i].getContext('2d').getImageData(0, 0, w, h).data;
    bytesRaw += raw.length;
    await cache.put(key('raw:' + path + ':' + w + 'x' + h), new Response(raw));
  }
  window.made = made;
  return {ms, longest, encodeMs, bytesPng, bytesRaw};
};
// One picture read back; all of a screen's one after another, or all at once.
async function readOne(cache, way, path, w, h) {
  const response = await cache.match(key(way + ':' + path + ':' + w + 'x' + h));
  const c = canvasOf(w, h);
  if (way === 'png') {
    const bitmap = await createImageBitmap(await response.blob());
    c.getContext('2d').drawImage(bitmap, 0, 0);
    bitmap.close();
  } else {
    const data = new Uint8ClampedArray(await response.arrayBuffer());
    c.getContext('2d').putImageData(new ImageData(data, w, h), 0, 0);
  }
  flushed(c);
  return c;
}
window.readAll = async (art, way, atOnce) => {
  const beat = heartbeat();
  const t0 = performance.now();
  const cache = await caches.open('art');
  let read = [];
  if (atOnce) read = await Promise.all(art.map(([path, w, h]) => readOne(cache, way, path, w, h)));
  else for (const [path, w, h] of art) read.push(await readOne(cache, way, path, w, h));
  const ms = performance.now() - t0;
  const longest = beat();
  window.read = read;
  return {ms, longest};
};
// The pictures read back against those decoded (in the page that decoded them, from the cache).
window.compare = async (art, way) => {
  await readAll(art, way);
  let differing = 0, pixels = 0;
  for (let i = 0; i < art.length; ++i) {
    const [, w, h] = art[i];
    const a = made[i].getContext('2d').getImageData(0, 0, w, h).data, b = read[i].getContext('2d').getImageData(0, 0, w, h).data;
    for (let j = 0; j < a.length; j += 4)
      if (a[j] !== b[j] || a[j + 1] !== b[j + 1] || a[j + 2] !== b[j + 2] || a[j + 3] !== b[j + 3]) ++differing;
    pixels += w * h;
  }
  return {differing, pixels};
};
</script>`;

const screens = await screenArt();

const WAYS = [['png', false], ['png', true], ['raw', false], ['raw', true]];
const results = screens.map((s) => ({ ...s, decoded: [], longest: [], encode: [], sizes: null, same: null,
  read: WAYS.map(() => ({ ms: [], longest: [] })) }));
for (let i = 0; i < runs; ++i) {
  for (const r of results) {
    // A profile of its own each time: the art never seen, Cache Storage empty and on disk.
    const profile = mkdtempSync(join(tmpdir(), 'brindova-art-'));
    const context = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, args: ARGS, ...PHONE });
    await context.route('**/art-bench.html', (route) => route.fulfill({ body: HARNESS, contentType: 'text/html' }));
    const open = async () => { const p = await context.newPage(); await p.goto(base + 'art-bench.html'); return p; };
    const first = await open();
    const d = await first.evaluate((art) => decodeAll(art), r.art);
    r.same = await first.evaluate((art) => Promise.all([compare(art, 'png'), compare(art, 'raw')]), r.art);
    await first.close();
    r.decoded.push(d.ms);
    r.longest.push(d.longest);
    r.encode.push(d.encodeMs);
    r.sizes = { png: d.bytesPng, raw: d.bytesRaw, pixels: r.art.reduce((n, [, w, h]) => n + w * h, 0) };
    for (let k = 0; k < WAYS.length; ++k) {
      const page = await open();
      const got = await page.evaluate(([art, w, atOnce]) => readAll(art, w, atOnce), [r.art, ...WAYS[k]]);
      r.read[k].ms.push(got.ms);
      r.read[k].longest.push(got.longest);
      await page.close();
    }
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const fmt = (xs) => { const s = [...xs].sort((a, b) => a - b); return `${s[0].toFixed(0)} / ${s[Math.floor(s.length / 2)].toFixed(0)} / ${s[s.length - 1].toFixed(0)}`; };
const med = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)].toFixed(0);
const mb = (n) => (n / 1e6).toFixed(1) + ' MB';
console.log(`| screen (${runs} runs; ms, min / median / max) | graphics, Mpx | decoded from SVG, one after another | ` +
            'PNG from Cache Storage, one after another | PNG, all at once | raw RGBA, one after another | raw RGBA, all at once |');
console.log('|---|---|---|---|---|---|---|');
for (const r of results) {
  console.log(`| ${r.name} | ${r.art.length}, ${(r.sizes.pixels / 1e6).toFixed(1)} | ${fmt(r.decoded)} | ` +
              r.read.map((x) => fmt(x.ms)).join(' | ') + ' |');
}
console.log('\n| screen (medians) | the longest the page could not answer, ms: decoded / PNG one by one / PNG at once / raw one by one / raw at once | ' +
            'PNG: encoding once, stored | raw: stored | pixels that differ from the decoded (PNG, raw) |');
console.log('|---|---|---|---|---|');
for (const r of results) {
  console.log(`| ${r.name} | ${[r.longest, ...r.read.map((x) => x.longest)].map(med).join(' / ')} | ${med(r.encode)} ms, ${mb(r.sizes.png)} | ` +
              `${mb(r.sizes.raw)} | ${r.same[0].differing}, ${r.same[1].differing} of ${r.same[0].pixels} |`);
}
server.kill();
