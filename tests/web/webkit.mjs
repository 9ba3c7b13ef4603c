// SPDX-License-Identifier: MIT
// WebKit, Safari's engine, as Debian ships it: WebKitGTK's WebDriver (WebKitWebDriver) with its
// MiniBrowser on the X display the caller provides (it has no headless mode), driven over W3C
// WebDriver in plain HTTP. It is wrapped in the few calls of puppeteer's Browser and Page that the
// play uses, so that the play's steps are the same in every browser:
//   browser: newPage(), pages(), version(), close(), connected
//   page: goto(url), reload(), evaluate(fn, ...args), evaluateOnNewDocument(fn, ...args), screenshot({clip}),
//         click(selector), close(), mouse.{move, down, up, click}, keyboard.{down, up, press, type},
//         on() (a no-op: the driver has no console to listen to; the play reads the console from
//         inside the page)
// A session has one window, so one page at a time: a new page is the window navigated anew.
// Scripts for a new document cannot be added over WebDriver before a page's own run: the play's
// server puts them into the page it serves (site.pageScripts), at an address of its own for each
// visit, so that the service worker's copy of the page does not stand in for it.
import { spawn } from "node:child_process";
import { createServer } from "node:net";

import { decodePng, encodePng } from "./png.mjs";

const DRIVER = "/usr/bin/WebKitWebDriver";
const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// WebDriver's key values for the key names the play uses (puppeteer's names).
const KEYS = {
    Control: "\uE009", Shift: "\uE008", Alt: "\uE00A", Enter: "\uE007", Escape: "\uE00C",
    Backspace: "\uE003", Tab: "\uE004", F1: "\uE031", F4: "\uE034", F8: "\uE038", Space: " ",
};

function keyValue(name) {
    if (KEYS[name])
        return KEYS[name];
    const letter = /^Key([A-Z])$/.exec(name);
    if (letter)
        return letter[1].toLowerCase();
    const digit = /^Digit([0-9])$/.exec(name);
    if (digit)
        return digit[1];
    if ([...name].length === 1)
        return name;
    throw new Error(`no WebDriver key for ${name}`);
}

