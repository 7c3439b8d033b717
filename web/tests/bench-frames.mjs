// Frame figures for bench/measurements/web.md (not a test), in headless chromium at 1080 x 1920 device
// pixels (a 360 x 640 viewport at 3 device pixels a point), the canvas drawn by the CPU (--disable-gpu).
// Each scene is a scripted run in the page, measured from a `shot start` on: a drawn frame is the page's
// present (the draw list read, the pictures' new pixels sent up, the canvas drawn) and one pixel read
// back, so the canvas really rasterises it; its draw calls are the canvas draws it made. Each scene runs
// by regions and with region drawing off (?regions=off) in turn, side by side, and the ratio compares
// the medians. Then the page as played: the title idle and the level select animating, for the
// presents a second and the CPU of all chromium's processes (from /proc, by kind) over ten seconds, beside
// a bare page's, the floor.
// Needs the site (tools/build-web).
//   node web/tests/bench-frames.mjs [RUNS] [--played] [--site DIR]     --played: the page as played only
//   BENCH_CORES=4-7 runs chromium on those cores (taskset)
import { spawn } from 'node:child_process';
import { chmodSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const at = args.indexOf('--site');
const SITE = at >= 0 ? args.splice(at, 2)[1] : join(ROOT, 'build-web', 'site');
const playedOnly = args.includes('--played');
const runs = Number(args.find((a) => /^\d+$/.test(a)) || 3);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

const TO_TITLE = 'wait 280\nexpect screen TitleScreen\n';
const TO_LEVEL_SELECT = TO_TITLE + 'tap screen/btnStart\nwait 30\nexpect screen LevelSelect\n';
const TO_LIPSTICKS = TO_LEVEL_SELECT + 'tap btnMakeup\nwait 50\nexpect screen Makeup\n' +
  'tap nextButton\nwait 12\n'.repeat(3) + 'tap buttons/cat_8\nwait 20\n';
const SCROLL = 'tap mcPanelRuj/arrowDown\nwait 10\n'.repeat(6) + 'tap mcPanelRuj/arrowUp\nwait 10\n'.repeat(6);
// The manicure's own run up to its first stroke of polish, then the finger across the nail row by row.
const manicure = readFileSync(join(ROOT, 'docs', 'examples', 'manicure.txt'), 'utf8');
const TO_POLISH = manicure.slice(0, manicure.indexOf('press 190 360'));
let PAINT = '';
for (let row = 0; row < 6; ++row) {
  const y = 360 + 36 * row;
  PAINT += `press 190 ${y}\n`;
  for (let x = 200; x <= 410; x += 10) PAINT += `move ${x} ${y}\nwait 1\n`;
  PAINT += `release 410 ${y}\n`;
}

const SCENES = [
  { name: 'title screen, idle', before: TO_TITLE, measured: 'wait 90\n' },
  { name: 'level select, its buttons animating', before: TO_LEVEL_SELECT, measured: 'wait 90\n' },
  // Scrolled once before it is measured, so each lipstick's art is drawn once already.
  { name: 'makeup room, lipstick column scrolling', before: TO_LIPSTICKS + SCROLL, measured: SCROLL },
  { name: 'manicure, a nail painted by finger', before: TO_POLISH, measured: PAINT },
  { name: 'makeup room, the sound button flipped every tick', before: TO_LIPSTICKS, measured: 'tap music_button\n'.repeat(90) },
];

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { n: s.length, min: s[0] ?? 0, median: s[Math.floor(s.length / 2)] ?? 0, max: s[s.length - 1] ?? 0 };
};
const fmt = (s, digits = 2) => `${s.min.toFixed(digits)} / ${s.median.toFixed(digits)} / ${s.max.toFixed(digits)}`;

