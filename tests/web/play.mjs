// SPDX-License-Identifier: MIT
// Plays the web edition in a real browser as a player would, by keys and clicks on the page, and
// reads what the game shows from the page's pixels:
//   - the page alone: a browser without WebAssembly or WebGL gets a message, not a blank page;
//   - the splash window at its size in the page's centre, alone, and animating; its button;
//   - the main window at its design place; F8 and a guess with its hint; seven wrong guesses to
//     the loss box; another game, Cancel to the error box, No to the summary;
//   - the about window without a frame, and its greeting behind the version label;
//   - the rules window (a title bar with its caption alone; it moves and resizes) and the history
//     window (a title bar with its caption alone; dragging it leaves it where it is);
//   - F4 with the play-time summary, the page's end message and its restart;
//   - the game's keys reach the game and not the browser (their events are defaultPrevented);
//   - (Chromium) the page reloaded with the server gone still starts, through the service worker;
//   - no error in the browser's console all along.
//   node play.mjs --browser chromium|firefox --site DIR --modules DIR [--screenshots DIR]
// With --screenshots the pictures web-*.png of the play are written there.
import { mkdtempSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

import { launch, loadPuppeteer, VIEWPORT } from "./browser.mjs";
import { box, changedBox, hasInk, inkPattern, near, px, rgb, run, samePixels, shoot } from "./screen.mjs";
import { serve } from "./server.mjs";

const { values: options } = parseArgs({
    options: {
        browser: { type: "string", default: "chromium" },
        site: { type: "string" },
        modules: { type: "string" },
        screenshots: { type: "string" },
    },
});

class Failure extends Error {}

function check(condition, message) {
    if (!condition)
        throw new Failure(message);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(what, probe, timeout = 30000, interval = 100) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const value = await probe();
        if (value)
            return value;
        if (Date.now() > deadline)
            throw new Failure(`timed out waiting for ${what}`);
        await sleep(interval);
    }
}

const started = Date.now();
function log(text) {
    console.log(`[${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`);
}

// Console messages: an error fails the play; the program's own output (the loader forwards its
// standard output and error as log and warning) is kept for the log.
class Console {
    constructor() {
        this.errors = [];
        this.lines = [];
    }

    watch(page, label) {
        page.on("console", (message) => {
            const text = `${label} console.${message.type()}: ${message.text()}`;
            this.lines.push(text);
            if (message.type() === "error")
                this.errors.push(text);
        });
        page.on("pageerror", (error) => this.errors.push(`${label} uncaught: ${error.message || error}`));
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
        consoleLog.watch(page, name);
        await page.evaluateOnNewDocument(script);
        await page.goto(site.url);
        const shown = await waitFor(`the message of a browser with ${name}`, async () => {
            const state = await card(page);
            return state.text.includes("нельзя запустить") && state;
        }, 10000);
        check(shown.shown && !shown.canvas, `with ${name} the card is not shown alone`);
        check(shown.text.includes(missing), `with ${name} the message does not name ${missing}: ${shown.text}`);
        check(!shown.restart, `with ${name} the page offers a restart`);
        await page.close();
        log(`${name}: «${shown.text}»`);
    }
}
