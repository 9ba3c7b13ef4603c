// SPDX-License-Identifier: MIT
// Plays the web edition in Chromium as a blind player would, by what the browser's accessibility
// tree (Accessibility.getFullAXTree, what a screen reader reads) says at each step:
//   - the canvas named with the game's title; each shown window a region or a dialog named by its
//     title, its frames groups named by their captions, its fields read with their captions and
//     values, its buttons with their texts, its menu bar and its menus as menus;
//   - a whole series won by halving the range on the hints read from the tree, the guess typed
//     into the field that has the tree's focus; a changed hint and the new saying read out by the
//     polite live region;
//   - every box (input, win, loss, error, summary, play time) a dialog named by its caption with its
//     text, holding the tree's focus when it opens, its field editable;
//   - buttons and menu items pressed through the tree (the splash window's button, Yes and No in
//     the boxes, a menu's item, the play time's OK), as a screen reader's "click" does; the menu of
//     a window a box blocks is unavailable, and a press on it does nothing;
//   - what the mirror cost the program (printed).
//   node accessibility.mjs --site DIR --modules DIR
import { parseArgs } from "node:util";

import { launch, loadPuppeteer } from "./browser.mjs";
import { serve } from "./server.mjs";
import { check, Failure, keepFailurePicture, log, sleep } from "./steps.mjs";

const { values: options } = parseArgs({
    options: { site: { type: "string" }, modules: { type: "string" } },
});

// The texts of the game as the player reads them.
const TITLE = 'Игра "Брамбуля"';
const INPUT = { title: "Игра 'Брамбуля'", prompt: "Введите число от 1 до 100" };
const WIN = { title: "Запрос к игроку:", text: "Поздравляем!!! Вы угадали число, хотите еще поиграть?" };
const LOSS = { title: "В следующий раз получится...", text: "Попытки к сожалению закончились. Хотите сыграть еще раз?" };
const ERROR = { title: "Ошибка:", text: "Неправильно введены данные, продолжить игру?" };
const SUMMARY = { title: "До встречи...", text: (wins) => `Вы угадали число ${wins} раз(а)` };
const FRAME1 = "Угадайте число от 1 до 100 за 7 попыток:";
const FRAME2 = "Приколы:";
const FIELDS = { guess: "Вы ввели число", count: "Попытки", hint: "Загаданное число" };
const FIRST_SAYING = "Если вы угадаете число, то увидите прикол. Если снова угадаете, увидите новый прикол и т.д.";

// One reading of the tree: the nodes that are not ignored, each with its role, name, value,
// description, properties and children (the children of an ignored node are its parent's).
class Tree {
    constructor(nodes) {
        const byId = new Map(nodes.map((node) => [node.nodeId, node]));
        const make = (raw) => {
            const node = {
                role: raw.role?.value ?? "", name: raw.name?.value ?? "", value: raw.value?.value ?? "",
                description: raw.description?.value ?? "", backend: raw.backendDOMNodeId,
                props: Object.fromEntries((raw.properties || []).map((p) => [p.name, p.value.value])), children: [],
            };
            return node;
        };
        const walk = (raw, parent) => {
            let node = parent;
            if (!raw.ignored) {
                node = make(raw);
                node.parent = parent;
                if (parent)
                    parent.children.push(node);
            }
            for (const id of raw.childIds || []) {
                if (byId.has(id))
                    walk(byId.get(id), node);
            }
            return node;
        };
        this.root = walk(nodes[0], null);
    }

    static async read(session) {
        const { nodes } = await session.send("Accessibility.getFullAXTree");
        return new Tree(nodes);
    }

    all(test, from = this.root) {
        const found = [];
        const visit = (node) => {
            if (test(node))
                found.push(node);
            node.children.forEach(visit);
        };
        visit(from);
        return found;
    }

    find(role, name, from = this.root) {
        return this.all((n) => n.role === role && (name === undefined || n.name === name), from)[0] ?? null;
    }

    // The node that has the focus (the document itself aside).
    focused() {
        return this.all((n) => n.props.focused && n.role !== "RootWebArea")[0] ?? null;
    }

