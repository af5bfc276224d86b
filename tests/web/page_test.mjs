// The page in a real browser against the native programs: for the same keys
// the same framebuffer, canvas and text rows at every wait, the same beeps,
// hand-overs, files and print-screen pictures; Ctrl, Alt and the buttons
// give the same keys; saved files outlive a reload; an imported file is read
// back; a flight log is fitted as volirex-wing fits it. Then the page as a
// phone (taps alone, turned), from the keyboard alone, in English and
// metric, in the standard air, with the tools' pane (a task, a flight log)
// against volirex-calc and volirex-flight, in two tabs, over a full storage, after an earlier version, with
// no server and with a newer one, over a slow link and when a file is
// missing. It prints the time from a key to the redrawn screen.
//
// node page_test.mjs --native BUILD --web BUILD_WEB --tools DIR --browser CHROMIUM

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const k of ['native', 'web', 'tools', 'browser']) {
  if (!args[k]) {
    console.error(`page_test: --${k} missing`);
    process.exit(2);
  }
}
for (const k of ['native', 'web', 'tools']) args[k] = path.resolve(args[k]);
const puppeteer = createRequire(path.join(path.resolve(args.tools), 'package.json'))('puppeteer-core');

const W = 640, H = 200, PH = 480;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'volirex-web-'));
let failures = 0;
function check(ok, what) {
  if (!ok) {
    failures++;
    console.error('FAIL: ' + what);
  }
  return ok;
}

// ---- the native side --------------------------------------------------------

