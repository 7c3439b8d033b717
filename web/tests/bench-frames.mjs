// Frame times for bench/measurements/web.md (not a test): the title screen idle and the makeup room with
// its lipstick column scrolling by its arrows, in headless chromium at 1080 x 1920 device pixels (a
// 360 x 640 viewport at 3 device pixels a point), played as scripted runs in the page. Each frame the
// game draws is timed from the start of one drawn frame to the start of the next (the ticks, the draw
// list and the canvas drawing), with one pixel read back after each so the canvas really draws it.
// Beside them, the desktop's figure for the same scripts: build/brindova --script at --window 1080x1920,
// the run with the measured part less the run without it, over the ticks that part adds.
// Needs the site (tools/build-web) and the desktop game (tools/build).   node web/tests/bench-frames.mjs [RUNS]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build-web', 'site');
const DESKTOP = join(ROOT, 'build', 'brindova');
const runs = Number(process.argv[2] || 3);

const TO_TITLE = 'wait 280\nexpect screen TitleScreen\n';
const IDLE_TICKS = 300;
const TO_LIPSTICKS = TO_TITLE + 'tap screen/btnStart\nwait 30\ntap btnMakeup\nwait 50\nexpect screen Makeup\n' +
  'tap nextButton\nwait 12\n'.repeat(3) + 'tap buttons/cat_8\nwait 20\n';
const SCROLLS = 6;  // each way: the column goes down to its end and back up
const SCROLL = ('tap mcPanelRuj/arrowDown\nwait 10\n'.repeat(SCROLLS) + 'tap mcPanelRuj/arrowUp\nwait 10\n'.repeat(SCROLLS));
const SCROLL_TICKS = 2 * SCROLLS * 10;
const cases = [
  { name: 'title screen, idle', before: TO_TITLE, measured: `wait ${IDLE_TICKS}\n`, ticks: IDLE_TICKS },
  { name: 'makeup room, lipstick column scrolling', before: TO_LIPSTICKS, measured: SCROLL, ticks: SCROLL_TICKS },
];

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { n: s.length, min: s[0], median: s[Math.floor(s.length / 2)], max: s[s.length - 1] };
};
const fmt = (s) => `min ${s.min.toFixed(2)} / median ${s.median.toFixed(2)} / max ${s.max.toFixed(2)} ms`;

const server = spawn('/usr/bin/python3', [join(ROOT, 'tools', 'serve-web'), '--port', '0', SITE], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.on('data', (d) => { const m = /at (http:\S+)/.exec(String(d)); if (m) resolve(m[1]); }));
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
const scratch = mkdtempSync(join(tmpdir(), 'brindova-bench-'));

// The start times of the frames drawn in the measured part of a scripted run in the page.
async function pageFrames(c) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.addInitScript((script) => {
    window.brindovaScript = script;
    window.frameStarts = [];
    // Wraps the page's present once the game's side of the page exists.
    const wrap = () => {
      const br = window.Module && Module.br;
      if (!br || br.benchWrapped) return setTimeout(wrap, 0);
      br.benchWrapped = true;
      const present = br.present;
      br.present = function (...args) {
        const start = performance.now();
        const missing = present.apply(this, args);
        document.getElementById('game').getContext('2d').getImageData(0, 0, 1, 1);
        frameStarts.push(start);
        return missing;
      };
      // The shot just before the measured part marks where it starts.
      const capture = br.capture;
      br.capture = function (...args) {
        window.measuredFrom = frameStarts.length;
        return capture.apply(this, args);
      };
    };
    wrap();
  }, c.before + 'shot start\n' + c.measured);
  await page.goto(base);
  await page.waitForFunction(() => window.Module && Module.br && Module.br.result, null, { timeout: 300000, polling: 250 });
  const result = await page.evaluate(() => Module.br.result);
  if (result.status !== 0) throw new Error(`${c.name}: ${result.message}`);
  const [size, starts] = await page.evaluate(() => [[Module.br.width(), Module.br.height()], frameStarts.slice(measuredFrom)]);
  await context.close();
  return { size, starts };
}

// The desktop's ms per tick of the measured part: the run with it less the run without it.
function desktopPerTick(c) {
  const time = (script) => {
    const dir = mkdtempSync(join(scratch, 'desktop-'));
    writeFileSync(join(dir, 'run.txt'), script);
    const t = process.hrtime.bigint();
    execFileSync(DESKTOP, ['--script', join(dir, 'run.txt'), '--window', '1080x1920', '--data-dir', join(dir, 'data'), '--mute'],
                 { env: { ...process.env, ALSOFT_DRIVERS: 'null', DISPLAY: '' }, stdio: 'ignore' });
    return Number(process.hrtime.bigint() - t) / 1e6;
  };
  return (time(c.before + c.measured) - time(c.before)) / c.ticks;
}

for (const c of cases) {
  const web = [], desktop = [];
  let size = null, drawn = 0;
  for (let i = 0; i < runs; ++i) {
    const r = await pageFrames(c);
    size = r.size;
    drawn = r.starts.length - 1;
    for (let k = 1; k < r.starts.length; ++k) web.push(r.starts[k] - r.starts[k - 1]);
    desktop.push(desktopPerTick(c));
  }
  console.log(`${c.name}: page at ${size.join(' x ')}: ${fmt(stats(web))} per drawn frame (${drawn} drawn of ${c.ticks} ticks, ${runs} runs)`);
  console.log(`${c.name}: desktop at 1080 x 1920: ${fmt(stats(desktop))} per tick (${runs} runs)`);
}
await browser.close();
server.kill();
rmSync(scratch, { recursive: true, force: true });
