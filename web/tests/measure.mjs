// Figures for bench/measurements/web.md (not a test): the site's size gzip-compressed, the time from
// navigation to the first splash frame, the longest task before it (main()'s first run), and to the title
// screen's art drawn, in headless chromium in a phone's viewport; with --throttle on an emulated phone
// network (1.6 Mbps down, 150 ms latency). Needs the site (tools/build-web).
// With --trace FILE, a run before the others is traced (devtools' timeline, not counted in the figures):
// the trace goes to FILE and the page's main thread to the first frame is told task by task, and summed by
// what each task was.
// With --against DIR, the site and another build's (main's, say) are measured alternately, run by run in
// the same minutes, to the first splash frame only: ROUNDS rounds of RUNS runs of each, told round by round
// with the load average at its start.
//   node web/tests/measure.mjs [RUNS] [--throttle] [--site DIR] [--trace FILE] [--against DIR [--rounds N]]
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { gzipSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const at = args.indexOf('--site');
const SITE = at >= 0 ? args.splice(at, 2)[1] : join(ROOT, 'build-web', 'site');
const traceAt = args.indexOf('--trace');
const TRACE = traceAt >= 0 ? args.splice(traceAt, 2)[1] : null;
const againstAt = args.indexOf('--against');
const AGAINST = againstAt >= 0 ? args.splice(againstAt, 2)[1] : null;
const roundsAt = args.indexOf('--rounds');
const rounds = roundsAt >= 0 ? Number(args.splice(roundsAt, 2)[1]) : 3;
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

const servers = [];
async function serve(site) {
  const server = spawn('/usr/bin/python3', [join(ROOT, 'tools', 'serve-web'), '--port', '0', site], { stdio: ['ignore', 'pipe', 'inherit'] });
  servers.push(server);
  return new Promise((resolve) => server.stdout.on('data', (d) => { const m = /at (http:\S+)/.exec(String(d)); if (m) resolve(m[1]); }));
}
const base = await serve(SITE);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
// The title's art drawn, asked of the page through the devtools protocol alone: playwright's own waits
// would first put its injected script into the page, some 10 ms of the main thread inside the start
// being measured.
async function until(cdp, mark) {
  for (const end = Date.now() + 90000; Date.now() < end; await new Promise((r) => setTimeout(r, 100))) {
    const { result } = await cdp.send('Runtime.evaluate',
      { expression: `window.Module && Module.br ? Module.br.timing.${mark} : 0`, returnByValue: true });
    if (result.value > 0) return result.value;
  }
  throw new Error(`the page's ${mark} did not come within 90 s`);
}

// What each of the main thread's tasks was: the first of these that its events show (`inside`, and the
// task's length in ms).
const KINDS = [
  [(inside) => inside.some((e) => e.name === 'EvaluateScript' && /brindova\.js/.test(JSON.stringify(e.args))),
    'the runtime (brindova.js) evaluated'],
  [(inside) => inside.some((e) => e.name === 'TimerFire') && inside.some((e) => e.name === 'FunctionCall'),
    'a turn of the game (main(), the library read, the game built, a frame)'],
  [(inside) => inside.some((e) => e.name === 'EventDispatch' && /"load"/.test(JSON.stringify(e.args))) &&
    inside.some((e) => e.name === 'FunctionCall'), 'a picture loaded and drawn at its size (the last with the first frame)'],
  [(inside) => inside.some((e) => e.name.startsWith('v8.wasm.compile')), 'the game compiled, its last part'],
  [(inside) => inside.some((e) => /DevToolsSession/.test(JSON.stringify(e.args))), 'the devtools protocol (measuring)'],
  [(inside) => inside.some((e) => e.name === 'ParseHTML' || e.name === 'RenderFrameImpl::CommitNavigation'),
    'the page: navigation and HTML'],
  [(inside, ms) => inside.some((e) => e.name === 'BlinkScheduler_PerformMicrotaskCheckpoint' && e.dur / 1000 > ms / 2),
    "the page's promises (the start pack read and written, files fetched)"],
  [(inside) => inside.some((e) => e.name === 'Commit'), 'a frame handed to the compositor'],
];
// The page's main thread from its request (`address`) to the first frame (`firstFrame`, from the page's
// time origin).
function breakdown(trace, address, firstFrame) {
  const events = trace.traceEvents;
  const script = events.find((e) => e.name === 'EvaluateScript' && /brindova\.js/.test(JSON.stringify(e.args)));
  const start = Math.max(...events.filter((e) => e.name === 'ResourceSendRequest' && e.ts < script.ts &&
    e.args.data.url === address).map((e) => e.ts));
  const own = events.filter((e) => e.pid === script.pid && e.tid === script.tid && e.ph === 'X')
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const sums = new Map();
  let end = -1, busy = 0;
  for (const task of own) {
    if (task.name !== 'RunTask' || task.ts < end) continue;
    end = task.ts + task.dur;
    const at = (task.ts - start) / 1000, ms = task.dur / 1000;
    if (at < 0) continue;
    if (at > firstFrame) break;
    const inside = own.filter((e) => e.ts >= task.ts && e.ts < end && e !== task);
    const kind = KINDS.find(([match]) => match(inside, ms));
    const label = kind ? kind[1] : "the browser's own (layout, paint, loading)";
    const part = (name) => inside.filter((e) => e.name === name).reduce((t, e) => t + e.dur / 1000, 0);
    const svg = part('SVGImage::DataChanged'), flush = part('CanvasRenderingContext2D::FinalizeFrame');
    sums.set(label, (sums.get(label) || 0) + ms);
    busy += ms;
    if (ms >= 1) {
      console.log(`${at.toFixed(1).padStart(7)} ms  ${ms.toFixed(1).padStart(5)} ms  ${label}` +
        (svg >= 0.5 ? `; SVGs parsed ${svg.toFixed(1)} ms` : '') + (flush >= 0.5 ? `; canvas drawn ${flush.toFixed(1)} ms` : ''));
    }
  }
  for (const [label, ms] of [...sums].sort((a, b) => b[1] - a[1])) console.log(`${ms.toFixed(1).padStart(7)} ms  ${label}`);
  console.log(`${busy.toFixed(1).padStart(7)} ms  busy of the ${firstFrame.toFixed(0)} ms to the first frame (traced)`);
}

if (TRACE) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'loading', 'blink', 'toplevel'] });
  await page.goto(base);
  const firstFrame = await until(cdp, 'firstFrame');
  const trace = await browser.stopTracing();
  writeFileSync(TRACE, trace);
  breakdown(JSON.parse(trace.toString()), base, firstFrame);
  await context.close();
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

