// SPDX-License-Identifier: MIT
// The long session in the browser, run by bench/websoak.sh: the game's page in headless Chromium,
// with bench_websoak (bench/webheap.cpp: the game with a count of its heap in use) in the game's
// place. The splash window is left running for a while, then the main window plays guessing series
// through the real windows and boxes, by keys, for the given minutes; each series as in the desktop
// soak (bench/soakseries.cpp): a game won by halving the range on the hints, then an empty entry
// (Отмена) with the error box's Да, seven guesses of 0.5 to the loss box and its Нет, and the
// summary, which must count the one win. The player reads the game's state from the page's
// accessibility mirror (the boxes' captions and texts, the main window's fields), as a screen
// reader does; it presses keys only.
//
// Every minute it prints a reading of:
//   - the program's memory: the size of its WebAssembly.Memory buffer (it only grows);
//   - the program's heap in use, as its allocator counts it (mallinfo's uordblks);
//   - the page's JavaScript heap in use after a garbage collection (Performance.getMetrics);
//   - the resident memory (VmRSS) of the renderer process and of the GPU process (which draws the
//     canvas's WebGL here), from /proc.
// The program must hold its memory: from the first minute of each part to its end, less than
// LIMIT_KIB more heap in use and no more wasm memory; the page's JavaScript heap less than
// LIMIT_KIB more too. The processes' resident memory holds the browser's own caches besides: it is
// printed, and fails only past RSS_LIMIT_KIB of growth. Ends with 1 on a failed limit, a part too
// short to judge (under two minutes) or a series that did not go as planned.
//   node websoak.mjs --site DIR --program DIR/bench_websoak --modules DIR [--splash MIN] [--minutes MIN]
import { mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

import { launch, loadPuppeteer } from "../tests/web/browser.mjs";
import { serve } from "../tests/web/server.mjs";
import { browserProcesses } from "./processes.mjs";

const { values: options } = parseArgs({
    options: {
        site: { type: "string" },
        program: { type: "string" },
        modules: { type: "string" },
        splash: { type: "string", default: "3" },
        minutes: { type: "string", default: "10" },
    },
});
for (const name of ["site", "program", "modules"])
    if (!options[name])
        throw new Error(`--${name} is missing`);

const LIMIT_KIB = 1024;
const RSS_LIMIT_KIB = 8 * 1024;
const WAIT_MS = 20000;
const KIB = 1024;
const MIB = 1024 * 1024;

const TITLE = 'Игра "Брамбуля"';
const SPLASH = "Form3";
const INPUT = "Игра 'Брамбуля'";
const WIN = "Запрос к игроку:";
const LOSS = "В следующий раз получится...";
const ERROR = "Ошибка:";
const SUMMARY = { title: "До встречи...", text: "Вы угадали число 1 раз(а)" };

class Failure extends Error {}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const started = Date.now();
const clock = () => `${((Date.now() - started) / 1000).toFixed(0).padStart(5)} s`;

// The game's site with the bench program's .js and .wasm in the game's place: the page, Qt's
// loader and everything else are the game's. Links, not copies.
function siteWithProgram(scratch) {
    for (const entry of readdirSync(options.site)) {
        const target = entry === "brambulya.js" ? `${options.program}.js`
            : entry === "brambulya.wasm" ? `${options.program}.wasm` : path.join(options.site, entry);
        symlinkSync(path.resolve(target), path.join(scratch, entry));
    }
    return scratch;
}

// Run in the page: what the player reads. The windows on show (the mirror's regions), the boxes
// with their captions and texts, the main window's fields, and the page's own card.
function readState() {
    const card = document.getElementById("card");
    const state = { card: !card.hidden, cardText: document.getElementById("status").textContent,
                    restart: !document.getElementById("restart").hidden,
                    windows: [], boxes: [], fields: {} };
    const root = document.querySelector(".brambulya-accessible");
    if (!root)
        return state;
    for (const region of root.querySelectorAll("[role=region]")) {
        const name = region.getAttribute("aria-label");
        state.windows.push(name);
        if (name === 'Игра "Брамбуля"') {
            for (const field of region.querySelectorAll("[role=textbox][aria-readonly]"))
                state.fields[field.getAttribute("aria-label")] = field.textContent;
        }
    }
    for (const box of root.querySelectorAll("[role=dialog], [role=alertdialog]")) {
        const text = (box.getAttribute("aria-describedby") || "").split(/\s+/).filter(Boolean)
            .map((id) => document.getElementById(id)?.textContent ?? "").join(" ");
        state.boxes.push({ title: box.getAttribute("aria-label"), text });
    }
    return state;
}

function describeState(state) {
    return `windows [${state.windows.join(", ")}], boxes [${state.boxes.map((b) => `${b.title} «${b.text}»`).join(", ")}], `
        + `fields ${JSON.stringify(state.fields)}${state.card ? `, the page says «${state.cardText}»` : ""}`;
}

// The browser's processes of one type (renderer, gpu-process) under rootPid, each with its
// virtual size and resident memory in KiB.
function processes(rootPid, type) {
    const found = [];
    for (const { pid, kind } of browserProcesses(rootPid)) {
        if (kind !== type)
            continue;
        try {
            found.push({ pid, ...memoryOf(pid) });
        } catch {
            // gone meanwhile
        }
    }
    return found;
}

function memoryOf(pid) {
    const status = readFileSync(`/proc/${pid}/status`, "utf8").split("\n");
    const field = (name) => Number(status.find((line) => line.startsWith(`${name}:`)).split(/\s+/)[1]);
    return { size: field("VmSize"), rss: field("VmRSS") };
}

class Soak {
    constructor(browser, page, session) {
        this.browser = browser;
        this.page = page;
        this.session = session;
        this.errors = [];
        this.series = 0;
        this.guesses = 0;
        this.boxes = 0;
        this.readings = [];
        this.last = null;
    }

    async state() {
        if (this.errors.length)
            throw new Failure(`errors in the page:\n${this.errors.join("\n")}`);
        this.last = await this.page.evaluate(readState);
        // The card shows while the page loads; then only at the game's end, or when it stopped.
        if (this.last.card && this.last.restart || /Не удалось|нельзя/.test(this.last.cardText))
            throw new Failure(`the page says «${this.last.cardText}»`);
        return this.last;
    }

    async waitFor(what, test) {
        const deadline = Date.now() + WAIT_MS;
        for (;;) {
            const state = await this.state();
            const value = test(state);
            if (value)
                return value;
            if (Date.now() > deadline)
                throw new Failure(`no ${what} within ${WAIT_MS / 1000} s: ${describeState(state)}`);
            await sleep(15);
        }
    }

    // The one box on show, with this caption.
    box(title) {
        return this.waitFor(`box «${title}»`, (state) => state.boxes.length === 1 && state.boxes[0].title === title
            && state.boxes[0]);
    }

    async key(code) {
        await this.page.keyboard.press(code);
    }

    async answer(title, key) {
        const box = await this.box(title);
        this.boxes++;
        await this.key(key);
        return box;
    }

    // A guess typed into the input box; resolves to the box that follows it.
    async guess(text, attempt) {
        await this.box(INPUT);
        await this.page.keyboard.type(text);
        await this.key("Enter");
        this.guesses++;
        this.boxes++;
        return this.waitFor(`an answer to the guess ${text}`, (state) => {
            if (state.boxes.length !== 1 || state.boxes[0].title === INPUT && state.fields["Попытки"] !== String(attempt))
                return null;
            return state;
        });
    }

    // One series: a game won by halving the range, a game lost, the summary.
    async playSeries() {
        await this.waitFor("the main window alone", (state) => state.boxes.length === 0 && state.windows.includes(TITLE));
        await this.key("F8");
        let low = 1, high = 100;
        for (let attempt = 1; ; attempt++) {
            if (attempt > 7 || low > high)
                throw new Failure(`halving the range did not find the number (${low}..${high} after ${attempt - 1} guesses)`);
            const guess = Math.floor((low + high) / 2);
            const state = await this.guess(String(guess), attempt);
            const title = state.boxes[0].title;
            if (title === WIN)
                break;
            if (title !== INPUT)
                throw new Failure(`after the guess ${guess}: ${describeState(state)}`);
            const hint = state.fields["Загаданное число"];
            if (hint === "Больше")
                low = guess + 1;
            else if (hint === "Меньше")
                high = guess - 1;
            else
                throw new Failure(`after the guess ${guess} the hint reads «${hint}»`);
        }
        await this.answer(WIN, "Enter");
        // An empty entry (Отмена), then Да in the error box.
        await this.box(INPUT);
        await this.key("Escape");
        this.boxes++;
        await this.answer(ERROR, "Enter");
        for (let attempt = 1; attempt <= 7; attempt++) {
            const state = await this.guess("0.5", attempt);
            const expected = attempt < 7 ? INPUT : LOSS;
            if (state.boxes[0].title !== expected)
                throw new Failure(`after the guess 0.5 number ${attempt}: ${describeState(state)}`);
        }
        await this.answer(LOSS, "Escape");
        const summary = await this.answer(SUMMARY.title, "Enter");
        if (summary.text !== SUMMARY.text)
            throw new Failure(`the summary says «${summary.text}», not «${SUMMARY.text}»`);
        this.series++;
    }

    async reading(part, minute) {
        await this.session.send("HeapProfiler.collectGarbage");
        const program = await this.page.evaluate(() => ({
            memory: window.module.HEAP8.buffer.byteLength,
            heap: window.module._benchHeapInUse(),
        }));
        const { metrics } = await this.session.send("Performance.getMetrics");
        const jsHeap = metrics.find((m) => m.name === "JSHeapUsedSize").value;
        if (!this.renderer) {
            // The page's renderer: the one that holds the program's memory, whose reservation
            // (with its guard regions) makes it the largest by far in virtual size.
            const pid = this.browser.process().pid;
            const renderers = processes(pid, "renderer").sort((a, b) => b.size - a.size);
            const gpu = processes(pid, "gpu-process");
            if (!renderers.length || gpu.length !== 1)
                throw new Failure(`the browser's processes: ${renderers.length} renderers, ${gpu.length} GPU processes`);
            this.renderer = renderers[0].pid;
            this.gpu = gpu[0].pid;
            console.log(`(the page's renderer: process ${this.renderer} of ${renderers.length}, `
                        + `${(renderers[0].size / MIB).toFixed(1)} GiB virtual; the GPU process ${this.gpu})`);
        }
        const reading = { part, minute, series: this.series, guesses: this.guesses, boxes: this.boxes,
                          memory: program.memory, heap: program.heap, jsHeap,
                          renderer: memoryOf(this.renderer).rss, gpu: memoryOf(this.gpu).rss };
        this.readings.push(reading);
        printRow(reading);
        return reading;
    }
}

const COLUMNS = "part     min  series guesses  boxes  wasm MiB  heap MiB  JS heap MiB  renderer MiB  GPU MiB";
function printRow(r) {
    const mib = (bytes, width) => (bytes / MIB).toFixed(2).padStart(width);
    console.log(`${r.part.padEnd(7)} ${String(r.minute).padStart(4)} ${String(r.series).padStart(7)} `
                + `${String(r.guesses).padStart(7)} ${String(r.boxes).padStart(6)} ${mib(r.memory, 9)} ${mib(r.heap, 9)} `
                + `${mib(r.jsHeap, 12)} ${mib(r.renderer * KIB, 13)} ${mib(r.gpu * KIB, 8)}`);
}

function verdicts(readings) {
    let ok = true;
    for (const part of ["splash", "series"]) {
        const rows = readings.filter((r) => r.part === part);
        if (rows.length < 2) {
            console.log(`${part}: too short to judge (${rows.length} reading)`);
            ok = false;
            continue;
        }
        const first = rows[0], last = rows[rows.length - 1];
        const checks = [
            ["wasm memory", last.memory - first.memory, 0],
            ["heap in use", last.heap - first.heap, LIMIT_KIB * KIB],
            ["JS heap", last.jsHeap - first.jsHeap, LIMIT_KIB * KIB],
            ["renderer RSS", (last.renderer - first.renderer) * KIB, RSS_LIMIT_KIB * KIB],
            ["GPU RSS", (last.gpu - first.gpu) * KIB, RSS_LIMIT_KIB * KIB],
        ];
        for (const [name, growth, limit] of checks) {
            const pass = limit === 0 ? growth <= 0 : growth < limit;
            ok = ok && pass;
            console.log(`${part}, ${name} from minute ${first.minute} to ${last.minute}: ${growth >= 0 ? "+" : ""}`
                        + `${(growth / KIB).toFixed(0)} KiB (${pass ? "PASS" : "FAIL"}, limit `
                        + `${limit === 0 ? "no growth" : `+${limit / KIB} KiB`})`);
        }
    }
    return ok;
}

async function main() {
    const scratch = mkdtempSync(path.join(os.tmpdir(), "brambulya-websoak-"));
    const site = await serve(siteWithProgram(scratch));
    const puppeteer = loadPuppeteer(options.modules);
    const browser = await launch(puppeteer, "chromium");
    const splashMinutes = Number(options.splash), seriesMinutes = Number(options.minutes);
    console.log(`Web soak on ${os.cpus().length} cores, ${await browser.version()} headless: the splash window `
                + `${splashMinutes} min, then series for ${seriesMinutes} min`);
    let soak;
    try {
        const page = await browser.newPage();
        const session = await page.createCDPSession();
        await session.send("Performance.enable");
        soak = new Soak(browser, page, session);
        page.on("console", (message) => {
            if (message.type() === "error")
                soak.errors.push(`console.error: ${message.text()}`);
        });
        page.on("pageerror", (error) => soak.errors.push(`uncaught: ${error.message || error}`));
        await page.goto(site.url);
        await soak.waitFor("splash window", (state) => state.windows.includes(SPLASH));
        await soak.waitFor("program", () => page.evaluate(() => typeof window.module?._benchHeapInUse === "function"));
        console.log(COLUMNS);
        const splashStart = Date.now();
        for (let minute = 1; minute <= splashMinutes; minute++) {
            await sleep(Math.max(0, splashStart + minute * 60000 - Date.now()));
            const state = await soak.state();
            if (state.windows.length !== 1 || state.windows[0] !== SPLASH)
                throw new Failure(`the splash window is not alone: ${describeState(state)}`);
            await soak.reading("splash", minute);
        }
        // The splash window's button has the focus.
        await soak.key("Space");
        await soak.waitFor("main window alone", (state) => state.windows.length === 1 && state.windows[0] === TITLE);
        const seriesStart = Date.now();
        let minute = 0;
        while (minute < seriesMinutes) {
            await soak.playSeries();
            if (Date.now() >= seriesStart + (minute + 1) * 60000)
                await soak.reading("series", ++minute);
        }
        const ok = verdicts(soak.readings);
        console.log(`${ok ? "PASS" : "FAIL"}: ${soak.series} series, ${soak.guesses} guesses, ${soak.boxes} boxes `
                    + `in ${seriesMinutes} min after ${splashMinutes} min of the splash window`);
        process.exitCode = ok ? 0 : 1;
    } catch (error) {
        console.log(`FAIL: ${error instanceof Failure ? error.message : error.stack || error}`);
        if (soak)
            console.log(`after ${soak.series} series, ${soak.guesses} guesses (${clock()})`);
        process.exitCode = 1;
    } finally {
        await Promise.race([browser.close(), sleep(10000)]);
        browser.process()?.kill("SIGKILL");
        await site.close();
        rmSync(scratch, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.log(`FAIL: ${error.stack || error}`);
    process.exitCode = 1;
});
