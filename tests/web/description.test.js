// The description panel of the program pages (web/description_panel.js): its tables without a browser,
// then in each browser engine (tests/web/engines.js; MODLAB_ENGINES picks some): the summary and real
// tables (caption, header cells, units) beside the picture, following the program; a ccdf key, which
// changes no text in the picture, said in the page's live region, and a run of phase-modulation said
// once as it starts, not at every step; and "Download data (CSV)" giving the bytes that
// modulation-lab-capture --data writes for the same keys. Needs the built site (scripts/build-web.sh);
// scripts/test-web.sh runs it.
'use strict';
const assert = require('node:assert/strict');
const {after, before, describe, test} = require('node:test');
const {tablesOf, shapeOf} = require('../../web/description_panel.js');
const pageText = require('../../web/page_text.js');
const {launch, selectedEngines} = require('./engines.js');
const {closeWithoutErrors, savedFile, serveSite} = require('./site_fixture.js');

describe('description panel rules', () => {
  const value = (v, shown) => ({value: v, shown});
  const description = (level) => ({
    summary: 'Index 1.00.', status: 'Ready.',
    quantities: {caption: 'Now', columns: [{name: 'Index', unit: ''}, {name: 'State', unit: ''}],
                 rows: [[value(1.0000000000000002, '1.00'), value('paused', 'paused')]]},
    table: {caption: 'Lines', columns: [{name: 'Order', unit: ''}, {name: 'Level', unit: 'dB'}],
            rows: [[value(0, '0'), value(0, '0')], [value(1, '1'), value(level, level === null ? '-infinity' : '-7.13')]]},
  });

  test('the quantities read down with their units; the table keeps its columns, each row headed by its first value',
       () => {
    const [quantities, table] = tablesOf(description(-7.13), pageText);
    assert.equal(quantities.caption, 'Now');
    assert.deepEqual(quantities.head, ['Quantity', 'Value', 'Unit']);
    assert.deepEqual(quantities.rows.map((row) => row.map((cell) => cell.text)), [['Index', '1.00', ''], ['State', 'paused', '']]);
    assert.deepEqual(quantities.rows.map((row) => [row[0].header, row[1].number]), [[true, true], [true, false]]);
    assert.deepEqual(table.head, ['Order', 'Level (dB)']);
    assert.deepEqual(table.rows[1].map((cell) => [cell.text, cell.header, cell.number]),
                     [['1', true, true], ['-7.13', false, true]]);
    // An infinite level (null in the data) is still a number column's value.
    assert.equal(tablesOf(description(null), pageText)[1].rows[1][1].number, true);
    const alone = description(0);
    alone.table = {caption: '', columns: [], rows: []};
    assert.equal(tablesOf(alone, pageText).length, 1);
  });

  test('new values keep the layout; new rows or headers make a new one', () => {
    const shape = shapeOf(tablesOf(description(-7.13), pageText));
    assert.equal(shapeOf(tablesOf(description(-9.5), pageText)), shape);
    const longer = description(-7.13);
    longer.table.rows.push([value(2, '2'), value(-20, '-20.0')]);
    assert.notEqual(shapeOf(tablesOf(longer, pageText)), shape);
    const renamed = description(-7.13);
    renamed.quantities.columns[0].name = 'Criterion';
    assert.notEqual(shapeOf(tablesOf(renamed, pageText)), shape);
  });
});

let served;
let siteUrl;

before(async () => {
  served = await serveSite();
  siteUrl = served.url;
});

after(() => served?.stop());

// The panel as a reader finds it: the summary, each table's caption, header cells and rows.
function panel() {
  const cells = (row) => Array.from(row.cells, (cell) => ({text: cell.textContent, tag: cell.tagName, scope: cell.scope}));
  return {
    open: document.querySelector('#description details').open,
    beside: document.getElementById('description').getBoundingClientRect().left >=
            document.getElementById('screen').getBoundingClientRect().right,
    summary: document.getElementById('description-summary').textContent,
    said: document.querySelector('.modlab-announcer')?.textContent ?? '',
    download: !document.getElementById('download-data').disabled,
    tables: Array.from(document.querySelectorAll('#description-tables table'), (table) => ({
      caption: table.caption.textContent,
      head: cells(table.tHead.rows[0]),
      rows: Array.from(table.tBodies[0].rows, cells),
    })),
  };
}

