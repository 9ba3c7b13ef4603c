// SPDX-License-Identifier: MIT
// Plays the web edition in a real browser as a player would, by keys and clicks on the page, and
// reads what the game shows from the page's pixels (the windows by their design colours and the
// frames Qt draws; a field's text by the ink of its colour, two texts told apart by the pattern of
// that ink; a box by its caption's pattern, the same for every box of one title):
//   - the page alone: a browser without WebAssembly or WebGL gets a message, not a blank page;
//     a start that fails says why (the game's files on the server damaged or missing, or the
//     network); while the program downloads (slowly, on purpose), the page counts its megabytes;
//   - the splash window at its size in the page's centre, alone, and animating; its button;
//   - the main window at its design place; F8 and a guess with its hint; seven wrong guesses to
//     the loss box; another game, Cancel to the error box, No to the summary;
//   - the about window without a frame, and its greeting behind the version label;
//   - the rules window (a title bar with its caption alone; it moves and resizes) and the history
//     window (a title bar with its caption alone; dragging it leaves it where it is);
//   - F4 with the play-time summary, the page's end message and its restart;
//   - the game's keys reach the game and not the browser (their events are defaultPrevented);
//   - (Chromium) the page is installable as an app; a new build at the same address replaces the
//     service worker's copy, and the page reloaded with the server gone still starts, from it;
//   - Ctrl+H and Ctrl+A typed with the Russian layout (the keys "р" and "ф" at the places of H
//     and A) open the history and the about window too;
//   - no error and no unhandled promise rejection in the browser's console all along.
//   node play.mjs --browser chromium|firefox|webkit --site DIR --modules DIR [--screenshots DIR]
// With --screenshots the pictures web-*.png of the play are written there (the README's are
// Chromium's: tests/web/run.sh chromium build/web/site --screenshots docs/screenshots).
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

import {
    launch, loadPuppeteer, pressCtrlWithRussianLayout, RUSSIAN_KEYS, useRussianLayout, VIEWPORT,
} from "./browser.mjs";
import {
    captionPattern, editField, framedWindows, hasDarkInk, hasInk, inkPattern, near, px, rgb,
    ACTIVE_TITLE as ACTIVE_TITLE_COLOUR, samePixels, SCREEN, shoot,
} from "./screen.mjs";
import { serve } from "./server.mjs";
import { check, Failure, keepFailurePicture, log, sleep, waitFor } from "./steps.mjs";

const { values: options } = parseArgs({
    options: {
        browser: { type: "string", default: "chromium" },
        site: { type: "string" },
        modules: { type: "string" },
        screenshots: { type: "string" },
    },
});

// What the page itself sees go wrong, recorded from before the page's own scripts run (the
// program starts from them): uncaught errors, promise rejections nothing handled, and, where the
// driver cannot listen to the browser's console (WebKit's), the page's console.error calls.
function recordPageErrors(consoleCalls) {
    const errors = [];
    window.playErrors = errors;
    const describe = (value) => (value instanceof Error ? `${value.name}: ${value.message}` : String(value));
    window.addEventListener("error", (event) => errors.push(`uncaught: ${event.message}`));
    window.addEventListener("unhandledrejection", (event) => errors.push(`unhandled rejection: ${describe(event.reason)}`));
    if (consoleCalls) {
        const error = console.error;
        console.error = function (...args) {
            errors.push(`console.error: ${args.map(describe).join(" ")}`);
            return error.apply(this, args);
        };
        // Warnings are kept for the log and for the checks that look for one.
        window.playWarnings = [];
        const warn = console.warn;
        console.warn = function (...args) {
            window.playWarnings.push(`console.warn: ${args.map(describe).join(" ")}`);
            return warn.apply(this, args);
        };
    }
}

// Console messages: an error or an unhandled rejection fails the play; the program's own output
// (the loader forwards its standard output and error as log and warning) is kept for the log.
// Puppeteer's browsers are listened to; every page also records what it sees itself
// (recordPageErrors), read with read() before the page goes or loads anew.
class Console {
    constructor() {
        this.errors = [];
        this.lines = [];
    }

    async watch(page, label) {
        const listened = options.browser !== "webkit";
        if (listened) {
            page.on("console", (message) => {
                const text = `${label} console.${message.type()}: ${message.text()}`;
                this.lines.push(text);
                if (message.type() === "error")
                    this.errors.push(text);
            });
            page.on("pageerror", (error) => this.errors.push(`${label} uncaught: ${error.message || error}`));
        }
        await page.evaluateOnNewDocument(recordPageErrors, !listened);
    }

    async read(page, label) {
        const { errors, warnings } = await page.evaluate(() => ({
            errors: window.playErrors || ["the page's error recorder is missing"],
            warnings: window.playWarnings || [],
        }));
        this.errors.push(...errors.map((error) => `${label} ${error}`));
        this.lines.push(...warnings.map((warning) => `${label} ${warning}`));
    }
}

// The page's card: its text, and whether the canvas is shown instead.
async function card(page) {
    return page.evaluate(() => ({
        shown: !document.getElementById("card").hidden,
        text: document.getElementById("status").textContent,
        restart: !document.getElementById("restart").hidden,
        canvas: getComputedStyle(document.getElementById("screen")).display !== "none",
    }));
}

