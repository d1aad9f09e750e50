// One static server for the whole run; its address reaches the workers
// through the environment.
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';
import { serve } from './serve.mjs';

export default async function globalSetup() {
  const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../../build-web');
  const server = await serve(root);
  process.env.KALVERO_WEB_ORIGIN = server.origin;
  return () => server.close();
}
