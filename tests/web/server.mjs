// SPDX-License-Identifier: MIT
// A static server for the site folder on 127.0.0.1, on a port the system picks, with the types a
// browser needs (application/wasm for the program, so that it compiles while it downloads).
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import path from "node:path";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
    ".css": "text/css; charset=utf-8",
};

// The caching headers a host may send: "no-cache" (revalidate each time, with nothing to
// revalidate against), "no-store" (a host that forbids the browser's cache) and "ordinary" (as
// Python's server: Last-Modified and no Cache-Control, an If-Modified-Since answered with 304).
const CACHING = ["no-cache", "no-store", "ordinary"];

// Serves root with the given caching headers; resolves to { url, root, close(), requests, sent,
// slow, missing, pageWithScripts() } where requests lists the paths asked for, sent counts by path
// the responses and the bytes of their bodies sent in full, root may be changed to serve another
// folder (another build) at the same address, a path ending in missing is not found and one ending
// in brokenOff breaks off halfway, its connection dropped;
// while slow is set, the program (.wasm) comes in slices of 256 KiB every 50 ms, some 5 MB a
// second, as over a slow line. pageWithScripts(scripts) gives the address of the site's page with
// these scripts run first, before the page's own (for a browser that cannot add scripts to a new
// document itself): a new address each time, beside index.html, which the service worker does not
// know yet and so fetches.
export async function serve(root, { caching = "no-cache" } = {}) {
    if (!CACHING.includes(caching))
        throw new Error(`unknown caching ${caching}`);
    const requests = [];
    const sent = new Map();
    const count = (pathname, bytes) => {
        const file = sent.get(pathname) || { responses: 0, bytes: 0 };
        file.responses += 1;
        file.bytes += bytes;
        sent.set(pathname, file);
    };
    const sockets = new Set();
    const pages = new Map();
    const site = { slow: false, missing: null, brokenOff: null, root: path.resolve(root) };
    const server = createServer(async (request, response) => {
        const url = new URL(request.url, "http://127.0.0.1");
        requests.push(url.pathname);
        const root = site.root;
        if (pages.has(url.pathname)) {
            const page = (await fs.readFile(path.join(root, "index.html"), "utf8"))
                .replace("<head>", `<head>\n${pages.get(url.pathname).map((script) => `<script>${script}</script>`).join("\n")}`);
            response.writeHead(200, { "Content-Type": TYPES[".html"], "Cache-Control": "no-cache" }).end(page);
            return;
        }
        if (site.missing && url.pathname.endsWith(site.missing)) {
            response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
            return;
        }
        let file = path.join(root, decodeURIComponent(url.pathname));
        if (!file.startsWith(root)) {
            response.writeHead(403).end();
            return;
        }
        try {
            let stat = await fs.stat(file);
            if (stat.isDirectory()) {
                file = path.join(file, "index.html");
                stat = await fs.stat(file);
            }
            const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" };
            if (caching === "ordinary") {
                const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
                headers["Last-Modified"] = modified.toUTCString();
                const since = Date.parse(request.headers["if-modified-since"] || "");
                if (since >= modified.getTime()) {
                    count(url.pathname, 0);
                    response.writeHead(304, headers).end();
                    return;
                }
            } else {
                headers["Cache-Control"] = caching;
            }
            response.writeHead(200, { ...headers, "Content-Length": stat.size });
            if (request.method !== "HEAD")
                response.on("finish", () => count(url.pathname, stat.size));
            if (request.method === "HEAD") {
                response.end();
            } else if (site.brokenOff && url.pathname.endsWith(site.brokenOff)) {
                // Half the file, then the connection drops, as a line that fails on the way.
                const data = await fs.readFile(file);
                response.write(data.subarray(0, data.length >> 1), () => setTimeout(() => response.socket?.destroy(), 100));
            } else if (site.slow && file.endsWith(".wasm")) {
                const data = await fs.readFile(file);
                for (let at = 0; at < data.length && !response.destroyed; at += 262144) {
                    response.write(data.subarray(at, at + 262144));
                    await new Promise((resolve) => setTimeout(resolve, 50));
                }
                response.end();
            } else {
                createReadStream(file).pipe(response);
            }
        } catch {
            response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        }
    });
    server.on("connection", (socket) => {
        sockets.add(socket);
        socket.on("close", () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return Object.assign(site, {
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        sent,
        pageWithScripts(scripts) {
            const name = `/page-${pages.size + 1}.html`;
            pages.set(name, [...scripts]);
            return `${site.url}${name.slice(1)}`;
        },
        // Stops at once, also the browser's open connections: the site is then off line.
        close() {
            for (const socket of sockets)
                socket.destroy();
            return new Promise((resolve) => server.close(resolve));
        },
    });
}
