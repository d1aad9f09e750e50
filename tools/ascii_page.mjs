// node tools/ascii_page.mjs page.html
// Writes every character of the page outside ASCII as an escape of the
// place it stands in, so that the page reads the same whatever character
// set a web host's header says it is in (a header's charset wins over the
// page's own <meta charset>): in a script, JavaScript's \uXXXX (a pair of
// them beyond the first plane); in a style sheet, CSS's six-digit \XXXXXX;
// anywhere else, markup, attributes and comments, a character reference.
// The page in the sources stays written in its own letters.
import { readFileSync, writeFileSync } from 'node:fs';

const [file] = process.argv.slice(2);
const page = readFileSync(file, 'utf8');
const hex = (n, width) => n.toString(16).toUpperCase().padStart(width, '0');
const inScript = (text) => text.replace(/[^\x00-\x7f]/g, (c) => `\\u${hex(c.charCodeAt(0), 4)}`);
const inStyle = (text) => text.replace(/[^\x00-\x7f]/gu, (c) => `\\${hex(c.codePointAt(0), 6)}`);
const inMarkup = (text) => text.replace(/[^\x00-\x7f]/gu, (c) => `&#x${hex(c.codePointAt(0), 1)};`);

let out = '';
const raw = /(<script\b[^>]*>)([\s\S]*?)(<\/script>)|(<style\b[^>]*>)([\s\S]*?)(<\/style>)/gi;
let at = 0;
for (const m of page.matchAll(raw)) {
  out += inMarkup(page.slice(at, m.index));
  out += m[1] ? m[1] + inScript(m[2]) + m[3] : m[4] + inStyle(m[5]) + m[6];
  at = m.index + m[0].length;
}
out += inMarkup(page.slice(at));
if (/[^\x00-\x7f]/.test(out)) {
  console.error(`${file}: a character outside ASCII is left`);
  process.exit(1);
}
writeFileSync(file, out);
