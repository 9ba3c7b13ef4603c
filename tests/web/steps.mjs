// SPDX-License-Identifier: MIT
// What every browser play is written with: its failure, a check, a pause, a wait for something to
// show, a log line stamped with the seconds since the play began, and the page's picture when it
// failed.
import { writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";

export class Failure extends Error {}

export function check(condition, message) {
    if (!condition)
        throw new Failure(message);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Asks probe every interval until it gives something, which it returns; past the timeout, fails
// naming what it waited for.
export async function waitFor(what, probe, timeout = 30000, interval = 100) {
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

export const started = Date.now();

export function log(text) {
    console.log(`[${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`);
}

// Keeps a picture of the page at a failure in the temporary folder as brambulya-web-NAME-failure.png,
// if the page can still be asked: a page that has gone with the failure (a crashed renderer, a
// detached target) must not hide the failure itself behind an error of its own. Says whether it did.
export async function keepFailurePicture(page, name) {
    const file = path.join(os.tmpdir(), `brambulya-web-${name}-failure.png`);
    try {
        writeFileSync(file, await page.screenshot());
        console.log(`the page at the failure: ${file}`);
        return true;
    } catch (error) {
        console.log(`no picture of the page at the failure: ${error.message}`);
        return false;
    }
}
