// SPDX-License-Identifier: MIT
// The web edition's benchmark, run by bench/web.sh: the game's page in headless Chromium side by
// side with floor pages, the same page with a floor program built with the same Qt and flags in
// the game's place. Prints five figures with their targets:
//   1. start of navigation to the splash window's first frame, against a window of its size with
//      one line of text (for reference also against the same window blank, and all three with the
//      engine compiling all the code before the start);
//   2. the splash window's Timer1 ticks a second, against a bare 1 ms timer drawing into an image;
//   3. the page's CPU in ten seconds of idle main window after the hand-off;
//   4. the bytes a player downloads, raw and as a server would send them gzip'd or brotli'd;
//   5. the bytes a first visit takes over the network, the offline copy included, from a server
//      that forbids the browser's cache and from one with ordinary headers.
//   node web.mjs --site DIR --programs DIR --modules DIR [--runs N] [--screenshot FILE]
// With --screenshot the page of the idle main window is kept as a PNG, to see that it was.
// DIR of --site: the game's site folder; of --programs: where the bench programs' .js and .wasm
// are (bench_firstpaint, bench_timer, bench_timer_shown, bench_splash: the game with the probe of
// bench/run.sh; bench_webstartup, the game's start-up step by step).
//
// Nothing is added to the game: a frame is seen from outside, in the canvas's pixels, read right
// after each animation frame callback the page runs (Qt draws its windows in them); the ticks come
// from the bench programs' own reports on their standard error, which Qt's loader passes to the
// console; the CPU is the kernel's account of the browser's processes.
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, realpathSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import { gzipSync, brotliCompressSync, constants as zlibConstants } from "node:zlib";

import { launch, loadPuppeteer, VIEWPORT } from "../tests/web/browser.mjs";
import { near, shoot } from "../tests/web/screen.mjs";
import { serve } from "../tests/web/server.mjs";
import { browserProcesses } from "./processes.mjs";

const { values: options } = parseArgs({
    options: {
        site: { type: "string" },
        programs: { type: "string" },
        modules: { type: "string" },
        runs: { type: "string", default: "10" },
        screenshot: { type: "string" },
    },
});
for (const name of ["site", "programs", "modules"])
    if (!options[name])
        throw new Error(`--${name} is missing`);
const RUNS = Number(options.runs);
const SPAN_S = 10;
const PROGRAM = "brambulya";
const puppeteer = loadPuppeteer(options.modules);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const verdict = (ok) => (ok ? "ok" : "MISSED");
const MIB = 1024 * 1024;
const EAGER = "--no-wasm-lazy-compilation";

// The splash window and the floors: 406 x 138 pixels in the middle of the page (Qt's screen is the
// canvas, which fills the page). Colours as [r, g, b].
const WINDOW = { width: 406, height: 138 };
const windowLeft = Math.floor((VIEWPORT.width - WINDOW.width) / 2);
const windowTop = Math.floor((VIEWPORT.height - WINDOW.height) / 2);
// What marks each program's first frame: points of the window, relative to its top-left corner,
// and the colour each must have. The splash window: Label1's light blue back (&H00FFC0C0), above
// its text. The bare window is black all over.
const LIGHT_BLUE = [0xc0, 0xc0, 0xff];
const BLACK = [0, 0, 0];
const MARKS = {
    splash: [[3, 106, LIGHT_BLUE], [150, 106, LIGHT_BLUE], [280, 106, LIGHT_BLUE]],
    bare: [[3, 3, BLACK], [203, 69, BLACK], [402, 134, BLACK]],
};
// Command1, the splash window's button: 304, 104, 97 x 25 pixels.
const BUTTON = { x: windowLeft + 304 + 48, y: windowTop + 104 + 12 };

// A site folder for one program: the game's site with the program's .js and .wasm in place of the
// game's, so that the page, Qt's loader and everything else are the same. Links, not copies.
function siteWith(program, scratch) {
    const folder = path.join(scratch, program);
    mkdirSync(folder);
    for (const entry of readdirSync(options.site)) {
        const target = entry === `${PROGRAM}.js` ? path.join(options.programs, `${program}.js`)
            : entry === `${PROGRAM}.wasm` ? path.join(options.programs, `${program}.wasm`)
                : path.join(options.site, entry);
        symlinkSync(path.resolve(target), path.join(folder, entry));
    }
    return folder;
}

