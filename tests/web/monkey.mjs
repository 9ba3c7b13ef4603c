// SPDX-License-Identifier: MIT
// A careless player for the web edition in Chromium, the browser's counterpart of
// tests/realwindow/monkey.py: random actions for a fixed time — the game's keys and the keys that
// move the focus or edit, typed text (digits and numbers, printable ASCII, Cyrillic, thousands of
// characters), clicks on and beside the windows (left, right, double), drags of title bars and
// touch taps. At the page's end card it presses «Начать заново» and plays on (a key of its own may
// press that button first: the page loaded anew from its end card is a new run too).
//
// It fails on:
//   - the page's crash message («Игра остановилась из-за ошибки»), or the page loaded anew from
//     anything but its end card;
//   - an uncaught error or an unhandled rejection in the page, or an error on its console;
//   - a page that stops answering: a look at the page, a screenshot or an input that takes more
//     than ANSWER_MS (a program in a busy loop holds the page's only thread);
//   - a hang: the program answers nothing for STILL_MS while the player keeps acting, and nothing
//     either after a click into each window and Escape, Enter and F8, which in every state of the
//     game move the focus, answer or close a box or a window, or open the input box. What
//     the program answers is read from its accessibility mirror in the page, which it brings up to
//     date from its event loop after every change it reports: a focus moved, a window or a box
//     shown or gone, a text changed (the splash window's button five times a second). The frames
//     on the screen do not tell: Qt's compositor moves a window by its title bar and draws it
//     itself, also when the program takes no more input. (A box waiting for an answer is a still
//     picture: stillness alone is no failure.)
// The seed comes first in the output, with the command that replays it; the same seed draws the
// same actions in the same order (their kinds, keys and texts, the places they aim at within a
// window), whatever the game shows meanwhile: only which window an action aims at follows the
// windows on show.
//   node monkey.mjs --site DIR --modules DIR [--seed N] [--seconds S] [--actions N] [--still S] [--trace]
// (tests/web/monkey.sh SITE [options] finds the modules itself.)
import { randomInt } from "node:crypto";
import { parseArgs } from "node:util";

import { launch, loadPuppeteer, VIEWPORT } from "./browser.mjs";
import { framedWindows, near, px, SCREEN, shoot } from "./screen.mjs";
import { serve } from "./server.mjs";
import { Failure, keepFailurePicture, sleep } from "./steps.mjs";

const { values: options } = parseArgs({
    options: {
        site: { type: "string" },
        modules: { type: "string" },
        seed: { type: "string" },
        seconds: { type: "string", default: "180" },
        actions: { type: "string", default: "1000000" },
        // Every action as it is made.
        trace: { type: "boolean", default: false },
        // Seconds of no answer from the program before the hang probe (with a short one the probe runs all the
        // time, which shows that a healthy game always answers it).
        still: { type: "string", default: "15" },
    },
});

// How long the page may take to answer a look or an input, and to start the game.
const ANSWER_MS = 20000;
const START_MS = 60000;
// How long the program may answer nothing while the player acts before the probe, and how long
// the probe waits for an answer.
const STILL_MS = Number(options.still) * 1000;
const PROBE_MS = 10000;

// What puppeteer says of a call that met a page on its way to a new document.
const NAVIGATING = /Execution context was destroyed|Cannot find context with specified id|Node is detached|navigat/i;

// A small seeded generator (mulberry32): the same seed, the same choices.
function generator(seed) {
    let state = seed >>> 0;
    const next = () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    const below = (n) => Math.floor(next() * n);
    return {
        next,
        below,
        between: (low, high) => low + below(high - low + 1),
        pick: (list) => list[below(list.length)],
        chance: (p) => next() < p,
        // One of the names of a table { name: weight }.
        weighted(table) {
            const entries = Object.entries(table);
            let at = next() * entries.reduce((sum, [, weight]) => sum + weight, 0);
            for (const [name, weight] of entries) {
                at -= weight;
                if (at < 0)
                    return name;
            }
            return entries[entries.length - 1][0];
        },
    };
}

