#!/usr/bin/env python3
"""Counts the Wine server requests of each program in a trace of `wineserver -f -d1`.

Every request a thread sends is one line "TTTT: name( ... )" (its reply is "TTTT: name() = ...").
Threads are tied to processes through the replies of init_first_thread (pid, tid) and
new_thread (tid, with the process handle the request named), processes to their programs
through the image path of new_process.

  server_requests.py TRACE [--top N] [--first PROGRAM]

--first names the program wine was started with (its process has no new_process request).

Prints one line per program: "requests PROGRAM COUNT", then the most frequent requests of
gwengine.exe, gwmbox-host.exe and the --first program ("request PROGRAM NAME COUNT").
"""
import collections
import re
import sys

LINE = re.compile(r"^([0-9a-f]{4,8}): ([a-z_0-9]+)\((.*)$")


def program_name(path):
    return path.replace("\\\\", "\\").rsplit("\\", 1)[-1].lower()


def main():
    args = sys.argv[1:]
    top = 12
    first = "(first process)"
    if "--top" in args:
        i = args.index("--top")
        top = int(args[i + 1])
        del args[i:i + 2]
    if "--first" in args:
        i = args.index("--first")
        first = args[i + 1]
        del args[i:i + 2]
    thread_pid = {}          # tid -> pid
    handles = {}             # (pid, handle) -> pid of the process the handle refers to
    image = {}               # pid -> program name
    pending_image = {}       # tid -> image path of its new_process request
    pending_thread = {}      # tid -> pid the new_thread request is for
    counts = collections.Counter()
    names = collections.defaultdict(collections.Counter)
    with open(args[0], encoding="utf-8", errors="replace") as trace:
        for line in trace:
            m = LINE.match(line)
            if not m:
                continue
            tid, name, rest = m.group(1), m.group(2), m.group(3)
            reply = rest.startswith(") = ")
            pid = thread_pid.get(tid)
            if not reply:
                counts[pid] += 1
                names[pid][name] += 1
                if name == "new_process":
                    found = re.search(r'imagepath=L"((?:[^"\\]|\\.)*)"', rest)
                    pending_image[tid] = program_name(found.group(1)) if found else "?"
                elif name == "new_thread":
                    found = re.search(r"process=([0-9a-f]+)", rest)
                    h = found.group(1) if found else "ffffffff"
                    pending_thread[tid] = pid if h == "ffffffff" else handles.get((pid, h))
                continue
            if name == "init_first_thread":
                found = re.search(r"pid=([0-9a-f]+), tid=([0-9a-f]+)", rest)
                if found:
                    thread_pid[found.group(2)] = found.group(1)
            elif name == "new_process":
                found = re.search(r"pid=([0-9a-f]+), handle=([0-9a-f]+)", rest)
                if found:
                    image[found.group(1)] = pending_image.pop(tid, "?")
                    handles[(pid, found.group(2))] = found.group(1)
            elif name == "new_thread":
                found = re.search(r"tid=([0-9a-f]+)", rest)
                if found and pending_thread.get(tid):
                    thread_pid[found.group(1)] = pending_thread.pop(tid)
    # The first process has no new_process of its own: it is the program wine was started with.
    by_program = collections.Counter()
    by_request = collections.defaultdict(collections.Counter)
    for pid, n in counts.items():
        program = image.get(pid, first if pid else "(unknown)")
        by_program[program] += n
        by_request[program].update(names[pid])
    for program, n in by_program.most_common():
        print("requests %s %d" % (program, n))
    for program in dict.fromkeys(("gwengine.exe", "gwmbox-host.exe", first)):
        for name, n in by_request[program].most_common(top):
            print("request %s %s %d" % (program, name, n))


if __name__ == "__main__":
    main()
