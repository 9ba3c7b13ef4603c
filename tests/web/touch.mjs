// SPDX-License-Identifier: MIT
// Plays the web edition on a phone by touch alone, in Chromium's device emulation (an Android
// phone's user agent, touch with five touch points, a mobile viewport at device pixel ratio 3),
// upright (390 x 844) and turned (844 x 390), and reads what the game shows from the page's
// pixels, taken at one pixel to the CSS pixel:
//   - the splash window whole and centred on the page, centred again after the phone is turned
//     while it shows; a tap on its button brings the main window, at its design place;
//   - a tap beside an open menu closes it;
//   - «Игра» → «Новая игра» by taps: at once, within the tap, the page's focused element is an
//     editable input that asks for a keyboard for numbers;
//   - what the keyboard sends arrives in the box once: «50» committed at once, a composed «42»,
//     «12» and a deletion, «1» after a keydown "Unidentified" (the box's text read from the page's
//     accessibility mirror of the game's field); OK by a tap, and by the keyboard's Enter; each
//     next box has the keyboard's input focused within the tap or the key;
//   - each box stands where the main window's fields stay readable: the hint's ink shows beside
//     it; seven guesses to the loss box (the keyboard goes down), «Да» and the next game's box
//     (the keyboard up again within the tap), «Отмена», the error box, «Нет», the summary, OK;
//   - the rules, history and about windows opened by taps from the menu, each whole on the page
//     and closed by a tap on its button; the about window brought onto the page again when the
//     phone is turned while it shows, and turned back; the rules window dragged by its title bar by a finger, the
//     history window left where it was;
//   - a second finger and a cancelled touch leave no press behind;
//   - upright, a pinch's zoom and back leaves the main window's picture whole;
//   - the page's full screen control puts the page full screen and back;
//   - the main window's close button by a tap ends the game;
//   - on the narrowest phones (360 x 640) and a tablet (768 x 1024): the splash window whole, the
//     rules, history and about windows whole on the page and closed by taps;
//   - no error in the browser's console.
//   node touch.mjs --site DIR --modules DIR [--screenshots DIR] [--only portrait|landscape]
// With --screenshots the pictures web-phone-*.png are written there.
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";

import { loadPuppeteer } from "./browser.mjs";
import { decodePng, Image } from "./png.mjs";
import { ACTIVE_TITLE, INACTIVE_TITLE, near, px, rgb, SCREEN } from "./screen.mjs";
import { serve } from "./server.mjs";
import { check, Failure, keepFailurePicture, log, sleep, waitFor } from "./steps.mjs";

const { values: options } = parseArgs({
    options: {
        site: { type: "string" },
        modules: { type: "string" },
        screenshots: { type: "string" },
        only: { type: "string" },
    },
});

const ANDROID = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
    + "Chrome/120.0.0.0 Mobile Safari/537.36";
const DEVICE_SCALE = 3;
// The page's own narrowest width: a narrower phone gets a page this wide, scaled to the screen.
const NARROWEST_PAGE = 414;
const PORTRAIT = { width: 390, height: 844 };
const LANDSCAPE = { width: 844, height: 390 };

// Design geometry in CSS pixels (the page's, which a narrow phone scales to its screen).
const SPLASH = { width: px(6090), height: px(2070) };
const SPLASH_BUTTON = { x: px(4560), y: px(1560), width: px(1455), height: px(375) };
const MAIN = { x: px(45), y: px(735), width: px(5160), height: px(3000) };
const inFrame1 = (x, y, width, height) => ({ x: MAIN.x + px(120) + px(x), y: MAIN.y + px(120) + px(y),
                                             width: px(width), height: px(height) });
const LABEL5 = inFrame1(2160, 240, 735, 340);
const LABEL1 = inFrame1(2520, 840, 2295, 340);
const LABEL2 = inFrame1(4440, 240, 375, 340);
const ABOUT = { x: px(6255), y: px(4350), width: px(3150), height: px(2370) };
const ABOUT_OK = { x: px(2040), y: px(1920), width: px(900), height: px(345) };
const RULES = { width: px(4605), height: px(2895) };
const RULES_OK = { x: px(120), y: px(2400), width: px(4335), height: px(375) };
const HISTORY = { width: px(4680), height: px(4425) };
const HISTORY_BUTTON = { x: px(1440), y: px(3960), width: px(1815), height: px(375) };
// The menus of the main window's menu bar, and the height of a menu's item.
const GAME_MENU = [MAIN.x + 24, MAIN.y - 10];
const HELP_MENU = [MAIN.x + 76, MAIN.y - 10];
const MENU_ITEM = { dx: 40, first: 20, height: 21 };

const DARK_BLUE = rgb(0x00C00000);
const HINT_INK = rgb(0x00C00000);
const VERSION_INK = rgb(0x00008000);
const BORDER = 4;
const TITLE_HEIGHT = 18;

const centre = (r) => [r.x + Math.floor(r.width / 2), r.y + Math.floor(r.height / 2)];
const show = (r) => `${r.width} x ${r.height} at ${r.x}, ${r.y}`;
const intersects = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
// Within a pixel or two: the picture is scaled from the device's pixels.
const inside = (r, page, tolerance = 2) => r.x >= -tolerance && r.y >= -tolerance
    && r.x + r.width <= page.width + tolerance && r.y + r.height <= page.height + tolerance;

