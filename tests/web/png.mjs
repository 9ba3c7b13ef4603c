// SPDX-License-Identifier: MIT
// Reads the PNG screenshots the browsers give (8-bit RGB or RGBA, not interlaced) into an image
// whose pixels the play compares with what the windows must show.
import { inflateSync } from "node:zlib";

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