for (const engineName of selectedEngines()) {
  describe(engineName, () => {
    let engine;
    before(async () => { engine = await launch(engineName); });
    after(async () => { await engine?.close(); });

    test('ccdf: the panel beside the picture, a key said in its live region, the download the capture\'s file',
         async () => {
      const page = await engine.open(`${siteUrl}ccdf.html`, {viewport: {width: 1600, height: 900}});
      await page.waitFor(() => document.querySelectorAll('#description-tables table').length === 2);
      const first = await page.evaluate(panel);
      assert.ok(first.open && first.beside && first.download, 'open beside the picture, with its download');
      assert.equal(first.summary, 'Peak criterion 3.00 dB above the average power: the trace on the screen is at or ' +
                                  'above it 28.6 % of the time (286 of 1001 samples); 1 point plotted.');
      assert.equal(first.said, '', 'the state the page opens on is not announced');
      const [quantities, points] = first.tables;
      assert.equal(quantities.caption, 'CCDF now');
      assert.deepEqual(quantities.head.map((cell) => [cell.text, cell.tag, cell.scope]),
                       [['Quantity', 'TH', 'col'], ['Value', 'TH', 'col'], ['Unit', 'TH', 'col']]);
      assert.deepEqual(quantities.rows[0].map((cell) => [cell.text, cell.tag]),
                       [['Current peak criterion', 'TH'], ['3.00', 'TD'], ['dB above the average power', 'TD']]);
      assert.equal(points.caption, 'Points plotted on the trace on the screen');
      assert.deepEqual(points.head.map((cell) => cell.text),
                       ['Peak criterion (dB above the average power)', 'Peak criterion (divisions above the average line)',
                        'Time at or above the criterion (%)', 'Samples at or above the criterion (of 1001)']);
      assert.deepEqual(points.rows.map((row) => row.map((cell) => cell.text)), [['3.00', '1.00', '28.6', '286']]);

      // Up draws a dot and moves a line: no text of the picture changes, the live region says it.
      await page.press('ArrowUp');
      await page.waitFor(() => (document.querySelector('.modlab-announcer')?.textContent ?? '') !== '');
      const afterUp = await page.evaluate(panel);
      assert.equal(afterUp.said, 'Point at 3.30 dB: 27.5 % of the time.');
      assert.deepEqual(afterUp.tables[1].rows.map((row) => row[0].text), ['3.00', '3.30']);

      const file = await savedFile(page, () => page.evaluate(() => document.getElementById('download-data').click()));
      assert.equal(file.name, 'ccdf.csv');
      assert.equal(file.type, 'text/csv');
      assert.equal(file.bytes.toString('utf8'), served.capturedText('ccdf', '--data', 'csv', 'Up'));
      await closeWithoutErrors(page);
    });

    test('phase-modulation: the start of the run is said once, not its steps, and the panel follows them',
         async () => {
      const page = await engine.open(`${siteUrl}phase-modulation.html`);
      await page.waitFor(() => document.querySelectorAll('#description-tables table').length === 2);
      // Everything the page's live region says from here on (it is made at the first announcement).
      await page.evaluate(() => {
        window.statusesSaid = [];
        new MutationObserver(() => {
          const region = document.querySelector('.modlab-announcer');
          if (region && region.textContent !== window.statusesSaid[window.statusesSaid.length - 1]) {
            window.statusesSaid.push(region.textContent);
          }
        }).observe(document.body, {childList: true, characterData: true, subtree: true});
      });
      await page.press('Enter');
      // A second and more of phasors, twenty steps and more, whose turns the table follows.
      await page.waitFor(() => {
        const row = Array.from(document.querySelectorAll('#description-tables tr'))
            .find((tr) => tr.cells[0].textContent === 'Tone phase');
        return row && Number(row.cells[1].textContent) >= 0.05;
      });
      assert.deepEqual(await page.evaluate(() => window.statusesSaid), ['The phasors are turning.']);
      const turning = await page.evaluate(panel);
      assert.deepEqual(turning.tables[0].rows.map((row) => row[0].text), ['Modulation index m', 'Phasors', 'Tone phase']);
      assert.equal(turning.tables[0].rows[1][1].text, 'turning');
      assert.equal(turning.tables[1].rows.length, 8);
      await closeWithoutErrors(page);
    });
  });
}
