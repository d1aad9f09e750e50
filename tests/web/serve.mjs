// A static server for the built page and the web site, on 127.0.0.1 at a
// port the system picks: by default a plain static host, no special
// headers. It keeps the path of every request it was asked for.
//
// As a web host serves a site: a folder's address answers with the
// folder's index.html (the root's, by default, with kalvero.html), the
// folder's name without its "/" with a redirect to it, each file with its
// type. setRoot(dir) swaps what it serves, as an upload to the host would;
// setOffline(true) takes the host away (every request's connection is
// dropped, as a network that is not there drops it).
//
// The habits of the hosts that schools have, as options:
//   redirect(path)  a path to answer with a 301 to the path it gives
//                   (index.html to its folder, say), or null
//   iis             what IIS does: paths found whatever their case, and a
//                   404 for a file whose type it does not know, unless
//                   the folder's web.config maps its extension
//   types           the type sent for each extension, over the plain ones
//   headers         headers sent with every answer
//   missing         names of files the host does not have
//   inject          a snippet put into every HTML file before </head>
//   folderPage      a folder's name without its "/" answered with the
//                   folder's index.html itself, not with a redirect
import { createServer } from 'node:http';
import { readFile, readdir, stat } from 'node:fs/promises';
import { join, normalize, extname, dirname, basename } from 'node:path';

const plainTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
// What IIS knows without being told: not the manifest's type.
const iisTypes = { '.html': 'text/html', '.js': 'application/javascript', '.png': 'image/png' };

// The path on disk for a path asked for, each part matched whatever its
// case, or null.
async function caseless(root, path) {
  let at = root;
  for (const part of path.split('/').filter(Boolean)) {
    const names = await readdir(at).catch(() => []);
    const name = names.find((n) => n.toLowerCase() === part.toLowerCase());
    if (!name) return null;
    at = join(at, name);
  }
  return at;
}

// The extensions a web.config in the file's folder maps, as IIS reads them.
async function mappedTypes(dir) {
  const config = await readFile(join(dir, 'web.config'), 'utf8').catch(() => '');
  const types = {};
  for (const [, ext, type] of config.matchAll(/<mimeMap\s+fileExtension="([^"]+)"\s+mimeType="([^"]+)"/g))
    types[ext.toLowerCase()] = type;
  return types;
}

export async function serve(root, { index = null, redirect = null, iis = false, types = {}, headers = {}, missing = [],
                                    inject = null, folderPage = false } = {}) {
  const requests = [];
  let offline = false;
  const server = createServer(async (req, res) => {
    if (offline) return req.socket.destroy();
    const url = new URL(req.url, 'http://x');
    requests.push(url.pathname);
    const answer = (status, extra = {}, body = '') => {
      res.writeHead(status, { ...headers, ...extra });
      res.end(body);
    };
    const moved = redirect && redirect(url.pathname);
    if (moved) return answer(301, { location: moved + url.search });
    let path = normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, '');
    if (path.endsWith('/')) path += index || (path === '/' ? 'kalvero.html' : '');
    const file = iis ? await caseless(root, path) : join(root, path);
    const found = file && await stat(file).catch(() => null);
    if (found && found.isDirectory() && !folderPage) return answer(301, { location: `${url.pathname}/${url.search}` });
    if (found && found.isDirectory()) return serveFile(join(file, index || 'kalvero.html'), '.html');
    if (!found || missing.includes(basename(path))) return answer(404);
    return serveFile(file, extname(path).toLowerCase());

    async function serveFile(file, ext) {
      const known = iis ? { ...iisTypes, ...await mappedTypes(dirname(file)) } : { ...plainTypes, ...types };
      const type = known[ext] || (iis ? null : 'application/octet-stream');
      if (!type) return answer(404);
      let body = await readFile(file);
      if (inject && ext === '.html') body = Buffer.from(body.toString('latin1').replace('</head>', `${inject}</head>`), 'latin1');
      answer(200, { 'content-type': type }, body);
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    port: server.address().port,
    requests,
    setRoot: (dir) => { root = dir; },
    setOffline: (away) => {
      offline = away;
      if (away) server.closeAllConnections();
    },
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  };
}
