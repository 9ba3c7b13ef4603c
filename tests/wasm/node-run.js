// SPDX-License-Identifier: MIT
// Runs a QtCore test program built for WebAssembly under node:
//   node --no-experimental-fetch node-run.js <program.js> [arguments...]
// Qt builds the program as a module factory; this starts it with the arguments, passes its output
// through and ends with its exit code (a test program's: the number of failed tests).
'use strict';
const path = require('path');

const [program, ...args] = process.argv.slice(2);
if (!program) {
    console.error('usage: node-run.js <program.js> [arguments...]');
    process.exit(2);
}
const factory = require(path.resolve(program));
// A program whose main() waits in an event loop is suspended there (asyncify), and the runtime
// takes that for main() returning: it reports an exit with code 0 long before the end. So the end
// is QtTest's last line, with the number of failures its totals gave (QtTest's exit code), or an
// exit with another code, or a crash.
let failed = null;
let ended = false;
function end(code) {
    ended = true;
    // Output already on its way goes first.
    setImmediate(() => process.exit(code));
}
// Nothing left to do for node while the program has not ended: it waits for an event that will
// never come.
process.on('beforeExit', () => {
    if (!ended) {
        process.stderr.write('the program stopped without ending\n');
        process.exit(1);
    }
});
factory({
    arguments: args,
    print: (text) => {
        process.stdout.write(text + '\n');
        const totals = /^Totals: \d+ passed, (\d+) failed/.exec(text);
        if (totals)
            failed = Number(totals[1]);
        if (text.startsWith('********* Finished testing of '))
            end(failed === null ? 1 : Math.min(failed, 127));
    },
    printErr: (text) => process.stderr.write(text + '\n'),
    quit: (code) => {
        if (code !== 0 && !ended)
            end(code);
    },
    onAbort: (what) => {
        process.stderr.write(`aborted: ${what}\n`);
        process.exit(134);
    },
}).catch((error) => {
    process.stderr.write(`${error}\n`);
    process.exit(1);
});
