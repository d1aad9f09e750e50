// A plain static server for the built page, on 127.0.0.1 at a port the
// system picks: no special headers, as any static web host would serve
// it. It keeps the path of every request it was asked for.
//
// As a web host serves a site: a folder's address answers with the
// folder's index.html (the root's, by default, with kalvero.html), each
// file with its type. setRoot(dir) swaps what it serves, as an upload to
// the host would.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, normalize, extname } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

export async function serve(root, { index = null } = {}) {
  const requests = [];
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://x');
    requests.push(url.pathname);
    let path = normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, '');
    if (path.endsWith('/')) path += index || (path === '/' ? 'kalvero.html' : '');
    try {
      const body = await readFile(join(root, path));
      res.writeHead(200, { 'content-type': types[extname(path)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requests,
    setRoot: (dir) => { root = dir; },
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  };
}
