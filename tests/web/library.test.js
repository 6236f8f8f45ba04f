// The plain rules of the browser backend's JavaScript library (key table, whole-factor scaling, sizes,
// pointer mapping), its input records and its wait, loaded without a browser: the library's objects are
// taken from their mergeInto calls. The key table is the one the web build writes from keys.tsv
// (scripts/build-web.sh runs first).
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const webDirectory = path.join(__dirname, '../../platform/backends/web');
const keyTables = path.join(__dirname, '../../build/web/cmake/keys');

function loadLibrary() {
  const library = {};
  const context = {LibraryManager: {library}, mergeInto: (target, entries) => Object.assign(target, entries),
                   performance, setTimeout, clearTimeout, MessageChannel, document: {hidden: false}};
  const files = ['web_library.js', 'web_windows.js', 'web_input.js', 'web_present.js', 'web_probes.js',
                 'web_rules.js', 'link_library.js'].map((file) => path.join(webDirectory, file));
  for (const file of [...files, path.join(keyTables, 'web_keys.js')]) {
    vm.runInNewContext(fs.readFileSync(file, 'utf8'), context);
  }
  // Library functions refer to the helpers by their names without the $, as emscripten emits them.
  for (const name of Object.keys(library).filter((name) => name.startsWith('$') && !name.includes('__'))) {
    context[name.slice(1)] = library[name];
    global[name.slice(1)] = library[name];
  }
  return {library, context};
}

const {library, context} = loadLibrary();
const host = library.$webHost;
const rules = library.$webRules;
const windows = library.$webWindows;
const present = library.$webPresent;
const probes = library.$webProbes;

test('keys map from code, with the key as fallback', () => {
  const cases = [
    ['ArrowUp', 'ArrowUp', 0x26], ['ArrowDown', '', 0x28], ['Enter', 'Enter', 0x0D], ['NumpadEnter', 'Enter', 0x0D],
    ['F1', 'F1', 0x70], ['F2', 'F2', 0x71], ['F3', 'F3', 0x72], ['Escape', 'Escape', 0x1B], ['Space', ' ', 0x20],
    ['Tab', 'Tab', 0x09], ['KeyC', 'c', 0x43], ['KeyQ', 'a', 0x51], ['Digit7', '7', 0x37],
    ['ControlLeft', 'Control', 0x11], ['', 'x', 0x58], ['', 'Enter', 0x0D], ['', ' ', 0x20],
    ['MediaPlayPause', 'MediaPlayPause', 0], ['', 'Dead', 0], [undefined, undefined, 0],
  ];
  for (const [code, key, expected] of cases) {
    assert.equal(rules.virtualKeyFor(code, key), expected, `code ${code} key ${key}`);
  }
});

test('the browser keeps reload, full screen and developer tools; the program owns its own keys', () => {
  for (const code of ['F1', 'F2', 'F3', 'Enter', 'ArrowUp', 'ArrowDown', 'Space', 'Tab']) {
    assert.ok(rules.ownsKey(rules.virtualKeyFor(code, '')), code);
  }
  for (const code of ['F5', 'F11', 'F12', 'KeyC']) {
    assert.ok(!rules.ownsKey(rules.virtualKeyFor(code, '')), code);
  }
});

test('Tab on the main window is the page\'s, which moves the focus; in a dialog it is the dialog\'s', () => {
  const tab = rules.virtualKeyFor('Tab', 'Tab');
  assert.equal(rules.pageKey(tab, false), true);
  assert.equal(rules.pageKey(tab, true), false);
  for (const code of ['F1', 'F2', 'F3', 'Enter', 'ArrowUp', 'ArrowDown', 'Space', 'Escape']) {
    assert.equal(rules.pageKey(rules.virtualKeyFor(code, ''), false), false, code);
  }
});

test('a typed character is its code point, a key\'s name or a control character none', () => {
  const cases = [['a', 0x61], ['é', 0xE9], ['€', 0x20AC], ['Ж', 0x416], ['中', 0x4E2D], ['😀', 0x1F600],
                 ['Enter', 0], ['ab', 0], ['', 0], ['\u0085', 0], ['\u001B', 0], [undefined, 0]];
  for (const [key, expected] of cases) assert.equal(rules.characterCode(key), expected, JSON.stringify(key));
});