// A PNG read back to one grey byte a pixel, filters undone: the native
// build's pictures (1-bit grey, 640 x 480) and the page's own (8-bit).
function decodePng(file) {
  const data = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, depth = 0, type = 0;
  const idat = [];
  while (pos < data.length) {
    const len = data.readUInt32BE(pos), kind = data.toString('latin1', pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
  const twoColour = depth === 1 && type === 0;
  if (!(depth === 8 || twoColour) || !channels) throw new Error(`${file}: unexpected PNG form`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  // Filters work on whole bytes: one byte before the current one for 1-bit rows.
  const bpp = twoColour ? 1 : channels;
  const stride = twoColour ? Math.ceil(width / 8) : width * channels, out = Buffer.alloc(width * height);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let p = src[x];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = p & 255;
    }
    for (let x = 0; x < width; x++) {
      // 1-bit: 1 is paper; 8-bit: the first channel, grey or red.
      out[y * width + x] = twoColour ? ((line[x >> 3] >> (7 - (x & 7))) & 1) * 255 : line[x * channels];
    }
    [prev, line] = [line, prev];
  }
  return { width, height, grey: out };
}

function pack(bits, count) {
  const out = Buffer.alloc(count / 8);
  for (let i = 0; i < count; i++) if (bits(i)) out[i >> 3] |= 0x80 >> (i & 7);
  return out.toString('base64');
}

// The framebuffer and the canvas a native screen stands for (1 = ink).
function nativeScreen(pngFile) {
  const { grey } = decodePng(pngFile);
  return {
    canvas: pack((i) => grey[i] === 0, W * PH),
    // Picture row Y shows framebuffer row floor(Y * 200 / 480).
    frame: pack((i) => grey[Math.ceil(Math.floor(i / W) * PH / H) * W + (i % W)] === 0, W * H),
  };
}

// Test spellings on top of the key script: <A-x> is Alt+x and <B-x> the
// page's button, both <C-x> to the program; <P-btn> is the print button.
// By touch: <L-text> taps the button of the line that starts with text (its first letter,
// in lower case), <T> taps the screen (Enter, where any key will do), <R-...>
// turns the phone (no key); the other tokens are the key pad's.
function nativeKeys(script) {
  return script.replace(/<[AB]-([a-z])>/g, '<C-$1>').replace(/<P-btn>/g, '<PrtSc>')
    .replace(/<L-(.)[^>]*>/g, (m, c) => c.toLowerCase()).replace(/<T>/g, '<Enter>').replace(/<R-[a-z]+>/g, '');
}

function runNative(dir, script, env = {}) {
  fs.mkdirSync(dir, { recursive: true });
  const r = spawnSync(path.join(args.native, 'voli40'), [], {
    cwd: dir,
    env: { ...process.env, ...env, VOLIREX_DISPLAY: 'headless', VOLIREX_KEYS: nativeKeys(script), VOLIREX_DUMP: 'dump' },
    encoding: 'utf8',
  });
  if (r.status !== 0) throw new Error(`native run failed (${r.status}): ${r.error || r.stderr}`);
  const events = fs.readFileSync(path.join(dir, 'dump', 'events.log'), 'utf8').trim().split('\n');
  const programs = {};  // program at each wait
  let program = '';
  for (const e of events) {
    if (e.startsWith('program ')) program = e.slice(8);
    if (e.startsWith('wait ')) programs[Number(e.slice(5))] = program;
  }
  return {
    dir,
    events,
    programs,
    waits: events.filter((e) => e.startsWith('wait ')).length,
    beeps: events.filter((e) => e === 'beep').length,
    screen: (n) => nativeScreen(path.join(dir, 'dump', String(n).padStart(4, '0') + '.png')),
    rows: (n) => fs.readFileSync(path.join(dir, 'dump', String(n).padStart(4, '0') + '.txt'), 'utf8')
      .split('\n').slice(0, 25).map((r) => r.replace(/\s+$/, '')),
  };
}

function dataFiles(dir) {
  return fs.readdirSync(dir).filter((n) => /\.vlx$/i.test(n)).sort();
}

// ---- the browser side -------------------------------------------------------

// The site as a static host gives it: each file, or its pre-compressed copy
// when the browser accepts that encoding, with a tag that lets the browser
// revalidate what it has. `faults` changes it for a test: a file missing
// (404), a delay before each answer, no server at all, or `link` (bytes a
// second, milliseconds a round trip) that every request shares, the worker's
// too. `server.wire` counts the bytes of the bodies sent.
function serve(root, faults = {}) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
  faults = { ...faults };
  const served = fs.readdirSync(root).filter((n) => !/\.(gz|br)$/.test(n));
  let linkFree = 0;  // when the shared link has sent what it was given
  const send = (res, status, headers, body) => {
    server.wire += body.length;
    const link = server.faults.link;
    if (!link) {
      res.writeHead(status, headers);
      res.end(body);
      return;
    }
    setTimeout(() => {
      res.writeHead(status, headers);
      const chunk = 16384;
      const pump = (at) => {
        if (at >= body.length) return res.end();
        const piece = body.subarray(at, at + chunk);
        linkFree = Math.max(linkFree, Date.now()) + piece.length * 1000 / link.rate;
        setTimeout(() => { res.write(piece); pump(at + chunk); }, Math.max(0, linkFree - Date.now()));
      };
      pump(0);
    }, link.latency);
  };
  const server = http.createServer((req, res) => {
    // The page's own address, with a query ("/?drift=climb") or without.
    const asked = req.url.split('?')[0];
    const name = asked === '/' ? 'index.html' : path.basename(asked);
    const file = path.join(root, name);
    const answer = () => {
      if (faults.down) {
        req.socket.destroy();  // no network at all
        return;
      }
      if (name === 'trivial.html') {  // what the browser takes for a page of one canvas
        send(res, 200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' },
             Buffer.from('<!doctype html><title>t</title><canvas width="640" height="480"></canvas>'));
        return;
      }
      if (name === 'sw.js' && faults.newer) {
        res.writeHead(200, { 'Content-Type': 'text/javascript', 'Cache-Control': 'no-cache' });
        res.end(fs.readFileSync(file, 'utf8').replace(/var VERSION = '([^']*)'/, "var VERSION = '$1-newer'"));
        return;
      }
      if (name === faults.changed) {
        res.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-cache' });
        res.end(fs.readFileSync(file, 'utf8') + '<!-- another build -->\n');
        return;
      }
      if (!served.includes(name) || faults.missing === name) {
        res.writeHead(404);
        res.end();
        return;
      }
      const accepted = (req.headers['accept-encoding'] || '').split(',').map((e) => e.split(';')[0].trim());
      const encoding = ['br', 'gzip'].find((e) => accepted.includes(e) &&
                                                  fs.existsSync(file + (e === 'br' ? '.br' : '.gz')));
      const variant = encoding ? file + (encoding === 'br' ? '.br' : '.gz') : file;
      const stat = fs.statSync(variant);
      const tag = `"${encoding || 'identity'}-${stat.size}-${stat.mtimeMs}"`;
      const headers = { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache', 'ETag': tag, 'Vary': 'Accept-Encoding' };
      if ((req.headers['if-none-match'] || '').split(',').map((t) => t.trim()).includes(tag)) {
        send(res, 304, headers, Buffer.alloc(0));
        return;
      }
      if (encoding) headers['Content-Encoding'] = encoding;
      const body = fs.readFileSync(variant);
      headers['Content-Length'] = body.length;
      send(res, 200, headers, body);
    };
    if (faults.delay) setTimeout(answer, faults.delay);
    else answer();
  });
  server.faults = faults;
  server.wire = 0;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const state = (page) => page.evaluate(() => volirexTest.state());

// The browser's languages as the page reads them (the ring's paper follows them).
function speak(page, languages) {
  return page.evaluateOnNewDocument((l) => {
    Object.defineProperty(navigator, 'languages', { get: () => l });
    Object.defineProperty(navigator, 'language', { get: () => l[0] });
  }, languages);
}

async function waitFor(page, what, fn, arg) {
  try {
    await page.waitForFunction(fn, { timeout: 30000, polling: 10 }, arg);
  } catch (e) {
    throw new Error(`timed out waiting for ${what}`);
  }
}

async function waitForDownload(dir, name) {
  const file = path.join(dir, name);
  for (let i = 0; i < 500; i++) {
    if (fs.existsSync(file) && !fs.readdirSync(dir).some((n) => n.endsWith('.crdownload'))) return file;
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error(`no download ${name}`);
}

async function press(page, token) {
  const named = { '<Enter>': 'Enter', '<Esc>': 'Escape', '<BS>': 'Backspace', '<Space>': 'Space', '<PrtSc>': 'PrintScreen' };
  let m;
  if (named[token]) await page.keyboard.press(named[token]);
  else if ((m = /^<C-([a-z])>$/.exec(token))) {
    await page.keyboard.down('Control');
    await page.keyboard.press('Key' + m[1].toUpperCase());
    await page.keyboard.up('Control');
  } else if ((m = /^<A-([a-z])>$/.exec(token))) {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Key' + m[1].toUpperCase());
    await page.keyboard.up('Alt');
  } else if ((m = /^<B-([a-z])>$/.exec(token))) {
    await page.click(`#bar button[data-key="${m[1].charCodeAt(0) - 96}"]`);
  } else if (token === '<P-btn>') {
    await page.click('#print');
  } else if (token.length === 1) {
    await page.keyboard.press(token);
  } else {
    throw new Error('no way to type ' + token);
  }
}

// Types the script into the page and compares every wait with the native run.
async function session(page, name, script, native, downloads, type = press) {
  const tokens = script.match(/<[^>]+>|[^<]/g);
  let wait = 1, prints = 0;
  const compare = async () => {
    await waitFor(page, `${name} wait ${wait}`, (n) => volirexTest.state().waits === n && volirexTest.state().waiting, wait);
    const s = await state(page);
    const want = native.screen(wait);
    check(s.frame === want.frame, `${name}: framebuffer at wait ${wait} differs from the native one`);
    check(s.canvas === want.canvas, `${name}: canvas at wait ${wait} differs from the native picture`);
    check(s.program === native.programs[wait], `${name}: wait ${wait} in ${s.program}, native ${native.programs[wait]}`);
    // The text rows the page taps and reads aloud are the program's own.
    check(JSON.stringify(s.rows) === JSON.stringify(native.rows(wait)), `${name}: text rows at wait ${wait} differ`);
    const reader = await page.$eval('#screen-text', (e) => [...e.children].map((c) => c.textContent));
    check(JSON.stringify(reader) === JSON.stringify(s.rows), `${name}: the screen reader's rows at wait ${wait} differ`);
  };
  await compare();
  for (const token of tokens) {
    await type(page, token);
    if (token.startsWith('<R-')) continue;
    if (token === '<PrtSc>' || token === '<P-btn>') {
      prints++;
      const file = `volirex-${String(prints).padStart(4, '0')}.png`;
      const got = decodePng(await waitForDownload(downloads, file));
      const want = decodePng(path.join(native.dir, file));
      check(got.width === 640 && got.height === 480 && got.grey.equals(want.grey),
            `${name}: downloaded ${file} differs from the native picture`);
      continue;
    }
    wait++;
    if (wait <= native.waits) await compare();
  }
  await waitFor(page, `${name} end`, () => volirexTest.state().ended !== null);
  const s = await state(page);
  check(s.ended === 0, `${name}: session ended with ${s.ended}`);
  check(s.waits === native.waits, `${name}: ${s.waits} waits, native ${native.waits}`);
  check(s.beeps === native.beeps, `${name}: ${s.beeps} beeps, native ${native.beeps}`);
  check(await page.$eval('#ended', (e) => !e.hidden), `${name}: the page does not say the session ended`);
}

// The ring at true size the page downloads beside a picture of the ring
// drawing: a page of A4 or Letter in millimetres whose circles are the
// vario's diameter and 0.5 inch wider in radius, about one centre, with the
// cut line.
function checkRingSvg(file, diameterInches, paper = 'a4') {
  const svg = fs.readFileSync(file, 'utf8');
  const size = /<svg\b[^>]*\bwidth="([^"]*)" height="([^"]*)" viewBox="([^"]*)"/.exec(svg);
  const want = paper === 'a4' ? ['210mm', '297mm', '0 0 210 297'] : ['215.9mm', '279.4mm', '0 0 215.9 279.4'];
  check(size && size.slice(1).join() === want.join(), `${file}: page ${size && size.slice(1)}, ${paper} wanted`);
  const circles = [...svg.matchAll(/<circle cx="([^"]*)" cy="([^"]*)" r="([^"]*)"[^>]*>/g)]
    .map((m) => ({ x: Number(m[1]), y: Number(m[2]), r: Number(m[3]), dashed: m[0].includes('dasharray') }))
    .sort((a, b) => a.r - b.r);
  const r = 25.4 * diameterInches / 2;
  check(circles.length === 3 && Math.abs(circles[0].r - r) < 0.01 && Math.abs(circles[1].r - (r + 12.7)) < 0.01 &&
        circles[2].r > r + 12.7 && circles[2].dashed && !circles[0].dashed && !circles[1].dashed &&
        circles.every((c) => Math.hypot(c.x - circles[0].x, c.y - circles[0].y) < 0.01),
        `${file}: circles ${JSON.stringify(circles)} for a vario of ${diameterInches} inches`);
  const diameterRow = `Diametre horizontal ${diameterInches.toFixed(1).padStart(4)} pouces`;
  check(svg.includes(`>${diameterRow}</text>`), `${file}: no caption row "${diameterRow}"`);
  check(/<line\b/.test(svg), `${file}: no tick`);
}

async function sameFiles(page, name, dir) {
  const s = await state(page);
  check(JSON.stringify(s.files) === JSON.stringify(dataFiles(dir)),
        `${name}: files ${s.files} in the browser, ${dataFiles(dir)} native`);
  for (const f of dataFiles(dir)) {
    const b64 = await page.evaluate((n) => volirexTest.file(n), f);
    check(b64 === fs.readFileSync(path.join(dir, f)).toString('base64'), `${name}: ${f} differs from the native file`);
  }
}

// ---- by touch ---------------------------------------------------------------

const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const LANDSCAPE = { ...PORTRAIT, width: 844, height: 390, isLandscape: true };

// Every control a finger can reach, at least 48 x 48 px: the pad as it
// comes (the screen's choices), with its letters, and the bar opened as a menu.
async function checkTargets(page, name) {
  const measure = () => page.evaluate(() => [...document.querySelectorAll('#pad button, #bar button, #bar select')]
    .filter((e) => e.getClientRects().length).map((e) => {
      const b = e.getBoundingClientRect();
      return { what: e.id || e.dataset.choice || e.textContent, w: b.width, h: b.height };
    }));
  const seen = [...await measure()];
  await page.tap('#pad-more');
  seen.push(...await measure());
  check(seen.some((t) => t.what === 'q'), `${name}: no letters behind "abc"`);
  await page.tap('#pad-more');
  await page.tap('#menu');
  const menu = await measure();
  check(menu.some((t) => t.what === 'export'), `${name}: the menu does not open`);
  seen.push(...menu);
  // Large text: the pad's keys still all within it, nothing to scroll to.
  await page.tap('#large');
  await page.tap('#menu');
  for (const more of [false, true]) {
    seen.push(...await measure());
    const fits = await page.$eval('#pad', (e) => e.scrollHeight <= e.clientHeight && e.getBoundingClientRect().bottom <= innerHeight + 0.5);
    check(fits, `${name}: in large text the pad ${more ? 'with its letters ' : ''}does not fit`);
    await page.tap('#pad-more');
  }
  await page.tap('#menu');
  await page.tap('#large');
  await page.tap('#menu');
  const small = seen.filter((t) => t.w < 48 || t.h < 48).map((t) => `${t.what} ${Math.round(t.w)} x ${Math.round(t.h)}`);
  check(small.length === 0, `${name}: targets under 48 px: ${[...new Set(small)].join(', ')}`);
}

// The phone's page: the screen as large as its box allows at 4:3 (in
// portrait its box no higher than the screen), the key pad beside or under
// it and never over it, the bar one row high, all inside the viewport.
async function checkPhoneLayout(page, name) {
  const m = await page.evaluate(() => {
    const r = (id) => { const b = document.getElementById(id).getBoundingClientRect(); return { x: b.x, y: b.y, w: b.width, h: b.height }; };
    return { canvas: r('screen'), box: r('screen-box'), pad: r('pad'), bar: r('bar'), padShown: !document.getElementById('pad').hidden,
             button: document.querySelector('#bar button:not(.ctrl)').getBoundingClientRect().height,
             vw: innerWidth, vh: innerHeight };
  });
  const { canvas: c, box, pad: p, bar } = m;
  const apart = c.x + c.w <= p.x + 0.5 || p.x + p.w <= c.x + 0.5 || c.y + c.h <= p.y + 0.5 || p.y + p.h <= c.y + 0.5;
  const largest = Math.min(box.w, Math.floor(box.h * 4 / 3));
  check(m.padShown, `${name}: no key pad on a touch screen`);
  check(apart, `${name}: the key pad ${JSON.stringify(p)} covers the screen ${JSON.stringify(c)}`);
  check(Math.abs(c.w - largest) <= 1 && Math.abs(c.h - Math.floor(c.w * 3 / 4)) <= 1,
        `${name}: screen ${c.w} x ${c.h} in a box of ${box.w} x ${box.h}`);
  check([c, p, bar].every((r) => r.x >= 0 && r.y >= 0 && r.x + r.w <= m.vw + 0.5 && r.y + r.h <= m.vh + 0.5),
        `${name}: something lies outside the ${m.vw} x ${m.vh} page`);
  check(bar.h < 2 * m.button, `${name}: the bar wraps (${bar.h} px high)`);
  if (m.vh > m.vw) check(box.h - c.h <= 1, `${name}: ${box.h - c.h} px of band around the screen`);
}

async function tap(page, token) {
  let m;
  if ((m = /^<R-(landscape|portrait)>$/.exec(token))) {
    await page.setViewport(m[1] === 'landscape' ? LANDSCAPE : PORTRAIT);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    await checkPhoneLayout(page, m[1]);
    await checkTargets(page, m[1]);
    return;
  }
  // A line of the screen by its choice's button.
  if ((m = /^<L-(.*)>$/.exec(token))) {
    const rows = (await state(page)).rows;
    if (!rows.some((r) => r.startsWith(m[1]))) throw new Error(`no line "${m[1]}" on the screen`);
    if (await page.$eval('#pad', (e) => e.classList.contains('more'))) await page.tap('#pad-more');
    const at = await page.$$eval('#pad-choices button', (bs, text) => bs.findIndex((b) => b.title.split('\n').includes(text)),
                                 rows.find((r) => r.startsWith(m[1])).trim());
    if (at < 0) throw new Error(`no button for the line "${m[1]}"`);
    return page.tap(`#pad-choices button:nth-child(${at + 1})`);
  }
  if (token === '<T>') {
    const c = await page.$eval('#screen', (e) => { const b = e.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; });
    await page.touchscreen.tap(c[0] + c[2] / 2, c[1] + c[3] / 2);
    return;
  }
  // The letters and the Ctrl keys are behind "abc", the rest in front.
  const behind = token.length === 1 ? /^[a-zA-Z]$/.test(token) : /^<C-/.test(token);
  if (behind !== await page.$eval('#pad', (e) => e.classList.contains('more'))) await page.tap('#pad-more');
  const named = { '<Enter>': 13, '<Esc>': 27, '<BS>': 8, '<Space>': 'char', '<PrtSc>': -2 };
  if (named[token] !== undefined && token !== '<Space>') return page.tap(`#pad button[data-key="${named[token]}"]`);
  if (token === '<Space>') return page.tap(`#pad button[data-key="${0x200000 + 32}"]`);
  if ((m = /^<C-([a-z])>$/.exec(token))) return page.tap(`#pad button[data-key="${m[1].charCodeAt(0) - 96}"]`);
  if (/^[A-Z]$/.test(token)) await page.tap('#pad-shift');
  if (token.length === 1) return page.tap(`#pad button[data-char=${JSON.stringify(token.toLowerCase())}]`);
  throw new Error('no way to tap ' + token);
}

// The title, the menu, the data with a changed point (and a key taken back),
// the polar plot, the course to goal and its results, the phone turned, the
// cruise speed with a variation, the ring's table and drawing and its print,
// the phone turned back, a save under a name with a capital, a recovery
// after the list of the files, the quit: taps alone.
const PHONE = '<T><L-Donnees>26<BS>5<Enter>220<Enter><Esc><L-Trace Polaire><Esc><L-Parcours><L-Graphique><Esc><Esc>' +
              '<R-landscape><L-Vitesse de croisiere><C-b><Esc><Esc><L-O MacCready><L-Graphique><Space><Esc><L-Anneau><PrtSc><Esc><Esc>' +
              '<R-portrait><L-Sauvegarder>Aile<Enter><L-Recuperer>a:<Enter>aile<Enter><L-Quitter>o';

// ---- the sessions -----------------------------------------------------------

// Every item of both menus, the six variations typed three ways, a picture
// of the ring drawing (with the ring at true size beside it), hand-overs
// voli41 -> voli42 -> voli41 twice, a save, a recovery, a failure and its
// message (a file that is not there), wrong keys, the quit sequence.
const SESSION = '<Enter>d<Esc>t<Esc>f<Esc>oga<PrtSc><Esc><Esc>v+<A-b><B-n><C-a><A-e><B-v><B-s><Esc>o<PrtSc><Esc>' +
                'c180b20<Enter>m50aTest<Enter>x<A-b>k<Esc>p<C-b>k<Esc>sAILE<Enter>x<Esc>o<Esc>' +
                'rAILE<Enter>rNOPE<Enter>kc190z7qno';
// After a reload: the imported file recovered, a picture from the button,
// the polar library listed and read on drive L:.
const AFTER_RELOAD = '<Enter>rVOL2<Enter>v<P-btn><Esc>rL:<Enter>L:CLASS3<Enter>qo';

// ---- the page as a phone, offline, from the keyboard, in two tabs -----------

async function phone(server, url) {
  const browser = await launch('phone');
  try {
    const page = await browser.open(null, ['en-US', 'en']);
    await page.setViewport(PORTRAIT);
    await page.goto(url);
    await atTitle(page);
    await checkPhoneLayout(page, 'portrait');
    await checkTargets(page, 'portrait');
    const native = runNative(path.join(work, 'phone', 'native'), nativeKeys(PHONE));
    check(native.events[native.events.length - 2] === 'key o', 'the phone session does not end in a quit');
    await session(page, 'phone', PHONE, native, browser.downloads, tap);
    // English of the United States: the ring comes on Letter, with the advice to print it as it is.
    checkRingSvg(await waitForDownload(browser.downloads, 'volirex-ring-0001.svg'), 4.0, 'letter');
    check(/100 %/.test(await page.$eval('#status', (e) => e.textContent)), 'no advice to print the ring at 100 %');
    await sameFiles(page, 'phone', native.dir);
    check(browser.errors.length === 0, 'phone: page errors: ' + browser.errors.join('; '));
  } finally {
    await browser.close();
  }
}

// Tab from the screen to the import, a .VLX brought in under another name,
// Shift+Tab back, recovered and saved again: the stored name is the new one.
async function keyboardOnly(server, url) {
  const browser = await launch('keyboard');
  try {
    const page = await browser.open(url);
    await atTitle(page);
    const made = runNative(path.join(work, 'keyboard', 'native0'), '<Enter>c175aImport<Enter>sIMPORT<Enter>');
    const upload = path.join(work, 'keyboard', 'MYWING1.VLX');
    fs.copyFileSync(path.join(made.dir, 'IMPORT.VLX'), upload);
    const focused = () => page.evaluate(() => document.activeElement && (document.activeElement.id || document.activeElement.tagName));
    check(await focused() === 'screen-box', `the page starts with the focus on ${await focused()}`);
    // The browser's zoom keys stay the browser's.
    const zoomTaken = await page.evaluate(() => ['+', '-', '0'].map((key) => {
      const e = new KeyboardEvent('keydown', { key, ctrlKey: true, bubbles: true, cancelable: true });
      window.dispatchEvent(e);
      return e.defaultPrevented;
    }));
    check(zoomTaken.every((t) => !t), `Ctrl + / - / 0 taken from the browser: ${zoomTaken}`);
    let tabs = 0;
    while (await focused() !== 'import' && tabs < 20) {
      await page.keyboard.press('Tab');
      tabs++;
    }
    check(await focused() === 'import', 'Tab never reaches the import');
    // Enter on the button opens the file chooser (again if the browser's
    // interception of it came after the first Enter).
    let chooser = null;
    for (let attempt = 0; !chooser && attempt < 3; attempt++) {
      const waiting = page.waitForFileChooser({ timeout: 5000 }).catch(() => null);
      await page.keyboard.press('Enter');
      chooser = await waiting;
    }
    if (!chooser) throw new Error('Enter on the import opens no file chooser');
    await chooser.accept([upload]);
    await waitFor(page, 'import', () => volirexTest.state().files.includes('MYWING1.VLX'));
    await page.keyboard.down('Shift');
    for (let i = 0; i < tabs; i++) await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    check(await focused() === 'screen-box', `Shift+Tab comes back to ${await focused()}`);
    let s = await state(page);
    check(s.waits === 1 && s.beeps === 0, `Tab went to the program (${s.waits} waits, ${s.beeps} beeps)`);
    // The same file recovered natively under its new name, with the name
    // the import wrote into it: the same screens.
    const dir = path.join(work, 'keyboard', 'native');
    fs.mkdirSync(dir, { recursive: true });
    fs.writeFileSync(path.join(dir, 'MYWING1.VLX'), Buffer.from(await page.evaluate(() => volirexTest.file('MYWING1.VLX')), 'base64'));
    const keys = '<Enter>rMYWING1<Enter>c170<Enter>s<Enter>';
    const native = runNative(dir, keys + 'qno');
    await typeKeys(page, keys);
    s = await state(page);
    check(s.rows[1] === '  fichier  MYWING1.VLX', `the menu after the recovery names "${s.rows[1]}"`);
    check(JSON.stringify(s.rows) === JSON.stringify(native.rows(native.waits - 3)), 'the menu differs from the native one');
    check(JSON.stringify(s.files) === '["MYWING1.VLX","VLX.VLX"]', `files after the save: ${s.files}`);
    const saved = Buffer.from(await page.evaluate(() => volirexTest.file('MYWING1.VLX')), 'base64');
    check(saved.equals(fs.readFileSync(path.join(dir, 'MYWING1.VLX'))) && saved.readFloatLE(31) === 170,
          'the save after the recovery did not go into MYWING1.VLX as natively');
    // The file list and the export from the keyboard too.
    for (tabs = 0; await focused() !== 'files' && tabs < 20; tabs++) await page.keyboard.press('Tab');
    const chosen = [];
    for (const key of ['End', 'ArrowUp']) {
      await page.keyboard.press(key);
      chosen.push(await page.$eval('#files', (e) => e.value));
    }
    check(chosen.join() === 'VLX.VLX,MYWING1.VLX', `the file list by the keyboard chose ${chosen}`);
    await page.keyboard.press('Tab');
    check(await focused() === 'export', `Tab after the file list goes to ${await focused()}`);
    await page.keyboard.press('Enter');
    check(fs.readFileSync(await waitForDownload(browser.downloads, 'MYWING1.VLX')).equals(saved), 'the export differs from the file');
  } finally {
    await browser.close();
  }
}

// The second tab waits while the first holds the files, then starts on them as they were left.
// English and metric chosen in the page's bar: kept in the browser, they
// hold from the next start on, screen for screen as the native programs
// chosen the same way; back to French, the programs' own screens again.
async function presentation(server, url) {
  const browser = await launch('presentation');
  try {
    const page = await browser.open(url);
    await atTitle(page);
    await page.select('#lang', 'en');
    await page.select('#units', 'metric');
    await page.goto(url);
    await atTitle(page);
    check(await page.$eval('#lang', (e) => e.value) === 'en', 'the language chosen is not kept');
    await checkEnglishPage(page, 'the page in English');
    const keys = '<Enter>c85<Enter>t<Esc>qno';
    const native = runNative(path.join(work, 'presentation', 'native'), keys, { VOLIREX_LANG: 'en', VOLIREX_UNITS: 'metric' });
    check(/load/.test(native.rows(2).join('\n')), 'the native English menu has no "load"');
    await session(page, 'English and metric', keys, native, browser.downloads);
    await checkEnglishPage(page, 'the session ended in English');
    // A tap on a line whose key letter stands in brackets types that letter.
    await page.goto(url);
    await atTitle(page);
    await typeKeys(page, '<Enter>');
    const row = (await state(page)).rows.findIndex((r) => r.startsWith('[T] polar plot'));
    // Its choice's button types the bracketed letter and shows it first.
    const choice = await page.$$eval('#pad-choices button', (bs) => bs.filter((b) => b.textContent.startsWith('[T] polar plot')).map((b) => b.dataset.choice));
    check(choice.join() === 't', `the button of "[T] polar plot" types "${choice}"`);
    const c = await page.$eval('#screen', (e) => { const b = e.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; });
    await page.mouse.click(c[0] + c[2] / 2, c[1] + (row + 0.5) * c[3] / 25);
    await waitFor(page, 'the polar plot from a tap on "[T] polar plot"',
                  () => volirexTest.state().waiting && volirexTest.state().rows.some((r) => r.startsWith('  Sink rate')));
    // The drift from the climb, chosen by the address: the cruise screen in a 10 km/h
    // tailwind (wait 7) as the native programs show it under
    // VOLIREX_DRIFT=climb, which differs from the drift from the lift.
    await page.goto(url + '?drift=climb');
    await atTitle(page);
    await page.goto(url);  // kept in the browser
    await atTitle(page);
    const windKeys = '<Enter>vv10<Enter><Esc>qo';
    const drifting = runNative(path.join(work, 'presentation', 'drift'), windKeys,
      { VOLIREX_LANG: 'en', VOLIREX_UNITS: 'metric', VOLIREX_DRIFT: 'climb' });
    const byLift = runNative(path.join(work, 'presentation', 'lift'), windKeys, { VOLIREX_LANG: 'en', VOLIREX_UNITS: 'metric' });
    check(JSON.stringify(drifting.rows(7)) !== JSON.stringify(byLift.rows(7)), 'the drift from the climb changes nothing natively');
    await session(page, 'drift from the climb', windKeys, drifting, browser.downloads);
    await page.select('#lang', '');
    await page.select('#units', '');
    await page.goto(url + '?drift=lift');
    await atTitle(page);
    const french = runNative(path.join(work, 'presentation', 'french'), '');
    const s = await state(page);
    check(JSON.stringify(s.rows) === JSON.stringify(french.rows(1)), 'back to French, the title differs from the native one');
  } finally {
    await browser.close();
  }
}

// Every word of the page around the screen in English: its texts, the
// titles and labels of its controls, the key pad (QWERTY) and a message;
// <html lang> says so. A French word is one of the catalogue's French
// texts shown as it is, or a word no English text has.
async function checkEnglishPage(page, name) {
  const seen = await page.evaluate(() => {
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (n.parentNode.closest('#screen-text, #igc-analysis, script, [hidden]') || !n.nodeValue.trim()) continue;
      texts.push(n.nodeValue.trim());
    }
    for (const e of document.querySelectorAll('[title], [aria-label]')) texts.push(e.title || '', e.getAttribute('aria-label') || '');
    const letters = [...document.querySelectorAll('#pad .pad-row:nth-child(2) button')].map((b) => b.textContent).join('');
    // A text the catalogue translates, still shown as it is, is French.
    const french = texts.filter((x) => x && volirexWords.t(x) !== x);
    return { texts: texts.filter((x) => x), letters, french, lang: document.documentElement.lang };
  });
  check(seen.lang === 'en', `${name}: <html lang="${seen.lang}">`);
  check(seen.letters === 'qwertyuiop', `${name}: the key pad's letters start ${seen.letters}`);
  const frenchWord = /[éèêàùçôâ«»]|\b(le|la|les|des|du|un|une|et|sur|pour|dans|Clavier|Importer|Exporter|Maj|Eff|Entrée|Espace|Plafond|Vent|Ascendance)\b/;
  const left = seen.french.concat(seen.texts.filter((x) => frenchWord.test(x)));
  check(left.length === 0, `${name}: French left on the page: ${JSON.stringify(left)}`);
}

