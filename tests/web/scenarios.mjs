// Browser tests of the web build, one scenario per run: node scenarios.mjs NAME [ARGS].
//   first-start   CCPA consent answered with touches, a swipe starts the run, members join; a
//                 reload keeps the answer
//   autoplay      the bot plays stage 0 fast; its result equals the desktop's headless run
//                 (ARGS: the desktop executable)
//   japanese      ja-JP shows the Japanese consent window with its glyphs drawn
//   screenshot    the running game drawn with real content (ARGS: where to save the PNG)
//   page-errors   each in a fresh page: no WebGL 2 or a failed download shows a readable message;
//                 IndexedDB refused still starts the game and says progress is not kept
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { check, element, openPhonePage, run, swipe, tapElement, waitFor, waitForTappable } from "./browser.mjs";

const kCCPA = "PreloadCanvas/PrivacyPolicyWindowCCPA";
const kJP = "PreloadCanvas/PrivacyPolicyWindowJP";
const kSettingButton = "UICanvas/SettingButton";

const consentWindows = (page) =>
  page.evaluate(() => (window.squadsurge.snapshot() || []).map((e) => e.path).filter((p) => /^PreloadCanvas\/[A-Za-z]*Window[A-Za-z]*$/.test(p)));

// Waits for the page's game to run (frames counting) and returns nothing.
async function gameRunning(page) {
  await waitFor(page, () => window.squadsurge && window.squadsurge.frame() > 30);
}

async function firstStart({ browser, url }) {
  const session = await openPhonePage(browser);
  const { page, errors } = session;
  await page.goto(url);
  await waitForTappable(page, `${kCCPA}/Panel/ConfirmSwitch/Bg`);
  check((await consentWindows(page)).join() === kCCPA, `a first start in en-US shows only the CCPA window, not ${await consentWindows(page)}`);
  await tapElement(session, `${kCCPA}/Panel/ConfirmSwitch/Bg`);
  await tapElement(session, `${kCCPA}/Panel/OKButton`);
  const setting = await waitForTappable(page, kSettingButton);
  check(setting, "the main game did not start after the consent");
  // Wait for the answer to reach IndexedDB before leaving the page.
  await waitFor(page, () => window.squadsurge.storageIdle());

  const canvasSize = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  const [width, height] = canvasSize;
  check(width === Math.round(412 * 2.625) || Math.abs(width - 412 * 2.625) < 2,
        `the canvas is ${width}x${height} pixels, not the phone's device pixels`);
  // Swipe sideways to start the run, then steer left and right through the idle members.
  // The stage loads after the consent window closes, so the first swipes may come before it can
  // start: swipe left and right (starting the run, then steering through the idle members) until
  // one joins the squad, for at most 40 swipes.
  const collected = () => page.evaluate(() => window.squadsurge.stage().membersCollected);
  for (let i = 0; i < 40 && (await collected()) === 0; ++i) {
    const [from, to] = i % 2 === 0 ? [0.55, 0.45] : [0.45, 0.55];
    await swipe(session, [width * from, height * 0.7], [width * to, height * 0.7]);
    await page.waitForTimeout(300);
  }
  check((await collected()) >= 1, "swiping through the stage collected no member");

  await page.reload();
  await waitForTappable(page, kSettingButton);
  await page.waitForTimeout(500);
  check((await consentWindows(page)).length === 0, `a reload asked for consent again: ${await consentWindows(page)}`);
  check(errors.length === 0, `console errors: ${errors.join(" | ")}`);
}

