// The browser build in a real browser (Debian's headless Chromium through puppeteer-core):
//   node tests/web/test_page.js PAGE_DIR NATIVE_BINARY
// (WEB_TEST_GL=swiftshader or mesa picks WebGL's driver; by default Mesa where it works.)
// Touch goes in through the DevTools protocol's touch input in an emulated phone; the
// page's frame loop is held while a script runs, so its frames run at the fixed frame time
// headless runs at and the two can be compared exactly.
"use strict";
const assert = require("assert");
const {execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {serve, launch, webglRenderer} = require("./browser.js");

const [pageDir, nativeBinary] = process.argv.slice(2);
if (!pageDir || !nativeBinary) {
  console.error("usage: test_page.js PAGE_DIR NATIVE_BINARY");
  process.exit(2);
}
const PHONE = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const SMALL = {width: 480, height: 270, deviceScaleFactor: 1, isMobile: true, hasTouch: true};

// One building session, as steps both the page and the native game can run.
// Held for 2.4 s, an arrow steps at once and repeats at 2 s and 2.3 s.
const SPAWN = [["press", "btnBricks"], ["press", "button9"], ["advance", 0.6]];
const BUILD = [
  ...SPAWN, ["hold", "ButtonForward", 2.4], ["advance", 0.2],
  ["press", "ButtonRight"], ["advance", 0.2],
  ["press", "ButtonTurnRight"], ["advance", 0.9],
  ["press", "ButtonCopy"], ["advance", 1.0],
];
const CONSENT = [["press", "btnAgree"], ["press", "btnStart"]];

function headlessLines(steps) {
  const lines = [];
  for (const [what, name, seconds] of steps) {
    if (what === "press") lines.push("press " + name);
    if (what === "hold") lines.push("down " + name, "advance " + seconds, "up " + name);
    if (what === "advance") lines.push("advance " + name);
  }
  return lines;
}

// The bricks of a `dump` answer (bodies but the plate, its tiles and the borders): name,
// position and turn.
function bricks(dumpAnswer) {
  return JSON.parse(dumpAnswer).objects
    .filter((o) => o.kinematic !== null && !/^(BaseBoard|Border\d|GroundPrt)/.test(o.name))
    .map((o) => ({name: o.name, position: o.position, euler: o.euler}))
    .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

// The same bricks: names exact, positions and turns to 1e-5, far below any step the game
// makes (the physics library, built by two compilers, settles a resting brick a few float
// steps apart).
function assertSameBricks(actual, expected) {
  const near = (a, b) => a.length === b.length && a.every((v, i) => Math.abs(v - b[i]) <= 1e-5);
  const same = actual.length === expected.length && actual.every((b, i) => b.name === expected[i].name &&
    near(b.position, expected[i].position) && near(b.euler, expected[i].euler));
  assert(same, "the page's bricks stand elsewhere than the native ones: " + JSON.stringify(actual) +
    " vs " + JSON.stringify(expected));
}

// The same build as a saved text holds it: the same kinds (names without their copy
// suffixes), each where it was and turned as it was, to the text's precision (1e-3).
function assertSameBuild(actual, expected) {
  const plain = (list) => list.map((b) => ({kind: b.name.replace(/(\(Clone\)|-\d+)$/, ""),
    position: b.position, euler: b.euler.map((a) => ((a % 360) + 360) % 360)}))
    .sort((a, b) => a.position[1] - b.position[1] || a.position[0] - b.position[0]);
  const [a, e] = [plain(actual), plain(expected)];
  const close = (x, y) => x.every((v, i) => Math.abs(v - y[i]) <= 1e-3);
  const same = a.length === e.length && a.every((b, i) => b.kind === e[i].kind &&
    close(b.position, e[i].position) && close(b.euler, e[i].euler));
  assert(same, "Open did not rebuild it exactly: " + JSON.stringify(a) + " vs " + JSON.stringify(e));
}

function runNative(args, lines) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tessellon-native-"));
  try {
    const out = execFileSync(nativeBinary, ["--headless", "--data-dir", dir, ...args],
      {input: lines.join("\n") + "\n", encoding: "utf8", timeout: 120000});
    return out.trim().split("\n");
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

class Game {
  constructor(page) {
    this.page = page;
  }
  // `fresh`: the origin's storage (saves, consent) cleared first, as on a first visit.
  static async open(browser, server, {viewport = PHONE, query = "", before, fresh = false} = {}) {
    const page = await browser.newPage();
    const game = new Game(page);
    game.problems = [];
    page.on("console", (m) => { if (m.type() === "error") game.problems.push("console: " + m.text()); });
    page.on("pageerror", (e) => game.problems.push("page error: " + e.message));
    game.log = [];
    page.on("console", (m) => {
      game.log.push(m.text());
      if (process.env.WEB_TEST_VERBOSE) console.log("   page:", m.text());
    });
    page.on("error", (e) => game.problems.push("page crashed: " + e.message));
    await page.setViewport(viewport);
    if (before) await page.evaluateOnNewDocument(before);
    game.url = `http://127.0.0.1:${server.address().port}/${query}`;
    game.cdp = await page.createCDPSession();
    if (fresh) {
      await game.cdp.send("Storage.clearDataForOrigin", {origin: new URL(game.url).origin, storageTypes: "all"});
    }
    await game.load();
    return game;
  }
  async load(reload = false) {
    if (process.env.WEB_TEST_VERBOSE) console.log("   load", Date.now() % 100000, reload ? "again" : this.url);
    if (reload) await this.page.reload({waitUntil: "load"});
    else await this.page.goto(this.url, {waitUntil: "load"});
    await this.page.waitForFunction(() => window.tessellon && tessellon.running(), {timeout: 90000});
    await this.page.evaluate(() => tessellon.holdFrames(true));
  }
  async command(line) {
    return this.page.evaluate((l) => tessellon.command(l), line);
  }
  async ok(line) {
    const answer = await this.command(line);
    assert.strictEqual(answer, '{"ok":true}', `${line}: ${answer}`);
  }
  // A finger on the middle of a UI element, in the page's CSS pixels.
  async fingerOn(name) {
    const rect = await this.page.evaluate((n) => tessellon.rect(n), name);
    assert(rect, "no UI element " + name + " on screen");
    const ratio = this.page.viewport().deviceScaleFactor;
    return {x: (rect.x + rect.w / 2) / ratio, y: (rect.y + rect.h / 2) / ratio};
  }
  async touch(type, point) {
    await this.cdp.send("Input.dispatchTouchEvent",
      {type, touchPoints: type === "touchEnd" ? [] : [{...point, id: 1}]});
  }
  // Each as the automation command of the same name does it: the finger goes down, one
  // frame; it lifts, one frame.
  async run(steps) {
    for (const [what, name, seconds] of steps) {
      if (process.env.WEB_TEST_VERBOSE) console.log("  ", Date.now() % 100000, what, name, seconds || "");
      if (what === "advance") {
        await this.ok("advance " + name);
        continue;
      }
      const at = await this.fingerOn(name);
      await this.touch("touchStart", at);
      await this.ok("frames 1");
      if (what === "hold") await this.ok("advance " + seconds);
      await this.touch("touchEnd", at);
      await this.ok("frames 1");
    }
  }
  // A finger down on a point of the page (CSS pixels), one frame, up, one frame.
  async tap(at) {
    await this.touch("touchStart", at);
    await this.ok("frames 1");
    await this.touch("touchEnd", at);
    await this.ok("frames 1");
  }
  // One finger from `from` to `to` in `steps` moves, a frame each.
  async drag(from, to, steps) {
    await this.touch("touchStart", from);
    await this.ok("frames 1");
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.touch("touchMove", {x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t});
      await this.ok("frames 1");
    }
    await this.touch("touchEnd", to);
    await this.ok("frames 1");
  }
  async overlay() {
    return this.page.evaluate(() => tessellon.overlay());
  }
  // The middle of an action of the services' sheet, in CSS pixels.
  async fingerOnAction(label) {
    const action = (await this.overlay()).actions.find((a) => a.label === label);
    assert(action, "the sheet has no action " + label);
    const ratio = this.page.viewport().deviceScaleFactor;
    return {x: (action.x + action.w / 2) / ratio, y: (action.y + action.h / 2) / ratio};
  }
  // Lets the page's own frame loop run (what the browser does between a script's frames).
  async ownFrames(ms) {
    await this.page.evaluate(() => tessellon.holdFrames(false));
    await new Promise((r) => setTimeout(r, ms));
    await this.page.evaluate(() => tessellon.holdFrames(true));
  }
  async setting(key) {
    return JSON.parse(await this.command(`setting get "${key}" text`)).value;
  }
  async savedToBrowser() {
    await this.page.evaluate(() => tessellon.holdFrames(false));
    await this.page.waitForFunction(() => !tessellon.savesPending(), {timeout: 30000});
    await this.page.evaluate(() => tessellon.holdFrames(true));
  }
  async startBuilding() {
    await this.run([["press", "btnStart"], ["advance", 1.1]]);
    assert.strictEqual(await this.command("scene"), '{"scene":"MainScene"}');
  }
  async close() {
    await this.page.close();
    assert.deepStrictEqual(this.problems, [], "the page reported errors");
  }
}

// Mean difference per channel (0..255) between two PNG pictures of the same size, and the
// share of pixels off by more than 48 in any channel; measured in the page's own canvas.
async function comparePictures(page, pngA, pngB) {
  return page.evaluate(async (a, b) => {
    const pixels = async (base64) => {
      const img = new Image();
      img.src = "data:image/png;base64," + base64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return {w: img.width, h: img.height, data: g.getImageData(0, 0, img.width, img.height).data};
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.w !== y.w || x.h !== y.h) return {size: `${x.w}x${x.h} vs ${y.w}x${y.h}`};
    let sum = 0, far = 0, distinct = new Set();
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(x.data[i + k] - y.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) ++far;
      if (distinct.size < 64) distinct.add((x.data[i] << 16) | (x.data[i + 1] << 8) | x.data[i + 2]);
    }
    const n = x.data.length / 4;
    return {mean: sum / (n * 3), far: far / n, colours: distinct.size};
  }, pngA, pngB);
}

// Waits until every named file is in `dir`, whole (Chromium writes a download under another
// name and renames it when done), and returns their contents.
async function downloaded(dir, names, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const present = fs.readdirSync(dir);
    if (names.every((n) => present.includes(n))) return Object.fromEntries(names.map((n) => [n, fs.readFileSync(path.join(dir, n))]));
    if (Date.now() > until) throw new Error(`downloads missing: ${names.filter((n) => !present.includes(n))} (have ${present})`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The page records what it hands to window.open and to the Web Share API (a stand-in that
// resolves), before any of its own script runs.
function recordOpenAndShare() {
  window.opened = [];
  const open = window.open.bind(window);
  window.open = (...args) => { window.opened.push(args); return open(...args); };
  window.shared = [];
  navigator.share = (data) => { window.shared.push(data); return Promise.resolve(); };
}
function noWebShare() {
  delete Navigator.prototype.share;
  delete Navigator.prototype.canShare;
}

const CASES = {
  // Consent, menu, loading and the build scene; a brick built by touch ends where the same
  // script puts it natively; saved, it comes back after a reload with its picture.
  async "a phone builds by touch, saves, reloads and opens the build"(browser, server) {
    const native = runNative([], ["frames 1", ...headlessLines([...CONSENT, ["advance", 1.1], ...BUILD]), "dump"]);
    const game = await Game.open(browser, server);
    // Software WebGL at three device pixels a point: the cheaper picture keeps the run short.
    await game.ok("setting set GraphicsQuality text low");
    assert.strictEqual(await game.command("scene"), '{"scene":"LoginScene"}');
    assert.match(await game.command("find panelPolicy"), /"active":true/, "no consent panel");
    await game.run([["press", "btnAgree"], ["press", "btnStart"], ["advance", 0.2]]);
    assert.doesNotMatch(await game.command("scene"), /LoginScene|MainScene/, "no loading screen");
    await game.run([["advance", 0.9]]);
    assert.strictEqual(await game.command("scene"), '{"scene":"MainScene"}');
    await game.run(BUILD);
    const built = bricks(await game.command("dump"));
    assert.strictEqual(built.length, 2, "two bricks: " + JSON.stringify(built));
    assertSameBricks(built, bricks(native.at(-1)));

    await game.run([["press", "btnSaveMenu"], ["press", "buttonSave"], ["advance", 0.1]]);
    assert.strictEqual(await game.setting("SavedScenes"), "-Build 1");
    await game.savedToBrowser();
    await game.load(true);
    await game.startBuilding();
    await game.run([["press", "btnSaveMenu"], ["advance", 0.1]]);
    assert.strictEqual(await game.setting("SavedScenes"), "-Build 1", "the build did not survive the reload");
    assert.match(await game.command("tagged scenebutton"), /"active":true/, "the list shows no entry");
    assert((await game.setting("tessellon.picture.Build 1")).length > 100, "the entry has no picture");
    await game.run([["press", "ButtonSceneLoad"], ["advance", 1.0]]);
    assertSameBuild(bricks(await game.command("dump")), built);
    await game.close();
  },

  // Each round saves one more build and reloads at once, the copy to the browser's storage
  // under way: every build listed before the round is still listed, whole, after it.
  async "a reload in the middle of a save never loses an earlier build"(browser, server) {
    const game = await Game.open(browser, server,
      {viewport: SMALL, query: "?arg=--scene&arg=MainScene"});
    await game.run([["press", "btnBricks"], ["press", "button9"], ["advance", 0.5],
      ["press", "btnSaveMenu"], ["press", "buttonSave"], ["advance", 0.1]]);
    await game.savedToBrowser();
    for (let round = 0; round < 20; ++round) {
      await game.load(true);
      const before = (await game.setting("SavedScenes")).split("-").filter(Boolean);
      assert(before.length >= 1 + 0, "the first build is gone in round " + round);
      for (const name of before) assert((await game.setting(name)).length > 0, `${name} is not whole`);
      await game.run([["press", "btnSaveMenu"], ["press", "buttonSave"]]);
      await game.page.evaluate(() => tessellon.holdFrames(false));
      await new Promise((r) => setTimeout(r, (round * 7) % 40));
      await game.load(true);
      const after = (await game.setting("SavedScenes")).split("-").filter(Boolean);
      for (const name of before) assert(after.includes(name), `round ${round} lost ${name}: ${after}`);
      for (const name of after) assert((await game.setting(name)).length > 0, `${name} is not whole`);
      assert(after.length <= before.length + 1, `round ${round} grew by more than one build`);
    }
    await game.close();
  },

  // The page's picture of a build against the native window's picture of the same build.
  async "the canvas shows what the native window shows"(browser, server) {
    const size = {width: 640, height: 360, deviceScaleFactor: 1};
    const steps = [["advance", 0.3], ...SPAWN, ["press", "ButtonCopy"], ["advance", 1.0]];
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tessellon-picture-"));
    const shot = path.join(dir, "native.png");
    const script = path.join(dir, "script");
    fs.writeFileSync(script, ["setting set GraphicsQuality text high", ...headlessLines(steps),
      "screenshot " + shot, ""].join("\n"));
    const args = ["--scene", "MainScene", "--data-dir", path.join(dir, "data"), "--script", script,
      "--size", `${size.width}x${size.height}`];
    const display = process.env.DISPLAY ? [] : ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"];
    const [program, ...rest] = [...display, nativeBinary, ...args];
    execFileSync(program, rest, {timeout: 120000, stdio: "ignore"});
    const nativePng = fs.readFileSync(shot).toString("base64");
    fs.rmSync(dir, {recursive: true, force: true});

    const game = await Game.open(browser, server, {viewport: size, query: "?arg=--scene&arg=MainScene"});
    await game.ok("setting set GraphicsQuality text high");
    await game.run(steps);
    const pagePng = await game.page.screenshot({encoding: "base64"});
    const blank = await comparePictures(game.page, pagePng, pagePng);
    assert(blank.colours > 20, "the canvas is blank: " + JSON.stringify(blank));
    const d = await comparePictures(game.page, pagePng, nativePng);
    console.log(`  page against native window: mean difference ${d.mean.toFixed(2)}/255, ` +
      `${(d.far * 100).toFixed(2)}% of pixels far off`);
    assert(d.mean < 8 && d.far < 0.03, "the pictures differ: " + JSON.stringify(d));
    await game.close();
  },

  // The platform services as the page offers them: a link opens a new tab without an opener;
  // share goes to the Web Share API, or, where there is none, to the in-app sheet whose copy
  // reaches the clipboard; a due reminder is shown in the page; a screenshot and the three
  // exports become downloads.
  async "links, share, the reminder, and pictures and exports as downloads"(browser, server) {
    const game = await Game.open(browser, server, {viewport: {...SMALL, width: 640, height: 360},
      before: recordOpenAndShare, fresh: true});
    const newTab = new Promise((resolve) => browser.once("targetcreated", resolve));
    await game.run([["press", "btnPrivacy"]]);
    const opened = await game.page.evaluate(() => window.opened);
    assert.strictEqual(opened.length, 1, "the link was not opened: " + JSON.stringify(opened));
    const [url, target, features] = opened[0];
    assert.match(url, /^https:\/\//);
    assert.strictEqual(target, "_blank");
    assert(features.split(",").includes("noopener"), "the new tab can reach the game: " + features);
    const tab = await newTab;
    const tabSession = await tab.createCDPSession();
    const {targetInfo} = await tabSession.send("Target.getTargetInfo");
    assert.strictEqual(targetInfo.canAccessOpener, false, "the new tab can reach the game's page");
    await tabSession.detach();
    await (await tab.page())?.close();
    await game.run([...CONSENT, ["advance", 1.1]]);

    await game.ok("call ShareAndRate.OnAndroidTextSharingClick");
    await game.ok("frames 2");
    const shared = await game.page.evaluate(() => window.shared);
    assert.strictEqual(shared.length, 1, "nothing went to the Web Share API");
    assert.strictEqual(shared[0].title, "I am playing Tessellon!");
    assert.match(shared[0].text, /^https:\/\//);
    assert.strictEqual((await game.overlay()).title, null, "the in-app sheet opened beside the browser's");

    // A reminder that came due while the game was away.
    await game.ok('setting set tessellon.reminder text "fire 1\\nrepeat 0\\ntitle Tessellon\\ntext Time to build\\n"');
    await game.ok("advance 1.1");
    assert.deepStrictEqual((await game.overlay()).notes, ["Tessellon: Time to build"], "the reminder is not shown");
    assert.strictEqual(await game.setting("tessellon.reminder"), "", "a reminder shown once stays scheduled");

    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tessellon-downloads-"));
    const cdp = await browser.target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: dir});
    try {
      await game.run([["press", "btnBricks"], ["press", "button9"], ["advance", 0.6],
        ["press", "btnCameraView"], ["press", "imgTakeShot"], ["advance", 1.1]]);
      await game.ownFrames(300);
      const {"Screenshot.png": png} = await downloaded(dir, ["Screenshot.png"]);
      assert.deepStrictEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], "not a PNG");
      const canvas = await game.page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
      assert.deepStrictEqual([png.readUInt32BE(16), png.readUInt32BE(20)], canvas, "the picture is not the canvas's size");

      await game.run([["press", "ButtonCloseShot"], ["press", "btnBack"], ["press", "btnSaveMenu"], ["press", "ButtonExport"]]);
      await game.ownFrames(300);
      const files = await downloaded(dir, ["Tessellon build.glb", "Tessellon build.stl", "Tessellon build.ldr"]);
      const glb = files["Tessellon build.glb"];
      assert.strictEqual(glb.toString("latin1", 0, 4), "glTF", "the .glb has no glTF magic");
      assert.deepStrictEqual([glb.readUInt32LE(4), glb.readUInt32LE(8)], [2, glb.length], "the .glb's header lies");
      const stl = files["Tessellon build.stl"];
      assert(stl.readUInt32LE(80) > 0 && stl.length === 84 + 50 * stl.readUInt32LE(80), "the .stl's triangle count lies");
      const ldr = files["Tessellon build.ldr"].toString("utf8");
      assert.match(ldr, /^0 Tessellon build\n/);
      assert(ldr.split("\n").some((l) => l.startsWith("1 ")), "the .ldr places no part");
    } finally {
      await cdp.send("Browser.setDownloadBehavior", {behavior: "default"});
      await cdp.detach();
      fs.rmSync(dir, {recursive: true, force: true});
    }
    await game.close();

    // No Web Share API: the in-app sheet, whose copy puts the text on the clipboard.
    const plain = await Game.open(browser, server, {viewport: {...SMALL, width: 640, height: 360},
      query: "?arg=--scene&arg=MainScene", before: noWebShare});
    await browser.defaultBrowserContext().overridePermissions(new URL(plain.url).origin,
      ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    await plain.page.bringToFront();
    await plain.ok("call ShareAndRate.OnAndroidTextSharingClick");
    await plain.ok("frames 2");
    const sheet = await plain.overlay();
    assert.strictEqual(sheet.title, "Share Via");
    assert.deepStrictEqual(sheet.lines, [shared[0].title, shared[0].text], "the sheet shares something else");
    await plain.tap(await plain.fingerOnAction("Copy text"));
    assert.strictEqual((await plain.overlay()).title, null, "the sheet stayed open");
    await plain.ownFrames(100);
    assert.strictEqual(await plain.page.evaluate(() => navigator.clipboard.readText()), shared[0].text);
    assert((await plain.overlay()).notes.includes("The text is copied"));
    await plain.close();
  },

  // A phone held upright, then turned: the canvas follows at the device's pixel ratio, taps
  // still land on what they touch, and one finger dragged in the camera view turns the camera.
  async "the page follows the phone's turn, and a finger turns the camera"(browser, server) {
    const upright = {...PHONE, width: PHONE.height, height: PHONE.width};
    const game = await Game.open(browser, server, {viewport: upright, query: "?arg=--scene&arg=MainScene"});
    await game.ok("setting set GraphicsQuality text low");
    const canvasSize = () => game.page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.deepStrictEqual(await canvasSize(), [upright.width * 3, upright.height * 3]);
    await game.page.setViewport(PHONE);
    await game.page.evaluate(() => tessellon.holdFrames(false));
    await game.page.waitForFunction((w, h) => canvas.width === w && canvas.height === h, {timeout: 10000},
      PHONE.width * 3, PHONE.height * 3).catch(() => {});
    await game.page.evaluate(() => tessellon.holdFrames(true));
    assert.deepStrictEqual(await canvasSize(), [PHONE.width * 3, PHONE.height * 3], "the canvas did not follow the turn");
    await game.run([["press", "btnBricks"]]);
    assert.match(await game.command("find button9"), /"active":true/, "a tap after the turn missed the catalogue button");
    await game.run([["press", "btnBricks"], ["press", "btnCameraView"]]);
    const camera = async () => JSON.parse(await game.command("tagged MainCamera")).objects[0];
    const before = await camera();
    await game.drag({x: PHONE.width * 0.3, y: PHONE.height * 0.5}, {x: PHONE.width * 0.6, y: PHONE.height * 0.45}, 8);
    const after = await camera();
    assert.notDeepStrictEqual(after.euler, before.euler, "the drag did not turn the camera");
    assert.notDeepStrictEqual(after.position, before.position, "the drag did not move the camera round");
    await game.close();
  },

  // Installable: the manifest names the app and its icons; after one visit the service
  // worker keeps the page's files, and the game starts with the network gone.
  async "installable, and plays offline after the first visit"(browser, server) {
    const game = await Game.open(browser, server, {viewport: SMALL});
    const manifest = await game.page.evaluate(async () => {
      const m = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
      const icons = await Promise.all(m.icons.map(async (i) => {
        const img = new Image();
        img.src = i.src;
        await img.decode();
        return `${img.width}x${img.height}` === i.sizes;
      }));
      return {name: m.name, display: m.display, orientation: m.orientation, icons};
    });
    assert.deepStrictEqual(manifest, {name: "Tessellon", display: "fullscreen", orientation: "landscape",
      icons: [true, true]});
    await game.page.evaluate(() => tessellon.holdFrames(false));
    await game.page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active && (await caches.has("tessellon-page"));
    }, {timeout: 30000});
    await game.page.setOfflineMode(true);
    await game.load(true);
    assert.strictEqual(await game.command("scene"), '{"scene":"LoginScene"}');
    await game.page.setOfflineMode(false);
    await game.close();
  },

  // A browser that keeps nothing (private mode, no IndexedDB): the page says so, as the
  // desktop's read-only store does, and the game still plays.
  async "storage refused: the page says progress cannot be saved and plays on"(browser, server) {
    const refuse = () => {
      Object.defineProperty(window, "indexedDB", {value: {open() { throw new DOMException("refused", "SecurityError"); }}});
    };
    const game = await Game.open(browser, server, {viewport: {...SMALL, width: 844}, before: refuse});
    assert(game.log.some((l) => /keeps no data/.test(l)), "no word of the refused storage");
    await game.run([["advance", 0.2]]);
    const png = await game.page.screenshot({encoding: "base64", clip: {x: 0, y: 0, width: 844, height: 80}});
    const red = await game.page.evaluate(async (b) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b;
      await img.decode();
      const c = document.createElement("canvas");
      [c.width, c.height] = [img.width, img.height];
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, img.width, img.height).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] > 110 && d[i] < 170 && d[i + 1] < 60 && d[i + 2] < 60) ++n;
      return n / (d.length / 4);
    }, png);
    assert(red > 0.05, "no notice band at the top of the page (" + red + ")");
    await game.run([...CONSENT, ["advance", 1.1]]);
    assert.strictEqual(await game.command("scene"), '{"scene":"MainScene"}');
    await game.run(SPAWN);
    assert.match(await game.command("tagged selected"), /"name":"[^"]+\(Clone\)"/, "no brick spawned");
    await game.close();
  },
};

(async () => {
  const server = await serve(path.resolve(pageDir));
  const browser = await launch({gl: process.env.WEB_TEST_GL || "auto"});
  const probe = await browser.newPage();
  console.log("WebGL 2 through " + (await webglRenderer(probe)));
  await probe.close();
  let failed = 0;
  const only = process.env.WEB_TEST_FILTER;
  for (const [name, body] of Object.entries(CASES)) {
    if (only && !name.includes(only)) continue;
    const started = Date.now();
    try {
      await body(browser, server);
      console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${name}: ${e.message}`);
    }
  }
  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
})();
