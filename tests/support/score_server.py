#!/usr/bin/env python3
"""A loopback score server speaking the game's high-score exchange.

Listens on 127.0.0.1 with an ephemeral port, prints the port on a line of
its own once it listens, serves each connection on a thread of its own
(requests are numbered and take their step in the order they are read) and
exits by itself after --lifetime seconds.

Every request must be a multipart POST to "/hiscoreupdater.php", also in the
absolute form a proxy is sent ("http://HOST/hiscoreupdater.php"), with the
game's user agent and headers and its fields in their order:

  fetch   gameID=1, OperationID=1
          answered "<HTML><BODY>\\r\\nupdateronline\\n", one line a slot
          ("slotID,name,score,date\\n", highest score first), "</BODY></HTML>"
  submit  gameID=1, OperationID=2, slotID, playerName, score, date
          stored in the row of that slotID, answered "<BODY>\\nOK"

A request that breaks a rule is answered 400 with an empty body.

--script takes comma-separated steps, one for each request in turn (the
default behaviour once they run out):
  ok         the default behaviour
  drop       the connection closed without an answer
  500        status 500, "<HTML>oops</HTML>" (no "<BODY>")
  empty      status 200, no body
  crlf       the table with "updateronline\\r\\n"
  14lines    the table without its last row
  emptyname  a row with an empty name
  score0     a row scoring 0
  longname   a 40-character name in the first row
  longscore  a 40-digit score in the first row
  late:S     the default answer after S seconds
  hold:FILE  the default answer a byte every quarter of a second until FILE
             exists, then the rest at once: the exchange lasts as long as a
             test needs to look at it, within the client's total time limit
             (the trickle keeps its low-speed limit from ending it)
--log FILE gets one JSON line per request: the request line, the host it
was meant for, the headers, the raw body, the fields, the rule broken (if
any), the step taken and the table after it.
--table FILE starts from a JSON list of [slotID, name, score, date] rows
instead of slot i = ("srv%02d" % i, 15000 - 1000 i, "2004-01-%02d" % (i + 1)).
--requests FOLDER gets each request's raw bytes as it is read, in
001.bin, 002.bin, ...
--record FILE receives the raw bytes of the last request read.
"""

import argparse
import json
import os
import re
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from http_test_server import read_request, record  # noqa: E402

PATH = "/hiscoreupdater.php"
USER_AGENT = "DEDIZO(0.9/;p)"
DELIMITER = b"----MULTI-PARTS-FORM-DATA-BOUNDARY"
CONTENT_TYPE = "multipart/form-data; boundary=--MULTI-PARTS-FORM-DATA-BOUNDARY"
FETCH_FIELDS = ["gameID", "OperationID"]
SUBMIT_FIELDS = ["gameID", "OperationID", "slotID", "playerName", "score", "date"]
ROWS = 15


class BadRequest(Exception):
    pass


def default_table():
    return [[i, "srv%02d" % i, 15000 - 1000 * i, "2004-01-%02d" % (i + 1)] for i in range(ROWS)]


def parse_fields(body):
    """The multipart body's (name, value) pairs; BadRequest on any framing fault."""
    closing = DELIMITER + b"--\r"
    if not body.endswith(closing):
        raise BadRequest("closing delimiter")
    chunks = body[:-len(closing)].split(DELIMITER)
    if chunks[0]:
        raise BadRequest("text before the first part")
    fields = []
    for chunk in chunks[1:]:
        if not (chunk.startswith(b"\r\n") and chunk.endswith(b"\r\n")):
            raise BadRequest("part framing")
        head, _, value = chunk[2:-2].partition(b"\r\n\r\n")
        prefix = b'Content-Disposition: form-data; name="'
        if not (head.startswith(prefix) and head.endswith(b'"')):
            raise BadRequest("part header")
        fields.append([head[len(prefix):-1].decode("latin-1"), value.decode("latin-1")])
    return fields


def split_request(raw):
    head, _, body = raw.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = []
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers.append([name, value.strip()])
    return lines[0], headers, body