// The framed windows in a picture at one pixel to the CSS pixel (scaled down from the device's
// pixels, so a window's edges blend a little): each found by its title bar, 18 rows of the title
// colour; its frame goes down the right border to the first pixel of the bare screen.
function framedWindows(image) {
    const found = [];
    for (const [colour, active] of [[ACTIVE_TITLE, true], [INACTIVE_TITLE, false]]) {
        const rows = [];
        for (let y = 0; y < image.height; y++) {
            const runs = [];
            let from = -1, last = -1, bare = false;
            for (let x = 0; x <= image.width; x++) {
                const on = x < image.width && near(image.pixel(x, y), colour, 6);
                if (!on) {
                    // The caption's letters, the icon and the buttons interrupt a title bar; the
                    // bare screen between two windows ends it.
                    bare = bare || (x < image.width && near(image.pixel(x, y), SCREEN, 6));
                    continue;
                }
                if (from < 0 || x - last > 81 || bare) {
                    if (from >= 0 && last - from >= 39)
                        runs.push({ from, to: last });
                    from = x;
                }
                last = x;
                bare = false;
            }
            if (from >= 0 && last - from >= 39)
                runs.push({ from, to: last });
            rows.push(runs);
        }
        const same = (a, b) => Math.abs(a.from - b.from) <= 1 && Math.abs(a.to - b.to) <= 1;
        for (let y = 0; y < image.height; y++) {
            for (const run of rows[y]) {
                if (y > 0 && rows[y - 1].some((o) => same(o, run)))
                    continue;
                let height = 1;
                while (y + height < image.height && rows[y + height].some((o) => same(o, run)))
                    height++;
                if (Math.abs(height - TITLE_HEIGHT) > 1)
                    continue;
                const title = { x: run.from, y, width: run.to - run.from + 1, height };
                const column = Math.min(run.to + 2, image.width - 1);
                let bottom = y + height;
                while (bottom + 1 < image.height && !near(image.pixel(column, bottom + 1), SCREEN, 6))
                    bottom++;
                const frame = { x: title.x - BORDER, y: y - BORDER, width: title.width + 2 * BORDER, height: bottom - y + BORDER + 1 };
                found.push({ active, title, frame });
            }
        }
    }
    return found;
}

class Phone {
    constructor(browser, site, name, size) {
        this.browser = browser;
        this.site = site;
        this.name = name;
        this.size = size;
        this.errors = [];
    }

    async open() {
        const page = await this.browser.newPage();
        this.page = page;
        page.on("console", (message) => {
            if (message.type() === "error")
                this.errors.push(`console.error: ${message.text()}`);
        });
        page.on("pageerror", (error) => this.errors.push(`uncaught: ${error.message || error}`));
        await page.setUserAgent(ANDROID);
        await this.emulateScreen(this.size);
        this.cdp = await page.createCDPSession();
        await this.cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
        // Where the page's focus goes, and whether it goes there within a tap or a key of the
        // player's: while the browser handles that event, before any timer it sets runs.
        await page.evaluateOnNewDocument(() => {
            window.playFocus = [];
            let inGesture = false;
            const gesture = () => {
                inGesture = true;
                setTimeout(() => { inGesture = false; }, 0);
            };
            for (const type of ["pointerup", "touchend", "keydown"])
                window.addEventListener(type, gesture, true);
            for (const type of ["focusin", "focusout"])
                document.addEventListener(type, (event) => {
                    const element = event.target;
                    window.playFocus.push({ type, tag: element.tagName, inputMode: element.inputMode || "", inGesture });
                }, true);
        });
        await page.goto(this.site.url);
    }

    // The phone's screen at this size: its pixel ratio, a mobile page, touch.
    async emulateScreen(size) {
        await this.page.setViewport({ ...size, deviceScaleFactor: DEVICE_SCALE, isMobile: true, hasTouch: true });
    }

    // Turning passes through pages of other sizes: the new screen under the old viewport (a
    // turned 390-px phone is at first a 414 x 192 page), until the page has set the viewport for
    // the new screen. What comes next is judged on the page as it settles: the page's width for
    // this screen, two readings alike.
    async turn(size) {
        this.size = size;
        await this.emulateScreen(size);
        const width = Math.max(size.width, NARROWEST_PAGE);
        let last = null;
        await waitFor(`the page to settle at ${width} px wide after the turn to ${size.width} x ${size.height}`, async () => {
            const now = await this.pageSize();
            const settled = now.width === width && last && now.width === last.width && now.height === last.height;
            last = now;
            return settled;
        }, 10000, 150);
    }

    // The page's size in CSS pixels.
    async pageSize() {
        return this.page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
    }

