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
// detached target) or that no longer answers (a busy loop) must not hide the failure itself
// behind an error of its own, nor hold the play up. Says whether it did.
export async function keepFailurePicture(page, name, timeout = 5000) {
    const file = path.join(os.tmpdir(), `brambulya-web-${name}-failure.png`);
    let timer;
    try {
        const picture = await Promise.race([page.screenshot(), new Promise((resolve, reject) => {
            timer = setTimeout(() => reject(new Error(`the page gave none in ${timeout / 1000} s`)), timeout);
        })]);
        writeFileSync(file, picture);
        console.log(`the page at the failure: ${file}`);
        return true;
    } catch (error) {
        console.log(`no picture of the page at the failure: ${error.message}`);
        return false;
    } finally {
        clearTimeout(timer);
    }
}
