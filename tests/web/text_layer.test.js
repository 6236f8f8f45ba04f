// The text layer of the program pages (web/text_layer.js): its rules without a browser (which text
// replaced which, what a change says, how often the region speaks), then the pages in headless
// Chromium: for a table of states the layer and the dialog's controls hold exactly the texts
// modulation-lab-capture --texts writes for the same script, each over its text's box; the
// accessibility tree holds the readout after each key, the title first, the graticules as named groups,
// the notice last, and the dialog's whole text and its button; the live region says the new readout;
// the browser's Find finds a readout and a phrase of the supporting text, and the program scrolls to it.
// Needs the built site (scripts/build-web.sh); scripts/test-web.sh runs it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {after, before, describe, test} = require('node:test');
const {followPlaces, phrasesOf, Announcer, ANNOUNCE_INTERVAL_MS} = require('../../web/text_layer.js');
const {promptsOf, nameFor} = require('../../web/key_names.js');
const pageText = require('../../web/page_text.js');
// The key table the web build writes from keys.tsv (scripts/build-web.sh runs first).
const keyTable = require('../../build/web/cmake/keys/key_table.js');
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const {captureCommand, openPage, patience, screenSize, startSite} = require('./site_fixture.js');

describe('text layer rules', () => {
  const text = (string, x, y, width = 100, height = 17) => ({text: string, x, y, width, height, size: 17});

  test('a text that replaces another in its place keeps the place and is a change', () => {
    const before = [text('Title', 100, 0, 300, 50), text(' m = 0.20  ', 200, 500), text('label', 10, 600)];
    const cases = [
      {name: 'nothing changed', after: before, places: [1, 2, 3], changes: []},
      {name: 'a readout rewritten in place', after: [before[0], text(' m = 0.25  ', 200, 500), before[2]],
       places: [1, 2, 3], changes: [{place: 2, text: ' m = 0.25  '}]},
      {name: 'a narrower value centred on the old one', after: [before[0], text('3.5', 240, 500, 20)],
       places: [1, 2], changes: [{place: 2, text: '3.5'}]},
      {name: 'a text in a new place', after: [...before, text('new', 500, 300)], places: [1, 2, 3, 4],
       changes: []},
      {name: 'a text that only grazes another', after: [before[0], text('subtitle', 100, 45), before[1]],
       places: [1, 4, 2], changes: []},
    ];
    for (const c of cases) {
      let next = 4;
      const [places, changes] = followPlaces(before, [1, 2, 3], c.after, () => next++);
      assert.deepEqual(places, c.places, c.name);
      assert.deepEqual(changes, c.changes, c.name);
    }
  });

  test('the changes of one moment are phrases: each changed text with its group\'s texts before it', () => {
    const at = (string, y, group) => ({...text(string, 738, y), ...(group ? {group} : {})});
    const am = [at('AMPLITUDE MODULATION', 48), at('Percent AM = 55.0  ', 64), at('Sidebands are', 80, 'level'),
                at('11.2 dB down  ', 96, 'level'), at('Press F1', 204)];
    const places = [11, 12, 13, 14, 15];
    const cases = [
      {name: 'a readout and a value with its label', changed: [12, 14],
       phrases: [{key: 12, order: 1, text: 'Percent AM = 55.0'},
                 {key: 13, order: 2, text: 'Sidebands are 11.2 dB down'}]},
      {name: 'a readout that holds its label', changed: [12],
       phrases: [{key: 12, order: 1, text: 'Percent AM = 55.0'}]},
      {name: 'two texts of one group: one phrase, up to the last', changed: [13, 14],
       phrases: [{key: 13, order: 2, text: 'Sidebands are 11.2 dB down'}]},
      {name: 'the first text of a group, alone', changed: [13], phrases: [{key: 13, order: 2, text: 'Sidebands are'}]},
      {name: 'nothing changed', changed: [], phrases: []},
    ];
    for (const c of cases) assert.deepEqual(phrasesOf(am, places, c.changed), c.phrases, c.name);
  });

  test('the region speaks at most once an interval, all of a moment together, the latest of each winning', () => {
    let now = 0;
    const timers = [];
    const said = [];
    const announce = Announcer((text) => said.push([now, text]), () => now,
                               (callback, delay) => timers.push({at: now + delay, callback}));
    const runTimersUntil = (time) => {
      timers.sort((a, b) => a.at - b.at);
      while (timers.length > 0 && timers[0].at <= time) {
        const timer = timers.shift();
        now = timer.at;
        timer.callback();
      }
      now = time;
    };
    const readouts = (percent, down) => [{key: 1, order: 1, text: `Percent AM = ${percent}`},
                                         {key: 3, order: 3, text: `Sidebands are ${down} dB down`}];
    announce(readouts('55.0', '11.2'));  // said at once
    runTimersUntil(100);
    announce(readouts('60.0', '10.4'));  // too soon: waits
    runTimersUntil(500);
    announce(readouts('65.0', '9.7'));   // replaces the waiting values
    announce([{key: 0, order: 0, text: 'Title'}]);  // another place, said with them, first
    runTimersUntil(2000);
    // An animation rewriting a place every 3 ms for three seconds.
    for (let t = 2600; t < 5600; t += 3) {
      runTimersUntil(t);
      announce([{key: 9, order: 9, text: `step ${t}`}]);
    }
    runTimersUntil(10_000);
    assert.deepEqual(said.slice(0, 2), [[0, 'Percent AM = 55.0, Sidebands are 11.2 dB down'],
                                        [ANNOUNCE_INTERVAL_MS, 'Title, Percent AM = 65.0, Sidebands are 9.7 dB down']]);
    const sweep = said.slice(2);
    assert.ok(sweep.length <= 4, `the sweep was announced ${sweep.length} times`);
    assert.equal(sweep[sweep.length - 1][1], 'step 5597', 'the last value is said');
    for (let i = 1; i < said.length; i++) assert.ok(said[i][0] - said[i - 1][0] >= ANNOUNCE_INTERVAL_MS);
  });
});

