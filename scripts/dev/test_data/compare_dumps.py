# compare_dumps.py <isamdump-a> <out-a> <isamdump-b> <out-b>: compares the data files that the
# tests of two builds left (scripts/dev/test_data/run). Per test: every kept folder's keyed files (.ISD with its .ISM/.ISF) by content; folders are
# matched by their file names; a file whose bytes differ is dumped on both sides and the dumps
# (password hashes masked) compared.
import hashlib, os, re, subprocess, sys
from collections import defaultdict
da, ra, db, rb = sys.argv[1:5]
HASH = re.compile(rb'\$argon2id\$[^|;\n]*')

def tests(root):
    out = {}
    for line in open(os.path.join(root, '.results')):
        code, b, t = line.split(' ', 2)
        out[(b, t.strip())] = int(code)
    return out

def folders(path):
    res = []
    if not os.path.isdir(path): return res
    for name in sorted(os.listdir(path)):
        f = os.path.join(path, name)
        if not os.path.isdir(f) or name.endswith('.log'): continue
        files = {}
        for dp, dn, fn in os.walk(f):
            for x in fn:
                if x.upper().endswith('.ISD'):
                    base = os.path.join(dp, x[:-4])
                    rel = os.path.relpath(base, f)
                    h = hashlib.sha1()
                    for ext in ('.ISD', '.ISM', '.ISF', '.isd', '.ism', '.isf'):
                        p = base + ext
                        if os.path.exists(p): h.update(ext.upper().encode()); h.update(open(p, 'rb').read())
                    files[rel] = (h.hexdigest(), base + x[-4:])
        res.append(files)
    return res

def dump(dumper, path):
    r = subprocess.run([dumper, path], capture_output=True)
    return HASH.sub(b'<hash>', r.stdout + r.stderr)

ta, tb = tests(ra), tests(rb)
stats = defaultdict(int)
report = []
for key in sorted(set(ta) | set(tb)):
    if key not in ta or key not in tb:
        report.append(f'ONLY ON ONE SIDE {key}'); stats['one-side'] += 1; continue
    if ta[key] != 0 or tb[key] != 0:
        report.append(f'EXIT {ta[key]} / {tb[key]} {key}')
    fa, fb = folders(os.path.join(ra, *key)), folders(os.path.join(rb, *key))
    stats['tests'] += 1
    sig = lambda fs: sorted(tuple(sorted((k, v[0]) for k, v in f.items())) for f in fs)
    if sig(fa) == sig(fb):
        stats['identical-bytes'] += 1
        stats['files'] += sum(len(f) for f in fa)
        continue
    # pair folders by their file-name sets, in order
    byname_a, byname_b = defaultdict(list), defaultdict(list)
    for f in fa: byname_a[tuple(sorted(f))].append(f)
    for f in fb: byname_b[tuple(sorted(f))].append(f)
    if sorted(byname_a) != sorted(byname_b) or any(len(byname_a[k]) != len(byname_b[k]) for k in byname_a):
        report.append(f'FOLDERS DIFFER {key}: {sorted(map(len, fa))} vs {sorted(map(len, fb))}')
        stats['folder-mismatch'] += 1; continue
    bad = False
    for names in byname_a:
        # within folders of the same names, match each a-folder with some b-folder of equal dumps
        remaining = list(byname_b[names])
        for f in byname_a[names]:
            best, bestdiff = None, None
            for g in remaining:
                diff = []
                for rel in names:
                    if f[rel][0] == g[rel][0]: continue
                    if dump(da, f[rel][1]) != dump(db, g[rel][1]): diff.append(rel)
                if best is None or len(diff) < len(bestdiff): best, bestdiff = g, diff
                if not diff: break
            remaining.remove(best)
            stats['files'] += len(names)
            if bestdiff:
                bad = True
                report.append(f'DUMP DIFFERS {key}: {bestdiff}')
                for rel in bestdiff:
                    report.append(f'   a={f[rel][1]}\n   b={best[rel][1]}')
    stats['dump-different' if bad else 'identical-dumps'] += 1
print('\n'.join(report))
print(dict(stats))