def check(line, headers, body, entry):
    """Raises BadRequest unless the request is one the game may send."""
    words = line.split(" ")
    if len(words) != 3 or words[0] != "POST" or words[2] != "HTTP/1.0":
        raise BadRequest("request line")
    target = words[1]
    match = re.fullmatch(r"http://([^/]+)(/.*)", target)
    if match:
        entry["host"] = match.group(1)
        target = match.group(2)
    if target != PATH:
        raise BadRequest("path " + target)
    values = {}
    order = []
    for name, value in headers:
        values.setdefault(name.lower(), value)
        order.append(name.lower())
    if "host" not in entry:
        entry["host"] = values.get("host", "")
    if values.get("user-agent") != USER_AGENT:
        raise BadRequest("user agent")
    ours = [name for name in order if name in ("accept", "content-type", "content-length")]
    if ours != ["accept", "content-type", "content-length"]:
        raise BadRequest("header order")
    if values["accept"] != "*/*" or values["content-type"] != CONTENT_TYPE:
        raise BadRequest("header values")
    if values["content-length"] != str(len(body)):
        raise BadRequest("content length")
    fields = parse_fields(body)
    entry["fields"] = fields
    names = [name for name, _ in fields]
    given = dict(fields)
    if names == FETCH_FIELDS and given["gameID"] == "1" and given["OperationID"] == "1":
        return "fetch"
    if names == SUBMIT_FIELDS and given["gameID"] == "1" and given["OperationID"] == "2":
        if not re.fullmatch(r"-?[0-9]+", given["slotID"]) or not re.fullmatch(r"-?[0-9]+", given["score"]):
            raise BadRequest("numbers")
        if not re.fullmatch(r"[0-9]{4}-[0-9]{2}-[0-9]{2}", given["date"]):
            raise BadRequest("date")
        if not given["playerName"] or len(given["playerName"]) > 19:
            raise BadRequest("player name")
        return "submit"
    raise BadRequest("fields")


def table_reply(table, step):
    rows = sorted(table, key=lambda row: -row[2])
    rows = [list(row) for row in rows]
    if step == "14lines":
        rows = rows[:-1]
    elif step == "emptyname":
        rows[3][1] = ""
    elif step == "score0":
        rows[5][2] = 0
    elif step == "longname":
        rows[0][1] = "N" * 40
    elif step == "longscore":
        rows[0][2] = "9" * 40
    head = "updateronline\r\n" if step == "crlf" else "updateronline\n"
    text = "<HTML><BODY>\r\n" + head
    text += "".join("%d,%s,%s,%s\n" % (row[0], row[1], row[2], row[3]) for row in rows)
    return text + "</BODY></HTML>"


def answer(status, body):
    data = body.encode("latin-1")
    return ("HTTP/1.0 %s\r\nContent-Length: %d\r\nContent-Type: text/html\r\n\r\n" % (status, len(data))).encode() + data


def serve(conn, state, args):
    conn.settimeout(10)
    raw = read_request(conn)
    with state["lock"]:
        record(args.record, raw)
        state["count"] += 1
        if args.requests:
            record(os.path.join(args.requests, "%03d.bin" % state["count"]), raw)
        step = state["script"].pop(0) if state["script"] else "ok"
    line, headers, body = split_request(raw)
    entry = {"line": line, "headers": headers, "raw": body.decode("latin-1"), "step": step}
    reply = None
    try:
        operation = check(line, headers, body, entry)
        entry["operation"] = operation
    except BadRequest as fault:
        entry["error"] = str(fault)
        reply = answer("400 Bad Request", "")
    if reply is None:
        if step.startswith("late:"):
            time.sleep(float(step[5:]))
        if step == "drop":
            reply = b""
        elif step == "500":
            reply = answer("500 Internal Server Error", "<HTML>oops</HTML>")
        elif step == "empty":
            reply = answer("200 OK", "")
        elif operation == "fetch":
            with state["lock"]:
                reply = answer("200 OK", table_reply(state["table"], step))
        else:
            given = dict(entry["fields"])
            slot = int(given["slotID"])
            with state["lock"]:
                for row in state["table"]:
                    if row[0] == slot:
                        row[1:] = [given["playerName"], int(given["score"]), given["date"]]
            reply = answer("200 OK", "<BODY>\nOK")
    with state["lock"]:
        entry["table"] = sorted(state["table"], key=lambda row: -row[2])
        if args.log:
            with open(args.log, "a") as log:
                log.write(json.dumps(entry) + "\n")
    if reply and step.startswith("hold:"):
        while reply and not os.path.exists(step[5:]):
            conn.sendall(reply[:1])
            reply = reply[1:]
            time.sleep(0.25)
    if reply:
        conn.sendall(reply)


def handle(conn, state, args):
    with conn:
        try:
            serve(conn, state, args)
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", default="")
    parser.add_argument("--log")
    parser.add_argument("--table")
    parser.add_argument("--requests")
    parser.add_argument("--record")
    parser.add_argument("--lifetime", type=float, default=60)
    args = parser.parse_args()

    # Never outlives a test that forgot it.
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()

    table = default_table()
    if args.table:
        with open(args.table) as f:
            table = [list(row) for row in json.load(f)]
    state = {"table": table, "script": [s for s in args.script.split(",") if s], "count": 0,
             "lock": threading.Lock()}

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=handle, args=(conn, state, args), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
