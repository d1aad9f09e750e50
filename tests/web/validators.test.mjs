// The page as validators that nobody here wrote judge it: the Nu HTML
// Checker finds no error in its markup, nor in the web site's index.html
// (scripts/site.sh), and axe-core, its best-practice rules included, no
// violation in any state a user meets, in each engine.
import { test, expect } from './fixtures.mjs';
import { clickOn } from './engines.mjs';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage, pageUrl, pagePath, toMainScreen, hints } from './kalvero.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const require = createRequire(import.meta.url);
const vnuJar = require('vnu-jar');
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// The checker's errors in each file, one line each, file:line: message.
function markupErrors(files) {
  const run = spawnSync('java', ['-jar', vnuJar, '--errors-only', '--format', 'json', '--stdout', ...files],
                        { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (run.error) throw run.error;
  let report;
  try {
    report = JSON.parse(run.stdout);
  } catch {
    throw new Error(`the checker gave no report (exit ${run.status}): ${run.stderr}`);
  }
  return report.messages.map((m) => `${m.url.replace(/^.*\//, '')}:${m.lastLine}: ${m.message}`);
}

test('the Nu HTML Checker finds no error in the page, nor in the site made from it', async ({}, testInfo) => {
  test.skip(testInfo.project.metadata.engine !== 'chromium', 'it reads files, whatever the engine');
  const site = mkdtempSync(join(tmpdir(), 'kalvero-site-'));
  try {
    execFileSync('bash', [resolve(here, '../../scripts/site.sh'), dirname(pagePath), site],
                 { stdio: ['ignore', 'ignore', 'inherit'] });
    expect(markupErrors([pagePath, join(site, 'index.html')])).toEqual([]);
  } finally {
    rmSync(site, { recursive: true, force: true });
  }
});

// axe-core's verdict on the page as it stands: each violation with the
// elements it found, and the rules that ran and passed.
async function axeVerdict(tab) {
  await tab.evaluate((source) => { if (!window.axe) (0, eval)(source); }, axeSource);
  return tab.evaluate(async () => {
    const r = await window.axe.run(document);
    return {
      violations: r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
      passed: r.passes.map((p) => p.id),
    };
  });
}

const shown = (tab, id) => tab.evaluate((id) => {
  const e = document.getElementById(id);
  return !e.hidden && e.getBoundingClientRect().width > 0;
}, id);

// Each state from a fresh page, and what shows that it has been reached.
const States = [
  { state: 'the opening screen', async reach(tab) {
    await openPage(tab);
    // The hint region says what the screen says.
    await expect.poll(() => hints(tab)).toBe('dalvenor\npresents');
  } },
  { state: 'the main screen', reach: toMainScreen },
  { state: 'the menu', async reach(tab) {
    await toMainScreen(tab);
    await tab.press('F10');
    await expect.poll(() => hints(tab)).toContain('выход из меню');
  } },
  { state: 'the value dialog', async reach(tab) {
    await toMainScreen(tab);
    await tab.press('Enter');
    await expect.poll(() => hints(tab)).toContain('Введите величину заряда');
  } },
  { state: 'build mode with a line traced, the description shown beside the screen', async reach(tab) {
    await toMainScreen(tab);
    await tab.evaluate(() => document.getElementById('describe').click());
    await tab.press('F10');
    await tab.press('Enter');
    await tab.press('Enter');
    await expect.poll(() => tab.evaluate(() => document.getElementById('described-lines').children.length)).toBe(1);
  } },
  { state: 'the link box', async reach(tab) {
    await toMainScreen(tab);
    // A browser that will not let the page write to the clipboard.
    await tab.evaluate(() => {
      Object.defineProperty(navigator, 'clipboard', {
        configurable: true, value: { writeText: () => Promise.reject(new Error('refused')) } });
    });
    await clickOn(tab, 'copy-link');
    await expect.poll(() => shown(tab, 'link-box')).toBe(true);
  } },
  { state: 'the notice of a refused link', async reach(tab) {
    await tab.goto(`${pageUrl()}#charges=1,1,1`);
    await expect.poll(() => shown(tab, 'layout-notice')).toBe(true);
    await expect.poll(() => hints(tab)).toBe('dalvenor\npresents');
  } },
  { state: 'the picture\'s view of an iPad\'s home-screen app', async reach(tab) {
    await toMainScreen(tab);
    await tab.evaluate(() => {
      Object.defineProperty(navigator, 'standalone', { configurable: true, value: true });
      navigator.canShare = undefined;
    });
    await clickOn(tab, 'save-picture');
    await expect.poll(() => shown(tab, 'picture-view')).toBe(true);
  } },
  { state: 'the failure message', async reach(tab) {
    await toMainScreen(tab);
    await tab.evaluate(() => setTimeout(() => abort('forced by the test')));
    await expect.poll(() => shown(tab, 'failure')).toBe(true);
  } },
];

for (const { state, reach } of States) {
  test(`axe-core finds no violation on ${state}`, async ({ tab }) => {
    await reach(tab);
    const verdict = await axeVerdict(tab);
    expect(verdict.violations).toEqual([]);
    // The page-wide rules ran: landmarks, the one main, the heading.
    expect(verdict.passed).toEqual(expect.arrayContaining(['region', 'landmark-one-main', 'page-has-heading-one']));
  });
}
