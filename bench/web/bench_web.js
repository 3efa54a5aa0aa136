// The browser build's bench rows, printed as rows of the bench table (markdown):
//   node bench/web/bench_web.js PAGE_DIR NATIVE_BINARY STORED_BUILDS_BINARY
// (NODE_PATH must reach puppeteer-core: build/tools/web-tests/node_modules; bench/web/run
// sets it.) Measures, in one run on this machine:
//  - the page's transfer size, compressed (gzip, as a web server sends it), goal <= 5 MB;
//  - navigation to the first picture in headless Chromium, goal <= 3 s;
//  - frame time at 50 and 5,000 bricks in the page and in the native window, same size and
//    picture quality; goal: the page within 2x of the window at 5,000 bricks.
"use strict";
const {spawn, execFileSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {serve, launch} = require("../../tests/web/browser.js");

const [pageDir, nativeBinary, storedBuilds] = process.argv.slice(2);
if (!pageDir || !nativeBinary || !storedBuilds) {
  console.error("usage: bench_web.js PAGE_DIR NATIVE_BINARY STORED_BUILDS_BINARY");
  process.exit(2);
}
const SIZE = {width: 1280, height: 720};
const BRICKS = [50, 5000];
const FRAMES = 60;

// The build text of each size, from the same writer the native bench uses.
function buildTexts(tmp) {
  const dir = path.join(tmp, "builds");
  execFileSync(storedBuilds, [dir, ...BRICKS.map(String)]);
  const lines = BRICKS.map((_, i) => `setting get "Build ${i + 1}" text`).join("\n") + "\n";
  const out = execFileSync(nativeBinary, ["--headless", "--data-dir", dir], {input: lines, encoding: "utf8"});
  return {dir, texts: out.trim().split("\n").map((l) => JSON.parse(l).value)};
}

async function pageMeasures(browser, server, texts) {
  const page = await browser.newPage();
  await page.setViewport({...SIZE, deviceScaleFactor: 1});
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", {cacheDisabled: true});
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  const base = `http://127.0.0.1:${server.address().port}/`;
  await page.goto(base, {waitUntil: "load"});
  const firstPicture = await page.evaluate(() => new Promise((resolve) => {
    const wait = () => (window.tessellon && tessellon.running()
      ? requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))
      : setTimeout(wait, 5));
    wait();
  }));
  await page.waitForNetworkIdle({idleTime: 300});
  const transfer = bytes;

  const frames = {};
  for (let i = 0; i < BRICKS.length; ++i) {
    await page.evaluate((text) => {
      tessellon.holdFrames(true);
      for (const line of ["setting set GraphicsQuality text high", `setting set "Build 1" text "${text}"`,
        'setting set SavedScenes text "-Build 1"', "setting set BuildNo int 1"]) {
        const answer = tessellon.command(line);
        if (answer !== '{"ok":true}') throw new Error(line.slice(0, 60) + ": " + answer);
      }
    }, texts[i]);
    await page.waitForFunction(() => !tessellon.savesPending(), {timeout: 30000});
    await page.goto(base + "?arg=--open-build&arg=Build%201", {waitUntil: "load"});
    await page.waitForFunction(() => window.tessellon && tessellon.running(), {timeout: 120000});
    await page.evaluate(() => { tessellon.holdFrames(true); tessellon.command("advance 1"); });
    await page.screenshot();  // every frame so far drawn
    const started = Date.now();
    await page.evaluate((n) => tessellon.command("frames " + n), FRAMES);
    await page.screenshot();
    frames[BRICKS[i]] = (Date.now() - started) / FRAMES;
  }
  await page.close();
  return {transfer, firstPicture, frames};
}

// The native window at the same size, drawing the same build: the frames' wall time,
// between two answers of its script.
function nativeFrameTime(dataDir, buildNumber) {
  return new Promise((resolve, reject) => {
    const display = process.env.DISPLAY ? [] : ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"];
    const script = path.join(dataDir, "frames.script");
    fs.writeFileSync(script, ["setting set GraphicsQuality text high", "advance 1", `frames ${FRAMES}`, ""].join("\n"));
    const args = [...display, nativeBinary, "--data-dir", dataDir, "--open-build", `Build ${buildNumber}`,
      "--size", `${SIZE.width}x${SIZE.height}`, "--script", script];
    const child = spawn(args[0], args.slice(1), {stdio: ["ignore", "pipe", "pipe"]});
    let errors = "";
    child.stderr.on("data", (d) => { errors += d; });
    let answered = 0, started = 0;
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (chunk) => {
      for (const _ of chunk.split("\n").filter(Boolean)) {
        ++answered;
        if (answered === 2) started = Date.now();
        if (answered === 3) resolve((Date.now() - started) / FRAMES);
      }
    });
    child.on("error", reject);
    child.on("exit", (code) => { if (answered < 3) reject(new Error("the native window ended: " + code + " " + errors.slice(-300))); });
  });
}

(async () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "tessellon-web-bench-"));
  const {dir, texts} = buildTexts(tmp);
  const server = await serve(path.resolve(pageDir));
  const browser = await launch();
  const web = await pageMeasures(browser, server, texts);
  await browser.close();
  server.close();
  const native = {};
  for (let i = 0; i < BRICKS.length; ++i) native[BRICKS[i]] = await nativeFrameTime(dir, i + 1);
  fs.rmSync(tmp, {recursive: true, force: true});

  const met = (ok) => (ok ? "yes" : "**no**");
  const mb = web.transfer / 1e6;
  const rows = [
    ["W1", "page transfer size, compressed (gzip)", `${mb.toFixed(2)} MB`, "<= 5 MB", met(mb <= 5)],
    ["W2", "navigation to first picture, headless Chromium", `${(web.firstPicture / 1000).toFixed(2)} s`,
      "<= 3 s", met(web.firstPicture <= 3000)],
  ];
  for (const n of BRICKS) {
    const ratio = web.frames[n] / native[n];
    rows.push([n === BRICKS[0] ? "W3" : "W4", `frame time at ${n.toLocaleString("en")} bricks, page / native window ` +
      `(${SIZE.width}x${SIZE.height}, high)`, `${web.frames[n].toFixed(1)} / ${native[n].toFixed(1)} ms = ${ratio.toFixed(2)}x`,
      n === BRICKS.at(-1) ? "<= 2x" : "(measured)", n === BRICKS.at(-1) ? met(ratio <= 2) : "-"]);
  }
  for (const r of rows) console.log(`| ${r.join(" | ")} |`);
})().catch((e) => {
  console.error("bench_web: " + e.message);
  process.exit(1);
});