describe('key button names', () => {
  test('each key is named after the prompt line that mentions it, continued lines joined', () => {
    const line = (text, x = 10) => ({text, x});
    const cases = [
      {name: 'one line a prompt', texts: [line('Press up/down arrows to set modulation index'),
                                          line('Press ENTER to start/pause/resume program'),
                                          line('Press F1 to restart program'), line('Press F2 for supporting text')],
       names: {ArrowUp: 'Up arrow: set modulation index', ArrowDown: 'Down arrow: set modulation index',
               Enter: 'ENTER: start/pause/resume program', F1: 'F1: restart program',
               F2: 'F2: show supporting text', F3: null}},
      {name: 'a prompt for each arrow', texts: [line('Press up arrow to increase peak-average test level'),
                                                line('Press down arrow to decrease peak-average test level')],
       names: {ArrowUp: 'Up arrow: increase peak-average test level',
               ArrowDown: 'Down arrow: decrease peak-average test level', Enter: null}},
      {name: 'prompts continued on indented lines', texts: [line('Percent AM = 50.0  '), line('Press up/down arrows'),
                                                            line('    to set %AM'), line('Press ENTER to'),
                                                            line('    start/pause/resume'), line('    elsewhere', 300)],
       names: {ArrowUp: 'Up arrow: set %AM', Enter: 'ENTER: start/pause/resume'}},
      {name: 'no prompts', texts: [line('Phase Modulation')], names: {ArrowUp: null}},
      // A program in another language: its prompts read through their English, and named as shown, which
      // names the key in the program's own words.
      {name: 'prompts in another language, one continued',
       texts: [line('Pfeil hoch/runter:'), line('    %AM einstellen'), line('F2: Begleittext'),
               line('Percent AM = 50,0')],
       english: {'Pfeil hoch/runter:': 'Press up/down arrows', '%AM einstellen': '    to set %AM',
                 'F2: Begleittext': 'Press F2 for supporting text'},
       names: {ArrowUp: 'Pfeil hoch/runter: %AM einstellen', F2: 'F2: Begleittext', Enter: null}},
    ];
    for (const c of cases) {
      const prompts = promptsOf(c.texts, c.english && ((shown) => c.english[shown.trim()] ?? shown));
      for (const [code, name] of Object.entries(c.names)) {
        const key = keyTable.find((row) => row.code === code);
        assert.equal(nameFor(key, prompts, pageText), name, `${c.name}: ${code}`);
      }
    }
  });
});