// Run before any of the page's scripts: wraps requestAnimationFrame so that, right after each
// callback (Qt draws the windows into the canvas's WebGL context in them, and the frame is not
// yet on the screen), the marks' pixels are read; the first time they all match, the time since
// the start of the navigation (performance.now()) is kept in window.benchFirstFrame.
function watchFirstFrame(marks) {
    // The steps before: when compiling and instantiating the program's module ended.
    window.benchSteps = {};
    for (const name of ["compileStreaming", "compile", "instantiate", "instantiateStreaming"]) {
        const original = WebAssembly[name];
        if (!original)
            continue;
        WebAssembly[name] = function (...args) {
            return original.apply(this, args).then((result) => {
                window.benchSteps[name.startsWith("compile") ? "compiled" : "instantiated"] = performance.now();
                return result;
            });
        };
    }
    const contexts = new Map();
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
        const context = getContext.call(this, kind, attributes);
        if (context && /webgl/.test(kind))
            contexts.set(this, context);
        return context;
    };
    const pixel = new Uint8Array(4);
    function matches() {
        for (const [canvas, gl] of contexts) {
            if (!canvas.isConnected || canvas.style.display === "none" || canvas.width === 0)
                continue;
            const scale = canvas.width / canvas.clientWidth;
            const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
            gl.bindFramebuffer(gl.FRAMEBUFFER, null);
            let all = true;
            for (const [x, y, colour] of marks) {
                gl.readPixels(Math.floor(x * scale), canvas.height - 1 - Math.floor(y * scale), 1, 1,
                              gl.RGBA, gl.UNSIGNED_BYTE, pixel);
                if (Math.abs(pixel[0] - colour[0]) > 8 || Math.abs(pixel[1] - colour[1]) > 8
                    || Math.abs(pixel[2] - colour[2]) > 8) {
                    all = false;
                    break;
                }
            }
            gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
            if (all)
                return true;
        }
        return false;
    }
    const requestAnimationFrame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = function (callback) {
        return requestAnimationFrame(function (time) {
            const result = callback(time);
            if (window.benchFirstFrame === undefined && matches())
                window.benchFirstFrame = performance.now();
            return result;
        });
    };
}

// jsFlags: options for Chromium's script engine, for the reference visits of figure 1.
async function startBrowser(jsFlags = "") {
    return launch(puppeteer, "chromium", undefined, jsFlags);
}

// One visit of a fresh browser (no cache, no service worker yet): milliseconds from the start of
// the navigation to the first frame with the marks, and to the ends of the steps before it: the
// program's download, its compiling and its instantiation (the program's main() starts then).
// query: added to the page's address; jsFlags: as for startBrowser.
async function firstFrameMs(site, marks, { query = "", jsFlags = "" } = {}) {
    const server = await serve(site);
    const browser = await startBrowser(jsFlags);
    try {
        const page = await browser.newPage();
        const absolute = marks.map(([x, y, colour]) => [windowLeft + x, windowTop + y, colour]);
        await page.evaluateOnNewDocument(watchFirstFrame, absolute);
        await page.goto(`${server.url}${query}`, { waitUntil: "load" });
        await page.waitForFunction(() => window.benchFirstFrame !== undefined, { timeout: 60000, polling: 50 });
        return await page.evaluate(() => {
            const wasm = performance.getEntriesByType("resource").find((entry) => entry.name.endsWith(".wasm"));
            return { frame: window.benchFirstFrame, downloaded: wasm ? wasm.responseEnd : NaN,
                     compiled: window.benchSteps.compiled, instantiated: window.benchSteps.instantiated };
        });
    } finally {
        await browser.close();
        await server.close();
    }
}

