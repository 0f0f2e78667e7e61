#!/usr/bin/env node
// The program on its web page, in Debian's Chromium (headless), through
// web/serve: websockify and one run of the program per visitor.
//
//     node tests/web/browser_test.js PROGRAM [SCREENSHOT]
//
// Three visitors, one after another:
// - a tour: the page loads everything from its own server, the welcome
//   plays, the menu follows the keys, the rules page shows its first rows,
//   Exit To Dos plays the credits, and the call ends with the run (status 0);
// - the break: a key beyond ASCII typed into a field, then Ctrl-C prints ^C
//   and ends the run (status 255);
// - a visitor who closes the page: the run is gone within a second;
// - a visitor still on when web/serve stops: every process it started, the
//   visitor's run too, is gone after it.
// The screen is read from xterm.js's buffer. SCREENSHOT (default
// web-page.png) gets the page at the menu. The browser is $ZYT_CHROMIUM or
// chromium on the PATH.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const SOURCE_DIR = path.resolve(__dirname, "..", "..");
const WEB_DIR = path.join(SOURCE_DIR, "web");
const { chromium } = require(path.join(WEB_DIR, "node_modules", "playwright-core"));

const WAIT_MS = 20000;  // for one thing to show: generous for a loaded machine
const WHOLE_RUN_MS = 180000;
const CLOSE_MS = 1000;  // how soon closing the page ends the visitor's run
const BREAK_STATUS = 255;
const HANGUP_STATUS = 129;

// The terminal's colours as the program sends them for the PC's colours.
const RED = 1, BLUE = 4, LIGHT_GREY = 7, DARK_GREY = 8, LIGHT_RED = 9, LIGHT_CYAN = 14, WHITE = 15;

const MENU_LABELS = ["Apply As Node", "Read The Rules", "Check Out The Subs", "NodeList", "Exit To Dos"];
const LABEL_COLUMN = 29;
const FIRST_LABEL_ROW = 14;

// The first page of the rules: the title box and the first rule, whole rows.
const RULES_ROWS = {
  2: "                         ·.∙■ ZYT Network ■·.·",
  3: "                 ┌─────────────────────────────────────┐",
  4: "                 │░▒▓█▓▒░ Rules And Regulations ░▒▓█▓▒░│",
  5: "                 └─────────────────────────────────────┘",
  8: "   ■ All SysOps are responsible to review all outgoing mail & remove all",
  9: "     nonsense posts.  As a result, they should give the user a warning",
};

class Failure extends Error {}

function expect(condition, message) {
  if (!condition) throw new Failure(message);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What `get` gives once it gives something, within WAIT_MS; else a failure
// with the message `failure` makes of its last answer.
async function poll(get, failure) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const found = await get();
    if (found) return found;
    if (Date.now() > deadline) throw new Failure(failure(found));
    await sleep(50);
  }
}

function findChromium() {
  if (process.env.ZYT_CHROMIUM) return process.env.ZYT_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (_) {}
    }
  }
  throw new Failure("no chromium on the PATH (or set ZYT_CHROMIUM)");
}

// --- the server and the visitors' runs -------------------------------------

function parentOf(pid) {
  try {
    const stat = fs.readFileSync("/proc/" + pid + "/stat", "utf8");
    return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
  } catch (_) {
    return 0;
  }
}

function descendants(ancestor) {
  const pids = fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name)).map(Number);
  return pids.filter((pid) => {
    for (let p = parentOf(pid); p > 1; p = parentOf(p)) if (p === ancestor) return true;
    return false;
  });
}

function alive(pid) {
  try {
    const state = fs.readFileSync("/proc/" + pid + "/stat", "utf8").split(") ")[1][0];
    return state !== "Z";
  } catch (_) {
    return false;
  }
}

class Server {
  constructor(program) {
    this.program = fs.realpathSync(program);
    this.state = fs.mkdtempSync(path.join(os.tmpdir(), "zyt-web-state-"));
    this.log = "";
    this.process = childProcess.spawn("python3", [path.join(WEB_DIR, "serve"), "--program", this.program,
                                                  "--state", this.state, "--port", "0",
                                                  "--stop-at-end-of-input"],
                                      { stdio: ["pipe", "pipe", "pipe"] });
    this.process.stdout.on("data", (data) => { this.log += data; });
    this.process.stderr.on("data", (data) => { this.log += data; });
  }