test('pixels scale by a whole factor and the CSS box keeps device pixels whole', () => {
  const cases = [[1, 1, 1], [1.25, 1, 0.8], [1.5, 1, 1 / 1.5], [2, 2, 1], [2.5, 2, 0.8], [3, 3, 1], [0, 1, 1],
                 [undefined, 1, 1]];
  for (const [ratio, scale, css] of cases) {
    assert.equal(rules.wholeScale(ratio), scale, `ratio ${ratio}`);
    assert.ok(Math.abs(rules.cssPerPixel(ratio) - css) < 1e-12, `ratio ${ratio}`);
    // One client pixel covers exactly `scale` device pixels.
    if (ratio) assert.ok(Math.abs(rules.cssPerPixel(ratio) * ratio - scale) < 1e-12);
  }
});

test('a picture larger than its room shrinks to fit it keeping its shape, sharp where a whole factor loses little', () => {
  const cases = [
    // ratio, picture, room (CSS pixels), CSS pixels per pixel
    [1, [984, 661], [1100, 800], 1], [2, [984, 661], [1100, 800], 1], [1.5, [984, 661], [984, 661], 1 / 1.5],
    [3, [984, 661], [374, 600], 374 / 984],          // a phone fills its width: one device pixel each loses 12 %
    [2, [984, 661], [804, 900], 804 / 984],          // a tablet: 1.63 device pixels each
    [3, [984, 661], [700, 600], 2 / 3],              // two device pixels fit and lose 5 %: sharp
    [3, [984, 661], [1000, 374], 374 / 661],         // a turned phone: the height decides
    [1, [984, 661], [1083, 641], 641 / 661],         // a laptop's short screen: less than one device pixel
    [2, [0, 661], [300, 300], 1], [2, [984, 661], [0, 500], 1],  // nothing to fit, or no room yet
    [undefined, [984, 661], [2000, Infinity], 1],
  ];
  for (const [ratio, [width, height], [roomWidth, roomHeight], css] of cases) {
    const per = rules.pictureCssPerPixel(ratio, width, height, roomWidth, roomHeight);
    assert.ok(Math.abs(per - css) < 1e-12, `ratio ${ratio}, ${width} x ${height} in ${roomWidth} x ${roomHeight}: ${per}`);
    assert.ok(width * per <= roomWidth + 1e-9 || per === rules.cssPerPixel(ratio), 'the picture fits');
  }
  assert.ok(rules.isSharp(3, 2 / 3) && rules.isSharp(2, 1 / 2) && rules.isSharp(1, 1));
  assert.ok(!rules.isSharp(3, 374 / 984) && !rules.isSharp(1, 0.97) && !rules.isSharp(1.5, 1));
});

test('fit to window gives the client size of the room within the program\'s bounds, never empty nor past the largest side', () => {
  assert.deepEqual([...rules.fittedClientSize(984, 661, 1)], [984, 661]);
  assert.deepEqual([...rules.fittedClientSize(984, 661, 2)], [984, 661]);
  assert.deepEqual([...rules.fittedClientSize(800, 600, 1.5)], [1200, 900]);
  assert.deepEqual([...rules.fittedClientSize(0, -40, 1)], [1, 1]);
  assert.deepEqual([...rules.fittedClientSize(7680, 4320, 1.5)], [4096, 4096]);
  const cases = [
    // bounds, room, client size
    [{least: [736, 621], highest: null, widest: 1.58}, [374, 560], [736, 621]],    // below the floor: the floor
    [{least: [736, 621], highest: null, widest: 1.58}, [1400, 700], [1106, 700]],  // too wide a shape: narrower
    [{least: [736, 621], highest: null, widest: 1.58}, [374, 1500], [736, 1500]],  // tall is fine
    [{least: [784, 485], highest: 789, widest: null}, [1200, 1000], [1200, 789]],  // too high: lower
    [{least: [784, 485], highest: 789, widest: null}, [2000, 400], [2000, 485]],
  ];
  for (const [bounds, [width, height], size] of cases) {
    assert.deepEqual([...rules.fittedClientSize(width, height, 1, bounds)], size, `${width} x ${height}`);
  }
});

