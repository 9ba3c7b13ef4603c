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

// Serves root; resolves to { url, close(), requests } where requests lists the paths asked for.
export async function serve(root) {
    root = path.resolve(root);
    const requests = [];
    const sockets = new Set();
    const server = createServer(async (request, response) => {
        const url = new URL(request.url, "http://127.0.0.1");
        requests.push(url.pathname);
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
            response.writeHead(200, {
                "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                "Content-Length": stat.size,
                "Cache-Control": "no-cache",
            });
            if (request.method === "HEAD")
                response.end();
            else
                createReadStream(file).pipe(response);
        } catch {
            response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        }
    });
    server.on("connection", (socket) => {
        sockets.add(socket);
        socket.on("close", () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        // Stops at once, also the browser's open connections: the site is then off line.
        close() {
            for (const socket of sockets)
                socket.destroy();
            return new Promise((resolve) => server.close(resolve));
        },
    };
}