    // The page at one pixel to the CSS pixel.
    async shot() {
        const { width, height } = await this.pageSize();
        const data = await this.page.screenshot({ type: "png" });
        const full = decodePng(Buffer.from(data));
        const k = full.width / width;
        const rgba = Buffer.alloc(width * height * 4);
        for (let y = 0; y < height; y++)
            for (let x = 0; x < width; x++) {
                const from = 4 * (Math.min(full.height - 1, Math.floor((y + 0.5) * k)) * full.width + Math.min(full.width - 1, Math.floor((x + 0.5) * k)));
                full.rgba.copy(rgba, 4 * (y * width + x), from, from + 4);
            }
        const image = new Image(width, height, rgba);
        image.png = data;
        return image;
    }

    async picture(name, image) {
        if (!options.screenshots || this.noPictures)
            return;
        const file = path.join(options.screenshots, `web-phone-${this.name}-${name}.png`);
        writeFileSync(file, image.png);
        log(`picture ${file}`);
    }

    async tap(x, y) {
        await this.page.touchscreen.tap(x, y);
    }

    // A finger put down at from, moved to to in steps, and lifted.
    async drag(from, to) {
        const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
        await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(...from) });
        const steps = 8;
        for (let i = 1; i <= steps; i++)
            await this.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints:
                point(from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps) });
        await sleep(100);
        await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    }

    async focusLog() {
        return this.page.evaluate(() => window.playFocus.splice(0));
    }

    async activeElement() {
        return this.page.evaluate(() => {
            const element = document.activeElement;
            return element && { tag: element.tagName, type: element.type || "", inputMode: element.inputMode || "",
                                editable: element.tagName === "INPUT" && !element.readOnly && !element.disabled,
                                value: element.value };
        });
    }

    // The text of the game's field, as the page's accessibility mirror of it says.
    async fieldText() {
        return this.page.evaluate(() => {
            const fields = [...document.querySelectorAll("canvas input")];
            return fields.length ? fields[fields.length - 1].value : null;
        });
    }

    async windows() {
        const image = await this.shot();
        const windows = framedWindows(image);
        return { image, windows };
    }

    // The active framed window that is not the main window.
    async activeWindow(what, timeout = 15000) {
        return waitFor(what, async () => {
            const { image, windows } = await this.windows();
            const active = windows.filter((w) => w.active && !(this.main && w.title.x === this.main.title.x && w.title.y === this.main.title.y));
            return active.length === 1 && { ...active[0], image };
        }, timeout);
    }
}

// An input box has a white edit field across its area; a message box has none.
function hasEditField(image, box) {
    const { frame } = box;
    let rows = 0;
    for (let y = frame.y + 30; y < frame.y + frame.height - 10; y++) {
        let run = 0, longest = 0;
        for (let x = frame.x + 8; x < frame.x + frame.width - 8; x++) {
            run = near(image.pixel(x, y), [255, 255, 255], 3) ? run + 1 : 0;
            longest = Math.max(longest, run);
        }
        if (longest > frame.width * 0.7)
            rows++;
    }
    return rows >= 8;
}

// The buttons of a box stand at its bottom right: the last at this place, the one before it left
// of it.
const lastButton = (box) => [box.frame.x + box.frame.width - 54, box.frame.y + box.frame.height - 24];
const buttonBeforeLast = (box) => [box.frame.x + box.frame.width - 140, box.frame.y + box.frame.height - 24];

// The box that opens next (another than `previous`), whole on the page, with the main window's
// fields in sight beside it.
async function nextBox(phone, what, previous) {
    await waitFor(what, async () => {
        const found = await phone.activeWindow(what);
        if (!previous)
            return found;
        const input = hasEditField(found.image, found);
        // A box of another kind, of another size (two message boxes), or a new input box (its
        // field empty).
        const other = input !== previous.input || found.frame.width !== previous.frame.width
            || found.frame.height !== previous.frame.height || (input && (await phone.fieldText()) === "");
        return other && found;
    });
    // Qt may draw the box a moment before the frame settles.
    await sleep(150);
    const settled = await phone.activeWindow(what);
    const page = await phone.pageSize();
    check(inside(settled.frame, page), `${what} is ${show(settled.frame)}, not wholly on the ${page.width} x ${page.height} page`);
    for (const [name, field] of [["the guess", LABEL5], ["the hint", LABEL1], ["the count", LABEL2]])
        check(!intersects(settled.frame, field), `${what} (${show(settled.frame)}) covers ${name} of the main window`);
    settled.input = hasEditField(settled.image, settled);
    return settled;
}

// The keyboard's input has the page's focus, asks for numbers, and took the focus within the
// player's tap or key.
async function keyboardReady(phone, what) {
    const focused = await waitFor(`the keyboard's input focused for ${what}`, async () => {
        const element = await phone.activeElement();
        return element && element.editable && element;
    }, 5000);
    check(["decimal", "numeric"].includes(focused.inputMode), `for ${what} the focused input asks for «${focused.inputMode}», not numbers`);
    check(focused.value === "", `for ${what} the focused input starts with «${focused.value}»`);
    // It took the focus within the tap or key, or kept it from the box before (the keyboard
    // stays up).
    const log = (await phone.focusLog()).filter((f) => f.tag === "INPUT" && f.inputMode === focused.inputMode);
    const kept = phone.keyboardUp && !log.length;
    const last = log.pop();
    check(kept || (last && last.type === "focusin" && last.inGesture),
          `for ${what} the input took the focus outside the player's tap or key: ${JSON.stringify(last)}`);
    phone.keyboardUp = true;
    return kept;
}

