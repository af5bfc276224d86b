// The page around the programs: the canvas, the keys, the beep, the files in
// the browser's storage, the downloads. The web backend calls in through
// web/library.js; everything here runs before the programs start.

var volirexPage = (function () {
  'use strict';

  var W = 640, H = 200, PH = 480;          // framebuffer and picture sizes
  var INK = [0xe8, 0xdc, 0xb8], PAPER = [0x14, 0x14, 0x14];  // as the window shows them
  var ROOT = '/volirex';                   // the current directory: the browser's storage
  var PRINT_SCREEN = -2;                   // the key queue's mark for the print-screen service
  var CHARACTER = 0x200000;                // CHARACTER + a Unicode character
  var MAX_IMPORT = 65536;                  // a data file is a few hundred bytes

  var keys = [];          // keys typed before the program waits for them
  var wake = null;        // the program's key wait, while it sleeps
  var waits = 0, beeps = 0, syncs = 0;
  var firstWaitAt = null; // time from the page's start to the first screen (the title)
  var program = '';
  var ended = null;
  var syncing = false, syncAgain = false, storageLost = false;
  var audio = null, beepUntil = 0;
  var frame = new Uint8Array(W * H);
  var canvas = null, ctx = null, image = null;

  function el(id) { return document.getElementById(id); }

  function say(text) { var s = el('status'); if (s) s.textContent = text; }

  // ---- keys ---------------------------------------------------------------

  function push(code) {
    if (ended !== null) return;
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
    if (keys.length) wakeUp(keys.shift());
    else wake = wakeUp;
  }

  var IGNORED = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
                 'ScrollLock', 'Dead', 'Unidentified', 'Process', 'Compose', 'Fn', 'FnLock',
                 'Hyper', 'Super', 'Symbol', 'SymbolLock'];
  // Left to the browser: reload, full screen, its tools.
  var BROWSER_KEYS = ['F5', 'F11', 'F12'];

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
    }
    switch (k) {
      case 'Enter': return 13;
      case 'Escape': return 27;
      case 'Backspace': return 8;
      case 'Tab': return 9;
    }
    if (e.ctrlKey !== e.altKey) return 0;
    var cp = k.codePointAt(0);
    if (k.length === String.fromCodePoint(cp).length) return CHARACTER + cp;
    return 0;  // a key without a character: the program beeps at it
  }

  function onKey(e) {
    if (ended !== null) return;  // the page's own keys again: Enter restarts
    var code = keyOf(e);
    if (code === null) return;
    e.preventDefault();
    startAudio();
    if (code === PRINT_SCREEN && e.repeat) return;
    push(code);
  }

  // ---- screen -------------------------------------------------------------

  function fit() {
    var box = el('screen-box');
    if (!box || !canvas) return;
    var w = box.clientWidth, h = box.clientHeight;
    if (w * 3 > h * 4) w = Math.floor(h * 4 / 3);
    else h = Math.floor(w * 3 / 4);
    canvas.style.width = w + 'px';
    canvas.style.height = Math.floor(w * 3 / 4) + 'px';
  }

  function show(picturePtr, framebufferPtr) {
    var picture = HEAPU8.subarray(picturePtr, picturePtr + W * PH);
    var d = image.data;
    for (var i = 0, j = 0; i < W * PH; i++, j += 4) {
      var paper = picture[i];
      for (var c = 0; c < 3; c++)
        d[j + c] = ((INK[c] * (255 - paper) + PAPER[c] * paper + 127) / 255) | 0;
      d[j + 3] = 255;
    }
    ctx.putImageData(image, 0, 0);
    frame.set(HEAPU8.subarray(framebufferPtr, framebufferPtr + W * H));
  }

  // ---- sound --------------------------------------------------------------

  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    var AC = window.AudioContext || window.webkitAudioContext;
    if (AC) audio = new AC();
  }

  // A short square tone with soft edges; never more than one at a time.
  function beep() {
    beeps++;
    if (!audio) return;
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

  function mountFiles() {
    FS.mkdir(ROOT);
    FS.mount(IDBFS, {}, ROOT);
    FS.chdir(ROOT);
    addRunDependency('volirex-files');
    FS.syncfs(true, function (err) {
      if (err) {
        storageLost = true;
        say('Stockage du navigateur indisponible : les fichiers ne resteront pas après la session.');
      }
      removeRunDependency('volirex-files');
      listFiles();
    });
  }

  // After every write: the browser's storage takes the files as they are now.
  function filesChanged() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && !storageLost) say('Enregistrement dans le stockage du navigateur impossible.');
      if (syncAgain) {
        syncAgain = false;
        filesChanged();
        return;
      }
      syncs++;
      listFiles();
    });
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

  function importFile(file) {
    var name = importName(file.name);
    if (!name) {
      say('Nom de fichier inutilisable : ' + file.name);
      return;
    }
    if (file.size > MAX_IMPORT) {
      say(file.name + ' est trop grand pour un fichier de données.');
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var path = ROOT + '/' + name;
      var taken = dataFiles().some(function (n) { return n.toUpperCase() === name; });
      if (taken && !window.confirm(name + ' existe déjà. Le remplacer ?')) return;
      // An existing file under another case is replaced, not doubled.
      dataFiles().forEach(function (n) { if (n.toUpperCase() === name && n !== name) FS.unlink(ROOT + '/' + n); });
      FS.writeFile(path, new Uint8Array(buffer));
      filesChanged();
      say(file.name + ' importé sous le nom ' + name + '.');
    }, function () {
      say('Lecture de ' + file.name + ' impossible.');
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
    var files = Array.prototype.slice.call(list);
    var name = importName(files[0].name);
    if (!name) {
      say('Nom de fichier inutilisable : ' + files[0].name);
      return;
    }
    var big = files.filter(function (f) { return f.size > MAX_LOG; })[0];
    if (big) {
      say(big.name + ' est trop grand pour un vol.');
      return;
    }
    Promise.all(files.map(function (f) { return f.arrayBuffer(); })).then(function (buffers) {
      var taken = dataFiles().some(function (n) { return n.toUpperCase() === name; });
      if (taken && !window.confirm(name + ' existe déjà. Le remplacer ?')) return;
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
        dataFiles().forEach(function (n) { if (n.toUpperCase() === name) FS.unlink(ROOT + '/' + n); });
        // Copied, not moved: the data files are a file system of their own.
        FS.writeFile(ROOT + '/' + name, FS.readFile(made));
        FS.unlink(made);
        filesChanged();
        say(files.length === 1 ? files[0].name + ' importé sous le nom ' + name + '.'
                               : files.length + ' vols importés sous le nom ' + name + '.');
      } else {
        say('Import impossible : ' + text);
      }
    }, function () {
      say('Lecture des vols impossible.');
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
    var picture = HEAPU8.subarray(picturePtr, picturePtr + W * PH);
    for (var i = 0, j = 0; i < W * PH; i++, j += 4) {
      img.data[j] = img.data[j + 1] = img.data[j + 2] = picture[i];
      img.data[j + 3] = 255;
    }
    cx.putImageData(img, 0, 0);
    c.toBlob(function (blob) {
      if (blob) offer(blob, name);
      else say('Image impossible à enregistrer.');
    }, 'image/png');
  }

  // A file the program wrote beside the picture (the ring at true size), from
  // the page's memory to the downloads.
  function downloadFile(path, name) {
    var type = /\.svg$/i.test(name) ? 'image/svg+xml' : /\.pdf$/i.test(name) ? 'application/pdf'
                                                                                : 'application/octet-stream';
    offer(new Blob([FS.readFile(path)], { type: type }), name);
  }

  // ---- the run ------------------------------------------------------------

  function programStarted(name) {
    program = name;
  }

  function sessionEnded(status) {
    ended = status;
    wake = null;
    keys = [];
    el('ended-text').textContent = status === 0 ? 'Session terminée.' : 'Session terminée sur une erreur.';
    el('ended').hidden = false;
    el('restart').focus();
  }

  // 640 x 200 one bit per pixel, most significant first, as base64.
  function packed(bits, width, height) {
    var out = new Uint8Array(width * height / 8);
    for (var i = 0; i < width * height; i++) if (bits(i)) out[i >> 3] |= 0x80 >> (i & 7);
    var s = '';
    for (var k = 0; k < out.length; k += 8192) s += String.fromCharCode.apply(null, out.subarray(k, k + 8192));
    return btoa(s);
  }

  // For the page's tests: the framebuffer and what the canvas shows, the waits.
  var test = {
    state: function () {
      var shown = ctx.getImageData(0, 0, W, PH).data;
      return {
        waits: waits, waiting: wake !== null, program: program, ended: ended, beeps: beeps,
        syncs: syncs, syncing: syncing, firstWaitAt: firstWaitAt,
        frame: packed(function (i) { return frame[i] !== 0; }, W, H),
        canvas: packed(function (i) {
          var j = i * 4;
          return shown[j] === INK[0] && shown[j + 1] === INK[1] && shown[j + 2] === INK[2];
        }, W, PH),
        files: dataFiles(),
      };
    },
    // A file of the browser's storage as base64, or null.
    file: function (name) {
      try {
        var bytes = FS.readFile(ROOT + '/' + name);
        var s = '';
        for (var i = 0; i < bytes.length; i++) s += String.fromCharCode(bytes[i]);
        return btoa(s);
      } catch (e) {
        return null;
      }
    },
  };

  function start() {
    canvas = el('screen');
    ctx = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
    image = ctx.createImageData(W, PH);
    ctx.fillStyle = 'rgb(' + PAPER.join(',') + ')';
    ctx.fillRect(0, 0, W, PH);
    fit();
    window.addEventListener('resize', fit);
    window.addEventListener('keydown', onKey);
    Array.prototype.forEach.call(document.querySelectorAll('button[data-key]'), function (b) {
      b.addEventListener('mousedown', function (e) { e.preventDefault(); });
      b.addEventListener('click', function () { startAudio(); push(Number(b.dataset.key)); });
    });
    // The buttons never keep the focus: the keys are the program's.
    ['print', 'import', 'import-igc', 'export'].forEach(function (id) {
      el(id).addEventListener('mousedown', function (e) { e.preventDefault(); });
    });
    el('files').addEventListener('change', function () { this.blur(); });
    el('print').addEventListener('click', function () { push(PRINT_SCREEN); });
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
    // Leaving while the storage is still being written would lose the last save.
    window.addEventListener('beforeunload', function (e) {
      if (syncing) {
        e.preventDefault();
        e.returnValue = '';
      }
    });
    window.volirexTest = test;
  }

  return {
    start: start, waitKey: waitKey, show: show, beep: beep, mountFiles: mountFiles,
    filesChanged: filesChanged, downloadPicture: downloadPicture, downloadFile: downloadFile,
    programStarted: programStarted, sessionEnded: sessionEnded,
  };
})();

// Added to what the build put there (the files built into the page).
(Module.preRun = Module.preRun || []).push(function () { volirexPage.mountFiles(); });
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.error(text); };
Module.onAbort = function () { volirexPage.sessionEnded(1); };
volirexPage.start();