// chromium itself, or through taskset on the cores asked for.
const scratch = mkdtempSync(join(tmpdir(), 'brindova-bench-'));
let executable = CHROMIUM;
if (process.env.BENCH_CORES) {
  executable = join(scratch, 'chromium');
  writeFileSync(executable, `#!/bin/sh\nexec taskset -c ${process.env.BENCH_CORES} ${CHROMIUM} "$@"\n`);
  chmodSync(executable, 0o755);
}

const server = spawn('/usr/bin/python3', [join(ROOT, 'tools', 'serve-web'), '--port', '0', SITE], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.on('data', (d) => { const m = /at (http:\S+)/.exec(String(d)); if (m) resolve(m[1]); }));
const browserServer = await chromium.launchServer({ executablePath: executable,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
const browser = await chromium.connect(browserServer.wsEndpoint());

// CPU seconds of chromium's processes (the browser and every process under it), from /proc, by kind: the
// renderers (the page's, and the browser's own WebUI), the GPU process (which composes frames, on the
// CPU here) and the browser with its utility processes (network, storage).
function chromiumCpuSeconds() {
  const parents = new Map(), times = new Map();
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(pid), Number(f[1]));
      // chromium writes its processes' arguments over as one line.
      const type = /--type=(\S+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      const kind = !type || type[1] === 'utility' || type[1] === 'zygote' ? 'browser' : type[1] === 'gpu-process' ? 'gpu' : 'renderer';
      times.set(Number(pid), [kind, Number(f[11]) + Number(f[12])]);  // utime + stime, in clock ticks
    } catch (e) { /* ended meanwhile */ }
  }
  const root = browserServer.process().pid;
  const under = (pid) => { for (let p = pid; p > 1; p = parents.get(p) || 0) if (p === root) return true; return false; };
  const out = { renderer: 0, gpu: 0, browser: 0 };
  for (const [pid, [kind, t]] of times) if (under(pid)) out[kind] += t / 100;  // USER_HZ
  return out;
}

const phone = () => browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });

// One scripted run of a scene: each frame drawn in its measured part, as [ms, draw calls].
async function sceneFrames(scene, regions) {
  const context = await phone();
  const page = await context.newPage();
  await page.addInitScript((script) => {
    window.brindovaScript = script;
    window.drawn = [];
    window.measuredFrom = -1;
    const wrap = () => {
      const br = window.Module && Module.br;
      if (!br || !br.present) return setTimeout(wrap, 0);
      const timed = (fn) => function (...args) {
        const start = performance.now(), calls = br.drawCalls, presents = br.presents;
        const missing = fn.apply(this, args);
        if (br.presents === presents) return missing;  // nothing drawn
        document.getElementById('game').getContext('2d').getImageData(0, 0, 1, 1);
        drawn.push([performance.now() - start, br.drawCalls - calls]);
        return missing;
      };
      br.present = timed(br.present);
      br.presentChanged = timed(br.presentChanged);
      // The shot just before the measured part marks where it starts.
      const capture = br.capture;
      br.capture = function (...args) {
        if (measuredFrom < 0) measuredFrom = drawn.length;
        return capture.apply(this, args);
      };
    };
    wrap();
  }, scene.before + 'shot start\n' + scene.measured);
  await page.goto(base + (regions ? '' : '?regions=off'));
  await page.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 600000, polling: 250 });
  const result = await page.evaluate(() => Module.br.result);
  if (result.status !== 0) throw new Error(`${scene.name}: ${result.message}`);
  const out = await page.evaluate(() => ({ size: [Module.br.width(), Module.br.height()], frames: drawn.slice(measuredFrom) }));
  await context.close();
  return out;
}

