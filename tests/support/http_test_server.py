#!/usr/bin/env python3
"""A loopback HTTP server for the HTTP client's tests.

Listens on 127.0.0.1 with an ephemeral port, prints the port on a line of
its own once it listens, serves connections one after another and exits by
itself after --lifetime seconds.  Each mode is one way a server can behave:

  answer   read the request, answer with --status, the body and headers
  silent   read the request and say nothing, the connection held open
  trickle  send the status line and a blank line, then one body byte every
           --interval seconds for as long as the client listens
  sniff    record whatever the client sends first, then close
  tls      as answer, behind TLS with a fresh self-signed certificate
  backlog  never accept, and keep the accept queue full, so a new
           connection's handshake is never answered

--record FILE receives the raw bytes of the last request read.
The body of an answer is --body TEXT, or --body-size N bytes of Pattern(),
which the tests rebuild to compare.  --content-length N announces N bytes
whatever the body holds (an answer cut short when N is larger: the server
closes after the body).
"""

import argparse
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

PATTERN = b"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"


def pattern(size):
    # 62 bytes do not divide any block size a client reads in, so a lost or
    # repeated block shows.
    whole, rest = divmod(size, len(PATTERN))
    return PATTERN * whole + PATTERN[:rest]


def read_request(conn):
    """Reads the header block and Content-Length body bytes; returns them raw."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip() or b"0")
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body


def record(path, data):
    if not path:
        return
    with open(path + ".part", "wb") as f:
        f.write(data)
    # Whole or not at all: the test reads it as soon as the answer arrives.
    os.replace(path + ".part", path)


def build_answer(args):
    body = args.body.encode() if args.body is not None else pattern(args.body_size)
    length = args.content_length if args.content_length is not None else len(body)
    head = args.status.encode() + b"\r\n" + b"Content-Length: %d\r\n" % length
    if args.header_total:
        # Pads the raw header block (status line through the blank line) to
        # exactly --header-total bytes.
        fixed = len(head) + len(b"X-Pad: \r\n") + len(b"\r\n")
        head += b"X-Pad: " + b"p" * max(0, args.header_total - fixed) + b"\r\n"
    return head + b"\r\n" + body


def serve(conn, args):
    conn.settimeout(5)
    if args.mode == "sniff":
        try:
            first = conn.recv(65536)
        except OSError:
            first = b""
        record(args.record, first)
        return
    request = read_request(conn)
    record(args.record, request)
    if args.mode == "silent":
        conn.settimeout(None)
        while conn.recv(65536):
            pass
        return
    if args.mode == "trickle":
        conn.sendall(b"HTTP/1.0 200 OK\r\n\r\n")
        while True:
            time.sleep(args.interval)
            conn.sendall(b"t")
    conn.sendall(build_answer(args))


def make_certificate(folder):
    key = os.path.join(folder, "key.pem")
    cert = os.path.join(folder, "cert.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
         "-keyout", key, "-out", cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", default="answer",
                        choices=["answer", "silent", "trickle", "sniff", "tls", "backlog"])
    parser.add_argument("--status", default="HTTP/1.0 200 OK")
    parser.add_argument("--body")
    parser.add_argument("--body-size", type=int, default=0)
    parser.add_argument("--content-length", type=int)
    parser.add_argument("--header-total", type=int, default=0)
    parser.add_argument("--interval", type=float, default=0.2)
    parser.add_argument("--record")
    parser.add_argument("--lifetime", type=float, default=30)
    args = parser.parse_args()

    # Never outlives a test that forgot it.
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    port = listener.getsockname()[1]

    if args.mode == "backlog":
        # A queue of one, taken by our own connection: Linux drops the next
        # handshake instead of refusing it.
        listener.listen(0)
        fillers = []
        for _ in range(2):
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            s.setblocking(False)
            s.connect_ex(("127.0.0.1", port))
            fillers.append(s)
        time.sleep(0.2)
        print(port, flush=True)
        time.sleep(args.lifetime)
        return

    listener.listen(8)
    context = None
    folder = None
    if args.mode == "tls":
        folder = tempfile.mkdtemp()
        cert, key = make_certificate(folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
    print(port, flush=True)

    try:
        while True:
            conn, _ = listener.accept()
            try:
                conn.settimeout(5)
                if context:
                    conn = context.wrap_socket(conn, server_side=True)
                serve(conn, args)
            except (OSError, ssl.SSLError):
                pass
            finally:
                try:
                    conn.close()
                except OSError:
                    pass
    finally:
        if folder:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
