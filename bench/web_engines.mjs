// Processor use of the whole browser while the page waits for the user, in
// each engine the tests drive (Chromium, Firefox ESR, WebKitGTK's
// MiniBrowser on its own Xvfb), beside a blank page in the same engine and
// the same run: in the main loop and in the value dialog, its caret
// blinking. Each measurement has a browser of its own.
//
// Usage: node bench/web_engines.mjs [build-web/kalvero.html] (KALVERO_FIGURES_SECONDS
// per measurement, default 6; KALVERO_FIGURES_RUNS, default 3, the median kept)
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { launchEngine, Engines } from '../tests/web/engines.mjs';
import { descendants, ticksBetween } from '../tests/web/descendants.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const pageUrl = pathToFileURL(resolve(process.argv[2] || resolve(here, '../build-web/kalvero.html'))).href;
const dir = mkdtempSync(join(tmpdir(), 'kalvero-blank-'));
writeFileSync(join(dir, 'blank.html'), '<!doctype html><html lang="ru"><title>blank</title></html>');
const blankUrl = pathToFileURL(join(dir, 'blank.html')).href;
const seconds = Number(process.env.KALVERO_FIGURES_SECONDS || 6);
const runs = Number(process.env.KALVERO_FIGURES_RUNS || 3);
const ticksPerSecond = 100;  // the kernel's USER_HZ
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const places = {
  'blank page': null,
  'main loop': [],
  'value dialog': ['Enter'],
};

async function measure(engine, keys) {
  const browser = await launchEngine(engine);
  try {
    const tab = await browser.newTab();
    if (keys === null) {
      await tab.goto(blankUrl);
    } else {
      await tab.goto(pageUrl);
      for (let i = 0; i < 100 && !(await tab.evaluate(() => typeof KV === 'object' && KV.frames > 0)); ++i) await sleep(100);
      await sleep(300);
      await tab.press(' ');
      for (let i = 0; i < 100 && !(await tab.evaluate(() => document.getElementById('hints').textContent.startsWith('F10'))); ++i)
        await sleep(100);
      for (const k of keys) await tab.press(k);
    }
    // The start's work, the audio context's rest and the compilers' later
    // tiers come first.
    await sleep(3000);
    const before = descendants();
    await sleep(seconds * 1000);
    return ticksBetween(before, descendants()) / ticksPerSecond / seconds * 100;
  } finally {
    await browser.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const figures = {};
for (let r = 0; r < runs; ++r)
  for (const engine of Engines)
    for (const [place, keys] of Object.entries(places)) {
      const key = `${engine}\t${place}`;
      (figures[key] ||= []).push(await measure(engine, keys));
    }
console.log(`the whole browser's processor use while waiting, % of one core (median of ${runs} runs of ${seconds} s)`);
console.log(`${'engine'.padEnd(10)} ${Object.keys(places).map((p) => p.padStart(13)).join(' ')}`);
for (const engine of Engines)
  console.log(`${engine.padEnd(10)} ${Object.keys(places).map((p) => `${median(figures[`${engine}\t${p}`]).toFixed(2)}%`.padStart(13)).join(' ')}`);