// While the program downloads, the page shows how much of it has come.
async function downloadProgress(browser, site, consoleLog) {
    const page = await browser.newPage();
    await consoleLog.watch(page, "download");
    site.slow = true;
    try {
        await page.goto(site.url);
        const seen = [];
        await waitFor("the download's end", async () => {
            const state = await page.evaluate(() => {
                const progress = document.getElementById("progress");
                return { text: document.getElementById("status").textContent, shown: !progress.hidden,
                         value: progress.value, max: progress.max, canvas: getComputedStyle(document.getElementById("screen")).display !== "none" };
            });
            if (state.shown && (!seen.length || seen[seen.length - 1].text !== state.text)) {
                seen.push(state);
                if (seen.length === 6)
                    await new Play(page, options.screenshots).picture("loading", await cardRect(page));
            }
            return state.canvas || state.text.startsWith("Подготовка");
        }, 60000, 50);
        const counted = seen.filter((s) => /^Загрузка игры… [\d,]+ из [\d,]+ МБ$/.test(s.text));
        check(counted.length >= 3, `the download showed ${counted.length} counts: ${seen.map((s) => s.text).join(" | ")}`);
        const values = counted.map((s) => s.value);
        check(values.every((v, i) => i === 0 || v >= values[i - 1]) && values[values.length - 1] > values[0],
              `the progress bar does not grow: ${values.join(", ")}`);
        log(`the download's progress: «${counted[0].text}» … «${counted[counted.length - 1].text}»`);
        await consoleLog.read(page, "download");
    } finally {
        site.slow = false;
        await page.close();
    }
}

// A start that fails: the page says what happened. A program missing on the server, cut short
// there (a half-finished upload) or not a program at all (a host's error page under its name) is
// the site's fault and not the player's network; a download that breaks off on the way is the
// network's. The site owner finds which file in a warning on the console, and nothing else writes
// an error there: the one error allowed is the browser's own line for the request that failed.
const FILES_DAMAGED = "Не удалось загрузить игру: её файлы на сервере повреждены или выложены не полностью. "
    + "Дело не в вашем подключении к сети: сообщите об этом владельцу сайта.";
const NETWORK_FAILED = "Не удалось загрузить игру. Проверьте подключение к сети и обновите страницу.";
async function downloadFailures(browser, site) {
    const program = readFileSync(path.join(options.site, "brambulya.wasm"));
    const cases = [
        { name: "a missing program", missing: true, says: FILES_DAMAGED },
        { name: "a program cut in half", bytes: program.subarray(0, program.length >> 1), says: FILES_DAMAGED },
        { name: "a program cut 100 bytes short", bytes: program.subarray(0, program.length - 100), says: FILES_DAMAGED },
        { name: "an error page in the program's place", says: FILES_DAMAGED,
          bytes: Buffer.from("<!doctype html><title>Not found</title><h1>Not found</h1>\n") },
        { name: "a download broken off", brokenOff: true, says: NETWORK_FAILED },
    ];
    const scratch = mkdtempSync(path.join(os.tmpdir(), "brambulya-damaged-"));
    const root = site.root;
    try {
        for (const entry of readdirSync(options.site))
            if (entry !== "brambulya.wasm")
                symlinkSync(path.resolve(options.site, entry), path.join(scratch, entry));
        for (const { name, missing, bytes, brokenOff, says } of cases) {
            rmSync(path.join(scratch, "brambulya.wasm"), { force: true });
            if (bytes)
                writeFileSync(path.join(scratch, "brambulya.wasm"), bytes);
            else if (!missing)
                symlinkSync(path.resolve(options.site, "brambulya.wasm"), path.join(scratch, "brambulya.wasm"));
            site.root = scratch;
            site.brokenOff = brokenOff ? "brambulya.wasm" : null;
            const page = await browser.newPage();
            const pageConsole = new Console();
            await pageConsole.watch(page, name);
            try {
                await page.goto(site.url);
                const shown = await waitFor(`the message of ${name}`, async () => {
                    const state = await card(page);
                    return state.text.startsWith("Не удалось") && state;
                }, 15000);
                // Anything the loader would still do comes within moments.
                await sleep(500);
                await pageConsole.read(page, name);
                check(shown.shown && !shown.canvas && !shown.restart, `after ${name} the card is not shown alone`);
                check(shown.text === says, `after ${name} the page says «${shown.text}», not «${says}»; its console:\n`
                      + pageConsole.lines.join("\n"));
                // The browser's own line for the request that failed is no error of the page's; for
                // a download broken off, Firefox also reports the body it could not read to its
                // console itself (no error event reaches the page).
                const errors = pageConsole.errors.filter((e) => !e.includes("Failed to load resource")
                    && !(brokenOff && options.browser === "firefox" && e.includes("Failed to read data from the ReadableStream")));
                check(!errors.length, `after ${name} the console has errors:\n${errors.join("\n")}`);
                if (says === FILES_DAMAGED)
                    check(pageConsole.lines.some((line) => line.includes("console.warn") && line.includes("brambulya.wasm")),
                          `after ${name} no warning on the console names brambulya.wasm:\n${pageConsole.lines.join("\n")}`);
                log(`${name}: «${shown.text}»`);
            } finally {
                await page.close();
            }
        }
    } finally {
        site.root = root;
        site.brokenOff = null;
        rmSync(scratch, { recursive: true, force: true });
    }
}

async function cardRect(page) {
    return page.evaluate(() => {
        const r = document.getElementById("card").getBoundingClientRect();
        return { x: Math.floor(r.x), y: Math.floor(r.y), width: Math.ceil(r.width), height: Math.ceil(r.height) };
    });
}

