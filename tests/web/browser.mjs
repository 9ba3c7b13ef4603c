// SPDX-License-Identifier: MIT
// The browsers the play drives: Debian's chromium (headless; WebGL on its software renderer) and
// Debian's firefox-esr (with a window, on the X display the caller provides: headless Firefox has
// no WebGL here), both through puppeteer-core, whose own browser download is never used; and
// WebKitGTK's MiniBrowser (with a window on that display too), over WebDriver (webkit.mjs).
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import path from "node:path";

import { launchWebKit } from "./webkit.mjs";

export const VIEWPORT = { width: 1024, height: 768 };

export function loadPuppeteer(modules) {
    const require = createRequire(path.join(path.resolve(modules), "package.json"));
    return require("puppeteer-core");
}

// site: the play's server (the WebKit driver serves a page's first scripts through it).
// jsFlags: options for Chromium's script engine (--js-flags), for a benchmark's reference runs.
export async function launch(puppeteer, name, site, jsFlags = "") {
    if (name === "webkit")
        return launchWebKit(site, VIEWPORT);
    if (name === "chromium") {
        return puppeteer.launch({
            executablePath: process.env.BRAMBULYA_CHROMIUM || "/usr/bin/chromium",
            headless: true,
            args: [
                `--window-size=${VIEWPORT.width},${VIEWPORT.height}`,
                // As root, Chromium runs only without its sandbox.
                ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
                // Software WebGL without the warning that it is a fallback.
                "--enable-unsafe-swiftshader",
                "--lang=ru",
                "--no-first-run",
                "--no-default-browser-check",
                ...(jsFlags ? [`--js-flags=${jsFlags}`] : []),
            ],
            defaultViewport: VIEWPORT,
        });
    }
    if (name === "firefox") {
        if (!process.env.DISPLAY)
            throw new Error("Firefox needs an X display (run the play inside tests/realwindow/x11session.sh)");
        return puppeteer.launch({
            browser: "firefox",
            executablePath: process.env.BRAMBULYA_FIREFOX || "/usr/bin/firefox-esr",
            headless: false,
            defaultViewport: VIEWPORT,
            extraPrefsFirefox: {
                "intl.accept_languages": "ru",
                // The page is never in the background here: its timers keep their pace.
                "dom.min_background_timeout_value": 4,
            },
        });
    }
    throw new Error(`unknown browser ${name}`);
}

// The letter keys of the Russian layout the play presses with Ctrl: the browser names the key by
// the layout's letter and its code by the key's place.
export const RUSSIAN_KEYS = {
    KeyH: { key: "р", keysym: "Cyrillic_er", keyCode: 72 },
    KeyA: { key: "ф", keysym: "Cyrillic_ef", keyCode: 65 },
};

// Ctrl and a letter key (its code, "KeyH") as the browser gets them from a player whose active
// layout is Russian. Headless Chromium has no keyboard layout of its own: its input takes the
// key, the code and the virtual key a Russian layout gives, as a real keyboard's go in. Firefox
// and WebKitGTK, with their windows on the X display, get real key presses from the X server
// (xdotool's, through XTEST), between useRussianLayout(name, true) and (name, false), which set
// the display's layout to Russian and back (the keys are read with the layout of the moment).
export async function pressCtrlWithRussianLayout(name, page, code) {
    const { key, keysym, keyCode } = RUSSIAN_KEYS[code];
    if (name === "chromium") {
        const session = await page.createCDPSession();
        const control = { key: "Control", code: "ControlLeft", windowsVirtualKeyCode: 17, nativeVirtualKeyCode: 17 };
        const letter = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
        await session.send("Input.dispatchKeyEvent", { type: "rawKeyDown", modifiers: 2, ...control });
        await session.send("Input.dispatchKeyEvent", { type: "rawKeyDown", modifiers: 2, ...letter });
        await session.send("Input.dispatchKeyEvent", { type: "keyUp", modifiers: 2, ...letter });
        await session.send("Input.dispatchKeyEvent", { type: "keyUp", modifiers: 0, ...control });
        await session.detach();
        return;
    }
    execFileSync("xdotool", ["key", `ctrl+${keysym}`]);
}

export function useRussianLayout(name, active) {
    if (name !== "chromium")
        execFileSync("setxkbmap", ["-layout", active ? "ru" : "us"]);
}
