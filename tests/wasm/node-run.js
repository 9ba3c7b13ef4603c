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
// QtTest's last line: a program that ends without it did not run its tests to the end, whatever
// its exit code says.
let finished = false;
let ended = false;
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
        if (text.startsWith('********* Finished testing of '))
            finished = true;
        process.stdout.write(text + '\n');
    },
    printErr: (text) => process.stderr.write(text + '\n'),
    // A program that returns from main() or calls exit() ends here; a crash aborts.
    quit: (code) => {
        ended = true;
        if (code === 0 && !finished) {
            process.stderr.write('the program ended before its tests had finished\n');
            process.exit(1);
        }
        process.exit(code);
    },
    onAbort: (what) => {
        process.stderr.write(`aborted: ${what}\n`);
        process.exit(134);
    },
}).catch((error) => {
    process.stderr.write(`${error}\n`);
    process.exit(1);
});
