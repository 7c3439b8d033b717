// The three browser engines the web tests run in, all from Debian's packages, behind one small page
// interface so every test reads the same in each:
//
// - chromium: Debian's chromium, headless, through puppeteer-core over the DevTools protocol;
// - firefox: Debian's firefox-esr, headless, through puppeteer-core over WebDriver BiDi;
// - webkit: Debian's WebKitGTK, its WebKitWebDriver driving MiniBrowser on an Xvfb screen of its own,
//   through classic WebDriver (WebKitGTK's driver has no BiDi), spoken here over HTTP.
//
// What an engine cannot do as the others do is said where it is worked around here, or in the test
// that meets it, by the engine's name (never skipped silently).

import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import puppeteer from 'puppeteer-core';

export const ENGINES = ['chromium', 'firefox', 'webkit'];

// A phone in portrait (390 x 844 points at 3 device pixels a point) and the same phone turned. A device
// may name the browser's language too, as `locale: 'de-AT'`.
export const PHONE = { width: 390, height: 844, scale: 3 };
export const LANDSCAPE = { width: 844, height: 390, scale: 2 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A function and its one JSON argument as the source of a call, for engines that take a script's text.
const callText = (fn, arg) => `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})`;

// What every page offers the tests. `errors()` is what the page said went wrong: console errors and
// uncaught exceptions, less failed loads from other hosts (the built-in promotion server, which does not
// exist here: those are the network's, not the game's).
class Page {
  constructor(engine, base) {
    this.engine = engine;
    this.base = base;
    this.said = [];
  }

  // Polls `fn(arg)` in the page until it is truthy.
  async waitForFunction(fn, arg, { timeout = 30000, polling = 100 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > end) throw new Error(`${this.engine}: still false after ${timeout} ms: ${callText(fn, arg).slice(0, 300)}`);
      await sleep(polling);
    }
  }

  waitForTimeout(ms) { return sleep(ms); }

  // The element's box in the page's CSS pixels.
  box(selector) {
    return this.evaluate((s) => {
      const e = document.querySelector(s);
      if (!e) return null;
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    }, selector);
  }

  noted(text, where) {
    if (/Failed to load resource|Cross-Origin Request Blocked|CORS request did not succeed|NetworkError when attempting to fetch/.test(text)) {
      const address = where || (/(https?:\/\/[^\s)'"]+)/.exec(text) || [''])[0];
      if (address && !address.startsWith(this.base)) return;
    }
    this.said.push(text);
  }
}

// --- chromium and firefox, through puppeteer-core

class PuppeteerPage extends Page {
  static async open(browser, engine, base, device) {
    const context = await browser.createBrowserContext();
    const page = new PuppeteerPage(engine, base);
    page.context = context;
    page.page = await context.newPage();
    page.page.on('console', (m) => { if (m.type() === 'error') page.noted(m.text(), m.location().url); });
    page.page.on('pageerror', (e) => page.noted(e.message));
    await page.page.setViewport({ width: device.width, height: device.height, deviceScaleFactor: device.scale, hasTouch: true,
                                  isMobile: engine === 'chromium' });
    if (device.locale && engine === 'chromium') {
      const cdp = await page.page.createCDPSession();
      await cdp.send('Emulation.setUserAgentOverride', { userAgent: await browser.userAgent(), acceptLanguage: device.locale });
      await cdp.send('Emulation.setLocaleOverride', { locale: device.locale });
    }
    return page;
  }

  async goto(url) { await this.page.goto(url); }
  async reload() { await this.page.reload(); }
  async goBack() { await this.page.goBack(); }
  url() { return this.page.url(); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  async tap(x, y) { await this.page.touchscreen.tap(x, y); }
  async resize(width, height) { await this.page.setViewport({ ...this.page.viewport(), width, height }); }
  async screenshot(selector) { return (await this.page.$(selector)).screenshot({ encoding: 'base64' }); }
  async errors() { return this.said.slice(); }
  async close() {
    await this.context.close();
    if (this.ownBrowser) await this.ownBrowser.close();
  }
}

function launchPuppeteer(engine, locale) {
  return engine === 'chromium'
    ? puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      // As Playwright ran it: no sandbox, which needs a user namespace, and none as root.
      args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
             '--autoplay-policy=user-gesture-required'],
    })
    : puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      // Sound waits for the first touch, as a phone's browser makes it wait.
      extraPrefsFirefox: { 'media.autoplay.default': 5, 'media.autoplay.blocking_policy': 2,
                           ...(locale ? { 'intl.accept_languages': locale } : {}) },
    });
}

