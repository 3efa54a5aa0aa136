// The browser build in a real browser (Debian's headless Chromium through puppeteer-core):
//   node tests/web/test_page.js PAGE_DIR NATIVE_BINARY
// Touch goes in through the DevTools protocol's touch input in an emulated phone; the
// page's frame loop is held while a script runs, so its frames run at the fixed frame time
// headless runs at and the two can be compared exactly.
"use strict";
const assert = require("assert");
const {execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {serve, launch} = require("./browser.js");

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
  static async open(browser, server, {viewport = PHONE, query = "", before} = {}) {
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
  const browser = await launch();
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