async function fieldShows(phone, text, what) {
    const shown = await waitFor(`the box's field to show «${text}» after ${what}`, async () => {
        const value = await phone.fieldText();
        return value === text && value;
    }, 3000).catch(async (error) => {
        throw new Failure(`${error.message}: it shows «${await phone.fieldText()}»`);
    });
    const element = await phone.activeElement();
    check(element.editable && element.value === text, `after ${what} the keyboard's input holds «${element.value}»`);
    return shown;
}

// The keyboard sends text as a phone's does.
const keyboard = {
    commit: (phone, text) => phone.cdp.send("Input.insertText", { text }),
    async compose(phone, text) {
        for (let i = 1; i <= text.length; i++)
            await phone.cdp.send("Input.imeSetComposition", { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
        await phone.cdp.send("Input.insertText", { text });
    },
    async key(phone, key, code, keyCode, text) {
        await phone.cdp.send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", key, code,
                                                         windowsVirtualKeyCode: keyCode, text });
        await phone.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key, code, windowsVirtualKeyCode: keyCode });
    },
};

// The main window, alone and active, at its design place.
async function mainAlone(phone, what) {
    return waitFor(what, async () => {
        const { image, windows } = await phone.windows();
        if (windows.length !== 1 || !windows[0].active)
            return null;
        const main = windows[0];
        const at = near(image.pixel(MAIN.x + 2, MAIN.y + 2), DARK_BLUE, 16)
            && near(image.pixel(MAIN.x + MAIN.width - 3, MAIN.y + MAIN.height - 3), DARK_BLUE, 16);
        return at && { ...main, image };
    });
}

// The picture settled: two in a row alike where it matters.
async function settled(phone, area) {
    let before = await phone.shot();
    for (let i = 0; i < 20; i++) {
        await sleep(100);
        const now = await phone.shot();
        if (changedPixels(before, now, area) === 0)
            return now;
        before = now;
    }
    return before;
}

function changedPixels(a, b, area) {
    const was = a.region(area.x, area.y, area.width, area.height);
    return b.region(area.x, area.y, area.width, area.height).filter((p, i) => !near(p, was[i], 12)).length;
}

// Where a menu of the menu bar opens: below its title.
const popupArea = (menu) => ({ x: menu[0], y: menu[1] + 12, width: 90, height: 40 });

// A tap on a menu of the menu bar, and once it is open, on its item.
async function menuItem(phone, menu, index) {
    const area = popupArea(menu);
    const before = await settled(phone, area);
    await phone.tap(...menu);
    await waitFor("the menu to open", async () => changedPixels(before, await phone.shot(), area) > 200, 5000);
    await sleep(100);
    await phone.tap(menu[0] + MENU_ITEM.dx, menu[1] + MENU_ITEM.first + index * MENU_ITEM.height);
}