async function puppeteerEngine(engine) {
  const browser = await launchPuppeteer(engine);
  return {
    name: engine,
    version: await browser.version(),
    newPage: async (base, device) => {
      // Firefox's language is the whole browser's: a page in another language has a browser of its own.
      if (!device.locale || engine === 'chromium') return PuppeteerPage.open(browser, engine, base, device);
      const own = await launchPuppeteer(engine, device.locale);
      const page = await PuppeteerPage.open(own, engine, base, device);
      page.ownBrowser = own;
      return page;
    },
    close: () => browser.close(),
  };
}

// --- webkit, through WebKitWebDriver

const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// What this process started for WebKitGTK, ended with it however it ends: each driver is the leader of
// a process group that holds its MiniBrowser and that browser's own processes.
const started = new Set();
const endGroup = (child) => { try { process.kill(-child.pid, 'SIGKILL'); } catch (e) { /* ended already */ } started.delete(child); };
process.on('exit', () => { for (const child of started) endGroup(child); });

// An X server of its own for MiniBrowser's windows, large enough for the phone at its scale.
async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '2600x2600x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'], detached: true });
  started.add(xvfb);
  const display = await new Promise((resolve, reject) => {
    let out = '';
    xvfb.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(':' + out.trim());
    });
    xvfb.on('exit', (code) => reject(new Error('Xvfb ended with ' + code)));
  });
  return { display, stop: () => endGroup(xvfb) };
}

