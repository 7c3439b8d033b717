// Frame times for bench/measurements/web.md (not a test), in headless chromium at 1080 x 1920 device
// pixels (a 360 x 640 viewport at 3 device pixels a point): the title screen idle, as the page plays it
// (each browser frame's work: the page's events, the ticks due and a draw that finds nothing changed),
// and the makeup room with its lipstick column scrolling by its arrows, as a scripted run in the page
// (from the start of one drawn frame to the start of the next: a tick, the draw list and the canvas
// drawing). One pixel is read back after each frame drawn, so the canvas really draws it.
// The desktop's figures for the same two screens at 1080 x 1920 are build/brindova_bench's BM_IdleFrame
// and BM_ScrollingPanelFrame (a timed scripted desktop run is too short beside its own start to tell).
// Needs the site (tools/build-web).   node web/tests/bench-frames.mjs [RUNS]
import { spawn } from 'node:child_process';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build-web', 'site');
const runs = Number(process.argv[2] || 3);

const TO_TITLE = 'wait 280\nexpect screen TitleScreen\n';
const TO_LIPSTICKS = TO_TITLE + 'tap screen/btnStart\nwait 30\ntap btnMakeup\nwait 50\nexpect screen Makeup\n' +
  'tap nextButton\nwait 12\n'.repeat(3) + 'tap buttons/cat_8\nwait 20\n';
const SCROLLS = 6;  // each way: the column goes down to its end and back up
const SCROLL = ('tap mcPanelRuj/arrowDown\nwait 10\n'.repeat(SCROLLS) + 'tap mcPanelRuj/arrowUp\nwait 10\n'.repeat(SCROLLS));
const SCROLL_TICKS = 2 * SCROLLS * 10;
// Scrolled once before it is measured: the page decodes each lipstick's art when it first shows, and
// the shot that marks the start waits for all of it.
const SCROLLING = { name: 'makeup room, lipstick column scrolling', before: TO_LIPSTICKS + SCROLL, measured: SCROLL, ticks: SCROLL_TICKS };

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { n: s.length, min: s[0], median: s[Math.floor(s.length / 2)], max: s[s.length - 1] };
};
const fmt = (s) => `min ${s.min.toFixed(2)} / median ${s.median.toFixed(2)} / max ${s.max.toFixed(2)} ms`;

const server = spawn('/usr/bin/python3', [join(ROOT, 'tools', 'serve-web'), '--port', '0', SITE], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.on('data', (d) => { const m = /at (http:\S+)/.exec(String(d)); if (m) resolve(m[1]); }));
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });

const phone = () => browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });

// The work of each browser frame on the title screen, idle for ten seconds after its art is drawn.
async function idleFrames() {
  const context = await phone();
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForFunction(() => window.Module && Module.br && Module.br.timing.titleReady > 0, null, { timeout: 60000 });
  await page.waitForTimeout(2000);
  const out = await page.evaluate(async () => {
    const work = [];
    let resolved = 0, presents = 0;
    const br = Module.br, nextFrame = br.nextFrame, present = br.present;
    br.present = function (...args) {
      const missing = present.apply(this, args);
      document.getElementById('game').getContext('2d').getImageData(0, 0, 1, 1);
      ++presents;
      return missing;
    };
    br.nextFrame = function () {
      if (resolved) work.push(performance.now() - resolved);
      return nextFrame().then(() => { resolved = performance.now(); });
    };
    await new Promise((r) => setTimeout(r, 10000));
    br.nextFrame = nextFrame;
    br.present = present;
    return { work, presents, size: [br.width(), br.height()] };
  });
  await context.close();
  return out;
}

// The start times of the frames drawn in the measured part of a scripted run in the page.
async function pageFrames(c) {
  const context = await phone();
  const page = await context.newPage();
  await page.addInitScript((script) => {
    window.brindovaScript = script;
    window.frameStarts = [];
    // Wraps the page's present once the game's side of the page exists.
    const wrap = () => {
      const br = window.Module && Module.br;
      if (!br) return setTimeout(wrap, 0);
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

{
  const work = [];
  let size = null, presents = 0;
  for (let i = 0; i < runs; ++i) {
    const r = await idleFrames();
    work.push(...r.work);
    size = r.size;
    presents += r.presents;
  }
  console.log(`title screen, idle: page at ${size.join(' x ')}: ${fmt(stats(work))} of work per browser frame (${work.length} frames, ${presents} drawn, ${runs} runs of 10 s)`);
}
{
  const c = SCROLLING, web = [];
  let size = null, drawn = 0;
  for (let i = 0; i < runs; ++i) {
    const r = await pageFrames(c);
    size = r.size;
    drawn = r.starts.length - 1;
    for (let k = 1; k < r.starts.length; ++k) web.push(r.starts[k] - r.starts[k - 1]);
  }
  console.log(`${c.name}: page at ${size.join(' x ')}: ${fmt(stats(web))} per drawn frame (${drawn} drawn of ${c.ticks} ticks, ${runs} runs)`);
}
await browser.close();
server.kill();
