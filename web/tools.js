// The tools' pane: a task (an .xctsk, a plain list or a pasted QR text)
// planned leg by leg with its card, and flight logs set beside the optimum
// with their barograph, as volirex-calc and volirex-flight give them. The
// computations are a module of their own (volirex-tools.js and .wasm),
// loaded the first time the pane asks for it; each is a plain call that
// returns text and SVG.

var volirexToolsPane = (function () {
  'use strict';

  var LARGEST_TASK = 1 << 20, LARGEST_LOG = 32 << 20;  // as the tools read them
  var t = typeof volirexWords === 'object' ? volirexWords.t : function (f) {
    var a = arguments, i = 1;
    return f.replace(/%s/g, function () { return String(a[i++]); });
  };

  function el(id) { return document.getElementById(id); }
  function say(text) { el('tools-status').textContent = text; }

  // ---- the module ---------------------------------------------------------

  var module = null;  // a promise of it, once asked for

  function load() {
    if (module) return module;
    say(t('Chargement des outils…'));
    module = new Promise(function (resolve, reject) {
      var failed = function () { reject(new Error(t('%s : chargement impossible (réseau coupé ?)', 'volirex-tools.js'))); };
      var s = document.createElement('script');
      s.src = 'volirex-tools.js';
      s.onerror = failed;
      s.onload = function () {
        if (typeof volirexTools !== 'function') return failed();
        volirexTools({ print: function (x) { console.log(x); }, printErr: function (x) { console.error(x); } })
          .then(function (m) { say(''); resolve(m); }, failed);
      };
      document.head.appendChild(s);
    });
    // Tried again at the next use: the link may be back.
    module.catch(function () { module = null; });
    return module;
  }

  // A call with texts and byte arrays put into the module's memory first,
  // freed after; its status and what it gave.
  function call(m, fn, args) {
    var taken = [];
    var put = function (a) {
      if (typeof a === 'number') return a;
      var bytes = typeof a === 'string' ? new TextEncoder().encode(a) : a;
      var p = m._malloc(bytes.length + 1);
      taken.push(p);
      m.HEAPU8.set(bytes, p);
      m.HEAPU8[p + bytes.length] = 0;
      return p;
    };
    try {
      var flat = [];
      args.forEach(function (a) {
        flat.push(put(a));
        if (a instanceof Uint8Array) flat.push(a.length);  // bytes go with their length
      });
      var status = m['_volirex_tools_' + fn].apply(null, flat);
      return {
        status: status, text: m.UTF8ToString(m._volirex_tools_text()),
        notes: m.UTF8ToString(m._volirex_tools_notes()), picture: m.UTF8ToString(m._volirex_tools_picture()),
      };
    } finally {
      taken.forEach(function (p) { m._free(p); });
    }
  }

  // The language, the units and the wing the bar and the pane choose now.
  function prepare(m) {
    if (call(m, 'presentation', [el('lang').value, el('units').value]).status !== 0) throw new Error('presentation');
    var wing = el('tools-wing').value, bytes = new Uint8Array(0);
    if (wing) bytes = volirexPage.dataFile(wing);
    call(m, 'wing', [wing, bytes]);
  }

  // A file's bytes, no more than one past the tool's bound (the tool then
  // refuses it by name, without the page holding it whole).
  function bytesOf(file, largest) {
    return file.slice(0, largest + 1).arrayBuffer().then(function (b) { return new Uint8Array(b); });
  }

  // ---- the answers --------------------------------------------------------

  var urls = {};

  function showPicture(id, svg) {
    var img = el(id), save = el(id + '-save');
    if (urls[id]) URL.revokeObjectURL(urls[id]);
    urls[id] = svg ? URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' })) : null;
    img.hidden = save.hidden = !svg;
    if (svg) img.src = urls[id];
    else img.removeAttribute('src');
  }

  // The table, or the tool's one line of refusal in the status.
  function show(r, table, picture) {
    el(table).textContent = r.status === 0 ? r.text : '';
    showPicture(picture, r.status === 0 ? r.picture : '');
    var notes = r.notes.trim();
    say(r.status === 0 ? notes : r.text.trim());
  }

  function failed(e) { say(e.message); }

  function planTask(name, bytes) {
    return load().then(function (m) {
      prepare(m);
      show(call(m, 'task', [name, bytes, el('task-wind').value.trim(), el('task-start').value.trim(), el('paper').value]),
           'task-table', 'task-card');
    }).catch(failed);
  }

  var taskBytes = null, taskName = '';

  function taskFile(file) {
    bytesOf(file, LARGEST_TASK).then(function (bytes) {
      taskBytes = bytes;
      taskName = file.name;
      el('task-qr').value = '';
      return planTask(taskName, taskBytes);
    }, function () { say(t('Lecture de %s impossible.', file.name)); });
  }

  // The pasted text, else the file opened last.
  function replan() {
    var pasted = el('task-qr').value.trim();
    if (pasted) return planTask('QR', new TextEncoder().encode(pasted));
    if (taskBytes) return planTask(taskName, taskBytes);
    say(t('Ouvrir une manche ou coller le texte de son QR code d\'abord.'));
  }

  function flightFiles(list) {
    var files = Array.prototype.slice.call(list);
    Promise.all(files.map(function (f) { return bytesOf(f, LARGEST_LOG); })).then(function (all) {
      return load().then(function (m) {
        prepare(m);
        all.forEach(function (bytes, k) { call(m, 'add_log', [files[k].name, bytes]); });
        show(call(m, 'flight', []), 'flight-table', 'flight-plot');
      });
    }, function () { say(t('Lecture des vols impossible.')); }).catch(failed);
  }

  function offer(id, name) {
    var a = document.createElement('a');
    a.href = urls[id];
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
  }

  // ---- the pane -----------------------------------------------------------

  // The data files of the page, for the wing; the one chosen stays chosen.
  function listWings() {
    var select = el('tools-wing'), chosen = select.value;
    while (select.options.length > 1) select.remove(1);
    volirexPage.dataFiles().forEach(function (n) {
      var o = document.createElement('option');
      o.value = o.textContent = n;
      select.appendChild(o);
    });
    select.value = chosen;
    if (select.value !== chosen) select.value = '';
  }

  function open(on) {
    var pane = el('tools');
    pane.hidden = !on;
    // The page behind the pane is out of reach while it is open: Tab stays in it.
    Array.prototype.forEach.call(document.body.children, function (e) {
      if (e !== pane && e.tagName !== 'SCRIPT') e.inert = on;
    });
    Array.prototype.forEach.call(document.querySelectorAll('.tools-open'), function (b) {
      b.setAttribute('aria-expanded', on ? 'true' : 'false');
    });
    if (on) {
      listWings();
      el('task-open').focus();
      load().catch(failed);  // on its way while the pilot picks a file
    } else {
      el('screen-box').focus();
    }
  }

  function start() {
    Array.prototype.forEach.call(document.querySelectorAll('.tools-open'), function (b) {
      b.addEventListener('click', function () { open(el('tools').hidden); });
    });
    el('tools-close').addEventListener('click', function () { open(false); });
    el('tools').addEventListener('keydown', function (e) {
      if (e.key === 'Escape') {
        e.preventDefault();
        open(false);
      }
    });
    el('task-open').addEventListener('click', function () { el('task-file').click(); });
    el('task-file').addEventListener('change', function () {
      if (this.files && this.files[0]) taskFile(this.files[0]);
      this.value = '';
    });
    el('task-plan').addEventListener('click', replan);
    el('flight-open').addEventListener('click', function () { el('flight-file').click(); });
    el('flight-file').addEventListener('change', function () {
      if (this.files && this.files.length) flightFiles(this.files);
      this.value = '';
    });
    el('task-card-save').addEventListener('click', function () { offer('task-card', 'volirex-task-card.svg'); });
    el('flight-plot-save').addEventListener('click', function () { offer('flight-plot', 'volirex-flight.svg'); });
  }

  return { start: start, open: open };
})();

volirexToolsPane.start();
