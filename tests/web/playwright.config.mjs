import { defineConfig } from '@playwright/test';

// Each engine from a disk, as a teacher's USB stick would open the page,
// and from a static web host (the tests marked @both). Chromium runs every
// test; Firefox and WebKitGTK the flows every engine must carry, the
// validators' verdict on each state of the page, and the web site.
const everyEngine = ['flows.test.mjs', 'described.test.mjs', 'validators.test.mjs', 'site.test.mjs', 'hosts.test.mjs', 'frames.test.mjs', 'saving.test.mjs'];
const engines = [
  { engine: 'chromium', testMatch: '*.test.mjs' },
  { engine: 'firefox', testMatch: everyEngine },
  { engine: 'webkit', testMatch: everyEngine },
];

export default defineConfig({
  testDir: '.',
  timeout: 90_000,
  // A wait for what the page shows ends when it shows it; its bound is for
  // a page that never will, and is long enough for a machine running other
  // suites beside this one (five seconds was not, at a load of 110).
  expect: { timeout: 30_000 },
  workers: Number(process.env.KALVERO_WEB_WORKERS || 6),
  reporter: [['list']],
  globalSetup: './global-setup.mjs',
  use: {
    launchOptions: { executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] },
    viewport: { width: 1280, height: 1000 },
  },
  projects: engines.flatMap(({ engine, testMatch }) => [
    { name: engine, testMatch, metadata: { engine, origin: 'file' } },
    { name: `${engine}-http`, testMatch, grep: /@both/, metadata: { engine, origin: 'http' } },
  ]),
});
