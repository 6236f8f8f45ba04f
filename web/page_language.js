// The language of a page and its words. The language is ?lang=TAG (BCP 47) when the address gives one,
// else the first of the browser's languages that the site has (by its base language too: de-AT reads
// German, pt Brazilian Portuguese, zh and zh-Hans Simplified Chinese), else English; <html lang> follows.
// tr("English") is the chosen language's text of an English text of the pages, else the English itself;
// only the chosen language's catalogue is loaded (lang/<name>.js, written by web/page_catalogue.js from
// po/<name>.po), and English loads none. The catalogue also holds the program's own, which the page hands
// to the program, and the program's prompts as it shows them, which the page reads. The language menu
// reloads the page with ?lang= set, keeping the other parameters and the fragment. Written first into
// each page (web/CMakeLists.txt); also loaded by node for its unit tests.
var modlabPageLanguage = (function() {
  'use strict';

  // The site's languages: each tag and its name in its own language, in the menu's order. Then the
  // pseudo-language, which finds texts left untranslated and layouts too tight for longer words: it is
  // in the menu only while it is the page's language.
  var LANGUAGES = [
    ['en', 'English'], ['de', 'Deutsch'], ['es', 'Español'], ['fr', 'Français'], ['it', 'Italiano'],
    ['pt-BR', 'Português (Brasil)'], ['ru', 'Русский'], ['zh-CN', '简体中文'], ['ja', '日本語'],
  ];
  var PSEUDO_LANGUAGE = ['en-XA', '[Ëñĝļîšĥ]'];
  // Tags whose base language or script the site has in one form only.
  var BASE_LANGUAGES = {pt: 'pt-BR', zh: 'zh-CN', 'zh-hans': 'zh-CN'};
  // Chinese written in traditional characters is not read as Simplified Chinese.
  var TRADITIONAL_CHINESE = /^zh-(hant|tw|hk|mo)\b/i;

  // The site's tag for `tag` as it is, in any case; null when it has none.
  function exactly(tag) {
    var lower = String(tag).toLowerCase();
    var all = LANGUAGES.concat([PSEUDO_LANGUAGE]);
    for (var i = 0; i < all.length; i++) {
      if (all[i][0].toLowerCase() === lower) return all[i][0];
    }
    return null;
  }

  // The site's tag for `tag`, itself or its base language; null when it has none. The pseudo-language
  // is only ever asked for by its own tag.
  function supported(tag) {
    var found = exactly(tag);
    if (found) return found;
    var lower = String(tag).toLowerCase();
    if (TRADITIONAL_CHINESE.test(lower)) return null;
    var parts = lower.split('-');
    for (var length = parts.length; length > 0; length--) {
      var base = parts.slice(0, length).join('-');
      found = BASE_LANGUAGES[base] || exactly(base);
      if (found) return found;
    }
    return null;
  }

  // The language for an address's query `search` and the browser's languages `preferred` (in order):
  // an unknown ?lang= is English, as is a browser whose languages the site has none of.
  function choose(search, preferred) {
    var asked = new URLSearchParams(search).get('lang');
    if (asked !== null) return supported(asked) || 'en';
    for (var i = 0; i < (preferred || []).length; i++) {
      var found = supported(preferred[i]);
      if (found) return found;
    }
    return 'en';
  }

  // The file name of a language's catalogue, as gettext names its PO file: pt_BR, zh_CN.
  function fileName(tag) {
    return tag.replace('-', '_');
  }

  // The page's address in language `tag`: its other parameters, as they are written, and its fragment kept.
  function addressIn(href, tag) {
    var url = new URL(href);
    var kept = url.search.slice(1).split('&').filter(function(parameter) {
      return parameter !== '' && !/^lang(=|$)/.test(parameter);
    });
    url.search = '?' + kept.concat(['lang=' + encodeURIComponent(tag)]).join('&');
    return url.href;
  }

  var tag = typeof location === 'object'
      ? choose(location.search, typeof navigator === 'object' && (navigator.languages || [navigator.language]))
      : 'en';
  var catalogue = {};
  var englishOfShown = {};
  var programBytes = null;

  // The text of `english` in the page's language.
  function tr(english) {
    return Object.prototype.hasOwnProperty.call(catalogue, english) ? catalogue[english] : english;
  }

  // Marks a text for translation where it is written; tr() translates it where it is used.
  function trNoop(english) {
    return english;
  }

  // The English of a text the program shows in the page's language, where the page reads the program's
  // words (its prompts, key_names.js), else the text itself.
  function englishOf(shown) {
    var key = shown.trim();
    return Object.prototype.hasOwnProperty.call(englishOfShown, key) ? englishOfShown[key] : shown;
  }

  // The catalogue's script calls this as it runs: the pages' words, the program's prompts as they are
  // shown, each with its English, and the program's catalogue (a compiled .mo file in base64), if any.
  function receive(messages, prompts, program) {
    catalogue = messages;
    englishOfShown = prompts || {};
    programBytes = program ? Uint8Array.from(atob(program), function(c) { return c.charCodeAt(0); }) : null;
  }

  // What the page hands the program (platform/backends/web/web_catalogue.js): {tag, bytes}, or null for
  // English and for a language whose catalogue did not load.
  function programCatalogue() {
    return programBytes ? {tag: tag, bytes: programBytes} : null;
  }

  function scriptLoader(file) {
    return new Promise(function(resolve, reject) {
      var script = document.createElement('script');
      script.src = file;
      script.onload = resolve;
      script.onerror = function() { reject(new Error(file + ' is missing')); };
      document.head.appendChild(script);
    });
  }

  // Loads the language's catalogue with `loadScript(file)` (a promise; a program page's own loader also
  // runs a script that a one-file page carries), or as a script of the page. English has none; a
  // catalogue that fails to load leaves the page in English, with a warning. Returns a promise that the
  // catalogue is there.
  function load(loadScript) {
    if (tag === 'en') return Promise.resolve();
    return (loadScript || scriptLoader)('lang/' + fileName(tag) + '.js').catch(function(error) {
      // A reader then reads the page's English as English.
      document.documentElement.lang = 'en';
      console.warn('The page stays in English: ' + error.message);
    });
  }

  // What a text is looked up by: its words with their spaces and line breaks as one space each.
  function normalized(text) {
    return text.replace(/\s+/g, ' ').trim();
  }

  var SKIPPED = {SCRIPT: true, STYLE: true, CODE: true, KBD: true, SELECT: true};
  var ATTRIBUTES = ['alt', 'title', 'aria-label'];

  // Puts the page's static words (in `root`: texts, the attributes a reader hears, the page's description)
  // into its language, each looked up whole; what the catalogue lacks stays English.
  function translatePage(root) {
    if (tag === 'en') return;
    var walker = root.ownerDocument.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
      acceptNode: function(node) {
        return node.nodeType === Node.ELEMENT_NODE && SKIPPED[node.nodeName] ? NodeFilter.FILTER_REJECT
                                                                              : NodeFilter.FILTER_ACCEPT;
      },
    });
    for (var node = walker.currentNode; node; node = walker.nextNode()) {
      if (node.nodeType === Node.TEXT_NODE) {
        var words = normalized(node.data);
        if (words === '') continue;
        var translated = tr(words);
        if (translated !== words) {
          node.data = /^\s*/.exec(node.data)[0] + translated + /\s*$/.exec(node.data)[0];
        }
        continue;
      }
      ATTRIBUTES.forEach(function(name) {
        if (node.hasAttribute(name)) node.setAttribute(name, tr(normalized(node.getAttribute(name))));
      });
      if (node.nodeName === 'META' && node.getAttribute('name') === 'description') {
        node.setAttribute('content', tr(normalized(node.getAttribute('content'))));
      }
    }
  }

  // Wires the language menu: `select` shows the page's language and reloads the page in the one chosen.
  function wireMenu(select) {
    if (tag === PSEUDO_LANGUAGE[0]) {
      var option = new Option(PSEUDO_LANGUAGE[1], tag);
      option.lang = tag;
      select.add(option);
    }
    select.value = tag;
    select.addEventListener('change', function() {
      location.assign(addressIn(location.href, select.value));
    });
  }

  if (typeof document === 'object') document.documentElement.lang = tag;

  return {
    LANGUAGES: LANGUAGES,
    PSEUDO_LANGUAGE: PSEUDO_LANGUAGE,
    tag: tag,
    fileName: fileName,
    choose: choose,
    addressIn: addressIn,
    tr: tr,
    trNoop: trNoop,
    englishOf: englishOf,
    programCatalogue: programCatalogue,
    receive: receive,
    load: load,
    translatePage: translatePage,
    wireMenu: wireMenu,
  };
})();
if (typeof module === 'object' && module.exports) module.exports = modlabPageLanguage;
