// Prints the browser build's figures (a benchmark, not a test: nothing here fails on a number).
//   download size of everything the page loads, gzip-compressed (goal: at most 8 MiB)
//   navigation to the first drawn frame (goal: 3 s) and to the consent window taking taps (4 s)
//   main-game frame time p50/p99 at the phone viewport (software WebGL in headless Chromium)
//   fast-mode bot speed in simulated seconds per wall second (goal: at least 50x)
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { launch, loadPlaywright, openPhonePage, pageDir, startServer, waitFor } from "./browser.mjs";

const kConsentSwitch = "PreloadCanvas/PrivacyPolicyWindowCCPA/Panel/ConfirmSwitch/Bg";
const mib = (bytes) => (bytes / 1048576).toFixed(2) + " MiB";

function downloadSize() {
  let raw = 0;
  let gzip = 0;
  const rows = [];
  for (const name of readdirSync(pageDir).filter((n) => /^(index\.html|game\.(js|wasm|data|worker\.js))$/.test(n)).sort()) {
    const bytes = readFileSync(path.join(pageDir, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    rows.push(`  ${name.padEnd(16)} ${mib(bytes.length).padStart(10)} ${mib(packed).padStart(10)} gzip`);
  }
  console.log(rows.join("\n"));
  console.log(`download: ${mib(raw)}, ${mib(gzip)} gzip (goal: at most 8 MiB gzip)`);
}

async function startTimes(browser, url, runs) {
  const first = [];
  const consent = [];
  for (let i = 0; i < runs; ++i) {
    const { context, page } = await openPhonePage(browser);
    await page.goto(url);
    await waitFor(page, () => window.squadsurge && window.squadsurge.firstFrameMs > 0);
    await waitFor(page, (p) => (window.squadsurge.snapshot() || []).some((e) => e.path === p && e.interactable !== false), kConsentSwitch);
    first.push(await page.evaluate(() => window.squadsurge.firstFrameMs));
    consent.push(await page.evaluate(() => performance.now()));
    await context.close();
  }
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  console.log(`first frame: ${(median(first) / 1000).toFixed(2)} s (median of ${runs}; goal: 3 s)`);
  console.log(`consent window taking taps: ${(median(consent) / 1000).toFixed(2)} s (goal: 4 s; the snapshot is polled every 100 ms)`);
}

async function frameTimes(browser, url) {
  const { context, page } = await openPhonePage(browser);
  await page.goto(`${url}?autoplay=1&seed=7&stages=1`);
  await waitFor(page, () => (window.squadsurge.stage() || {}).membersCollected >= 1, undefined, 120000);
  const deltas = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const step = (now) => {
      times.push(now);
      if (times.length < 301) requestAnimationFrame(step);
      else resolve(times.slice(1).map((t, i) => t - times[i]));
    };
    requestAnimationFrame(step);
  }));
  deltas.sort((a, b) => a - b);
  const at = (q) => deltas[Math.min(deltas.length - 1, Math.floor(q * deltas.length))].toFixed(1);
  console.log(`main game frame time: p50 ${at(0.5)} ms, p99 ${at(0.99)} ms over ${deltas.length} animation frames`);
  await context.close();
}

async function fastSpeed(browser, url) {
  const { context, page } = await openPhonePage(browser);
  await page.goto(`${url}?autoplay=1&fast=1&seed=7&stages=1&fixeddt=0.0166667`);
  // Timed inside the page, from the end of the game's set-up to the end of the run (as the headless
  // runner times it): a fast run can end within its first animation frames, before a poll sees it.
  await waitFor(page, () => window.squadsurge && window.squadsurge.finished, undefined, 600000);
  const wall = await page.evaluate(() => (window.squadsurge.finishedMs - window.squadsurge.loopStartedMs) / 1000);
  const report = await page.evaluate(() => window.squadsurge.report());
  console.log(`fast-mode bot: ${report.simulatedSeconds.toFixed(1)} s simulated in ${wall.toFixed(2)} s, ` +
              `${(report.simulatedSeconds / wall).toFixed(0)}x real time (goal: at least 50x)`);
  await context.close();
}

const playwright = await loadPlaywright();
downloadSize();
const server = await startServer();
const browser = await launch(playwright);
try {
  await startTimes(browser, server.url, 3);
  await frameTimes(browser, server.url);
  await fastSpeed(browser, server.url);
} finally {
  await browser.close();
  server.stop();
}
