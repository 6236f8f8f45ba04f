// The site's files under names with their hash (web/hashed_copies.js) and the pages that name them
// (web/site_names.js): a copy's name follows its contents, a rebuild leaves only the new copy, and a
// page can name no file the site lacks. Needs no browser.
'use strict';
const assert = require('node:assert/strict');
const {createHash} = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const {after, test} = require('node:test');
const {withSiteNames} = require('../../web/site_names.js');

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'modlab-names-'));
after(() => fs.rmSync(folder, {recursive: true, force: true}));

function hashedCopies(...pairs) {
  const run = spawnSync(process.execPath, [path.join(__dirname, '../../web/hashed_copies.js'),
                                           path.join(folder, 'names.json'), path.join(folder, 'site'), ...pairs],
                        {encoding: 'utf8'});
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(fs.readFileSync(path.join(folder, 'names.json'), 'utf8'));
}
const hashOf = (text) => createHash('sha256').update(text).digest('hex').slice(0, 16);
const siteFiles = (sub = '') => fs.readdirSync(path.join(folder, 'site', sub)).sort();

test('each copy is named by its contents, and a rebuild leaves only the new copy and what is not a copy', () => {
  const sources = path.join(folder, 'sources');
  fs.mkdirSync(sources);
  const write = (name, text) => fs.writeFileSync(path.join(sources, name), text);
  write('module.js', 'the module');
  write('face.ttf', 'a face');
  const first = hashedCopies(`module.js=${path.join(sources, 'module.js')}`,
                             `fonts/Face-Bold.ttf=${path.join(sources, 'face.ttf')}`);
  assert.deepEqual(first, {'module.js': `module.${hashOf('the module')}.js`,
                           'fonts/Face-Bold.ttf': `fonts/Face-Bold.${hashOf('a face')}.ttf`});
  for (const copy of Object.values(first)) {
    assert.equal(fs.readFileSync(path.join(folder, 'site', copy), 'utf8'), copy.startsWith('fonts') ? 'a face' : 'the module');
  }
  // The old copy's compressed copies go with it, and the file under its own name; another file of the
  // folder, even one named alike, stays.
  const oldModule = first['module.js'];
  fs.writeFileSync(path.join(folder, 'site', `${oldModule}.br`), 'compressed');
  fs.writeFileSync(path.join(folder, 'site', `${oldModule}.gz`), 'compressed');
  fs.writeFileSync(path.join(folder, 'site', 'module.js'), 'the module under its own name, as once built');
  fs.writeFileSync(path.join(folder, 'site', 'module.wasm.js'), 'for a page opened from disk');
  fs.writeFileSync(path.join(folder, 'site', 'other.0123456789abcdef.js'), 'another name');
  write('module.js', 'the module, rebuilt');
  const second = hashedCopies(`module.js=${path.join(sources, 'module.js')}`,
                              `fonts/Face-Bold.ttf=${path.join(sources, 'face.ttf')}`);
  assert.equal(second['module.js'], `module.${hashOf('the module, rebuilt')}.js`);
  assert.equal(second['fonts/Face-Bold.ttf'], first['fonts/Face-Bold.ttf'], 'an unchanged file keeps its name');
  assert.deepEqual(siteFiles(), [second['module.js'], 'fonts', 'module.wasm.js', 'other.0123456789abcdef.js'].sort());
  assert.deepEqual(siteFiles('fonts'), [path.basename(first['fonts/Face-Bold.ttf'])]);
});

test('a page names the copies, and naming a file the site lacks stops the build', () => {
  const names = {'module.js': 'module.0123456789abcdef.js', 'fonts/Face.ttf': 'fonts/Face.fedcba9876543210.ttf'};
  const page = '<script data-script="{{module.js}}" data-face-files="{{fonts/Face.ttf}} {{fonts/Face.ttf}}">' +
               'if (a) {{b}}</script>';
  assert.equal(withSiteNames(page, names),
               '<script data-script="module.0123456789abcdef.js" data-face-files="fonts/Face.fedcba9876543210.ttf ' +
               'fonts/Face.fedcba9876543210.ttf">if (a) {{b}}</script>');
  assert.throws(() => withSiteNames('<script src="{{missing.js}}"></script>', names), /no hashed copy of missing\.js/);
});
