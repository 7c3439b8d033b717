// Frame figures for bench/measurements/web.md (not a test), in headless chromium at 1080 x 1920 device
// pixels (a 360 x 640 viewport at 3 device pixels a point), the canvas drawn by the CPU (--disable-gpu).
// Each scene is a scripted run in the page, measured from a `shot start` on: a drawn frame is the page's
// present (the draw list read, the pictures' new pixels sent up, the canvas drawn) and one pixel read
// back, so the canvas really rasterises it; its draw calls are the canvas draws it made. Each scene runs
// by regions and with region drawing off (?regions=off) in turn, side by side, and the ratio compares
// the medians. Then the page as played: the title idle and the level select animating, for the
// presents a second and the CPU of all chromium's processes (from /proc) over ten seconds.
// Needs the site (tools/build-web).
//   node web/tests/bench-frames.mjs [RUNS]     BENCH_CORES=4-7 runs chromium on those cores (taskset)
import { spawn } from 'node:child_process';
import { chmodSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build-web', 'site');
const runs = Number(process.argv[2] || 3);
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

// CPU seconds of chromium's processes (the browser and every process under it), from /proc.
function chromiumCpuSeconds() {
  const parents = new Map(), times = new Map();
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(pid), Number(f[1]));
      times.set(Number(pid), Number(f[11]) + Number(f[12]));  // utime + stime, in clock ticks
    } catch (e) { /* ended meanwhile */ }
  }
  const root = browserServer.process().pid;
  const under = (pid) => { for (let p = pid; p > 1; p = parents.get(p) || 0) if (p === root) return true; return false; };
  let ticks = 0;
  for (const [pid, t] of times) if (under(pid)) ticks += t;
  return ticks / 100;  // USER_HZ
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

// The page as played: presents a second and chromium's CPU over ten seconds on a screen reached by `go`.
async function played(go, regions) {
  const context = await phone();
  const page = await context.newPage();
  await page.goto(base + (regions ? '' : '?regions=off'));
  await page.waitForFunction(() => window.Module && Module.br && Module.br.timing.titleReady > 0, null, { timeout: 60000 });
  await go(page);
  await page.waitForTimeout(2000);
  const p0 = await page.evaluate(() => Module.br.presents), c0 = chromiumCpuSeconds(), t0 = performance.now();
  await page.waitForTimeout(10000);
  const p1 = await page.evaluate(() => Module.br.presents), c1 = chromiumCpuSeconds(), s = (performance.now() - t0) / 1000;
  await context.close();
  return { presents: (p1 - p0) / s, cpu: 100 * (c1 - c0) / s };
}
const stay = async () => {};
const toLevelSelect = async (page) => {
  const box = await page.locator('#game').boundingBox();
  await page.touchscreen.tap(box.x + 400 * box.width / 800, box.y + 640 * box.height / 1280);  // screen/btnStart
  await page.waitForFunction(() => Module.br.screen === 'LevelSelect', null, { timeout: 20000 });
};

console.log(`| scene (${runs} runs each way, side by side) | by regions: ms a frame, min / median / max | draw calls | ` +
            'whole: ms a frame | draw calls | regions / whole: ms, draw calls |');
console.log('|---|---|---|---|---|---|');
for (const scene of SCENES) {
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
console.log('\n| the page as played (10 s, after 2 s on the screen) | presents a second | chromium CPU, % of a core |');
console.log('|---|---|---|');
for (const [name, go] of [['title screen, idle', stay], ['level select, its buttons animating', toLevelSelect]]) {
  for (const regions of [true, false]) {
    const r = [];
    for (let i = 0; i < runs; ++i) r.push(await played(go, regions));
    const p = stats(r.map((x) => x.presents)), c = stats(r.map((x) => x.cpu));
    console.log(`| ${name}${regions ? '' : ', region drawing off'} | ${fmt(p, 1)} | ${fmt(c, 1)} |`);
  }
}
await browser.close();
await browserServer.close();
server.kill();
rmSync(scratch, { recursive: true, force: true });
