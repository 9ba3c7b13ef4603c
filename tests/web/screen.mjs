// SPDX-License-Identifier: MIT
// What the page shows, read from screenshots: the windows Qt draws into the canvas are found by
// their design colours and their frames (Qt's wasm platform draws a 4-pixel border and an
// 18-pixel title bar around a window that has one), and the fields by the ink of their text
// colour. Geometry is in CSS pixels: 15 twips to a pixel at the page's 96 dpi.
import { decodePng } from "./png.mjs";

export const px = (twips) => Math.floor(twips / 15);

// &H00BBGGRR design colours as [r, g, b].
export function rgb(design) {
    return [design & 0xff, (design >> 8) & 0xff, (design >> 16) & 0xff];
}

export function near(a, b, tolerance = 12) {
    return Math.abs(a[0] - b[0]) <= tolerance && Math.abs(a[1] - b[1]) <= tolerance
        && Math.abs(a[2] - b[2]) <= tolerance;
}

export async function shoot(page, clip) {
    const data = await page.screenshot(clip ? { type: "png", clip } : { type: "png" });
    return decodePng(Buffer.from(data));
}

// Whether a rectangle { x, y, width, height } holds a pixel of this colour.
export function hasInk(image, rect, colour, tolerance = 40) {
    return image.region(rect.x, rect.y, rect.width, rect.height).some((p) => near(p, colour, tolerance));
}

// A fingerprint of the text drawn in a rectangle: which pixels are near the ink colour. Two
// fields showing the same text in the same font have the same fingerprint.
export function inkPattern(image, rect, colour, tolerance = 60) {
    return image.region(rect.x, rect.y, rect.width, rect.height)
        .map((p) => (near(p, colour, tolerance) ? "#" : ".")).join("");
}

export function samePixels(a, b, rect) {
    const pa = a.region(rect.x, rect.y, rect.width, rect.height);
    const pb = b.region(rect.x, rect.y, rect.width, rect.height);
    return pa.every((p, i) => near(p, pb[i], 0));
}

// The bounding box of the pixels that differ between two screenshots, or null.
export function changedBox(a, b) {
    let left = Infinity, top = Infinity, right = -1, bottom = -1;
    for (let y = 0; y < a.height; y++)
        for (let x = 0; x < a.width; x++)
            if (!near(a.pixel(x, y), b.pixel(x, y), 0)) {
                left = Math.min(left, x); right = Math.max(right, x);
                top = Math.min(top, y); bottom = Math.max(bottom, y);
            }
    return right < 0 ? null : { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
}

// The extent of the run of pixels of this colour through (x, y): along a row (dx = 1) or a
// column (dy = 1), allowing gaps of up to `gap` pixels of other colours (text over a background).
export function run(image, x, y, colour, { horizontal = true, gap = 0, tolerance = 8 } = {}) {
    if (!near(image.pixel(x, y), colour, tolerance))
        return null;
    const step = (position, direction) => {
        let last = position, missed = 0;
        for (let p = position + direction; p >= 0 && p < (horizontal ? image.width : image.height); p += direction) {
            const pixel = horizontal ? image.pixel(p, y) : image.pixel(x, p);
            if (near(pixel, colour, tolerance)) {
                last = p;
                missed = 0;
            } else if (++missed > gap) {
                break;
            }
        }
        return last;
    };
    const at = horizontal ? x : y;
    const from = step(at, -1), to = step(at, 1);
    return { from, to, length: to - from + 1 };
}

// The largest rectangle of one colour around a point, found as the row and column runs through it.
export function box(image, x, y, colour, tolerance = 8) {
    const row = run(image, x, y, colour, { tolerance });
    const column = run(image, x, y, colour, { horizontal: false, tolerance });
    if (!row || !column)
        return null;
    return { x: row.from, y: column.from, width: row.length, height: column.length };
}
