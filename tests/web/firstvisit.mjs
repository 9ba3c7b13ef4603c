// SPDX-License-Identifier: MIT
// A player's first visit in Chromium, from a host that forbids the browser's cache
// (Cache-Control: no-store) and from one with ordinary headers (Last-Modified): the page starts
// the game and keeps it for offline play, and the server sends each file once, the offline copy
// included; every file of the copy is the site's file, byte for byte, the page's markup too; with
// the server gone, the page reloaded starts the game from that copy, its card's icon too. Also:
// a page changed before its start read it (as a browser extension may) still gets the exact
// file into the copy, and a start that fails (the program missing, its download broken off)
// keeps nothing and registers no worker; an older build's file in the browser's own cache is not
// what the page runs and keeps.
//   node firstvisit.mjs --site DIR --modules DIR
import { createHash } from "node:crypto";
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, symlinkSync, utimesSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

import { launch, loadPuppeteer, VIEWPORT } from "./browser.mjs";
import { near, shoot } from "./screen.mjs";
import { serve } from "./server.mjs";
import { check, Failure, log, sleep, waitFor } from "./steps.mjs";

const { values: options } = parseArgs({
    options: {
        site: { type: "string" },
        modules: { type: "string" },
    },
});

// The splash window, 406 x 138 pixels in the page's centre: Label1's light blue band above its
// text, at three places along it.
const SPLASH = { width: 406, height: 138 };
const LIGHT_BLUE = [0xc0, 0xc0, 0xff];
const BAND = [[3, 106], [150, 106], [280, 106]];

async function splashShows(page) {
    const clip = { x: Math.floor((VIEWPORT.width - SPLASH.width) / 2), y: Math.floor((VIEWPORT.height - SPLASH.height) / 2),
                   ...SPLASH };
    await waitFor("the splash window", async () => {
        const image = await shoot(page, clip);
        return BAND.every(([x, y]) => near(image.pixel(x, y), LIGHT_BLUE, 8));
    }, 60000, 200);
}

// The files a page needs to start the game.
const START = ["./", "page.js", "qtloader.js", "brambulya.js", "brambulya.wasm", "icons/brambulya-64.png"];

// The files the offline copy holds, as the build wrote them into the service worker: the files
// above, the manifest and the icons.
function keptFiles() {
    const worker = readFileSync(path.join(options.site, "sw.js"), "utf8");
    const list = /const FILES = (\[[^\]]*\]);/.exec(worker);
    check(list, "sw.js names no files to keep");
    const files = JSON.parse(list[1]);
    for (const file of START)
        check(files.includes(file), `sw.js does not keep ${file}`);
    return files;
}

const siteFile = (name) => path.join(options.site, name.endsWith("/") ? `${name}index.html` : name);
const sha256 = (file) => createHash("sha256").update(readFileSync(file)).digest("hex");

// The SHA-256 of each file of the copy, read in the page; null while one is missing.
async function copyDigests(names) {
    const keys = await caches.keys();
    if (keys.length !== 1 || !navigator.serviceWorker.controller)
        return null;
    const cache = await caches.open(keys[0]);
    const digests = {};
    for (const name of names) {
        const response = await cache.match(new URL(name, location.href).href);
        if (!response)
            return null;
        const digest = await crypto.subtle.digest("SHA-256", await response.arrayBuffer());
        digests[name] = Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
    }
    return digests;
}

// As a browser extension may do: an attribute on the page's root element as soon as there is one.
function changePage() {
    new MutationObserver((changes, observer) => {
        if (document.documentElement) {
            document.documentElement.setAttribute("data-extension", "1");
            observer.disconnect();
        }
    }).observe(document, { childList: true });
}

const VISITS = [
    // caching, the page changed before its start, how many times the server may send the page
    { caching: "no-store", changed: false, pageSent: 1 },
    { caching: "ordinary", changed: false, pageSent: 1 },
    // The markup read is not the file: the file comes from the browser's cache where it may keep
    // it, else from the server a second time.
    { caching: "ordinary", changed: true, pageSent: 1 },
    { caching: "no-store", changed: true, pageSent: 2 },
];

async function firstVisit(puppeteer, { caching, changed, pageSent }) {
    const name = `${caching}${changed ? ", the page changed" : ""}`;
    const site = await serve(options.site, { caching });
    const browser = await launch(puppeteer, "chromium");
    const errors = [];
    try {
        const page = await browser.newPage();
        page.on("console", (message) => {
            if (message.type() === "error")
                errors.push(message.text());
        });
        page.on("pageerror", (error) => errors.push(String(error)));
        page.on("requestfailed", (request) => console.log(`failed: ${request.url()} (${request.failure()?.errorText})`));
        if (changed)
            await page.evaluateOnNewDocument(changePage);
        await page.goto(site.url);
        await splashShows(page);
        const files = keptFiles();
        const digests = await waitFor(`${name}: the offline copy of the game's files`,
                                      () => page.evaluate(copyDigests, files), 60000, 500);
        for (const file of files)
            check(digests[file] === sha256(siteFile(file)), `${name}: the copy's ${file} is not the site's file`);
        // Whatever else the browser asks for in the first seconds counts too.
        await sleep(2000);
        const sent = [...site.sent].sort(([a], [b]) => a.localeCompare(b));
        const twice = sent.filter(([file, count]) => count.responses !== (file === "/" ? pageSent : 1));
        check(!twice.length, `${name}: files sent more than once: `
              + twice.map(([file, count]) => `${file} ${count.responses} times`).join(", "));
        for (const file of files) {
            const at = `/${file === "./" ? "" : file}`;
            check(site.sent.has(at), `${name}: ${at} never came from the server`);
        }
        let bytes = 0, fileBytes = 0;
        for (const [file, count] of sent) {
            bytes += count.bytes;
            fileBytes += count.responses * statSync(siteFile(file)).size;
        }
        check(bytes === fileBytes, `${name}: ${bytes} bytes sent for ${fileBytes} bytes of files`);
        log(`${name}: ${sent.length} files, ${bytes} bytes, each file sent ${pageSent === 1 ? "once" : "once (the page twice)"}; `
            + "the copy holds the site's files");

        // Offline: the copy starts the game, the card's icon too.
        await site.close();
        await page.reload();
        await splashShows(page);
        const icon = await page.evaluate(() => {
            const image = document.querySelector("#card img");
            return image.complete ? image.naturalWidth : 0;
        });
        check(icon === 64, `${name}: offline, the card's icon did not load`);
        check(!errors.length, `${name}: errors in the console:\n${errors.join("\n")}`);
        log(`${name}: offline, the page reloaded starts the game from the copy`);
    } finally {
        await browser.close();
        await site.close().catch(() => {});
    }
}

