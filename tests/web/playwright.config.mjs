import { defineConfig } from '@playwright/test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { resolve } from 'node:path';

const here = fileURLToPath(new URL('.', import.meta.url));
const buildWeb = resolve(here, '../../build-web');
const port = Number(process.env.KALVERO_WEB_PORT || 41730);

export default defineConfig({
  testDir: '.',
  testMatch: '*.test.mjs',
  timeout: 90_000,
  workers: 4,
  reporter: [['list']],
  use: {
    launchOptions: { executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] },
    viewport: { width: 1280, height: 1000 },
  },
  webServer: {
    command: `node serve.mjs ${buildWeb} ${port}`,
    url: `http://127.0.0.1:${port}/kalvero.html`,
    reuseExistingServer: false,
  },
  projects: [
    // Opened from a disk, as a teacher's USB stick would.
    { name: 'file', metadata: { page: pathToFileURL(resolve(buildWeb, 'kalvero.html')).href } },
    // From a static web host; the tests marked @both run here too.
    { name: 'http', grep: /@both/, metadata: { page: `http://127.0.0.1:${port}/kalvero.html` } },
  ],
});