// The standard air, the takeoff's elevation and the day's offset from the
// standard chosen by the address: kept in the browser, they hold
// from the next start, screen for screen as the native programs under
// VOLIREX_AIR; a figure the programs would refuse is said and left out, the
// one kept still holds; back at sea level, the programs' own screens.
async function air(server, url) {
  const browser = await launch('air');
  try {
    const page = await browser.open(url);
    await atTitle(page);
    await page.goto(url + '?air=isa&elevation=1800&isa-offset=%2B18');
    await atTitle(page);
    await page.goto(url + '?elevation=99999');
    await atTitle(page);
    check(/elevation=99999/.test(await page.$eval('#status', (e) => e.textContent)), 'an elevation out of bounds is not said');
    const keys = '<Enter>v<Esc>qo';
    const native = runNative(path.join(work, 'air', 'isa'), keys,
                             { VOLIREX_AIR: 'isa', VOLIREX_ELEVATION: '1800', VOLIREX_ISA_OFFSET: '+18' });
    check(native.rows(3).includes('Air ISA+18 F, decollage  1800 pieds'), 'the native cruise screen shows no air line');
    await session(page, 'the standard air', keys, native, browser.downloads);
    await page.goto(url + '?air=sea');
    await atTitle(page);
    const sea = runNative(path.join(work, 'air', 'sea'), keys);
    await session(page, 'back at sea level', keys, sea, browser.downloads);
  } finally {
    await browser.close();
  }
}

