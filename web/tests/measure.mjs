// Figures for bench/measurements/web.md (not a test): the site's size gzip-compressed, and the time
// from navigation to the first splash frame and to the title screen's art drawn, in headless chromium in a
// phone's viewport. Needs the site (tools/build-web).   node web/tests/measure.mjs [RUNS]
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build-web', 'site');
const runs = Number(process.argv[2] || 5);

function files(dir) {
  return readdirSync(dir).flatMap((n) => (statSync(join(dir, n)).isDirectory() ? files(join(dir, n)) : [join(dir, n)]));
}
let total = 0, gz = 0, first = 0;
for (const f of files(SITE)) {
  const bytes = readFileSync(f);
  const z = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  gz += z;
  // What the page needs before its first frame: the page, the runtime, the game and its assets.
  if (/(index\.html|brindova\.(js|wasm|data))$/.test(f)) first += z;
  console.log(`${f.slice(SITE.length + 1).padEnd(28)} ${String(bytes.length).padStart(9)} ${String(z).padStart(9)} gzip`);
}
console.log(`site: ${total} bytes, ${gz} gzip; before the first frame: ${first} gzip`);

const server = spawn('/usr/bin/python3', [join(ROOT, 'tools', 'serve-web'), '--port', '0', SITE], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.on('data', (d) => { const m = /at (http:\S+)/.exec(String(d)); if (m) resolve(m[1]); }));
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
const results = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForFunction(() => window.Module && Module.br && Module.br.timing.titleReady > 0, null, { timeout: 60000 });
  results.push(await page.evaluate(() => Module.br.timing));
  await context.close();
}
await browser.close();
server.kill();
const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`first splash frame: median ${median(results.map((r) => r.firstFrame)).toFixed(0)} ms of ${runs} (${results.map((r) => r.firstFrame.toFixed(0)).join(', ')})`);
console.log(`title screen's art drawn: median ${median(results.map((r) => r.titleReady)).toFixed(0)} ms (the splash lasts 9 s by design)`);
