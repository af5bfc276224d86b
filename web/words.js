// The page's own words in the pilot's language. As for the screens, the
// French text is the key; the tables come from po/LANG.po (context "page"),
// written before this file into texts.js by the build. Loaded before the
// programs, so that the page speaks the language from its first paint.

var volirexWords = (function () {
  'use strict';

  var tables = typeof volirexPageTexts === 'object' && volirexPageTexts ? volirexPageTexts : {};

  // The language the page's bar keeps for the programs ('' for French).
  var lang = '';
  try {
    var kept = localStorage.getItem('volirex/lang');
    if (kept && tables[kept]) lang = kept;
  } catch (e) { /* a browser that refuses the storage: French */ }
  var table = tables[lang] || {};

  // The table's key of a French text, as the build makes it: FNV-1a of its
  // UTF-8, in base 36.
  function key(french) {
    var bytes = new TextEncoder().encode(french), h = 0x811c9dc5;
    for (var i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
    return h.toString(36);
  }

  function has(french) { return Object.prototype.hasOwnProperty.call(table, key(french)); }

  // A text in the language, each "%s" given the next argument in turn.
  function t(french) {
    var args = arguments, next = 1;
    return (has(french) ? table[key(french)] : french).replace(/%s/g, function () { return String(args[next++]); });
  }

  // Every text of the page as written in French, and the titles and the
  // labels of its controls; the screen's own rows are not the page's.
  function translate() {
    document.documentElement.lang = lang || 'fr';
    if (!lang) return;
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
      if (n.parentNode.closest('#screen-text, #igc-analysis, script')) continue;
      var m = /^(\s*)([\s\S]*?)(\s*)$/.exec(n.nodeValue);
      if (m[2] && has(m[2])) n.nodeValue = m[1] + t(m[2]) + m[3];
    }
    ['title', 'aria-label', 'alt', 'content'].forEach(function (name) {
      Array.prototype.forEach.call(document.querySelectorAll('[' + name + ']'), function (e) {
        var v = e.getAttribute(name);
        if (has(v)) e.setAttribute(name, t(v));
      });
    });
  }

  return { lang: lang, t: t, translate: translate };
})();

volirexWords.translate();