// ---- the tools' pane --------------------------------------------------------

// A task of a competition day: an .xctsk, its QR text (the polyline code
// written here from the published description of it) and a plain list with
// a latitude out of range.
const DAY3 = {
  turnpoints: [['TAKEOFF', 'D01', 46.27383, 13.17567, 1149, 400], ['SSS', 'B05', 46.25, 13.2, 300, 4000],
               [null, 'B11', 46.0, 13.5, 120, 1500], ['ESS', 'A02', 46.1, 13.05, 180, 2000], [null, 'GOAL', 46.11, 13.04, 175, 400]],
};
const DAY3_XCTSK = JSON.stringify({
  taskType: 'CLASSIC', version: 1, earthModel: 'WGS84',
  turnpoints: DAY3.turnpoints.map(([type, name, lat, lon, alt, radius]) =>
    ({ ...(type ? { type } : {}), radius, waypoint: { name, lat, lon, altSmoothed: alt } })),
  sss: { type: 'RACE', direction: 'EXIT', timeGates: ['11:40:00Z'] },
  goal: { type: 'CYLINDER', deadline: '17:00:00Z' },
});
function polyline(values) {
  let out = '';
  for (const v of values) {
    let n = v < 0 ? ~(v * 2) : v * 2;
    while (n >= 0x20) {
      out += String.fromCharCode((0x20 | (n & 0x1f)) + 63);
      n = Math.floor(n / 32);
    }
    out += String.fromCharCode(n + 63);
  }
  return out;
}
const DAY3_QR = 'XCTSK:' + JSON.stringify({
  taskType: 'CLASSIC', version: 2,
  t: DAY3.turnpoints.map(([type, name, lat, lon, alt, radius]) =>
    ({ z: polyline([Math.round(lon * 1e5), Math.round(lat * 1e5), alt, radius]), n: name,
       ...(type === 'SSS' ? { t: 2 } : type === 'ESS' ? { t: 3 } : {}) })),
  s: { g: ['11:40:00Z'], d: 2, t: 1 }, g: { d: '17:00:00Z', t: 2 },
});
const BAD_TASK = 'Launch, 46.0, 7.0, 0, 1000\nTP1, 95.0, 7.1, 1000\n';

