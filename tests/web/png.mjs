// Reads the PNG screenshots Chromium takes (8-bit greyscale, RGB or RGBA, with or without
// alpha, not interlaced) into RGBA pixels, with node's zlib only.
import { inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = { 0: 1, 2: 3, 4: 2, 6: 4 };

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// { width, height, rgba: Uint8Array }; throws on anything else.
export function decodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG');
  let offset = 8;
  let header = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = {
        width: body.readUInt32BE(0),
        height: body.readUInt32BE(4),
        depth: body[8],
        colour: body[9],
        interlace: body[12],
      };
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  if (!header) throw new Error('PNG without a header');
  const channels = CHANNELS[header.colour];
  if (header.depth !== 8 || !channels || header.interlace !== 0) {
    throw new Error(`PNG of a kind this reader does not take (depth ${header.depth}, colour ${header.colour})`);
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = header.width * channels;
  const pixels = new Uint8Array(stride * header.height);
  for (let y = 0; y < header.height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride;
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[row + x - channels] : 0;
      const up = y > 0 ? pixels[row - stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[row - stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) value += paeth(left, up, upLeft);
      pixels[row + x] = value & 0xff;
    }
  }
  const rgba = new Uint8Array(header.width * header.height * 4);
  for (let i = 0; i < header.width * header.height; ++i) {
    const source = i * channels;
    const grey = channels <= 2;
    rgba[i * 4] = pixels[source];
    rgba[i * 4 + 1] = grey ? pixels[source] : pixels[source + 1];
    rgba[i * 4 + 2] = grey ? pixels[source] : pixels[source + 2];
    rgba[i * 4 + 3] = channels === 4 ? pixels[source + 3] : channels === 2 ? pixels[source + 1] : 255;
  }
  return { width: header.width, height: header.height, rgba };
}

// How much of the picture is not its most common colour (0…1), how many colours it has (counted
// at 5 bits a channel) and which is the commonest: a blank or one-colour screen has next to none
// of the first two.
export function pictureContent({ rgba }) {
  const counts = new Map();
  const pixels = rgba.length / 4;
  for (let i = 0; i < rgba.length; i += 4) {
    const key = ((rgba[i] >> 3) << 10) | ((rgba[i + 1] >> 3) << 5) | (rgba[i + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let commonest = 0;
  let key = 0;
  for (const [each, count] of counts) {
    if (count > commonest) [commonest, key] = [count, each];
  }
  const channel = (shift) => (((key >> shift) & 31) << 3) | 4;
  return {
    otherThanCommonest: 1 - commonest / pixels,
    colours: counts.size,
    // Its middle, within the 8 levels a channel was counted at.
    commonestColour: [channel(10), channel(5), channel(0)],
  };
}