    // The windows of the game, in the canvas: regions and dialogs.
    windows() {
        return this.all((n) => ["region", "dialog", "alertdialog", "menu"].includes(n.role));
    }

    text(node) {
        return this.all((n) => n.role === "StaticText", node).map((n) => n.name).join(" ");
    }

    // The live region's lines, in order.
    announcements() {
        const live = this.all((n) => n.props.live === "polite")[0];
        return live ? live.children.map((line) => this.text(line)) : [];
    }

    show(node = this.root, depth = 0) {
        const own = `${"  ".repeat(depth)}${node.role} ${JSON.stringify(node.name)}${node.value ? ` = ${JSON.stringify(node.value)}` : ""}`
            + `${node.props.focused ? " (focused)" : ""}`;
        return [own, ...node.children.filter((c) => c.role !== "StaticText" || !c.parent || c.parent.role !== "StaticText")
            .map((c) => this.show(c, depth + 1))].join("\n");
    }
}

const within = (node, ancestor) => {
    for (let at = node; at; at = at.parent)
        if (at === ancestor)
            return true;
    return false;
};

class Player {
    constructor(page, session) {
        this.page = page;
        this.session = session;
        this.last = null;
    }

    async tree() {
        this.last = await Tree.read(this.session);
        return this.last;
    }

    async waitFor(what, probe, timeout = 20000) {
        const deadline = Date.now() + timeout;
        for (;;) {
            const tree = await this.tree();
            const value = probe(tree);
            if (value)
                return value;
            if (Date.now() > deadline)
                throw new Failure(`timed out waiting for ${what}; the tree:\n${tree.show()}`);
            await sleep(100);
        }
    }

    // A press through the tree: the default action a screen reader asks of a node, which for a
    // button or a menu item is a click on its element.
    async press(node) {
        check(node && node.backend, "no node to press");
        const { object } = await this.session.send("DOM.resolveNode", { backendNodeId: node.backend });
        await this.session.send("Runtime.callFunctionOn", { objectId: object.objectId, functionDeclaration: "function () { this.click(); }" });
    }

    async type(text) {
        await this.page.keyboard.type(text, { delay: 20 });
        await this.page.keyboard.press("Enter");
    }

    // The box that opens, a dialog of this title holding the focus; with a text to describe it,
    // or a field to type into.
    async box(what, { title, text, field = false }) {
        const found = await this.waitFor(what, (tree) => {
            const dialogs = tree.all((n) => (n.role === "dialog" || n.role === "alertdialog") && n.name === title);
            const focus = tree.focused();
            const box = dialogs.find((d) => focus && within(focus, d));
            return box && { tree, box, focus };
        });
        const { tree, box, focus } = found;
        check(tree.all((n) => n.role === "dialog" || n.role === "alertdialog").length === 1, `${what}: another box beside it`);
        if (text !== undefined) {
            check(box.role === "alertdialog", `${what} is a ${box.role}, not an alert dialog`);
            check(box.description === text, `${what} is described as «${box.description}», not «${text}»`);
            check(focus.role === "button", `in ${what} the focus is on a ${focus.role} «${focus.name}»`);
        }
        if (field) {
            check(focus.role === "textbox" && focus.name === INPUT.prompt && focus.props.editable === "plaintext"
                  && !focus.props.readonly, `in ${what} the focus is on ${focus.role} «${focus.name}», not the editable field`);
            check(focus.value === "", `${what} opens with «${focus.value}» in its field`);
        }
        return found;
    }

    field(tree, name) {
        const main = tree.find("region", TITLE);
        check(main, `no main window in the tree:\n${tree.show()}`);
        const group = tree.find("group", FRAME1, main);
        check(group, `the main window has no group «${FRAME1}»`);
        const node = tree.find("textbox", name, group);
        check(node && node.props.readonly, `no read-only field «${name}» in the frame`);
        return node.value;
    }
}