// Keys a player presses, [key, modifiers] with their weights: the game's shortcuts and the boxes'
// keys come up most.
const KEYS = [
    [["F8"], 6], [["F4"], 2], [["F1"], 4], [["KeyH", "Control"], 4], [["KeyA", "Control"], 4],
    [["Enter"], 8], [["NumpadEnter"], 1], [["Escape"], 6], [["Space"], 2], [["Tab"], 2], [["Tab", "Shift"], 1],
    [["Backspace"], 1], [["Delete"], 1], [["ArrowUp"], 1], [["ArrowDown"], 1], [["ArrowLeft"], 1],
    [["ArrowRight"], 1], [["Home"], 1], [["End"], 1], [["F10"], 1], [["Alt"], 1], [["F4", "Alt"], 1],
    [["KeyZ", "Control"], 1], [["KeyC", "Control"], 1], [["KeyV", "Control"], 1], [["KeyX", "Control"], 1],
    [["ContextMenu"], 1],
];
const KEY_TABLE = Object.fromEntries(KEYS.map(([key, weight], i) => [i, weight]));

const NUMBERS = ["50", " 7", "50,5", "50.5", "0.5", "100", "100.5", "0", "-3", "1e2", "1e999", "-1e999",
                 "1e-999", "5e", "+.5e+1", "007", "3 7", "42 ", "99", "1"];
const CYRILLIC = ["пятьдесят", "ю", "семь", "сто", "Ёж", "ноль", "Брамбуля", "щ", "ЪЫЬ", "пять,5"];
const PRINTABLE = Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i)).join("");
const RUSSIAN_LETTERS = "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";

function randomText(rng) {
    const kind = rng.weighted({ digits: 12, number: 12, printable: 6, cyrillic: 6, long: 1, empty: 2 });
    switch (kind) {
    case "digits":
        return String(rng.between(-20, 130));
    case "number":
        return rng.pick(NUMBERS);
    case "printable":
        return Array.from({ length: rng.between(1, 20) }, () => rng.pick(PRINTABLE)).join("");
    case "cyrillic":
        return rng.chance(0.5) ? rng.pick(CYRILLIC)
            : Array.from({ length: rng.between(1, 15) }, () => rng.pick(RUSSIAN_LETTERS)).join("");
    case "long": {
        const alphabet = rng.pick(["7", "0123456789", "0123456789.,+-eE ", "ю", PRINTABLE, RUSSIAN_LETTERS + "5"]);
        return Array.from({ length: rng.between(300, 2000) }, () => rng.pick(alphabet)).join("");
    }
    default:
        return "";
    }
}

function describe(text) {
    const shown = text.length <= 40 ? text : `${text.slice(0, 20)}…${text.slice(-10)}`;
    return `type ${JSON.stringify(shown)} (${text.length} chars)`;
}

// A key as a keyboard sends it for one character: the key's place (code) where the US layout has
// the character, the character itself as the key and its text. Cyrillic comes as from a Russian
// layout: the key is the letter, the place the Latin key under it.
const RUSSIAN_PLACES = "фисвуапршолдьтщзйкыегмцчняхъжэбю";
const LATIN_PLACES = "abcdefghijklmnopqrstuvwxyz[];',.";
const PUNCTUATION_CODES = {
    " ": "Space", "-": "Minus", "=": "Equal", "[": "BracketLeft", "]": "BracketRight", ";": "Semicolon",
    "'": "Quote", ",": "Comma", ".": "Period", "/": "Slash", "\\": "Backslash", "`": "Backquote",
};
function keyOf(character) {
    const lower = character.toLowerCase();
    let place = lower;
    const russian = RUSSIAN_PLACES.indexOf(lower);
    if (russian >= 0)
        place = LATIN_PLACES[russian];
    if (lower === "ё")
        place = "`";
    if (/^[a-z]$/.test(place))
        return { code: `Key${place.toUpperCase()}`, windowsVirtualKeyCode: place.toUpperCase().charCodeAt(0) };
    if (/^[0-9]$/.test(place))
        return { code: `Digit${place}`, windowsVirtualKeyCode: place.charCodeAt(0) };
    return { code: PUNCTUATION_CODES[place] || "", windowsVirtualKeyCode: 0 };
}