test('a finger dragged on a dialog scrolls its text with it, and a small move is a tap', () => {
  // Its edit control scrolls 3 lines for 120 units; a line is about 15 pixels.
  assert.equal(rules.wheelForDrag(45), 120);
  assert.equal(rules.wheelForDrag(-15), -40);
  assert.ok(rules.TAP_SLOP > 0 && rules.TAP_SLOP < 15);
});

test('pointer offsets map back to client pixels by the ratio of canvas to CSS box', () => {
  assert.deepEqual([...rules.clientPoint(10, 20, 984, 661, 984, 661)], [10, 20]);
  assert.deepEqual([...rules.clientPoint(10.6, 20.2, 492, 330.5, 984, 661)], [21, 40]);
  assert.deepEqual([...rules.clientPoint(5, 5, 0, 0, 984, 661)], [0, 0]);
});

test('input records reach the program with each named field where web_backend.cpp reads it', () => {
  const source = fs.readFileSync(path.join(webDirectory, 'web_backend.cpp'), 'utf8');
  const cppFields = /enum RecordField \{([^}]*)\}/.exec(source)[1].split(',').map((name) => name.trim())
      .filter((name) => name !== '' && name !== 'RecordSize');
  assert.deepEqual([...host.RECORD_FIELDS], cppFields.map((name) => name[0].toLowerCase() + name.slice(1)));

  host.queue = [];
  probes.status = {inputsTaken: 0};
  host.push(host.MOUSE_WHEEL, {window: 3, modifiers: 2, x: 10, y: -4, wheel: -120});
  host.push(host.KEY_DOWN, {virtualKey: 0x26, repeat: true});
  host.push(host.KEY_UP, {virtualKey: 0x26, button: undefined});
  // Records land after a word that must stay untouched, as a C array inside the program's memory would.
  context.HEAP32 = new Int32Array(1 + host.RECORD_FIELDS.length).fill(-7);
  const taken = [];
  while (library.web_js_next_event(4) >= 0) taken.push([...context.HEAP32]);
  assert.deepEqual(taken, [
    [-7, host.MOUSE_WHEEL, 3, 0, 0, 2, 0, 10, -4, 0, 0, 0, -120],
    [-7, host.KEY_DOWN, 0, 0x26, 1, 0, 0, 0, 0, 0, 0, 0, 0],
    [-7, host.KEY_UP, 0, 0x26, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  ]);
  assert.equal(probes.status.inputsTaken, 3);
  // A misspelt field would otherwise reach the program as 0.
  assert.throws(() => host.push(host.KEY_DOWN, {virtualkey: 0x26}), /virtualkey/);
  assert.equal(host.queue.length, 0);
});

test('a wait ends at the first animation frame by which input came or its deadline passed; hidden, at none', async () => {
  // Frames every 16 ms, counted; a hidden page's are held until it is shown, as a browser does.
  let frames = 0;
  const held = [];
  const page = {hidden: false};
  Object.assign(context, {
    document: page,
    requestAnimationFrame: (callback) => {
      if (page.hidden) return held.push(callback);
      setTimeout(() => { frames++; callback(); }, 16);
    },
  });
  host.queue = [];
  host.frameRequested = false;
  probes.captures = [];
  probes.startTiming();
  // Deadlines less than a frame away, and one a timer sleeps for first.
  for (const milliseconds of [0, 0.3, 2.7, 7, 40]) {
    const deadline = performance.now() + milliseconds;
    const before = frames;
    await host.wait(deadline);
    assert.ok(performance.now() >= deadline, `a wait of ${milliseconds} ms ended early`);
    assert.ok(frames > before, `a wait of ${milliseconds} ms ended outside a frame`);
  }
  assert.equal(probes.timing.timeouts, 5);

  // Input ends a long wait at the next frame, and the program learns when it arrived.
  const far = performance.now() + 10_000;
  const waiting = host.wait(far);
  const pressed = performance.now();
  host.push(host.KEY_DOWN, {virtualKey: 0x0D});
  await waiting;
  assert.ok(performance.now() < far);
  context.HEAP32 = new Int32Array(host.RECORD_FIELDS.length);
  const arrived = library.web_js_next_event(0);
  assert.ok(arrived >= pressed && arrived < performance.now(), `arrived at ${arrived}, pressed at ${pressed}`);
  assert.equal(library.web_js_next_event(0), -1);

  // Hidden, the page asks for no frame and sets no timer, whatever comes; shown again, it goes on.
  page.hidden = true;
  let ended = false;
  const hiddenWait = host.wait(performance.now() + 20).then(() => { ended = true; });
  host.push(host.KEY_DOWN, {virtualKey: 0x26});
  await new Promise((resolve) => setTimeout(resolve, 60));
  assert.equal(ended, false, 'a hidden page woke the program');
  assert.equal(held.length, 0, 'a hidden page asked for a frame');
  page.hidden = false;
  host.schedule();
  await hiddenWait;
  host.queue = [];
});

