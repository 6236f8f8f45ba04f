// The text layer of a program page: the words a window shows, as real text over its canvas. The browser
// backend hands over each window's visible texts (string, box, colour, cell height, group, in reading
// order) whenever they change; this script mirrors them as transparent spans placed and sized over the
// drawn text, so that they can be selected, copied, found, read aloud and translated while the canvas
// keeps its pixels, the texts of a group in a named group. The texts that replace others in the same
// place (the readouts after Up) are announced in a polite live region, each with the texts before it in
// its group (its label), all of one moment together in reading order, at most once a second, the latest
// values winning. Written into each program page (web/CMakeLists.txt); also loaded by node for its unit
// tests.
var modlabTextLayer = (function() {
  'use strict';

  // A place is announced at most this often.
  var ANNOUNCE_INTERVAL_MS = 1000;
  // Liberation Sans's cell (ascent + descent) is this many em: a text of cell height h is set at h / this.
  var CELL_PER_EM = 1.149;

  // Whether text a's box covers text b's centre: the platform's rule for a text replacing another.
  function coversCentre(a, b) {
    var x = 2 * b.x + b.width, y = 2 * b.y + b.height;
    return 2 * a.x <= x && x < 2 * (a.x + a.width) && 2 * a.y <= y && y < 2 * (a.y + a.height);
  }

  function sameText(a, b) {
    return a.text === b.text && a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
  }

  // Gives each new text its place, and says which texts changed in place. A text keeps the place of
  // the earlier text whose centre it covers (the platform dropped that text because this one covered
  // it); otherwise it takes a place of its own. Returns [places, changes], each change {place, text}.
  function followPlaces(before, beforePlaces, after, newPlace) {
    var places = [];
    var changes = [];
    after.forEach(function(text) {
      var place = null;
      var changed = false;
      for (var i = 0; i < before.length && place === null; i++) {
        if (sameText(before[i], text)) {
          place = beforePlaces[i];
        } else if (coversCentre(text, before[i])) {
          place = beforePlaces[i];
          changed = before[i].text !== text.text;
        }
      }
      if (place === null) place = newPlace();
      places.push(place);
      if (changed) changes.push({place: place, text: text.text});
    });
    return [places, changes];
  }

  // What the changes of one moment say: each changed text with the texts before it in its group (the
  // label above a value: "Sidebands are" before "12.0 dB down"), or alone, one phrase a group however
  // many of its texts changed; each {key, order, text}, keyed by its first text's place, in reading
  // order. `changed` holds the places that changed.
  function phrasesOf(texts, places, changed) {
    var phrases = [];
    var start = 0;
    texts.forEach(function(text, i) {
      if (i === 0 || !text.group || text.group !== texts[i - 1].group) start = i;
      if (changed.indexOf(places[i]) < 0) return;
      var words = texts.slice(text.group ? start : i, i + 1).map(function(t) { return t.text.trim(); });
      var phrase = {key: places[text.group ? start : i], order: text.group ? start : i, text: words.join(' ')};
      var last = phrases[phrases.length - 1];
      if (last && last.key === phrase.key) {
        phrases[phrases.length - 1] = phrase;
      } else {
        phrases.push(phrase);
      }
    });
    return phrases;
  }

  // Rate-limits the announcements: say(text) at once when the region has been quiet for the interval,
  // otherwise once the interval has passed, with the latest phrase of each key given meanwhile; the
  // phrases said together joined in reading order.
  function Announcer(say, now, later) {
    var last = -Infinity;
    var pending = [];
    var timer = null;
    function sayPending() {
      last = now();
      var text = pending.map(function(phrase) { return phrase.text; }).join(', ');
      pending = [];
      say(text);
    }
    return function announce(phrases) {
      phrases.forEach(function(phrase) {
        pending = pending.filter(function(waiting) { return waiting.key !== phrase.key; });
        pending.push(phrase);
      });
      pending.sort(function(a, b) { return a.order - b.order; });
      var wait = last + ANNOUNCE_INTERVAL_MS - now();
      if (timer !== null || pending.length === 0) return;
      if (wait <= 0) {
        sayPending();
        return;
      }
      timer = later(function() {
        timer = null;
        sayPending();
      }, wait);
    };
  }

  // ---- The page: one layer per canvas, one live region per page.
  var layers = typeof WeakMap === 'function' ? new WeakMap() : null;
  var nextPlace = 1;
  var region = null;
  var announce = null;

  function liveRegion() {
    if (!region) {
      region = document.createElement('div');
      region.className = 'modlab-announcer';
      region.setAttribute('aria-live', 'polite');
      region.setAttribute('role', 'status');
      (document.querySelector('main') || document.body).appendChild(region);
      announce = Announcer(function(text) { region.textContent = text; },
                           function() { return performance.now(); }, setTimeout);
    }
    return announce;
  }

  // Says what changed in the live region, with what else changed at the same moment: phrases as
  // phrasesOf gives them. A change that shows no text (a dot that moves, a run that starts) is to be
  // said from the program's description of its picture through here too, so that one rate and one
  // order hold for everything the page announces.
  function announceChanges(phrases) {
    if (phrases.length > 0) liveRegion()(phrases);
  }

  // The layer covers the canvas and counts in the window's pixels; a scale transform follows the
  // canvas's size on the page (the whole-factor scale, "Fit to window").
  function place(layer, canvas) {
    var cssWidth = parseFloat(getComputedStyle(canvas).width) || canvas.width;
    layer.style.left = canvas.offsetLeft + 'px';
    layer.style.top = canvas.offsetTop + 'px';
    layer.style.width = canvas.width + 'px';
    layer.style.height = canvas.height + 'px';
    var scale = canvas.width > 0 ? cssWidth / canvas.width : 1;
    layer.style.transform = 'scale(' + scale + ')';
    return scale;
  }

  function layerOf(canvas) {
    var state = layers.get(canvas);
    if (state) return state;
    var layer = document.createElement('div');
    layer.className = 'modlab-text-layer';
    canvas.parentNode.insertBefore(layer, canvas.nextSibling);
    state = {layer: layer, texts: [], places: [], width: canvas.width, height: canvas.height};
    layers.set(canvas, state);
    // The program still gets the pointer over its texts, as it would without them: a click on a button's
    // label presses the button, the wheel scrolls the dialog's text, and the keyboard stays with the
    // program (Ctrl+C still copies a selection made in the layer).
    ['pointerdown', 'pointerup', 'pointermove', 'wheel'].forEach(function(type) {
      layer.addEventListener(type, function(event) {
        canvas.dispatchEvent(type === 'wheel' ? new WheelEvent(type, event) : new PointerEvent(type, event));
        if (type === 'wheel') event.preventDefault();
      }, {passive: type !== 'wheel'});
    });
    // A press on a text moves the keyboard off the canvas (after the canvas took it): it goes back.
    layer.addEventListener('mouseup', function() { canvas.focus({preventScroll: true}); });
    if (typeof ResizeObserver === 'function') {
      // A hidden canvas (a dialog not shown yet) measures nothing: its texts are stretched once it shows.
      new ResizeObserver(function() { stretchToBoxes(layer, state.texts, place(layer, canvas)); }).observe(canvas);
    }
    return state;
  }

  // The span of one text at its box, in a font of the drawn text's size; stretchToBoxes makes it as
  // wide as the box.
  function spanFor(text) {
    var span = document.createElement('span');
    span.textContent = text.text;
    span.style.left = text.x + 'px';
    span.style.top = text.y + 'px';
    span.style.height = text.height + 'px';
    span.style.lineHeight = text.size + 'px';
    span.style.fontSize = text.size / CELL_PER_EM + 'px';
    return span;
  }

  // Stretches each span horizontally so that the browser's glyphs cover the drawn ones, and a selection
  // highlights the text it selects. Each span's own width is measured as laid out, unstretched (all of
  // them first, then all the stretches, so that the page lays out once more only).
  function stretchToBoxes(layer, texts, scale) {
    var spans = layer.getElementsByTagName('span');
    var widths = [];
    for (var k = 0; k < spans.length; k++) spans[k].style.transform = '';
    for (var i = 0; i < spans.length; i++) widths.push(spans[i].getBoundingClientRect().width / scale);
    for (var j = 0; j < spans.length; j++) {
      if (widths[j] > 0) spans[j].style.transform = 'scaleX(' + texts[j].width / widths[j] + ')';
    }
  }

  // Shows `texts` (the list the backend handed over, in reading order) over `canvas`, each group's texts
  // in a group named after it, and announces the texts that changed in place; after a change of size
  // everything has moved, and nothing is. A line break after each line keeps lines apart when copied.
  function show(canvas, texts) {
    if (!layers) return;
    var state = layerOf(canvas);
    var resized = state.width !== canvas.width || state.height !== canvas.height;
    state.width = canvas.width;
    state.height = canvas.height;
    var followed = followPlaces(state.texts, state.places, texts, function() { return nextPlace++; });
    var layer = state.layer;
    var fragment = document.createDocumentFragment();
    var parent = fragment;
    texts.forEach(function(text, i) {
      var previous = texts[i - 1];
      if (!text.group) {
        parent = fragment;
      } else if (!previous || previous.group !== text.group) {
        parent = document.createElement('div');
        parent.setAttribute('role', 'group');
        parent.setAttribute('aria-label', text.group);
        fragment.appendChild(parent);
      }
      parent.appendChild(spanFor(text));
      var next = texts[i + 1];
      if (next && next.y !== text.y) {
        var lineBreak = document.createElement('br');
        lineBreak.setAttribute('role', 'presentation');
        parent.appendChild(lineBreak);
      }
    });
    layer.replaceChildren(fragment);
    stretchToBoxes(layer, texts, place(layer, canvas));
    state.texts = texts;
    state.places = followed[0];
    if (!resized) {
      var changed = followed[1].map(function(change) { return change.place; });
      announceChanges(phrasesOf(texts, followed[0], changed));
    }
  }

  return {show: show, announceChanges: announceChanges, placeLayer: place, CELL_PER_EM: CELL_PER_EM,
          followPlaces: followPlaces, phrasesOf: phrasesOf, Announcer: Announcer,
          ANNOUNCE_INTERVAL_MS: ANNOUNCE_INTERVAL_MS};
})();
if (typeof module === 'object' && module.exports) module.exports = modlabTextLayer;