// Windows of the game the player aims at besides the framed ones the screen shows: the splash
// window (in the page's centre) and the about window (at its design place), which have no frame.
const SPLASH = { width: px(6090), height: px(2070) };
SPLASH.x = Math.floor((VIEWPORT.width - SPLASH.width) / 2);
SPLASH.y = Math.floor((VIEWPORT.height - SPLASH.height) / 2);
const ABOUT = { x: px(6255), y: px(4350), width: px(3150), height: px(2370) };

// Run in the page before its scripts: keeps the page's uncaught errors and unhandled rejections
// that the page itself did not handle (the page takes the program's exit status, which may reach
// the browser, as the program's end).
function watchPage() {
    window.monkeyErrors = [];
    // What the page showed when the document before this one went: the restart button reloads
    // the page, and a player may press it by a key or a click as well as the monkey's own restart.
    window.monkeyBefore = JSON.parse(sessionStorage.getItem("monkeyBefore") || "null");
    sessionStorage.removeItem("monkeyBefore");
    window.addEventListener("pagehide", () => {
        const card = document.getElementById("card");
        sessionStorage.setItem("monkeyBefore", JSON.stringify({
            card: Boolean(card && !card.hidden), text: document.getElementById("status")?.textContent ?? "",
            restart: Boolean(document.getElementById("restart") && !document.getElementById("restart").hidden),
        }));
    });
    const describe = (value) => (value && value.stack) || String(value);
    window.addEventListener("error", (event) => setTimeout(() => {
        if (!event.defaultPrevented)
            window.monkeyErrors.push(`uncaught error: ${describe(event.error || event.message)}`);
    }));
    window.addEventListener("unhandledrejection", (event) => setTimeout(() => {
        if (!event.defaultPrevented)
            window.monkeyErrors.push(`unhandled rejection: ${describe(event.reason)}`);
    }));
}

function lookAtPage() {
    const card = document.getElementById("card");
    return {
        document: window.monkeyDocument || (window.monkeyDocument = Math.random()),
        before: window.monkeyBefore,
        // The updates of the accessibility mirror so far.
        answers: Number(document.querySelector(".brambulya-accessible")?.dataset.updates ?? -1),
        errors: window.monkeyErrors.splice(0),
        card: !card.hidden,
        text: document.getElementById("status").textContent,
        restart: !document.getElementById("restart").hidden,
    };
}

// The middle of what the screen shows other than its bare background.
function drawnCentre(image) {
    let left = Infinity, top = Infinity, right = -1, bottom = -1;
    for (let y = 0; y < image.height; y += 2)
        for (let x = 0; x < image.width; x += 2)
            if (!near(image.pixel(x, y), SCREEN, 0)) {
                left = Math.min(left, x); right = Math.max(right, x);
                top = Math.min(top, y); bottom = Math.max(bottom, y);
            }
    return right < 0 ? [image.width >> 1, image.height >> 1] : [(left + right) >> 1, (top + bottom) >> 1];
}

class Monkey {
    constructor(page, session, rng) {
        this.page = page;
        this.session = session;
        this.rng = rng;
        this.actions = 0;
        this.runs = 0;
        this.kinds = new Map();
        this.recent = [];
        this.errors = [];
        this.lastAnswers = -1;
        this.lastAnswerAt = Date.now();
        this.probes = 0;
    }

    note(text) {
        this.recent.push(`[${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`);
        if (options.trace)
            console.log(this.recent[this.recent.length - 1]);
        if (this.recent.length > 30)
            this.recent.shift();
    }

    // Every call into the page, bounded: a page that does not answer in time fails the play.
    async within(what, promise, ms = ANSWER_MS) {
        let timer;
        const timeout = new Promise((_, reject) => {
            timer = setTimeout(() => reject(new Failure(`the page does not answer: ${what} took more than ${ms / 1000} s`)), ms);
        });
        try {
            return await Promise.race([promise, timeout]);
        } finally {
            clearTimeout(timer);
        }
    }