// A browser without WebAssembly, or without WebGL, gets a message that says what is missing.
async function unsupportedBrowsers(browser, site, consoleLog) {
    const cases = [
        { name: "no WebAssembly", missing: "WebAssembly", script: () => { delete window.WebAssembly; } },
        {
            name: "no WebGL", missing: "WebGL", script: () => {
                const getContext = HTMLCanvasElement.prototype.getContext;
                HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
                    return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
                };
            },
        },
    ];
    for (const { name, missing, script } of cases) {
        const page = await browser.newPage();
        await consoleLog.watch(page, name);
        await page.evaluateOnNewDocument(script);
        await page.goto(site.url);
        const shown = await waitFor(`the message of a browser with ${name}`, async () => {
            const state = await card(page);
            return state.text.includes("нельзя запустить") && state;
        }, 10000);
        check(shown.shown && !shown.canvas, `with ${name} the card is not shown alone`);
        check(shown.text.includes(missing), `with ${name} the message does not name ${missing}: ${shown.text}`);
        check(!shown.restart, `with ${name} the page offers a restart`);
        await consoleLog.read(page, name);
        await page.close();
        log(`${name}: «${shown.text}»`);
    }
}

// Design geometry, in pixels.
const SPLASH = { width: px(6090), height: px(2070) };
const SPLASH_BUTTON = { x: px(4560), y: px(1560), width: px(1455), height: px(375) };
// The main window's own area below its menu bar, at its design place (the page is the screen).
const MAIN = { x: px(45), y: px(735), width: px(5160), height: px(3000) };
const FRAME1 = { x: px(120), y: px(120) };
const inFrame1 = (x, y, width, height) => ({ x: MAIN.x + FRAME1.x + px(x), y: MAIN.y + FRAME1.y + px(y),
                                             width: px(width), height: px(height) });
const LABEL5 = inFrame1(2160, 240, 735, 340);
const LABEL1 = inFrame1(2520, 840, 2295, 340);
const LABEL2 = inFrame1(4440, 240, 375, 340);
const ABOUT = { x: px(6255), y: px(4350), width: px(3150), height: px(2370) };
const LBL_VERSION = { x: ABOUT.x + px(120), y: ABOUT.y + px(480), width: px(1935), height: px(225) };
const RULES = { x: px(2370), y: px(2400), width: px(4605), height: px(2895) };
const HISTORY = { width: px(4680), height: px(4425) };
const HISTORY_BUTTON = { x: px(1440), y: px(3960), width: px(1815), height: px(375) };
const centre = (r) => [r.x + Math.floor(r.width / 2), r.y + Math.floor(r.height / 2)];

const BLACK = [0, 0, 0];
const DARK_BLUE = rgb(0x00C00000);
const GUESS_INK = rgb(0x00004000);
const HINT_INK = rgb(0x00C00000);
const COUNT_INK = rgb(0x00C000C0);
const VERSION_INK = rgb(0x00008000);

const sameRect = (a, b, tolerance = 0) => Math.abs(a.x - b.x) <= tolerance && Math.abs(a.y - b.y) <= tolerance
    && Math.abs(a.width - b.width) <= tolerance && Math.abs(a.height - b.height) <= tolerance;
const show = (r) => `${r.width} x ${r.height} at ${r.x}, ${r.y}`;