let running;
let browser;
let siteUrl;

before(async () => {
  running = await startSite();
  ({browser, url: siteUrl} = running);
});

after(() => running?.stop());

describe('program pages', () => {
  // Opens a program's page once its first frame is shown with its texts (they follow the picture);
  // closing it asserts that it logged no error.
  async function open(program) {
    const session = await openPage(browser, `${siteUrl}${program}.html`);
    // The picture once every key so far has been handled and shown, with its texts.
    session.settle = () => session.page.evaluate(() => Module.modlab.captureNextFrame());
    await session.settle();
    return session;
  }

  // The texts of the page's layers, the main window's and the open dialog's, each box measured from its
  // span's place on the page, in pixels of its window.
  function layerTexts(page) {
    return page.evaluate(() => {
      const layers = {main: [], dialog: []};
      for (const layer of document.querySelectorAll('.modlab-text-layer')) {
        const canvas = layer.previousElementSibling;
        const canvasBox = canvas.getBoundingClientRect();
        const scale = canvasBox.width / canvas.width;
        for (const span of layer.querySelectorAll('span')) {
          const box = span.getBoundingClientRect();
          layers[canvas.id === 'screen' ? 'main' : 'dialog'].push({
            text: span.textContent, x: (box.left - canvasBox.left) / scale, y: (box.top - canvasBox.top) / scale,
            width: box.width / scale, height: box.height / scale});
        }
      }
      return layers;
    });
  }

  // The lines of the open dialog's text as the page holds them, each with its text (its runs joined by
  // a space), the left edge and width of its characters and the top of its line, in pixels of the main
  // window, where the capture tool places the dialog's texts, and whether the view shows it.
  function viewLines(page) {
    return page.evaluate(() => {
      const view = document.querySelector('.modlab-dialog-text');
      const canvas = document.getElementById('screen');
      const canvasBox = canvas.getBoundingClientRect();
      const scale = canvasBox.width / canvas.width;
      const viewBox = view.getBoundingClientRect();
      const lineHeight = parseFloat(view.style.lineHeight);
      const lines = [];
      for (const span of view.querySelectorAll('span')) {
        const index = Math.round(span.offsetTop / lineHeight);
        while (lines.length <= index) lines.push({text: '', runs: []});
        lines[index].runs.push(span);
      }
      const characters = (span) => {
        const range = document.createRange();
        range.selectNodeContents(span);
        return range.getBoundingClientRect();
      };
      return lines.map((line, index) => {
        const boxes = line.runs.map(characters);
        const top = index * lineHeight - view.scrollTop;
        return {
          text: line.runs.map((span) => span.textContent).join(' '),
          x: boxes.length ? (boxes[0].left - canvasBox.left) / scale : 0,
          width: boxes.length ? (boxes[boxes.length - 1].right - boxes[0].left) / scale : 0,
          y: (viewBox.top - canvasBox.top) / scale + top,
          shown: top >= 0 && top < view.clientHeight,
        };
      });
    });
  }

  function capturedTexts(program, script) {
    const file = path.join(running.pictures, `texts-${fs.readdirSync(running.pictures).length}.json`);
    execFileSync(captureCommand, [program, '--texts', file, '--script', script], {stdio: 'inherit'});
    return JSON.parse(fs.readFileSync(file, 'utf8')).texts;
  }

  // The states: each program's first screen, after Up and Down, after ENTER and a while of animation,
  // with the dialog open. Keys as Playwright names them, and the same as a capture script.
  const states = [
    ...['phase-modulation', 'ccdf', 'amplitude-modulation', 'amplitude-modulation-long', 'angle-modulation',
        'angle-modulation-b'].map((program) => ({program, keys: [], script: ''})),
    {program: 'phase-modulation', keys: ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowDown'], script: 'Up*3 Down'},
    {program: 'ccdf', keys: ['ArrowUp', 'ArrowUp', 'ArrowDown'], script: 'Up*2 Down'},
    {program: 'amplitude-modulation', keys: ['ArrowUp', 'ArrowDown'], script: 'Up Down'},
    {program: 'phase-modulation', keys: ['ArrowUp', 'Enter'], pause: 1000, script: 'Up Enter wait 1s'},
    {program: 'angle-modulation-b', keys: ['Enter'], pause: 1000, script: 'Enter wait 1s'},
    {program: 'phase-modulation', keys: ['ArrowUp'], script: 'Up', dialogKey: 'F2'},
    {program: 'ccdf', keys: [], script: '', dialogKey: 'F2'},
    {program: 'angle-modulation', keys: [], script: '', dialogKey: 'F3'},
  ];
  for (const state of states) {
    const script = state.dialogKey ? `${state.script} ${state.dialogKey}`.trim() : state.script;
    test(`${state.program} after "${script}": the layer holds the texts --texts writes, each over its box`,
         async () => {
      const session = await open(state.program);
      for (const key of state.keys) await session.page.keyboard.press(key);
      if (state.dialogKey) {
        await session.page.keyboard.press(state.dialogKey);
        await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 1, null,
                                           {timeout: patience, polling: 20});
      }
      if (state.pause) await session.page.waitForTimeout(state.pause);
      await session.settle();
      const shown = await layerTexts(session.page);
      // The main window's texts: those of the state the dialog opened over, which it leaves as they are.
      const expected = capturedTexts(state.program, state.script);
      assert.deepEqual(shown.main.map((t) => t.text), expected.map((t) => t.text));
      shown.main.forEach((t, i) => {
        for (const side of ['x', 'y', 'width', 'height']) {
          assert.ok(Math.abs(t[side] - expected[i][side]) <= 0.5,
                    `"${t.text}": ${side} ${t[side]} on the page, ${expected[i][side]} drawn`);
        }
      });
      if (state.dialogKey) {
        // The dialog's texts, what the capture shows over the main window's, are its controls': its
        // text's lines as the view shows them, each over its drawn line, and its OK button's label.
        const drawn = capturedTexts(state.program, script).filter((t) => !expected.some(
            (main) => main.text === t.text && main.x === t.x && main.y === t.y));
        assert.deepEqual(shown.dialog, [], 'the controls hold the dialog\'s texts, not the text layer');
        assert.equal(drawn[drawn.length - 1].text, 'OK');
        assert.deepEqual(await session.page.evaluate(() => Array.from(
            document.querySelectorAll('.modlab-dialog-button'), (button) => button.textContent)), ['OK']);
        // The browser's glyphs are spaced out to the drawn line's width, to within a per cent.
        const lines = await viewLines(session.page);
        for (const t of drawn.slice(0, -1)) {
          const line = lines.find((shown) => shown.shown && Math.abs(shown.y - t.y) <= 0.5);
          assert.equal(line?.text, t.text.trimEnd(), `the line at ${t.y}`);
          assert.ok(Math.abs(line.x - t.x) <= 0.5 && Math.abs(line.width - t.width) <= 0.01 * t.width + 1,
                    `"${t.text}": at ${line.x}, ${line.width} wide on the page; ${t.x}, ${t.width} drawn`);
        }
      }
      await session.close();
    });
  }

  test('phase-modulation: the accessibility tree holds the readout after each key, the live region says it',
       async () => {
    const session = await open('phase-modulation');
    const steps = [['ArrowUp', '0.25'], ['ArrowUp', '0.30'], ['ArrowDown', '0.25'], ['ArrowDown', '0.20']];
    for (const [key, value] of steps) {
      await session.page.keyboard.press(key);
      await session.settle();
      const readout = `Modulation Index = m = ${value}`;
      assert.ok((await session.page.locator('#screen + .modlab-text-layer').ariaSnapshot()).includes(readout),
                `the tree holds "${readout}" after ${key}`);
    }
    // The first change was said at once; the others wait their turn, and the last value is said.
    await session.page.waitForFunction(
        () => document.querySelector('.modlab-announcer[aria-live="polite"]')?.textContent ===
              'Modulation Index = m = 0.20', null, {timeout: 5000, polling: 50});
    await session.close();
  });

  test('the live region says the new readout after Up', async () => {
    const session = await open('phase-modulation');
    await session.page.keyboard.press('ArrowUp');
    await session.settle();
    assert.equal(await session.page.locator('.modlab-announcer').textContent(), 'Modulation Index = m = 0.25');
    await session.close();
  });

  test('a drag selects a text on the picture, and the keyboard stays with the program', async () => {
    const session = await open('phase-modulation');
    const title = await session.page.locator('#screen + .modlab-text-layer span', {hasText: 'Phase Modulation'})
        .boundingBox();
    await session.page.mouse.move(title.x + 2, title.y + title.height / 2);
    await session.page.mouse.down();
    await session.page.mouse.move(title.x + title.width - 2, title.y + title.height / 2, {steps: 5});
    await session.page.mouse.up();
    assert.match(await session.page.evaluate(() => window.getSelection().toString()), /^Phase Modulatio/);
    assert.equal(await session.page.evaluate(() => document.activeElement.id), 'screen');
    await session.close();
  });

  test('the browser\'s Find finds a readout, and a phrase of the supporting text while the dialog is open',
       async () => {
    const session = await open('phase-modulation');
    assert.equal(await session.page.evaluate(() => window.find('Modulation Index')), true);
    assert.equal(await session.page.evaluate(() => window.find('could just as well be')), false);
    await session.page.keyboard.press('F2');
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 1, null,
                                       {timeout: patience, polling: 20});
    await session.settle();
    assert.equal(await session.page.evaluate(() => window.find('could just as well be')), true);
    assert.equal(await session.page.evaluate(() => window.getSelection().toString()), 'could just as well be');
    await session.close();
  });

  test('phase-modulation: the key buttons are named after the program\'s prompts', async () => {
    const session = await open('phase-modulation');
    const names = await session.page.locator('#key-buttons button').evaluateAll(
        (buttons) => buttons.map((button) => button.getAttribute('aria-label')));
    assert.deepEqual(names, ['Up arrow: set modulation index', 'Down arrow: set modulation index',
                             'ENTER: start/pause/resume program', 'F1: restart program', 'F2: show supporting text']);
    await session.close();
  });

  test('the dialog is a modal dialog named by its caption; the keyboard goes into it and back', async () => {
    const session = await open('ccdf');
    await session.page.keyboard.press('F2');
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 1, null,
                                       {timeout: patience, polling: 20});
    await session.settle();
    const dialog = session.page.getByRole('dialog', {name: 'CCDF'});
    assert.equal(await dialog.getAttribute('aria-modal'), 'true');
    assert.equal(await dialog.evaluate((frame) => frame.contains(document.activeElement)), true);
    assert.match(await dialog.ariaSnapshot(), /complementary cumulative distribution/);
    await session.page.keyboard.press('Enter');
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 0, null,
                                       {timeout: patience, polling: 20});
    assert.equal(await session.page.evaluate(() => document.activeElement.id), 'screen');

    // The program still gets the pointer over its controls: a click on the OK button presses the drawn one.
    await session.page.keyboard.press('F2');
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 1, null,
                                       {timeout: patience, polling: 20});
    await session.settle();
    await dialog.getByRole('button', {name: 'OK'}).click();
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 0, null,
                                       {timeout: patience, polling: 20});
    await session.close();
  });

  test('the accessibility tree reads the title first, each graticule as a named group, the maker notice last',
       async () => {
    const session = await open('amplitude-modulation');
    await session.page.keyboard.press('ArrowUp');
    await session.settle();
    const tree = await session.page.locator('#screen + .modlab-text-layer').ariaSnapshot();
    const lines = tree.split('\n').map((line) => line.trim());
    assert.equal(lines[0], '- text: AMPLITUDE MODULATION Percent AM = 55.0');
    assert.ok(lines.includes('- group "Sideband level": Sidebands are 11.2 dB down'), tree);
    assert.ok(lines.includes('- group "Spectrum analyzer, 10 dB per division": Spectrum Analyzer (10 dB/div)'), tree);
    assert.equal(lines[lines.length - 1], '- group "Maker notice": © 2026 Modulation Lab and contributors');
    await session.close();
  });

  test('the dialog\'s tree holds its whole text and its OK button; Find scrolls the program to what it finds',
       async () => {
    const session = await open('amplitude-modulation');
    await session.page.keyboard.press('F2');
    await session.page.waitForFunction(() => Module.modlab.status().openDialogs === 1, null,
                                       {timeout: patience, polling: 20});
    await session.settle();
    const tree = await session.page.getByRole('dialog', {name: 'Dialog'}).ariaSnapshot();
    const text = fs.readFileSync(path.join(__dirname, '../../amplitude_modulation/supporting_text.cpp'), 'utf8');
    const literal = text.slice(text.indexOf('supportingText[] =')).match(/"((?:[^"\\]|\\.)*)"/g)
        .map((piece) => piece.slice(1, -1)).join('')
        .replace(/\\r\\n|\\n|\\t/g, ' ').replace(/\\xC2\\xB0/g, '°').replace(/\\(.)/g, '$1').replace(/\s+/g, ' ').trim();
    assert.ok(tree.includes(`- document: "${literal}"`), `the tree holds the whole supporting text: ${tree}`);
    assert.ok(tree.includes('- button "OK"'), tree);

    assert.equal(await session.page.evaluate(() => window.find('no component in quadrature')), true);
    await session.page.waitForFunction(() => document.querySelector('.modlab-dialog-text').scrollTop > 0, null,
                                       {timeout: patience, polling: 20});
    await session.settle();
    const lines = await viewLines(session.page);
    const found = lines.findIndex((line) => line.text.includes('component in quadrature'));
    assert.ok(lines[found].shown, 'the program shows the line Find found');
    await session.close();
  });
});