    // The page's state. A new document (the restart button reloads the page) begins a new run
    // of the game, when the one before it was at the end card: a player may press that button by
    // a key or a click as well as the monkey's own restart. While the new document comes, a look
    // may meet none: it looks again.
    async look() {
        const deadline = Date.now() + START_MS;
        let state;
        for (;;) {
            try {
                state = await this.within("a look at the page", this.page.evaluate(lookAtPage));
                break;
            } catch (error) {
                if (error instanceof Failure || !NAVIGATING.test(String(error.message)) || Date.now() > deadline)
                    throw error;
                await sleep(100);
            }
        }
        if (state.document !== this.document) {
            const before = state.before;
            if (this.document !== undefined && !(before && before.card && before.restart && before.text.includes("окончена")))
                throw new Failure(`the page loaded anew from a page that said ${before ? `«${before.text}»` : "nothing"}`
                                  + `${before && !before.card ? " (the game was running)" : ""}`);
            this.document = state.document;
            this.runs++;
            this.note(`${this.runs === 1 ? "the page" : "the page again, after its restart button"}: run ${this.runs}`);
            this.lastAnswers = -1;
            this.lastAnswerAt = Date.now();
        }
        this.errors.push(...state.errors);
        if (this.errors.length)
            throw new Failure(`errors in the page:\n${this.errors.join("\n")}`);
        if (state.card && state.text.includes("остановилась"))
            throw new Failure(`the page says «${state.text}»`);
        return state;
    }

    // Until the game shows its canvas: the page loading, at the start or after a restart (from
    // another document than `old`).
    async waitForGame(old) {
        const deadline = Date.now() + START_MS;
        for (;;) {
            const state = await this.look();
            if (state.document !== old && !state.card) {
                this.lastAnswers = -1;
                this.lastAnswerAt = Date.now();
                return;
            }
            if (state.document !== old && (state.restart || state.text.startsWith("Не удалось") || state.text.includes("нельзя")))
                throw new Failure(`the page says «${state.text}» instead of starting the game`);
            if (Date.now() > deadline)
                throw new Failure(`the game did not start within ${START_MS / 1000} s: the page says «${state.text}»`);
            await sleep(200);
        }
    }

    shot() {
        return this.within("a screenshot", shoot(this.page));
    }

    async key([code, modifier]) {
        const { keyboard } = this.page;
        if (modifier)
            await keyboard.down(modifier);
        await keyboard.press(code);
        if (modifier)
            await keyboard.up(modifier);
    }

    async type(text) {
        for (const character of text) {
            const key = keyOf(character);
            await this.session.send("Input.dispatchKeyEvent", { type: "keyDown", key: character, text: character,
                                                                 unmodifiedText: character, ...key });
            await this.session.send("Input.dispatchKeyEvent", { type: "keyUp", key: character, ...key });
        }
    }

    async drag(from, to, steps = 6) {
        const { mouse } = this.page;
        await mouse.move(...from);
        await mouse.down();
        for (let i = 1; i <= steps; i++)
            await mouse.move(from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps);
        await mouse.up();
    }

    pointIn(rect) {
        const x = Math.min(VIEWPORT.width - 1, Math.max(0, rect.x + this.rng.below(Math.max(rect.width, 1))));
        const y = Math.min(VIEWPORT.height - 1, Math.max(0, rect.y + this.rng.below(Math.max(rect.height, 1))));
        return [x, y];
    }

