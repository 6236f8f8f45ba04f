// Shrinks a picture of modulation-lab-capture for the index, which shows it smaller than the window:
// each new pixel the average of the part of the old pixels it covers, so thin lines stay visible as
// lighter ones. Reads and writes the capture tool's kind of PNG (8-bit RGB, not interlaced); the tests
// read the tool's pictures and the page's downloads with the same reader. Run by scripts/build-web.sh.
//   node web/shrink_picture.js <input.png> <width> <output.png>
'use strict';
const fs = require('node:fs');
const zlib = require('node:zlib');

// What a PNG filter predicts a byte from its neighbours to the left, above and above left.
function predictor(filter, left, up, upLeft) {
  switch (filter) {
    case 0: return 0;
    case 1: return left;
    case 2: return up;
    case 3: return (left + up) >> 1;
    case 4: {
      const p = left + up - upLeft;
      const [toLeft, toUp, toUpLeft] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
      if (toLeft <= toUp && toLeft <= toUpLeft) return left;
      return toUp <= toUpLeft ? up : upLeft;
    }
    default: throw new Error(`unknown PNG filter ${filter}`);
  }
}

// The size and RGB bytes of an 8-bit RGB or RGBA PNG that is not interlaced (a browser's canvas writes
// RGBA), read from its file or its bytes, and whether every pixel is opaque.
function readPng(source) {
  const name = Buffer.isBuffer(source) ? 'the PNG' : source;
  const data = Buffer.isBuffer(source) ? source : fs.readFileSync(source);
  let width = 0, height = 0, channels = 3;
  const compressed = [];
  for (let at = 8; at < data.length; at += 12 + data.readUInt32BE(at)) {
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + data.readUInt32BE(at));
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) {
        throw new Error(`${name} is not an 8-bit RGB or RGBA PNG`);
      }
      channels = body[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
  }
  const filtered = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = filtered[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const at = y * stride + x;
      const left = x >= channels ? pixels[at - channels] : 0;
      const up = y > 0 ? pixels[at - stride] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[at - stride - channels] : 0;
      pixels[at] = filtered[y * (stride + 1) + 1 + x] + predictor(filter, left, up, upLeft);
    }
  }
  if (channels === 3) return {width, height, rgb: pixels, opaque: true};
  const rgb = Buffer.alloc(width * height * 3);
  let opaque = true;
  for (let i = 0, j = 0; i < pixels.length; i += 4, j += 3) {
    pixels.copy(rgb, j, i, i + 3);
    opaque = opaque && pixels[i + 3] === 255;
  }
  return {width, height, rgb, opaque};
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function chunk(type, body) {
  const typed = Buffer.concat([Buffer.from(type, 'latin1'), body]);
  let crc = 0xffffffff;
  for (const byte of typed) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  const check = Buffer.alloc(4);
  check.writeUInt32BE((crc ^ 0xffffffff) >>> 0);
  return Buffer.concat([length, typed, check]);
}

// An 8-bit RGB PNG, each row behind the Paeth filter, which suits the smooth edges of a shrunk picture.
function pngBytes({width, height, rgb}) {
  const stride = width * 3;
  const filtered = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; y++) {
    filtered[y * (stride + 1)] = 4;
    for (let x = 0; x < stride; x++) {
      const at = y * stride + x;
      const left = x >= 3 ? rgb[at - 3] : 0;
      const up = y > 0 ? rgb[at - stride] : 0;
      const upLeft = x >= 3 && y > 0 ? rgb[at - stride - 3] : 0;
      filtered[y * (stride + 1) + 1 + x] = (rgb[at] - predictor(4, left, up, upLeft)) & 0xff;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(filtered, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

// The picture at `width` pixels, its height in the same proportion: each new pixel averages the old
// ones under it, the ones it covers in part by the part covered.
function shrink(picture, width) {
  const scale = picture.width / width;
  const height = Math.max(1, Math.round(picture.height / scale));
  const rgb = Buffer.alloc(width * height * 3);
  // For each new column (row), the old ones it covers with the share of each.
  const spans = (count, old) => Array.from({length: count}, (_, n) => {
    const from = n * old / count, to = (n + 1) * old / count, parts = [];
    for (let i = Math.floor(from); i < Math.min(Math.ceil(to), old); i++) {
      parts.push([i, Math.min(to, i + 1) - Math.max(from, i)]);
    }
    return parts;
  });
  const columns = spans(width, picture.width), rows = spans(height, picture.height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const sum = [0, 0, 0];
      let weight = 0;
      for (const [oldY, shareY] of rows[y]) {
        for (const [oldX, shareX] of columns[x]) {
          const at = (oldY * picture.width + oldX) * 3, share = shareX * shareY;
          for (let c = 0; c < 3; c++) sum[c] += picture.rgb[at + c] * share;
          weight += share;
        }
      }
      for (let c = 0; c < 3; c++) rgb[(y * width + x) * 3 + c] = Math.round(sum[c] / weight);
    }
  }
  return {width, height, rgb};
}

if (require.main === module) {
  const [input, width, output] = process.argv.slice(2);
  if (!input || !/^[1-9]\d*$/.test(width || '') || !output) {
    console.error('usage: node web/shrink_picture.js <input.png> <width> <output.png>');
    process.exit(2);
  }
  const picture = readPng(input);
  if (+width > picture.width) {
    console.error(`shrink_picture: ${input} is ${picture.width} pixels wide, less than ${width}`);
    process.exit(1);
  }
  fs.writeFileSync(output, pngBytes(shrink(picture, +width)));
}

module.exports = {readPng};