// A tool of the native build run in the test's folder: its status, stdout and stderr.
function nativeTool(name, argv, cwd, env = {}) {
  const r = spawnSync(path.join(args.native, name), argv, { cwd, env: { ...process.env, ...env }, encoding: 'utf8', maxBuffer: 1 << 26 });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

const pane = (page) => page.evaluate(() => {
  const text = (id) => document.getElementById(id).textContent;
  return { task: text('task-table'), flight: text('flight-table'), status: text('tools-status'),
           open: !document.getElementById('tools').hidden, focus: document.activeElement && document.activeElement.id };
});

// The SVG a picture of the pane shows.
const picture = (page, id) => page.$eval('#' + id, (img) => img.hidden ? '' : fetch(img.src).then((r) => r.text()));

// Waits until the pane's table or status answers, after a change that clears both.
async function answered(page, table, what) {
  await waitFor(page, what, (id) => document.getElementById(id).textContent ||
                                     (document.getElementById('tools-status').textContent &&
                                      !/…$/.test(document.getElementById('tools-status').textContent)), table);
  return pane(page);
}

async function clearPane(page) {
  await page.evaluate(() => ['task-table', 'flight-table', 'tools-status'].forEach((id) => {
    document.getElementById(id).textContent = '';
  }));
}

// The tools' module is not fetched before the pane opens. From the keyboard
// alone: Tab to the pane's button, Enter opens it on its first control; a
// task file, its QR text pasted, the wind and the data file chosen give the
// table volirex-calc --task F --text task gives (in the units of the bar),
// with the task card; a refused task gives the tool's one line; a flight
// log gives volirex-flight's table and its barograph; Esc closes the pane
// and the keys go to the screen again. Once used, the module is kept for
// use offline.
async function toolsPane(server, url) {
  const browser = await launch('tools');
  const dir = path.join(work, 'tools');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'day3.xctsk'), DAY3_XCTSK);
  fs.writeFileSync(path.join(dir, 'day3-qr.txt'), DAY3_QR);
  fs.writeFileSync(path.join(dir, 'bad.txt'), BAD_TASK);
  try {
    const page = await browser.open(null);
    const asked = [];
    page.on('request', (r) => asked.push(path.basename(new URL(r.url()).pathname)));
    await page.goto(url);
    await atTitle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);  // its install may outlast the title
    await page.reload();  // now under the offline copy's worker
    await atTitle(page);
    check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'tools: the page is not under its worker');
    check(!asked.some((n) => /^volirex-tools\./.test(n)), `the tools' module fetched before its pane opens: ${asked}`);
    const focused = () => page.evaluate(() => document.activeElement && (document.activeElement.id || document.activeElement.tagName));
    let tabs = 0;
    while (await focused() !== 'tools-open' && tabs < 30) {
      await page.keyboard.press('Tab');
      tabs++;
    }
    check(await focused() === 'tools-open', 'Tab never reaches the tools\' button');
    check(await page.$eval('#tools-open-menu', (e) => !e.getClientRects().length), 'the bar has the tools\' button beside the help\'s');
    await page.keyboard.press('Enter');
    let p = await pane(page);
    check(p.open && p.focus === 'task-open', `Enter on the tools' button: open ${p.open}, focus on ${p.focus}`);
    await waitFor(page, 'the tools\' module', () => !/…$/.test(document.getElementById('tools-status').textContent));

    // The wind typed, then the task file: the same table as the tool's, and its card.
    await page.focus('#task-wind');
    await page.keyboard.type('250/12');
    await (await page.$('#task-file')).uploadFile(path.join(dir, 'day3.xctsk'));
    p = await answered(page, 'task-table', 'the task');
    const native = nativeTool('volirex-calc', ['--task', 'day3.xctsk', '--wind', '250/12', '--text', 'task'], dir);
    check(native.status === 0 && p.task === native.out, `the page's task table differs from the tool's:\n${p.task}${p.status}\n---\n${native.out}`);
    const card = await picture(page, 'task-card');
    check(/^<\?xml|^<svg/.test(card) && card.includes('Carte de manche') && ['B05', 'B11', 'A02', 'GOAL'].every((n) => card.includes(n)),
          'the task card is not shown with its turnpoints');
    // Its QR text pasted and planned from the keyboard, in English and metric.
    await page.select('#lang', 'en');
    await page.select('#units', 'metric');
    await page.$eval('#task-qr', (e) => { e.value = ''; });
    await page.focus('#task-qr');
    await page.keyboard.sendCharacter(DAY3_QR);
    await page.keyboard.press('Tab');
    check(await focused() === 'task-plan', `Tab after the QR text goes to ${await focused()}`);
    // Tab stays in the pane: round from its last control to its first.
    for (tabs = 0; await focused() !== 'task-open' && tabs < 20; tabs++) await page.keyboard.press('Tab');
    check(await focused() === 'task-open', 'Tab leaves the pane for the page behind it');
    await page.focus('#task-plan');
    await clearPane(page);
    await page.keyboard.press('Enter');
    p = await answered(page, 'task-table', 'the QR task');
    const english = { VOLIREX_LANG: 'en' };
    const qr = nativeTool('volirex-calc', ['--units', 'metric', '--task', 'day3-qr.txt', '--wind', '250/12', '--text', 'task'], dir, english);
    const same = nativeTool('volirex-calc', ['--units', 'metric', '--task', 'day3.xctsk', '--wind', '250/12', '--text', 'task'], dir, english);
    check(qr.status === 0 && p.task === qr.out, `the page's QR task differs from the tool's:\n${p.task}${p.status}\n---\n${qr.out}${qr.err}`);
    check(qr.out === same.out, 'the QR text and its .xctsk give two tables');
    check((await picture(page, 'task-card')).includes('Task card'), 'the task card is not in English');
    // A data file of the page for the wing and the day: with ballast, another speed.
    const made = runNative(path.join(dir, 'wing'), '<Enter>b20<Enter>sPILOT<Enter>');
    await (await page.$('#import-file')).uploadFile(path.join(made.dir, 'PILOT.VLX'));
    await waitFor(page, 'the import', () => volirexTest.state().files.includes('PILOT.VLX'));
    await page.click('#tools-close');
    await page.click('#tools-open');
    await page.select('#tools-wing', 'PILOT.VLX');
    await page.$eval('#task-qr', (e) => { e.value = ''; });
    await clearPane(page);
    await page.click('#task-plan');
    p = await answered(page, 'task-table', 'the task with the data file');
    const withWing = nativeTool('volirex-calc', ['--file', path.join(made.dir, 'PILOT.VLX'), '--units', 'metric', '--task', 'day3.xctsk',
                                                 '--wind', '250/12', '--text', 'task'], dir, english);
    check(withWing.status === 0 && p.task === withWing.out && withWing.out !== same.out,
          `the task flown with the data file differs from the tool's:\n${p.task}${p.status}\n---\n${withWing.out}${withWing.err}`);
    await page.select('#tools-wing', '');
    await page.select('#lang', '');
    await page.select('#units', '');
    // A task refused: the tool's line, no table, no card.
    await clearPane(page);
    await (await page.$('#task-file')).uploadFile(path.join(dir, 'bad.txt'));
    p = await answered(page, 'task-table', 'the bad task');
    const bad = nativeTool('volirex-calc', ['--task', 'bad.txt', '--text', 'task'], dir);
    check(bad.status === 3 && p.task === '' && p.status === bad.err.replace(/^volirex-calc: /, '').trim(),
          `the bad task: "${p.status}", the tool: "${bad.err}"`);
    check(await picture(page, 'task-card') === '', 'a card is left from the task before');
    // A wind the tool would refuse on its command line: its line too.
    await page.$eval('#task-wind', (e) => { e.value = '400/5'; });
    await clearPane(page);
    await (await page.$('#task-file')).uploadFile(path.join(dir, 'day3.xctsk'));
    p = await answered(page, 'task-table', 'the task under a wind from 400 degrees');
    const wind = nativeTool('volirex-calc', ['--task', 'day3.xctsk', '--wind', '400/5', '--text', 'task'], dir);
    check(wind.status === 2 && p.task === '' && p.status === wind.err.replace(/^volirex-calc: /, '').trim(),
          `the wind from 400 degrees: "${p.status}", the tool: "${wind.err}"`);
    await page.$eval('#task-wind', (e) => { e.value = ''; });

    // The flight: volirex-flight's table and the barograph.
    const log = path.join(dir, 'vol.igc');
    fs.writeFileSync(log, spawnSync(path.join(args.native, 'igc_flight_fixture'), [], { maxBuffer: 1 << 26 }).stdout);
    await clearPane(page);
    await (await page.$('#flight-file')).uploadFile(log);
    p = await answered(page, 'flight-table', 'the flight');
    const flight = nativeTool('volirex-flight', ['vol.igc'], dir);
    check(flight.status === 0 && p.flight === flight.out, `the page's debrief differs from volirex-flight's:\n${p.flight}${p.status}`);
    const plot = await picture(page, 'flight-plot');
    check(plot.includes('<svg') && plot.includes('vol.igc'), 'no barograph of the flight');
    // Two logs of one day, one wing fitted from both, as the tool does.
    fs.copyFileSync(log, path.join(dir, 'vol2.igc'));
    await clearPane(page);
    await (await page.$('#flight-file')).uploadFile(log, path.join(dir, 'vol2.igc'));
    p = await answered(page, 'flight-table', 'two flights');
    const two = nativeTool('volirex-flight', ['vol.igc', 'vol2.igc'], dir);
    check(two.status === 0 && p.flight === two.out && two.out.includes('\nvol2.igc: '), `two logs in the page differ from the tool's:\n${p.flight}`);
    // A log with no flight: the tool's refusal.
    fs.writeFileSync(path.join(dir, 'empty.igc'), 'AXXX001\r\nHFDTE010125\r\n');
    await clearPane(page);
    await (await page.$('#flight-file')).uploadFile(path.join(dir, 'empty.igc'));
    p = await answered(page, 'flight-table', 'the empty log');
    const empty = nativeTool('volirex-flight', ['empty.igc'], dir);
    check(empty.status === 3 && p.flight === '' && p.status === empty.err.replace(/^volirex-flight: /, '').trim(),
          `the empty log: "${p.status}", the tool: "${empty.err}"`);
    check(await picture(page, 'flight-plot') === '', 'a barograph is left from the flight before');

    // Esc closes the pane; the keys are the screen's again.
    await page.focus('#task-wind');
    await page.keyboard.press('Escape');
    p = await pane(page);
    check(!p.open && p.focus === 'screen-box', `Esc in the pane: open ${p.open}, focus on ${p.focus}`);
    const before = (await state(page)).waits;
    await typeKeys(page, '<Enter>');
    check((await state(page)).waits === before + 1, 'the screen does not take the keys after the pane');

    // Kept by the offline copy once used: the pane works with no server.
    check(await page.evaluate(() => caches.match('volirex-tools.wasm').then((r) => !!r)), 'the tools\' module is not kept offline');
    server.faults.down = true;
    try {
      await page.reload();
      await atTitle(page);
      await page.click('#tools-open');
      await clearPane(page);
      await (await page.$('#task-file')).uploadFile(path.join(dir, 'day3.xctsk'));
      p = await answered(page, 'task-table', 'the task offline');
      check(p.task === nativeTool('volirex-calc', ['--task', 'day3.xctsk', '--text', 'task'], dir).out, `the task offline: ${p.task}${p.status}`);
    } finally {
      server.faults.down = false;
    }
    check(browser.errors.length === 0, 'tools: page errors: ' + browser.errors.join('; '));
  } finally {
    await browser.close();
  }
}

