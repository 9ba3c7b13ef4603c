// SPDX-License-Identifier: MIT
// What every browser play is written with: its failure, a check, a pause, a wait for something to
// show, and a log line stamped with the seconds since the play began.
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
