// SPDX-License-Identifier: MIT
// Reads the PNG screenshots the browsers give (8-bit RGB or RGBA, not interlaced) into an image
// whose pixels the play compares with what the windows must show; writes a part of one (for a
// browser whose screenshots cannot be clipped).
import { deflateSync, inflateSync } from "node:zlib";

export class Image {
    constructor(width, height, rgba) {
        this.width = width;
        this.height = height;
        this.rgba = rgba;
    }

    pixel(x, y) {
        const i = 4 * (y * this.width + x);
        return [this.rgba[i], this.rgba[i + 1], this.rgba[i + 2]];
    }

    // The pixels of a rectangle (clipped to the image) as [r, g, b] arrays, row by row.
    region(x, y, width, height) {
        const result = [];
        for (let row = Math.max(0, y); row < Math.min(this.height, y + height); row++)
            for (let column = Math.max(0, x); column < Math.min(this.width, x + width); column++)
                result.push(this.pixel(column, row));
        return result;
    }

    // The rectangle (inside the image) as an image of its own.
    crop(x, y, width, height) {
        const rgba = Buffer.alloc(width * height * 4);
        for (let row = 0; row < height; row++)
            this.rgba.copy(rgba, row * width * 4, 4 * ((y + row) * this.width + x), 4 * ((y + row) * this.width + x + width));
        return new Image(width, height, rgba);
    }
}

// PNG's CRC-32 of a chunk's type and data (node's zlib has none before node 20.15).
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++)
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes)
        c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

// An 8-bit RGBA PNG of the image.
export function encodePng(image) {
    const chunk = (type, body) => {
        const head = Buffer.alloc(8);
        head.writeUInt32BE(body.length, 0);
        head.write(type, 4, "latin1");
        const tail = Buffer.alloc(4);
        tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
        return Buffer.concat([head, body, tail]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(image.width, 0);
    header.writeUInt32BE(image.height, 4);
    header[8] = 8;
    header[9] = 6;
    const stride = image.width * 4;
    const raw = Buffer.alloc((stride + 1) * image.height);
    for (let y = 0; y < image.height; y++)
        image.rgba.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
                          chunk("IDAT", deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}

export function decodePng(buffer) {
    if (buffer.readUInt32BE(0) !== 0x89504e47)
        throw new Error("not a PNG image");
    let offset = 8;
    let width, height, depth, colourType, interlace;
    const data = [];
    while (offset < buffer.length) {
        const length = buffer.readUInt32BE(offset);
        const type = buffer.toString("latin1", offset + 4, offset + 8);
        const body = buffer.subarray(offset + 8, offset + 8 + length);
        if (type === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            depth = body[8];
            colourType = body[9];
            interlace = body[12];
        } else if (type === "IDAT") {
            data.push(body);
        } else if (type === "IEND") {
            break;
        }
        offset += 12 + length;
    }
    const channels = { 2: 3, 6: 4 }[colourType];
    if (depth !== 8 || !channels || interlace)
        throw new Error(`unexpected PNG format: depth ${depth}, colour type ${colourType}, interlace ${interlace}`);
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rgba = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; i++) {
            const left = i >= channels ? line[i - channels] : 0;
            const up = previous[i];
            const upLeft = i >= channels ? previous[i - channels] : 0;
            let add;
            switch (filter) {
            case 0: add = 0; break;
            case 1: add = left; break;
            case 2: add = up; break;
            case 3: add = (left + up) >> 1; break;
            case 4: {
                const p = left + up - upLeft;
                const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
                add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
                break;
            }
            default: throw new Error(`bad PNG filter ${filter}`);
            }
            line[i] = (line[i] + add) & 0xff;
        }
        for (let x = 0; x < width; x++) {
            rgba[4 * (y * width + x)] = line[x * channels];
            rgba[4 * (y * width + x) + 1] = line[x * channels + 1];
            rgba[4 * (y * width + x) + 2] = line[x * channels + 2];
            rgba[4 * (y * width + x) + 3] = channels === 4 ? line[x * channels + 3] : 255;
        }
        previous = line;
    }
    return new Image(width, height, rgba);
}