// One WebKitWebDriver, and so one MiniBrowser, per page: the device's scale is GDK_SCALE, given to the
// browser when it starts, and each session has storage of its own.
class WebKitPage extends Page {
  static async open(display, base, device) {
    const page = new WebKitPage('webkit', base);
    const port = await freePort();
    page.driver = spawn('WebKitWebDriver', ['--port=' + port],
                        // WebKitGTK's DMA-BUF renderer, on an X server with no GPU, brings the web process down
                        // now and then while a page draws many pictures in quick turns: the older renderer draws.
                        // The browser's language is its locale's (from locales-all).
                        { env: { ...process.env, DISPLAY: display, GDK_SCALE: String(device.scale), WEBKIT_DISABLE_DMABUF_RENDERER: '1',
                                 ...(device.locale ? { LANGUAGE: device.locale.replace('-', '_'), LANG: device.locale.replace('-', '_') + '.UTF-8' } : {}) },
                          stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    started.add(page.driver);
    page.driverSaid = '';
    page.driver.stderr.on('data', (d) => { page.driverSaid = (page.driverSaid + d).slice(-4000); });
    page.address = `http://127.0.0.1:${port}`;
    const options = { binary: MINIBROWSER, args: ['--automation'] };
    let session;
    for (let tries = 0; !session; ++tries) {
      try {
        session = await page.call('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': options } } }, '');
      } catch (e) {
        if (tries > 50) throw new Error(`webkit: no WebDriver session (${e.message}) ${page.driverSaid}`);
        await sleep(100);
      }
    }
    page.session = '/session/' + session.sessionId;
    await page.call('POST', '/timeouts', { script: 600000, pageLoad: 120000 });
    // The window's size is the viewport plus MiniBrowser's toolbar, measured once it is shown.
    await page.call('POST', '/window/rect', { width: device.width, height: device.height });
    page.inset = await page.evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
    await page.resize(device.width, device.height);
    return page;
  }

  // The window resized so its viewport is width x height (never narrower than the toolbar).
  async resize(width, height) { await this.call('POST', '/window/rect', { width: width + this.inset[0], height: height + this.inset[1] }); }

  async call(method, path, body, session = this.session) {
    const r = await fetch(this.address + session + path,
                          { method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
    const j = await r.json();
    if (j.value && j.value.error) throw new Error(`webkit: ${method} ${path}: ${j.value.error}: ${j.value.message}`);
    return j.value;
  }

  // The function runs as an async script: its promise, if any, is awaited in the page, and what it
  // throws comes back as this call's error.
  async evaluate(fn, arg) {
    const script = `const done = arguments[0];
      Promise.resolve().then(() => ${callText(fn, arg)}).then((v) => done({ value: v === undefined ? null : v }), (e) => done({ error: String(e && e.stack || e) }));`;
    const r = await this.call('POST', '/execute/async', { script, args: [] });
    if (r.error) throw new Error('webkit: in the page: ' + r.error);
    return r.value;
  }

  // WebKitGTK's WebDriver gives no console: errors are collected in the page by a hook put in once a
  // page has loaded (so an error while it loads is not seen), and read before the page is left.
  async hook() {
    await this.evaluate(() => {
      if (window.__testErrors) return;
      window.__testErrors = [];
      const said = console.error.bind(console);
      console.error = (...args) => { window.__testErrors.push(args.map(String).join(' ')); said(...args); };
      window.addEventListener('error', (e) => window.__testErrors.push(e.message));
      window.addEventListener('unhandledrejection', (e) => window.__testErrors.push(String(e.reason)));
    });
  }

  async collect() {
    try {
      for (const e of (await this.evaluate(() => window.__testErrors || [])) || []) this.noted(e);
      await this.evaluate(() => { if (window.__testErrors) window.__testErrors.length = 0; });
    } catch (e) { /* a page that is going away */ }
  }

  async goto(url) { await this.collect(); await this.call('POST', '/url', { url }); await this.hook(); }
  async reload() { await this.collect(); await this.call('POST', '/refresh', {}); await this.hook(); }
  async goBack() { await this.collect(); await this.call('POST', '/back', {}); await this.hook(); }
  url() { return this.call('GET', '/url'); }

  // A finger's tap. WebKitGTK's WebDriver plays a touch pointer as the mouse (pointerType "mouse", button
  // 0), which the game takes as it takes a finger.
  async tap(x, y) {
    const at = { type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0 };
    await this.call('POST', '/actions', { actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
      actions: [at, { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 50 }, { type: 'pointerUp', button: 0 }] }] });
    await this.call('DELETE', '/actions');
  }

  async screenshot(selector) {
    const element = await this.call('POST', '/element', { using: 'css selector', value: selector });
    return this.call('GET', `/element/${Object.values(element)[0]}/screenshot`);
  }

  async errors() { await this.collect(); return this.said.slice(); }

  async close() {
    try { await this.call('DELETE', ''); } catch (e) { /* the browser is gone already */ }
    endGroup(this.driver);
  }
}

async function webkitEngine() {
  const x = await startXvfb();
  const version = await new Promise((resolve) => {
    const v = spawn(MINIBROWSER, ['--version'], { env: { ...process.env, DISPLAY: x.display }, stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    v.stdout.on('data', (d) => { out += d; });
    v.on('exit', () => resolve('WebKitGTK ' + out.trim()));
  });
  return {
    name: 'webkit',
    version,
    newPage: (base, device) => WebKitPage.open(x.display, base, device),
    close: async () => x.stop(),
  };
}

export function launch(engine) {
  if (engine === 'webkit') return webkitEngine();
  if (engine === 'chromium' || engine === 'firefox') return puppeteerEngine(engine);
  throw new Error(`no engine ${engine}: ${ENGINES.join(', ')}`);
}
