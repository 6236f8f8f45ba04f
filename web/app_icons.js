// Writes the installed app's icons from one of the programs' SVG icons, with rsvg-convert: icon-<size>.png
// as the icon is, and maskable-<size>.png, the icon at 70 % on a square of its background, inside the
// circle a launcher may cut out of it. Run by scripts/build-web.sh; the manifest names them.
//   node web/app_icons.js <icon.svg> <output folder>
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {execFileSync} = require('node:child_process');

const sizes = [192, 512];
const background = '#14304a';  // the programs' icons' own background

const [icon, output] = process.argv.slice(2);
if (!icon || !output) {
  console.error('usage: node web/app_icons.js <icon.svg> <output folder>');
  process.exit(2);
}
const source = fs.readFileSync(icon, 'utf8');
const opening = /<svg\b[^>]*\bviewBox="([^"]+)"[^>]*>/.exec(source);
const end = source.lastIndexOf('</svg>');
if (!opening || end < 0) {
  console.error(`app_icons: ${icon} has no <svg> element with a viewBox`);
  process.exit(1);
}
const drawing = source.slice(opening.index + opening[0].length, end);
const [, , width, height] = opening[1].split(/[\s,]+/).map(Number);
const inset = 0.15;
const maskable = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}">` +
  `<rect width="${width}" height="${height}" fill="${background}"/>` +
  `<svg x="${width * inset}" y="${height * inset}" width="${width * (1 - 2 * inset)}" ` +
  `height="${height * (1 - 2 * inset)}" viewBox="${opening[1]}">${drawing}</svg></svg>`;

fs.mkdirSync(output, {recursive: true});
for (const size of sizes) {
  for (const [name, svg] of [['icon', source], ['maskable', maskable]]) {
    execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png',
                                  '--output', path.join(output, `${name}-${size}.png`)], {input: svg});
  }
}