  async address() {
    const started = () => {
      expect(this.process.exitCode === null, "web/serve ended:\n" + this.log);
      return /ZYT on the web: (http:\/\/127\.0\.0\.1:\d+\/)/.exec(this.log);
    };
    return (await poll(started, () => "web/serve did not start:\n" + this.log))[1];
  }

  // The one visitor's run: it starts once websockify has the WebSocket.
  async run() {
    const runs = await poll(() => this.runs().length > 0 && this.runs(), () => "no run for the visitor");
    expect(runs.length === 1, "runs for one visitor: " + runs.join(" "));
    return runs[0];
  }

  // The visitors' runs going on now.
  runs() {
    return descendants(this.process.pid).filter((pid) => {
      try {
        return alive(pid) && fs.readlinkSync("/proc/" + pid + "/exe") === this.program;
      } catch (_) {
        return false;
      }
    });
  }

  // The exit status of a run, from systemd-socket-activate's report.
  async expectStatus(pid, expected, when) {
    const found = await poll(() => new RegExp("Child " + pid + " died with code (\\d+)").exec(this.log),
                             () => "no end reported for run " + pid + ":\n" + this.log);
    expect(Number(found[1]) === expected, "status " + found[1] + " " + when + ", not " + expected);
  }

  // Stops it; every process it started must be gone after it.
  async stop() {
    const started = descendants(this.process.pid);
    if (this.process.exitCode === null) {
      const ended = new Promise((resolve) => this.process.once("exit", resolve));
      this.process.stdin.end();
      await ended;
    }
    fs.rmSync(this.state, { recursive: true, force: true });
    const left = started.filter(alive);
    expect(left.length === 0, "processes left after web/serve: " + left.join(" "));
    expect(this.process.exitCode === 0, "web/serve ended with status " + this.process.exitCode + ":\n" + this.log);
  }
}

// --- the page --------------------------------------------------------------

class Visitor {
  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
    this.addresses = [];
    this.errors = [];
    page.on("request", (request) => this.addresses.push(request.url()));
    page.on("websocket", (socket) => this.addresses.push(socket.url()));
    page.on("pageerror", (error) => this.errors.push(String(error)));
  }

  async open() {
    await this.page.goto(this.origin);
    await this.page.waitForFunction(() => window.zyt && window.zyt.socket.readyState === WebSocket.OPEN,
                                    null, { timeout: WAIT_MS });
    await this.page.click("#screen");
  }

  // The screen: 25 rows of 80 characters, and each cell's colour.
  screen() {
    return this.page.evaluate(() => {
      const terminal = window.zyt.terminal;
      const buffer = terminal.buffer.active;
      const rows = [], colours = [];
      for (let y = 0; y < terminal.rows; y++) {
        const line = buffer.getLine(buffer.viewportY + y);
        rows.push(line.translateToString(false));
        const row = [];
        for (let x = 0; x < terminal.cols; x++) {
          const cell = line.getCell(x);
          row.push(cell.isFgDefault() ? -1 : cell.getFgColor());
        }
        colours.push(row);
      }
      return { rows, colours, cursor: [buffer.cursorX + 1, buffer.cursorY + 1] };
    }).then((screen) => {
      // The terminal's default colour is the PC's light grey.
      screen.colours = screen.colours.map((row) => row.map((c) => (c === -1 ? LIGHT_GREY : c)));
      return screen;
    });
  }

  async waitFor(what, test) {
    let last = null;
    return poll(async () => {
      last = await this.screen();
      return test(last) && last;
    }, () => "no " + what + " on the screen:\n" + last.rows.join("\n"));
  }

  // `text` at column, row (1-based), its non-blank cells in `colours`.
  async waitText(text, column, row, colours) {
    const screen = await this.waitFor(JSON.stringify(text) + " at " + column + "," + row,
                                      (s) => textAt(s, column, row, text.length) === text);
    if (colours) {
      const found = new Set(colourRun(screen, column, row, text));
      expect([...found].every((c) => colours.includes(c)),
             JSON.stringify(text) + " in colours " + [...found] + ", not " + colours);
    }
    return screen;
  }

  async keys(...names) {
    for (const name of names) await this.page.keyboard.press(name);
  }

  async menu(highlighted) {
    await this.waitFor("menu with item " + highlighted + " highlighted", (s) =>
      MENU_LABELS.every((label, i) =>
        textAt(s, LABEL_COLUMN, FIRST_LABEL_ROW + i, label.length).toLowerCase() === label.toLowerCase() &&
        s.colours[FIRST_LABEL_ROW + i - 1][LABEL_COLUMN - 1] === (i + 1 === highlighted ? WHITE : BLUE)));
  }

  async welcome() {
    await this.waitText("Welcome to ZYT Network", 25, 1, [RED]);
    await this.waitText("Shoot ", 5, 20, [LIGHT_RED]);
    await this.keys("Space");
    await this.waitText("ZYT The Net Of The 90's", 29, 11, [LIGHT_GREY]);
    await this.waitText(".·°Pause°·.", 35, 19);
    await this.keys("Space");
    await this.menu(1);
  }

  async callEnded() {
    await this.page.waitForFunction(() => window.zyt.socket.readyState === WebSocket.CLOSED, null,
                                    { timeout: WAIT_MS });
    const said = await this.page.textContent("#status");
    expect(/call has ended/.test(said), "the page says " + JSON.stringify(said) + " after the call");
  }

  // Everything the page asked for came from its own server.
  checkAddresses() {
    const origin = new URL(this.origin);
    const foreign = this.addresses.filter((address) => new URL(address).host !== origin.host);
    expect(this.addresses.length > 0 && foreign.length === 0, "the page asked other hosts: " + foreign.join(" "));
    expect(this.errors.length === 0, "errors on the page: " + this.errors.join("; "));
  }
}