async function freePort() {
    const server = createServer();
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const { port } = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

class Session {
    constructor(base) {
        this.base = base;
    }

    async send(method, path, body) {
        const response = await fetch(`${this.base}${path}`, {
            method,
            headers: body === undefined ? {} : { "Content-Type": "application/json" },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json().catch(() => ({}));
        if (!response.ok) {
            const error = answer.value || {};
            throw new Error(`WebDriver ${method} ${path}: ${error.error || response.status} ${error.message || ""}`);
        }
        return answer.value;
    }

    actions(source) {
        return this.send("POST", "/actions", { actions: [source] });
    }
}

class Mouse {
    constructor(session) {
        this.session = session;
    }

    pointer(actions) {
        return this.session.actions({ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions });
    }

    move(x, y) {
        return this.pointer([{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport", duration: 0 }]);
    }

    down() {
        return this.pointer([{ type: "pointerDown", button: 0 }]);
    }

    up() {
        return this.pointer([{ type: "pointerUp", button: 0 }]);
    }

    click(x, y) {
        return this.pointer([{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport", duration: 0 },
                             { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]);
    }
}

class Keyboard {
    constructor(session) {
        this.session = session;
    }

    keys(actions) {
        return this.session.actions({ type: "key", id: "keyboard", actions });
    }

    down(name) {
        return this.keys([{ type: "keyDown", value: keyValue(name) }]);
    }

    up(name) {
        return this.keys([{ type: "keyUp", value: keyValue(name) }]);
    }

    press(name) {
        const value = keyValue(name);
        return this.keys([{ type: "keyDown", value }, { type: "keyUp", value }]);
    }

    async type(text, { delay = 0 } = {}) {
        for (const character of text) {
            await this.press(character);
            if (delay)
                await new Promise((resolve) => setTimeout(resolve, delay));
        }
    }
}

class Page {
    constructor(browser) {
        this.browser = browser;
        this.session = browser.session;
        this.scripts = [];
        this.mouse = new Mouse(this.session);
        this.keyboard = new Keyboard(this.session);
    }

    on() {}

    async evaluateOnNewDocument(fn, ...args) {
        this.scripts.push(`(${fn})(...${JSON.stringify(args)});`);
    }

    // The page at url, served with this page's scripts first, at an address of its own.
    async goto(url) {
        const site = this.browser.site;
        let address = url;
        if (this.scripts.length && url.startsWith(site.url)) {
            address = site.pageWithScripts(this.scripts);
        }
        await this.session.send("POST", "/url", { url: address });
    }

    reload() {
        return this.session.send("POST", "/refresh", {});
    }

    // WebDriver's element click itself waits for the navigation it starts.
    async waitForNavigation() {}

    evaluate(fn, ...args) {
        return this.session.send("POST", "/execute/sync", { script: `return (${fn}).apply(null, arguments);`, args });
    }

    async screenshot({ clip } = {}) {
        const png = Buffer.from(await this.session.send("GET", "/screenshot"), "base64");
        if (!clip)
            return png;
        const image = decodePng(png);
        return encodePng(image.crop(clip.x, clip.y, clip.width, clip.height));
    }

    async click(selector) {
        const element = await this.session.send("POST", "/element", { using: "css selector", value: selector });
        await this.session.send("POST", `/element/${Object.values(element)[0]}/click`, {});
    }

    async close() {
        this.scripts = [];
        await this.session.send("POST", "/url", { url: "about:blank" });
    }
}

class Browser {
    constructor(driver, session, site, version) {
        this.driver = driver;
        this.session = session;
        this.site = site;
        this.browserVersion = version;
        this.connected = true;
        this.page = null;
    }

    async newPage() {
        this.page = new Page(this);
        return this.page;
    }

    async pages() {
        return this.page ? [this.page] : [];
    }

    async version() {
        return `WebKitGTK ${this.browserVersion}`;
    }

    async close() {
        if (!this.connected)
            return;
        this.connected = false;
        await this.session.send("DELETE", "").catch(() => {});
        this.driver.kill();
    }
}

// Starts the driver and a MiniBrowser session whose page (the viewport) is width x height.
export async function launchWebKit(site, { width, height }) {
    if (!process.env.DISPLAY)
        throw new Error("WebKitGTK needs an X display (tests/web/run.sh gives it one)");
    const port = await freePort();
    const driver = spawn(DRIVER, [`--port=${port}`, "--host=127.0.0.1"], { stdio: ["ignore", "ignore", "inherit"] });
    const base = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + 20000;
    for (;;) {
        const ready = await fetch(`${base}/status`).then((r) => r.json()).then((s) => s.value.ready).catch(() => false);
        if (ready)
            break;
        if (Date.now() > deadline) {
            driver.kill();
            throw new Error("WebKitWebDriver did not start");
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const created = await new Session(base).send("POST", "/session", {
        capabilities: {
            alwaysMatch: {
                browserName: "MiniBrowser",
                "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
            },
        },
    });
    const session = new Session(`${base}/session/${created.sessionId}`);
    await session.send("POST", "/timeouts", { script: 120000, pageLoad: 120000 });
    // The window's size less what its frame takes makes the page's size.
    for (let attempt = 0; attempt < 3; attempt++) {
        const inner = await session.send("POST", "/execute/sync", { script: "return [innerWidth, innerHeight];", args: [] });
        if (inner[0] === width && inner[1] === height)
            break;
        const rect = await session.send("GET", "/window/rect");
        await session.send("POST", "/window/rect", { width: rect.width + width - inner[0], height: rect.height + height - inner[1] });
    }
    return new Browser(driver, session, site, created.capabilities.browserVersion);
}