// The page as played: presents a second and chromium's CPU, by kind, over ten seconds on a screen reached
// by `go`; `at` is the address (a bare page: one canvas filled once, nothing running, the floor).
async function played(go, regions, at = base + (regions ? '' : '?regions=off')) {
  const context = await phone();
  const page = await context.newPage();
  await page.route('**/bare.html', (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html>' +
    '<body style="margin:0"><canvas id="game" style="width:100vw;height:100vh;display:block"></canvas><script>' +
    'const c = document.getElementById("game"); c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;' +
    'const g = c.getContext("2d", {alpha: false}); g.fillStyle = "#ffd3de"; g.fillRect(0, 0, c.width, c.height);</script>' }));
  await page.goto(at);
  if (go) {
    await page.waitForFunction(() => window.Module && Module.br && Module.br.timing.titleReady > 0, null, { timeout: 60000 });
    await go(page);
  }
  await page.waitForTimeout(2000);
  const presents = () => page.evaluate(() => (window.Module ? Module.br.presents : 0));
  const p0 = await presents(), c0 = chromiumCpuSeconds(), t0 = performance.now();
  await page.waitForTimeout(10000);
  const p1 = await presents(), c1 = chromiumCpuSeconds(), s = (performance.now() - t0) / 1000;
  await context.close();
  const share = (kind) => 100 * (c1[kind] - c0[kind]) / s;
  return { presents: (p1 - p0) / s, cpu: share('renderer') + share('gpu') + share('browser'),
           renderer: share('renderer'), gpu: share('gpu'), browser: share('browser') };
}
const stay = async () => {};
const toLevelSelect = async (page) => {
  const box = await page.locator('#game').boundingBox();
  await page.touchscreen.tap(box.x + 400 * box.width / 800, box.y + 640 * box.height / 1280);  // screen/btnStart
  await page.waitForFunction(() => Module.br.screen === 'LevelSelect', null, { timeout: 20000 });
};

if (!playedOnly) console.log(`| scene (${runs} runs each way, side by side) | by regions: ms a frame, min / median / max | draw calls | ` +
            'whole: ms a frame | draw calls | regions / whole: ms, draw calls |');
if (!playedOnly) console.log('|---|---|---|---|---|---|');
for (const scene of playedOnly ? [] : SCENES) {
  const by = { regions: { ms: [], calls: [] }, whole: { ms: [], calls: [] } };
  let size = null;
  for (let i = 0; i < runs; ++i) {
    for (const way of ['regions', 'whole']) {
      const r = await sceneFrames(scene, way === 'regions');
      size = r.size;
      for (const [ms, calls] of r.frames) { by[way].ms.push(ms); by[way].calls.push(calls); }
    }
  }
  const [rm, rc, wm, wc] = [stats(by.regions.ms), stats(by.regions.calls), stats(by.whole.ms), stats(by.whole.calls)];
  const ratio = (a, b) => (b.median > 0 ? (a.median / b.median).toFixed(3) : '-');
  console.log(`| ${scene.name} (${size.join(' x ')}; ${rm.n} / ${wm.n} frames drawn) | ${fmt(rm)} | ${fmt(rc, 0)} | ${fmt(wm)} | ` +
              `${fmt(wc, 0)} | ${ratio(rm, wm)}, ${ratio(rc, wc)} |`);
}
console.log('\n| the page as played (10 s, after 2 s on the screen) | presents a second | chromium CPU, % of a core | ' +
            'renderers | GPU process | browser and utilities |');
console.log('|---|---|---|---|---|---|');
const asPlayed = [['a bare page (one canvas, nothing running)', null, true, base + 'bare.html'],
  ['title screen, idle', stay, true], ['title screen, idle, region drawing off', stay, false],
  ['level select, its buttons animating', toLevelSelect, true], ['level select, its buttons animating, region drawing off', toLevelSelect, false]];
for (const [name, go, regions, at] of asPlayed) {
  const r = [];
  for (let i = 0; i < runs; ++i) r.push(await played(go, regions, at));
  const col = (k, digits = 1) => fmt(stats(r.map((x) => x[k])), digits);
  console.log(`| ${name} | ${col('presents')} | ${col('cpu')} | ${col('renderer')} | ${col('gpu')} | ${col('browser')} |`);
}
await browser.close();
await browserServer.close();
server.kill();
rmSync(scratch, { recursive: true, force: true });
