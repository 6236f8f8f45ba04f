// The description panel of a program page: what the picture means, in words and numbers, beside it. The
// browser backend hands over the program's description whenever it changes (a summary, a status
// sentence, the state's quantities and a table of its rows, with the same data as CSV: web_description.js);
// the panel shows the summary and both tables as real tables (caption, header cells, units) that anyone
// can read, show on a projector or fold away, has a new status said politely (a run starting, pausing or
// ending, a new dot: changes the picture shows no text for) by the page's one announcer, with its rate
// and order, and gives the state now as a CSV file, the bytes modulation-lab-capture --data writes.
// Written into each program page (web/CMakeLists.txt); also loaded by node for its unit tests.
var modlabDescriptionPanel = (function() {
  'use strict';

  // "name (unit)", or the name alone: a column's header, as the data file names it.
  function header(column) {
    return column.unit ? column.name + ' (' + column.unit + ')' : column.name;
  }

  // The tables the panel lays out for a description: {caption, head: [texts], rows: [[{text, header,
  // number}]]}. The quantities, a single row of values, read down: one row each, with its unit; the
  // table as it is, each row headed by its first value. A table without columns is left out.
  function tablesOf(description, pageText) {
    var quantities = description.quantities;
    var values = quantities.rows[0] || [];
    var tables = [{
      caption: quantities.caption,
      head: [pageText.text('quantity', {}), pageText.text('value', {}), pageText.text('unit', {})],
      rows: quantities.columns.map(function(column, i) {
        var value = values[i] || {value: '', shown: ''};
        return [{text: column.name, header: true, number: false},
                {text: value.shown, header: false, number: typeof value.value !== 'string'},
                {text: column.unit, header: false, number: false}];
      }),
    }];
    var table = description.table;
    if (table.columns.length > 0) {
      tables.push({
        caption: table.caption,
        head: table.columns.map(header),
        rows: table.rows.map(function(row) {
          return row.map(function(value, i) {
            return {text: value.shown, header: i === 0, number: typeof value.value !== 'string'};
          });
        }),
      });
    }
    return tables;
  }

  // What decides the tables' layout, apart from the texts in their cells.
  function shapeOf(tables) {
    return JSON.stringify(tables.map(function(table) {
      return [table.caption, table.head, table.rows.map(function(row) {
        return row.map(function(cell) { return cell.header ? cell.text : ''; });
      })];
    }));
  }

  // The tables as elements; `cells` receives each row's cells, in order, for later texts.
  function tableElements(tables, cells) {
    var fragment = document.createDocumentFragment();
    tables.forEach(function(table) {
      var element = document.createElement('table');
      element.createCaption().textContent = table.caption;
      var headRow = element.createTHead().insertRow();
      table.head.forEach(function(text) {
        var th = document.createElement('th');
        th.scope = 'col';
        th.textContent = text;
        headRow.appendChild(th);
      });
      var body = element.createTBody();
      table.rows.forEach(function(row) {
        var tr = body.insertRow();
        row.forEach(function(cell) {
          var td = document.createElement(cell.header ? 'th' : 'td');
          if (cell.header) td.scope = 'row';
          if (cell.number) td.className = 'number';
          td.textContent = cell.text;
          tr.appendChild(td);
          cells.push(td);
        });
      });
      fragment.appendChild(element);
    });
    return fragment;
  }

  var LAYOUT_INTERVAL_MS = 250;

  // The panel over its elements: {summary, tables, download}. `announce(phrases)` is the page's one
  // announcer (the text layer's announceChanges): the status goes there as a phrase of its own, after
  // the picture's texts. Returns {show(description, csv)}, which the backend calls.
  function make(elements, programName, pageText, announce) {
    var latest = null;       // the description not laid out yet
    var layOutRequested = false;
    var laidOutAt = -Infinity;
    var shape = null;
    var cells = [];
    var status = null;
    var csv = '';

    function layOut() {
      layOutRequested = false;
      laidOutAt = performance.now();
      var description = latest;
      latest = null;
      if (elements.summary.textContent !== description.summary) {
        elements.summary.textContent = description.summary;
      }
      var tables = tablesOf(description, pageText);
      var newShape = shapeOf(tables);
      var texts = [];
      tables.forEach(function(table) {
        table.rows.forEach(function(row) { row.forEach(function(cell) { texts.push(cell.text); }); });
      });
      if (newShape !== shape) {
        shape = newShape;
        cells = [];
        elements.tables.replaceChildren(tableElements(tables, cells));
        keepScrollingReachable();
      } else {
        cells.forEach(function(cell, i) {
          if (cell.textContent !== texts[i]) cell.textContent = texts[i];
        });
      }
      elements.download.disabled = false;
      // The first status is the state the page opens on, which the picture and the summary give.
      if (status !== null && description.status !== status) {
        announce([{key: 'description', order: Infinity, text: description.status}]);
      }
      status = description.status;
    }

    // A table wider than the room it has scrolls across in its place (style.css); the keyboard can then
    // reach it to scroll it, and only then, so that Tab stops nowhere else for nothing.
    function keepScrollingReachable() {
      var box = elements.tables;
      if (box.scrollWidth > box.clientWidth) {
        box.tabIndex = 0;
      } else {
        box.removeAttribute('tabindex');
      }
    }
    if (typeof ResizeObserver === 'function') new ResizeObserver(keepScrollingReachable).observe(elements.tables);

    elements.download.addEventListener('click', function() {
      if (!csv) return;
      modlabSaveFile.save(new Blob([csv], {type: 'text/csv'}), pageText.text('dataFile', {program: programName}));
    });

    return {
      // Laid out at an animation frame, at most every LAYOUT_INTERVAL_MS: an animation hands over a new
      // description at every frame, its numbers change faster than anyone reads them, and laying the
      // tables out again at every frame cost the page's thread and the compositor more than the
      // program's own work. A change after a quiet moment is laid out at the next frame. The data to
      // download is the state now, at once.
      show: function(description, data) {
        latest = description;
        csv = data;
        if (layOutRequested) return;
        layOutRequested = true;
        var wait = laidOutAt + LAYOUT_INTERVAL_MS - performance.now();
        if (wait > 0) {
          setTimeout(function() { requestAnimationFrame(layOut); }, wait);
        } else {
          requestAnimationFrame(layOut);
        }
      },
    };
  }

  return {make: make, tablesOf: tablesOf, shapeOf: shapeOf, header: header};
})();
if (typeof module === 'object' && module.exports) module.exports = modlabDescriptionPanel;