// The splash window: a region with its texts and its button, which has the focus; pressed through
// the tree, it brings the main window.
async function splashWindow(player) {
    const { tree, button } = await player.waitFor("the splash window", (tree) => {
        const region = tree.find("region", "Form3");
        const button = region && tree.all((n) => n.role === "button" && n.description === "Начало игры", region)[0];
        return button && { tree, button };
    }, 60000);
    const canvas = tree.find("Canvas");
    check(canvas && canvas.name === TITLE, `the canvas is named «${canvas && canvas.name}»`);
    check(tree.text(tree.find("region", "Form3")).includes("Более 120 приколов..."), "the splash window's text is not in the tree");
    check(tree.focused() === button, `the focus is on «${tree.focused()?.name}», not the splash window's button`);
    log(`the splash window: a region with its button «${button.name}» (Начало игры) focused`);
    // What the mirror costs while the splash window animates: its drawing brings no update, its
    // button's caption, which changes five times a second, one each.
    const cost = () => player.page.evaluate(() => ({ ...document.querySelector(".brambulya-accessible").dataset }));
    const before = await cost();
    await sleep(2000);
    const after = await cost();
    const updates = Number(after.updates) - Number(before.updates);
    log(`the mirror while the splash window animates: ${updates} updates in 2 s, `
        + `${((Number(after.updateMs) - Number(before.updateMs)) * 1000 / updates).toFixed(0)} µs each`);
    await player.press(button);
}

async function mainWindow(player) {
    const tree = await player.waitFor("the main window", (tree) => !tree.find("region", "Form3") && tree.find("region", TITLE)
        && tree.focused() === tree.find("region", TITLE) && tree);
    const main = tree.find("region", TITLE);
    const menubar = tree.find("menubar", undefined, main);
    check(menubar, "the main window has no menu bar");
    const items = menubar.children.filter((n) => n.role === "menuitem").map((n) => n.name);
    check(items.join("|") === "Игра|Справка", `the menu bar holds ${items.join(", ")}`);
    check(tree.find("group", FRAME1, main) && tree.find("group", FRAME2, main), "the main window's frames are not groups");
    for (const name of Object.values(FIELDS))
        check(player.field(tree, name) === "", `the field «${name}» is not empty at the start`);
    check(tree.text(tree.find("group", FRAME2, main)) === FIRST_SAYING, "the saying frame does not hold the first saying");
    check(!tree.announcements().length, `the live region spoke before anything changed: ${tree.announcements()}`);
    log("the main window: a region with its menu bar, two groups, three empty fields, focused");
    return tree;
}

// One guess typed into the focused field; the fields read with their values, the hint read out.
async function guess(player, number, count) {
    await player.type(String(number));
    // A right guess opens the win box (and the game empties the fields).
    const tree = await player.waitFor(`the fields after the guess ${number}`, (tree) => {
        const main = tree.find("region", TITLE);
        return main && tree.find("group", FRAME1, main)
            && (player.field(tree, FIELDS.count) === String(count) || tree.find("alertdialog", WIN.title)) && tree;
    });
    if (tree.find("alertdialog", WIN.title))
        return { tree, won: true };
    check(player.field(tree, FIELDS.guess) === String(number), `the guess field reads «${player.field(tree, FIELDS.guess)}»`);
    return { tree, hint: player.field(tree, FIELDS.hint) };
}

// Halving the range on the hints read from the tree wins in at most seven guesses; the win box
// opens and the new saying is read out.
async function winningSeries(player) {
    let low = 1, high = 100;
    for (let count = 1; count <= 7; count++) {
        const number = Math.floor((low + high) / 2);
        const { tree, hint, won } = await guess(player, number, count);
        if (won) {
            log(`the guess ${number} won, at try ${count}`);
            return number;
        }
        check(hint === "Больше" || hint === "Меньше", `the hint reads «${hint}»`);
        const spoken = await player.waitFor(`the hint of try ${count} read out`, (t) => t.announcements()
            .find((a) => a.includes(`${FIELDS.hint}: ${hint}`) && a.includes(`${FIELDS.count}: ${count}.`)));
        if (count === 1)
            log(`the guess ${number}: «${spoken}» read out`);
        if (hint === "Больше")
            low = number + 1;
        else
            high = number - 1;
        await player.box(`the input box after try ${count}`, { title: INPUT.title, field: true });
    }
    throw new Failure("seven guesses by halving did not win");
}

