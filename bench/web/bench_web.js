// The browser build's bench rows, printed as rows of the bench table (markdown), or with
// --json as the figures alone (scripts/bench makes its rows from them):
//   node bench/web/bench_web.js [--json] PAGE_DIR NATIVE_BINARY STORED_BUILDS_BINARY
// (NODE_PATH must reach puppeteer-core: build/tools/web-tests/node_modules; bench/web/run
// sets it.) Measures, in one run on this machine:
//  - the page's transfer size, compressed (gzip, as a web server sends it), goal <= 5 MB;
//  - navigation to the first picture in headless Chromium, goal <= 3 s;
//  - frame time at 50 and 5,000 bricks in the page and in the native window, same size and
//    picture quality, the GPU's work included on both sides; goal: the page within 2x of
//    the window at 5,000 bricks. The page draws WebGL 2 through the same Mesa driver the
//    native window uses (the goal's comparison), and through Chromium's own SwiftShader (what
//    a browser without a usable GPU falls back to, reported). Page and window take turns,
//    round by round, so the machine's other work weighs on both alike.
"use strict";
const {spawn, execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const readline = require("readline");
const {serve, launch, webglRenderer} = require("../../tests/web/browser.js");

const argv = process.argv.slice(2);
const json = argv[0] === "--json";
const [pageDir, nativeBinary, storedBuilds] = json ? argv.slice(1) : argv;
if (!pageDir || !nativeBinary || !storedBuilds) {
  console.error("usage: bench_web.js [--json] PAGE_DIR NATIVE_BINARY STORED_BUILDS_BINARY");
  process.exit(2);
}
const SIZE = {width: 1280, height: 720};
const BRICKS = [50, 5000];
const FRAMES = 20;  // a round's frames on each side
const ROUNDS = 5;
const BACKENDS = ["mesa", "swiftshader"];  // the first is the one judged
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const display = process.env.DISPLAY ? [] : ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"];

// The build text of each size, from the same writer the native bench uses.
function buildTexts(tmp) {
  const dir = path.join(tmp, "builds");
  execFileSync(storedBuilds, [dir, ...BRICKS.map(String)]);
  const lines = BRICKS.map((_, i) => `setting get "Build ${i + 1}" text`).join("\n") + "\n";
  const out = execFileSync(nativeBinary, ["--headless", "--data-dir", dir], {input: lines, encoding: "utf8"});
  return {dir, texts: out.trim().split("\n").map((l) => JSON.parse(l).value)};
}

// The native window drawing a stored build, its script read line by line from a named pipe:
// each command answered after its frames are drawn and presented.
class NativeWindow {
  constructor(dataDir, buildNumber) {
    const script = path.join(dataDir, `script-${++NativeWindow.opened}`);
    execFileSync("mkfifo", [script]);
    const args = [...display, nativeBinary, "--data-dir", dataDir, "--open-build", `Build ${buildNumber}`,
      "--size", `${SIZE.width}x${SIZE.height}`, "--script", script];
    this.child = spawn(args[0], args.slice(1), {stdio: ["ignore", "pipe", "pipe"]});
    this.script = fs.createWriteStream(script);
    this.errors = "";
    this.child.stderr.on("data", (d) => { this.errors = (this.errors + d).slice(-500); });
    this.waiting = [];
    readline.createInterface({input: this.child.stdout}).on("line", (l) => this.waiting.shift()?.resolve(l));
    this.child.on("exit", (code) => {
      for (const w of this.waiting.splice(0)) w.reject(new Error(`the native window ended (${code}): ${this.errors}`));
    });
  }
  command(line) {
    return new Promise((resolve, reject) => {
      this.waiting.push({resolve, reject});
      this.script.write(line + "\n");
    });
  }
  async frameTime(frames) {
    const started = process.hrtime.bigint();
    await this.command(`frames ${frames}`);
    return Number(process.hrtime.bigint() - started) / 1e6 / frames;
  }
  close() {
    this.script.end();
  }
}
NativeWindow.opened = 0;

async function openPage(browser, base, query = "") {
  const page = await browser.newPage();
  await page.setViewport({...SIZE, deviceScaleFactor: 1});
  await page.goto(base + query, {waitUntil: "load"});
  await page.waitForFunction(() => window.tessellon && tessellon.running(), {timeout: 180000});
  return page;
}

// The page's transfer size and its time from navigation to the first picture drawn.
async function pageLoad(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({...SIZE, deviceScaleFactor: 1});
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", {cacheDisabled: true});
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  await page.goto(base, {waitUntil: "load"});
  const firstPicture = await page.evaluate(() => new Promise((resolve) => {
    const wait = () => (window.tessellon && tessellon.running()
      ? requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))
      : setTimeout(wait, 5));
    wait();
  }));
  await page.waitForNetworkIdle({idleTime: 300});
  await page.close();
  return {transferBytes: bytes, firstPictureSeconds: firstPicture / 1000};
}

