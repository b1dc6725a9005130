// A static server for the built site, on 127.0.0.1 only. Used by scripts/serve-web and by the
// browser tests. Serves files under the site folder and nothing else.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ogg': 'audio/ogg',
  '.wav': 'audio/wav', '.ttf': 'font/ttf',
};

// A conditional request is answered 304 when its ETag matches, or, without one, when the file
// is not newer than the date it gives (whole seconds, as the header has them).
function notModified(request, etag, mtime) {
  const match = request.headers['if-none-match'];
  if (match) return match.split(',').some((tag) => tag.trim().replace(/^W\//, '') === etag);
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(mtime.getTime() / 1000) * 1000 <= since;
}

// `onSent(path, bytes)` is told of every file answered, with the bytes of its body (0 for a
// 304): the tests count a page load's requests and bytes.
export function startServer(siteDir, port = 0, { onSent = () => {} } = {}) {
  const root = resolve(siteDir);
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error('outside');
      let info = await stat(file);
      if (info.isDirectory()) {
        file = join(file, 'index.html');
        info = await stat(file);
      }
      // Validators let the browser and the worker ask "has it changed?" and get a 304 back
      // instead of the whole file again.
      const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'ETag': etag,
        'Last-Modified': info.mtime.toUTCString(),
      };
      if (notModified(request, etag, info.mtime)) {
        response.writeHead(304, headers);
        response.end();
        onSent(path, 0);
        return;
      }
      const body = await readFile(file);
      response.writeHead(200, { ...headers, 'Content-Length': body.length });
      response.end(request.method === 'HEAD' ? undefined : body);
      onSent(path, body.length);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  return new Promise((done) => {
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const site = process.argv[2] || 'build-web/site';
  const port = Number(process.argv[3] || 8080);
  const server = await startServer(site, port);
  const { port: actual } = server.address();
  console.log(`Flickbeat is served at http://127.0.0.1:${actual}/ (from ${site})`);
  console.log('On this computer, open that address. Motion sensors need a secure context:');
  console.log('localhost counts, a phone on the network does not. To play on a phone, copy the');
  console.log(`folder ${site} to any https host (a static site host will do) and open it there.`);
}
