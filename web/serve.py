#!/usr/bin/env python3
"""Serves the site as a static host does: each file as it is, or its
pre-compressed copy (NAME.br, NAME.gz, written by the build) when the browser
accepts that encoding.

    serve.py SITE_DIR [--port N] [--bind ADDRESS]
"""
import argparse
import functools
import http.server
import os
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json'}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepted = [e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')]
        for encoding, suffix in (('br', '.br'), ('gzip', '.gz')):
            if encoding in accepted and os.path.isfile(path + suffix) and os.path.isfile(path):
                try:
                    f = open(path + suffix, 'rb')
                except OSError:
                    break
                st = os.fstat(f.fileno())
                tag = f'"{encoding}-{st.st_size:x}-{st.st_mtime_ns:x}"'
                if tag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
                    f.close()
                    self.send_response(304)
                    self.send_header('ETag', tag)
                    self.send_header('Vary', 'Accept-Encoding')
                    self.end_headers()
                    return None
                self.send_response(200)
                self.send_header('ETag', tag)
                self.send_header('Content-Type', self.guess_type(path))
                self.send_header('Content-Encoding', encoding)
                self.send_header('Content-Length', str(st.st_size))
                self.send_header('Vary', 'Accept-Encoding')
                self.send_header('Cache-Control', 'no-cache')
                self.end_headers()
                return f
        return super().send_head()

    def end_headers(self):
        if not self._headers_buffer or b'Cache-Control' not in b''.join(self._headers_buffer):
            self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description='Serves the VOLIREX page.')
    parser.add_argument('site')
    parser.add_argument('--port', type=int, default=8040)
    parser.add_argument('--bind', default='127.0.0.1')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, 'index.html')):
        print(f'serve.py: {args.site}: no page there (build it with scripts/web --build)', file=sys.stderr)
        return 3
    handler = functools.partial(SiteHandler, directory=args.site)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        print(f'VOLIREX: http://{args.bind}:{args.port}/ (Ctrl+C to stop)', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