// The pane on a phone: opened from the bar's menu by a tap, inside the
// viewport with every control a finger's size, a task's card and a flight's
// barograph as wide as the phone, the tables scrolling sideways on their own.
async function toolsPhone(server, url) {
  const browser = await launch('tools-phone');
  const dir = path.join(work, 'tools-phone');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'day3.xctsk'), DAY3_XCTSK);
  try {
    const page = await browser.open(null);
    await page.setViewport(PORTRAIT);
    await page.goto(url);
    await atTitle(page);
    await page.tap('#menu');
    await page.tap('#tools-open-menu');
    let p = await pane(page);
    check(p.open, 'the tools\' pane does not open from the menu');
    await (await page.$('#task-file')).uploadFile(path.join(dir, 'day3.xctsk'));
    p = await answered(page, 'task-table', 'the task on the phone');
    check(p.task.startsWith('Task: '), `no task table on the phone: ${p.status}`);
    await waitFor(page, 'the card', () => document.getElementById('task-card').complete && document.getElementById('task-card').naturalWidth > 0);
    const m = await page.evaluate(() => {
      const box = (e) => { const b = e.getBoundingClientRect(); return { what: e.id || e.tagName, x: b.x, w: b.width, h: b.height }; };
      const shown = [...document.querySelectorAll('#tools button, #tools select, #tools input, #tools textarea')]
        .filter((e) => e.getClientRects().length).map(box);
      return { shown, pane: box(document.getElementById('tools')), card: box(document.getElementById('task-card')),
               table: box(document.getElementById('task-table')), scrolls: document.documentElement.scrollWidth, vw: innerWidth };
    });
    const small = m.shown.filter((t) => t.w < 48 || t.h < 48).map((t) => `${t.what} ${Math.round(t.w)} x ${Math.round(t.h)}`);
    check(small.length === 0, `the pane's targets under 48 px: ${small.join(', ')}`);
    check([m.pane, m.card, m.table, ...m.shown].every((r) => r.x >= 0 && r.x + r.w <= m.vw + 0.5) && m.scrolls <= m.vw,
          `the pane is wider than the phone: ${JSON.stringify(m)}`);
    // The flight too, its barograph as wide as the phone.
    const log = path.join(dir, 'vol.igc');
    fs.writeFileSync(log, spawnSync(path.join(args.native, 'igc_flight_fixture'), [], { maxBuffer: 1 << 26 }).stdout);
    await (await page.$('#flight-file')).uploadFile(log);
    p = await answered(page, 'flight-table', 'the flight on the phone');
    check(p.flight.startsWith('vol.igc: '), `no debrief on the phone: ${p.status}`);
    await waitFor(page, 'the barograph', () => document.getElementById('flight-plot').complete && document.getElementById('flight-plot').naturalWidth > 0);
    const plot = await page.$eval('#flight-plot', (e) => { const b = e.getBoundingClientRect(); return b.x >= 0 && b.x + b.width <= innerWidth + 0.5 && b.height > 100; });
    check(plot && await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'the barograph does not fit the phone');
    await page.tap('#tools-close');
    check(!(await pane(page)).open, 'the pane does not close by a tap');
    check(browser.errors.length === 0, 'tools on a phone: page errors: ' + browser.errors.join('; '));
  } finally {
    await browser.close();
  }
}

// A browser that refuses the page its storage (a privacy setting): the
// page still starts, says the files will not stay, and the programs run.
async function noStorage(server, url) {
  const browser = await launch('no-storage');
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => browser.errors.push(e.message));
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'localStorage', {
        configurable: true,
        get() { throw new DOMException('The storage is refused.', 'SecurityError'); },
      });
    });
    await page.goto(url);
    await atTitle(page);
    const status = await page.$eval('#status', (e) => e.textContent);
    check(/Stockage du navigateur indisponible/.test(status), `without storage the page says "${status}"`);
    await typeKeys(page, '<Enter>saile<Enter>');
    const s = await state(page);
    check(s.rows[1] === '  fichier  AILE.VLX' && s.files.includes('AILE.VLX'), `without storage the save gives "${s.rows[1]}"`);
    check(browser.errors.length === 0, 'without storage: page errors: ' + browser.errors.join('; '));
  } finally {
    await browser.close();
  }
}

async function twoTabs(server, url) {
  for (const locks of [true, false]) await twoTabsWith(url, locks);
}

// Without Web Locks (an older browser) the page keeps a beat in the storage instead.
async function twoTabsWith(url, locks) {
  const browser = await launch(locks ? 'tabs' : 'tabs-nolocks');
  const open = async () => {
    const page = await browser.open(null);
    if (!locks) await page.evaluateOnNewDocument(() => { Object.defineProperty(navigator, 'locks', { get: () => undefined }); });
    await page.goto(url);
    return page;
  };
  try {
    const first = await open();
    await atTitle(first);
    const second = await open();
    await waitFor(second, 'the second tab', () => /autre onglet/.test(document.getElementById('loading-text').textContent));
    const keys = '<Enter>c180<Enter>sTWO<Enter>';
    await typeKeys(first, keys);
    let s = await state(second);
    check(!s.started && s.waits === 0 && !s.holder, `the second tab runs beside the first (Web Locks ${locks})`);
    const native = runNative(path.join(work, locks ? 'tabs' : 'tabs-nolocks', 'native'), keys + 'qno');
    // The first tab leaves the page, then closes. Closed at once, the
    // browser sometimes drops the tab's last write as it tears it down (its
    // beat taken away on pagehide), and without Web Locks the second tab then
    // starts only when that beat runs out, 75 s on: the fallback's bound,
    // not what this check is about.
    await first.goto('about:blank');
    await first.close();
    await atTitle(second);
    await sameFiles(second, `the second tab (Web Locks ${locks})`, native.dir);
  } finally {
    await browser.close();
  }
}

// The files an earlier page kept in IndexedDB come over to the store, once,
// and never over a file of the store.
async function upgrade(server, url) {
  const browser = await launch('upgrade');
  try {
    const made = runNative(path.join(work, 'upgrade', 'native'), '<Enter>c185<Enter>sOLD<Enter>');
    const old = fs.readFileSync(path.join(made.dir, 'OLD.VLX')).toString('base64');
    const page = await browser.open(null);
    await page.goto(url + 'manifest.webmanifest');  // the page's origin, without the page
    await page.evaluate((b64) => new Promise((resolve, reject) => {
      const req = indexedDB.open('/volirex', 21);
      req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      req.onerror = reject;
      req.onsuccess = () => {
        const t = req.result.transaction('FILE_DATA', 'readwrite'), store = t.objectStore('FILE_DATA');
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        store.put({ timestamp: new Date(), mode: 16877 }, '/volirex');
        store.put({ timestamp: new Date(), mode: 33206, contents: bytes }, '/volirex/OLD.VLX');
        t.oncomplete = () => { req.result.close(); resolve(); };
        t.onerror = reject;
      };
    }), old);
    await page.goto(url);
    await atTitle(page);
    check(await page.evaluate(() => volirexTest.file('OLD.VLX')) === old, 'the file of the earlier page is not there');
    check(await page.evaluate(() => localStorage.getItem('volirex/file/OLD.VLX')) === old, 'the file of the earlier page is not kept');
    await typeKeys(page, '<Enter>rOLD<Enter>');
    check((await state(page)).rows[7] === 'Charge 185 lb', 'the file of the earlier page is not read');
  } finally {
    await browser.close();
  }
}

