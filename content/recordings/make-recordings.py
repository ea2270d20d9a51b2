#!/usr/bin/env python3
"""Speaks the course's recordings with espeak-ng (voice fr) into WAVE_FOLDER.

LIST holds one recording a line, "folder/file.wav<TAB>text", with a third column, the speed in words
per minute, for slow takes (written by qortool course-recordings). Each recording is spoken once per
machine: espeak-ng's output goes into a cache shared by every build folder, under a key made of the
exact text, the options given to espeak-ng and the installed espeak-ng (its version and its data
files), so that a changed text, speed or voice is spoken again and an unchanged one is copied. A file
of WAVE_FOLDER is replaced when its key changed since the last run (WAVE_FOLDER/.spoken keeps the
keys); files no longer listed are removed from the listed folders. The marker file QOR_F is written
last, when every recording is there.

The cache lies in $QOR_RECORDINGS_CACHE, or else in qor/recordings below $XDG_CACHE_HOME (~/.cache);
entries unused for 30 days are removed, and an entry another build removes before it is copied is
spoken again. Both the cache and WAVE_FOLDER are written through temporary
files, so that a run cut off at any point leaves no half recording behind.

Usage: make-recordings.py LIST WAVE_FOLDER
"""
import concurrent.futures
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

VOICE = ["-v", "fr"]
UNUSED_DAYS = 30


def fail(message):
    print("make-recordings: " + message, file=sys.stderr)
    sys.exit(1)


def cache_folder():
    folder = os.environ.get("QOR_RECORDINGS_CACHE")
    if not folder:
        base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
        folder = os.path.join(base, "qor", "recordings")
    try:
        os.makedirs(folder, exist_ok=True)
        probe = tempfile.NamedTemporaryFile(dir=folder, suffix=".part")
        probe.close()
        return folder, False
    except OSError as e:
        print(f"make-recordings: no shared cache ({e}); speaking into a temporary one", file=sys.stderr)
        return tempfile.mkdtemp(prefix="qor-recordings-"), True