// The desktop's headless run on a screen of the canvas's size, so the bot's swipes scale alike.
function desktopRun(executable, seed, fixedDt, screen) {
  const profile = mkdtempSync(path.join(tmpdir(), "squadsurge-web-"));
  const report = path.join(profile, "report.json");
  try {
    execFileSync(executable, ["--headless", "--autoplay", "--stages", "1", "--seed", String(seed), "--fixed-dt", fixedDt,
                              "--window", `${screen.width}x${screen.height}`, "--persistent", path.join(profile, "data"),
                              "--report", report, "--quiet"],
                 { env: { ...process.env, LC_ALL: "en_US.UTF-8" }, stdio: "inherit" });
    return JSON.parse(readFileSync(report, "utf8"));
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}

async function autoplay({ browser, url }, executable) {
  check(executable, "autoplay needs the desktop executable to compare with");
  const fixedDt = "0.0166667";
  const { page, errors } = await openPhonePage(browser);
  await page.goto(`${url}?autoplay=1&fast=1&seed=7&stages=1&fixeddt=${fixedDt}`);
  await waitFor(page, () => window.squadsurge.finished, undefined, 240000);
  const browserReport = await page.evaluate(() => window.squadsurge.report());
  const [stage] = browserReport.game;
  check(stage && stage.stageId === 0 && stage.goalReached, `the bot did not reach stage 0's goal: ${JSON.stringify(stage)}`);
  check(stage.membersCollected >= 5, `the bot collected ${stage.membersCollected} members, not 5 or more`);
  const screen = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return { width: canvas.width, height: canvas.height };
  });
  const desktop = desktopRun(executable, 7, fixedDt, screen);
  const same = JSON.stringify(browserReport.game) === JSON.stringify(desktop.game);
  check(same, `the browser's stage differs from the desktop's:\n  browser ${JSON.stringify(browserReport.game)}\n  desktop ${JSON.stringify(desktop.game)}`);
  check(errors.length === 0, `console errors: ${errors.join(" | ")}`);
}

// Pixel figures of the canvas as the page shows it (a screenshot, decoded in the page): dark and
// light pixels inside `rect` (drawable pixels; the whole canvas without one) and distinct colours.
async function canvasPixels(page, rect) {
  const png = await page.locator("#canvas").screenshot();
  return page.evaluate(async ([data, area]) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const source = document.getElementById("canvas");
    const scale = image.width / source.width;
    const [x, y, w, h] = (area || [0, 0, source.width, source.height]).map((v) => Math.round(v * scale));
    const copy = document.createElement("canvas");
    copy.width = image.width;
    copy.height = image.height;
    const context = copy.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(Math.max(0, x), Math.max(0, y), Math.max(1, w), Math.max(1, h)).data;
    let dark = 0;
    let light = 0;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) {
      const luminance = 0.3 * pixels[i] + 0.59 * pixels[i + 1] + 0.11 * pixels[i + 2];
      if (luminance < 100) ++dark; else if (luminance > 180) ++light;
      colours.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4));
    }
    return { dark, light, colours: colours.size, png: data };
  }, [png.toString("base64"), rect]);
}

async function japanese({ browser, url }) {
  const { page, errors } = await openPhonePage(browser, "ja-JP");
  await page.goto(url);
  await waitForTappable(page, `${kJP}/Panel/ConfirmSwitch/Bg`);
  await page.waitForTimeout(1000);  // the window's fade-in
  const texts = await page.evaluate((p) => (window.squadsurge.snapshot() || [])
    .filter((e) => e.path.startsWith(p) && e.text && /[\u3040-\u30ff\u4e00-\u9fff]/.test(e.text)), kJP);
  check(texts.length > 0, "the JP window has no Japanese text");
  // Each Japanese text draws glyphs: dark and light pixels inside its rectangle, not one flat colour.
  for (const text of texts.slice(0, 3)) {
    const { dark, light } = await canvasPixels(page, text.rect);
    check(dark > 20 && light > 20, `no glyphs drawn for "${text.text}" at ${text.rect}: ${dark} dark, ${light} light pixels`);
  }
  check(errors.length === 0, `console errors: ${errors.join(" | ")}`);
}

async function screenshot({ browser, url }, file) {
  const { page, errors } = await openPhonePage(browser);
  await page.goto(`${url}?autoplay=1&seed=7&stages=1`);
  await gameRunning(page);
  await waitFor(page, () => window.squadsurge.stage().membersCollected >= 3, undefined, 120000);
  const { colours, png } = await canvasPixels(page);
  if (file) writeFileSync(file, Buffer.from(png, "base64"));
  check(colours > 50, `the screenshot is nearly blank: ${colours} colours`);
  check(errors.length === 0, `console errors: ${errors.join(" | ")}`);
}