// A storage that refuses the save: the disk error on the screen, the session
// goes on, and the file is saved once there is room again.
async function fullStorage(server, url) {
  const browser = await launch('full');
  try {
    const page = await browser.open(url);
    await atTitle(page);
    await typeKeys(page, '<Enter>');
    const before = await page.evaluate(() => volirexTest.file('VLX.VLX'));
    await page.evaluate(() => {
      const block = 'x'.repeat(65536);
      for (let i = 0, size = block.length; size >= 1; ) {
        try {
          localStorage.setItem('filler-' + i++, block.slice(0, size));
        } catch (e) {
          size >>= 1;
        }
      }
    });
    await typeKeys(page, 'c166<Enter>sfull<Enter>');
    let s = await state(page);
    check(s.rows[23] === 'ERREUR DISQUE  en sauvegardant' && s.rows[24] === 'DISQUE PLEIN.   taper une touche pour continuer',
          `full storage: rows 24-25 "${s.rows[23]}" / "${s.rows[24]}"`);
    await typeKeys(page, '<Enter>');
    s = await state(page);
    check(s.rows[7] === 'Charge 166 lb' && s.ended === null, `after the disk error: "${s.rows[7]}", ended ${s.ended}`);
    check(!s.files.includes('FULL.VLX'), 'a file refused by the storage is listed');
    // An import over a file, refused: the old one stays, in the page and in the storage.
    const other = path.join(work, 'full', 'Vlx.vlx');
    // A 36th point makes it longer than the file it replaces, so that it needs more room.
    const old = Buffer.from(before, 'base64'), point = Buffer.alloc(8);
    point.writeFloatLE(51, 0);
    point.writeFloatLE(-900, 4);
    const wing = Buffer.concat([old.subarray(0, 47 + 8 * 35), point, old.subarray(47 + 8 * 35)]);
    wing.writeFloatLE(36, 43);
    fs.writeFileSync(other, wing);
    page.on('dialog', (d) => d.accept());
    await (await page.$('#import-file')).uploadFile(other);
    await waitFor(page, 'the refused import', () => /plein/.test(document.getElementById('status').textContent));
    check(await page.evaluate(() => volirexTest.file('VLX.VLX')) === before &&
          await page.evaluate(() => localStorage.getItem('volirex/file/VLX.VLX')) === before, 'a refused import lost the file it would replace');
    await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('filler-')).forEach((k) => localStorage.removeItem(k)));
    await typeKeys(page, 'sfull<Enter>');
    const native = runNative(path.join(work, 'full', 'native'), '<Enter>c166<Enter>sfull<Enter>qno');
    await page.reload();
    await atTitle(page);
    const full = await page.evaluate(() => volirexTest.file('FULL.VLX'));
    check(full === fs.readFileSync(path.join(native.dir, 'FULL.VLX')).toString('base64'), 'FULL.VLX not kept once there was room');
    check(await page.evaluate(() => volirexTest.file('VLX.VLX')) !== null && before !== null, 'the working file went');
  } finally {
    await browser.close();
  }
}

// Loaded once, the page starts with no server at all, with its saved wing;
// a newer version is announced, and taken only when the pilot says so.
async function offline(server, url) {
  const browser = await launch('offline');
  try {
    const page = await browser.open(url);
    await atTitle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.target().createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
    await typeKeys(page, '<Enter>c175<Enter>sOFF<Enter>');
    server.faults.down = true;
    await page.reload();
    await atTitle(page);
    await typeKeys(page, '<Enter>rOFF<Enter>');
    const s = await state(page);
    check(s.rows[1] === '  fichier  OFF.VLX' && s.rows[7] === 'Charge 175 lb', `offline: "${s.rows[1]}", "${s.rows[7]}"`);
    check(s.persisted !== null, 'the page never asked to keep its storage');
    server.faults.down = false;
    // A newer worker over a page of another build: refused whole, the version in use stays.
    server.faults.newer = true;
    server.faults.changed = 'index.html';
    const refused = await page.evaluate(() => new Promise((resolve) => {
      navigator.serviceWorker.getRegistration().then((reg) => {
        reg.addEventListener('updatefound', () => {
          const w = reg.installing;
          w.addEventListener('statechange', () => { if (w.state === 'redundant' || w.state === 'installed') resolve(w.state); });
        });
        reg.update();
      });
    }));
    check(refused === 'redundant', `a newer worker over files of another build was ${refused}`);
    check((await page.evaluate(() => caches.keys())).length === 1, 'the refused version left a cache');
    server.faults.changed = null;
    await page.reload();
    await atTitle(page);
    await waitFor(page, 'the newer version', () => !document.getElementById('update').hidden);
    const version = () => page.evaluate(() => caches.keys());
    check((await version()).length === 2, `caches while the newer version waits: ${await version()}`);
    await Promise.all([page.waitForNavigation(), page.click('#update-now')]);
    await atTitle(page);
    await waitFor(page, 'one cache', async () => (await caches.keys()).length === 1);
    check(await page.$eval('#update', (e) => e.hidden), 'the newer version is still announced after the change');
  } finally {
    server.faults.down = server.faults.newer = false;
    await browser.close();
  }
}

// A slow link shows the sign of progress before the first screen; a missing
// program or a browser without WebAssembly says so in the page's words.
async function loading(server, url) {
  const browser = await launch('loading');
  const link = { rate: 1.6e6 / 8, latency: 150 };  // a launch's mobile link, shared by every request
  const slowServer = await serve(args.web, { link });
  try {
    // A page of one canvas over the same link: what the browser itself takes.
    const trivialPage = await browser.open(null);
    const trivialAt = Date.now();
    await trivialPage.goto(`http://127.0.0.1:${slowServer.address().port}/trivial.html`);
    const trivial = Date.now() - trivialAt;
    await trivialPage.close();
    slowServer.wire = 0;

    const page = await browser.open(null);
    const sign = [];
    await page.exposeFunction('volirexSign', (shown, text, value) => sign.push({ shown, text, value }));
    await page.evaluateOnNewDocument(() => {
      const look = () => {
        const l = document.getElementById('loading');
        if (l) window.volirexSign(!l.hidden, l.textContent.trim(), document.getElementById('loading-bar').value);
        if (!window.volirexTest || !volirexTest.state().started) setTimeout(look, 200);
      };
      document.addEventListener('DOMContentLoaded', look);
    });
    const t0 = Date.now();
    await page.goto(`http://127.0.0.1:${slowServer.address().port}/`, { waitUntil: 'domcontentloaded' });
    await waitFor(page, 'title over a slow link', () => window.volirexTest && volirexTest.state().waits >= 1);
    const slow = Date.now() - t0;
    check(sign.length > 2 && sign[0].shown && /Chargement/.test(sign[0].text) && sign.some((x) => x.value > 0),
          `no sign of progress over a slow link: ${JSON.stringify(sign.slice(0, 3))}`);
    check(await page.$eval('#loading', (e) => e.hidden), 'the sign of progress stays over the first screen');
    // The offline copy taken from what the page loaded: the site crosses the link once.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const compressed = fs.readdirSync(args.web).filter((f) => /\.gz$/.test(f))
      .reduce((n, f) => n + fs.statSync(path.join(args.web, f)).size, 0);
    check(slowServer.wire < 1.25 * compressed,
          `the first visit carried ${slowServer.wire} bytes for a site of ${compressed} compressed`);
    // 3 s, or on a loaded machine what the browser takes for a trivial page
    // plus 1.3 times the compressed program's transfer over the link.
    const program = ['volirex.js', 'volirex.wasm'].reduce((n, f) => n + fs.statSync(path.join(args.web, f + '.gz')).size, 0);
    const allowed = Math.max(3000, trivial + 1.3 * (program * 1000 / link.rate + 2 * link.latency));
    check(slow <= allowed, `the first screen over a slow link took ${slow} ms (${allowed.toFixed(0)} allowed)`);
    console.log(`first screen over 1.6 Mbit/s and 150 ms: ${slow} ms (a trivial page ${trivial} ms), ` +
                `${slowServer.wire} bytes over the link for a site of ${compressed} compressed`);
    await page.close();

    const broken = [[{ missing: 'volirex.wasm' }, /volirex\.wasm.*404/], [{ missing: 'volirex.js' }, /volirex\.js/],
                      [{ noWasm: true }, /WebAssembly/]];
    for (const [fault, want] of broken) {
      const other = await serve(args.web, { missing: fault.missing });
      const p = await browser.open(null);
      if (fault.noWasm) await p.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await p.goto(`http://127.0.0.1:${other.address().port}/`);
      await waitFor(p, 'the failure', () => document.getElementById('loading').classList.contains('failed'));
      const text = await p.$eval('#loading-text', (e) => e.textContent);
      check(want.test(text) && !/Session/.test(text), `failure said as "${text}"`);
      check(await p.$eval('#ended', (e) => e.hidden), 'a failure to load is shown as a session end');
      await p.close();
      other.close();
    }
  } finally {
    slowServer.close();
    await browser.close();
  }
}

// A browser of its own (profile, storage, downloads) for each part of the test.
async function launch(name) {
  const downloads = path.join(work, name, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  const chromeArgs = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync', '--window-size=1024,768'];
  if (process.getuid && process.getuid() === 0) chromeArgs.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: args.browser, headless: true, args: chromeArgs,
    userDataDir: path.join(work, name, 'profile'), downloadBehavior: { policy: 'allow', downloadPath: downloads },
  });
  browser.downloads = downloads;
  browser.errors = [];
  browser.open = async (url, languages = ['fr-FR', 'fr']) => {
    const page = await browser.newPage();
    await speak(page, languages);
    page.on('pageerror', (e) => browser.errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error' && process.env.VOLIREX_KEEP_TEST_DIRS) console.error('page: ' + m.text()); });
    if (url) await page.goto(url);
    return page;
  };
  return browser;
}