def speaker_identity():
    """What makes espeak-ng speak a text as it does: its version and its data files."""
    try:
        version = subprocess.run(["espeak-ng", "--version"], capture_output=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        fail(f"espeak-ng does not run: {e}")
    identity = hashlib.sha256(version)
    text = version.decode("utf-8", "replace")
    data = text.split("Data at:", 1)[1].strip() if "Data at:" in text else ""
    if data and os.path.isdir(data):
        for root, folders, files in os.walk(data):
            folders.sort()
            for name in sorted(files):
                path = os.path.join(root, name)
                identity.update(b"\0" + os.path.relpath(path, data).encode() + b"\0")
                with open(path, "rb") as f:
                    identity.update(hashlib.sha256(f.read()).digest())
    return identity.digest()


def read_list(path):
    """(file, options, text, line) for every line of the list."""
    recordings = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            fields = line.split("\t")
            if not fields[0]:
                continue
            if len(fields) not in (2, 3) or not fields[1]:
                fail("bad line: " + line)
            options = list(VOICE)
            if len(fields) == 3 and fields[2]:
                if not fields[2].isdigit():
                    fail("bad speed in: " + line)
                options += ["-s", fields[2]]
            options += ["-b", "1"]
            recordings.append((fields[0], options, fields[1], line))
    return recordings


def key_of(identity, options, text):
    digest = hashlib.sha256(identity)
    for part in options + [text]:
        digest.update(b"\0" + part.encode("utf-8"))
    return digest.hexdigest()


class Cache:
    def __init__(self, folder):
        self.folder = folder
        self.stopping = threading.Event()

    def entry(self, key):
        return os.path.join(self.folder, key[:2], key + ".wav")

    def speak(self, key, options, text):
        """Speaks TEXT into the cache under KEY; the entry appears whole or not at all."""
        if self.stopping.is_set():
            return
        entry = self.entry(key)
        os.makedirs(os.path.dirname(entry), exist_ok=True)
        part = f"{entry}.{os.getpid()}-{threading.get_ident()}.part"
        try:
            done = subprocess.run(
                ["espeak-ng", *options, "--stdin", "-w", part],
                input=text.encode("utf-8"),
                stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE,
            )
            if done.returncode != 0 or not os.path.isfile(part):
                raise RuntimeError(f"espeak-ng failed on {text!r}: {done.stderr.decode(errors='replace').strip()}")
            os.replace(part, entry)
        finally:
            if os.path.exists(part):
                os.remove(part)

    def prune(self):
        """Removes entries unused for a while and temporary files that runs cut off left behind."""
        now = time.time()
        for root, _, files in os.walk(self.folder):
            for name in files:
                path = os.path.join(root, name)
                try:
                    age = now - os.stat(path).st_mtime
                    if (name.endswith(".part") and age > 86400) or age > UNUSED_DAYS * 86400:
                        os.remove(path)
                except OSError:
                    pass


def copy_into(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    part = target + ".part"
    try:
        shutil.copyfile(source, part)
        os.replace(part, target)
    finally:
        if os.path.exists(part):
            os.remove(part)


def copy_from_cache(cache, key, options, text, target):
    """Copies the entry of KEY to TARGET. Another build's clean-up may remove an entry between its
    time stamp and its copy (it looked at the entry's age before the stamp): such an entry is spoken
    again."""
    for attempt in range(3):
        try:
            copy_into(cache.entry(key), target)
            return
        except FileNotFoundError:
            # What is missing may be the target's folder, not the entry.
            if os.path.exists(cache.entry(key)) or attempt == 2:
                raise
            print(f"make-recordings: {text!r} went from the cache; speaking it again", flush=True)
            cache.speak(key, options, text)


def main():
    if len(sys.argv) != 3:
        print("usage: make-recordings.py LIST WAVE_FOLDER", file=sys.stderr)
        return 2
    # A stop from outside (ninja, a terminal) ends the run through the same clean-up as Ctrl-C.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    list_path, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    recordings = read_list(list_path)
    identity = speaker_identity()
    folder, private = cache_folder()
    cache = Cache(folder)

    # What each file said at the last run: its key. A run cut off before its end leaves the old
    # keys, so the files it replaced are checked again.
    before = {}
    spoken_path = os.path.join(out, ".spoken")
    if os.path.isfile(spoken_path):
        with open(spoken_path, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t", 2)
                if len(fields) == 3:
                    before[fields[1]] = fields[0]

    keyed = [(file, key_of(identity, options, text), options, text) for file, options, text, _ in recordings]
    todo = [r for r in keyed if before.get(r[0]) != r[1] or not os.path.isfile(os.path.join(out, r[0]))]
    missing = {}
    for _, key, options, text in todo:
        if key in missing:
            continue
        try:
            # Marked as used now, so that another build's clean-up leaves it alone.
            os.utime(cache.entry(key))
        except FileNotFoundError:
            missing[key] = (options, text)

    try:
        if missing:
            print(f"make-recordings: speaking {len(missing)} recording(s)", flush=True)
            workers = len(os.sched_getaffinity(0))
            with concurrent.futures.ThreadPoolExecutor(workers) as pool:
                jobs = [pool.submit(cache.speak, key, *job) for key, job in missing.items()]
                try:
                    for job in concurrent.futures.as_completed(jobs):
                        job.result()
                except BaseException:
                    cache.stopping.set()
                    raise
        if todo:
            print(f"make-recordings: {len(todo) - len(missing)} recording(s) taken from {folder}", flush=True)
        for file, key, options, text in todo:
            copy_from_cache(cache, key, options, text, os.path.join(out, file))
    except RuntimeError as e:
        fail(str(e))
    except FileNotFoundError as e:
        fail(f"the cache keeps losing what was spoken into it: {e}")
    finally:
        if private:
            shutil.rmtree(folder, ignore_errors=True)

    listed = {os.path.normpath(os.path.join(out, file)) for file, _, _, _ in keyed}
    for sub in {os.path.dirname(os.path.join(out, file)) for file, _, _, _ in keyed}:
        for name in os.listdir(sub):
            path = os.path.normpath(os.path.join(sub, name))
            if (name.endswith(".wav") or name.endswith(".part")) and path not in listed:
                os.remove(path)

    with open(spoken_path + ".part", "w", encoding="utf-8") as f:
        for (_, key, _, _), (_, _, _, line) in zip(keyed, recordings):
            f.write(f"{key}\t{line}\n")
    os.replace(spoken_path + ".part", spoken_path)
    open(os.path.join(out, "QOR_F"), "w").close()
    if not private:
        cache.prune()
    return 0


if __name__ == "__main__":
    sys.exit(main())
