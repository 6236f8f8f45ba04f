// Writes a program's page as one self-contained file for offline use: the programs' module's script,
// its WebAssembly and the faces (both as scripts) go inside the page, so that it works as the
// only file in a folder, opened from disk with no network. The page's own script runs the carried
// scripts from there (web/page.js); its policy's hashes name them (web/page_policy.js). Its link to the
// site's index, which is not beside it, becomes plain words, and its first picture goes. Run by
// scripts/build-web.sh. The page holds its style sheet already.
//   node web/offline_page.js <site folder> <program> <output.html>
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {withPolicy} = require('./page_policy.js');

const [site, program, output] = process.argv.slice(2);
if (!site || !program || !output) {
  console.error('usage: node web/offline_page.js <site folder> <program> <output.html>');
  process.exit(2);
}
const read = (file) => fs.readFileSync(path.join(site, file), 'utf8');
// Marks the words this script writes into the page for the pages' catalogues, which translate them
// there as they translate the page's own.
const trNoop = (english) => english;

// A script's text inside a <script> element. Only "</script" could end the element early, and "<!--"
// changes how the page reads what follows; in a script either can only stand in a string, a regular
// expression or a comment, where "<\/" and "<\!" mean the same.
function carried(file) {
  const text = read(file).replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
  return `<script type="text/plain" data-file="${file}">${text}</script>\n`;
}

let page = read(`${program}.html`);
const pageScript = '<script data-program=';
const moduleName = (/<script data-program="[^"]*" data-module="([^"]+)"/.exec(page) || [])[1];
const moduleScript = (/<script data-program="[^"]*"[^>]*\sdata-script="([^"]+)"/.exec(page) || [])[1];
const indexLink = '<a href="index.html">All programs of Modulation Lab</a>';
const firstPicture = /<img\s+id="first-picture"[^>]*>/;
if (!moduleName || !moduleScript || !page.includes(indexLink) || !firstPicture.test(page)) {
  console.error(`offline_page: ${program}.html has no page script naming its module, no link to the index or ` +
                'no first picture');
  process.exit(1);
}
// The carried scripts come before the page's script, which looks for them as it starts; the languages'
// catalogues too, of which the page runs the one of its language (page_language.js). Only the languages
// that the shared faces draw: a language with faces of its own (Russian, Chinese, Japanese) would show
// empty boxes without them, and carrying them would make every student's file far larger; its pages
// are English here, and the site, which works offline once visited, has them. Not the pseudo-language's
// either, which is for testing the site.
const ownFaces = ((/\sdata-language-faces="([^"]*)"/.exec(page) || [])[1] || '').split(' ')
    .map((entry) => entry.split('=')[0].replace('-', '_')).filter(Boolean);
const catalogues = fs.readdirSync(path.join(site, 'lang'))
    .filter((file) => file.endsWith('.js') && file !== 'en_XA.js' && !ownFaces.includes(file.slice(0, -3))).sort()
    .map((file) => carried(`lang/${file}`)).join('');
page = page.replace(pageScript, carried(`${moduleName}.wasm.js`) + carried('fonts/faces.js') + carried(moduleScript) +
                                catalogues + pageScript);
// The page is the only file in its folder and works from disk: no offline worker, no app manifest or icon.
page = page.replace(/<link rel="(manifest|apple-touch-icon)"[^>]*>\n/g, '')
           .replace(/<script src="register-worker\.[^"]*"[^>]*><\/script>\n/, '');
// The site's index and the first picture are not beside the one file (which opens from disk at once).
page = page.replace(indexLink, trNoop('One program of Modulation Lab, in one file for offline use.'));
page = page.replace(firstPicture, '').replace(/<link rel="preload" as="image"[^>]*>\n/, '');
page = withPolicy(page);
fs.mkdirSync(path.dirname(output), {recursive: true});
fs.writeFileSync(output, page);
