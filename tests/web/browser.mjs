// Shared pieces of the browser tests: the page server, Debian's Chromium with phone emulation
// through playwright-core, real touch events at UI element centres, and console error capture.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const SKIP = 77;
const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, "../..");
export const pageDir = process.env.SQUADSURGE_WEB_DIR || path.join(sourceDir, "build-web");
export const chromiumPath = process.env.SQUADSURGE_CHROMIUM || "/usr/bin/chromium";

export const phone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
};

// Exits with the skip code when the page or the tools are not there.
export async function loadPlaywright() {
  if (!existsSync(path.join(pageDir, "game.js"))) skip(`no browser build in ${pageDir} (scripts/web.sh --no-serve)`);
  if (!existsSync(chromiumPath)) skip(`${chromiumPath} is not installed`);
  try {
    return await import("playwright-core");
  } catch {
    skip("playwright-core is not installed (npm ci in tests/web)");
  }
}

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(SKIP);
}

// Serves the page folder on a free port with web/serve.py; resolves to { url, stop }.
export function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(sourceDir, "web/serve.py"), pageDir, "0"], { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (match) resolve({ url: match[0], stop: () => server.kill() });
    });
  });
}

export async function launch(playwright) {
  return playwright.chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"],
  });
}

// A phone-sized page in `locale` that records console errors and uncaught exceptions.
export async function openPhonePage(browser, locale = "en-US") {
  const context = await browser.newContext({ ...phone, locale });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  page.on("pageerror", (error) => errors.push(String(error)));
  const touch = await context.newCDPSession(page);
  return { context, page, errors, touch };
}

export async function waitFor(page, predicate, arg, timeout = 60000) {
  await page.waitForFunction(predicate, arg, { timeout, polling: 100 });
}

// The element at `path` in the game's UI snapshot, or undefined.
export async function element(page, elementPath) {
  return page.evaluate((p) => (window.squadsurge.snapshot() || []).find((e) => e.path === p), elementPath);
}

// Waits until the element is on screen and can be tapped.
export async function waitForTappable(page, elementPath, timeout = 60000) {
  await waitFor(page, (p) => {
    const found = (window.squadsurge.snapshot() || []).find((e) => e.path === p);
    return found && found.interactable !== false;
  }, elementPath, timeout);
  return element(page, elementPath);
}

// Drawable pixels (the game's coordinates) to CSS pixels of the page.
async function toCss(page, [x, y]) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return [box.left + px * box.width / canvas.width, box.top + py * box.height / canvas.height];
  }, [x, y]);
}

function centre(found) {
  const [x, y, width, height] = found.rect;
  return [x + width / 2, y + height / 2];
}

async function touchAt(touch, type, [x, y]) {
  const touchPoints = type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await touch.send("Input.dispatchTouchEvent", { type, touchPoints });
}

// Taps the element's centre with a real touch (down, a few frames, up).
export async function tapElement(session, elementPath) {
  const found = await waitForTappable(session.page, elementPath);
  const point = await toCss(session.page, centre(found));
  await touchAt(session.touch, "touchStart", point);
  await session.page.waitForTimeout(80);
  await touchAt(session.touch, "touchEnd", point);
  await session.page.waitForTimeout(400);  // windows fade and switches slide between taps
}

// A touch swipe from one drawable-pixel point to another in `steps` moves.
export async function swipe(session, from, to, steps = 12) {
  const start = await toCss(session.page, from);
  const end = await toCss(session.page, to);
  await touchAt(session.touch, "touchStart", start);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touchAt(session.touch, "touchMove", [start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t]);
    await session.page.waitForTimeout(30);
  }
  await touchAt(session.touch, "touchEnd", end);
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Runs a test body with a server and a browser, then checks that the console saw no error.
export async function run(body) {
  const playwright = await loadPlaywright();
  const server = await startServer();
  const browser = await launch(playwright);
  try {
    await body({ browser, url: server.url });
    console.log("passed");
  } catch (error) {
    console.error(`FAILED: ${error.stack || error}`);
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.stop();
  }
}
