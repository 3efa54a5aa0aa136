// Starts Debian's headless Chromium with WebGL 2 and serves build/web on a free localhost
// port, for the browser tests and the web bench. WebGL goes through ANGLE onto either
// Chromium's own SwiftShader (gl "swiftshader") or the machine's Mesa through EGL (gl "mesa",
// the same driver the native window draws with: the fair comparison).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");

const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json"};

// Serves `root`; gzip-compresses when asked so transfer sizes are real.
function serve(root) {
  const zlib = require("zlib");
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root)) { res.writeHead(403); return res.end(); }
    if (file.endsWith("/")) file += "index.html";
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); return res.end(); }
      const headers = {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-store"};
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        body = zlib.gzipSync(body, {level: 9});
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    const candidate = path.join(dir, "chromium");
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("chromium not found on PATH (set CHROMIUM)");
}

const GL_FLAGS = {
  swiftshader: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  mesa: ["--use-angle=gl-egl"],
};

// `gl` "auto": Mesa where it gives WebGL 2 (several times faster here, and the native
// window's own driver), else SwiftShader.
async function launch({gl = "auto"} = {}) {
  if (gl === "auto") {
    const browser = await launch({gl: "mesa"});
    const probe = await browser.newPage();
    const renderer = await webglRenderer(probe);
    await probe.close();
    if (renderer !== "no WebGL 2") return browser;
    await browser.close();
    return launch({gl: "swiftshader"});
  }
  if (!GL_FLAGS[gl]) throw new Error("no such WebGL backend: " + gl);
  const args = ["--headless=new", "--use-gl=angle", ...GL_FLAGS[gl],
    "--ignore-gpu-blocklist", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
    "--autoplay-policy=no-user-gesture-required"];
  // Chromium refuses to start as root inside its sandbox; a user's run keeps the sandbox.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(require("os").tmpdir(), "tessellon-chromium-"))});
}

// The renderer WebGL 2 draws with in `page`, as the driver names it.
async function webglRenderer(page) {
  return page.evaluate(() => {
    const gl = document.createElement("canvas").getContext("webgl2");
    if (!gl) return "no WebGL 2";
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
  });
}

module.exports = {serve, launch, webglRenderer, GL_BACKENDS: Object.keys(GL_FLAGS)};