test('a capture asked for while the program runs is answered at its next wait once nothing waits to be shown', async () => {
  host.queue = [];
  present.textsDue = [];
  probes.startTiming();
  windows.windows = {1: {pending: {pointer: 0, width: 1, height: 1, areas: []}, shown: null}};
  windows.mainId = 1;
  let answered = false;
  probes.captures = [() => { answered = true; }];
  host.wait(-1);
  assert.equal(answered, false, 'answered while a changed picture waited to be drawn');
  host.wakeUp();
  windows.windows[1].pending = null;
  host.wait(-1);
  assert.equal(answered, true, 'a wait with nothing to show left the capture unanswered');
  host.wakeUp();
  windows.windows = {};
});

test('texts are laid over their picture after it is drawn, in the order drawn, before the canvas changes size', () => {
  const frames = [];
  const shown = [];
  Object.assign(context, {
    requestAnimationFrame: (callback) => frames.push(callback),
    ImageData: class {},
    HEAPU8: new Uint8Array(64),
    Module: {textLayer: {show: (canvas, texts) => shown.push([texts, canvas.width])}},
  });
  const layOut = windows.layOut;
  windows.layOut = () => {};
  host.queue = [];
  probes.captures = [];
  present.textsDue = [];
  present.textsRequested = false;
  present.textsChannel = {port2: {postMessage: () => present.showTexts()}};  // the message, taken at once
  probes.status = {frames: 0};
  probes.startTiming();
  const canvas = () => ({width: 0, height: 0, style: {}});
  const context2d = {putImageData() {}, getImageData: (x, y, w, h) => ({data: new Uint8ClampedArray(w * h * 4)})};
  windows.windows = {1: {canvas: canvas(), context: context2d, shown: false},
                  2: {canvas: canvas(), context: context2d, shown: false}};
  windows.mainId = 1;
  const draw = (id, width, texts) => {
    Object.assign(windows.windows[id], {pending: {pointer: 0, width, height: 2, areas: []}, texts});
    present.drawPending();
  };
  const nextFrame = () => frames.splice(0).forEach((callback) => callback());
  try {
    draw(1, 4, ['first']);
    assert.deepEqual(shown, [], 'the texts were laid out before their picture was shown');
    draw(1, 4, ['second']);
    draw(2, 4, ['closed dialog']);
    delete windows.windows[2];
    nextFrame();
    assert.deepEqual(shown, [[['first'], 4], [['second'], 4]]);
    // A new size: the texts still due are shown over the canvas at the size they were drawn for.
    draw(1, 4, ['before']);
    draw(1, 6, ['after']);
    assert.deepEqual(shown.slice(2), [[['before'], 4]]);
    nextFrame();
    assert.deepEqual(shown.slice(2), [[['before'], 4], [['after'], 6]]);
    assert.deepEqual(present.textsDue, []);
  } finally {
    windows.layOut = layOut;
    windows.windows = {};
  }
});

test('"Link to this picture" writes the page\'s own address with the script, spaces as +', () => {
  const control = vm.runInNewContext(
      fs.readFileSync(path.join(__dirname, '../../web/link_control.js'), 'utf8') + '; modlabLinkControl',
      {URL, encodeURIComponent, location: {href: 'https://example.org/lab/ccdf.html?embed&x=1#script=Up'}});
  assert.equal(control.address('wait 1ms Up*3 wait 2.5s'),
               'https://example.org/lab/ccdf.html?x=1#script=wait+1ms+Up*3+wait+2.5s');
  assert.equal(control.address(''), 'https://example.org/lab/ccdf.html?x=1', 'nothing pressed: the page itself');
});
