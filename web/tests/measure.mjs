// Figures for bench/measurements/web.md (not a test): the site's size gzip-compressed, the time from
// navigation to the first splash frame, the longest task before it (main()'s first run), and to the title
// screen's art drawn, in headless chromium in a phone's viewport; with --throttle on an emulated phone
// network (1.6 Mbps down, 150 ms latency). Needs the site (tools/build-web).
//   node web/tests/measure.mjs [RUNS] [--throttle] [--site DIR]
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const at = args.indexOf('--site');
const SITE = at >= 0 ? args.splice(at, 2)[1] : join(ROOT, 'build-web', 'site');
const throttle = args.includes('--throttle');
const runs = Number(args.find((a) => /^\d+$/.test(a)) || 5);

function files(dir) {
  return readdirSync(dir).flatMap((n) => (statSync(join(dir, n)).isDirectory() ? files(join(dir, n)) : [join(dir, n)]));
}
let total = 0, gz = 0, first = 0;
for (const f of files(SITE)) {
  const bytes = readFileSync(f);
  const z = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  gz += z;
  // What the page needs before its first frame: the page, the runtime, the game and its first assets.
  if (/(index\.html|brindova\.(js|wasm|data)|start\.pack)$/.test(f)) first += z;
  console.log(`${f.slice(SITE.length + 1).padEnd(28)} ${String(bytes.length).padStart(9)} ${String(z).padStart(9)} gzip`);
}
console.log(`site: ${total} bytes, ${gz} gzip; before the first frame: ${first} gzip`);

const server = spawn('/usr/bin/python3', [join(ROOT, 'tools', 'serve-web'), '--port', '0', SITE], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.on('data', (d) => { const m = /at (http:\S+)/.exec(String(d)); if (m) resolve(m[1]); }));
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
// The title's art drawn, asked of the page through the devtools protocol alone: playwright's own waits
// would first put its injected script into the page, some 10 ms of the main thread inside the start
// being measured.
async function untilTitleReady(cdp) {
  for (const until = Date.now() + 90000; Date.now() < until; await new Promise((r) => setTimeout(r, 100))) {
    const { result } = await cdp.send('Runtime.evaluate',
      { expression: 'window.Module && Module.br ? Module.br.timing.titleReady : 0', returnByValue: true });
    if (result.value > 0) return;
  }
  throw new Error('the title screen\'s art was not drawn within 90 s');
}

const results = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  // Long tasks as the page sees them, from its very start.
  await page.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => { for (const e of list.getEntries()) window.longTasks.push([e.startTime, e.duration]); })
      .observe({ type: 'longtask', buffered: true });
  });
  const cdp = await context.newCDPSession(page);
  if (throttle) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  }
  await page.goto(base);
  await untilTitleReady(cdp);
  results.push(await page.evaluate(() => {
    const t = Module.br.timing;
    const before = window.longTasks.filter(([s]) => s < t.firstFrame);
    return { ...t, longest: Math.max(0, ...before.map(([, d]) => d)) };
  }));
  await context.close();
}
await browser.close();
server.kill();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const line = (what, key) => console.log(`${what}: median ${median(results.map((r) => r[key])).toFixed(0)} ms of ${runs}` +
  ` (${results.map((r) => r[key].toFixed(0)).join(', ')})`);
line('first splash frame', 'firstFrame');
line('longest task before it', 'longest');
if (results[0].mainEnd) {
  for (const r of results) r.main = r.mainEnd - r.mainStart;
  line('main() from its start to its return', 'main');
}
line("title screen's art drawn (the splash lasts 9 s from the game's start)", 'titleReady');
if (results[0].titleShown) {
  line('the splash ended, the title shown', 'titleShown');
  for (const r of results) r.titleWait = r.titleReady - r.titleShown;
  line("the title's art drawn after the title was shown", 'titleWait');
}
