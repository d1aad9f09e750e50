// node tools/wasm_features.mjs program.js [wasm-opt]
// Fails unless the WebAssembly module written into a single-file program
// uses only what every browser engine has had since 2021: the first
// version's instructions, sign extension, mutable globals, non-trapping
// float-to-int conversions and bulk memory (no vectors, no threads, no
// exceptions). The check is binaryen's own validator with just those on.
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [program, wasmOpt = 'wasm-opt'] = process.argv.slice(2);
const inlined = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(readFileSync(program, 'utf8'));
if (!inlined) {
  console.error(`${program}: no inlined WebAssembly module`);
  process.exit(1);
}
const dir = mkdtempSync(join(tmpdir(), 'kalvero-wasm-'));
try {
  const module = join(dir, 'module.wasm');
  writeFileSync(module, Buffer.from(inlined[1], 'base64'));
  execFileSync(wasmOpt, [module, '--mvp-features', '--enable-sign-ext', '--enable-mutable-globals',
                         '--enable-nontrapping-float-to-int', '--enable-bulk-memory', '-o', join(dir, 'checked.wasm')],
               { stdio: ['ignore', 'ignore', 'pipe'] });
} catch (e) {
  console.error(`${program}: the module needs a feature that browsers before 2021 lack:\n` +
                String(e.stderr || e.message).split('\n').slice(0, 6).join('\n'));
  process.exit(1);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