// The bounding box of everything that is not the bare screen.
function drawnBox(image) {
    let left = Infinity, top = Infinity, right = -1, bottom = -1;
    for (let y = 0; y < image.height; y++)
        for (let x = 0; x < image.width; x++)
            if (!near(image.pixel(x, y), SCREEN, 0)) {
                left = Math.min(left, x); right = Math.max(right, x);
                top = Math.min(top, y); bottom = Math.max(bottom, y);
            }
    return right < 0 ? null : { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
}

class Play {
    constructor(page, screenshots) {
        this.page = page;
        this.screenshots = screenshots;
        this.captions = new Map();
    }

    shot() {
        return shoot(this.page);
    }

    // A picture for the documentation: the part of the page around these rectangles (with a
    // margin of the page around them, or the window alone with { margin: 0 } last).
    async picture(name, ...rects) {
        if (!this.screenshots)
            return;
        const margin = rects[rects.length - 1].margin ?? 12;
        rects = rects.filter((r) => r.width !== undefined);
        const left = Math.max(0, Math.min(...rects.map((r) => r.x)) - margin);
        const top = Math.max(0, Math.min(...rects.map((r) => r.y)) - margin);
        const right = Math.min(VIEWPORT.width, Math.max(...rects.map((r) => r.x + r.width)) + margin);
        const bottom = Math.min(VIEWPORT.height, Math.max(...rects.map((r) => r.y + r.height)) + margin);
        const file = path.join(this.screenshots, `web-${name}.png`);
        writeFileSync(file, await this.page.screenshot({
            type: "png", clip: { x: left, y: top, width: right - left, height: bottom - top } }));
        log(`picture ${file}`);
    }

    async key(name, { ctrl = false } = {}) {
        if (ctrl)
            await this.page.keyboard.down("Control");
        await this.page.keyboard.press(name);
        if (ctrl)
            await this.page.keyboard.up("Control");
    }

    // A click on the main window gives it the keyboard again once another window has gone (Qt
    // then gives the focus to no window): on its background, below the lower frame.
    async focusMain() {
        await this.click(MAIN.x + Math.floor(MAIN.width / 2), MAIN.y + MAIN.height - 3);
        await waitFor("the main window to become active", async () => {
            const image = await this.shot();
            return framedWindows(image).some((w) => w.active && w.title.x === this.main.title.x && w.title.y === this.main.title.y);
        }, 5000);
        // Qt takes the activation a moment after it draws it.
        await sleep(300);
    }

    async click(x, y) {
        await this.page.mouse.click(x, y);
    }

    async drag(from, to) {
        const { mouse } = this.page;
        await mouse.move(...from);
        await mouse.down();
        const steps = 8;
        for (let i = 1; i <= steps; i++)
            await mouse.move(from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps);
        await sleep(100);
        await mouse.up();
    }

    // The active framed window other than the main window: a box, or an information window.
    // (While a box opens, Qt may still draw the main window's title bar as active.)
    async activeWindow(what, timeout = 15000) {
        return waitFor(what, async () => {
            const image = await this.shot();
            const active = framedWindows(image).filter((w) => w.active && !(this.main && sameRect(w.title, this.main.title)));
            if (active.length !== 1)
                return null;
            const window = active[0];
            window.caption = captionPattern(image, window, { skipLeft: 18, skipRight: 18 }).pattern;
            window.image = image;
            return window;
        }, timeout);
    }

    // The main window alone: the only framed window, where it was (active at the start; once
    // another window has gone, Qt leaves no window active).
    async mainAlone(what, timeout = 15000) {
        return waitFor(what, async () => {
            const image = await this.shot();
            const windows = framedWindows(image);
            if (windows.length !== 1 || (!this.main && !windows[0].active)
                || (this.main && (windows[0].title.x !== this.main.title.x || windows[0].title.y !== this.main.title.y)))
                return null;
            const window = windows[0];
            window.caption = captionPattern(image, window, { skipLeft: 18, skipRight: 18 }).pattern;
            window.image = image;
            return window;
        }, timeout);
    }

    // Each box's caption is drawn alike every time; boxes of different titles differ.
    caption(kind, window) {
        const known = this.captions.get(kind);
        if (known !== undefined)
            check(known === window.caption, `the ${kind} box has another caption than before`);
        for (const [other, pattern] of this.captions)
            if (other !== kind)
                check(pattern !== window.caption, `the ${kind} box has the caption of the ${other} box`);
        this.captions.set(kind, window.caption);
    }
}

// The splash window: alone on the page, at its size in the page's centre, animating.
async function splashWindow(play) {
    const expected = { x: Math.floor((VIEWPORT.width - SPLASH.width) / 2), y: Math.floor((VIEWPORT.height - SPLASH.height) / 2),
                       ...SPLASH };
    const first = await waitFor("the splash window", async () => {
        const image = await play.shot();
        const drawn = drawnBox(image);
        // The animation draws inside the window only; its black background shows at its corners.
        return drawn && drawn.width > 100 && near(image.pixel(drawn.x, drawn.y + drawn.height - 1), BLACK, 0)
            && { image, drawn };
    }, 60000);
    log(`splash window ${show(first.drawn)}`);
    check(sameRect(first.drawn, expected), `the splash window is ${show(first.drawn)}, not ${show(expected)}`);
    check(!framedWindows(first.image).length, "a framed window shows beside the splash window");
    await sleep(1200);
    const second = await play.shot();
    check(sameRect(drawnBox(second), expected), "the splash window moved or grew");
    check(!samePixels(first.image, second, expected), "the splash window does not animate");
    await play.picture("splash", expected);
    return expected;
}

// Its button hands over to the main window, at its design place, with empty fields.
async function handOff(play, splash) {
    await play.click(...centre({ x: splash.x + SPLASH_BUTTON.x, y: splash.y + SPLASH_BUTTON.y,
                                 width: SPLASH_BUTTON.width, height: SPLASH_BUTTON.height }));
    const main = await play.mainAlone("the main window");
    play.main = main;
    const image = main.image;
    check(near(image.pixel(MAIN.x, MAIN.y), DARK_BLUE, 0) && near(image.pixel(MAIN.x + MAIN.width - 1, MAIN.y + MAIN.height - 1), DARK_BLUE, 0)
          && !near(image.pixel(MAIN.x, MAIN.y - 1), DARK_BLUE, 0) && !near(image.pixel(MAIN.x - 1, MAIN.y), DARK_BLUE, 0)
          && !near(image.pixel(MAIN.x + MAIN.width, MAIN.y + MAIN.height - 1), DARK_BLUE, 0)
          && !near(image.pixel(MAIN.x + MAIN.width - 1, MAIN.y + MAIN.height), DARK_BLUE, 0),
          `the main window's area is not ${show(MAIN)}`);
    check(near(image.pixel(...centre(splash)), SCREEN, 0) || main.frame.y + main.frame.height > splash.y,
          "the splash window is still on the page");
    // Its title bar: the icon, the caption, the close button and no maximise button.
    const bar = main.title;
    const inkIn = (x0, x1) => image.region(bar.x + x0, bar.y + 2, x1 - x0, bar.height - 4)
        .some((p) => !near(p, ACTIVE_TITLE_COLOUR, 24));
    check(inkIn(2, 16), "the main window's title bar has no icon");
    check(inkIn(bar.width - 16, bar.width - 2), "the main window's title bar has no close button");
    check(!inkIn(bar.width - 32, bar.width - 18), "the main window's title bar has a maximise button");
    check(!hasInk(image, LABEL5, GUESS_INK) && !hasInk(image, LABEL1, HINT_INK) && !hasInk(image, LABEL2, COUNT_INK),
          "the main window's fields are not empty at the start");
    log(`main window ${show(main.frame)} (its area ${show(MAIN)})`);
    return main;
}

// Where the play puts each box it reads: a box opens over the main window's fields, and the
// player drags it aside by its title bar to read them (as on the desktop).
const ASIDE = { x: 362, y: 40 };

// The box that opens next, once the previous one (moved aside) has gone: an input box (with its
// edit field empty) or a message box, moved aside.
async function nextBox(play, what, { expect, aside = ASIDE } = {}) {
    const box = await waitFor(what, async () => {
        const found = await play.activeWindow(what);
        if (found.frame.x === aside.x && found.frame.y === aside.y)
            return null;
        const edit = editField(found.image, found);
        if ((expect === "input" && !edit) || (expect === "message" && edit))
            return null;
        if (edit && hasDarkInk(found.image, { x: edit.x + 3, y: edit.y + 3, width: edit.width - 6, height: edit.height - 6 }))
            return null;
        return found;
    });
    const grab = [box.title.x + 40, box.title.y + 9];
    await play.drag(grab, [grab[0] + aside.x - box.frame.x, grab[1] + aside.y - box.frame.y]);
    const moved = await waitFor(`${what} to move aside`, async () => {
        const found = await play.activeWindow(what);
        return found.frame.x === aside.x && found.frame.y === aside.y && found;
    }, 5000);
    moved.edit = editField(moved.image, moved);
    return moved;
}

async function answer(play, box, text) {
    await play.page.keyboard.type(text, { delay: 20 });
    await play.key("Enter");
}

// F8 and a guess: the guess, its hint and the count appear. A guess of 1 is wrong unless the
// number is 1, and then says "Больше"; 100 says "Меньше" unless it is 100. A right guess ends the
// game with the win box: No, the summary, and a new series.
// A guess that happened to win: its box answered No, the summary read and closed; the caller
// starts another series.
async function endWonSeries(play, box, guess) {
    play.caption("win", box);
    log(`the guess ${guess} won: No, the summary, another series`);
    await play.key("Escape");
    box = await nextBox(play, "the summary", { expect: "message" });
    play.caption("summary", box);
    await play.key("Enter");
    await play.mainAlone("the main window after the summary");
}

async function guessingSeries(play, main) {
    for (let series = 1; ; series++) {
        check(series <= 4, "four series in a row were won at once");
        await play.focusMain();
        await play.key("F8");
        let box = await nextBox(play, "the input box after F8", { expect: "input" });
        check(box.edit, "F8 brings no input box");
        play.caption("input", box);
        await answer(play, box, "1");
        box = await nextBox(play, "the box after the guess 1");
        if (!box.edit) {
            await endWonSeries(play, box, "1");
            continue;
        }
        const image = box.image;
        check(hasInk(image, LABEL5, GUESS_INK), "the guess does not show");
        check(hasInk(image, LABEL1, HINT_INK), "the hint does not show");
        check(hasInk(image, LABEL2, COUNT_INK), "the count does not show");
        const more = inkPattern(image, LABEL1, HINT_INK);
        const firstCount = inkPattern(image, LABEL2, COUNT_INK);
        const guessOf1 = inkPattern(image, LABEL5, GUESS_INK);
        log("the guess 1 shows with its hint and the count");
        await play.picture("guess", main.frame, box.frame);

        await answer(play, box, "100");
        box = await nextBox(play, "the box after the guess 100");
        if (!box.edit) {
            await endWonSeries(play, box, "100");
            continue;
        }
        const less = inkPattern(box.image, LABEL1, HINT_INK);
        check(less !== more, "the hint for 100 reads as the hint for 1");
        check(inkPattern(box.image, LABEL5, GUESS_INK) !== guessOf1, "the guess field still shows 1 after 100");
        let count = inkPattern(box.image, LABEL2, COUNT_INK);
        check(count !== firstCount, "the count after the second guess reads as after the first");
        log("the guess 100 shows another hint");

        // Five more wrong guesses of 1: the seventh wrong guess brings the loss box, with the
        // seventh count still on show.
        const counts = new Set([firstCount, count]);
        for (let guess = 3; guess <= 7; guess++) {
            await answer(play, box, "1");
            box = await nextBox(play, `the box after guess ${guess}`);
            check(inkPattern(box.image, LABEL1, HINT_INK) === more, `the hint of guess ${guess} is not that of the guess 1`);
            count = inkPattern(box.image, LABEL2, COUNT_INK);
            check(!counts.has(count), `the count after guess ${guess} repeats an earlier one`);
            counts.add(count);
            check(Boolean(box.edit) === (guess < 7), guess < 7 ? `a box without an edit field after guess ${guess}`
                : "the seventh wrong guess brings another input box");
        }
        play.caption("loss", box);
        log("seven wrong guesses: the loss box, the count still on show");
        await play.picture("loss", main.frame, box.frame);

        // Yes: another game, whose fields start empty. Cancel: the error box; No: the summary.
        await play.key("Enter");
        box = await nextBox(play, "the input box of the next game", { expect: "input" });
        check(box.edit, "Yes in the loss box brings no input box");
        play.caption("input", box);
        check(!hasInk(box.image, LABEL5, GUESS_INK) && !hasInk(box.image, LABEL1, HINT_INK)
              && !hasInk(box.image, LABEL2, COUNT_INK), "the fields are not empty in the next game");
        await play.key("Escape");
        box = await nextBox(play, "the error box", { expect: "message" });
        check(!box.edit, "Cancel brings another input box");
        play.caption("error", box);
        await play.picture("error", main.frame, box.frame);
        await play.key("Escape");
        box = await nextBox(play, "the summary", { expect: "message" });
        check(!box.edit, "No in the error box brings an input box");
        play.caption("summary", box);
        await play.picture("summary", main.frame, box.frame);
        await play.key("Enter");
        await play.mainAlone("the main window after the summary");
        log("another game, Cancel, the error box, No and the summary");
        return;
    }
}

// Ctrl+A: the about window at its design place without a frame; a click on its version label
// brings the greeting, and after OK the about window is still there, unchanged.
async function aboutWindow(play, main) {
    await play.focusMain();
    const before = await play.shot();
    await play.key("KeyA", { ctrl: true });
    const image = await waitFor("the about window", async () => {
        const now = await play.shot();
        return hasInk(now, LBL_VERSION, VERSION_INK) && !samePixels(now, before, ABOUT) && now;
    });
    check(framedWindows(image).every((w) => !(w.frame.x <= ABOUT.x && w.frame.x + w.frame.width >= ABOUT.x + ABOUT.width
                                             && w.frame.y <= ABOUT.y && w.frame.y + w.frame.height >= ABOUT.y)),
          "the about window has a frame");
    // No frame: right outside the window the screen shows; inside, its grey face.
    for (const [x, y] of [[ABOUT.x - 1, ABOUT.y + 5], [ABOUT.x + 5, ABOUT.y - 1], [ABOUT.x + ABOUT.width, ABOUT.y + 5],
                          [ABOUT.x + 5, ABOUT.y + ABOUT.height]])
        check(near(image.pixel(x, y), SCREEN, 0), `the about window is not ${show(ABOUT)}: ${image.pixel(x, y)} at ${x}, ${y}`);
    for (const [x, y] of [[ABOUT.x, ABOUT.y], [ABOUT.x + ABOUT.width - 1, ABOUT.y + ABOUT.height - 1]])
        check(!near(image.pixel(x, y), SCREEN, 0), `the about window does not reach ${x}, ${y}`);
    log(`about window ${show(ABOUT)}, without a frame`);

    await play.click(...centre({ ...LBL_VERSION, width: 40 }));
    // The greeting is read below the about window.
    const greeting = await nextBox(play, "the greeting", { expect: "message", aside: { x: 300, y: ABOUT.y + ABOUT.height + 12 } });
    play.caption("greeting", greeting);
    await play.picture("about", ABOUT, greeting.frame);
    await play.key("Enter");
    const after = await waitFor("the greeting to close", async () => {
        const now = await play.shot();
        return !framedWindows(now).some((w) => w.active && w.caption === greeting.caption) && now;
    });
    await sleep(300);
    check(samePixels(await play.shot(), image, ABOUT), "the about window changed after the greeting");
    log("the greeting, and the about window after it");
    // Esc presses its OK button.
    await play.key("Escape");
    await waitFor("the about window to close", async () => near((await play.shot()).pixel(ABOUT.x + 5, ABOUT.y + 5), SCREEN, 0));
    return after;
}

// Ctrl+H and Ctrl+A as a player with the Russian layout active types them (the browser names the
// keys "р" and "ф", at the places of H and A): the history window, closed by its button, and the
// about window, closed by Esc, as with a Latin layout.
async function russianLayoutShortcuts(play) {
    useRussianLayout(options.browser, true);
    try {
        await play.focusMain();
        await pressCtrlWithRussianLayout(options.browser, play.page, "KeyH");
        const history = await play.activeWindow("the history window after Ctrl+H with the Russian layout");
        check(history.client.width === HISTORY.width && history.client.height === HISTORY.height,
              `Ctrl+H with the Russian layout opens a window of ${show(history.client)}, not the history window`);
        await play.click(history.client.x + HISTORY_BUTTON.x + 20, history.client.y + HISTORY_BUTTON.y + 12);
        await play.mainAlone("the main window after the history window");

        await play.focusMain();
        const before = await play.shot();
        await pressCtrlWithRussianLayout(options.browser, play.page, "KeyA");
        await waitFor("the about window after Ctrl+A with the Russian layout", async () => {
            const now = await play.shot();
            return hasInk(now, LBL_VERSION, VERSION_INK) && !samePixels(now, before, ABOUT);
        });
        await play.key("Escape");
        await waitFor("the about window to close", async () => near((await play.shot()).pixel(ABOUT.x + 5, ABOUT.y + 5), SCREEN, 0));
    } finally {
        useRussianLayout(options.browser, false);
    }
    log("Ctrl+H and Ctrl+A with the Russian layout: the history window and the about window");
}

// A title bar with the caption alone: no icon at its left (the caption starts there) and no
// buttons at its right.
function captionAlone(image, window, name) {
    const caption = captionPattern(image, window);
    check(caption.width > 0, `the ${name} window's title bar has no caption`);
    check(caption.left <= 4, `the ${name} window's title bar has something before its caption (an icon)`);
    check(caption.left + caption.width < window.title.width - 20, `the ${name} window's title bar has a button at its right`);
}

// F1: the rules window at its design place; its title bar carries the caption alone; it moves
// by its title bar and resizes by its frame. Esc closes it.
async function rulesWindow(play) {
    await play.focusMain();
    await play.key("F1");
    const rules = await play.activeWindow("the rules window");
    check(sameRect(rules.client, RULES), `the rules window's area is ${show(rules.client)}, not ${show(RULES)}`);
    captionAlone(rules.image, rules, "rules");
    await play.picture("rules", rules.frame, { margin: 0 });
    log(`rules window ${show(rules.client)}`);

    const grab = [rules.title.x + rules.title.width - 40, rules.title.y + 9];
    await play.drag(grab, [grab[0] + 60, grab[1] + 40]);
    const moved = await play.activeWindow("the rules window after the drag");
    check(moved.client.x === RULES.x + 60 && moved.client.y === RULES.y + 40 && moved.client.width === RULES.width,
          `dragging the rules window's title bar by 60, 40 puts it at ${show(moved.client)}`);
    const corner = [moved.frame.x + moved.frame.width - 1, moved.frame.y + moved.frame.height - 1];
    await play.drag(corner, [corner[0] + 50, corner[1] + 30]);
    const resized = await play.activeWindow("the rules window after resizing");
    check(resized.client.x === moved.client.x && resized.client.y === moved.client.y
          && resized.client.width === RULES.width + 50 && resized.client.height === RULES.height + 30,
          `dragging the rules window's corner by 50, 30 makes it ${show(resized.client)}`);
    log("the rules window moves and resizes");
    await play.key("Escape");
    await play.mainAlone("the main window after the rules window");
}

// Ctrl+H: the history window in the page's centre; its title bar carries the caption alone, and
// dragging it leaves the window where it is. Its button closes it.
async function historyWindow(play) {
    await play.focusMain();
    await play.key("KeyH", { ctrl: true });
    const history = await play.activeWindow("the history window");
    check(history.client.width === HISTORY.width && history.client.height === HISTORY.height,
          `the history window's area is ${show(history.client)}, not ${HISTORY.width} x ${HISTORY.height}`);
    // The game centres a window's own area, as it does on the desktop.
    const x = Math.floor((VIEWPORT.width - HISTORY.width) / 2), y = Math.floor((VIEWPORT.height - HISTORY.height) / 2);
    check(Math.abs(history.client.x - x) <= 1 && Math.abs(history.client.y - y) <= 1,
          `the history window's area is at ${history.client.x}, ${history.client.y}, not in the page's centre`);
    captionAlone(history.image, history, "history");
    await play.picture("history", history.frame, { margin: 0 });
    log(`history window ${show(history.client)}`);

    const grab = [history.title.x + history.title.width - 40, history.title.y + 9];
    await play.drag(grab, [grab[0] + 80, grab[1] + 50]);
    await sleep(300);
    const after = await play.activeWindow("the history window after the drag");
    check(sameRect(after.frame, history.frame), `dragging the history window's title bar moved it to ${show(after.frame)}`);
    log("dragging the history window's title bar leaves it in place");
    await play.click(after.client.x + HISTORY_BUTTON.x + 20, after.client.y + HISTORY_BUTTON.y + 12);
    await play.mainAlone("the main window after the history window");
}

// F4: the play-time summary, captioned with the game's title as the main window is; after OK the
// program ends and the page says so, with a button that starts the game again.
async function playTimeAndEnd(play, main) {
    const mainCaption = captionPattern(main.image, main, { skipLeft: 18, skipRight: 18 }).pattern;
    await play.focusMain();
    await play.key("F4");
    const box = await nextBox(play, "the play-time summary", { expect: "message" });
    play.caption("time", box);
    check(captionPattern(box.image, box, { skipLeft: 18, skipRight: 18 }).pattern === mainCaption,
          "the play-time summary's caption is not the game's title");
    await play.picture("time-played", main.frame, box.frame);
    await play.key("Enter");
    const end = await waitFor("the page's end message", async () => {
        const state = await card(play.page);
        return state.shown && state;
    });
    check(!end.canvas, "the game's canvas still shows after the end");
    check(end.text.includes("Игра окончена"), `the page says «${end.text}» at the end`);
    check(end.restart, "the page offers no restart at the end");
    log(`the page's end: «${end.text}»`);
    await play.picture("end", await cardRect(play.page));
}

// Every key event the page gets, as it comes out of the page's handlers and Qt's.
function recordKeys() {
    window.playKeys = [];
    window.addEventListener("keydown", (event) => {
        window.playKeys.push({ key: event.key, code: event.code, ctrl: event.ctrlKey, prevented: event.defaultPrevented });
    });
}

const GAME_KEYS = [["F8"], ["F4"], ["F1"], ["KeyH", true], ["KeyA", true], ["Enter"], ["Escape"], ["Space"]];
const keyName = ([code, ctrl]) => (ctrl ? `Ctrl+${code.replace("Key", "")}` : code);

async function checkKeys(page) {
    const keys = await page.evaluate(() => window.playKeys);
    if (process.env.PLAY_DEBUG)
        console.log(JSON.stringify([...new Set(keys.map((k) => `${k.code}/${k.ctrl}/${k.prevented}`))]));
    for (const key of GAME_KEYS) {
        // Firefox driven over WebDriver BiDi reports the Enter key as the keypad's.
        const codes = key[0] === "Enter" ? ["Enter", "NumpadEnter"] : [key[0]];
        const seen = keys.filter((k) => codes.includes(k.code) && k.ctrl === Boolean(key[1]));
        check(seen.length, `${keyName(key)} was never pressed`);
        const through = seen.filter((k) => !k.prevented);
        check(!through.length, `${keyName(key)} reached the browser ${through.length} of ${seen.length} times`);
    }
    // The Russian layout's keys reached the page as that layout sends them.
    for (const [code, { key }] of Object.entries(RUSSIAN_KEYS)) {
        const seen = keys.filter((k) => k.code === code && k.key === key && k.ctrl);
        check(seen.length, `Ctrl with the key «${key}» at ${code} never reached the page`);
        check(seen.every((k) => k.prevented), `Ctrl with the key «${key}» at ${code} reached the browser`);
    }
    log(`the game's keys came out defaultPrevented: ${GAME_KEYS.map(keyName).join(", ")}, and Ctrl+р, Ctrl+ф`);
}

async function main() {
    check(options.site && options.modules, "usage: play.mjs --browser chromium|firefox|webkit --site DIR --modules DIR [--screenshots DIR]");
    if (options.screenshots)
        mkdirSync(options.screenshots, { recursive: true });
    const puppeteer = loadPuppeteer(options.modules);
    const site = await serve(options.site);
    const consoleLog = new Console();
    const browser = await launch(puppeteer, options.browser, site);
    log(`${options.browser} ${await browser.version()}, the site at ${site.url}`);
    try {
        await unsupportedBrowsers(browser, site, consoleLog);
        await downloadFailures(browser, site);
        await downloadProgress(browser, site, consoleLog);

        const page = await browser.newPage();
        await consoleLog.watch(page, "play");
        await page.evaluateOnNewDocument(recordKeys);
        const loading = Date.now();
        await page.goto(site.url);
        const play = new Play(page, options.screenshots);
        const splash = await splashWindow(play);
        log(`the splash window ${((Date.now() - loading) / 1000).toFixed(1)} s after the start of the page`);
        const main = await handOff(play, splash);
        // Space on the main window, where no control takes it.
        await play.key(" ");
        await guessingSeries(play, main);
        await rulesWindow(play);
        await historyWindow(play);
        await aboutWindow(play, main);
        await russianLayoutShortcuts(play);
        await playTimeAndEnd(play, main);
        await checkKeys(page);
        await consoleLog.read(page, "play");

        // The restart button starts the game again: a new document, which the play waits for
        // before it looks (a screenshot taken while the old document goes finds no page to take).
        await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#restart")]);
        await splashWindow(new Play(page, null));
        log("the restart button starts the game again");
        await consoleLog.read(page, "restart");

        if (options.browser === "chromium") {
            // With the server gone, the page reloaded comes from the service worker.
            const cached = await waitFor("the service worker to keep the game", () => page.evaluate(async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                if (!registration || !registration.active)
                    return null;
                const names = await caches.keys();
                for (const name of names) {
                    const cache = await caches.open(name);
                    if (await cache.match("brambulya.wasm"))
                        return name;
                }
                return null;
            }), 60000, 500);
            log(`the service worker keeps the game in its cache ${cached}`);

            // The page can be installed as an app, with the game's name and icons.
            const session = await page.createCDPSession();
            const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
            check(!installabilityErrors.length, `the page cannot be installed: ${JSON.stringify(installabilityErrors)}`);
            const { errors, data } = await session.send("Page.getAppManifest");
            check(!errors.length, `the manifest has errors: ${JSON.stringify(errors)}`);
            const manifest = JSON.parse(data);
            check(manifest.name === 'Игра "Брамбуля"' && manifest.icons.some((icon) => icon.sizes === "512x512"),
                  `the manifest names ${manifest.name} with icons ${manifest.icons.map((icon) => icon.sizes).join(" ")}`);
            await session.detach();
            log(`installable as an app: «${manifest.name}», icons ${manifest.icons.map((icon) => icon.sizes).join(" ")}`);

            // A new build at the same address (here: the same files under a new worker) replaces
            // the old copy at the next visit.
            const next = mkdtempSync(path.join(os.tmpdir(), "brambulya-next-"));
            try {
                for (const name of readdirSync(options.site))
                    if (name !== "sw.js")
                        symlinkSync(path.resolve(options.site, name), path.join(next, name));
                const worker = readFileSync(path.join(options.site, "sw.js"), "utf8");
                check(worker.includes(cached), `sw.js does not name its cache ${cached}`);
                writeFileSync(path.join(next, "sw.js"), worker.replace(cached, `${cached}-next`));
                site.root = next;
                await page.reload();
                await splashWindow(new Play(page, null));
                await consoleLog.read(page, "next build");
                const names = await waitFor("the new build's cache to replace the old", () => page.evaluate(async () => {
                    const names = await caches.keys();
                    return names.length === 1 && names[0].endsWith("-next") && names;
                }), 60000, 500);
                log(`the next build's worker replaced the cache: ${names.join(", ")}`);
                await site.close();
                await page.reload();
                await splashWindow(new Play(page, null));
                await consoleLog.read(page, "offline");
                log("offline, the page reloaded still starts the game (the service worker's copy)");
            } finally {
                rmSync(next, { recursive: true, force: true });
            }
        }
        check(!consoleLog.errors.length, `errors in the console:\n${consoleLog.errors.join("\n")}`);
        log("no error and no unhandled rejection in the console");
    } catch (error) {
        const pages = browser.connected ? await browser.pages().catch(() => []) : [];
        if (pages.length && await keepFailurePicture(pages[pages.length - 1], `play-${options.browser}`))
            await consoleLog.read(pages[pages.length - 1], "at the failure").catch(() => {});
        for (const line of [...consoleLog.lines.slice(-40), ...consoleLog.errors])
            console.log(line);
        throw error;
    } finally {
        await browser.close();
        await site.close().catch(() => {});
    }
}

main().then(() => {
    log("played to the end");
}, (error) => {
    console.error(`FAIL: ${error instanceof Failure ? error.message : error.stack || error}`);
    process.exitCode = 1;
});
