// The flows' fixtures: the project's engine, launched once a worker, and a
// fresh tab of it for each test.
import { test as base } from '@playwright/test';
import { launchEngine } from './engines.mjs';

export { expect } from '@playwright/test';

export const test = base.extend({
  engine: [async ({}, use, workerInfo) => {
    const engine = await launchEngine(workerInfo.project.metadata.engine);
    await use(engine);
    await engine.close();
  }, { scope: 'worker', timeout: 60_000 }],
  tab: async ({ engine }, use) => {
    const tab = await engine.newTab();
    await use(tab);
    await tab.close();
  },
});