// The page's message box: shown, with its text; the loading bar hidden.
const pageMessage = (page) => page.evaluate(() => {
  const shown = (id) => getComputedStyle(document.getElementById(id)).display !== "none";
  return { shown: shown("message"), text: document.getElementById("message").textContent, loading: shown("loading") };
});

// Each case's init script runs in the page before its own scripts.
const noWebGl2 = () => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
  };
};
const openThrows = () => {
  IDBFactory.prototype.open = () => { throw new DOMException("The user denied permission to access the database.", "SecurityError"); };
};
// The request fails later, as a private mode's does.
const openFails = () => {
  IDBFactory.prototype.open = () => {
    const request = {};
    setTimeout(() => {
      request.error = new DOMException("The operation failed for reasons unrelated to the database itself.", "UnknownError");
      request.onerror?.({ target: request, preventDefault() {} });
    }, 0);
    return request;
  };
};

const blockedStarts = [
  { name: "no WebGL 2", init: noWebGl2, message: /needs WebGL 2/ },
  { name: "game.wasm missing", fail: "game.wasm", message: /could not be downloaded \(game\.wasm\)\. Check the connection/ },
  { name: "game.js missing", fail: "game.js", message: /could not be downloaded \(game\.js\)\. Check the connection/ },
  { name: "game.data missing", fail: "game.data", message: /could not be downloaded \(game\.data\)\. Check the connection/ },
];
const storageDenied = [
  { name: "indexedDB.open throws", init: openThrows },
  { name: "indexedDB.open fails", init: openFails },
];

async function pageErrors({ browser, url }) {
  for (const { name, init, fail, message } of blockedStarts) {
    const { context, page } = await openPhonePage(browser);
    if (init) await page.addInitScript(init);
    if (fail) await page.route(`**/${fail}`, (route) => route.fulfill({ status: 404, body: "not found" }));
    await page.goto(url);
    await waitFor(page, () => getComputedStyle(document.getElementById("message")).display !== "none", undefined, 30000)
      .catch(() => {});
    const shown = await pageMessage(page);
    check(shown.shown && message.test(shown.text), `${name}: the page shows no message like ${message}: ${JSON.stringify(shown)}`);
    check(!shown.loading, `${name}: the loading bar stays under the message`);
    await page.waitForTimeout(500);
    const frames = await page.evaluate(() => (window.squadsurge ? window.squadsurge.frame() : 0));
    check(frames === 0, `${name}: the game ran ${frames} frames`);
    await context.close();
  }
  for (const { name, init } of storageDenied) {
    const session = await openPhonePage(browser);
    const { context, page, errors } = session;
    await page.addInitScript(init);
    await page.goto(url);
    await waitForTappable(page, `${kCCPA}/Panel/ConfirmSwitch/Bg`);
    const notice = await page.evaluate(() => {
      const box = document.getElementById("notice");
      return getComputedStyle(box).display !== "none" ? box.textContent : "";
    });
    check(/does not let the game save.*progress lasts until the page closes/.test(notice), `${name}: no notice that progress is not kept: "${notice}"`);
    // Answering writes the consent, whose save to IndexedDB fails: the game goes on.
    await tapElement(session, `${kCCPA}/Panel/ConfirmSwitch/Bg`);
    await tapElement(session, `${kCCPA}/Panel/OKButton`);
    await waitForTappable(page, kSettingButton);
    check((await pageMessage(page)).shown === false, `${name}: the page shows an error: ${(await pageMessage(page)).text}`);
    check(errors.length === 0, `${name}: console errors: ${errors.join(" | ")}`);
    await context.close();
  }
}

const scenarios = { "first-start": firstStart, autoplay, japanese, screenshot, "page-errors": pageErrors };
const [name, ...args] = process.argv.slice(2);
if (!scenarios[name]) {
  console.error(`usage: node scenarios.mjs ${Object.keys(scenarios).join("|")} [ARGS]`);
  process.exit(2);
}
await run((context) => scenarios[name](context, ...args));
