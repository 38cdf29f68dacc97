#!/usr/bin/env python3
"""Sums up the phases of scripts/test.sh.

Each argument is PHASE=RESULT, where RESULT is "ok" or "failed" for a build step and a ctest JUnit
file for a test run ("missing" when the run never wrote one). Prints the skipped tests with the
reason their test gave, one line per phase and the closing "N passed, N failed, N skipped" line;
a build step that failed counts as one failure. Exits 1 when anything failed.
"""

import sys
import xml.etree.ElementTree as ET


def skip_reason(output):
    # GoogleTest prints "<file>:<line>: Skipped" and the reason on the lines after it.
    lines = (output or "").splitlines()
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            reason = []
            for rest in lines[i + 1:]:
                if rest.startswith("[  SKIPPED ]"):
                    break
                if rest.strip():
                    reason.append(rest.strip())
            if reason:
                return " ".join(reason)
    return "no reason given"


def main(arguments):
    phases, skipped = [], []
    passed = failed = skips = 0
    for argument in arguments:
        name, _, result = argument.partition("=")
        if result in ("ok", "failed"):
            phases.append((name, "built" if result == "ok" else "FAILED"))
            failed += result == "failed"
            continue
        if result == "missing":
            phases.append((name, "not run (its build failed)"))
            continue
        try:
            cases = ET.parse(result).getroot().iter("testcase")
        except (OSError, ET.ParseError) as error:
            phases.append((name, "FAILED: no test report (%s)" % error))
            failed += 1
            continue
        counts = {"passed": 0, "failed": 0, "skipped": 0}
        failures = []
        for case in cases:
            status = case.get("status")
            if status == "run":
                counts["passed"] += 1
            elif case.find("skipped") is not None and status in ("notrun", "disabled"):
                counts["skipped"] += 1
                skipped.append("%s (%s): %s" % (case.get("name"), name, skip_reason(case.findtext("system-out"))))
            else:
                counts["failed"] += 1
                failures.append(case.get("name"))
        passed += counts["passed"]
        failed += counts["failed"]
        skips += counts["skipped"]
        text = "%(passed)d passed, %(failed)d failed, %(skipped)d skipped" % counts
        if failures:
            text += " (failed: %s)" % ", ".join(failures)
        phases.append((name, text))
    print()
    print("==== Summary ====")
    for line in skipped:
        print("skipped: " + line)
    width = max((len(name) for name, _ in phases), default=0) + 1
    for name, text in phases:
        print("%-*s %s" % (width, name + ":", text))
    print("%d passed, %d failed, %d skipped" % (passed, failed, skips))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