    // One action, chosen by the seed among what the screen shows.
    async act(windows) {
        const rng = this.rng;
        const targets = [...windows.map((w) => ({ name: `${w.active ? "active" : "inactive"} window at ${w.frame.x},${w.frame.y}`, rect: w.frame })),
                         { name: "splash window", rect: SPLASH }, { name: "about window", rect: ABOUT }];
        const kind = rng.weighted({ key: 34, type: 22, click: 20, beside: 5, right: 3, double: 4, drag: 8, tap: 4 });
        this.kinds.set(kind, (this.kinds.get(kind) || 0) + 1);
        let text;
        switch (kind) {
        case "key": {
            const [code, modifier] = KEYS[Number(rng.weighted(KEY_TABLE))][0];
            this.note(`key ${modifier ? `${modifier}+` : ""}${code}`);
            await this.within(`the key ${code}`, this.key([code, modifier]));
            break;
        }
        case "type":
            text = randomText(rng);
            {
                const enter = rng.chance(0.6);
                this.note(describe(text) + (enter ? " + Enter" : ""));
                await this.within(`typing ${text.length} characters`, this.type(text), ANSWER_MS + 20 * text.length);
                if (enter)
                    await this.within("the key Enter", this.key(["Enter"]));
            }
            break;
        case "click":
        case "right":
        case "double":
        case "tap": {
            const target = rng.pick(targets);
            const [x, y] = this.pointIn(target.rect);
            this.note(`${kind === "click" ? "click" : kind === "tap" ? "tap" : `${kind} click`} at ${x},${y} on the ${target.name}`);
            if (kind === "tap")
                await this.within("a tap", this.page.touchscreen.tap(x, y));
            else
                await this.within("a click", this.page.mouse.click(x, y, { button: kind === "right" ? "right" : "left",
                                                                            count: kind === "double" ? 2 : 1, delay: 20 }));
            break;
        }
        case "beside": {
            const [x, y] = this.pointIn({ x: 0, y: 0, ...VIEWPORT });
            this.note(`click at ${x},${y} anywhere on the page`);
            await this.within("a click", this.page.mouse.click(x, y, { delay: 20 }));
            break;
        }
        case "drag": {
            // The same draws whether or not a window is on show, so that what comes after is
            // drawn alike.
            const which = rng.below(1 << 30), along = rng.next(), down = rng.next();
            const offset = [rng.below(400), rng.below(300)];
            if (!windows.length) {
                this.note("no title bar to drag");
                break;
            }
            const window = windows[which % windows.length];
            const from = [window.title.x + Math.floor(along * window.title.width),
                          window.title.y + 2 + Math.floor(down * (window.title.height - 4))];
            const to = [Math.min(VIEWPORT.width - 1, Math.max(0, from[0] - 200 + offset[0])),
                        Math.min(VIEWPORT.height - 1, Math.max(0, from[1] - 150 + offset[1]))];
            this.note(`drag the title bar of the window at ${window.frame.x},${window.frame.y} from ${from} to ${to}`);
            await this.within("a drag", this.drag(from, to));
            break;
        }
        }
        this.actions++;
    }

    // Nothing answered for STILL_MS while the player acted: a click into each window (at the top
    // left corner of its own area, where no control lies), then Escape, Enter and F8 must bring an
    // answer within PROBE_MS. The clicks give the keys back to the game when the page's focus has
    // left it (Tab goes on from the game to the browser, as on any page; a click on a title bar
    // does not bring it back), and to a window that takes them, a box waiting in front.
    async probe(windows, image) {
        this.probes++;
        const before = (await this.look()).answers;
        this.note("probe: a click into each window, Escape, Enter and F8 must bring an answer");
        for (const window of windows)
            await this.within("a click", this.page.mouse.click(window.client.x + 3, window.client.y + 3, { delay: 20 }));
        // A window dragged partly off the page shows no whole title bar to be found by: the player
        // clicks on what is drawn, as on any window he sees.
        if (!windows.length)
            await this.within("a click", this.page.mouse.click(...drawnCentre(image), { delay: 20 }));
        for (const key of ["Escape", "Enter", "F8"]) {
            await this.within(`the key ${key}`, this.key([key]));
            await sleep(100);
        }
        const deadline = Date.now() + PROBE_MS;
        for (;;) {
            const state = await this.look();
            if (state.card || state.answers !== before)
                return;
            if (Date.now() > deadline) {
                const mirror = await this.within("a look at the page", this.page.evaluate(() => {
                    const shown = [...document.querySelectorAll(".brambulya-accessible [role=region], "
                                                               + ".brambulya-accessible [role=dialog], .brambulya-accessible [role=alertdialog]")]
                        .map((element) => `${element.getAttribute("role")} «${element.getAttribute("aria-label")}»`);
                    const focus = document.activeElement;
                    return `${shown.join(", ")}; the page's focus on ${focus.tagName.toLowerCase()} «${focus.getAttribute("aria-label") || ""}»`;
                }));
                throw new Failure(`the game hangs: the program answered nothing for ${((Date.now() - this.lastAnswerAt) / 1000).toFixed(0)} s `
                                  + `of actions, nor to clicks into its windows and Escape, Enter and F8 (its mirror: ${mirror})`);
            }
            await sleep(200);
        }
    }

