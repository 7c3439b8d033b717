// The browser's side of the web backend: the canvas, pointer and keys, WebAudio, localStorage, fetch,
// links and photos. The C++ side (src/platform/web/*.cpp) reaches it as Module.br through EM_JS.
// Loaded before the generated runtime (--pre-js), so it sees Module and FS only once the runtime runs.

var Module = typeof Module !== 'undefined' ? Module : {};

Module.br = (function () {
  'use strict';
  const br = {};
  const params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');

  // --- the page: a canvas over the whole viewport at the device pixel ratio; the game fits its own canvas
  // into it, centred, with the scene going on around it

  let canvas = null, ctx = null;
  let fixedSize = null;  // ?size=WxH: the backing size of a scripted run, shown scaled
  const sizeParam = /^(\d{2,4})x(\d{2,4})$/.exec(params.get('size') || '');
  if (sizeParam) fixedSize = [Number(sizeParam[1]), Number(sizeParam[2])];

  // The part of the viewport the canvas covers, in CSS pixels: all of it, or with ?size the largest box of
  // that size's shape, centred.
  function fitted() {
    const vw = Math.max(1, window.innerWidth), vh = Math.max(1, window.innerHeight);
    if (!fixedSize) return {left: 0, top: 0, width: vw, height: vh};
    const s = Math.min(vw / fixedSize[0], vh / fixedSize[1]);
    const w = Math.round(fixedSize[0] * s), h = Math.round(fixedSize[1] * s);
    return {left: Math.floor((vw - w) / 2), top: Math.floor((vh - h) / 2), width: w, height: h};
  }

  // The canvas's pixels for the viewport as it is now.
  function backingSize() {
    if (fixedSize) return fixedSize;
    const f = fitted(), dpr = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(f.width * dpr)), Math.max(1, Math.round(f.height * dpr))];
  }

  // A resized or turned window, full screen or not: the canvas takes the new size, and the game lays its
  // canvas on it afresh.
  function resized() {
    place();
    const [w, h] = backingSize();
    if (w === canvas.width && h === canvas.height) return;
    canvas.width = w;
    canvas.height = h;
    events.push([9, w, h]);
  }

  function place() {
    const f = fitted();
    canvas.style.left = f.left + 'px';
    canvas.style.top = f.top + 'px';
    canvas.style.width = f.width + 'px';
    canvas.style.height = f.height + 'px';
  }

  br.setup = function () {
    canvas = document.getElementById('game');
    if (!canvas) {
      canvas = document.createElement('canvas');
      canvas.id = 'game';
      document.body.appendChild(canvas);
    }
    [canvas.width, canvas.height] = backingSize();
    place();
    window.addEventListener('resize', resized);
    // Left undrawn under the page's loading cover until the game's first frame: a full-screen canvas
    // costs the browser a copy of all its pixels each time it shows a change.
    ctx = canvas.getContext('2d', {alpha: false, willReadFrequently: false});
    listen();
    // A scripted run starts from no records, as one with a fresh --data-dir does.
    if (br.scripted()) {
      try {
        for (const key of Object.keys(localStorage)) if (key.startsWith('brindova-script/')) localStorage.removeItem(key);
      } catch (e) { /* no storage: the run writes none either */ }
    }
    return [canvas.width, canvas.height];
  };
  br.width = () => canvas.width;
  br.height = () => canvas.height;

  // --- input: touch, pen and mouse as one pointer; keys; the back gesture; focus

  const events = [];
  br.events = events;
  function post(...e) {
    events.push(...e);
    wake();
  }
  let active = null;  // the pointer that is the game's pointer, while it is down
  let firstGesture = [];

  function toCanvas(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / Math.max(1, r.width),
            (e.clientY - r.top) * canvas.height / Math.max(1, r.height)];
  }
  let holdBack = () => {};
  let heldBack = false;  // the history entry that holds the back gesture is there
  function gesture() {
    holdBack();
    const waiting = firstGesture;
    firstGesture = [];
    for (const fn of waiting) fn();
  }

  function listen() {
    canvas.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      gesture();
      if (active !== null) return;
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      active = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* a synthetic pointer */ }
      post([1].concat(toCanvas(e)));
    });
    canvas.addEventListener('pointermove', (e) => {
      if (active === e.pointerId || (active === null && e.pointerType === 'mouse')) post([2].concat(toCanvas(e)));
    });
    const lift = (e) => {
      holdBack();  // a finger's touch activates the page as it lifts
      if (active !== e.pointerId) return;
      active = null;
      post([3].concat(toCanvas(e)));
      if (e.pointerType !== 'mouse') post([4, 0, 0]);
    };
    canvas.addEventListener('pointerup', lift);
    canvas.addEventListener('pointercancel', lift);
    canvas.addEventListener('pointerleave', (e) => { if (active === null && e.pointerType === 'mouse') post([4, 0, 0]); });
    // Neither scrolling, zooming nor the long-press menu under the game.
    for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu'])
      canvas.addEventListener(type, (e) => { e.preventDefault(); if (type === 'touchend') gesture(); }, {passive: false});
    window.addEventListener('keydown', (e) => {
      gesture();
      if (e.repeat) return;
      const back = e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack';
      post([5, back ? 1 : 0, e.keyCode || 0]);
    });
    window.addEventListener('keyup', (e) => {
      const back = e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack';
      post([6, back ? 1 : 0, e.keyCode || 0]);
    });
    // A history entry holds the back gesture: going back from it is the back key. Browsers pass over an
    // entry a page made without the player's touch when going back (WebKit's swipe, Chromium's back
    // button), so it is made during a touch or a key, and made again at the next one after each back.
    if (!br.scripted()) {
      holdBack = () => {
        if (heldBack || (navigator.userActivation && !navigator.userActivation.isActive)) return;
        history.pushState({brindova: true}, '');
        heldBack = true;
      };
      window.addEventListener('popstate', () => {
        if (br.leaving) return;
        heldBack = false;
        post([5, 1, 0], [6, 1, 0]);
      });
    }
    document.addEventListener('visibilitychange', () => {
      post([document.hidden ? 7 : 8, 0, 0]);
      if (audio.ctx) { if (document.hidden) audio.ctx.suspend(); else if (audio.unlocked) audio.ctx.resume(); }
    });
    window.addEventListener('blur', () => post([7, 0, 0]));
    window.addEventListener('focus', () => post([8, 0, 0]));
  }

  // One event into out[0..2]: its kind, then two numbers; 0 where none is waiting.
  br.pull = function (out) {
    const e = events.shift();
    if (!e) return 0;
    HEAPF64[(out >> 3)] = e[1];
    HEAPF64[(out >> 3) + 1] = e[2];
    return e[0];
  };

  // --- the game's clock: between ticks the page sleeps, and while nothing moves it sleeps until something
  // comes (a touch, a key, the focus, a download, an SVG decoded), never waking on every browser frame for
  // nothing.

  let waking = null;
  function wake() {
    if (waking) waking();
  }
  // How long the game's last frame asked the page to wait before the next.
  let waitMs = 0;
  br.waitFor = (ms) => { waitMs = ms; };

  // Calls fn once the wait is over, or as soon as something comes. A timer, not the browser's frames: a
  // page that asks for a frame makes the browser compose one, which costs an idle title several times
  // its own ticks; what a tick draws shows in the next frame the browser composes anyway. A hidden page's
  // timers are the browser's to slow down.
  function sleep(fn) {
    let timer = 0, done = false;
    const go = () => {
      if (done) return;
      done = true;
      waking = null;
      clearTimeout(timer);
      fn();
    };
    // Once the event's own handler is done.
    waking = () => queueMicrotask(go);
    const waiting = events.length || arrived.length || decoded.length || br.wantRedraw;
    timer = setTimeout(go, waiting ? 0 : waitMs);
  }

  // The game is built (main() has returned): the page moves it on, frame by frame as each one asks in
  // play, a turn at a time in a scripted run, each turn handing back so the browser decodes art and answers.
  br.start = function (scripted) {
    if (scripted) {
      const turn = () => { if (Module._brindova_script_turn()) setTimeout(turn, 0); };
      setTimeout(turn, 0);
      return;
    }
    const frame = () => { if (Module._brindova_frame()) sleep(frame); };
    sleep(frame);
  };

  // The game asked to close: leave the page as far as a page can.
  br.leave = function () {
    br.leaving = true;
    if (br.recording) br.saveRecording();
    try { window.close(); } catch (e) { /* not a window the page opened */ }
    const steps = heldBack ? 2 : 1;  // past the entry that holds the back gesture, if it is there
    if (history.length > steps) history.go(-steps);
    const note = document.getElementById('ended');
    if (note) note.hidden = false;
  };

  // --- the game's files: packs (web/make_site.py) in the order the game reaches them. The start pack is
  // fetched at once, beside the runtime, and written into the page's file system before the game starts;
  // the rest stream in after, one after another, each written as it lands.

  const packs = {waiting: [], done: false};
  async function fetchPack(name, progress) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    if (!progress || !response.body) return new Uint8Array(await response.arrayBuffer());
    const total = Number(response.headers.get('content-length') || 0);
    const reader = response.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const chunk = await reader.read();
      if (chunk.done) break;
      parts.push(chunk.value);
      got += chunk.value.length;
      if (total) progress(got, total);
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    return bytes;
  }
  const folders = new Set();  // made in the page's file system
  function writePack(name, bytes) {
    const text = (from, to) => new TextDecoder('utf-8').decode(bytes.subarray(from, to));
    if (bytes.length < 8 || text(0, 4) !== 'BRPK') throw new Error(name + ' is not a pack');
    const n = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength).getUint32(4, true);
    const header = JSON.parse(text(8, 8 + n));
    let at = 8 + n;
    // (No destructuring here: emscripten's minifier mangles it in a for-of.)
    for (const file of header.files) {
      const path = file[0], length = file[1];
      const folder = path.slice(0, path.lastIndexOf('/'));
      if (!folders.has(folder)) {
        FS.mkdirTree(folder);
        folders.add(folder);
      }
      // The file keeps its part of the pack's bytes, uncopied.
      FS.writeFile(path, bytes.subarray(at, at + length), {canOwn: true});
      at += length;
    }
    return header;
  }
  const present = (path) => FS.analyzePath(path).exists;
  function settleWaiting() {
    packs.waiting = packs.waiting.filter((w) => {
      if (present(w.path)) w.resolve();
      else if (packs.done) w.reject(new Error(w.path + ' is in none of the packs'));
      else return true;
      return false;
    });
  }
  async function landPack(name) {
    try {
      writePack(name, await fetchPack(name));
    } catch (e) {
      console.error('brindova: the pack ' + name + ' could not be read: ' + e.message);
    }
    settleWaiting();
  }
  // The words of the game's language first (main() says which, web.cpp), the other languages' last.
  br.wordsFirst = '';
  // The splash's words in the game's language come in a small pack of their own, fetched as soon as the
  // language is known: the first frame shows them (in English they are in the start pack).
  let splashWords = null;
  br.wordsIn = function (language) {
    br.wordsFirst = 'words-' + language + '.pack';
    const splash = 'words-' + language + '-splash.pack';
    if (following === null || !following.includes(splash)) return;
    following = following.filter((n) => n !== splash);
    splashWords = landPack(splash);
  };
  async function streamPacks(listed) {
    const words = (n) => n.startsWith('words-');
    const names = listed.filter((n) => n === br.wordsFirst)
      .concat(listed.filter((n) => !words(n)), listed.filter((n) => words(n) && n !== br.wordsFirst));
    for (const name of names) await landPack(name);
    await splashWords;
    packs.done = true;
    settleWaiting();
    if (Module.packsLanded) Module.packsLanded();
  }
  // The packs after the start's stream in once the first frame is up: writing them before would only
  // delay it. Sooner where the game waits for a file of theirs, one the splash's words did not bring.
  let following = null;
  function streamFollowing() {
    if (following === null) return;
    const names = following;
    following = null;
    streamPacks(names);
  }
  // A game file, once its pack has landed.
  br.whenFile = (path) => new Promise((resolve, reject) => {
    packs.waiting.push({path, resolve, reject});
    settleWaiting();
    if (packs.waiting.length > 0) Promise.resolve(splashWords).then(() => { if (packs.waiting.length > 0) streamFollowing(); });
  });
  // Whether a file not there yet may still come.
  br.filesComing = () => !packs.done;
  if (typeof fetch !== 'undefined' && typeof document !== 'undefined') {
    const start = fetchPack('start.pack', (got, total) => {
      if (Module.setStatus) Module.setStatus('Downloading data... (' + got + '/' + total + ')');
    });
    start.catch(() => {});
    Module.preRun = Module.preRun || [];
    Module.preRun.push(() => {
      addRunDependency('start.pack');
      start.then((bytes) => {
        following = writePack('start.pack', bytes).packs || [];
        removeRunDependency('start.pack');
      }, (e) => {
        const note = document.getElementById('broken');
        if (note) { note.textContent = 'The game could not be loaded: ' + e.message; note.hidden = false; }
        console.error('brindova: ' + e.message);
      });
    });
  }

  // --- drawing

  const images = new Map();    // graphic id -> {promise, img, failed}
  const textures = new Map();  // "id:stepX:stepY" -> {canvas, used}
  const pictures = new Map();  // picture id -> {canvas, ctx, w, h}
  const layers = new Map();    // masked clip -> {canvas, sig, region}
  let frame = 0;
  let missing = 0;             // graphics the last pass could not draw yet
  br.wantRedraw = false;
  // firstFrame: the first frame drawn (its drawing handed to the canvas); firstFrameShown: the page's
  // next frame, which draws the canvas's pixels and hands them to the compositor, done.
  br.timing = {start: performance.now(), firstFrame: 0, firstFrameShown: 0, titleReady: 0};
  br.heldFrames = {};  // by screen: frames that kept the last one up, for art still decoding (web.cpp)

  // An SVG's text, told to stretch to whatever size it is drawn at, as the desktop draws it: Firefox
  // otherwise fits its view box into a size of another shape, centred, and shows the art beyond the view
  // box around it (a background's edge colours read at 16 x 16 would be a strip's middle and clear).
  function stretched(text) {
    const at = text.search(/<svg[\s>]/);
    if (at < 0 || /preserveAspectRatio/.test(text.slice(at, text.indexOf('>', at)))) return text;
    return text.slice(0, at + 4) + ' preserveAspectRatio="none"' + text.slice(at + 4);
  }

  // A picture of the game's art, as an address of its own text: a blob's address would cost the page a
  // round trip to the browser for each picture, a few milliseconds each before the first frame.
  const svgAddress = (path) => 'data:image/svg+xml;charset=utf-8,' +
    encodeURIComponent(stretched(new TextDecoder('utf-8').decode(FS.readFile(path))));

  // The pictures asked for in one task are given their addresses together in the next: the browser
  // parses an SVG given as its own text at once, and the screen's dozen of them on top of the turn that
  // built it would make one long task.
  let nextTask = null;
  const parseTurn = () => nextTask || (nextTask = new Promise((resolve) => setTimeout(() => {
    nextTask = null;
    resolve();
  }, 0)));

  // Whether the frame held up for art still decoding can now be drawn: the pictures it waits for.
  const held = new Set();
  function heldFor(entry) {
    if (!held.delete(entry) || held.size > 0) return;
    br.wantRedraw = true;
    wake();
  }

  function loadImage(id, path) {
    let entry = images.get(id);
    if (entry) return entry.promise;
    // `wanted`: the sizes frames asked for while it decoded, by texture key, drawn as soon as it has.
    entry = {img: null, failed: false, promise: null, wanted: new Map()};
    images.set(id, entry);
    entry.promise = (async () => {
      try {
        await br.whenFile(path);
        await parseTurn();
        const img = new Image();
        const loaded = new Promise((resolve, reject) => {
          img.onload = resolve;
          img.onerror = () => reject(new Error(path + ' does not load'));
        });
        img.src = svgAddress(path);
        // Loaded, it can be drawn; decode() only readies it sooner, and WebKit now and then never settles
        // it: a picture waits for it a second at most.
        await loaded;
        await Promise.race([img.decode(), new Promise((resolve) => setTimeout(resolve, 1000))]);
        entry.img = img;
        // Drawn at once at the sizes the frames want, between the decoding of the others, so that the
        // frame that shows them all has only to put them up.
        entry.wanted.forEach((size, key) => { if (!textures.has(key)) makeTexture(key, img, size[0], size[1]); });
        entry.wanted.clear();
        return true;
      } catch (e) {
        entry.failed = true;
        // A picture in no pack is a broken site; one the browser cannot decode shows as a hole.
        if (!present(path)) console.error('brindova: the artwork is broken: ' + e.message);
        else console.warn('brindova: ' + path + ' does not decode in this browser');
        return false;
      }
    })();
    // A screen that waited for this picture may now be drawn.
    entry.promise.then(() => heldFor(entry));
    return entry.promise;
  }
  br.graphicPaths = new Map();
  // The paths of graphics numbered on from `first`, one a line.
  br.registerGraphics = (first, paths) => paths.split('\n').forEach((path, i) => br.graphicPaths.set(first + i, path));

  // A graphic drawn at w x h, kept by that size.
  const textureKey = (id, w, h) => id + ':' + w + ':' + h;
  function texture(id, w, h) {
    const key = textureKey(id, w, h);
    let t = textures.get(key);
    if (!t) {
      if (!images.has(id)) loadImage(id, br.graphicPaths.get(id));
      const entry = images.get(id);
      if (!entry.img) {
        entry.wanted.set(key, [w, h]);
        return null;
      }
      t = makeTexture(key, entry.img, w, h);
    }
    t.used = frame;
    t.kept = false;
    return t;
  }

  // The part of a rendered graphic that has paint, in its pixels [x0 y0 x1 y1] (null where none has),
  // with a margin for the pixels the browser's smoothing reaches from it: a region beside the paint need
  // not draw the graphic (a button's clear margin over its neighbour's). Read back only for small ones.
  function paintedBox(c) {
    const w = c.width, h = c.height, whole = [0, 0, w, h];
    if (w * h > 512 * 512) return whole;
    const data = c.getContext('2d').getImageData(0, 0, w, h).data;
    let x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (let y = 0, i = 3; y < h; ++y)
      for (let x = 0; x < w; ++x, i += 4)
        if (data[i] !== 0) {
          x0 = Math.min(x0, x); x1 = Math.max(x1, x + 1);
          y0 = Math.min(y0, y); y1 = Math.max(y1, y + 1);
        }
    if (x1 <= x0) return null;
    const margin = 4;
    return [Math.max(0, x0 - margin), Math.max(0, y0 - margin), Math.min(w, x1 + margin), Math.min(h, y1 + margin)];
  }

  // --- art ready before it is needed: the graphics the game will draw, in the order the game reaches them,
  // decoded ahead and drawn at the size the game will draw them, so that no frame waits for them. The
  // screen the game may show next (the level select from the title, a level as its button is tapped) goes
  // first, a few at once, and is kept until drawn. The start's list (the splash, the title, the level
  // select, then the rest) goes one at a time while the page is idle, and only while its pictures stay
  // within a budget like the desktop renderer's, six screens' pixels and at least 32 MB: the browser keeps
  // every decoded SVG as a document of its own, and decoding all the game's thousand of them keeps the page
  // too busy to answer a touch.

  const ahead = {next: [], start: [], loading: 0, startBytes: 0, bytes: 0};
  const kNextAtOnce = 3;
  const budget = () => Math.max(32 << 20, 6 * canvas.width * canvas.height * 4);
  const whenIdle = (fn) => (typeof requestIdleCallback === 'function' ? requestIdleCallback(fn, {timeout: 200}) : setTimeout(fn, 20));
  // `list` holds id, width and height for each graphic; `next`: the screen the game may show next, in
  // place of the one given before.
  br.prepareAhead = function (list, next) {
    const items = [];
    for (let i = 0; i + 2 < list.length; i += 3) items.push({id: list[i], w: list[i + 1], h: list[i + 2], next});
    if (next) {
      textures.forEach((t) => { t.kept = false; });
      ahead.next = items;
    } else {
      ahead.start = items;
      ahead.startBytes = 0;
    }
    loadAhead();
  };
  function loadAhead() {
    while (ahead.next.length > 0 && ahead.loading < kNextAtOnce) makeAhead(ahead.next.shift());
    if (ahead.loading > 0 || ahead.start.length === 0) return;
    const it = ahead.start.shift();
    if ((ahead.startBytes += it.w * it.h * 4) > budget()) {
      ahead.start = [];
      return;
    }
    ++ahead.loading;
    whenIdle(() => { --ahead.loading; makeAhead(it); });
  }
  function makeAhead(it) {
    ++ahead.loading;
    loadImage(it.id, br.graphicPaths.get(it.id)).then((ok) => {
      --ahead.loading;
      const key = textureKey(it.id, it.w, it.h);
      if (ok && !textures.has(key)) makeTexture(key, images.get(it.id).img, it.w, it.h);
      if (ok && it.next) textures.get(key).kept = true;
      loadAhead();
    });
  }
  function makeTexture(key, img, w, h) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    // The browser draws the SVG at this size: crisp at the scale it is seen at.
    c.getContext('2d').drawImage(img, 0, 0, w, h);
    const t = {canvas: c, used: frame, kept: false, bytes: w * h * 4, painted: undefined};
    textures.set(key, t);
    ahead.bytes += t.bytes;
    return t;
  }
  function dropTexture(key) {
    ahead.bytes -= textures.get(key).bytes;
    textures.delete(key);
  }

  // A full-screen graphic's colours along its left, right, top and bottom edges, from the graphic drawn
  // small, as CSS colours; null while its SVG is decoding.
  const kEdgeSamples = 16;
  const edgeColours = new Map();
  function edgesOf(id) {
    let e = edgeColours.get(id);
    if (e) return e;
    const entry = images.get(id);
    if (!entry || !entry.img) {
      if (!entry) loadImage(id, br.graphicPaths.get(id));
      return null;
    }
    const c = document.createElement('canvas');
    c.width = c.height = kEdgeSamples;
    const cg = c.getContext('2d', {willReadFrequently: true});
    cg.drawImage(entry.img, 0, 0, kEdgeSamples, kEdgeSamples);
    const d = cg.getImageData(0, 0, kEdgeSamples, kEdgeSamples).data;
    const at = (x, y) => {
      const o = (y * kEdgeSamples + x) * 4;
      return 'rgba(' + d[o] + ',' + d[o + 1] + ',' + d[o + 2] + ',' + (d[o + 3] / 255) + ')';
    };
    e = [[], [], [], []];
    for (let k = 0; k < kEdgeSamples; ++k) {
      e[0].push(at(0, k));
      e[1].push(at(kEdgeSamples - 1, k));
      e[2].push(at(k, 0));
      e[3].push(at(k, kEdgeSamples - 1));
    }
    edgeColours.set(id, e);
    return e;
  }

  // Past a full-screen graphic's edge: shaded from one edge colour to the next along the side (a gradient
  // with a stop at each sample's centre), a corner in its one colour; as the desktop draws it.
  function drawEdge(g, it, ox, oy) {
    const e = edgesOf(it.id);
    if (!e) { ++missing; return; }
    const m = it.m, b = it.box, gb = it.gbox;
    g.setTransform(m[0], m[1], m[2], m[3], m[4] + ox, m[5] + oy);
    g.globalAlpha = Math.max(0, Math.min(1, it.alpha));
    const edge = it.edge;  // 1 left, 2 right, 3 top, 4 bottom, 5 top-left, 6 top-right, 7 bottom-left, 8 bottom-right
    if (edge <= 4) {
      const colours = e[edge - 1];
      const vertical = edge <= 2;
      const grad = vertical ? g.createLinearGradient(0, gb[1], 0, gb[3]) : g.createLinearGradient(gb[0], 0, gb[2], 0);
      colours.forEach((c, k) => grad.addColorStop((k + 0.5) / kEdgeSamples, c));
      g.fillStyle = grad;
    } else {
      g.fillStyle = edge === 5 ? e[0][0] : edge === 6 ? e[1][0] : edge === 7 ? e[0][kEdgeSamples - 1] : e[1][kEdgeSamples - 1];
    }
    g.fillRect(b[0], b[1], b[2] - b[0], b[3] - b[1]);
    ++br.drawCalls;
  }

  // Checks ahead that a graphic's SVG is in the packs and is an SVG; false where it cannot be read. One
  // whose pack has not landed yet is checked as it is decoded.
  br.prepare = function (id) {
    const path = br.graphicPaths.get(id);
    if (!present(path)) return br.filesComing();
    try {
      const head = new TextDecoder('utf-8').decode(FS.readFile(path).subarray(0, 4096));
      return /<svg[\s>]/.test(head);
    } catch (e) {
      return false;
    }
  };

  // Premultiplied native-order ARGB (cairo's) into the straight RGBA a canvas takes, within a rectangle.
  function upload(p, ptr, w, h, x0, y0, x1, y1) {
    if (!p.canvas || p.w !== w || p.h !== h) {
      p.canvas = document.createElement('canvas');
      p.canvas.width = w;
      p.canvas.height = h;
      p.ctx = p.canvas.getContext('2d');
      p.w = w;
      p.h = h;
      x0 = 0; y0 = 0; x1 = w; y1 = h;
    }
    const rw = x1 - x0, rh = y1 - y0;
    if (rw <= 0 || rh <= 0) return;
    const data = new ImageData(rw, rh);
    const out = data.data;
    const src = HEAPU8;
    for (let y = 0; y < rh; ++y) {
      let s = ptr + ((y + y0) * w + x0) * 4, d = y * rw * 4;
      for (let x = 0; x < rw; ++x, s += 4, d += 4) {
        const a = src[s + 3];
        if (a === 0) { out[d] = out[d + 1] = out[d + 2] = out[d + 3] = 0; continue; }
        if (a === 255) { out[d] = src[s + 2]; out[d + 1] = src[s + 1]; out[d + 2] = src[s]; out[d + 3] = 255; continue; }
        out[d] = Math.min(255, Math.round(src[s + 2] * 255 / a));
        out[d + 1] = Math.min(255, Math.round(src[s + 1] * 255 / a));
        out[d + 2] = Math.min(255, Math.round(src[s] * 255 / a));
        out[d + 3] = a;
      }
    }
    p.ctx.putImageData(data, x0, y0);
  }
  br.dropPicture = (id) => pictures.delete(id);

  // The list C++ sends (platform/web/renderer.cpp has the layout), read into a tree.
  function parse(f, start, end) {
    const items = [];
    let i = start;
    while (i < end) {
      const op = f[i];
      if (op === 1) {  // graphic: id w h | world 6 | box 4 | alpha
        items.push({op, id: f[i + 1], w: f[i + 2], h: f[i + 3], m: f.subarray(i + 4, i + 10),
                    box: f.subarray(i + 10, i + 14), alpha: f[i + 14]});
        i += 15;
      } else if (op === 2) {  // picture: id version ptr w h | upload 4 | world 6 | box 4 | alpha
        items.push({op, id: f[i + 1], ptr: f[i + 3], w: f[i + 4], h: f[i + 5], up: f.subarray(i + 6, i + 10),
                    m: f.subarray(i + 10, i + 16), box: f.subarray(i + 16, i + 20), alpha: f[i + 20]});
        i += 21;
      } else if (op === 4) {  // edge fill: id edge | world 6 | box 4 | alpha | the graphic's box 4
        items.push({op, id: f[i + 1], edge: f[i + 2], m: f.subarray(i + 3, i + 9), box: f.subarray(i + 9, i + 13),
                    alpha: f[i + 13], gbox: f.subarray(i + 14, i + 18)});
        i += 18;
      } else if (op === 3) {  // masked: key, content length, mask length (in numbers), content, mask
        const key = f[i + 1], cn = f[i + 2], mn = f[i + 3];
        const c0 = i + 4, m0 = c0 + cn;
        items.push({op, key, sig: f.slice(c0, m0 + mn), content: parse(f, c0, m0), mask: parse(f, m0, m0 + mn)});
        i = m0 + mn;
      } else {
        throw new Error('brindova: a draw list out of step at ' + i);
      }
    }
    return items;
  }

  function boxOf(items, out) {
    for (const it of items) {
      if (it.op === 3) { boxOf(it.mask, out); continue; }
      const m = it.m, b = it.box;
      const corners = [b[0], b[1], b[2], b[1], b[2], b[3], b[0], b[3]];
      for (let k = 0; k < 8; k += 2) {
        const x = corners[k], y = corners[k + 1];
        const sx = m[0] * x + m[2] * y + m[4], sy = m[1] * x + m[3] * y + m[5];
        out[0] = Math.min(out[0], sx); out[1] = Math.min(out[1], sy);
        out[2] = Math.max(out[2], sx); out[3] = Math.max(out[3], sy);
      }
    }
    return out;
  }

  function sameSig(a, b) {
    if (!a || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i] && !(a[i] !== a[i] && b[i] !== b[i])) return false;
    return true;
  }

  // A canvas of at least w x h, grown and never shrunk, so a layer whose size moves does not make a
  // new one each frame.
  function roomy(c, w, h) {
    c = c || document.createElement('canvas');
    if (c.width < w || c.height < h) {
      c.width = Math.max(c.width, w);
      c.height = Math.max(c.height, h);
    }
    return c;
  }
  let maskCanvas = null;  // where each layer's mask is drawn, one for all of them

  // Whether a screen box [x0 y0 x1 y1] meets the rectangle r (any box where there is none).
  function meets(b, r) {
    return !r || (b[0] < r[2] && b[2] > r[0] && b[1] < r[3] && b[3] > r[1]);
  }

  // Whether an item lies wholly outside a target of vw x vh, at an offset (ox, oy): the browser would
  // draw none of it (the bleed beside the canvas on a tall phone), so its art need not even be decoded.
  function offTarget(it, ox, oy, vw, vh) {
    const b = boxOf([it], [Infinity, Infinity, -Infinity, -Infinity]);
    return b[2] + ox <= 0 || b[3] + oy <= 0 || b[0] + ox >= vw || b[1] + oy >= vh;
  }

  // Draws the items, at an offset (ox, oy) into a target of vw x vh; with `region` (a screen rectangle)
  // only the items that reach into it, the target clipped to it by the caller.
  function drawItems(g, items, ox, oy, vw, vh, region) {
    for (const it of items) {
      if (it.op !== 3 && offTarget(it, ox, oy, vw, vh)) continue;
      if (it.op === 3) {
        const b = boxOf(it.mask, [Infinity, Infinity, -Infinity, -Infinity]);
        const x0 = Math.max(Math.floor(b[0]), -ox), y0 = Math.max(Math.floor(b[1]), -oy);
        const x1 = Math.min(Math.ceil(b[2]), vw - ox), y1 = Math.min(Math.ceil(b[3]), vh - oy);
        if (!(x1 > x0 && y1 > y0) || !meets([x0, y0, x1, y1], region)) continue;
        let layer = layers.get(it.key);
        if (!layer) layers.set(it.key, layer = {canvas: null, used: frame});
        const w = x1 - x0, h = y1 - y0;
        const same = layer.canvas && layer.x0 === x0 && layer.y0 === y0 && layer.w === w && layer.h === h &&
                     sameSig(layer.sig, it.sig) && !layer.missing;
        if (!same) {
          layer.canvas = roomy(layer.canvas, w, h);
          layer.w = w;
          layer.h = h;
          const lc = layer.canvas.getContext('2d');
          lc.setTransform(1, 0, 0, 1, 0, 0);
          lc.globalCompositeOperation = 'source-over';
          lc.clearRect(0, 0, w, h);
          const before = missing;
          drawItems(lc, it.content, -x0, -y0, w, h, null);
          // The content keeps only the opacity of the mask's paint.
          maskCanvas = roomy(maskCanvas, w, h);
          const mc = maskCanvas.getContext('2d');
          mc.setTransform(1, 0, 0, 1, 0, 0);
          mc.clearRect(0, 0, w, h);
          drawItems(mc, it.mask, -x0, -y0, w, h, null);
          lc.setTransform(1, 0, 0, 1, 0, 0);
          lc.globalAlpha = 1;
          lc.globalCompositeOperation = 'destination-in';
          lc.drawImage(maskCanvas, 0, 0, w, h, 0, 0, w, h);
          lc.globalCompositeOperation = 'source-over';
          ++br.drawCalls;
          layer.x0 = x0;
          layer.y0 = y0;
          layer.sig = it.sig;
          layer.missing = missing !== before;
        }
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.globalAlpha = 1;
        g.drawImage(layer.canvas, 0, 0, w, h, x0 + ox, y0 + oy, w, h);
        ++br.drawCalls;
        continue;
      }
      if (it.op === 4) {
        if (!region || meets(boxOf([it], [Infinity, Infinity, -Infinity, -Infinity]), region)) drawEdge(g, it, ox, oy);
        continue;
      }
      const m = it.m, b = it.box;
      let source = null;
      if (it.op === 1) {
        const t = texture(it.id, it.w, it.h);
        if (!t) { ++missing; continue; }
        source = t.canvas;
        if (region) {
          // Only the part with paint need reach into the region.
          // Read back the first time a region asks, not when it is made: a whole frame needs none.
          if (t.painted === undefined) t.painted = paintedBox(t.canvas);
          const p = t.painted;
          if (!p) continue;
          const kx = (b[2] - b[0]) / it.w, ky = (b[3] - b[1]) / it.h;
          const painted = {m, box: [b[0] + p[0] * kx, b[1] + p[1] * ky, b[0] + p[2] * kx, b[1] + p[3] * ky]};
          if (!meets(boxOf([painted], [Infinity, Infinity, -Infinity, -Infinity]), region)) continue;
        }
      } else {
        if (region && !meets(boxOf([it], [Infinity, Infinity, -Infinity, -Infinity]), region)) continue;
        const p = pictures.get(it.id);
        source = p && p.canvas;
        if (!source) continue;
      }
      g.setTransform(m[0], m[1], m[2], m[3], m[4] + ox, m[5] + oy);
      g.globalAlpha = Math.max(0, Math.min(1, it.alpha));
      g.drawImage(source, b[0], b[1], b[2] - b[0], b[3] - b[1]);
      ++br.drawCalls;
    }
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalAlpha = 1;
  }

  // Before a list is drawn: the pixels of its pictures that changed go up (all of them, whether drawn
  // this time or not: C++ sends each change once), its layers are marked as in use, and the number of
  // its graphics on a target of vw x vh whose SVG is still decoding is counted (asking for those not
  // asked for yet), their pictures put in `waits`.
  function ready(items, waits, vw, vh) {
    let n = 0;
    const waitFor = (id) => {
      const entry = images.get(id);
      if (entry.failed) return;
      waits.add(entry);
      ++n;
    };
    for (const it of items) {
      if (it.op === 3) {
        const layer = layers.get(it.key);
        if (layer) layer.used = frame;
        n += ready(it.content, waits, Infinity, Infinity) + ready(it.mask, waits, Infinity, Infinity);
      } else if (it.op === 2) {
        let p = pictures.get(it.id);
        if (!p) { p = {}; pictures.set(it.id, p); }
        upload(p, it.ptr, it.w, it.h, it.up[0], it.up[1], it.up[2], it.up[3]);
      } else if (offTarget(it, 0, 0, vw, vh)) {
        continue;
      } else if (it.op === 4) {
        if (!edgesOf(it.id)) waitFor(it.id);
      } else if (!texture(it.id, it.w, it.h)) {
        waitFor(it.id);
      }
    }
    return n;
  }

  const listAt = (ptr, count) => parse(HEAPF64.subarray(ptr >> 3, (ptr >> 3) + count), 0, count);

  function drawList(g, items, w, h, background) {
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalAlpha = 1;
    g.globalCompositeOperation = 'source-over';
    if (background) { g.fillStyle = background; g.fillRect(0, 0, w, h); } else g.clearRect(0, 0, w, h);
    g.imageSmoothingEnabled = true;
    g.imageSmoothingQuality = 'medium';
    drawItems(g, items, 0, 0, w, h, null);
  }

  // Whether the browser samples a scaled picture's rows from where a clip starts them rather than from
  // the picture's own left edge (Firefox's and WebKitGTK's canvas step along each row from its first
  // pixel drawn): a region that starts inside one would draw it a level or a few apart from the whole
  // frame. Told once, by stripes drawn scaled, whole and clipped from each of many columns.
  let rowsFromClip = null;
  function clipMovesRows() {
    if (rowsFromClip !== null) return rowsFromClip;
    const w = 256, h = 4, at = 200.625;  // far enough from the canvas's edge for rows to come out apart
    const stripes = Object.assign(document.createElement('canvas'), {width: 64, height: h});
    const sg = stripes.getContext('2d');
    sg.fillStyle = '#fff';
    for (let x = 0; x < stripes.width; x += 2) sg.fillRect(x, 0, 1, h);
    const g = Object.assign(document.createElement('canvas'), {width: w, height: h}).getContext('2d', {alpha: false});
    g.imageSmoothingEnabled = true;
    g.imageSmoothingQuality = 'medium';
    const drawn = (left) => {
      g.save();
      g.fillStyle = '#000';
      g.fillRect(0, 0, w, h);
      g.beginPath();
      g.rect(left, 0, w - left, h);
      g.clip();
      g.drawImage(stripes, at, 0.375, 60, h * 0.9375);
      g.restore();
      return g.getImageData(0, 0, w, h).data;
    };
    const whole = drawn(0);
    rowsFromClip = false;
    for (let left = Math.ceil(at); left < w && !rowsFromClip; ++left) {
      const cut = drawn(left);
      for (let y = 0; y < h && !rowsFromClip; ++y)
        for (let i = (y * w + left) * 4; i < (y + 1) * w * 4; ++i) if (cut[i] !== whole[i]) { rowsFromClip = true; break; }
    }
    return rowsFromClip;
  }

  // The regions as rectangles [x0, y0, x1, y1], each grown to hold every turned item it reaches into:
  // the browser rasterises a turned item's edges from where a clip cuts them, here and there a level apart
  // from the whole frame's pixels. Where the browser samples rows from the clip's start, each is also
  // widened to the left edge of every item it cuts through, and by a pixel where only an item's edge
  // pixels would lie in it (those the browser shades by another rule).
  function rectangles(items, regions) {
    const turned = [], upright = [];
    for (const it of items) {
      if (it.op === 3) continue;
      const b = boxOf([it], [Infinity, Infinity, -Infinity, -Infinity]);
      const box = [Math.max(0, Math.floor(b[0]) - 1), Math.max(0, Math.floor(b[1]) - 1),
                   Math.min(canvas.width, Math.ceil(b[2]) + 1), Math.min(canvas.height, Math.ceil(b[3]) + 1)];
      if (!(box[2] > box[0] && box[3] > box[1])) continue;
      if (it.m[1] !== 0 || it.m[2] !== 0) turned.push(box);
      else upright.push(b);
    }
    const widen = clipMovesRows();
    const out = [];
    for (let k = 0; k < regions.length; k += 4) out.push([regions[k], regions[k + 1], regions[k + 2], regions[k + 3]]);
    for (const r of out) {
      for (let grown = true; grown;) {
        grown = false;
        for (const b of turned) {
          if (!meets(b, r) || (b[0] >= r[0] && b[1] >= r[1] && b[2] <= r[2] && b[3] <= r[3])) continue;
          r[0] = Math.min(r[0], b[0]); r[1] = Math.min(r[1], b[1]);
          r[2] = Math.max(r[2], b[2]); r[3] = Math.max(r[3], b[3]);
          grown = true;
        }
        for (const b of widen ? upright : []) {
          if (!meets(b, r)) continue;
          const was = r.join();
          if (b[0] < r[0]) r[0] = Math.max(0, Math.floor(b[0]));
          if (b[1] < r[1] && b[3] < r[1] + 1) r[1] = Math.max(0, r[1] - 1);
          if (b[3] > r[3] && b[1] > r[3] - 1) r[3] = Math.min(canvas.height, r[3] + 1);
          if (b[2] > r[2] && b[0] > r[2] - 1) r[2] = Math.min(canvas.width, r[2] + 1);
          grown = grown || r.join() !== was;
        }
      }
    }
    return out;
  }

  // Draws again only within the regions (whole canvas pixels), the rest of the canvas kept as it is. Each
  // is clipped to by itself: a clip of several rectangles rasterises turned items a level apart too.
  function drawRegions(g, items, regions) {
    for (const r of rectangles(items, regions)) {
      g.save();
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.globalAlpha = 1;
      g.globalCompositeOperation = 'source-over';
      g.beginPath();
      g.rect(r[0], r[1], r[2] - r[0], r[3] - r[1]);
      g.clip();
      g.fillStyle = '#000';
      g.fillRect(r[0], r[1], r[2] - r[0], r[3] - r[1]);
      g.imageSmoothingEnabled = true;
      g.imageSmoothingQuality = 'medium';
      drawItems(g, items, 0, 0, canvas.width, canvas.height, r);
      g.restore();
    }
  }

  // What was drawn, for the frame benchmark: presents that drew (those by regions apart), and the canvas
  // calls they made.
  br.presents = 0;
  br.regionPresents = 0;
  br.drawCalls = 0;
  // ?regions=off: every present draws the whole canvas, to compare with region drawing.
  // ?regions=check: after each present by regions the whole frame is drawn apart too, and the two
  // compared pixel for pixel (for the browser tests): br.regionCheck counts the frames that differ.
  const wholeOnly = params.get('regions') === 'off';
  const checking = params.get('regions') === 'check';
  br.regionCheck = {frames: 0, differing: 0, first: null};
  let wholeCanvas = null;

  function checkRegions(items, regions) {
    wholeCanvas = wholeCanvas || Object.assign(document.createElement('canvas'), {width: canvas.width, height: canvas.height});
    const g = wholeCanvas.getContext('2d', {alpha: false, willReadFrequently: true});
    drawList(g, items, canvas.width, canvas.height, '#000');
    const a = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    const b = g.getImageData(0, 0, canvas.width, canvas.height).data;
    const check = br.regionCheck;
    ++check.frames;
    // The first frame that differs is told by where: the box of its pixels that differ, and the regions.
    let n = 0, box = null;
    for (let i = 0; i < a.length; i += 4) {
      if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) continue;
      const x = (i >> 2) % canvas.width, y = Math.floor((i >> 2) / canvas.width);
      if (++n === 1) box = [x, y, x + 1, y + 1];
      box = [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x + 1), Math.max(box[3], y + 1)];
    }
    if (n === 0) return;
    ++check.differing;
    if (!check.first) check.first = {frame: check.frames, pixels: n, box, regions: rectangles(items, regions)};
  }

  // What would hold the first frame up starts once it is shown: the packs after the start's (unless the
  // game waited for a file of theirs already), and the downloads asked for meanwhile (each fetch costs the
  // page's main thread a few milliseconds). Shown: the page's next frame has drawn the canvas and handed
  // it on; a page hidden meanwhile draws no frame, and starts them a second on.
  let afterFirstFrame = [];
  function firstFrameDrawn() {
    const go = () => {
      if (afterFirstFrame === null) return;
      const waiting = afterFirstFrame;
      afterFirstFrame = null;
      streamFollowing();
      for (const fn of waiting) fn();
    };
    requestAnimationFrame(() => setTimeout(() => {
      br.timing.firstFrameShown = performance.now();
      go();
    }, 0));
    setTimeout(go, 1000);
  }

  // Draws one frame: the whole screen, or with `regions` (four numbers each) only those; the number of
  // graphics not drawn because their SVG is still loading. A screen that shows art not decoded yet
  // waits, the last one staying up, so it never shows holes.
  function presentList(items, regions) {
    ++frame;
    held.clear();
    // Nothing changed on the screen: the pictures' new pixels still go up, for when they show.
    if ((missing = ready(items, held, canvas.width, canvas.height)) > 0 || (regions && regions.length === 0)) return missing;
    if (regions && !wholeOnly) {
      drawRegions(ctx, items, regions);
      ++br.regionPresents;
      if (checking) checkRegions(items, regions);
    } else {
      drawList(ctx, items, canvas.width, canvas.height, '#000');
    }
    ++br.presents;
    if (!br.timing.firstFrame && items.length > 0) {
      br.timing.firstFrame = performance.now();
      const cover = document.getElementById('loading');
      if (cover) cover.remove();
      firstFrameDrawn();
    }
    textures.forEach((t, key) => { if (frame - t.used > 900 && !t.kept) dropTexture(key); });
    layers.forEach((l, key) => { if (l.used !== frame) layers.delete(key); });
    return missing;
  }
  br.present = (ptr, count) => presentList(listAt(ptr, count), null);
  br.presentChanged = (ptr, count, regions, regionCount) =>
    presentList(listAt(ptr, count), HEAPF64.slice(regions >> 3, (regions >> 3) + regionCount));

  // The graphics whose SVG the browser is still decoding: a scripted run waits for them before it moves on.
  br.decodingCount = function () {
    let n = 0;
    images.forEach((e) => { if (!e.img && !e.failed) ++n; });
    return n;
  };

  function readPixels(g, w, h, out) {
    const data = g.getImageData(0, 0, w, h).data;
    const dst = HEAPU8;
    for (let i = 0, o = out; i < data.length; i += 4, o += 4) {
      const a = data[i + 3];
      dst[o] = Math.round(data[i + 2] * a / 255);
      dst[o + 1] = Math.round(data[i + 1] * a / 255);
      dst[o + 2] = Math.round(data[i] * a / 255);
      dst[o + 3] = a;
    }
  }
  // The screen as last presented, into premultiplied pixels at `out`.
  br.capture = function (out) { readPixels(ctx, canvas.width, canvas.height, out); };
  // The items drawn into a new transparent picture of w x h (without any graphic still decoding).
  br.render = function (ptr, count, w, h, out) {
    const items = listAt(ptr, count);
    ready(items, new Set(), w, h);
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const g = c.getContext('2d', {willReadFrequently: true});
    drawList(g, items, w, h, null);
    readPixels(g, w, h, out);
  };

  // Premultiplied pixels as PNG bytes, at once (a data address is made while the game waits).
  br.encodePng = function (ptr, w, h) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const data = new ImageData(w, h);
    const out = data.data, src = HEAPU8.slice(ptr, ptr + w * h * 4);
    for (let i = 0; i < out.length; i += 4) {
      const a = src[i + 3];
      out[i] = a ? Math.min(255, Math.round(src[i + 2] * 255 / a)) : 0;
      out[i + 1] = a ? Math.min(255, Math.round(src[i + 1] * 255 / a)) : 0;
      out[i + 2] = a ? Math.min(255, Math.round(src[i] * 255 / a)) : 0;
      out[i + 3] = a;
    }
    c.getContext('2d').putImageData(data, 0, 0);
    const url = c.toDataURL('image/png');
    const at = url.indexOf(',');
    if (!url.startsWith('data:image/png') || at < 0) return null;
    const text = atob(url.slice(at + 1));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  };

  // --- sound: decoded ahead, played once the first touch lets the page make sound

  const audio = {ctx: null, unlocked: false, buffers: new Map(), playing: new Map(), started: 0};
  br.audio = audio;
  let decoder = null;
  // Every sound is packed as Ogg Vorbis and as MP3 (tools/make-sounds): the Ogg where the browser plays
  // it, else the MP3 (Safari's).
  const oggPlays = () => typeof document !== 'undefined' &&
    document.createElement('audio').canPlayType('audio/ogg; codecs="vorbis"') !== '';
  br.soundFile = (path) => (oggPlays() ? path : path.replace(/\.ogg$/, '.mp3'));
  br.audioLoad = function (asset, path) {
    if (audio.buffers.has(asset)) return;
    const entry = {buffer: null, promise: null};
    audio.buffers.set(asset, entry);
    entry.promise = (async () => {
      try {
        await br.whenFile(br.soundFile(path));
        const bytes = FS.readFile(br.soundFile(path));
        // Decoding needs no permission to make sound: an offline context does it before the first touch.
        decoder = decoder || new OfflineAudioContext(2, 1, 44100);
        entry.buffer = await decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
      } catch (e) {
        console.warn('brindova: the sound ' + path + ' does not decode in this browser');
      }
    })();
  };
  function unlock() {
    if (audio.unlocked || br.scripted() || params.has('mute')) return;
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    audio.ctx = new Ctx();
    audio.ctx.resume();
    audio.unlocked = true;
    audio.justUnlocked = true;
  }
  firstGesture.push(unlock);
  br.gesture = gesture;
  br.audioUnlockedNow = function () {
    const now = !!audio.justUnlocked;
    audio.justUnlocked = false;
    return now;
  };
  br.audioStart = function (id, asset, fromMs, volume) {
    if (!audio.unlocked) return;
    const entry = audio.buffers.get(asset);
    if (!entry || !entry.buffer || fromMs / 1000 >= entry.buffer.duration) return;
    const source = audio.ctx.createBufferSource();
    source.buffer = entry.buffer;
    const gain = audio.ctx.createGain();
    gain.gain.value = Math.max(0, Math.min(1, volume));
    source.connect(gain).connect(audio.ctx.destination);
    source.start(0, Math.max(0, fromMs / 1000));
    source.onended = () => { if (audio.playing.get(id) && audio.playing.get(id).source === source) audio.playing.delete(id); };
    audio.playing.set(id, {source, gain});
    ++audio.started;
  };
  br.audioStop = function (id) {
    const p = audio.playing.get(id);
    if (!p) return;
    audio.playing.delete(id);
    try { p.source.stop(); } catch (e) { /* already ended */ }
  };
  br.audioVolume = function (id, volume) {
    const p = audio.playing.get(id);
    if (p) p.gain.gain.value = Math.max(0, Math.min(1, volume));
  };

  // --- records: one localStorage entry each, written whole

  br.storagePrefix = () => (br.scripted() ? 'brindova-script/' : 'brindova/');
  br.storageRead = function (name) {
    try { return localStorage.getItem(br.storagePrefix() + name); } catch (e) { return null; }
  };
  br.storageWrite = function (name, text) {
    try { localStorage.setItem(br.storagePrefix() + name, text); return true; } catch (e) { return false; }
  };

  // --- downloads: fetch with the desktop's caps; C++ checks schemes and pictures' headers

  const arrived = [];
  // A download the game refuses (over its cap by the length the server declares or as it streams, a
  // failed status, redirected off the web, too slow) is aborted at once: left alone, the browser would go
  // on receiving its body for the page's life.
  br.fetchStart = function (id, url, cap, seconds) {
    if (afterFirstFrame !== null) {
      afterFirstFrame.push(() => br.fetchStart(id, url, cap, seconds));
      return;
    }
    (async () => {
      let ok = false, bytes = null;
      const abort = new AbortController();
      const timer = setTimeout(() => abort.abort(), seconds * 1000);
      try {
        const response = await fetch(url, {credentials: 'omit', redirect: 'follow', signal: abort.signal,
                                           referrerPolicy: 'no-referrer', cache: 'no-store'});
        // After the redirects, still the web; a status of 400 or more is a failure.
        const to = new URL(response.url || url);
        const declared = Number(response.headers.get('content-length') || 0);
        if ((to.protocol === 'http:' || to.protocol === 'https:') && response.status >= 200 && response.status < 400 &&
            declared <= cap) {
          const reader = response.body.getReader();
          const parts = [];
          let total = 0;
          for (;;) {
            const chunk = await reader.read();
            if (chunk.done) break;
            total += chunk.value.length;
            if (total > cap) break;
            parts.push(chunk.value);
          }
          if (total <= cap) {
            bytes = new Uint8Array(total);
            let at = 0;
            for (const p of parts) { bytes.set(p, at); at += p.length; }
            ok = true;
          }
        }
      } catch (e) { /* refused, unreachable, timed out, or not allowed by the server's CORS headers */ }
      clearTimeout(timer);
      if (!ok) abort.abort();
      arrived.push({id, ok, bytes});
      wake();
    })();
  };
  // The next finished download: its id into out[0], its length (or -1 on failure) as the result; 0 ids
  // where none finished.
  let current = null;
  br.fetchNext = function (out) {
    current = arrived.shift() || null;
    if (!current) return -2;
    HEAPF64[out >> 3] = current.id;
    return current.ok ? current.bytes.length : -1;
  };
  br.fetchCopy = function (ptr) { HEAPU8.set(current.bytes, ptr); current = null; };

  // Pictures: the header was checked in C++; the browser decodes, and the size must be the one claimed.
  const decoded = [];
  br.decodeStart = function (id, ptr, len, w, h) {
    const bytes = HEAPU8.slice(ptr, ptr + len);
    (async () => {
      let pixels = null;
      try {
        const bitmap = await createImageBitmap(new Blob([bytes]), {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
        if (bitmap.width === w && bitmap.height === h) {
          const c = document.createElement('canvas');
          c.width = w;
          c.height = h;
          const g = c.getContext('2d', {willReadFrequently: true});
          g.drawImage(bitmap, 0, 0);
          pixels = g.getImageData(0, 0, w, h).data;
        }
        bitmap.close();
      } catch (e) { /* damaged */ }
      decoded.push({id, pixels});
      wake();
    })();
  };
  br.decodeNext = function (out) {
    current = decoded.shift() || null;
    if (!current) return -2;
    HEAPF64[out >> 3] = current.id;
    return current.pixels ? 1 : -1;
  };
  br.decodeCopy = function (dst) {
    const data = current.pixels, heap = HEAPU8;
    for (let i = 0, o = dst; i < data.length; i += 4, o += 4) {
      const a = data[i + 3];
      heap[o] = Math.round(data[i + 2] * a / 255);
      heap[o + 1] = Math.round(data[i + 1] * a / 255);
      heap[o + 2] = Math.round(data[i] * a / 255);
      heap[o + 3] = a;
    }
    current = null;
  };

  // --- links and photos

  br.openLink = function (url) {
    const w = window.open(url, '_blank', 'noopener,noreferrer');
    if (w) w.opener = null;
  };
  function download(file) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  br.photos = 0;
  br.offerPhoto = async function (bytes, name) {
    ++br.photos;
    const file = new File([bytes], name, {type: 'image/png'});
    try {
      if (navigator.canShare && navigator.canShare({files: [file]})) {
        await navigator.share({files: [file], title: 'Brindova'});
        return;
      }
    } catch (e) { /* cancelled, or no share sheet after all: a download instead */ }
    download(file);
  };

  // --- a recorded session (?record): the player's steps so far and what ends them, offered as a script
  // by a button in the corner and when the game closes

  br.recording = null;  // {steps, ending} once the game records
  br.recorded = function (steps, ending) {
    if (br.recording === null) {
      br.recording = {steps: '', ending: ''};
      const save = document.createElement('button');
      save.id = 'save-recording';
      save.textContent = 'Save the recording';
      save.style.cssText = 'position: fixed; top: 8px; right: 8px; z-index: 2; font: 14px sans-serif';
      save.addEventListener('click', () => { save.blur(); br.saveRecording(); });
      document.body.appendChild(save);
    }
    br.recording.steps += steps;
    br.recording.ending = ending;
  };
  br.recordingText = () => (br.recording ? br.recording.steps + br.recording.ending : '');
  br.saveRecording = () => download(new File([br.recordingText()], 'brindova-recording.txt', {type: 'text/plain'}));

  // --- promotion feeds: the document element and its children's texts, as JSON in wasm memory
  // ([rootName, rootText, [childName, childText], ...]); 0 where the bytes are not XML.
  br.parseXml = function (ptr, length) {
    let text = new TextDecoder('utf-8').decode(HEAPU8.subarray(ptr, ptr + length));
    // A DOCTYPE goes unread, internal subset and all, so no entity it declares is ever expanded.
    const at = text.search(/<!DOCTYPE/i);
    if (at >= 0) {
      let depth = 0, end = -1;
      for (let i = at + 9; i < text.length; ++i) {
        const c = text[i];
        if (c === '[') ++depth;
        else if (c === ']') --depth;
        else if (c === '>' && depth <= 0) { end = i; break; }
      }
      if (end < 0) return 0;
      text = text.slice(0, at) + text.slice(end + 1);
    }
    let doc;
    try { doc = new DOMParser().parseFromString(text, 'application/xml'); } catch (e) { return 0; }
    if (!doc || !doc.documentElement || doc.getElementsByTagName('parsererror').length > 0) return 0;
    // The first text that is not only blanks, or the first CDATA section, as pugixml's text() finds it.
    const textOf = (node) => {
      for (const c of node.childNodes)
        if (c.nodeType === 4 || (c.nodeType === 3 && /\S/.test(c.data))) return c.data;
      return '';
    };
    const out = [doc.documentElement.nodeName, textOf(doc.documentElement)];
    for (const c of doc.documentElement.childNodes) if (c.nodeType === 1) out.push([c.nodeName, textOf(c)]);
    const json = JSON.stringify(out);
    const n = lengthBytesUTF8(json) + 1;
    const p = _malloc(n);
    stringToUTF8(json, p, n);
    return p;
  };

  // --- scripted runs: window.brindovaScript (text) or ?script=ADDRESS, before the game starts

  br.scriptText = null;
  br.scripted = () => br.scriptText !== null;
  br.result = null;  // {status, message, log} once a scripted run ends
  br.log = [];
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    if (typeof window.brindovaScript === 'string') br.scriptText = window.brindovaScript;
    else if (params.get('script')) {
      // A script can pass the parental gate, so only the site's own scripts are played: a link from
      // anywhere else must not drive the game.
      let address = null;
      try { address = new URL(params.get('script'), location.href); } catch (e) { /* refused below */ }
      if (!address || address.origin !== location.origin) {
        br.result = {status: 1, message: 'the script must come from this site: ' + params.get('script'), log: []};
        console.error('brindova: ' + br.result.message);
        return;
      }
      addRunDependency('script');
      fetch(address).then((r) => r.ok ? r.text() : Promise.reject(new Error(r.status)))
        .then((text) => { br.scriptText = text; }, (e) => { br.result = {status: 1, message: 'cannot read the script: ' + e, log: []}; })
        .finally(() => removeRunDependency('script'));
    }
  });
  br.scriptDone = function (status, message) {
    // A script refused or not fetched has said why already.
    if (!br.result) {
      br.result = {status, message, log: br.log.slice()};
      if (status !== 0) console.error('brindova: ' + message);
    }
    // A run that fails before the game's first frame would leave the loading cover up without a word.
    const note = document.getElementById('broken');
    if (br.result.status !== 0 && note && note.hidden && document.getElementById('loading')) {
      note.textContent = 'The script could not be played: ' + br.result.message;
      note.hidden = false;
    }
  };
  // A shot of a scripted run, as PNG bytes (base64), for the test that reads it.
  br.shot = function (name) {
    try {
      const bytes = FS.readFile('/shots/' + name + '.png');
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(s);
    } catch (e) { return null; }
  };

  return br;
})();
