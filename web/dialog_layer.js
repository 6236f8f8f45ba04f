// A program page's dialogs as real dialogs: over each dialog's picture, its controls as the page's own
// (the backend hands them over with the dialog's texts): its text, every line of it and not only those
// the picture shows, as transparent text over the drawn lines, scrolled with them, and its push buttons
// as transparent buttons over the drawn ones. While a dialog shows, the page behind it is inert and Tab
// stays inside it. The keys and clicks still reach the program, which decides what they do: ENTER and
// ESCAPE in the dialog's text go to it as keys, a button that is not clicked (the keyboard, a screen
// reader, element.click()) presses ENTER, and the pointer goes to the picture below. On a touch screen
// or a narrow one, where the drawn text is too small to read and the drawn buttons too small to tap, the
// page's text is shown instead, legible, over the picture, and scrolls under a finger (the program's
// view follows it), and each button is a target a finger hits, over its drawn one; the picture's pixels
// stay as the program drew them. Written into each program page (web/CMakeLists.txt).
var modlabDialogLayer = (function() {
  'use strict';

  // Where the page's copy of a dialog is read instead of the drawn one: a finger's screen, a narrow one.
  var READING_MEDIA = '(pointer: coarse), (max-width: 480px)';
  // There, in CSS pixels: the text's size, its lines' height and its margin; a button's least side,
  // what a finger hits.
  var READING_TEXT_PX = 16;
  var READING_LINE_PX = 24;
  var READING_MARGIN_PX = 12;
  var TARGET_PX = 44;

  var dialogs = typeof WeakMap === 'function' ? new WeakMap() : null;  // canvas -> its dialog's state
  var inerted = [];  // per dialog shown: [frame, the elements it made inert]
  var shownTexts = [];  // the texts of the dialogs shown, for the selection

  // Whether the centre of `text` (a box in the window's pixels) lies inside `control`.
  function holds(control, text) {
    var x = text.x + text.width / 2, y = text.y + text.height / 2;
    return control.x <= x && x < control.x + control.width && control.y <= y && y < control.y + control.height;
  }

  // The texts of `canvas` that no control of its dialog holds: a control offers its own.
  function textsBeside(canvas, texts) {
    var state = dialogs && dialogs.get(canvas);
    if (!state) return texts;
    return texts.filter(function(text) {
      return !state.controls.some(function(control) { return holds(control, text); });
    });
  }

  // The key `code` pressed and released on the dialog's picture, as if typed there.
  function typeKey(canvas, code) {
    ['keydown', 'keyup'].forEach(function(type) {
      canvas.dispatchEvent(new KeyboardEvent(type, {code: code, key: code}));
    });
  }

  function readingMedia() {
    return typeof matchMedia === 'function' && matchMedia(READING_MEDIA).matches;
  }

  // The pointer over a control reaches the picture below it, as it would without the control; while the
  // dialog is read from the page, `whileReading(event)` says where instead ({clientX, clientY}), or
  // null where the page's control takes the pointer itself.
  function passPointerOn(element, state, whileReading) {
    ['pointerdown', 'pointerup', 'pointermove', 'wheel'].forEach(function(type) {
      element.addEventListener(type, function(event) {
        var init = event;
        if (state.reading) {
          var point = whileReading(event);
          if (!point) return;
          init = Object.assign({pointerId: event.pointerId, pointerType: event.pointerType, isPrimary: event.isPrimary,
                                button: event.button, buttons: event.buttons, bubbles: true}, point);
        }
        state.canvas.dispatchEvent(type === 'wheel' ? new WheelEvent(type, init) : new PointerEvent(type, init));
        if (type === 'wheel') event.preventDefault();
      }, {passive: type !== 'wheel'});
    });
  }

  function placed(element, control) {
    element.style.left = control.x + 'px';
    element.style.top = control.y + 'px';
    element.style.width = control.width + 'px';
    element.style.height = control.height + 'px';
    return element;
  }

  // A push button over the drawn one. A click of the pointer reaches the drawn button through the
  // picture (from anywhere on a larger target, at the drawn button's centre); any other activation
  // presses ENTER, which presses the dialog's default button.
  function makeButton(state, control) {
    var button = placed(document.createElement('button'), control);
    button.type = 'button';
    button.className = 'modlab-dialog-button';
    button.textContent = control.label;
    var pointerPressed = false;
    button.addEventListener('pointerdown', function() { pointerPressed = true; });
    button.addEventListener('click', function() {
      if (!pointerPressed) typeKey(state.canvas, 'Enter');
      pointerPressed = false;
    });
    passPointerOn(button, state, function() {
      var box = state.canvas.getBoundingClientRect();
      var scale = box.width / (state.canvas.width || 1);
      return {clientX: box.left + (control.x + control.width / 2) * scale,
              clientY: box.top + (control.y + control.height / 2) * scale};
    });
    return {element: button, control: control};
  }

  // The keys that move through the text, as lines to scroll by: the program scrolls its view, and the
  // page's copy follows it.
  function scrollKeyLines(event, pageLines, lineCount) {
    switch (event.key) {
      case 'ArrowDown': return 1;
      case 'ArrowUp': return -1;
      case 'PageDown': return pageLines;
      case 'PageUp': return -pageLines;
      case 'End': return lineCount;
      case 'Home': return -lineCount;
      default: return 0;
    }
  }

  // The text's area over the drawn one, the lines of its view at their places and the others beyond
  // its edges, so that the page holds the whole text; scrolled as the program scrolls. Where the page
  // scrolls it (its Find, a screen reader), the program is asked to show the same line first.
  function makeText(state, control) {
    var view = placed(document.createElement('div'), control);
    view.className = 'modlab-dialog-text';
    view.tabIndex = 0;
    view.setAttribute('role', 'document');
    var text = {view: view, control: control, shownTop: 0, wanted: null, state: state, lineStarts: []};
    view.addEventListener('scroll', function() {
      if (Math.abs(view.scrollTop - text.shownTop) < 1) return;
      askForLine(text, state.reading ? lineAtTop(text) : Math.round(view.scrollTop / text.control.lineHeight));
    });
    view.addEventListener('keydown', function(event) {
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        typeKey(state.canvas, event.key);
        return;
      }
      // The page's own text scrolls by the browser's keys, and the program's view follows it.
      if (state.reading) return;
      var lines = scrollKeyLines(event, Math.max(text.control.pageLines, 1), text.control.lines.length);
      if (lines === 0) return;
      event.preventDefault();
      askForLine(text, firstLineOf(text) + lines);
    });
    // Read from the page, the text takes the finger itself, to scroll.
    passPointerOn(view, state, function() { return null; });
    return text;
  }

  // The program's line at the top of the page's own text: the line of the first run not above it.
  function lineAtTop(text) {
    var top = text.view.scrollTop;
    var starts = text.lineStarts;
    for (var i = 0; i < starts.length; i++) {
      if (starts[i].span.offsetTop + starts[i].span.offsetHeight > top) return starts[i].line;
    }
    return starts.length ? starts[starts.length - 1].line : 0;
  }

  // Where the page's own text shows the program's `line` at its top.
  function topOfLine(text, line) {
    var starts = text.lineStarts;
    for (var i = 0; i < starts.length; i++) {
      if (starts[i].line >= line) return starts[i].span.offsetTop - READING_MARGIN_PX / text.state.scale;
    }
    return text.view.scrollHeight;
  }

  // The first line the view shows, or is to show once the program has scrolled as asked.
  function firstLineOf(text) {
    return text.wanted !== null ? text.wanted : text.control.firstLine;
  }

  // Asks the program to show `line` first, within the lines it can show first.
  function askForLine(text, line) {
    var c = text.control;
    var target = Math.max(0, Math.min(line, c.lines.length - Math.max(c.pageLines, 1)));
    if (target === firstLineOf(text)) return;
    text.wanted = target;
    text.state.scrollText(text.state.canvas, target);
  }

  // A selection made in a view where its lines are hidden (the page's Find, the keyboard) scrolls the
  // program's text so that the line of its end shows.
  function showSelection() {
    var selection = document.getSelection();
    if (!selection || selection.rangeCount === 0) return;
    shownTexts.forEach(function(text) {
      // The page's own text scrolls to a selection by itself, and the program's view follows it.
      if (text.state.reading || !text.view.contains(selection.focusNode)) return;
      var point = document.createRange();
      point.setStart(selection.focusNode, selection.focusOffset);
      var box = point.getBoundingClientRect();
      var viewBox = text.view.getBoundingClientRect();
      var scale = viewBox.height > 0 ? viewBox.height / text.view.offsetHeight : 1;
      var line = Math.floor(((box.top + box.bottom) / 2 - viewBox.top) / scale / text.control.lineHeight +
                            text.view.scrollTop / text.control.lineHeight);
      var first = firstLineOf(text);
      var pageLines = Math.max(text.control.pageLines, 1);
      if (line < first) askForLine(text, line);
      if (line >= first + pageLines) askForLine(text, line - pageLines + 1);
    });
  }

  // Lays out the text's lines as one flow of text, as the page's Find and copying need: a phrase over
  // two lines is found, and a paragraph copies whole. Each run of characters is a span; over the drawn
  // text the flow puts each over its drawn glyphs: set where its run starts, spaced out to its run's
  // width, and each line filled to the view's width, so that the browser breaks the flow where the
  // program broke the lines (at the blank after a wrapped line, or at a line break). Read from the page,
  // the flow is the page's own, in its legible size, broken where the page's width needs.
  function fillText(text, scale) {
    var control = text.control;
    var view = text.view;
    var reading = text.state.reading;
    var fragment = document.createDocumentFragment();
    var lines = [];  // each: [{span, run}]
    text.lineStarts = [];
    view.style.lineHeight = (reading ? READING_LINE_PX / scale : control.lineHeight) + 'px';
    view.style.fontSize = (reading ? READING_TEXT_PX / scale : control.lineHeight / modlabTextLayer.CELL_PER_EM) + 'px';
    view.style.padding = reading ? READING_MARGIN_PX / scale + 'px' : '';
    // Over the drawn text, room below the last line for the part of a line the view shows below its
    // whole lines, so that the view scrolls as far as the program's.
    if (!reading) {
      view.style.paddingBottom = Math.max(0, control.height - control.pageLines * control.lineHeight) + 'px';
    }
    control.lines.forEach(function(line, i) {
      var spans = [];
      var reached = 0;
      line.runs.forEach(function(run, k) {
        var span = document.createElement('span');
        var last = k === line.runs.length - 1 && line.wrapped;
        span.textContent = last ? run.text.replace(/ +$/, '') : run.text;
        if (!reading) {
          span.style.marginLeft = run.left - reached + 'px';
        } else if (k > 0 && run.left > reached) {
          fragment.appendChild(document.createTextNode(' '));
        }
        reached = run.right;
        fragment.appendChild(span);
        spans.push({span: span, run: run});
        if (k === 0) text.lineStarts.push({line: i, span: span});
      });
      var wordGoesOn = line.wrapped && !/ $/.test(line.runs.length ? line.runs[line.runs.length - 1].text : '');
      if (!line.wrapped) {
        fragment.appendChild(document.createElement('br'));
      } else {
        fragment.appendChild(wordGoesOn ? document.createElement('wbr') : document.createTextNode(' '));
      }
      lines.push(spans);
    });
    view.replaceChildren(fragment);
    if (reading) return;
    // Measured first, all of them, then spaced out and filled, so that the page lays out once more only.
    var widths = lines.map(function(spans) {
      return spans.map(function(entry) { return entry.span.getBoundingClientRect().width / scale; });
    });
    lines.forEach(function(spans, i) {
      spans.forEach(function(entry, k) {
        var characters = entry.span.textContent.length;
        var spare = entry.run.right - entry.run.left - widths[i][k];
        if (characters > 0) entry.span.style.letterSpacing = spare / characters + 'px';
      });
      var end = spans.length ? spans[spans.length - 1] : null;
      if (end) end.span.style.paddingRight = Math.max(0, control.width - end.run.right) + 'px';
    });
  }

  // Scrolls the view as the program scrolled its text; the view reads back where it stands, so that
  // only a scroll of the page's own asks the program for another line. Read from the page, the text
  // stays where the finger left it when the program only followed it there.
  function scrollText(text) {
    var answered = text.wanted !== null && text.wanted === text.control.firstLine;
    if (answered) text.wanted = null;
    if (text.state.reading) {
      if (!answered && lineAtTop(text) !== text.control.firstLine) {
        text.view.scrollTop = topOfLine(text, text.control.firstLine);
      }
    } else {
      text.view.scrollTop = text.control.firstLine * text.control.lineHeight;
    }
    text.shownTop = text.view.scrollTop;
  }

  // The box of a button as a finger's target, in the window's pixels at `scale` CSS pixels each: at
  // least TARGET_PX a side (in whole pixels, which the page's rounding of the scale cannot take below
  // it) and wider than the drawn button by a little on each side, so that none of its edge shows beside
  // it, centred on it, within the picture.
  function targetBox(control, scale, canvas) {
    var least = Math.ceil(TARGET_PX / scale);
    var width = Math.max(control.width + 2 * Math.ceil(2 / scale), least), height = Math.max(control.height, least);
    var x = control.x + (control.width - width) / 2, y = control.y + (control.height - height) / 2;
    return {x: Math.max(0, Math.min(x, canvas.width - width)), y: Math.max(0, Math.min(y, canvas.height - height)),
            width: width, height: height};
  }

  // Places the dialog's controls over its picture at `scale` CSS pixels a pixel: over the drawn ones,
  // or, read from the page, the buttons as targets and the text above them across the picture, down
  // to the targets (covering the drawn text, which may reach further).
  function arrange(state, scale) {
    state.scale = scale;
    state.reading = readingMedia();
    state.layer.classList.toggle('modlab-dialog-reading', state.reading);
    var textBottom = state.canvas.height;
    state.buttons.forEach(function(button) {
      var box = state.reading ? targetBox(button.control, scale, state.canvas) : button.control;
      placed(button.element, box);
      button.element.style.fontSize = state.reading ? READING_TEXT_PX / scale + 'px' : '';
      textBottom = Math.min(textBottom, box.y);
    });
    state.texts.forEach(function(text) {
      placed(text.view, state.reading ? {x: 0, y: 0, width: state.canvas.width, height: Math.max(0, textBottom)}
                                      : text.control);
      fillText(text, scale);
      scrollText(text);
    });
  }

  // Shows `controls` (as the backend hands them over) over `canvas`, a dialog's picture; `scroll(canvas,
  // line)` asks the program to show that line of the dialog's text first. The keyboard moves into the
  // dialog's first control once the backend has given the dialog the keyboard.
  function show(canvas, controls, scroll) {
    if (!dialogs) return;
    // In reading order, which Tab follows too: the text above its buttons.
    controls = controls.slice().sort(function(a, b) { return a.y - b.y || a.x - b.x; });
    var state = dialogs.get(canvas);
    var same = state && JSON.stringify(state.controls.map(withoutScroll)) ===
        JSON.stringify(controls.map(withoutScroll));
    if (!state) {
      var layer = document.createElement('div');
      layer.className = 'modlab-dialog-controls';
      canvas.parentNode.appendChild(layer);
      state = {canvas: canvas, layer: layer, controls: [], texts: [], buttons: [], scrollText: scroll, scale: 1,
               reading: false};
      dialogs.set(canvas, state);
      if (typeof ResizeObserver === 'function') {
        // The page's scale changed (a new window size, a zoom): the controls follow the picture.
        state.resized = new ResizeObserver(function() { arrange(state, modlabTextLayer.placeLayer(layer, canvas)); });
        state.resized.observe(canvas);
      }
      // The picture stays where the pointer puts the keyboard, but Tab goes through the controls.
      canvas.tabIndex = -1;
    }
    state.controls = controls;
    if (same) {
      state.texts.forEach(function(text, i) {
        text.control = controls.filter(isText)[i];
        scrollText(text);
      });
      return;
    }
    shownTexts = shownTexts.filter(function(text) { return state.texts.indexOf(text) < 0; });
    var children = [];
    state.texts = [];
    state.buttons = [];
    controls.forEach(function(control) {
      if (isText(control)) {
        var text = makeText(state, control);
        state.texts.push(text);
        children.push(text.view);
      } else {
        var button = makeButton(state, control);
        state.buttons.push(button);
        children.push(button.element);
      }
    });
    state.layer.replaceChildren.apply(state.layer, children);
    arrange(state, modlabTextLayer.placeLayer(state.layer, canvas));
    shownTexts = shownTexts.concat(state.texts);
    document.addEventListener('selectionchange', showSelection);
    var frame = canvas.parentNode;
    if (children.length > 0 && frame.contains(document.activeElement)) children[0].focus({preventScroll: true});
  }

  function isText(control) {
    return control.kind === 'text';
  }

  function withoutScroll(control) {
    return Object.assign({}, control, {firstLine: 0});
  }

  // The controls a Tab visits in `frame`, in the page's order.
  function tabStops(frame) {
    return Array.prototype.filter.call(frame.querySelectorAll('button, canvas, [tabindex]'), function(element) {
      return element.tabIndex >= 0 && !element.disabled && element.getClientRects().length > 0;
    });
  }

  // WebKitGTK names Shift+Tab's key "Unidentified" (X's left tab); its code is still Tab.
  function keepTabInside(event) {
    if ((event.key !== 'Tab' && event.code !== 'Tab') || event.ctrlKey || event.altKey || event.metaKey) return;
    var stops = tabStops(event.currentTarget);
    if (stops.length === 0) return;
    var at = stops.indexOf(document.activeElement);
    var next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at + 1) % stops.length;
    event.preventDefault();
    stops[next].focus({preventScroll: true});
  }

  // Makes inert every element under `root` that holds none of `kept`; returns those it made inert.
  function makeInert(root, kept) {
    var made = [];
    Array.prototype.forEach.call(root.children, function(element) {
      var holds = kept.filter(function(keep) { return element.contains(keep); });
      if (holds.length === 0 && !element.inert) {
        element.inert = true;
        made.push(element);
      } else if (holds.length > 0 && holds.indexOf(element) < 0) {
        made = made.concat(makeInert(element, holds));
      }
    });
    return made;
  }

  // A dialog shown makes the rest of the page inert (out of reach of the pointer, the keyboard and
  // assistive technology) until it goes, and keeps Tab inside it. What the page marks
  // data-beside-dialogs stays usable: "Link to this picture", whose link may show the dialog open, and
  // "Download picture", whose picture shows it.
  function dialogShown(frame, canvas, shown) {
    if (shown) {
      var kept = [frame].concat(Array.prototype.slice.call(document.querySelectorAll('[data-beside-dialogs]')));
      inerted.push([frame, makeInert(document.body, kept)]);
      frame.addEventListener('keydown', keepTabInside);
      return;
    }
    frame.removeEventListener('keydown', keepTabInside);
    inerted = inerted.filter(function(entry) {
      if (entry[0] !== frame) return true;
      entry[1].forEach(function(element) { element.inert = false; });
      return false;
    });
    // A dialog hidden may show again with the same controls; one gone takes them along.
    var state = dialogs && dialogs.get(canvas);
    if (!state || frame.isConnected) return;
    dialogs.delete(canvas);
    if (state.resized) state.resized.disconnect();
    shownTexts = shownTexts.filter(function(text) { return state.texts.indexOf(text) < 0; });
    if (shownTexts.length === 0) document.removeEventListener('selectionchange', showSelection);
  }

  return {show: show, textsBeside: textsBeside, dialogShown: dialogShown};
})();
