#!/usr/bin/env python3
"""A local channel server for trying the installer end to end without the real servers.

It plays the configuration server, the CDN, the city service and the telemetry endpoint
on one port:
  GET  /seminstall/<company>/<tryno>[_<scene>].xml  the channel document, signed at start-up
  HEAD, GET /pkg/<name>                   files of the package folder
  GET  /sem/installer/<name>.png          banner images of the banner folder (--banners)
  GET  /aldconfig/area.dat                the area list (--area)
  POST /ip/cityid                         {"data": "<city id>"} (--city)
  POST /c/                                telemetry: accepted with a "result=1" reply, and
                                          printed decoded when --report-dump names the
                                          kinst-report-dump tool
Anything else (update information, redirect list, city information) answers 404, which
the installer treats as "nothing offered".

The document is signed as the installer expects: the text is cut into 117-byte pieces,
each piece gets PKCS #1 v1.5 block-type-1 padding and the RSA private operation
(openssl rsautl), the 128-byte blocks are joined and Base64-encoded. With --seal-key the
whole-document signature follows the blocks in the same Base64 text (as kinst-sign sign
--seal writes it): a block of zeros, then "KDS1", the signature's length (16 bits,
big-endian), the RSASSA-PKCS1-v1_5 SHA-256 signature of the whole text (openssl dgst
-sha256 -sign), zeros up to a whole block. Each package the document names gets its MD5
(@MD5:name@) and its SHA-256 (@SHA256:name@) filled in.

Usage: local_channel.py --port N --key KEY.pem [--seal-key SEAL.pem] --document XML --packages DIR
                        --company C --tryno T [--banners DIR] [--area FILE] [--city ID]
                        [--report-dump TOOL] [--log FILE]
"""
import argparse
import base64
import hashlib
import http.server
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

PIECE = 117
BLOCK = 128


def sign_document(text: bytes, key: str) -> bytes:
    blocks = []
    with tempfile.TemporaryDirectory() as work:
        piece_path = os.path.join(work, "piece")
        for start in range(0, len(text), PIECE):
            with open(piece_path, "wb") as piece:
                piece.write(text[start:start + PIECE])
            blocks.append(subprocess.run(
                # rsautl, not pkeyutl: pkeyutl refuses raw input longer than a digest
                ["openssl", "rsautl", "-sign", "-inkey", key, "-in", piece_path],
                check=True, capture_output=True).stdout)
    return b"".join(blocks)


def seal_blocks(text: bytes, seal_key: str) -> bytes:
    with tempfile.TemporaryDirectory() as work:
        text_path = os.path.join(work, "text")
        with open(text_path, "wb") as saved:
            saved.write(text)
        signature = subprocess.run(
            ["openssl", "dgst", "-sha256", "-sign", seal_key, text_path],
            check=True, capture_output=True).stdout
    seal = b"KDS1" + struct.pack(">H", len(signature)) + signature
    seal += b"\0" * (-len(seal) % BLOCK)
    return b"\0" * BLOCK + seal


def telemetry_reply(text: bytes) -> bytes:
    # length (16 bits, the whole frame), kind 2, CRC-32 of the text, then the text
    return struct.pack("<HBI", 7 + len(text), 2, zlib.crc32(text)) + text


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--seal-key", default=None)
    parser.add_argument("--document", required=True)
    parser.add_argument("--packages", required=True)
    parser.add_argument("--company", type=int, required=True)
    parser.add_argument("--tryno", type=int, required=True)
    parser.add_argument("--banners", default=None)
    parser.add_argument("--area", default=None)
    parser.add_argument("--city", default=None)
    parser.add_argument("--report-dump", default=None)
    parser.add_argument("--log", default=None)
    args = parser.parse_args()

    host = "127.0.0.1:%d" % args.port
    with open(args.document, "rb") as document:
        text = document.read().decode("utf-8")
    text = text.replace("@HOST@", host)

    def digest(match):
        with open(os.path.join(args.packages, match.group(2)), "rb") as package:
            return hashlib.new(match.group(1).lower(), package.read()).hexdigest().upper()
    text = re.sub(r"@(MD5|SHA256):([^@/\\]+)@", digest, text)
    blocks = sign_document(text.encode("utf-8"), args.key)
    if args.seal_key:
        blocks += seal_blocks(text.encode("utf-8"), args.seal_key)
    signed = base64.b64encode(blocks)
    # "<tryno>.xml", or "<tryno>_<scene>.xml" for a run with a scene
    document_path = re.compile(r"/seminstall/%d/%d(_\d+)?\.xml" % (args.company, args.tryno))
    log = open(args.log, "a", buffering=1) if args.log else sys.stderr
    area = None
    if args.area:
        with open(args.area, "rb") as area_file:
            area = area_file.read()

    def describe_report(body: bytes) -> str:
        """The report's tables, one line each, or its size when it cannot be decoded."""
        if args.report_dump:
            with tempfile.NamedTemporaryFile(suffix=".bin") as saved:
                saved.write(body)
                saved.flush()
                dump = subprocess.run([args.report_dump, "--brief", saved.name],
                                      capture_output=True, text=True)
            if dump.returncode == 0:
                return "".join("telemetry: %s\n" % line for line in dump.stdout.splitlines())
            return "telemetry message of %d bytes: %s\n" % (len(body), dump.stderr.strip())
        return "telemetry message of %d bytes\n" % len(body)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *values):
            log.write("%s\n" % (format % values))

        def answer(self, status, body=b"", send_body=True):
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            if send_body:
                self.wfile.write(body)
            self.close_connection = True

        def served_file(self, prefix, folder):
            """The file the request names under `prefix` in `folder`, or None."""
            path = self.path.split("?", 1)[0]
            if folder is None or not path.startswith(prefix):
                return None
            name = path[len(prefix):]
            if not re.fullmatch(r"[A-Za-z0-9_.-]+", name):
                return None
            try:
                with open(os.path.join(folder, name), "rb") as served:
                    return served.read()
            except OSError:
                return None

        def file_body(self):
            return (self.served_file("/pkg/", args.packages) or
                    self.served_file("/sem/installer/", args.banners))

        def do_HEAD(self):
            body = self.file_body()
            self.answer(200 if body is not None else 404, body or b"", send_body=False)

        def do_GET(self):
            path = self.path.split("?", 1)[0]
            body = self.file_body()
            if document_path.fullmatch(path):
                self.answer(200, signed)
            elif path == "/aldconfig/area.dat" and area is not None:
                self.answer(200, area)
            elif body is not None:
                self.answer(200, body)
            else:
                self.answer(404)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or 0)
            body = self.rfile.read(length) if 0 < length <= 1 << 20 else b""
            path = self.path.split("?", 1)[0]
            if path == "/c/":
                log.write(describe_report(body))
                self.answer(200, telemetry_reply(b"[common]\r\nresult=1\r\n"))
            elif path == "/ip/cityid" and args.city is not None:
                self.answer(200, json.dumps({"data": args.city}).encode("ascii"))
            else:
                self.answer(404)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    log.write("local channel %d/%d on %s\n" % (args.company, args.tryno, host))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