    // One step of the play: the page's state first (its end card, or a hang), then an action.
    async step() {
        const state = await this.look();
        if (state.card) {
            if (state.restart && state.text.includes("окончена")) {
                this.note(`the page says «${state.text}»: restart`);
                await this.within("the restart button", this.page.click("#restart")).catch((error) => {
                    // The page may have gone meanwhile: a key of the player's pressed it first.
                    if (error instanceof Failure || !NAVIGATING.test(String(error.message)))
                        throw error;
                });
                await this.waitForGame(state.document);
            } else {
                await this.waitForGame();
            }
            return;
        }
        if (state.answers !== this.lastAnswers) {
            this.lastAnswers = state.answers;
            this.lastAnswerAt = Date.now();
        }
        try {
            const image = await this.shot();
            const windows = framedWindows(image);
            if (Date.now() - this.lastAnswerAt > STILL_MS) {
                await this.probe(windows, image);
                this.lastAnswerAt = Date.now();
                return;
            }
            await this.act(windows);
        } catch (error) {
            // The page went on its way to a new document under the action (a key on the end
            // card's restart button): the next look judges that.
            if (error instanceof Failure || !NAVIGATING.test(String(error.message)))
                throw error;
            this.note(`the page went under the action: ${error.message}`);
        }
    }
}

const started = Date.now();

async function main() {
    if (!options.site || !options.modules)
        throw new Failure("usage: monkey.mjs --site DIR --modules DIR [--seed N] [--seconds S] [--actions N]");
    const seed = options.seed !== undefined ? Number(options.seed) >>> 0 : randomInt(2 ** 32);
    const seconds = Number(options.seconds);
    const maxActions = Number(options.actions);
    console.log(`monkey: seed ${seed}; replay with: tests/web/monkey.sh ${options.site} --seed ${seed} --seconds ${seconds}`);
    const puppeteer = loadPuppeteer(options.modules);
    const site = await serve(options.site);
    const browser = await launch(puppeteer, "chromium");
    console.log(`${await browser.version()}, the site at ${site.url}`);
    let monkey;
    try {
        const page = await browser.newPage();
        page.on("console", (message) => {
            if (message.type() === "error")
                monkey.errors.push(`console.error: ${message.text()}`);
        });
        const session = await page.createCDPSession();
        monkey = new Monkey(page, session, generator(seed));
        await page.evaluateOnNewDocument(watchPage);
        await page.goto(site.url);
        await monkey.waitForGame();
        while (monkey.actions < maxActions && Date.now() - started < seconds * 1000)
            await monkey.step();
        // What the last actions did has its moment to show.
        await sleep(1000);
        await monkey.look();
    } catch (error) {
        console.error(`FAIL: ${error instanceof Failure ? error.message : error.stack || error}`);
        if (monkey) {
            console.error(`seed ${seed}, after ${monkey.actions} actions in run ${monkey.runs}; the last actions:`);
            for (const line of monkey.recent)
                console.error(`    ${line}`);
            const pages = await Promise.race([browser.pages(), sleep(5000)]);
            if (pages && pages.length)
                await keepFailurePicture(pages[pages.length - 1], "monkey");
            console.error(`replay with: tests/web/monkey.sh ${options.site} --seed ${seed} --seconds ${seconds}`);
        }
        process.exitCode = 1;
    } finally {
        // A page in a busy loop does not let the browser close: it is killed then.
        await Promise.race([browser.close(), sleep(10000)]);
        browser.process()?.kill("SIGKILL");
        await site.close().catch(() => {});
    }
    if (!process.exitCode) {
        const kinds = [...monkey.kinds].map(([kind, count]) => `${kind} ${count}`).join(", ");
        console.log(`actions: ${kinds}; hang probes ${monkey.probes}`);
        console.log(`PASS: ${monkey.actions} actions in ${monkey.runs} runs of the game in `
                    + `${((Date.now() - started) / 1000).toFixed(0)} s, seed ${seed}`);
    }
}

main().catch((error) => {
    console.error(`FAIL: ${error.stack || error}`);
    process.exitCode = 1;
});
