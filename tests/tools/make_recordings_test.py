#!/usr/bin/env python3
"""The recordings script when another build's clean-up removes a cache entry between its time stamp
and its copy: the entry is spoken again, and the build goes on.

Runs the script in this process with a stand-in for espeak-ng (it writes its options and the text
into the file and notes each call) and a cache of its own; the clean-up is a wrapper around the
script's copy that removes the entry just before the copy reads it.

Usage: make_recordings_test.py PATH/TO/make-recordings.py
"""
import importlib.util
import os
import stat
import sys
import tempfile
import unittest
from unittest import mock

SCRIPT = None

STAND_IN = """#!/usr/bin/env bash
here=$(dirname "$0")
if [[ $1 == --version ]]; then echo "eSpeak NG stand-in 1.0  Data at: $here/data"; exit; fi
out=; opts=()
while (($#)); do case $1 in -w) out=$2; shift 2;; --stdin) shift;; *) opts+=("$1"); shift;; esac; done
text=$(cat)
echo "$text" >>"$here/calls"
printf '%s|%s' "${opts[*]}" "$text" >"$out"
"""


class CacheEntryGoneBeforeItsCopy(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        self.bin = os.path.join(root, "bin")
        os.makedirs(os.path.join(self.bin, "data"))
        with open(os.path.join(self.bin, "data", "fr_dict"), "w") as f:
            f.write("a")
        espeak = os.path.join(self.bin, "espeak-ng")
        with open(espeak, "w") as f:
            f.write(STAND_IN)
        os.chmod(espeak, stat.S_IRWXU)
        self.list = os.path.join(root, "list.txt")
        with open(self.list, "w", encoding="utf-8") as f:
            f.write("vokabeln/oui.wav\tOui\nvokabeln/non.wav\tNon\n")
        self.environment = mock.patch.dict(
            os.environ,
            {"PATH": self.bin + os.pathsep + os.environ.get("PATH", ""),
             "QOR_RECORDINGS_CACHE": os.path.join(root, "cache")})
        self.environment.start()
        spec = importlib.util.spec_from_file_location("make_recordings", SCRIPT)
        self.script = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(self.script)

    def tearDown(self):
        self.environment.stop()
        self.dir.cleanup()

    def run_script(self, wave):
        """Runs the script into WAVE; answers its exit code and the texts espeak-ng was asked for."""
        calls = os.path.join(self.bin, "calls")
        if os.path.exists(calls):
            os.remove(calls)
        with mock.patch.object(sys, "argv", ["make-recordings.py", self.list, os.path.join(self.dir.name, wave)]):
            try:
                code = self.script.main()
            except SystemExit as e:
                code = e.code
        spoken = []
        if os.path.exists(calls):
            with open(calls) as f:
                spoken = sorted(f.read().split())
        return code, spoken

    def said(self, wave, file):
        with open(os.path.join(self.dir.name, wave, file), encoding="utf-8") as f:
            return f.read()

    def clean_up_before_copy(self, times):
        """The script's copy, after another build's clean-up removed the entry of "Oui" TIMES times."""
        real = self.script.copy_into
        removed = []

        def copy(source, target):
            if target.endswith("oui.wav") and len(removed) < times and os.path.exists(source):
                os.remove(source)
                removed.append(source)
            return real(source, target)

        return mock.patch.object(self.script, "copy_into", copy), removed

    def test_an_entry_gone_before_its_copy_is_spoken_again(self):
        self.assertEqual(self.run_script("wave"), (0, ["Non", "Oui"]))
        patch, removed = self.clean_up_before_copy(1)
        with patch:
            code, spoken = self.run_script("other")
        self.assertEqual(len(removed), 1, "the clean-up ran between the time stamp and the copy")
        self.assertEqual((code, spoken), (0, ["Oui"]), "only what went is spoken again")
        self.assertEqual(self.said("other", "vokabeln/oui.wav"), "-v fr -b 1|Oui")
        self.assertEqual(self.said("other", "vokabeln/non.wav"), "-v fr -b 1|Non")
        self.assertTrue(os.path.exists(os.path.join(self.dir.name, "other", "QOR_F")))
        self.assertTrue(os.path.exists(removed[0]), "the cache has it again")

    def test_an_entry_that_keeps_going_ends_the_build_with_a_message(self):
        self.run_script("wave")
        patch, _ = self.clean_up_before_copy(10)
        with patch, mock.patch("sys.stderr") as stderr:
            code, _ = self.run_script("other")
        self.assertEqual(code, 1)
        told = "".join(call.args[0] for call in stderr.write.call_args_list)
        self.assertIn("make-recordings: the cache keeps losing", told)
        self.assertFalse(os.path.exists(os.path.join(self.dir.name, "other", "QOR_F")))


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