// Where the start-up goes: bench_webstartup, one variant a visit (bench/webstartup.cpp), with the
// times of its steps as it reports them on its standard error, and its first frame.
const STARTUP_VARIANTS = [
    [0, "bare window", MARKS.bare],
    [1, "the game's application set-up, then the bare window", MARKS.bare],
    [2, "that, and one line of text in the window", MARKS.bare],
    [3, "the game", MARKS.splash],
];
async function startUpSteps(site, variant, marks) {
    const server = await serve(site);
    const browser = await startBrowser();
    try {
        const page = await browser.newPage();
        const steps = {};
        page.on("console", (message) => {
            const fields = message.text().trim().split(/\s+/);
            if (fields[0] === "bench" && fields[1] === "step")
                steps[fields[2]] = Number(fields[3]);
        });
        const absolute = marks.map(([x, y, colour]) => [windowLeft + x, windowTop + y, colour]);
        await page.evaluateOnNewDocument(watchFirstFrame, absolute);
        await page.goto(`${server.url}?variant=${variant}`, { waitUntil: "load" });
        await page.waitForFunction(() => window.benchFirstFrame !== undefined, { timeout: 60000, polling: 50 });
        const pageSteps = await page.evaluate(() => ({ ...window.benchSteps, frame: window.benchFirstFrame }));
        return { ...pageSteps, ...steps };
    } finally {
        await browser.close();
        await server.close();
    }
}

// Timer ticks a second over SPAN_S seconds, from the program's "bench ticks <count> <ns>" lines,
// counted from the first report a second after the start.
async function ticksPerSecond(site) {
    const server = await serve(site);
    const browser = await startBrowser();
    try {
        const page = await browser.newPage();
        const reports = [];
        let waiting = null;
        page.on("console", (message) => {
            const fields = message.text().trim().split(/\s+/);
            if (fields[0] === "bench" && fields[1] === "ticks") {
                reports.push([Number(fields[2]), Number(fields[3])]);
                if (waiting)
                    waiting();
            }
        });
        await page.goto(server.url, { waitUntil: "load" });
        const deadline = Date.now() + 60000 + SPAN_S * 1000;
        for (;;) {
            if (reports.length > 1 && reports.at(-1)[1] - reports[0][1] >= SPAN_S * 1e9)
                break;
            if (Date.now() > deadline)
                throw new Error(`no tick reports over ${SPAN_S} s from ${site}`);
            await new Promise((resolve) => {
                waiting = resolve;
                setTimeout(resolve, 1000);
            });
        }
        const [firstTicks, firstNs] = reports[0];
        const [ticks, ns] = reports.at(-1);
        return (ticks - firstTicks) / ((ns - firstNs) / 1e9);
    } finally {
        await browser.close();
        await server.close();
    }
}

// CPU seconds of a process and its threads so far (the scheduler's account, to the nanosecond).
function cpuSeconds(pid) {
    let total = 0;
    let tasks = [];
    try {
        tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
        return 0;
    }
    for (const task of tasks) {
        try {
            total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
        } catch {
            // a thread that has just ended
        }
    }
    return total / 1e9;
}


// The game's page, its splash window's button clicked, then SPAN_S seconds of the idle main
// window: CPU seconds of each of the browser's processes, and Chrome's own count of the
// renderer's main-thread task time over the same seconds.
async function idleCpu(site) {
    const server = await serve(site);
    const browser = await startBrowser();
    try {
        const page = await browser.newPage();
        const absolute = MARKS.splash.map(([x, y, colour]) => [windowLeft + x, windowTop + y, colour]);
        await page.evaluateOnNewDocument(watchFirstFrame, absolute);
        await page.goto(server.url, { waitUntil: "load" });
        await page.waitForFunction(() => window.benchFirstFrame !== undefined, { timeout: 60000, polling: 100 });
        await sleep(1000);
        await page.mouse.click(BUTTON.x, BUTTON.y);
        // The hand-off is done once the splash window's light blue is gone.
        const [x, y, colour] = absolute[0];
        const deadline = Date.now() + 10000;
        while (near((await shoot(page, { x, y, width: 1, height: 1 })).pixel(0, 0), colour, 8)) {
            if (Date.now() > deadline)
                throw new Error("the splash window stayed after its button was clicked");
            await sleep(100);
        }
        await sleep(1000);
        const processes = browserProcesses(browser.process().pid);
        const before = processes.map(({ pid }) => cpuSeconds(pid));
        const metricsBefore = await page.metrics();
        const started = performance.now();
        await sleep(SPAN_S * 1000);
        const after = processes.map(({ pid }) => cpuSeconds(pid));
        const metricsAfter = await page.metrics();
        const seconds = (performance.now() - started) / 1000;
        const byKind = new Map();
        processes.forEach(({ kind }, i) => byKind.set(kind, (byKind.get(kind) || 0) + (after[i] - before[i])));
        const percent = (cpu) => (cpu / seconds) * 100;
        return {
            byKind: [...byKind].map(([kind, cpu]) => [kind, percent(cpu)]),
            mainThread: percent(metricsAfter.TaskDuration - metricsBefore.TaskDuration),
            screenshot: await page.screenshot({ type: "png" }),
        };
    } finally {
        await browser.close();
        await server.close();
    }
}

