// SPDX-License-Identifier: MIT
// The page around the game: loads the program into the canvas with Qt's loader (qtloader.js),
// shows the download's progress, says so when the browser cannot run the game, keeps the game's
// keys from the browser, says when the game is over and offers to start it again, and keeps the
// game playable offline: once the game runs, it puts what the page fetched into the offline copy
// and registers the service worker that serves it. On a phone it scales the page so that the
// widest window fits, and on a touch screen it offers full screen. The page's start (index.html)
// fetches and runs it.
"use strict";

(function () {
    const PROGRAM = "brambulya";
    // The offline copy's cache, named after this build (as the service worker names it), and the
    // SHA-256 of the page's markup (index.html); the build writes both in.
    const CACHE = "@BRAMBULYA_CACHE_NAME@";
    const PAGE_SHA256 = "@BRAMBULYA_PAGE_SHA256@";
    // What the page's start kept of a first visit (index.html), or nothing.
    const start = window.brambulyaStart || { fetch: window.fetch.bind(window), showLinks() {}, kept: null, markup: null };

    const canvas = document.getElementById("screen");
    const card = document.getElementById("card");
    const status = document.getElementById("status");
    const progress = document.getElementById("progress");
    const restart = document.getElementById("restart");

    let running = false;
    let ended = false;

    // A phone narrower than the widest window of the game (the splash window, 406 px, with a
    // little room at its sides) gets a page of that width, which the browser scales down to the
    // screen: at 360 px, the narrowest phones, the windows' smallest text (8.25 pt, 11 px) is
    // 9.6 px. A wider screen, a phone turned to landscape among them, has one CSS pixel to the
    // game's pixel. Desktop browsers read no viewport. Set before the program starts, so that its
    // screen has the page's size from the first frame, and again when the phone is turned.
    const NARROWEST_PAGE = 414;
    const viewport = document.querySelector('meta[name="viewport"]');
    function fitViewport() {
        if (!viewport || !window.screen)
            return;
        // The screen's width as the phone is held. Safari on an iPhone gives the upright size
        // whatever the angle; other browsers give the size as held.
        const angle = typeof window.orientation === "number" ? window.orientation
            : screen.orientation ? screen.orientation.angle : 0;
        const sideways = Math.abs(angle) === 90 || angle === 270;
        const width = sideways ? Math.max(screen.width, screen.height) : screen.width;
        const content = width > 0 && width < NARROWEST_PAGE ? "width=" + NARROWEST_PAGE
            : "width=device-width, initial-scale=1";
        if (viewport.getAttribute("content") !== content)
            viewport.setAttribute("content", content);
    }
    fitViewport();
    window.addEventListener("resize", fitViewport);
    if (screen.orientation && screen.orientation.addEventListener)
        screen.orientation.addEventListener("change", fitViewport);
    window.addEventListener("orientationchange", fitViewport);

    // Full screen, on a touch screen whose browser allows it (an iPhone's does not), from the
    // tap itself as browsers ask; the canvas then fills the screen and the game follows, as after
    // any change of the page's size. The desktop has its browser's own (F11).
    const fullscreenButton = document.getElementById("fullscreen");
    const root = document.documentElement;
    const requestFullscreen = root.requestFullscreen || root.webkitRequestFullscreen;
    const exitFullscreen = document.exitFullscreen || document.webkitExitFullscreen;
    const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
    const touchScreen = navigator.maxTouchPoints > 0 || window.matchMedia("(pointer: coarse)").matches;
    const offersFullscreen = touchScreen && typeof requestFullscreen === "function"
        && (document.fullscreenEnabled || document.webkitFullscreenEnabled);
    function showFullscreenState() {
        const full = Boolean(fullscreenElement());
        const label = full ? "Выйти из полноэкранного режима" : "Во весь экран";
        fullscreenButton.setAttribute("aria-label", label);
        fullscreenButton.title = label;
        document.getElementById("fullscreen-enter").toggleAttribute("hidden", full);
        document.getElementById("fullscreen-leave").toggleAttribute("hidden", !full);
    }
    function showFullscreenButton() {
        fullscreenButton.hidden = !(offersFullscreen && running);
    }
    fullscreenButton.addEventListener("click", function () {
        const done = fullscreenElement() ? exitFullscreen.call(document) : requestFullscreen.call(root);
        if (done && typeof done.catch === "function")
            done.catch(function (error) {
                console.info("Полноэкранный режим недоступен: " + error.message);
            });
        canvas.focus({ preventScroll: true });
    });
    document.addEventListener("fullscreenchange", showFullscreenState);
    document.addEventListener("webkitfullscreenchange", showFullscreenState);

    function showCard(text, withRestart) {
        running = false;
        showFullscreenButton();
        canvas.style.display = "none";
        card.hidden = false;
        status.textContent = text;
        progress.hidden = true;
        restart.hidden = !withRestart;
        if (withRestart)
            restart.focus();
    }

    // Starting again is a fresh page: the program and its windows begin as at the first visit
    // (offline too: the service worker has the files).
    restart.addEventListener("click", function () {
        location.reload();
    });

    // The game's own keys go to the game, not to the browser (F1 would open the browser's help,
    // Ctrl+H its history, Ctrl+A select the page, Space scroll it). The event still reaches the
    // canvas, where Qt reads it. While a card is up the page is an ordinary page again: Enter and
    // Space press its button.
    // Ctrl's letters by their place on the keyboard or by the letter, whatever the layout.
    const GAME_KEYS = new Set(["F8", "F4", "F1", "Enter", "NumpadEnter", "Escape", "Space"]);
    const GAME_CTRL_KEYS = new Set(["KeyH", "KeyA", "h", "a"]);
    function keepKey(event) {
        if (!running || event.altKey || event.metaKey)
            return;
        const key = typeof event.key === "string" ? event.key.toLowerCase() : "";
        if (event.ctrlKey ? GAME_CTRL_KEYS.has(event.code) || GAME_CTRL_KEYS.has(key) : GAME_KEYS.has(event.code))
            event.preventDefault();
    }
    window.addEventListener("keydown", keepKey, true);
    window.addEventListener("keyup", keepKey, true);
    // A right click in the game is the game's, not the browser's context menu.
    canvas.addEventListener("contextmenu", function (event) {
        event.preventDefault();
    });

    // Offline after the first visit, where the page is served over HTTP(S) (a service worker
    // needs it; a page opened from a file or in a sandboxed frame plays online only). Nothing of
    // it happens before the game runs and has drawn its first frames, so that the first start is
    // not slowed. Then what the page fetched at a first visit goes into this build's cache, and
    // the service worker is registered: its install fetches only what the cache does not hold yet.
    // A start that failed keeps nothing.
    let copyStarted = false;
    function keepOffline() {
        if (copyStarted)
            return;
        copyStarted = true;
        const later = window.requestIdleCallback ? function (callback) {
            window.requestIdleCallback(callback, { timeout: 3000 });
        } : function (callback) {
            setTimeout(callback, 500);
        };
        requestAnimationFrame(function () {
            requestAnimationFrame(function () {
                later(function () {
                    keepCopy().then(registerWorker);
                });
            });
        });
    }

    // Nothing kept, the icons and the manifest asked for from the server: after a failed start.
    function dropCopy() {
        const kept = start.kept;
        start.kept = null;
        if (kept)
            for (const response of kept.values())
                if (response.body)
                    response.body.cancel().catch(function () {});
        start.showLinks();
    }

    function hex(digest) {
        return Array.from(new Uint8Array(digest), function (byte) {
            return byte.toString(16).padStart(2, "0");
        }).join("");
    }

    // The page's markup for the copy, as a response, if it is exactly the file: the markup the
    // page's start read (the page at the site's root or as index.html), else the file itself,
    // from the browser's cache where the server lets it keep it. Nothing if neither is the file
    // (something changed the page before its start read it, or the server gives another page now).
    function pageResponse(root) {
        const path = location.pathname;
        const atRoot = path === root.pathname || path === root.pathname + "index.html";
        const read = atRoot && start.markup !== null ? Promise.resolve(new TextEncoder().encode(start.markup)) : Promise.reject(null);
        function exact(bytes) {
            return crypto.subtle.digest("SHA-256", bytes).then(function (digest) {
                if (hex(digest) !== PAGE_SHA256)
                    throw null;
                return new Response(bytes, { headers: { "Content-Type": "text/html; charset=utf-8" } });
            });
        }
        return read.then(exact).catch(function () {
            return start.fetch(root.href, { cache: "force-cache" }).then(function (response) {
                return response.ok ? response.arrayBuffer() : Promise.reject(null);
            }).then(exact);
        }).catch(function () {
            return null;
        });
    }

    function keepCopy() {
        const kept = start.kept;
        start.kept = null;
        if (!kept)
            return Promise.resolve();
        const root = new URL("./", location.href);
        return Promise.all([caches.open(CACHE), pageResponse(root)]).then(function ([cache, page]) {
            if (page)
                kept.set(root.href, page);
            let done = Promise.resolve();
            for (const [url, response] of kept) {
                done = done.then(function () {
                    return cache.match(url);
                }).then(function (held) {
                    if (!held)
                        return cache.put(url, response);
                    if (response.body)
                        response.body.cancel().catch(function () {});
                    return null;
                });
            }
            return done;
        }).catch(function (error) {
            console.info("Игра не сохранена для игры без сети: " + error.message);
        });
    }

    let workerRegistered = false;
    function registerWorker() {
        let workers = null;
        try {
            if ("serviceWorker" in navigator && (location.protocol === "https:" || location.protocol === "http:"))
                workers = navigator.serviceWorker;
        } catch (error) {
            // a sandboxed frame
        }
        if (workerRegistered || !workers) {
            start.showLinks();
            return;
        }
        workerRegistered = true;
        // The icons and the manifest are asked for once the worker serves the page, from its copy.
        workers.register("sw.js").then(function () {
            return workers.ready;
        }).then(function () {
            if (workers.controller)
                return null;
            return new Promise(function (resolve) {
                workers.addEventListener("controllerchange", resolve, { once: true });
                // A page the worker does not take (a reload that bypassed it) asks the server.
                setTimeout(resolve, 3000);
            });
        }).catch(function (error) {
            console.info("Игра будет работать только при подключении к сети: " + error.message);
        }).then(start.showLinks);
    }

    function megabytes(bytes) {
        return (bytes / 1048576).toLocaleString("ru-RU", { minimumFractionDigits: 1, maximumFractionDigits: 1 });
    }

    function showDownload(loaded, total) {
        if (running || ended)
            return;
        progress.hidden = false;
        if (total > 0) {
            progress.max = total;
            progress.value = Math.min(loaded, total);
            status.textContent = "Загрузка игры… " + megabytes(loaded) + " из " + megabytes(total) + " МБ";
        } else {
            // A compressed download tells no size of what it unpacks to.
            progress.removeAttribute("value");
            status.textContent = "Загрузка игры… " + megabytes(loaded) + " МБ";
        }
    }

    // Between the download's end and the first window the program is compiled and started.
    function showPreparing() {
        if (running || ended)
            return;
        progress.hidden = false;
        progress.removeAttribute("value");
        status.textContent = "Подготовка к запуску…";
    }

    // The first of the game's files the server would not give (its name and HTTP status), for the
    // message of a failed start.
    let refused = null;
    // The program as it arrived, once its download ended (its name, and whether it has the shape
    // of a whole WebAssembly module), for the same message.
    let program = null;

    // Follows a WebAssembly module's outline as its bytes pass: the 8-byte header, then sections
    // of one byte of kind and a LEB128 length. A whole module ends exactly where a section ends;
    // one cut short ends inside a section (or its header), and a file that is not a module at
    // all (a host's error page under its name) lacks the header. A few operations per chunk.
    function wasmShape() {
        const HEADER = [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00];
        let at = 0;          // bytes of the header seen
        let good = true;
        let state = "kind";  // "kind", "length" (its LEB128 bytes), or "body"
        let length = 0, shift = 0, left = 0;
        return {
            take(chunk) {
                for (let i = 0; i < chunk.length && good;) {
                    if (at < HEADER.length) {
                        good = chunk[i++] === HEADER[at++];
                    } else if (state === "body") {
                        const step = Math.min(left, chunk.length - i);
                        left -= step;
                        i += step;
                        if (left === 0)
                            state = "kind";
                    } else if (state === "kind") {
                        i++;
                        state = "length";
                        length = 0;
                        shift = 0;
                    } else {
                        const byte = chunk[i++];
                        length += (byte & 0x7f) * 2 ** shift;
                        shift += 7;
                        if (!(byte & 0x80)) {
                            left = length;
                            state = left ? "body" : "kind";
                        } else if (shift > 28) {
                            good = false;
                        }
                    }
                }
            },
            whole() {
                return good && at === HEADER.length && state === "kind";
            },
        };
    }

    // Qt's loader fetches the program with fetch(); the program's bytes are counted on their way
    // to the compiler. The response handed on keeps its headers (the compiler wants its type,
    // application/wasm).
    const fetchFromNetwork = window.fetch.bind(window);
    window.fetch = function (input, init) {
        return fetchFromNetwork(input, init).then(function (response) {
            const url = new URL(typeof input === "string" ? input : input.url, location.href);
            const file = url.pathname.split("/").pop();
            if (!response.ok && !refused)
                refused = { file, status: response.status, text: response.statusText };
            if (!url.pathname.endsWith(".wasm") || !response.ok || !response.body
                || typeof TransformStream === "undefined")
                return response;
            const encoded = response.headers.has("Content-Encoding");
            const total = encoded ? 0 : Number(response.headers.get("Content-Length")) || 0;
            let loaded = 0;
            showDownload(0, total);
            const shape = wasmShape();
            const counted = response.body.pipeThrough(new TransformStream({
                transform(chunk, controller) {
                    loaded += chunk.byteLength;
                    showDownload(loaded, total);
                    shape.take(chunk);
                    controller.enqueue(chunk);
                },
                flush() {
                    program = { file, whole: shape.whole() };
                    showPreparing();
                },
            }));
            return new Response(counted, { status: response.status, statusText: response.statusText,
                                           headers: response.headers });
        });
    };

    function gameOver() {
        if (ended)
            return;
        ended = true;
        showCard("Игра окончена. Спасибо, что играли!", true);
    }

    function gameCrashed(detail) {
        if (ended)
            return;
        ended = true;
        if (!copyStarted)
            dropCopy();
        if (detail)
            console.warn("Игра остановлена: " + detail);
        showCard("Игра остановилась из-за ошибки. Её можно запустить снова.", true);
    }

    function unsupported(what) {
        dropCopy();
        showCard("Эту игру нельзя запустить в вашем браузере: " + what
                 + " Откройте её в современном браузере (Chrome, Firefox, Edge, Safari).", false);
    }

    const NETWORK_FAILED = "Не удалось загрузить игру. Проверьте подключение к сети и обновите страницу.";
    const FILES_DAMAGED = "Не удалось загрузить игру: её файлы на сервере повреждены или выложены не полностью. "
        + "Дело не в вашем подключении к сети: сообщите об этом владельцу сайта.";

    // What stopped the start, as far as the page can tell: the server would not give a file (a
    // file missing on the server, or the server's own fault), the program's download ended but
    // what came is not a whole program (cut short or damaged on the server: browsers report it
    // each in their own way, Firefox even as running out of memory) or does not compile, or else
    // the download broke off on the way.
    function loadFailed(error) {
        if (ended)
            return;
        let text = NETWORK_FAILED;
        let detail = String(error);
        if (refused) {
            detail = refused.file + ": " + refused.status + " " + refused.text;
            text = refused.status === 404 || refused.status === 410 ? FILES_DAMAGED
                : "Не удалось загрузить игру: сервер ответил ошибкой " + refused.status + ". Обновите страницу позже.";
        } else if ((program && !program.whole) || (error && error.name === "CompileError")) {
            detail = (program ? program.file : PROGRAM + ".wasm") + ": "
                + (program && !program.whole ? "не целый модуль WebAssembly; " : "") + detail;
            text = FILES_DAMAGED;
        }
        console.warn("Игра не загрузилась: " + detail);
        dropCopy();
        showCard(text, false);
    }

    if (typeof QtLoader !== "function") {
        dropCopy();
        showCard(NETWORK_FAILED, false);
        return;
    }

    const qtLoader = QtLoader({
        canvasElements: [canvas],
        showLoader: function (state) {
            if (running || ended)
                return;
            card.hidden = false;
            canvas.style.display = "none";
            if (state === "Compiling")
                showPreparing();
        },
        showCanvas: function () {
            running = true;
            card.hidden = true;
            canvas.style.display = "block";
            canvas.focus();
            showFullscreenButton();
            keepOffline();
        },
        showError: loadFailed,
        showExit: function (crashed, exitCode) {
            if (crashed || exitCode)
                gameCrashed(qtLoader.exitText || (exitCode ? "код " + exitCode : ""));
            else
                gameOver();
        },
    });

    if (!qtLoader.webAssemblySupported) {
        unsupported("он не умеет выполнять WebAssembly.");
        return;
    }
    if (!qtLoader.webGLSupported) {
        unsupported("в нём недоступен WebGL, которым игра рисует окна (проверьте, что в настройках "
                    + "браузера включено аппаратное ускорение).");
        return;
    }

    // The program ends its runtime with exit code 0 when its last window is gone. Qt 6.4's loader
    // keeps the module's settings in the global moduleConfig, and its quit() returns from an exit
    // with code 0 (it expects a program to run on after main() returns), which would leave the
    // program running on past its exit. The page gives the module its own quit, which shows the
    // end and then, as Emscripten's own quit does, throws the exit status that unwinds the
    // program's stack.
    if (typeof moduleConfig === "object") {
        moduleConfig.quit = function (code, exception) {
            if (exception && exception.name === "ExitStatus" && code === 0)
                gameOver();
            else
                gameCrashed(exception ? String(exception) : "код " + code);
            throw exception;
        };
    }
    // That exit status may reach the browser from one of the program's event handlers: it is the
    // program's end, not an error.
    function isExitStatus(value) {
        return value && value.name === "ExitStatus";
    }
    window.addEventListener("error", function (event) {
        if (isExitStatus(event.error))
            event.preventDefault();
    });
    window.addEventListener("unhandledrejection", function (event) {
        if (isExitStatus(event.reason))
            event.preventDefault();
    });

    qtLoader.loadEmscriptenModule(PROGRAM);
})();
