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

// Qt's wasm platform draws a framed window as: a 4-pixel border, an 18-pixel title bar filled
// with the title colour (the highlight colour for the active window, a grey for the others), 4
// more pixels, then the window's own area. SCREEN is the colour Qt clears the canvas to.
export const SCREEN = [51, 51, 51];
export const ACTIVE_TITLE = [48, 140, 198];
export const INACTIVE_TITLE = [159, 159, 159];
export const BORDER = 4;
export const TITLE_HEIGHT = 18;

// The horizontal runs of a colour in row y that are at least minLength long, allowing gaps of up
// to `gap` pixels (the caption's letters, the icon, the close button drawn over the title bar).
function rowRuns(image, y, colour, minLength, gap) {
    const runs = [];
    let from = -1, last = -1;
    for (let x = 0; x <= image.width; x++) {
        const on = x < image.width && near(image.pixel(x, y), colour, 0);
        if (on) {
            if (from < 0 || x - last > gap + 1) {
                if (from >= 0 && last - from + 1 >= minLength)
                    runs.push({ from, to: last });
                from = x;
            }
            last = x;
        }
    }
    if (from >= 0 && last - from + 1 >= minLength)
        runs.push({ from, to: last });
    return runs;
}

// The lowest window area under a title bar: the game's smallest framed window, a message box,
// has some 60 px.
const MIN_CLIENT_HEIGHT = 16;

// The framed windows on show, found by their title bars: [{ active, title, frame, client }], where
// title is the title bar's rectangle, frame the whole window's and client the window's own area.
export function framedWindows(image) {
    const found = [];
    for (const [colour, active] of [[ACTIVE_TITLE, true], [INACTIVE_TITLE, false]]) {
        const rows = [];
        for (let y = 0; y < image.height; y++)
            rows.push(rowRuns(image, y, colour, 40, 80));
        for (let y = 0; y + TITLE_HEIGHT <= image.height; y++) {
            for (const r of rows[y]) {
                const starts = y === 0 || !rows[y - 1].some((o) => o.from === r.from && o.to === r.to);
                if (!starts)
                    continue;
                let height = 1;
                while (y + height < image.height && rows[y + height].some((o) => o.from === r.from && o.to === r.to))
                    height++;
                if (height !== TITLE_HEIGHT)
                    continue;
                const title = { x: r.from, y, width: r.to - r.from + 1, height: TITLE_HEIGHT };
                // The frame's right and bottom edge is a dark line.
                const right = r.to + BORDER;
                let bottom = y + TITLE_HEIGHT;
                while (bottom + 1 < image.height && near(image.pixel(Math.min(right, image.width - 1), bottom + 1), [118, 118, 118], 0))
                    bottom++;
                const frame = { x: r.from - BORDER, y: y - BORDER, width: title.width + 2 * BORDER, height: bottom - y + BORDER + 1 };
                const client = { x: r.from, y: y + TITLE_HEIGHT + BORDER, width: title.width,
                                 height: bottom - BORDER - (y + TITLE_HEIGHT + BORDER) + 1 };
                // A highlighted menu item or menu title has the active title bar's colour and
                // height too, but no window's frame under it (a window whose frame the page's
                // bottom edge cuts still counts).
                if (client.height < MIN_CLIENT_HEIGHT && bottom + 1 < image.height)
                    continue;
                found.push({ active, title, frame, client });
            }
        }
    }
    return found;
}

// The caption drawn in a title bar, as a pattern of the pixels that are not the bar's colour, cut
// to the text's own extent. skipLeft and skipRight leave out the window icon at the bar's left and
// the close button at its right.
export function captionPattern(image, window, { skipLeft = 0, skipRight = 0 } = {}) {
    const colour = window.active ? ACTIVE_TITLE : INACTIVE_TITLE;
    const { x, y, width, height } = window.title;
    let left = Infinity, right = -1;
    const ink = (px, py) => !near(image.pixel(px, py), colour, 24);
    for (let px = x + skipLeft; px < x + width - skipRight; px++)
        for (let py = y; py < y + height; py++)
            if (ink(px, py)) {
                left = Math.min(left, px);
                right = Math.max(right, px);
            }
    if (right < 0)
        return { width: 0, pattern: "" };
    let pattern = "";
    for (let py = y; py < y + height; py++) {
        for (let px = left; px <= right; px++)
            pattern += ink(px, py) ? "#" : ".";
        pattern += "\n";
    }
    return { left: left - x, width: right - left + 1, pattern };
}

// The edit field of an input box: the white rectangle across most of its area, or null.
export function editField(image, window) {
    const { x, y, width, height } = window.client;
    const rows = [];
    for (let py = y; py < y + height; py++) {
        const runs = rowRuns(image, py, [255, 255, 255], Math.floor(width * 0.7), 0)
            .filter((r) => r.from >= x && r.to < x + width);
        if (runs.length)
            rows.push({ y: py, ...runs[0] });
    }
    if (rows.length < 8)
        return null;
    const top = rows[0].y, bottom = rows[rows.length - 1].y;
    return { x: rows[0].from, y: top, width: rows[0].to - rows[0].from + 1, height: bottom - top + 1 };
}

// Whether a rectangle holds dark ink (text drawn in black or near it).
export function hasDarkInk(image, rect) {
    return image.region(rect.x, rect.y, rect.width, rect.height).some((p) => p[0] + p[1] + p[2] < 200);
}
