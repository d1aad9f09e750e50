// Where the page cannot start, or the program stops: a clear word in place
// of the screen. And an engine without WebAssembly's vector instructions
// runs the page with the same pixels.
import { test, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openPage, toMainScreen, playAndCompare, pagePath } from './kalvero.mjs';

async function failure(page) {
  await expect(page.locator('#failure')).toBeVisible();
  await expect(page.locator('#screen')).toBeHidden();
  return page.evaluate(() => {
    const box = document.getElementById('failure');
    const text = (s) => box.querySelector(s).textContent;
    return { kind: document.body.dataset.failed, what: text('.what'), whatEn: text('.what-en'), reason: text('.reason') };
  });
}

test('without WebAssembly the page says that it cannot start here, in Russian and English, and why', async ({ page }) => {
  await page.addInitScript(() => { delete window.WebAssembly; });
  await openPage(page);
  expect(await failure(page)).toEqual({
    kind: 'start',
    what: 'Программа не может запуститься в этом браузере.',
    whatEn: 'The program cannot start in this browser.',
    reason: 'WebAssembly is not available in this browser',
  });
  await expect(page.locator('#failure .try')).toHaveText('Откройте эту страницу в другом или более новом браузере.');
  await expect(page.locator('#failure .try-en')).toHaveText('Open this page in another or a newer browser.');
});

test('where the engine refuses every module the page says that it cannot start, with the engine\'s reason', async ({ page }) => {
  await page.addInitScript(() => {
    const refuse = () => Promise.reject(new WebAssembly.CompileError('refused by this engine'));
    WebAssembly.instantiate = refuse;
    WebAssembly.compile = refuse;
    WebAssembly.instantiateStreaming = refuse;
    WebAssembly.Module = function() { throw new WebAssembly.CompileError('refused by this engine'); };
  });
  await openPage(page);
  const shown = await failure(page);
  expect(shown.kind).toBe('start');
  expect(shown.reason).toContain('CompileError: refused by this engine');
});

test('with scripts off the page says that it needs JavaScript, in Russian and English', async ({ browser }) => {
  const context = await browser.newContext({ javaScriptEnabled: false });
  const page = await context.newPage();
  await openPage(page);
  const box = page.locator('#no-scripts');
  await expect(box).toBeVisible();
  await expect(box.locator('.what')).toHaveText('Программе нужен JavaScript, а в этом браузере он выключен.');
  await expect(box.locator('.what-en')).toHaveText('The program needs JavaScript, which is turned off in this browser.');
  await expect(page.locator('#screen')).toBeHidden();
  // Nor the word for a host's policy that refuses the scripts; and the
  // markup's save button, were it seen, is one that cannot be pressed yet.
  await expect(page.locator('#refused')).toBeHidden();
  expect(await page.locator('#save-picture').evaluate((b) => [b.disabled, b.getAttribute('aria-label')]))
    .toEqual([true, 'Сохранить рисунок нельзя: экран ещё не показан']);
  await context.close();
});

test('an abort while the program runs puts the word that it stopped in place of the screen', async ({ page }) => {
  await toMainScreen(page);
  // The runtime's own abort, as an allocation that fails would call it.
  await page.evaluate(() => setTimeout(() => abort('forced by the test')));
  const shown = await failure(page);
  expect(shown).toEqual({
    kind: 'stopped',
    what: 'Программа остановилась из-за ошибки.',
    whatEn: 'The program stopped because of an error.',
    reason: 'Aborted(forced by the test)',
  });
});

// An engine without vector instructions: it refuses every module that uses
// them, and says so when asked. Which modules use none is binaryen's word
// (its validator with only the older features on), taken here in Node; the
// page is refused any other module.
function fnv1a(bytes) {
  let h = 0x811c9dc5;
  for (const b of bytes) h = Math.imul(h ^ b, 0x01000193) >>> 0;
  return `${bytes.length}:${h}`;
}

function modulesWithoutVectors() {
  const html = readFileSync(pagePath, 'utf8');
  const dir = mkdtempSync(join(tmpdir(), 'kalvero-simd-'));
  const plain = [];
  try {
    for (const [, b64] of html.matchAll(/data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/g)) {
      const bytes = Buffer.from(b64, 'base64');
      writeFileSync(join(dir, 'm.wasm'), bytes);
      try {
        execFileSync('wasm-opt', [join(dir, 'm.wasm'), '--mvp-features', '--enable-sign-ext', '--enable-mutable-globals',
                                  '--enable-nontrapping-float-to-int', '--enable-bulk-memory', '-o', join(dir, 'out.wasm')],
                     { stdio: 'ignore' });
        plain.push(fnv1a(bytes));
      } catch {}
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  return plain;
}

test('an engine without WebAssembly SIMD runs the page: the demonstration\'s lines are pixel-exact', async ({ page }) => {
  await page.addInitScript(({ plain, hashSource }) => {
    const hash = new Function(`return ${hashSource}`)();
    const allowed = new Set(plain);
    const W = WebAssembly;
    const bytesOf = (source) => new Uint8Array(ArrayBuffer.isView(source) ? source.buffer.slice(source.byteOffset, source.byteOffset + source.byteLength) : source);
    const usesSimd = (source) => !allowed.has(hash(bytesOf(source)));
    const refusal = () => new W.CompileError('WebAssembly.Module(): invalid value type 0x7b (SIMD is not supported)');
    const { validate, compile, instantiate, Module } = W;
    window.kvRefused = 0;
    W.validate = (source) => !usesSimd(source) && validate(source);
    W.compile = (source) => (usesSimd(source) ? (++window.kvRefused, Promise.reject(refusal())) : compile(source));
    W.instantiate = (source, imports) => {
      if (source instanceof Module) return instantiate(source, imports);
      return usesSimd(source) ? (++window.kvRefused, Promise.reject(refusal())) : instantiate(source, imports);
    };
    W.instantiateStreaming = undefined;
    W.compileStreaming = undefined;
    W.Module = function(source) {
      if (usesSimd(source)) { ++window.kvRefused; throw refusal(); }
      return new Module(source);
    };
    W.Module.prototype = Module.prototype;
  }, { plain: modulesWithoutVectors(), hashSource: fnv1a.toString() });
  await toMainScreen(page);
  // The engine as the page sees it has no SIMD: a module with one vector
  // instruction does not validate.
  const simdProbe = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11];
  expect(await page.evaluate((probe) => WebAssembly.validate(new Uint8Array(probe)), simdProbe)).toBe(false);
  await playAndCompare(page, [['press', 'F10'], ['press', 'ArrowRight'], ['press', 'ArrowRight'], ['press', 'ArrowRight'],
                              ['press', 'Enter'], ['press', 'Space']], { timeout: 60_000 });
  expect(await page.evaluate(() => window.kvRefused)).toBe(0);
});
