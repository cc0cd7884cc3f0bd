// PNG decoding for screenshots, and the colour statistics the web tests judge them by.
//
// Handles what Chromium's Page.captureScreenshot writes: 8-bit, non-interlaced, colour type 2 (RGB)
// or 6 (RGBA); grey (0), grey+alpha (4) and palette (3) images of 8 bits are read too. Anything
// else is refused with a message rather than decoded wrongly.

import fs from 'node:fs';
import zlib from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

let crcTable = null;

/** CRC-32 as PNG (and zlib) computes it. */
export function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/**
 * Decodes a PNG (a Buffer, or a file name) into {width, height, channels, data}, `data` holding
 * width*height*channels bytes, rows top to bottom, channels in R, G, B(, A) order. A palette image
 * is expanded to RGB or RGBA.
 */
export function decodePng(input) {
  const buf = typeof input === 'string' ? fs.readFileSync(input) : Buffer.from(input);
  if (buf.length < 8 || !buf.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG (bad signature)');

  let pos = 8;
  let ihdr = null;
  let palette = null;
  let transparency = null;
  const idat = [];
  let sawEnd = false;
  while (pos + 8 <= buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const bodyStart = pos + 8;
    const bodyEnd = bodyStart + len;
    if (bodyEnd + 4 > buf.length) throw new Error(`PNG truncated in chunk ${type}`);
    const body = buf.subarray(bodyStart, bodyEnd);
    if (buf.readUInt32BE(bodyEnd) !== crc32(buf.subarray(pos + 4, bodyEnd))) throw new Error(`PNG chunk ${type} has a bad CRC`);
    if (type === 'IHDR') {
      ihdr = {
        width: body.readUInt32BE(0),
        height: body.readUInt32BE(4),
        bitDepth: body[8],
        colorType: body[9],
        compression: body[10],
        filter: body[11],
        interlace: body[12],
      };
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'tRNS') {
      transparency = body;
    } else if (type === 'IDAT') {
      idat.push(body);
    } else if (type === 'IEND') {
      sawEnd = true;
      break;
    }
    pos = bodyEnd + 4;
  }
  if (!ihdr) throw new Error('PNG has no IHDR chunk');
  if (!sawEnd) throw new Error('PNG has no IEND chunk (truncated?)');
  const { width, height, bitDepth, colorType, interlace } = ihdr;
  if (bitDepth !== 8) throw new Error(`PNG bit depth ${bitDepth} is not supported (only 8)`);
  if (!(colorType in CHANNELS)) throw new Error(`PNG colour type ${colorType} is not valid`);
  if (interlace !== 0) throw new Error('interlaced PNGs are not supported');
  if (ihdr.compression !== 0 || ihdr.filter !== 0) throw new Error('PNG uses an unknown compression or filter method');
  if (colorType === 3 && !palette) throw new Error('palette PNG without a PLTE chunk');

  const bpp = CHANNELS[colorType]; // bytes per pixel at 8 bits
  const stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  if (raw.length < (stride + 1) * height) {
    throw new Error(`PNG image data too short: ${raw.length} bytes for ${width}x${height} (${(stride + 1) * height} needed)`);
  }

  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = y * (stride + 1) + 1;
    const dst = y * stride;
    const prev = y > 0 ? dst - stride : -1;
    for (let i = 0; i < stride; i++) {
      const x = raw[src + i];
      const a = i >= bpp ? out[dst + i - bpp] : 0; // left
      const b = prev >= 0 ? out[prev + i] : 0; // up
      const c = prev >= 0 && i >= bpp ? out[prev + i - bpp] : 0; // up-left
      let v;
      switch (filter) {
        case 0:
          v = x;
          break;
        case 1:
          v = x + a;
          break;
        case 2:
          v = x + b;
          break;
        case 3:
          v = x + ((a + b) >> 1);
          break;
        case 4: {
          const p = a + b - c;
          const pa = Math.abs(p - a);
          const pb = Math.abs(p - b);
          const pc = Math.abs(p - c);
          v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
          break;
        }
        default:
          throw new Error(`PNG row ${y} has unknown filter type ${filter}`);
      }
      out[dst + i] = v & 0xff;
    }
  }

  if (colorType !== 3) return { width, height, channels: bpp, data: out };

  // Expand the palette.
  const hasAlpha = !!transparency;
  const channels = hasAlpha ? 4 : 3;
  const data = Buffer.alloc(width * height * channels);
  for (let i = 0; i < width * height; i++) {
    const idx = out[i];
    if (idx * 3 + 2 >= palette.length) throw new Error(`PNG palette index ${idx} out of range`);
    data[i * channels] = palette[idx * 3];
    data[i * channels + 1] = palette[idx * 3 + 1];
    data[i * channels + 2] = palette[idx * 3 + 2];
    if (hasAlpha) data[i * channels + 3] = idx < transparency.length ? transparency[idx] : 255;
  }
  return { width, height, channels, data };
}

