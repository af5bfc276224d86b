// The page around the programs: the canvas, the keys and the key pad, taps
// on the screen's lines, the beep, the files in the browser's storage, the
// downloads, the loading and the offline copy. The web backend calls in
// through web/library.js; everything here runs before the programs start.

var volirexPage = (function () {
  'use strict';

  var W = 640, H = 200, PH = 480, ROWS = 25;  // framebuffer, picture, text rows
  var INK = [0xe8, 0xdc, 0xb8], PAPER = [0x14, 0x14, 0x14];  // as the backend draws them
  var ROOT = '/volirex';                   // the current directory: the browser's storage
  var STORE = 'volirex/file/';             // localStorage key of each file of ROOT
  var PRINT_SCREEN = -2;                   // the key queue's mark for the print-screen service
  var CHARACTER = 0x200000;                // CHARACTER + a Unicode character
  var MAX_IMPORT = 65536;                  // a data file is a few hundred bytes
  var ENOSPC = 51;                         // the C library's "no space left"

  var keys = [];          // keys typed before the program waits for them
  var wake = null;        // the program's key wait, while it sleeps
  var waits = 0, beeps = 0;
  var firstWaitAt = null; // time from the page's start to the first screen (the title)
  var program = '';
  var ended = null;
  var storageLost = false, persisted = null, holder = false, filesKept = false;
  var audio = null, beepUntil = 0, beepPending = false;
  var frame = new Uint8Array(W * H);
  var rows = [];
  var canvas = null, ctx = null, image = null, imageAt = 0;
  var keyAt = null;       // when the key being worked on was typed
  var latencies = [];     // key to redrawn screen, ms, for the page's tests
  var started = false, failed = false;

  function el(id) { return document.getElementById(id); }

  // The page's words in the pilot's language (web/words.js, loaded first).
  var t = typeof volirexWords === 'object' ? volirexWords.t : function (f) {
    var a = arguments, i = 1;
    return f.replace(/%s/g, function () { return String(a[i++]); });
  };
  var english = typeof volirexWords === 'object' && volirexWords.lang === 'en';

  function say(text) { var s = el('status'); if (s) s.textContent = text; }

  // ---- keys ---------------------------------------------------------------

  function push(code) {
    if (ended !== null) return;
    if (keyAt === null) keyAt = performance.now();
    if (wake) {
      var w = wake;
      wake = null;
      w(code);
    } else {
      keys.push(code);
    }
  }

  function waitKey(fresh, wakeUp) {
    if (fresh) {
      waits++;
      if (firstWaitAt === null) firstWaitAt = performance.now();
    }
    if (keyAt !== null) {
      latencies.push(performance.now() - keyAt);
      keyAt = null;
    }
    if (keys.length) wakeUp(keys.shift());
    else wake = wakeUp;
  }

  var IGNORED = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
                 'ScrollLock', 'Dead', 'Unidentified', 'Process', 'Compose', 'Fn', 'FnLock',
                 'Hyper', 'Super', 'Symbol', 'SymbolLock'];
  // Left to the browser: reload, full screen, its tools, and Tab, which goes
  // from the screen to the page's controls and back.
  var BROWSER_KEYS = ['F5', 'F11', 'F12', 'Tab'];

  // The key a key event stands for, or null when it is none of the program's.
  function keyOf(e) {
    var k = e.key;
    if (e.isComposing) return null;
    if (k === 'PrintScreen') return PRINT_SCREEN;
    if (IGNORED.indexOf(k) >= 0 || BROWSER_KEYS.indexOf(k) >= 0 || e.metaKey) return null;
    // Ctrl+letter, and Alt+letter for the Ctrl keys the browser keeps, as
    // codes 1-26: by the letter the layout gives, else by the key's place.
    // Ctrl and Alt together are AltGr on many layouts: a character.
    if (e.ctrlKey !== e.altKey) {
      var letter = null;
      if (/^[a-zA-Z]$/.test(k)) letter = k.toLowerCase();
      else if (/^Key[A-Z]$/.test(e.code)) letter = e.code.charAt(3).toLowerCase();
      if (letter) return letter.charCodeAt(0) - 96;
      return null;  // Ctrl + / - / 0 and the like: the browser's zoom
    }
    switch (k) {
      case 'Enter': return 13;
      case 'Escape': return 27;
      case 'Backspace': return 8;
    }
    var cp = k.codePointAt(0);
    if (k.length === String.fromCodePoint(cp).length) return CHARACTER + cp;
    return 0;  // a key without a character: the program beeps at it
  }

  // The keys are the program's while the focus is on the screen (or nowhere);
  // on a control of the page they work that control.
  function screenHasFocus() {
    var a = document.activeElement;
    return !a || a === document.body || a === el('screen-box') || a === document.documentElement;
  }

  function onKey(e) {
    if (ended !== null || !screenHasFocus()) return;
    var code = keyOf(e);
    if (code === null) return;
    e.preventDefault();
    if (code === PRINT_SCREEN && e.repeat) return;
    push(code);
    startAudio();  // after the key: making the audio takes a while the first time
  }

  // ---- screen -------------------------------------------------------------

  function fit() {
    var box = el('screen-box');
    if (!box || !canvas) return;
    var w = box.clientWidth, h = box.clientHeight;
    if (w * 3 > h * 4) w = Math.floor(h * 4 / 3);
    canvas.style.width = w + 'px';
    canvas.style.height = Math.floor(w * 3 / 4) + 'px';
  }

  // The backend keeps the picture in the page's colours: the canvas takes
  // the band of rows that changed straight from the program's memory.
  function show(rgbaPtr, first, last, framebufferPtr, rowsPtr) {
    if (!image || image.data.buffer !== HEAPU8.buffer || imageAt !== rgbaPtr) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgbaPtr, W * PH * 4), W, PH);
      imageAt = rgbaPtr;
    }
    if (last >= first) ctx.putImageData(image, 0, 0, 0, first, W, last - first + 1);
    frame.set(HEAPU8.subarray(framebufferPtr, framebufferPtr + W * H));
    showRows(UTF8ToString(rowsPtr));
    if (!started) loaded();
  }

  // The rows as text for screen readers: only the lines that changed, so that
  // a reader says what is new.
  var rowsShown = '';

  function showRows(text) {
    if (text === rowsShown) return;
    rowsShown = text;
    var box = el('screen-text');
    while (box.children.length < ROWS) box.appendChild(document.createElement('div'));
    var next = text.split('\n');
    for (var r = 0; r < ROWS; r++) {
      var line = (next[r] || '').replace(/ +$/, '');
      if (line !== rows[r]) box.children[r].textContent = line;
      next[r] = line;
    }
    rows = next.slice(0, ROWS);
    showChoices();
  }

  // The key a line stands for: the character in its first column, or the
  // letter set apart in brackets ("[T] polar plot"); '' for a line that
  // starts blank.
  function lineKey(line) {
    var c = /^\[.\]/.test(line) ? line.charAt(1) : line.charAt(0);
    return c === ' ' ? '' : c.toLowerCase();
  }

  function anyKey() { return /taper une touche|press a key|type a key/.test(rows.join('\n').toLowerCase()); }

  // A tap on the screen. On a screen that waits for any key, Enter. Elsewhere
  // the character in the first column of the line tapped, as the title
  // screen teaches (letters in lower case, as the menus take them); a line
  // that starts blank brings up the key pad.
  function tapKey(row) {
    // Any key will do, in the screens' French or English.
    if (anyKey()) return 13;
    var c = lineKey(rows[row] || '');
    return c ? CHARACTER + c.codePointAt(0) : null;
  }

  function onTap(e) {
    if (ended !== null) return;
    var r = canvas.getBoundingClientRect();
    var row = Math.floor((e.clientY - r.top) / r.height * ROWS);
    if (row < 0 || row >= ROWS) return;
    var code = tapKey(row);
    if (code !== null) {
      push(code);
      startAudio();
    } else if (el('pad').hidden) {
      showPad(true);
    }
  }

  // ---- key pad ------------------------------------------------------------

  // What the screens take, letters in the order of the language's keyboard
  // (French or English); a named key as [label, code, title].
  var SHIFT = {}, MORE = {};
  var LETTERS = english ? ['qwertyuiop', 'asdfghjkl', 'zxcvbnm'] : ['azertyuiop', 'qsdfghjklm', 'wxcvbn'];
  var PAD = [
    '1234567890'.split(''),
    LETTERS[0].split(''),
    LETTERS[1].split(''),
    [SHIFT].concat(LETTERS[2].split('')).concat(['.', '-', [t('Eff'), 8, t('Effacer')]]),
    [['Esc', 27], ':', '\\', [t('Espace'), CHARACTER + 32], [t('Entrée'), 13], MORE],  // ":" and "\" for a drive or folder to list
    [['^B', 2, 'Ballast'], ['^N', 14, t('Plafond')], ['^A', 1, t('Ascendance')], ['^E', 5, t('Espacement')],
     ['^V', 22, t('Vent')], ['^S', 19, 'Sink'], [t('Impr'), PRINT_SCREEN, t('Impression écran')]],
  ];
  var shifted = false;

  function buildPad() {
    var pad = el('pad');
    var keyBox = el('pad-keys');
    PAD.forEach(function (line) {
      var row = document.createElement('div');
      row.className = 'pad-row';
      line.forEach(function (k) {
        var b = document.createElement('button');
        b.type = 'button';
        b.tabIndex = -1;  // the pad is for fingers; Tab goes to the page's controls
        var label = k === SHIFT ? t('Maj') : k === MORE ? 'abc' : Array.isArray(k) ? k[0] : k;
        b.textContent = label === '-' ? '−' : label;
        if (Array.isArray(k)) {
          b.dataset.key = k[1];
          if (k[2]) b.title = k[2];
        } else if (k === SHIFT) {
          b.id = 'pad-shift';
        } else if (k === MORE) {
          b.id = 'pad-more';
          b.setAttribute('aria-pressed', 'false');
        } else {
          b.dataset.char = label;
        }
        if (label.length > 1) b.className = label.length > 4 ? 'wide span' : 'wide';
        // The letters, Shift and the Ctrl keys come with "abc": the screen's
        // choices take their room the rest of the time.
        if (k === SHIFT || /^[a-z]$/.test(label) || /^\^/.test(label)) b.classList.add('more');
        row.appendChild(b);
      });
      keyBox.appendChild(row);
    });
    pad.addEventListener('mousedown', function (e) { e.preventDefault(); });
    pad.addEventListener('click', function (e) {
      var b = e.target.closest('button');
      if (!b) return;
      if (b.id === 'pad-more') {
        var more = !pad.classList.contains('more');
        pad.classList.toggle('more', more);
        b.setAttribute('aria-pressed', more ? 'true' : 'false');
        return;
      }
      if (b.id === 'pad-shift') {
        shifted = !shifted;
        b.classList.toggle('on', shifted);
        return;
      }
      var code;
      if (b.dataset.choice) {
        code = CHARACTER + b.dataset.choice.codePointAt(0);
      } else if (b.dataset.char) {
        var c = b.dataset.char;
        if (shifted && /[a-z]/.test(c)) c = c.toUpperCase();
        code = CHARACTER + c.charCodeAt(0);
        if (shifted) {
          shifted = false;
          el('pad-shift').classList.remove('on');
        }
      } else {
        code = Number(b.dataset.key);
      }
      push(code);
      startAudio();
    });
  }

  // A large button for each of the screen's choices: a line's key and its
  // words (lines of the same key share it). None where any key will do.
  var choicesShown = '';

  function showChoices() {
    var seen = {}, order = [];
    if (!anyKey()) {
      rows.forEach(function (line) {
        var c = lineKey(line);
        if (!c) return;
        var words = line.trim();
        if (!seen[c]) order.push(c);
        seen[c] = seen[c] ? seen[c] + '\n' + words : words;
      });
    }
    var now = order.map(function (c) { return c + seen[c]; }).join('\n');
    if (now === choicesShown) return;
    choicesShown = now;
    var box = el('pad-choices');
    box.textContent = '';
    order.forEach(function (c) {
      var b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = -1;
      b.dataset.choice = c;
      b.title = seen[c];
      b.textContent = seen[c].replace(/\n/g, ' / ');
      box.appendChild(b);
    });
  }

  function showPad(on) {
    el('pad').hidden = !on;
    el('keypad').setAttribute('aria-pressed', on ? 'true' : 'false');
    document.body.classList.toggle('with-pad', on);
    fit();
  }

  // ---- sound --------------------------------------------------------------

  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
    } else {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (AC) audio = new AC();
    }
    if (beepPending && audio) {
      beepPending = false;
      tone();
    }
  }

  function beep() {
    beeps++;
    if (audio) tone();
    else beepPending = true;  // the first key's beep, once the audio is there
  }

  // A short square tone with soft edges; never more than one at a time.
  function tone() {
    var t = audio.currentTime;
    if (t < beepUntil) return;
    var osc = audio.createOscillator(), gain = audio.createGain();
    osc.type = 'square';
    osc.frequency.value = 880;
    gain.gain.setValueAtTime(0, t);
    gain.gain.linearRampToValueAtTime(0.1, t + 0.005);
    gain.gain.setValueAtTime(0.1, t + 0.115);
    gain.gain.linearRampToValueAtTime(0, t + 0.12);
    osc.connect(gain);
    gain.connect(audio.destination);
    osc.start(t);
    osc.stop(t + 0.12);
    beepUntil = t + 0.12;
  }

  // ---- files --------------------------------------------------------------

  // The files of ROOT live in memory and, each one whole, in the browser's
  // localStorage, written as the program closes or renames them. That write
  // is synchronous, so a storage that refuses it (full) fails the program's
  // own write with "no space left", and the program reports it as a full disk.
  function storeName(path) {
    if (typeof path !== 'string') return null;
    path = PATH_FS.resolve(path);  // the C library passes names as the program gave them
    if (path.indexOf(ROOT + '/') !== 0) return null;
    var name = path.slice(ROOT.length + 1);
    // The save's temporary file only counts once it is renamed into place.
    return name && !/(^|\/)\.volirex-[^/]*\.tmp$/.test(name) ? name : null;
  }

  function encode(bytes) {
    var s = '';
    for (var k = 0; k < bytes.length; k += 8192) s += String.fromCharCode.apply(null, bytes.subarray(k, k + 8192));
    return btoa(s);
  }

  function decode(text) {
    var s = atob(text), out = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
    return out;
  }

  function keep(name, bytes) {
    if (storageLost) return;
    try {
      localStorage.setItem(STORE + name, encode(bytes));
    } catch (e) {
      throw new FS.ErrnoError(ENOSPC);
    }
  }

  function forget(name) {
    if (!storageLost) localStorage.removeItem(STORE + name);
  }

  function hookFiles() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      var name = storeName(stream.path);
      var written = name && (stream.flags & 3) !== 0 && FS.isFile(stream.node.mode);
      close(stream);
      if (written) keep(name, FS.readFile(ROOT + '/' + name));
    };
    // Into the store first: a refused write leaves the old file in both places.
    FS.rename = function (from, to) {
      var name = storeName(to);
      if (name && FS.isFile(FS.stat(from).mode)) keep(name, FS.readFile(from));
      rename(from, to);
      var old = storeName(from);
      if (old && old !== name) forget(old);
    };
    FS.unlink = function (path) {
      unlink(path);
      var name = storeName(path);
      if (name) forget(name);
    };
  }

  function loadStore() {
    for (var i = 0; i < localStorage.length; i++) {
      var key = localStorage.key(i);
      if (key.indexOf(STORE) !== 0) continue;
      var name = key.slice(STORE.length);
      var dir = name.lastIndexOf('/');
      // One entry the page cannot take (written by something else on the
      // same site) is named and left out; the others still load.
      try {
        if (dir > 0) FS.mkdirTree(ROOT + '/' + name.slice(0, dir));
        FS.writeFile(ROOT + '/' + name, decode(localStorage.getItem(key)), { canOwn: true });
      } catch (e) {
        say(t('Fichier du navigateur illisible, laissé de côté : %s', name));
      }
    }
  }

  // Earlier versions kept the files in IndexedDB, under the folder's own
  // name: brought over once, never over a file of the store.
  // Opening the store costs a first visit a tenth of a second: where the
  // browser lists its databases, a store never made is not opened. The list
  // is asked for while the page waits for its files.
  var storesListed = null;

  function listStores() {
    try {
      if (!localStorage.getItem('volirex/moved') && typeof indexedDB !== 'undefined' &&
          typeof indexedDB.databases === 'function') storesListed = indexedDB.databases();
    } catch (e) { /* no storage: nothing to bring */ }
  }

  function bringOldFiles(done) {
    if (localStorage.getItem('volirex/moved') || typeof indexedDB === 'undefined') return done();
    if (!storesListed) return bringFromStore(done);
    storesListed.then(function (stores) {
      if (stores.some(function (s) { return s.name === ROOT; })) bringFromStore(done);
      else done();
    }, function () { bringFromStore(done); });
  }

  function bringFromStore(done) {
    try {
      FS.mount(IDBFS, {}, ROOT);
    } catch (e) {
      return done();
    }
    FS.syncfs(true, function (err) {
      if (!err) {
        try {
          FS.readdir(ROOT).forEach(function (n) {
            var path = ROOT + '/' + n;
            if (n === '.' || n === '..' || !FS.isFile(FS.stat(path).mode)) return;
            if (localStorage.getItem(STORE + n) === null) localStorage.setItem(STORE + n, encode(FS.readFile(path)));
          });
          localStorage.setItem('volirex/moved', '1');
        } catch (e) { /* left where they are; tried again at the next load */ }
      }
      FS.unmount(ROOT);
      done();
    });
  }

  // One page at a time holds the files: a second tab says so and waits for
  // the first to close, then starts on the files as the first left them.
  function holdFiles(granted) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('volirex-files', { ifAvailable: true }, function (lock) {
        if (lock) {
          granted();
          return new Promise(function () {});  // held for the page's life
        }
        waitingForOtherTab();
        return navigator.locks.request('volirex-files', function () {
          granted();
          return new Promise(function () {});
        });
      });
      return;
    }
    // Without Web Locks: a beat in the storage every second, taken as alive
    // for 75 s (a browser slows a hidden tab's timers down to one a minute);
    // a tab that closes takes its beat away.
    var me = String(Math.random()), told = false;
    (function look() {
      var beat = null;
      try { beat = JSON.parse(localStorage.getItem('volirex/holder')); } catch (e) { /* none */ }
      if (beat && beat.id !== me && Date.now() - beat.at < 75000) {
        if (!told) waitingForOtherTab();
        told = true;
        setTimeout(look, 1000);
        return;
      }
      var tick = function () {
        try {
          localStorage.setItem('volirex/holder', JSON.stringify({ id: me, at: Date.now() }));
        } catch (e) { /* a full storage keeps the last beat */ }
      };
      tick();
      setInterval(tick, 1000);
      window.addEventListener('pagehide', function () { localStorage.removeItem('volirex/holder'); });
      granted();
    })();
  }

  function waitingForOtherTab() {
    storesListed = null;  // the other tab may change the stores meanwhile: opened to be sure
    loadingText(t('VOLIREX est ouvert dans un autre onglet ou une autre fenêtre : ses fichiers y sont en cours. ' +
                  'Cette page démarrera dès que l\'autre sera fermée.'));
    el('loading-bar').hidden = true;
  }

  function mountFiles() {
    FS.mkdir(ROOT);
    FS.chdir(ROOT);
    addRunDependency('volirex-files');
    try {
      localStorage.getItem(STORE);
    } catch (e) {
      storageLost = true;
    }
    if (!storageLost) listStores();
    var ready = function () {
      holder = true;
      el('loading-bar').hidden = false;
      loadingText(t('Chargement de VOLIREX…'));
      if (storageLost) {
        say(t('Stockage du navigateur indisponible : les fichiers ne resteront pas après la session.'));
        hookFiles();
        filesKept = true;
        removeRunDependency('volirex-files');
        return;
      }
      bringOldFiles(function () {
        loadStore();
        hookFiles();
        filesKept = true;
        removeRunDependency('volirex-files');
        listFiles();
      });
    };
    if (storageLost) ready();
    else holdFiles(ready);
    // A phone may clear a page's storage when it runs short, unless asked not to.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (yes) { persisted = yes; }, function () { persisted = false; });
    }
  }

  // After every write or removal of the program.
  function filesChanged() {
    listFiles();
  }

  function dataFiles() {
    var names = [];
    try {
      FS.readdir(ROOT).forEach(function (n) {
        if (/\.vlx$/i.test(n) && FS.isFile(FS.stat(ROOT + '/' + n).mode)) names.push(n);
      });
    } catch (e) { /* no storage yet */ }
    return names.sort();
  }

  function listFiles() {
    var select = el('files');
    if (!select) return;
    var chosen = select.value;
    select.textContent = '';
    dataFiles().forEach(function (n) {
      var o = document.createElement('option');
      o.value = o.textContent = n;
      select.appendChild(o);
    });
    if (chosen) select.value = chosen;
    el('export').disabled = select.options.length === 0;
  }

  function offer(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  }

  function exportFile() {
    var name = el('files').value;
    if (!name) return;
    offer(new Blob([FS.readFile(ROOT + '/' + name)], { type: 'application/octet-stream' }), name);
  }

  // A name the programs can type: up to eight letters, digits, "_" or "-",
  // then .VLX (a browser's "AILE (1).VLX" comes in as AILE1.VLX).
  function importName(original) {
    var base = original.replace(/\.[^.]*$/, '').replace(/[^A-Za-z0-9_-]/g, '').slice(0, 8);
    return base ? base.toUpperCase() + '.VLX' : null;
  }

  // A data file of the programs with the name it now has written into it, as
  // a save would: the recovery names it and its next save goes there. Null
  // for a file of another kind.
  function renamedData(bytes, name) {
    if (bytes.length < 134 || String.fromCharCode.apply(null, bytes.subarray(0, 7)) !== 'VOLIREX') return null;
    var n = new DataView(bytes.buffer, bytes.byteOffset, bytes.length).getFloat32(43, true);
    // At least one speed: a file without any is no wing.
    if (!(n >= 1 && n <= 8000 && n === Math.floor(n)) || bytes.length !== 134 + 8 * n) return null;
    var out = new Uint8Array(bytes);
    for (var i = 0; i < 30; i++) out[104 + 8 * n + i] = i < name.length ? name.charCodeAt(i) : 32;
    return out;
  }

  // An import goes into the files this tab keeps: not before it holds them
  // (another tab may, or they are still being loaded) and the programs run.
  function importable() {
    if (filesKept && started) return true;
    say(t('Les fichiers ne sont pas encore prêts dans cet onglet : importer une fois VOLIREX démarré.'));
    return false;
  }

  function importFile(file) {
    if (!importable()) return;
    var name = importName(file.name);
    if (!name) {
      say(t('Nom de fichier inutilisable : %s', file.name));
      return;
    }
    if (file.size > MAX_IMPORT) {
      say(t('%s est trop grand pour un fichier de données.', file.name));
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var bytes = renamedData(new Uint8Array(buffer), name);
      if (!bytes) {
        say(t('%s n\'est pas un fichier de données VOLIREX (.VLX).', file.name));
        return;
      }
      var taken = dataFiles().some(function (n) { return n.toUpperCase() === name; });
      if (taken && !window.confirm(t('%s existe déjà. Le remplacer ?', name))) return;
      // Written beside and renamed into place, as the programs save: a
      // storage that refuses it leaves the file it would replace whole.
      var temp = ROOT + '/.volirex-import.tmp';
      FS.writeFile(temp, bytes);
      try {
        FS.rename(temp, ROOT + '/' + name);
      } catch (e) {
        FS.unlink(temp);
        say(t('Stockage du navigateur plein : %s n\'a pas été importé.', file.name));
        return;
      }
      // An existing file under another case is replaced, not doubled.
      dataFiles().forEach(function (n) { if (n.toUpperCase() === name && n !== name) FS.unlink(ROOT + '/' + n); });
      filesChanged();
      say(t('%s importé sous le nom %s.', file.name, name));
    }, function () {
      say(t('Lecture de %s impossible.', file.name));
    });
  }

  // Flight logs of one wing: fitted by the program's own code, the wing saved
  // as a data file named after the first log, the analysis shown below.
  var LOGS = '/volirex-igc', WING = '/volirex-igc-wing';
  var MAX_LOG = 32 * 1024 * 1024;          // as the program reads a log

  // A call into the program's code with texts, while the program waits for
  // a key: ccall would wait for the key too (its answer would be a promise).
  function callWithTexts(fn, texts) {
    var top = stackSave();
    try {
      var pointers = texts.map(function (t) {
        var size = lengthBytesUTF8(t) + 1, p = stackAlloc(size);
        stringToUTF8(t, p, size);
        return p;
      });
      return UTF8ToString(fn.apply(null, pointers));
    } finally {
      stackRestore(top);
    }
  }

  function importLogs(list) {
    if (!importable()) return;
    var files = Array.prototype.slice.call(list);
    var name = importName(files[0].name);
    if (!name) {
      say(t('Nom de fichier inutilisable : %s', files[0].name));
      return;
    }
    var big = files.filter(function (f) { return f.size > MAX_LOG; })[0];
    if (big) {
      say(t('%s est trop grand pour un vol.', big.name));
      return;
    }
    Promise.all(files.map(function (f) { return f.arrayBuffer(); })).then(function (buffers) {
      var taken = dataFiles().some(function (n) { return n.toUpperCase() === name; });
      if (taken && !window.confirm(t('%s existe déjà. Le remplacer ?', name))) return;
      [LOGS, WING].forEach(function (dir) {
        try { FS.mkdir(dir); } catch (e) { /* there already */ }
        FS.readdir(dir).forEach(function (n) { if (n !== '.' && n !== '..') FS.unlink(dir + '/' + n); });
      });
      buffers.forEach(function (b, k) {
        // Each log keeps its name for the analysis; two of one name stay two.
        var safe = files[k].name.replace(/[\/\\\x00-\x1f]/g, '_');
        if (FS.analyzePath(LOGS + '/' + safe).exists) safe = k + '-' + safe;
        FS.writeFile(LOGS + '/' + safe, new Uint8Array(b));
      });
      // The wing is written in a folder of its own, and only a wing: a refusal
      // leaves the data files as they were.
      var made = WING + '/' + name;
      var text = callWithTexts(Module['_volirex_web_import_igc'], [LOGS, made]);
      var shown = el('igc-analysis');
      shown.textContent = text;
      shown.hidden = false;
      if (FS.analyzePath(made).exists) {
        // Copied, not moved: the data files are a file system of their own.
        // Written beside and renamed into place, as a .VLX import is.
        var temp = ROOT + '/.volirex-import.tmp';
        FS.writeFile(temp, FS.readFile(made));
        FS.unlink(made);
        try {
          FS.rename(temp, ROOT + '/' + name);
        } catch (e) {
          FS.unlink(temp);
          say(t('Stockage du navigateur plein : %s n\'a pas été importé.', name));
          return;
        }
        dataFiles().forEach(function (n) { if (n.toUpperCase() === name && n !== name) FS.unlink(ROOT + '/' + n); });
        filesChanged();
        say(files.length === 1 ? t('%s importé sous le nom %s.', files[0].name, name)
                               : t('%s vols importés sous le nom %s.', files.length, name));
      } else {
        say(t('Import impossible : %s', t(text)));
      }
    }, function () {
      say(t('Lecture des vols impossible.'));
    });
  }

  // ---- print-screen -------------------------------------------------------

  // The same picture the other displays save: black ink on white paper, 640 x 480.
  function downloadPicture(picturePtr, name) {
    var c = document.createElement('canvas');
    c.width = W;
    c.height = PH;
    var cx = c.getContext('2d');
    var img = cx.createImageData(W, PH);
    var picture = HEAPU8.subarray(picturePtr, picturePtr + W * PH), data = img.data;
    for (var i = 0, j = 0; i < W * PH; i++, j += 4) {
      data[j] = data[j + 1] = data[j + 2] = picture[i];
      data[j + 3] = 255;
    }
    cx.putImageData(img, 0, 0);
    c.toBlob(function (blob) {
      if (blob) offer(blob, name);
      else say(t('Image impossible à enregistrer.'));
    }, 'image/png');
  }

  // A file the program wrote beside the picture (the ring at true size), from
  // the page's memory to the downloads.
  function downloadFile(path, name) {
    var type = /\.svg$/i.test(name) ? 'image/svg+xml' : /\.pdf$/i.test(name) ? 'application/pdf'
                                                                                : 'application/octet-stream';
    offer(new Blob([FS.readFile(path)], { type: type }), name);
    if (/^volirex-ring-/.test(name)) {
      say(t('%s : l\'anneau en taille réelle sur %s. Imprimer à 100 %, sans « ajuster à la page », puis vérifier la règle.',
            name, letterPaper() ? 'Letter' : 'A4'));
    } else if (/^volirex-card-/.test(name)) {
      say(t('%s : la carte de vol sur %s. Imprimer à 100 %, sans « ajuster à la page », puis vérifier la règle.',
            name, letterPaper() ? 'Letter' : 'A4'));
    }
  }

  // The ring's paper: the pilot's choice, else Letter where the browser's
  // language names a country that uses it.
  var LETTER = /-(US|CA|MX|PH|CL|CO|VE|CR|GT|PA|DO|PR|SV|NI|BZ)$/i;

  function defaultPaper() {
    var langs = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    return LETTER.test(langs[0] || '') ? 'letter' : 'a4';
  }

  function letterPaper() { return el('paper').value === 'letter'; }

  // The pilot's language, units, air and drift as kept in the browser ('' for
  // the programs' own: French, imperial, sea-level air, the drift from the lift).
  var CHOICES = { lang: ['en'], units: ['metric'], air: ['isa'], drift: ['climb'] };

  function chosen(id) {
    var v = null;
    try { v = localStorage.getItem('volirex/' + id); } catch (e) { /* none kept */ }
    return CHOICES[id].indexOf(v) >= 0 ? v : '';
  }

  // The standard air's figures, as the programs bound them: the takeoff's
  // elevation in the altitude unit chosen, the day's offset from the standard
  // temperature in °C (metric) or °F (imperial).
  var AIR_FIGURES = { elevation: ['VOLIREX_ELEVATION', 30000], 'isa-offset': ['VOLIREX_ISA_OFFSET', 108] };

  function airFigure(text, name) {
    return typeof text === 'string' && /^[+-]?[0-9]+([.][0-9]+)?$/.test(text) &&
           Math.abs(Number(text)) <= AIR_FIGURES[name][1];
  }

  function keptFigure(name) {
    var v = null;
    try { v = localStorage.getItem('volirex/' + name); } catch (e) { /* none kept */ }
    return airFigure(v, name) ? v : null;
  }

  // What has no room in the bar, the address chooses and the browser keeps as
  // it keeps the choosers': the drift of a climb, "?drift=climb" (from the
  // net climb) or "?drift=lift" (the programs' own), and the air,
  // "?air=isa" (the standard atmosphere) or "?air=sea" (the programs' own),
  // with "?elevation=1800" and "?isa-offset=+10" (an empty value forgets
  // one; a figure the programs would refuse is said and left out).
  function fromAddress() {
    var query = null;
    try { query = new URLSearchParams(location.search); } catch (e) { return; }
    var keep = function (name, value) {
      try {
        if (value) localStorage.setItem('volirex/' + name, value);
        else localStorage.removeItem('volirex/' + name);
      } catch (e) { /* kept for this visit only: none */ }
    };
    var drift = query.get('drift');
    if (drift === 'climb' || drift === 'lift') keep('drift', drift === 'climb' ? 'climb' : '');
    var air = query.get('air');
    if (air === 'isa' || air === 'sea') keep('air', air === 'isa' ? 'isa' : '');
    Object.keys(AIR_FIGURES).forEach(function (name) {
      var asked = query.get(name);
      if (asked === null) return;
      if (asked === '' || airFigure(asked, name)) keep(name, asked);
      else say(t('%s=%s : nombre hors des bornes, laissé de côté (au plus %s).', name, asked, AIR_FIGURES[name][1]));
    });
  }

  // Before the programs start: what they read as VOLIREX_LANG, VOLIREX_UNITS,
  // VOLIREX_AIR (with the standard air's figures) and VOLIREX_DRIFT.
  function presentation() {
    fromAddress();
    if (chosen('lang')) ENV.VOLIREX_LANG = chosen('lang');
    if (chosen('units')) ENV.VOLIREX_UNITS = chosen('units');
    if (chosen('air')) {
      ENV.VOLIREX_AIR = chosen('air');
      Object.keys(AIR_FIGURES).forEach(function (name) {
        if (keptFigure(name) !== null) ENV[AIR_FIGURES[name][0]] = keptFigure(name);
      });
    }
    if (chosen('drift')) ENV.VOLIREX_DRIFT = chosen('drift');
  }

  // ---- loading ------------------------------------------------------------

  var NO_WASM = t('Ce navigateur ne connaît pas WebAssembly : VOLIREX ne peut pas y fonctionner.');

  function loadingText(text) { el('loading-text').textContent = text; }

  function loaded() {
    started = true;
    el('loading').hidden = true;
  }

  // A file that could not be had, in the page's words (not a session end).
  function loadFailed(text) {
    failed = true;
    loadingText(text);
    el('loading-bar').hidden = true;
    el('loading').hidden = false;
    el('loading').classList.add('failed');
  }

  // The program itself, fetched with a sign of progress and a plain message
  // for each way it can fail.
  function instantiate(imports, done) {
    if (typeof WebAssembly !== 'object') {
      loadFailed(NO_WASM);
      return {};
    }
    var file = 'volirex.wasm';
    var bar = el('loading-bar');
    var broken = function () {
      throw new Error(t('%s : fichier abîmé ou d\'une autre version ; recharger la page.', file));
    };
    // Fetched and compiled since the page's head, where the browser can.
    var early = window.volirexProgram || null;
    (early ? early.response : fetch(file, { credentials: 'same-origin' })).then(function (response) {
      if (!response.ok) throw new Error(t('%s : le serveur répond %s', file, response.status + ' ' + response.statusText));
      // The size the build wrote into the page; a response's own length
      // only when it is not compressed.
      var total = Number(bar.getAttribute('data-bytes')) ||
                  (response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length'))) || 0;
      if (total) bar.max = total;
      var got = 0;
      var count = function (chunk) {
        got += chunk.length;
        if (total) bar.value = Math.min(got, total);
      };
      if (early && response.body) {
        early.counted = function (got) { if (total) bar.value = Math.min(got, total); };
        early.counted(early.got);
        return early.module.then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) {
            return { instance: instance, module: module };
          });
        }).catch(broken);
      }
      // Compiled while it arrives, the bytes counted on their way through.
      if (response.body && typeof WebAssembly.instantiateStreaming === 'function' &&
          typeof TransformStream === 'function') {
        var counted = response.body.pipeThrough(new TransformStream({
          transform: function (chunk, out) { count(chunk); out.enqueue(chunk); } }));
        return WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports).catch(broken);
      }
      if (!response.body) return response.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); }, broken);
      var reader = response.body.getReader(), parts = [];
      return (function next() {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(got);
            for (var i = 0, at = 0; i < parts.length; at += parts[i].length, i++) all.set(parts[i], at);
            return WebAssembly.instantiate(all.buffer, imports).catch(broken);
          }
          parts.push(r.value);
          count(r.value);
          return next();
        });
      })();
    }, function () {
      throw new Error(t('%s : chargement impossible (réseau coupé ?)', file));
    }).then(function (r) {
      done(r.instance, r.module);
    }).catch(function (e) {
      loadFailed(t('VOLIREX n\'a pas pu démarrer. %s', e.message));
    });
    return {};
  }

  // ---- offline copy -------------------------------------------------------

  // The service worker keeps every file of the page; a newer version waits
  // until the pilot chooses to load it, never mixed with the running one.
  function offline() {
    if (!('serviceWorker' in navigator)) return;
    var reloading = false;
    // Only the tab where the pilot asked reloads: another may hold changes
    // not yet saved, and takes the new version at its own next start.
    var asked = false;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!asked) {
        if (newer) {
          el('update').hidden = true;
          say(t('Une nouvelle version de VOLIREX est en place : elle vaut au prochain démarrage de cet onglet.'));
        }
        return;
      }
      if (reloading) return;
      reloading = true;
      location.reload();
    });
    var newer = null;
    var offer = function (worker) {
      newer = worker;
      el('update').hidden = false;
    };
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      if (reg.waiting && navigator.serviceWorker.controller) offer(reg.waiting);
      reg.addEventListener('updatefound', function () {
        var w = reg.installing;
        w.addEventListener('statechange', function () {
          if (w.state === 'installed' && navigator.serviceWorker.controller) offer(w);
        });
      });
    }, function () { /* served without a worker: online only */ });
    el('update-now').addEventListener('click', function () {
      if (!newer) return;
      asked = true;
      newer.postMessage('take-over');
    });
  }

  // ---- the run ------------------------------------------------------------

  function programStarted(name) {
    program = name;
  }

  function sessionEnded(status) {
    ended = status;
    wake = null;
    keys = [];
    if (!started && status !== 0) {
      if (failed) return;  // what failed is said already
      loadFailed(typeof WebAssembly !== 'object' ? NO_WASM : t('VOLIREX n\'a pas pu démarrer (erreur au lancement du programme).'));
      return;
    }
    el('ended-text').textContent = status === 0 ? t('Session terminée.') : t('Session terminée sur une erreur.');
    el('ended').hidden = false;
    el('restart').focus();
  }

  // 640 x 200 one bit per pixel, most significant first, as base64.
  function packed(bits, width, height) {
    var out = new Uint8Array(width * height / 8);
    for (var i = 0; i < width * height; i++) if (bits(i)) out[i >> 3] |= 0x80 >> (i & 7);
    return encode(out);
  }

  // For the page's tests: the framebuffer and what the canvas shows, the waits.
  var test = {
    state: function () {
      var shown = ctx.getImageData(0, 0, W, PH).data;
      return {
        waits: waits, waiting: wake !== null, program: program, ended: ended, beeps: beeps,
        firstWaitAt: firstWaitAt, holder: holder, persisted: persisted,
        started: started, failed: failed,
        frame: packed(function (i) { return frame[i] !== 0; }, W, H),
        canvas: packed(function (i) {
          var j = i * 4;
          return shown[j] === INK[0] && shown[j + 1] === INK[1] && shown[j + 2] === INK[2];
        }, W, PH),
        rows: rows.slice(), latencies: latencies.slice(), files: dataFiles(),
      };
    },
    // A file of the browser's storage as base64, or null.
    file: function (name) {
      try {
        return encode(FS.readFile(ROOT + '/' + name));
      } catch (e) {
        return null;
      }
    },
  };

  function start() {
    canvas = el('screen');
    ctx = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
    ctx.fillStyle = 'rgb(' + PAPER.join(',') + ')';
    ctx.fillRect(0, 0, W, PH);
    buildPad();
    var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    showPad(!!touch);
    fit();
    window.addEventListener('resize', fit);
    // The box also changes when a line of the page comes or goes (a message, the update).
    if (window.ResizeObserver) new ResizeObserver(fit).observe(el('screen-box'));
    window.addEventListener('keydown', onKey);
    canvas.addEventListener('click', onTap);
    var paper = el('paper');
    // A browser that refuses the storage throws at the first look: the page
    // goes on without it (mountFiles says so).
    var keptPaper = null;
    try { keptPaper = localStorage.getItem('volirex/paper'); } catch (e) { /* none kept */ }
    paper.value = keptPaper || defaultPaper();
    paper.addEventListener('change', function () {
      try { localStorage.setItem('volirex/paper', paper.value); } catch (e) { /* kept for this visit */ }
    });
    // The language, the units, the air and the drift are the programs'
    // start-up choice: kept here, they take effect at the next start, never in
    // the middle of a session (its screens and fields stay as they began).
    ['lang', 'units'].forEach(function (id) {
      var choice = el(id);
      choice.value = chosen(id);
      choice.addEventListener('change', function () {
        try {
          if (choice.value) localStorage.setItem('volirex/' + id, choice.value);
          else localStorage.removeItem('volirex/' + id);
          say(t('Choix gardé : il vaut dès le prochain démarrage (après « q », ou en rechargeant la page).'));
        } catch (e) {
          say(t('Choix impossible à garder : le navigateur refuse de l\'enregistrer.'));
        }
      });
    });
    Array.prototype.forEach.call(document.querySelectorAll('#bar button[data-key]'), function (b) {
      b.addEventListener('mousedown', function (e) { e.preventDefault(); });
      b.addEventListener('click', function () { push(Number(b.dataset.key)); startAudio(); });
    });
    // A click keeps the focus on the screen; Tab still reaches every control.
    Array.prototype.forEach.call(document.querySelectorAll('#bar button'), function (b) {
      b.addEventListener('mousedown', function (e) { e.preventDefault(); });
    });
    el('keypad').addEventListener('click', function () { showPad(el('pad').hidden); });
    // On a narrow screen the bar is one button that opens it as a menu; a
    // control used closes it again.
    var bar = el('bar');
    var openBar = function (open) {
      bar.classList.toggle('open', open);
      el('menu').setAttribute('aria-expanded', open ? 'true' : 'false');
    };
    el('menu').addEventListener('click', function () { openBar(!bar.classList.contains('open')); });
    bar.addEventListener('click', function (e) {
      var b = e.target.closest('button');
      if (b && b.id !== 'menu' && b.id !== 'large') openBar(false);
    });
    bar.addEventListener('change', function () { openBar(false); });
    var large = function (on) {
      document.body.classList.toggle('large', on);
      el('large').setAttribute('aria-pressed', on ? 'true' : 'false');
      fit();
    };
    try { large(localStorage.getItem('volirex/large') === '1'); } catch (e) { /* none kept */ }
    el('large').addEventListener('click', function () {
      var on = !document.body.classList.contains('large');
      large(on);
      try {
        if (on) localStorage.setItem('volirex/large', '1');
        else localStorage.removeItem('volirex/large');
      } catch (e) { /* kept for this visit */ }
    });
    el('print').addEventListener('click', function () { push(PRINT_SCREEN); });
    // A file chosen with the mouse gives the keys back to the screen; with
    // the keyboard the focus stays for the next control.
    var pointed = false;
    el('files').addEventListener('pointerdown', function () { pointed = true; });
    el('files').addEventListener('change', function () {
      if (pointed) this.blur();
      pointed = false;
    });
    el('export').addEventListener('click', exportFile);
    el('import').addEventListener('click', function () { el('import-file').click(); });
    el('import-file').addEventListener('change', function () {
      var f = this.files && this.files[0];
      if (f) importFile(f);
      this.value = '';
    });
    el('import-igc').addEventListener('click', function () { el('import-igc-file').click(); });
    el('import-igc-file').addEventListener('change', function () {
      if (this.files && this.files.length) importLogs(this.files);
      this.value = '';
    });
    el('restart').addEventListener('click', function () { location.reload(); });
    el('screen-box').focus();
    offline();
    window.volirexTest = test;
  }

  return {
    start: start, waitKey: waitKey, show: show, beep: beep, mountFiles: mountFiles,
    filesChanged: filesChanged, downloadPicture: downloadPicture, downloadFile: downloadFile,
    programStarted: programStarted, sessionEnded: sessionEnded, instantiate: instantiate,
    letterPaper: letterPaper, presentation: presentation,
    // For the tools' pane (web/tools.js): the data files and their bytes.
    dataFiles: dataFiles, dataFile: function (name) { return FS.readFile(ROOT + '/' + name); },
  };
})();

// Added to what the build put there (the files built into the page).
(Module.preRun = Module.preRun || []).push(function () { volirexPage.presentation(); volirexPage.mountFiles(); });
Module.instantiateWasm = function (imports, done) { return volirexPage.instantiate(imports, done); };
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.error(text); };
Module.onAbort = function () { volirexPage.sessionEnded(1); };
volirexPage.start();