// The splash window alone on the page, whole, in its centre (the full screen control aside).
async function splashCentred(phone, what) {
    return waitFor(what, async () => {
        const image = await phone.shot();
        const page = { width: image.width, height: image.height };
        const expected = { x: Math.floor((page.width - SPLASH.width) / 2), y: Math.floor((page.height - SPLASH.height) / 2),
                           ...SPLASH };
        let left = Infinity, top = Infinity, right = -1, bottom = -1;
        for (let y = 0; y < image.height - 60; y++)
            for (let x = 0; x < image.width; x++)
                if (!near(image.pixel(x, y), SCREEN, 8)) {
                    left = Math.min(left, x); right = Math.max(right, x);
                    top = Math.min(top, y); bottom = Math.max(bottom, y);
                }
        const drawn = { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
        const ok = Math.abs(drawn.x - expected.x) <= 1 && Math.abs(drawn.y - expected.y) <= 1
            && Math.abs(drawn.width - expected.width) <= 2 && Math.abs(drawn.height - expected.height) <= 2;
        phone.lastSplash = drawn;
        return ok && { image, rect: expected };
    }, 20000).catch((error) => {
        throw new Failure(`${error.message}: the drawing is ${phone.lastSplash && show(phone.lastSplash)}`);
    });
}

async function splash(phone, turnWhileShown) {
    let shown = await splashCentred(phone, "the splash window whole in the page's centre");
    log(`${phone.name}: the splash window ${show(shown.rect)}`);
    await phone.picture("splash", shown.image);
    if (turnWhileShown) {
        const upright = phone.size;
        await phone.turn({ width: upright.height, height: upright.width });
        shown = await splashCentred(phone, "the splash window centred again after the phone is turned");
        log(`${phone.name}: turned, the splash window ${show(shown.rect)}`);
        await phone.turn(upright);
        shown = await splashCentred(phone, "the splash window centred again after the phone is turned back");
        log(`${phone.name}: turned back, the splash window ${show(shown.rect)}`);
    }
    await phone.tap(...centre({ x: shown.rect.x + SPLASH_BUTTON.x, y: shown.rect.y + SPLASH_BUTTON.y,
                                width: SPLASH_BUTTON.width, height: SPLASH_BUTTON.height }));
    const main = await mainAlone(phone, "the main window after a tap on the splash window's button");
    phone.main = main;
    log(`${phone.name}: the main window ${show(main.frame)}`);
}

// A tap beside an open menu closes it.
async function menuClosedBeside(phone) {
    const area = popupArea(GAME_MENU);
    const before = await settled(phone, area);
    await phone.tap(...GAME_MENU);
    await waitFor("the game menu to open", async () => changedPixels(before, await phone.shot(), area) > 200, 5000);
    const page = await phone.pageSize();
    // Below the main window (upright) or right of it (turned): the bare page.
    const beside = page.width > page.height ? [MAIN.x + MAIN.width + 120, MAIN.y + 60] : [MAIN.x + 60, MAIN.y + MAIN.height + 200];
    await sleep(100);
    await phone.tap(...beside);
    await waitFor("the menu to close after a tap beside it", async () => changedPixels(before, await phone.shot(), area) === 0, 5000);
    log(`${phone.name}: a tap beside the open menu closes it`);
}

// One series by touch: «50» committed at once, a composed «42», «12» and a deletion, then «1»
// after a keydown "Unidentified", four times: seven wrong guesses, the loss box, «Нет», the
// summary. Returns false when a guess happened to win (the series then ended with its summary).
async function series(phone) {
    await phone.focusLog();
    phone.keyboardUp = false;
    await menuItem(phone, GAME_MENU, 0);
    let box = await nextBox(phone, "the input box after «Игра» → «Новая игра»");
    check(box.input, "«Новая игра» brings a box without an edit field");
    await keyboardReady(phone, "the first box, opened by a tap on the menu");
    log(`${phone.name}: the first box ${show(box.frame)}, the keyboard's input focused within the tap, for numbers`);

    const entries = [
        { what: "«50» committed at once", shows: "50", type: (p) => keyboard.commit(p, "50") },
        { what: "a composed «42»", shows: "42", type: (p) => keyboard.compose(p, "42") },
        { what: "«12» and a deletion", shows: "1", async type(p) {
            await keyboard.commit(p, "12");
            await keyboard.key(p, "Backspace", "Backspace", 8);
        } },
    ];
    for (let guess = 4; guess <= 7; guess++)
        entries.push({ what: "«1» after a keydown \"Unidentified\"", shows: "1", async type(p) {
            await keyboard.key(p, "Unidentified", "", 229);
            await keyboard.commit(p, "1");
        } });
    for (const [index, entry] of entries.entries()) {
        await entry.type(phone);
        await fieldShows(phone, entry.shows, entry.what);
        // OK by a tap, and once by the keyboard's Enter.
        if (index === 1)
            await keyboard.key(phone, "Enter", "Enter", 13, "\r");
        else
            await phone.tap(...buttonBeforeLast(box));
        const next = await nextBox(phone, `the box after ${entry.what}`, box);
        const hint = next.image.region(LABEL1.x, LABEL1.y, LABEL1.width, LABEL1.height).filter((p) => near(p, HINT_INK, 40)).length;
        if (!next.input && index < 6) {
            // The guess won: «Нет», and the summary.
            log(`${phone.name}: ${entry.what} won`);
            await phone.tap(...lastButton(next));
            const summary = await nextBox(phone, "the summary after a won game", next);
            await phone.tap(...lastButton(summary));
            await mainAlone(phone, "the main window after the summary");
            return false;
        }
        check(hint > 20, `after ${entry.what} the hint does not show beside the box (${hint} pixels of its ink)`);
        if (index === 0) {
            log(`${phone.name}: «50» arrived as 50; the hint shows beside the next box ${show(next.frame)}`);
            await phone.picture("guess", next.image);
        }
        if (next.input)
            await keyboardReady(phone, `the box after ${entry.what}`);
        else
            phone.keyboardUp = false;
        box = next;
        if (index === 6) {
            check(!box.input, "the seventh wrong guess brings another input box");
            log(`${phone.name}: seven guesses by touch: the loss box ${show(box.frame)}, the hint in sight`);
            await phone.picture("loss", box.image);
        }
    }
    // The keyboard goes down for a message box, and comes up again, within the tap, with the
    // input box that a tap on «Да» brings.
    await waitFor("the keyboard to go down for the loss box", async () => {
        const element = await phone.activeElement();
        return !(element && element.editable);
    }, 5000);
    await phone.focusLog();
    await phone.tap(...buttonBeforeLast(box));
    box = await nextBox(phone, "the input box after «Да»", box);
    check(box.input, "«Да» in the loss box brings a box without an edit field");
    await keyboardReady(phone, "the box of the next game, opened by a tap on «Да»");
    log(`${phone.name}: «Да»: the next game's box, the keyboard's input focused within the tap`);
    // «Отмена», the error box, «Нет», the summary.
    await phone.tap(...lastButton(box));
    box = await nextBox(phone, "the error box after «Отмена»", box);
    check(!box.input, "«Отмена» brings another input box");
    await phone.tap(...lastButton(box));
    const summary = await nextBox(phone, "the summary after «Нет»", box);
    check(!summary.input, "«Нет» in the error box brings an input box");
    await phone.tap(...lastButton(summary));
    await mainAlone(phone, "the main window after the summary");
    log(`${phone.name}: «Отмена», «Нет», the summary, OK: the series is over`);
    return true;
}

// The rules window from the menu: whole on the page; dragged by its title bar by a finger, it
// follows; a tap on its button closes it.
async function rules(phone, { drag = true } = {}) {
    await menuItem(phone, HELP_MENU, 0);
    const window = await phone.activeWindow("the rules window");
    const page = await phone.pageSize();
    check(inside(window.frame, page), `the rules window is ${show(window.frame)}, not wholly on the page`);
    check(Math.abs(window.title.width - RULES.width) <= 1, `the rules window's title bar is ${window.title.width} px wide`);
    if (!drag) {
        await phone.tap(window.title.x + RULES_OK.x + RULES_OK.width / 2,
                        window.title.y + TITLE_HEIGHT + BORDER + RULES_OK.y + RULES_OK.height / 2);
        await mainAlone(phone, "the main window after the rules window's OK");
        log(`${phone.name}: the rules window ${show(window.frame)}`);
        return;
    }
    const grab = [window.title.x + window.title.width - 30, window.title.y + 9];
    const by = [-30, 24];
    await phone.drag(grab, [grab[0] + by[0], grab[1] + by[1]]);
    const moved = await waitFor("the rules window to follow the finger", async () => {
        const found = await phone.activeWindow("the rules window after the drag");
        return found.title.x !== window.title.x && found;
    }, 5000);
    check(Math.abs(moved.title.x - window.title.x - by[0]) <= 1 && Math.abs(moved.title.y - window.title.y - by[1]) <= 1,
          `dragged by ${by.join(", ")} the rules window went from ${show(window.frame)} to ${show(moved.frame)}`);
    log(`${phone.name}: the rules window ${show(window.frame)}, dragged by a finger to ${show(moved.frame)}`);
    const client = { x: moved.title.x, y: moved.title.y + TITLE_HEIGHT + BORDER };
    await phone.tap(client.x + RULES_OK.x + RULES_OK.width / 2, client.y + RULES_OK.y + RULES_OK.height / 2);
    await mainAlone(phone, "the main window after the rules window's OK");
}

// The history window from the menu: whole on the page; dragging its title bar leaves it in place;
// a tap on its button closes it.
async function history(phone, { drag = true } = {}) {
    await menuItem(phone, HELP_MENU, 1);
    const window = await phone.activeWindow("the history window");
    const page = await phone.pageSize();
    check(inside(window.frame, page), `the history window is ${show(window.frame)}, not wholly on the page`);
    check(Math.abs(window.title.width - HISTORY.width) <= 1, `the history window's title bar is ${window.title.width} px wide`);
    const grab = [window.title.x + window.title.width - 30, window.title.y + 9];
    if (drag) {
        await phone.drag(grab, [grab[0] - 40, grab[1] + 30]);
        await sleep(300);
    }
    const after = await phone.activeWindow("the history window after the drag");
    check(after.title.x === window.title.x && after.title.y === window.title.y,
          `dragging the history window's title bar moved it to ${show(after.frame)}`);
    log(`${phone.name}: the history window ${show(window.frame)}${drag ? ", left in place by a drag" : ""}`);
    const client = { x: after.title.x, y: after.title.y + TITLE_HEIGHT + BORDER };
    await phone.tap(client.x + HISTORY_BUTTON.x + 30, client.y + HISTORY_BUTTON.y + HISTORY_BUTTON.height / 2);
    await mainAlone(phone, "the main window after the history window's button");
}

// The about window (no frame) from the menu: wholly on the page, where its design place is off
// the page; a tap on its OK closes it.
async function about(phone, { turn = false } = {}) {
    const page = await phone.pageSize();
    let at = { x: Math.min(ABOUT.x, page.width - ABOUT.width), y: Math.min(ABOUT.y, page.height - ABOUT.height),
                 width: ABOUT.width, height: ABOUT.height };
    await menuItem(phone, HELP_MENU, 2);
    const version = { x: at.x + px(120), y: at.y + px(480), width: px(1935), height: px(225) };
    const image = await waitFor("the about window wholly on the page", async () => {
        const now = await phone.shot();
        const face = [[at.x + 1, at.y + 1], [at.x + at.width - 2, at.y + at.height - 2]]
            .every(([x, y]) => !near(now.pixel(x, y), SCREEN, 8));
        const ink = now.region(version.x, version.y, version.width, version.height).some((p) => near(p, VERSION_INK, 40));
        return face && ink && now;
    }).catch((error) => { throw new Failure(`${error.message} at ${show(at)}`); });
    log(`${phone.name}: the about window ${show(at)}`);
    await phone.picture("about", image);
    if (turn) {
        // Turned, the page is lower than the about window's place: it comes onto the page, and
        // onto it again when the phone is turned back.
        const upright = phone.size;
        for (const size of [{ width: upright.height, height: upright.width }, upright]) {
            await phone.turn(size);
            const page = await phone.pageSize();
            at = { ...at, x: Math.min(at.x, page.width - ABOUT.width), y: Math.min(at.y, page.height - ABOUT.height) };
            await waitFor(`the about window on the ${page.width} x ${page.height} page`, async () => {
                const now = await phone.shot();
                const bottom = at.y + at.height;
                return [[at.x + 1, at.y + 1], [at.x + at.width - 2, bottom - 2]].every(([x, y]) => !near(now.pixel(x, y), SCREEN, 8))
                    && near(now.pixel(at.x - 2, bottom - 3), SCREEN, 8)
                    && (bottom >= page.height || near(now.pixel(at.x + 5, bottom + 1), SCREEN, 8));
            }).catch((error) => { throw new Failure(`${error.message} at ${show(at)}`); });
            log(`${phone.name}: turned to ${page.width} x ${page.height}, the about window ${show(at)}`);
        }
    }
    await phone.tap(at.x + ABOUT_OK.x + ABOUT_OK.width / 2, at.y + ABOUT_OK.y + ABOUT_OK.height / 2);
    await waitFor("the about window to close after a tap on its OK",
                  async () => near((await phone.shot()).pixel(at.x + 5, at.y + at.height - 5), SCREEN, 8));
}

// Two fingers on the main window's title bar: the second one's lift does not end the first one's
// drag; a cancelled touch ends it, and the next tap is a tap (it opens a menu), not a drag.
async function fingers(phone) {
    const main = await mainAlone(phone, "the main window before two fingers");
    const a = [main.title.x + 150, main.title.y + 9];
    const b = [a[0] + 40, a[1] + 300];
    const touch = (type, points) => phone.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const pointA = (dx, dy) => ({ x: a[0] + dx, y: a[1] + dy, id: 1 });
    await touch("touchStart", [pointA(0, 0)]);
    await touch("touchStart", [pointA(0, 0), { x: b[0], y: b[1], id: 2 }]);
    await touch("touchEnd", [pointA(0, 0)]);
    for (let i = 1; i <= 5; i++)
        await touch("touchMove", [pointA(0, 4 * i)]);
    await sleep(100);
    await touch("touchCancel", []);
    const moved = await waitFor("the main window to follow the first finger", async () => {
        const { windows } = await phone.windows();
        const found = windows.find((w) => w.active);
        return found && found.title.y !== main.title.y && found;
    }, 5000);
    // The browser may keep a finger's first few pixels to itself.
    check(moved.title.y > main.title.y && moved.title.y <= main.title.y + 20 && moved.title.x === main.title.x,
          `the first finger, moved by 0, 20 after the second one's lift, moved the main window to ${show(moved.frame)}`);
    // A finger that comes next: a tap on the game menu opens it and moves nothing.
    await phone.tap(GAME_MENU[0], GAME_MENU[1] + 20);
    await sleep(400);
    const after = (await phone.windows()).windows.find((w) => w.title.width === main.title.width);
    check(after && after.title.y === moved.title.y, "a tap after the cancelled touch moved the main window");
    await phone.tap(GAME_MENU[0], GAME_MENU[1] + 20);
    // Back to its place, for what comes next.
    for (let tries = 0; tries < 3; tries++) {
        const now = (await phone.windows()).windows.find((w) => w.title.width === main.title.width);
        if (now.title.y === main.title.y)
            break;
        await phone.drag([a[0], now.title.y + 9], [a[0], now.title.y + 9 - (now.title.y - main.title.y)]);
        await sleep(200);
    }
    await mainAlone(phone, "the main window back at its place");
    log(`${phone.name}: a second finger and a cancelled touch leave no press behind`);
}

// A pinch changes the page's scale, and with it the pixel ratio Qt draws the windows at: the main
// window, which draws only its menu bar when the about window opens over the zoomed page and when
// it closes, still shows its whole picture, at the zoom and back at the page's own scale. The page
// is zoomed as a pinch leaves it (through the browser's page scale).
async function pinch(phone) {
    await mainAlone(phone, "the main window before a pinch");
    const client = { x: MAIN.x + 1, y: MAIN.y + 1, width: MAIN.width - 2, height: MAIN.height - 2 };
    const before = await phone.shot();
    const scale = await phone.page.evaluate(() => visualViewport.scale);
    const zoomTo = async (factor) => {
        await phone.cdp.send("Emulation.setPageScaleFactor", { pageScaleFactor: factor });
        await waitFor(`the page zoomed to ${factor.toFixed(3)}`,
                      () => phone.page.evaluate((f) => Math.abs(visualViewport.scale - f) < 0.01, factor), 5000);
    };
    await zoomTo(1);
    await menuItem(phone, HELP_MENU, 2);
    await sleep(500);
    await zoomTo(scale);
    const page = await phone.pageSize();
    const at = { x: Math.min(ABOUT.x, page.width - ABOUT.width), y: Math.min(ABOUT.y, page.height - ABOUT.height) };
    await waitFor("the about window over the zoomed and unzoomed page", async () => {
        const now = await phone.shot();
        return !near(now.pixel(at.x + 5, at.y + ABOUT.height - 5), SCREEN, 8);
    }, 10000);
    await phone.tap(at.x + ABOUT_OK.x + ABOUT_OK.width / 2, at.y + ABOUT_OK.y + ABOUT_OK.height / 2);
    let changed = Infinity;
    await waitFor("the main window's whole picture after a pinch", async () => {
        changed = changedPixels(before, await phone.shot(), client);
        return changed < client.width * client.height / 100;
    }, 10000).catch((error) => {
        throw new Failure(`${error.message}: ${changed} of its ${client.width * client.height} pixels are not as before`);
    });
    log(`${phone.name}: a pinch to 1 and back to ${scale.toFixed(3)}: the main window whole (${changed} pixels changed)`);
}

async function fullscreen(phone) {
    const control = () => phone.page.evaluate(() => {
        const element = document.getElementById("fullscreen");
        const r = element.getBoundingClientRect();
        return !element.hidden && { x: r.x + r.width / 2, y: r.y + r.height / 2, label: element.getAttribute("aria-label") };
    });
    let button = await control();
    check(button, "the page offers no full screen control");
    await phone.tap(button.x, button.y);
    await waitFor("the page to go full screen", () => phone.page.evaluate(() => document.fullscreenElement === document.documentElement), 5000);
    await waitFor("the full screen control to say it leaves full screen", () => phone.page.evaluate(
        (label) => document.getElementById("fullscreen").getAttribute("aria-label") !== label, button.label), 5000);
    const label = button.label;
    // Full screen may give the page another size, and the control another place.
    await sleep(300);
    button = await control();
    await phone.tap(button.x, button.y);
    await waitFor("the page to leave full screen", () => phone.page.evaluate(() => document.fullscreenElement === null), 5000);
    await mainAlone(phone, "the main window after full screen");
    log(`${phone.name}: the full screen control («${label}», then «${button.label}») goes full screen and back`);
}

// The main window's close button, tapped: the game ends, and the page says so.
async function closeMain(phone) {
    const main = await mainAlone(phone, "the main window before its close button");
    await phone.tap(main.title.x + main.title.width - 8, main.title.y + 9);
    const text = await waitFor("the page's end message", () => phone.page.evaluate(() => {
        const card = document.getElementById("card");
        return !card.hidden && document.getElementById("status").textContent;
    }));
    check(text.includes("Игра окончена"), `after the close button the page says «${text}»`);
    log(`${phone.name}: the main window's close button ends the game: «${text}»`);
}

async function play(browser, site, name, size) {
    const phone = new Phone(browser, site, name, size);
    try {
        await phone.open();
        await splash(phone, name === "portrait");
        await menuClosedBeside(phone);
        let whole = false;
        for (let tries = 0; !whole; tries++) {
            check(tries < 4, "four series in a row were won");
            whole = await series(phone);
        }
        await rules(phone);
        await history(phone);
        await about(phone, { turn: name === "portrait" });
        await fingers(phone);
        if (name === "portrait")
            await pinch(phone);
        await fullscreen(phone);
        await closeMain(phone);
        check(!phone.errors.length, `errors in the console:\n${phone.errors.join("\n")}`);
    } catch (error) {
        if (phone.page) {
            await keepFailurePicture(phone.page, `touch-${name}`);
            for (const line of phone.errors)
                console.log(line);
        }
        throw error;
    } finally {
        if (phone.page)
            await phone.page.close();
    }
}

// The narrowest phones (360 x 640) and a tablet upright (768 x 1024): the splash window whole,
// and the rules, history and about windows each whole on the page and closed by a tap.
async function fit(browser, site, name, size) {
    const phone = new Phone(browser, site, name, size);
    phone.noPictures = true;
    try {
        await phone.open();
        await splash(phone, false);
        await rules(phone, { drag: false });
        await history(phone, { drag: false });
        await about(phone);
        check(!phone.errors.length, `errors in the console:\n${phone.errors.join("\n")}`);
    } finally {
        await phone.page.close();
    }
}

async function main() {
    check(options.site && options.modules, "usage: touch.mjs --site DIR --modules DIR [--screenshots DIR]");
    if (options.screenshots)
        mkdirSync(options.screenshots, { recursive: true });
    const puppeteer = loadPuppeteer(options.modules);
    const site = await serve(options.site);
    const browser = await puppeteer.launch({
        executablePath: process.env.BRAMBULYA_CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: [
            ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
            "--enable-unsafe-swiftshader", "--lang=ru", "--no-first-run", "--no-default-browser-check",
        ],
    });
    log(`chromium ${await browser.version()}, the site at ${site.url}`);
    try {
        for (const [name, size] of [["portrait", PORTRAIT], ["landscape", LANDSCAPE]]) {
            if (options.only && options.only !== name)
                continue;
            await play(browser, site, name, size);
        }
        if (!options.only) {
            await fit(browser, site, "small", { width: 360, height: 640 });
            await fit(browser, site, "tablet", { width: 768, height: 1024 });
        }
    } finally {
        await browser.close();
        await site.close().catch(() => {});
    }
}

main().then(() => {
    log("played by touch to the end, upright and turned");
}, (error) => {
    console.error(`FAIL: ${error instanceof Failure ? error.message : error.stack || error}`);
    process.exitCode = 1;
});