function textAt(screen, column, row, length) {
  return Array.from(screen.rows[row - 1]).slice(column - 1, column - 1 + length).join("");
}

function colourRun(screen, column, row, text) {
  return Array.from(text).map((ch, i) => (ch === " " ? null : screen.colours[row - 1][column - 1 + i]))
    .filter((c) => c !== null);
}

// --- the visitors ----------------------------------------------------------

async function tour(visitor, server, screenshot) {
  await visitor.open();
  const page = visitor.page;
  expect(await page.evaluate(() => [window.zyt.terminal.cols, window.zyt.terminal.rows].join("x")) === "80x25",
         "the terminal is not 80x25");
  expect(await page.evaluate(() => document.fonts.check('16px "Px IBM VGA8"')), "the screen font is not loaded");
  const run = await server.run();

  await visitor.welcome();
  await visitor.keys("ArrowDown");
  await visitor.menu(2);
  await page.screenshot({ path: screenshot });
  await visitor.keys("Enter");

  let screen = await visitor.waitText("Rules And Regulations", 27, 4);
  for (const [row, text] of Object.entries(RULES_ROWS)) {
    expect(screen.rows[row - 1] === text.padEnd(80), "rules row " + row + " reads\n" + screen.rows[row - 1]);
    expect(colourRun(screen, 1, Number(row), text).every((c) => c === WHITE), "rules row " + row + " not white");
  }
  await visitor.waitText("Pause", 18, 21);
  await visitor.keys("Space");
  await visitor.waitText("-Milo Quarry", 13, 21, [WHITE]);
  await visitor.keys("Space");
  await visitor.menu(1);

  await visitor.keys("ArrowUp");  // wraps round to Exit To Dos
  await visitor.menu(5);
  await visitor.keys("Enter");
  await visitor.waitText("│░▒▓█▓▒░  Shouts And Greets  ░▒▓█▓▒░│", 19, 4, [WHITE]);
  await visitor.waitText(".·°Pause°·.", 31, 16);
  await visitor.keys("Space");
  await visitor.waitText("The Staƒƒ:", 35, 12, [DARK_GREY]);
  await visitor.waitText("Shoot! ", 5, 25, [LIGHT_RED]);
  await visitor.keys("Space");
  await visitor.callEnded();
  screen = await visitor.waitText("Peace!", 35, 1, [DARK_GREY]);
  expect(textAt(screen, 26, 4, 26) === "Zephyr Yonder Talkline Net", "no farewell box:\n" + screen.rows.join("\n"));
  await server.expectStatus(run, 0, "after the credits");
  visitor.checkAddresses();
}