async function main() {
    check(options.site && options.modules, "usage: accessibility.mjs --site DIR --modules DIR");
    const puppeteer = loadPuppeteer(options.modules);
    const site = await serve(options.site);
    const browser = await launch(puppeteer, "chromium");
    log(`chromium ${await browser.version()}, the site at ${site.url}`);
    const errors = [];
    try {
        const page = await browser.newPage();
        page.on("pageerror", (error) => errors.push(`uncaught: ${error.message || error}`));
        page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
        const session = await page.createCDPSession();
        await session.send("Accessibility.enable");
        await page.goto(site.url);
        const player = new Player(page, session);

        await splashWindow(player);
        await mainWindow(player);

        // The keys still reach the game: F8 brings the input box, its field focused and editable.
        await page.keyboard.press("F8");
        let { box } = await player.box("the input box after F8", { title: INPUT.title, field: true });
        const buttons = box.children.flatMap((c) => [c, ...c.children]).filter((n) => n.role === "button").map((n) => n.name);
        check(buttons.join("|") === "ОК|Отмена", `the input box's buttons are ${buttons.join(", ")}`);
        log("F8: the input box, a dialog named by its caption, its field focused");

        // While the box is open the main window takes no input: its menu is unavailable, and a
        // press on it through the tree opens nothing.
        const blockedMenu = player.last.find("menuitem", "Игра");
        check(blockedMenu.props.disabled, "the main window's menu is available while the input box is open");
        await player.press(blockedMenu);
        await sleep(500);
        const after = await player.tree();
        check(!after.find("menu") && after.focused()?.name === INPUT.prompt,
              `a press on the blocked menu opened it or took the focus from the box:\n${after.show()}`);
        log("the main window's menu is unavailable while the box is open");

        // The context-menu key in the field: the browser sends its "contextmenu" event to the
        // focused element, the field's mirror inside the canvas, from where it bubbles to the
        // game's handler on the canvas. Nothing goes wrong there, and the field keeps the focus
        // and takes what is typed next.
        await page.keyboard.press("ContextMenu");
        await sleep(300);
        await page.keyboard.type("7");
        await player.waitFor("the field with 7 typed after the context-menu key",
                             (t) => t.focused()?.name === INPUT.prompt && t.focused()?.value === "7");
        await page.keyboard.press("Backspace");
        await player.waitFor("the field empty again", (t) => t.focused()?.name === INPUT.prompt && t.focused()?.value === "");
        check(!errors.length, `errors in the console after the context-menu key:\n${errors.join("\n")}`);
        log("the context-menu key in the field: no error, the field keeps the focus and takes a 7");

        // A whole series won on the hints from the tree; the new saying is read out.
        await winningSeries(player);
        let found = await player.box("the win box", WIN);
        const saying = found.tree.text(found.tree.find("group", FRAME2));
        check(saying && saying !== FIRST_SAYING, "the saying did not change on the win");
        await player.waitFor("the new saying read out", (t) => t.announcements().some((a) => a.includes(saying)));
        log(`the win box, its text and focus; the new saying read out: «${saying.slice(0, 40)}…»`);

        // Yes, pressed through the tree: another series, whose fields start empty.
        await player.press(found.tree.find("button", "Да", found.box));
        found = await player.box("the input box of the next series", { title: INPUT.title, field: true });
        for (const name of Object.values(FIELDS))
            check(player.field(found.tree, name) === "", `the field «${name}» is not empty in the next series`);
        log("Да pressed through the tree: the next series");

        // Seven guesses of 1 lose (unless the number is 1, which wins: then another series).
        let wins = 1;
        for (let lost = false; !lost;) {
            for (let count = 1; count <= 7; count++) {
                const { hint, won } = await guess(player, 1, count);
                if (won) {
                    wins++;
                    found = await player.box("the win box", WIN);
                    await player.press(found.tree.find("button", "Да", found.box));
                    await player.box("the input box after a win", { title: INPUT.title, field: true });
                    break;
                }
                check(hint === "Больше", `the hint for 1 reads «${hint}»`);
                if (count === 7) {
                    lost = true;
                    break;
                }
                await player.box(`the input box after ${count} wrong guesses`, { title: INPUT.title, field: true });
            }
        }
        found = await player.box("the loss box", LOSS);
        check(player.field(found.tree, FIELDS.count) === "7", "the loss box opens with another count than 7");
        log("seven wrong guesses: the loss box, its text and focus");

        // Enter (Yes) by key; Esc in the input box: the error box; No through the tree: the summary.
        await page.keyboard.press("Enter");
        await player.box("the input box after the loss", { title: INPUT.title, field: true });
        await page.keyboard.press("Escape");
        found = await player.box("the error box", ERROR);
        log("Cancel: the error box, its text and focus");
        await player.press(found.tree.find("button", "Нет", found.box));
        found = await player.box("the summary", { title: SUMMARY.title, text: SUMMARY.text(wins) });
        log(`Нет pressed through the tree: the summary «${found.box.description}»`);
        await page.keyboard.press("Enter");
        await player.waitFor("the main window's focus back", (t) => !t.windows().some((w) => w.role !== "region")
            && t.focused() === t.find("region", TITLE));

        // The menus: Справка pressed through the tree opens its menu, whose items carry their keys;
        // Правила pressed through the tree opens the rules window.
        let tree = await player.tree();
        await player.press(tree.find("menuitem", "Справка"));
        const menu = await player.waitFor("the help menu", (t) => {
            const m = t.find("menu");
            return m && m.children.length && m;
        });
        const entries = menu.children.filter((n) => n.role === "menuitem").map((n) => `${n.name} ${n.props.keyshortcuts ?? ""}`.trim());
        check(entries.join("|") === "Правила F1|История версий Control+H|О программе Control+A", `the help menu holds ${entries.join(", ")}`);
        log(`Справка pressed through the tree: a menu of ${entries.join(", ")}`);
        await player.press(player.last.find("menuitem", "Правила"));
        tree = await player.waitFor("the rules window", (t) => !t.find("menu") && t.find("region", "Правила игры...") && t);
        check(within(tree.focused(), tree.find("region", "Правила игры...")), "the focus is not in the rules window");
        log("Правила pressed through the tree: the rules window, holding the focus");
        await page.keyboard.press("Escape");
        await player.waitFor("the rules window to close", (t) => !t.find("region", "Правила игры...") && t.focused() === t.find("region", TITLE));

        // F4: the play time, a box named with the game's title; its OK through the tree ends the game.
        // (The tree reads a text with its runs of blanks as one blank.)
        await page.keyboard.press("F4");
        found = await player.box("the play time", { title: TITLE });
        check(found.box.role === "alertdialog" && /^Вы играли в 'Брамбуля' \d+ час\., \d+ мин\., \d+ сек\.$/.test(found.box.description),
              `the play time reads «${found.box.description}»`);
        check(found.focus.role === "button" && found.focus.name === "ОК", `the play time's focus is on «${found.focus.name}»`);
        log(`F4: the play time «${found.box.description}»`);
        const cost = await page.evaluate(() => ({ ...document.querySelector(".brambulya-accessible").dataset }));
        await player.press(found.tree.find("button", "ОК", found.box));
        await player.waitFor("the page's end", (t) => t.all((n) => n.role === "StaticText" && n.name.includes("Игра окончена")).length);
        log("ОК pressed through the tree: the page's end");
        log(`the mirror's cost: made in ${Number(cost.installMs).toFixed(2)} ms; ${cost.updates} updates, `
            + `${(Number(cost.updateMs) * 1000 / Number(cost.updates)).toFixed(0)} µs each on average, the longest `
            + `${Number(cost.longestUpdateMs).toFixed(2)} ms`);
        check(!errors.length, `errors in the console:\n${errors.join("\n")}`);
    } catch (error) {
        const pages = await browser.pages().catch(() => []);
        if (pages.length)
            await keepFailurePicture(pages[pages.length - 1], "accessibility");
        throw error;
    } finally {
        await browser.close();
        await site.close();
    }
}

main().then(() => log("played to the end by the tree"), (error) => {
    console.error(`FAIL: ${error instanceof Failure ? error.message : error.stack || error}`);
    process.exitCode = 1;
});