// A start that fails keeps nothing: no cache, no worker.
const FAILURES = [
    { name: "the program missing", set: (site) => { site.missing = "brambulya.wasm"; } },
    { name: "the program's download broken off", set: (site) => { site.brokenOff = "brambulya.wasm"; } },
];

async function failedStart(puppeteer, { name, set }) {
    const site = await serve(options.site, { caching: "no-store" });
    set(site);
    const browser = await launch(puppeteer, "chromium");
    try {
        const page = await browser.newPage();
        await page.goto(site.url);
        await waitFor(`${name}: the page's message`, () => page.evaluate(() => {
            const card = document.getElementById("card");
            return !card.hidden && document.getElementById("status").textContent.startsWith("Не удалось");
        }), 30000, 200);
        // Anything the page would still do comes within moments.
        await sleep(3000);
        const left = await page.evaluate(async () => ({
            caches: await caches.keys(),
            workers: (await navigator.serviceWorker.getRegistrations()).length,
            icons: document.querySelectorAll("link[data-href]").length,
        }));
        check(!left.caches.length, `${name}: the failed start left caches ${left.caches.join(", ")}`);
        check(!left.workers, `${name}: the failed start registered a service worker`);
        check(!left.icons, `${name}: the failed start left the icons and the manifest unasked`);
        log(`${name}: nothing kept, no worker`);
    } finally {
        await browser.close();
        await site.close().catch(() => {});
    }
}

// A first visit where the browser's own cache still holds an older build's file under the same
// name, fresh by its age (from an earlier visit whose worker and copy have gone since): the page
// runs and keeps the server's file of this build, not the older one.
async function olderFileCached(puppeteer) {
    const older = mkdtempSync(path.join(os.tmpdir(), "brambulya-older-"));
    const site = await serve(older, { caching: "ordinary" });
    const browser = await launch(puppeteer, "chromium");
    try {
        for (const name of readdirSync(options.site))
            if (name !== "brambulya.js")
                symlinkSync(path.resolve(options.site, name), path.join(older, name));
        const olderProgram = path.join(older, "brambulya.js");
        writeFileSync(olderProgram, `${readFileSync(path.join(options.site, "brambulya.js"), "utf8")}\n// an older build\n`);
        const twoHoursAgo = new Date(Date.now() - 2 * 3600 * 1000);
        utimesSync(olderProgram, twoHoursAgo, twoHoursAgo);
        check(statSync(siteFile("brambulya.js")).mtimeMs > twoHoursAgo.getTime(), "the site's brambulya.js is older than two hours");

        const page = await browser.newPage();
        await page.goto(site.url);
        await splashShows(page);
        await waitFor("the older build's copy", () => page.evaluate(copyDigests, ["brambulya.js"]), 60000, 500);
        await page.evaluate(async () => {
            for (const registration of await navigator.serviceWorker.getRegistrations())
                await registration.unregister();
            for (const name of await caches.keys())
                await caches.delete(name);
        });
        await page.close();

        site.root = path.resolve(options.site);
        const sentBefore = site.sent.get("/brambulya.js")?.responses || 0;
        const next = await browser.newPage();
        await next.goto(site.url);
        await splashShows(next);
        const digests = await waitFor("the copy of the game's files", () => next.evaluate(copyDigests, START), 60000, 500);
        check((site.sent.get("/brambulya.js")?.responses || 0) > sentBefore,
              "the page took brambulya.js from the browser's cache without asking the server");
        for (const file of START)
            check(digests[file] === sha256(siteFile(file)), `the copy's ${file} is not the site's file`);
        log("an older build's brambulya.js in the browser's cache: the page ran and kept the server's");
    } finally {
        await browser.close();
        await site.close().catch(() => {});
        rmSync(older, { recursive: true, force: true });
    }
}

async function main() {
    check(options.site && options.modules, "usage: firstvisit.mjs --site DIR --modules DIR");
    const puppeteer = loadPuppeteer(options.modules);
    for (const visit of VISITS)
        await firstVisit(puppeteer, visit);
    for (const failure of FAILURES)
        await failedStart(puppeteer, failure);
    await olderFileCached(puppeteer);
}

main().then(() => {
    log("first visits done");
}, (error) => {
    console.error(`FAIL: ${error instanceof Failure ? error.message : error.stack || error}`);
    process.exitCode = 1;
});