describe('accessibility audit', () => {
  // axe-core's violations on the page as it is now: each rule with the elements that break it.
  async function violations(page) {
    await page.evaluate(axeSource);
    const found = await page.evaluate(() => axe.run(document).then((results) => results.violations));
    return found.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  }

  test('the index', async () => {
    const page = await browser.newPage();
    await page.goto(siteUrl);
    assert.deepEqual(await violations(page), []);
    await page.close();
  });

  for (const [program, dialogKey] of [['phase-modulation', 'F2'], ['ccdf', 'F2'], ['amplitude-modulation', 'F2'],
                                      ['amplitude-modulation-long', 'F2'], ['angle-modulation', 'F3'],
                                      ['angle-modulation-b', 'F3']]) {
    test(`${program}, before and after the dialog opens`, async () => {
      const page = await browser.newPage({viewport: {width: 1100, height: 860}, screen: screenSize});
      await page.goto(`${siteUrl}${program}.html`);
      await page.waitForFunction(() => window.Module && Module.modlab && Module.modlab.status().frames > 0, null,
                                 {timeout: patience, polling: 20});
      await page.evaluate(() => Module.modlab.captureNextFrame());
      assert.deepEqual(await violations(page), [], 'before');
      await page.keyboard.press(dialogKey);
      await page.waitForFunction(() => Module.modlab.status().openDialogs === 1, null,
                                 {timeout: patience, polling: 20});
      await page.evaluate(() => Module.modlab.captureNextFrame());
      assert.deepEqual(await violations(page), [], 'with the dialog open');
      await page.close();
    });
  }
});
