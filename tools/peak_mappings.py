#!/usr/bin/env python3
"""Where a Windows process's peak working set goes, under Wine.

Waits for a process whose command line starts with a name ending in NAME (default
"setup.exe", the demo run's installer), samples /proc/PID/smaps until it ends, and
prints the sample with the largest resident set: every mapping (Wine's DLLs and the
Unix libraries under them, fonts, the image) with its resident and private KiB, and
"[anon]" for heap, stacks and pixel buffers. With --timeline it also prints, per
sample, the resident total and the mappings that appeared, which shows what each step
of the run loaded. Start it, then the run:

    python3 tools/peak_mappings.py --timeline & bash tools/run.sh
"""
import argparse
import collections
import os
import re
import time

MAPPING = re.compile(r'^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$')


def find(suffix):
    for pid in os.listdir('/proc'):
        if not pid.isdigit():
            continue
        try:
            with open(f'/proc/{pid}/cmdline', 'rb') as f:
                argv0 = f.read().split(b'\0')[0]
        except OSError:
            continue
        if argv0.endswith(suffix):
            return pid
    return None


def sample(pid):
    resident, private = collections.Counter(), collections.Counter()
    name = '[anon]'
    with open(f'/proc/{pid}/smaps') as f:
        for line in f:
            m = MAPPING.match(line)
            if m:
                name = os.path.basename(m.group(1)) or '[anon]'
            elif line.startswith('Rss:'):
                resident[name] += int(line.split()[1])
            elif line.startswith('Private_'):
                private[name] += int(line.split()[1])
    return resident, private


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('name', nargs='?', default='setup.exe')
    parser.add_argument('--timeline', action='store_true')
    parser.add_argument('--wait', type=float, default=300, help='seconds to wait in all')
    args = parser.parse_args()
    suffix = args.name.encode()
    deadline = time.time() + args.wait
    peak, start, seen = (0, None, None, 0.0), None, set()
    while time.time() < deadline:
        pid = find(suffix)
        if pid is None:
            if start is not None:
                break
            time.sleep(0.01)
            continue
        try:
            resident, private = sample(pid)
        except OSError:
            continue
        start = start or time.time()
        total, at = sum(resident.values()), time.time() - start
        if args.timeline:
            new = sorted(n for n in resident if n not in seen)
            if new and seen:
                print(f'{at:7.3f} s {total:7d} KiB  +{", ".join(new)}')
            seen.update(resident)
        if total > peak[0]:
            peak = (total, resident, private, at)
        time.sleep(0.02)
    total, resident, private, at = peak
    if resident is None:
        print(f'no process named *{args.name} ran')
        return 1
    print(f'peak resident set {total} KiB ({total / 1024:.1f} MiB) at {at:.2f} s')
    print(f'{"KiB":>7} {"private":>7}  mapping')
    for name, kib in resident.most_common():
        if kib:
            print(f'{kib:7d} {private[name]:7d}  {name}')
    return 0


if __name__ == '__main__':
    raise SystemExit(main())
