// The page in a real browser against the native programs: for the same keys
// the same framebuffer and canvas at every wait, the same beeps, hand-overs,
// files and print-screen pictures; Ctrl, Alt and the buttons give the same
// keys; saved files outlive a reload; an imported file is read back; a
// flight log is fitted as volirex-wing fits it.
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
function nativeKeys(script) {
  return script.replace(/<[AB]-([a-z])>/g, '<C-$1>').replace(/<P-btn>/g, '<PrtSc>');
}

function runNative(dir, script) {
  fs.mkdirSync(dir, { recursive: true });
  const r = spawnSync(path.join(args.native, 'voli40'), [], {
    cwd: dir,
    env: { ...process.env, VOLIREX_DISPLAY: 'headless', VOLIREX_KEYS: nativeKeys(script), VOLIREX_DUMP: 'dump' },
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
  };
}

function dataFiles(dir) {
  return fs.readdirSync(dir).filter((n) => /\.vlx$/i.test(n)).sort();
}

// ---- the browser side -------------------------------------------------------

function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((req, res) => {
    const name = req.url === '/' ? 'index.html' : path.basename(req.url.split('?')[0]);
    const file = path.join(root, name);
    if (!['index.html', 'volirex.js', 'volirex.wasm'].includes(name) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const state = (page) => page.evaluate(() => volirexTest.state());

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
    await page.click(`button[data-key="${m[1].charCodeAt(0) - 96}"]`);
  } else if (token === '<P-btn>') {
    await page.click('#print');
  } else if (token.length === 1) {
    await page.keyboard.press(token);
  } else {
    throw new Error('no way to type ' + token);
  }
}

// Types the script into the page and compares every wait with the native run.
async function session(page, name, script, native, downloads) {
  const tokens = script.match(/<[^>]+>|[^<]/g);
  let wait = 1, prints = 0;
  const compare = async () => {
    await waitFor(page, `${name} wait ${wait}`, (n) => volirexTest.state().waits === n && volirexTest.state().waiting, wait);
    const s = await state(page);
    const want = native.screen(wait);
    check(s.frame === want.frame, `${name}: framebuffer at wait ${wait} differs from the native one`);
    check(s.canvas === want.canvas, `${name}: canvas at wait ${wait} differs from the native picture`);
    check(s.program === native.programs[wait], `${name}: wait ${wait} in ${s.program}, native ${native.programs[wait]}`);
  };
  await compare();
  for (const token of tokens) {
    await press(page, token);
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
// drawing: a page of A4 in millimetres whose circles are the vario's
// diameter and 0.5 inch wider in radius, about one centre, with the cut line.
function checkRingSvg(file, diameterInches) {
  const svg = fs.readFileSync(file, 'utf8');
  const size = /<svg\b[^>]*\bwidth="([^"]*)" height="([^"]*)" viewBox="([^"]*)"/.exec(svg);
  check(size && size[1] === '210mm' && size[2] === '297mm' && size[3] === '0 0 210 297',
        `${file}: page ${size && size.slice(1)}`);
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
  await waitFor(page, 'storage', () => !volirexTest.state().syncing);
  const s = await state(page);
  check(JSON.stringify(s.files) === JSON.stringify(dataFiles(dir)),
        `${name}: files ${s.files} in the browser, ${dataFiles(dir)} native`);
  for (const f of dataFiles(dir)) {
    const b64 = await page.evaluate((n) => volirexTest.file(n), f);
    check(b64 === fs.readFileSync(path.join(dir, f)).toString('base64'), `${name}: ${f} differs from the native file`);
  }
}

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

async function main() {
  const server = await serve(args.web);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const chromeArgs = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync', '--window-size=1024,768'];
  if (process.getuid && process.getuid() === 0) chromeArgs.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: args.browser, headless: true, args: chromeArgs,
    userDataDir: path.join(work, 'profile'), downloadBehavior: { policy: 'allow', downloadPath: downloads },
  });
  const titleTimes = [];
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error' && process.env.VOLIREX_KEEP_TEST_DIRS) console.error('page: ' + m.text()); });
    await page.goto(url);
    await waitFor(page, 'title', () => window.volirexTest && volirexTest.state().waits >= 1);
    titleTimes.push((await state(page)).firstWaitAt);

    // The canvas fills the largest 4:3 box of its area, crisp.
    const box = await page.$eval('#screen', (c) => [c.clientWidth, c.clientHeight, getComputedStyle(c).imageRendering]);
    check(Math.abs(box[0] * 3 - box[1] * 4) <= 4 && box[0] >= 640, `canvas shown as ${box}`);
    check(['pixelated', 'crisp-edges'].includes(box[2]), `canvas drawn ${box[2]}`);

    const n1 = runNative(path.join(work, 'native1'), SESSION);
    check(n1.events[n1.events.length - 2].startsWith('key '), 'the session keys do not end in a quit');
    await session(page, 'session', SESSION, n1, downloads);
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
    await waitFor(page, 'import', () => volirexTest.state().files.includes('VOL2.VLX') && !volirexTest.state().syncing);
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
    check(errors.length === 0, 'page errors: ' + errors.join('; '));

    // Time to the title screen, from a fresh load.
    for (let i = 0; i < 3; i++) {
      await page.goto(url);
      await waitFor(page, 'title', () => window.volirexTest && volirexTest.state().waits >= 1);
      titleTimes.push((await state(page)).firstWaitAt);
    }
  } finally {
    await browser.close();
    server.close();
  }
  const size = (f) => fs.statSync(path.join(args.web, f)).size;
  const sorted = titleTimes.slice().sort((a, b) => a - b);
  console.log(`volirex.wasm ${size('volirex.wasm')} bytes, volirex.js ${size('volirex.js')} bytes, ` +
              `together ${size('volirex.wasm') + size('volirex.js')}`);
  console.log(`page load to title: median ${sorted[sorted.length >> 1].toFixed(0)} ms ` +
              `(${titleTimes.map((t) => t.toFixed(0)).join(', ')})`);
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
