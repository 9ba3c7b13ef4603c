// SPDX-License-Identifier: MIT
// The browsers the play drives: Debian's chromium (headless; WebGL on its software renderer) and
// Debian's firefox-esr (with a window, on the X display the caller provides: headless Firefox has
// no WebGL here), both through puppeteer-core, whose own browser download is never used.
import { createRequire } from "node:module";
import path from "node:path";

export const VIEWPORT = { width: 1024, height: 768 };

export function loadPuppeteer(modules) {
    const require = createRequire(path.join(path.resolve(modules), "package.json"));
    return require("puppeteer-core");
}

export async function launch(puppeteer, name) {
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