async function breakKey(visitor, server) {
  await visitor.open();
  const run = await server.run();
  await visitor.welcome();
  await visitor.keys("Enter");
  await visitor.waitText("any way for illegal activity?", 1, 4);
  await visitor.keys("y");
  await visitor.waitFor("the instructions", (s) => s.rows.some((row) => row.includes("Enter To Start The Fun")));
  await visitor.keys("Enter");
  await visitor.waitFor("the handle's field", (s) => s.cursor[0] === 2 && s.cursor[1] === 20);
  await visitor.page.keyboard.type("Skyé");
  await visitor.waitText("[Skyé....", 1, 20);
  await visitor.waitText("Skyé", 2, 20, [LIGHT_CYAN]);  // the field's echo
  await visitor.waitFor("the cursor after the handle", (s) => s.cursor[0] === 6 && s.cursor[1] === 20);
  await visitor.keys("Control+C");
  await visitor.callEnded();
  const screen = await visitor.screen();
  expect(textAt(screen, 6, 20, 2) === "^C", "no ^C at the cursor:\n" + screen.rows.join("\n"));
  await server.expectStatus(run, BREAK_STATUS, "after Ctrl-C");
  visitor.checkAddresses();
}

async function closedPage(visitor, server) {
  await visitor.open();
  await visitor.waitText("Welcome to ZYT Network", 25, 1);
  const run = await server.run();
  const closed = Date.now();
  await visitor.page.close();
  while (alive(run) && Date.now() - closed < 10 * CLOSE_MS) await sleep(10);
  const took = Date.now() - closed;
  expect(took < CLOSE_MS, "the run went on " + took + " ms after the page closed");
  await server.expectStatus(run, HANGUP_STATUS, "after the page closed");
  console.log("the run ended " + took + " ms after the page closed");
}

async function leftOn(visitor, server) {
  await visitor.open();
  await visitor.waitText("Welcome to ZYT Network", 25, 1);
  expect(alive(await server.run()), "no run for the visitor left on");
}

async function main() {
  const [program, screenshot = "web-page.png"] = process.argv.slice(2);
  if (!program) {
    console.error("usage: browser_test.js PROGRAM [SCREENSHOT]");
    return 2;
  }
  const started = Date.now();
  const hung = setTimeout(() => {
    console.error("FAILED: the browser test took over " + WHOLE_RUN_MS / 1000 + " s");
    process.exit(1);
  }, WHOLE_RUN_MS);
  const server = new Server(program);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zyt-web-chromium-"));
  let browser = null;
  let failed = null;
  try {
    const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--user-data-dir=" + profile, "--remote-debugging-pipe", "--no-startup-window"];
    if (process.getuid?.() === 0) flags.push("--no-sandbox");  // Chromium refuses its sandbox as root
    browser = await chromium.launch({ executablePath: findChromium(), ignoreDefaultArgs: true, args: flags,
                                      timeout: WAIT_MS });
    const origin = await server.address();
    const visitor = async () => {
      const context = await browser.newContext({ viewport: { width: 720, height: 540 } });
      return new Visitor(await context.newPage(), origin);
    };
    const steps = [["tour", (v) => tour(v, server, screenshot)], ["break", (v) => breakKey(v, server)],
                   ["closed page", (v) => closedPage(v, server)], ["left on", (v) => leftOn(v, server)]];
    for (const [name, step] of steps) {
      const v = await visitor();
      try {
        await step(v);
      } catch (error) {
        const picture = path.join(path.dirname(screenshot), "web-failure.png");
        if (!v.page.isClosed()) await v.page.screenshot({ path: picture }).catch(() => {});
        error.message = name + ": " + error.message;
        throw error;
      }
      console.log("passed " + name);
    }
  } catch (error) {
    failed = error;
  } finally {
    await server.stop().catch((error) => { failed = failed || error; });
    if (browser) await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
    clearTimeout(hung);
  }
  if (failed) {
    console.error("FAILED " + (failed instanceof Failure ? failed.message : failed.stack));
    return 1;
  }
  console.log("passed the browser test in " + ((Date.now() - started) / 1000).toFixed(1) + " s");
  return 0;
}

main().then((status) => { process.exitCode = status; });
