// SPDX-License-Identifier: MIT
// The processes of a browser started by the benchmarks (bench/web.mjs, bench/websoak.mjs), read
// from /proc.
import { readdirSync, readFileSync } from "node:fs";

// The browser's processes by their kind (browser, renderer, gpu-process, utility, ...).
export function browserProcesses(rootPid) {
    const children = new Map();
    for (const entry of readdirSync("/proc")) {
        if (!/^\d+$/.test(entry))
            continue;
        try {
            const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
            const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
            if (!children.has(parent))
                children.set(parent, []);
            children.get(parent).push(Number(entry));
        } catch {
            // gone
        }
    }
    const found = [];
    const visit = (pid) => {
        let kind = "browser";
        try {
            // Chromium rewrites its processes' titles: the arguments may come as one string.
            const args = readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/);
            const type = args.find((arg) => arg.startsWith("--type="));
            if (type)
                kind = type.slice("--type=".length);
            if (kind === "utility") {
                const sub = args.find((arg) => arg.startsWith("--utility-sub-type="));
                if (sub)
                    kind += ` (${sub.slice("--utility-sub-type=".length)})`;
            }
        } catch {
            return;
        }
        found.push({ pid, kind });
        for (const child of children.get(pid) || [])
            visit(child);
    };
    visit(rootPid);
    return found;
}