// What a player's browser fetches on a first visit, as the server saw it, from a server that sends
// the given caching headers (tests/web/server.mjs: "no-store", a host that forbids the browser's
// cache, or "ordinary", Last-Modified and no Cache-Control): the page's own requests up to the
// splash window and a few seconds more (once the game runs the page puts what it fetched into the
// offline copy, and the service worker fetches the files the copy still lacks), and what the
// server sent: the responses by file and their bytes.
async function downloads(site, caching) {
    const server = await serve(site, { caching });
    const browser = await startBrowser();
    try {
        const page = await browser.newPage();
        const pageRequests = [];
        page.on("request", (request) => pageRequests.push(new URL(request.url()).pathname));
        const absolute = MARKS.splash.map(([x, y, colour]) => [windowLeft + x, windowTop + y, colour]);
        await page.evaluateOnNewDocument(watchFirstFrame, absolute);
        await page.goto(server.url, { waitUntil: "load" });
        await page.waitForFunction(() => window.benchFirstFrame !== undefined, { timeout: 60000, polling: 100 });
        await sleep(5000);
        return { page: pageRequests, all: [...server.requests], sent: new Map(server.sent) };
    } finally {
        await browser.close();
        await server.close();
    }
}

// Compressing takes a while (brotli at its best: some ten seconds for the program): once a file.
const compressed = new Map();
function compressedSizes(file) {
    if (!compressed.has(file)) {
        const data = readFileSync(file);
        compressed.set(file, {
            raw: data.length,
            gzip: gzipSync(data, { level: 9 }).length,
            brotli: brotliCompressSync(data, { params: {
                [zlibConstants.BROTLI_PARAM_QUALITY]: zlibConstants.BROTLI_MAX_QUALITY,
                [zlibConstants.BROTLI_PARAM_SIZE_HINT]: data.length,
            } }).length,
        });
    }
    return compressed.get(file);
}

function sizes(site, paths) {
    const files = new Map();
    for (const request of paths) {
        let file = path.join(site, decodeURIComponent(request));
        if (request.endsWith("/"))
            file = path.join(file, "index.html");
        let fileSizes;
        try {
            fileSizes = compressedSizes(realpathSync(file));
        } catch {
            continue; // not there (404): nothing downloaded
        }
        const name = path.relative(site, file);
        if (!files.has(name))
            files.set(name, { ...fileSizes, times: 0 });
        files.get(name).times += 1;
    }
    return files;
}

function total(files, key, counted = (file) => 1) {
    let sum = 0;
    for (const file of files.values())
        sum += file[key] * counted(file);
    return sum;
}