/** The pixel at (x, y) as [r, g, b, a]; grey images give r = g = b; no alpha channel gives 255. */
export function pixel(img, x, y) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) throw new Error(`pixel (${x}, ${y}) is outside ${img.width}x${img.height}`);
  const i = (y * img.width + x) * img.channels;
  const d = img.data;
  switch (img.channels) {
    case 1:
      return [d[i], d[i], d[i], 255];
    case 2:
      return [d[i], d[i], d[i], d[i + 1]];
    case 3:
      return [d[i], d[i + 1], d[i + 2], 255];
    default:
      return [d[i], d[i + 1], d[i + 2], d[i + 3]];
  }
}

/**
 * Colour statistics of an image, or of the rectangle `rect` {x, y, w, h} in it (clipped to the
 * image): each pixel is quantised to 4 bits per channel (alpha included), and the result says how
 * many distinct quantised colours there are and what fraction of the pixels the commonest covers.
 *
 * @returns {{pixels: number, distinct: number, topFraction: number, topColor: number[]}}
 *   topColor is the commonest colour as [r, g, b, a], each the middle of its 4-bit bucket.
 */
export function imageStats(img, rect) {
  const x0 = Math.max(0, Math.floor(rect?.x ?? 0));
  const y0 = Math.max(0, Math.floor(rect?.y ?? 0));
  const x1 = Math.min(img.width, Math.ceil(rect ? rect.x + rect.w : img.width));
  const y1 = Math.min(img.height, Math.ceil(rect ? rect.y + rect.h : img.height));
  const counts = new Map();
  let pixels = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const [r, g, b, a] = pixel(img, x, y);
      const key = ((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      pixels++;
    }
  }
  let topKey = 0;
  let top = 0;
  for (const [k, n] of counts) {
    if (n > top) {
      top = n;
      topKey = k;
    }
  }
  const mid = (q) => (q << 4) | 8;
  return {
    pixels,
    distinct: counts.size,
    topFraction: pixels ? top / pixels : 1,
    topColor: pixels ? [mid((topKey >> 12) & 15), mid((topKey >> 8) & 15), mid((topKey >> 4) & 15), mid(topKey & 15)] : null,
  };
}

/**
 * Throws unless the image (or `rect` in it) looks drawn: at least `minDistinct` quantised colours
 * and no single colour covering more than `maxTopFraction` of it.
 */
export function assertNotBlank(img, { rect, minDistinct = 16, maxTopFraction = 0.9, what = 'the screenshot' } = {}) {
  const s = imageStats(img, rect);
  if (s.distinct < minDistinct || s.topFraction > maxTopFraction) {
    throw new Error(
      `${what} looks blank: ${s.distinct} distinct colours (want >= ${minDistinct}), ` +
        `commonest rgba(${s.topColor}) covers ${(s.topFraction * 100).toFixed(1)}% (want <= ${(maxTopFraction * 100).toFixed(0)}%)`,
    );
  }
  return s;
}