const atTitle = (page) => waitFor(page, 'title', () => window.volirexTest && volirexTest.state().waits >= 1 && volirexTest.state().waiting);

// Keys typed with the keyboard, each waited for, when the screens are not compared.
async function typeKeys(page, script) {
  for (const token of script.match(/<[^>]+>|[^<]/g)) {
    const before = (await state(page)).waits;
    await press(page, token);
    await waitFor(page, token, (n) => volirexTest.state().waiting && volirexTest.state().waits > n ||
                                       volirexTest.state().ended !== null, before);
  }
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[xs.length >> 1];

async function main() {
  const server = await serve(args.web);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const titleTimes = [];
  let keyTimes = [];
  const browser = await launch('desktop');
  const downloads = browser.downloads;
  let cold = 0, trivial = 0;
  try {
    // The cold load (nothing of the site kept yet) against a page of one
    // canvas, each timed from the request to what it shows, once the browser
    // has shown a first page (which pays for the browser's own start).
    const page = await browser.open(null);
    const timed = async (target, shown) => {
      const t0 = Date.now();
      await page.goto(target);
      await shown();
      return Date.now() - t0;
    };
    await page.goto(url + 'trivial.html');
    const trivials = [];
    for (let i = 0; i < 3; i++) trivials.push(await timed(url + 'trivial.html', async () => {}));
    trivial = median(trivials);
    cold = await timed(url, () => atTitle(page));
    titleTimes.push((await state(page)).firstWaitAt);

    // The canvas fills the largest 4:3 box of its area, crisp.
    const box = await page.$eval('#screen', (c) => [c.clientWidth, c.clientHeight, getComputedStyle(c).imageRendering]);
    check(Math.abs(box[0] * 3 - box[1] * 4) <= 4 && box[0] >= 640, `canvas shown as ${box}`);
    check(['pixelated', 'crisp-edges'].includes(box[2]), `canvas drawn ${box[2]}`);

    const n1 = runNative(path.join(work, 'native1'), SESSION);
    check(n1.events[n1.events.length - 2].startsWith('key '), 'the session keys do not end in a quit');
    await session(page, 'session', SESSION, n1, downloads);
    keyTimes = (await state(page)).latencies;
    // The first picture is of the ring drawing: the ring beside it.
    checkRingSvg(await waitForDownload(downloads, 'volirex-ring-0001.svg'), 4.0);
    await sameFiles(page, 'after the session', n1.dir);
    await page.select('#files', 'AILE.VLX');
    await page.click('#export');
    const exported = fs.readFileSync(await waitForDownload(downloads, 'AILE.VLX'));
    check(exported.equals(fs.readFileSync(path.join(n1.dir, 'AILE.VLX'))), 'the exported AILE.VLX differs from the saved one');

    // A reload (the page's own restart) keeps what was saved.
    await page.click('#restart');
    await waitFor(page, 'title after reload', () => window.volirexTest && volirexTest.state().waits >= 1);
    titleTimes.push((await state(page)).firstWaitAt);
    await sameFiles(page, 'after the reload', n1.dir);

    // A data file made by the native programs, imported from the computer.
    const n0 = runNative(path.join(work, 'native0'), '<Enter>c175aImport<Enter>sVOL2<Enter>');
    const upload = path.join(work, 'Vol2.vlx');
    fs.copyFileSync(path.join(n0.dir, 'VOL2.VLX'), upload);
    const n2dir = path.join(work, 'native2');
    fs.mkdirSync(n2dir);
    for (const f of dataFiles(n1.dir)) fs.copyFileSync(path.join(n1.dir, f), path.join(n2dir, f));
    fs.copyFileSync(upload, path.join(n2dir, 'VOL2.VLX'));
    const input = await page.$('#import-file');
    await input.uploadFile(upload);
    await waitFor(page, 'import', () => volirexTest.state().files.includes('VOL2.VLX'));
    await sameFiles(page, 'after the import', n2dir);
    fs.rmSync(path.join(downloads, 'volirex-0001.png'));
    const n2 = runNative(n2dir, AFTER_RELOAD);
    check(n2.events[n2.events.length - 2].startsWith('key '), 'the keys after the reload do not end in a quit');
    await session(page, 'after reload', AFTER_RELOAD, n2, downloads);

    // A flight log fitted in the page as volirex-wing fits it: the same
    // analysis shown, the same data file kept.
    const log = path.join(work, 'vol.igc');
    const made = spawnSync(path.join(args.native, 'igc_flight_fixture'), [], { maxBuffer: 1 << 26 });
    fs.writeFileSync(log, made.stdout);
    const tool = (a) => spawnSync(path.join(args.native, 'volirex-wing'), a, { cwd: work, encoding: 'utf8' });
    const fitted = tool(['fit', 'vol.igc']);
    check(made.status === 0 && tool(['import', 'vol.igc', '-o', 'VOL.VLX']).status === 0, 'the native import of a log');
    await (await page.$('#import-igc-file')).uploadFile(log);
    await waitFor(page, 'log import', () => volirexTest.state().files.includes('VOL.VLX') && !volirexTest.state().syncing);
    const shown = await page.$eval('#igc-analysis', (e) => e.textContent);
    check(shown === fitted.stdout, `the page's analysis differs from fit's:\n${shown}`);
    const kept = Buffer.from(await page.evaluate(() => volirexTest.file('VOL.VLX')), 'base64');
    check(kept.equals(fs.readFileSync(path.join(work, 'VOL.VLX'))), 'the page made another VOL.VLX than volirex-wing');

    // A picture of any other screen comes alone (the second of the session
    // and the one after the reload are of the cruise screen).
    const extras = fs.readdirSync(downloads).filter((n) => n.startsWith('volirex-ring-'));
    check(JSON.stringify(extras) === '["volirex-ring-0001.svg"]', `ring files downloaded: ${extras}`);


    // Time to the title screen, from a fresh load.
    for (let i = 0; i < 3; i++) {
      await page.goto(url);
      await atTitle(page);
      titleTimes.push((await state(page)).firstWaitAt);
    }
    check(browser.errors.length === 0, 'page errors: ' + browser.errors.join('; '));
  } finally {
    await browser.close();
  }
  try {
    for (const part of [phone, keyboardOnly, presentation, air, toolsPane, toolsPhone, noStorage, twoTabs, upgrade, fullStorage,
                        offline, loading]) await part(server, url);
  } finally {
    server.close();
  }
  const size = (f) => fs.statSync(path.join(args.web, f)).size;
  const sorted = titleTimes.slice().sort((a, b) => a - b);
  console.log(`volirex.wasm ${size('volirex.wasm')} bytes, volirex.js ${size('volirex.js')} bytes, ` +
              `together ${size('volirex.wasm') + size('volirex.js')}`);
  console.log(`page load to title: median ${sorted[sorted.length >> 1].toFixed(0)} ms ` +
              `(${titleTimes.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`cold load to title: ${cold} ms, a page of one canvas ${trivial} ms (${(cold / trivial).toFixed(2)} times)`);
  const sortedKeys = keyTimes.slice().sort((a, b) => a - b);
  // The session's sixth key is the polar plot's "f".
  console.log(`key to redrawn screen: median ${median(keyTimes).toFixed(2)} ms, ` +
              `p95 ${sortedKeys[Math.ceil(0.95 * sortedKeys.length) - 1].toFixed(2)} ms over ${keyTimes.length} keys, ` +
              `the first key ${keyTimes[0].toFixed(1)} ms, "f" ${keyTimes[5].toFixed(2)} ms, ` +
              `the slowest ${Math.max(...keyTimes).toFixed(1)} ms`);
  // The first visit carries the site but the tools' module, which comes
  // when their pane first opens.
  const files = fs.readdirSync(args.web);
  const later = (f) => /^volirex-tools\./.test(f);
  const site = files.filter((f) => !/\.(gz|br)$/.test(f) && !later(f)).reduce((n, f) => n + size(f), 0);
  const brotli = files.filter((f) => /\.br$/.test(f) && !later(f)).reduce((n, f) => n + size(f), 0);
  const tools = files.filter((f) => later(f) && !/\.(gz|br)$/.test(f)).reduce((n, f) => n + size(f), 0);
  const toolsBrotli = files.filter((f) => later(f) && /\.br$/.test(f)).reduce((n, f) => n + size(f), 0);
  console.log(`the site of a first visit ${site} bytes, ${brotli} in brotli; the tools' module ${tools} bytes, ${toolsBrotli} in brotli`);
  // 1.1 MiB for a first visit; the tools' module, fetched on demand, within its own bound.
  check(site <= 1.1 * 1024 * 1024, `the site is ${site} bytes`);
  check(brotli < 350e3, `the site is ${brotli} bytes in brotli`);
  check(tools < 850e3 && toolsBrotli < 230e3, `the tools' module is ${tools} bytes, ${toolsBrotli} in brotli`);
  check(files.includes('volirex-tools.wasm.br'), 'the tools\' module is not pre-compressed');
  check(files.filter((f) => /\.br$/.test(f)).length === files.filter((f) => /\.gz$/.test(f)).length &&
        files.includes('volirex.wasm.br'), 'the site is not all pre-compressed');
  if (failures) {
    console.error(`page_test: ${failures} failed`);
    process.exit(1);
  }
  console.log('page_test: all passed');
}

// The folder goes, unless VOLIREX_KEEP_TEST_DIRS is set (to look at a failure).
process.on('exit', () => {
  if (!process.env.VOLIREX_KEEP_TEST_DIRS) fs.rmSync(work, { recursive: true, force: true });
});
main().catch((e) => {
  console.error('page_test: ' + (e.stack || e));
  process.exit(1);
});