async function main() {
    const scratch = mkdtempSync(path.join(os.tmpdir(), "brambulya-webbench-"));
    try {
        const chromium = await startBrowser();
        const version = await chromium.version();
        await chromium.close();
        console.log(`Web benchmark in ${version} (headless, software WebGL), ${os.cpus().length} cores, `
                    + `page ${VIEWPORT.width} x ${VIEWPORT.height}, load average ${os.loadavg()[0].toFixed(1)} at the start`);

        const gameSite = options.site;
        const bareSite = siteWith("bench_firstpaint", scratch);
        const timerSite = siteWith("bench_timer", scratch);
        const shownSite = siteWith("bench_timer_shown", scratch);
        const startUpSite = siteWith("bench_webstartup", scratch);
        const probeSite = siteWith("bench_splash", scratch);

        // 1. First visits in turn, each in a fresh browser: the game, the floor window with its line
        // of text (the splash window shows text, and a program's first text pays for setting up
        // Qt's text and the face's engine), and, for reference, the blank floor window.
        const pages = [["splash", gameSite, "", MARKS.splash], ["text", bareSite, "?text", MARKS.bare],
                       ["blank", bareSite, "", MARKS.bare]];
        const visitsOf = async (jsFlags) => {
            const visits = Object.fromEntries(pages.map(([name]) => [name, []]));
            for (let run = 0; run < RUNS; run++)
                for (const [name, site, query, marks] of pages)
                    visits[name].push(await firstFrameMs(site, marks, { query, jsFlags }));
            return visits;
        };
        const visits = await visitsOf("");
        const step = (list, name) => median(list.map((visit) => visit[name]));
        const range = (list) => `${Math.min(...list.map((v) => v.frame)).toFixed(0)}–${Math.max(...list.map((v) => v.frame)).toFixed(0)}`;
        const frameOf = (list) => step(list, "frame");
        const frameRatio = frameOf(visits.splash) / frameOf(visits.text);
        console.log(`1. Start of navigation to the first frame, first visits, median of ${RUNS}: splash `
                    + `${frameOf(visits.splash).toFixed(0)} ms (${range(visits.splash)}), window with a line of text `
                    + `${frameOf(visits.text).toFixed(0)} ms (${range(visits.text)}), ratio ${frameRatio.toFixed(2)} `
                    + `(target <= 1.10) ${verdict(frameRatio <= 1.10)}`);
        console.log(`   for reference, the blank window: ${frameOf(visits.blank).toFixed(0)} ms (${range(visits.blank)}), `
                    + `ratio ${(frameOf(visits.splash) / frameOf(visits.blank)).toFixed(2)}`);
        const steps = (list) => `downloaded ${step(list, "downloaded").toFixed(0)}, compiled ${step(list, "compiled").toFixed(0)}, `
            + `instantiated ${step(list, "instantiated").toFixed(0)}, first frame ${frameOf(list).toFixed(0)} ms`;
        console.log(`   the steps (medians, ms since the navigation): splash ${steps(visits.splash)}; `
                    + `window with text ${steps(visits.text)}; blank window ${steps(visits.blank)}`);
        const startUp = (list) => median(list.map((visit) => visit.frame - visit.instantiated)).toFixed(0);
        console.log(`   from the instantiation to the first frame (the program's own start-up): splash `
                    + `${startUp(visits.splash)} ms, window with text ${startUp(visits.text)} ms, blank window `
                    + `${startUp(visits.blank)} ms`);

        // For reference, the same visits with Chromium's engine compiling all of the program's code
        // as it loads (EAGER), which a page cannot ask for: by default each function is compiled on
        // the main thread at its first call, so the code a program runs before its first frame is
        // compiled inside its own start-up, the more of it the more it runs (text shaping and
        // layout, the widgets).
        const eager = await visitsOf(EAGER);
        console.log(`   for reference, compiled up front (${EAGER}), median of ${RUNS}: splash `
                    + `${frameOf(eager.splash).toFixed(0)} ms, window with text ${frameOf(eager.text).toFixed(0)} ms, `
                    + `blank window ${frameOf(eager.blank).toFixed(0)} ms, ratios ${(frameOf(eager.splash) / frameOf(eager.text)).toFixed(2)} `
                    + `and ${(frameOf(eager.splash) / frameOf(eager.blank)).toFixed(2)}; own start-up ${startUp(eager.splash)}, `
                    + `${startUp(eager.text)} and ${startUp(eager.blank)} ms`);

        // Where the start-up goes, three visits a variant in turn: one program, so that the download,
        // compiling and instantiation are the same for all.
        const startUps = new Map(STARTUP_VARIANTS.map(([variant]) => [variant, []]));
        for (let run = 0; run < 3; run++)
            for (const [variant, , marks] of STARTUP_VARIANTS)
                startUps.get(variant).push(await startUpSteps(startUpSite, variant, marks));
        console.log("   where the start-up goes (bench_webstartup, medians of 3, ms since the navigation):");
        for (const [variant, description] of STARTUP_VARIANTS) {
            const visits = startUps.get(variant);
            const at = (name) => {
                const values = visits.map((visit) => visit[name]).filter((value) => value !== undefined);
                return values.length ? median(values).toFixed(0) : "-";
            };
            console.log(`     ${variant}. ${description}: instantiated ${at("instantiated")}, main() ${at("main")}, `
                        + `QApplication ${at("application")}, set-up ${at("prepared")}, windows made ${variant === 3 ? at("program") : at("shown")}, `
                        + `first paint ${at("first-paint")}, first frame ${at("frame")}`);
        }

        // 2. Ticks, the three pages side by side in browsers of their own over the same seconds (so
        // that they see the same load of a shared machine), three times.
        const splashRates = [], timerRates = [], shownRates = [];
        for (let run = 0; run < 3; run++) {
            const [splash, timer, shown] = await Promise.all([probeSite, timerSite, shownSite].map(ticksPerSecond));
            splashRates.push(splash);
            timerRates.push(timer);
            shownRates.push(shown);
        }
        const splashRate = median(splashRates), timerRate = median(timerRates), shownRate = median(shownRates);
        const rateRatio = splashRate / timerRate;
        console.log(`2. Timer ticks per second over ${SPAN_S} s side by side, median of 3: splash ${splashRate.toFixed(1)}, `
                    + `bare timer ${timerRate.toFixed(1)}, ratio ${rateRatio.toFixed(3)} (target >= 0.95) `
                    + `${verdict(rateRatio >= 0.95)}`);
        console.log(`   for reference, the bare timer showing its drawing at most 60 times a second: ${shownRate.toFixed(1)} `
                    + `(splash ${(splashRate / shownRate).toFixed(3)} times it)`);

        // 3. Idle.
        const idle = await idleCpu(gameSite);
        if (options.screenshot)
            writeFileSync(options.screenshot, idle.screenshot);
        const pageCpu = idle.byKind.filter(([kind]) => kind === "renderer" || kind === "gpu-process")
            .reduce((sum, [, value]) => sum + value, 0);
        console.log(`3. CPU in ${SPAN_S} s of idle main window after the hand-off: ${pageCpu.toFixed(2)} % of a core `
                    + `(renderer and GPU process) (target < 1 %) ${verdict(pageCpu < 1)}`);
        console.log(`   by process: ${idle.byKind.map(([kind, value]) => `${kind} ${value.toFixed(2)} %`).join(", ")}; `
                    + `the renderer's main-thread tasks (Chrome's metrics) ${idle.mainThread.toFixed(2)} %`);

        // 4. Bytes.
        const fetched = await downloads(gameSite, "ordinary");
        const pageFiles = sizes(gameSite, fetched.page);
        const line = (files, counted) => `${(total(files, "raw", counted) / MIB).toFixed(2)} MiB raw, `
            + `${(total(files, "gzip", counted) / MIB).toFixed(2)} MiB gzip, ${(total(files, "brotli", counted) / MIB).toFixed(2)} MiB brotli`;
        const gzipAll = total(pageFiles, "gzip");
        console.log(`4. Bytes a player downloads to play (${pageFiles.size} files): ${line(pageFiles)} `
                    + `(target gzip <= 5 MiB) ${verdict(gzipAll <= 5 * MIB)}`);
        for (const [name, file] of [...pageFiles].sort((a, b) => b[1].raw - a[1].raw))
            console.log(`   ${name}: ${file.raw} raw, ${file.gzip} gzip, ${file.brotli} brotli`);
        const bare = sizes(options.programs, ["/bench_firstpaint.wasm", "/bench_firstpaint.js"]);
        console.log(`   for reference, the bare window's program (.wasm and .js): ${line(bare)}`);

        // 5. The first visit over the network, the offline copy included, under both kinds of
        // headers: each file once (a revalidation answered "not modified" counts as a second time).
        for (const [caching, described] of [["no-store", "Cache-Control: no-store"], ["ordinary", "Last-Modified, no Cache-Control"]]) {
            const visit = caching === "ordinary" ? fetched : await downloads(gameSite, caching);
            let bytes = 0, responses = 0, fileBytes = 0;
            const twice = [];
            for (const [name, file] of visit.sent) {
                bytes += file.bytes;
                responses += file.responses;
                const [sized] = sizes(gameSite, [name]).values();
                fileBytes += sized ? sized.raw : 0;
                if (file.responses > 1)
                    twice.push(`${name} ${file.responses} times`);
            }
            const once = !twice.length && bytes === fileBytes;
            console.log(`5. First visit under ${described}: ${(bytes / MIB).toFixed(2)} MiB sent in ${responses} responses `
                        + `for ${visit.sent.size} files of ${(fileBytes / MIB).toFixed(2)} MiB, the offline copy included `
                        + `(target: each file once) ${verdict(once)}${twice.length ? `: ${twice.join(", ")}` : ""}`);
        }
        console.log(`Load average ${os.loadavg()[0].toFixed(1)} at the end (more than a few: the figures are of a busy machine)`);
    } finally {
        rmSync(scratch, { recursive: true, force: true });
    }
}

await main();