if (AGAINST) {
  // Each run of one site is followed by one of the other, which goes first turning about run by run.
  const other = await serve(AGAINST);
  const sites = [[SITE, base], [AGAINST, other]];
  const all = sites.map(() => []), allShown = sites.map(() => []);
  for (let round = 0; round < rounds; ++round) {
    const load = loadavg()[0];
    const times = sites.map(() => []), shown = sites.map(() => []);
    for (let i = 0; i < runs; ++i) {
      for (const k of i % 2 ? [1, 0] : [0, 1]) {
        const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        await page.goto(sites[k][1]);
        times[k].push(await until(cdp, 'firstFrame'));
        shown[k].push(await until(cdp, 'firstFrameShown'));
        await context.close();
      }
    }
    console.log(`round ${round + 1}, load average ${load.toFixed(1)} at its start:`);
    sites.forEach(([dir], k) => {
      all[k].push(...times[k]);
      allShown[k].push(...shown[k]);
      console.log(`  ${dir}: first splash frame median ${median(times[k]).toFixed(0)} ms (${times[k].map((t) => t.toFixed(0)).join(', ')}),` +
        ` shown ${median(shown[k]).toFixed(0)} ms (${shown[k].map((t) => t.toFixed(0)).join(', ')})`);
    });
  }
  sites.forEach(([dir], k) => console.log(`${dir}: first splash frame median ${median(all[k]).toFixed(0)} ms of ${all[k].length},` +
    ` shown ${median(allShown[k]).toFixed(0)} ms`));
  await browser.close();
  for (const s of servers) s.kill();
  process.exit(0);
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
  await until(cdp, 'titleReady');
  results.push(await page.evaluate(() => {
    const t = Module.br.timing;
    const before = window.longTasks.filter(([s]) => s < t.firstFrame);
    return { ...t, longest: Math.max(0, ...before.map(([, d]) => d)) };
  }));
  await context.close();
}
await browser.close();
for (const s of servers) s.kill();
const line = (what, key) => console.log(`${what}: median ${median(results.map((r) => r[key])).toFixed(0)} ms of ${runs}` +
  ` (${results.map((r) => r[key].toFixed(0)).join(', ')})`);
line('first splash frame', 'firstFrame');
if (results[0].firstFrameShown) line('the first splash frame shown (its pixels handed to the compositor)', 'firstFrameShown');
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