// Stores a build text as the page's only build, through the page's own store.
async function storeBuild(page, text) {
  await page.evaluate((t) => {
    tessellon.holdFrames(true);
    for (const line of ["setting set GraphicsQuality text high", `setting set "Build 1" text "${t}"`,
      'setting set SavedScenes text "-Build 1"', "setting set BuildNo int 1"]) {
      const answer = tessellon.command(line);
      if (answer !== '{"ok":true}') throw new Error(line.slice(0, 60) + ": " + answer);
    }
  }, text);
  await page.waitForFunction(() => !tessellon.savesPending(), {timeout: 30000});
}

// The page's frames, the GPU's work included: reading a pixel of the last frame waits for
// every frame before it to be drawn (Chromium's finish() does not wait).
async function pageFrameTime(page, frames) {
  return page.evaluate((n) => {
    const gl = Module.ctx;
    const started = performance.now();
    tessellon.command("frames " + n);
    const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
    return (performance.now() - started) / n;
  }, frames);
}

// Frame times at each size, page and native window taking turns: medians of the rounds.
async function frameTimes(browser, base, dir, texts) {
  const result = {};
  for (let i = 0; i < BRICKS.length; ++i) {
    const setup = await openPage(browser, base);
    await storeBuild(setup, texts[i]);
    await setup.close();
    const page = await openPage(browser, base, "?arg=--open-build&arg=Build%201");
    await page.evaluate(() => { tessellon.holdFrames(true); tessellon.command("advance 1"); });
    const native = new NativeWindow(dir, i + 1);
    await native.command("setting set GraphicsQuality text high");
    await native.command("advance 1");
    await pageFrameTime(page, FRAMES);  // shaders and caches warm on both sides
    await native.frameTime(FRAMES);
    const rounds = {page: [], native: []};
    for (let r = 0; r < ROUNDS; ++r) {
      rounds.page.push(await pageFrameTime(page, FRAMES));
      rounds.native.push(await native.frameTime(FRAMES));
    }
    native.close();
    await page.close();
    result[BRICKS[i]] = {pageMs: median(rounds.page), nativeMs: median(rounds.native)};
  }
  return result;
}

function nativeRenderer() {
  try {
    const [program, ...args] = [...display, "glxinfo", "-B"];
    const out = execFileSync(program, args, {encoding: "utf8"});
    return (out.match(/OpenGL renderer string: (.*)/) || [])[1] || "unknown";
  } catch (e) {
    return "unknown (no glxinfo)";
  }
}

async function measure() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "tessellon-web-bench-"));
  const server = await serve(path.resolve(pageDir));
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    const {dir, texts} = buildTexts(tmp);
    const figures = {nativeRenderer: nativeRenderer(), backends: {}};
    for (const gl of BACKENDS) {
      const browser = await launch({gl});
      try {
        const probe = await browser.newPage();
        const renderer = await webglRenderer(probe);
        await probe.close();
        if (gl === BACKENDS[0]) Object.assign(figures, await pageLoad(browser, base));
        figures.backends[gl] = {renderer, frames: await frameTimes(browser, base, dir, texts)};
      } finally {
        await browser.close();
      }
    }
    return figures;
  } finally {
    server.close();
    fs.rmSync(tmp, {recursive: true, force: true});
  }
}

function rows(f) {
  const met = (ok) => (ok ? "yes" : "**no**");
  const mb = f.transferBytes / 1e6;
  const out = [
    ["W1", "page transfer size, compressed (gzip)", `${mb.toFixed(2)} MB`, "<= 5 MB", met(mb <= 5)],
    ["W2", "navigation to first picture, headless Chromium", `${f.firstPictureSeconds.toFixed(2)} s`,
      "<= 3 s", met(f.firstPictureSeconds <= 3)],
  ];
  for (const gl of BACKENDS) {
    for (const n of BRICKS) {
      const {pageMs, nativeMs} = f.backends[gl].frames[n];
      const ratio = pageMs / nativeMs;
      const judged = gl === BACKENDS[0] && n === BRICKS.at(-1);
      out.push([n === BRICKS[0] ? "W3" : "W4", `frame time at ${n.toLocaleString("en")} bricks, page (${gl}) / ` +
        `native window (${SIZE.width}x${SIZE.height}, high)`, `${pageMs.toFixed(1)} / ${nativeMs.toFixed(1)} ms = ` +
        `${ratio.toFixed(2)}x`, judged ? "<= 2x" : "(measured)", judged ? met(ratio <= 2) : "-"]);
    }
  }
  return out;
}

measure().then((f) => {
  if (json) return console.log(JSON.stringify(f));
  for (const r of rows(f)) console.log(`| ${r.join(" | ")} |`);
  console.log(`\nrenderers: native window ${f.nativeRenderer}; ` +
    BACKENDS.map((gl) => `page (${gl}) ${f.backends[gl].renderer}`).join("; "));
}).catch((e) => {
  console.error("bench_web: " + e.message);
  process.exit(1);
});
