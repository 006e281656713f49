#!/usr/bin/env python3
"""Checks the committed grammar tables (resources/grammar) against their sources.

    check_grammar_tables.py regenerate   the tool run again gives the same tables
    check_grammar_tables.py spelling     no form the tables hold is one both Spanish spell
                                         checkers reject, unless the team's corrections name it
                                         as checked; every generator form both reject is mended
    check_grammar_tables.py irregular    the irregular verbs are as the team's own table
                                         (irregular-verbs.tsv, written by hand) has them: a
                                         spell checker cannot see a real word in the wrong slot
    check_grammar_tables.py articles     the tool's article rule on nouns the catalogue lacks

Exits 77 (a skipped test) when Apertium or a spell checker is not installed.
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools/grammar/make-grammar-tables.py")
TABLES = os.path.join(ROOT, "resources/grammar")
CORRECTIONS = os.path.join(ROOT, "tools/grammar/corrections.tsv")
LEXICON = os.environ.get("LEXIVO_APERTIUM_DIR", "/usr/share/apertium/apertium-eng-spa")
SKIP = 77


def have_apertium():
    return shutil.which("lt-proc") and os.path.isdir(LEXICON)


def make_tables(folder, *extra):
    subprocess.run([sys.executable, TOOL, "--out", folder, *extra], check=True)


def regenerate():
    if not have_apertium():
        print("skipped: lt-proc or apertium-eng-spa is not installed")
        return SKIP
    with tempfile.TemporaryDirectory() as folder:
        make_tables(folder)
        names = sorted(n for n in os.listdir(TABLES) if n.endswith(".tsv"))
        if names != sorted(os.listdir(folder)):
            print(f"the tool writes {sorted(os.listdir(folder))}, committed are {names}")
            return 1
        _, differ, errors = filecmp.cmpfiles(TABLES, folder, names, shallow=False)
        for name in differ + errors:
            subprocess.run(["diff", "-u", os.path.join(TABLES, name), os.path.join(folder, name)])
        if differ or errors:
            print(f"resources/grammar differs from what tools/grammar makes: {differ + errors}; "
                  "run tools/grammar/make-grammar-tables.py and commit the tables")
            return 1
    print(f"{len(names)} tables as the tool makes them")
    return 0


def rows(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f][1:]


def forms_of(folder):
    """Every single-word form a learner may be asked: verb forms (without a -se verb's
    pronoun), adjectives' forms, nouns' plurals and other gender forms, by where they come from."""
    forms = {}
    for row in rows(folder, "verbs.tsv"):
        for form in row[1:]:
            if form:
                forms.setdefault(form.split(" ")[-1], set()).add(("verb", row[0]))
    for row in rows(folder, "adjectives.tsv"):
        for form in row[1:]:
            forms.setdefault(form, set()).add(("adjective", row[0]))
    for row in rows(folder, "entries.tsv"):
        for form in (row[6], row[7]):
            if form and " " not in form:
                forms.setdefault(form, set()).add(("noun", row[1]))
    return forms


def both_reject(words):
    words = sorted(words)
    text = "\n".join(words) + "\n"
    hunspell = subprocess.run(["hunspell", "-d", "es_ES", "-l"], input=text, capture_output=True,
                              text=True, check=True).stdout.split()
    aspell = subprocess.run(["aspell", "-l", "es", "--encoding=utf-8", "list"], input=text,
                            capture_output=True, text=True, check=True).stdout.split()
    return set(hunspell) & set(aspell)


def corrections():
    found = []
    with open(CORRECTIONS, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                found.append(line.rstrip("\n").split("\t"))
    return found


def spelling():
    if not shutil.which("hunspell") or not shutil.which("aspell"):
        print("skipped: hunspell or aspell is not installed")
        return SKIP
    checked = {c[4] for c in corrections()}
    mended = {(c[1], c[3]) for c in corrections() if c[0] == "verb"}
    # Verbs made from a model verb are the team's, not the generator's.
    modelled = {c[1] for c in corrections() if c[0] == "verb" and c[2] == "model"}
    failed = 0
    forms = forms_of(TABLES)
    for word in sorted(both_reject(forms) - checked):
        print(f"both spell checkers reject '{word}' ({sorted(forms[word])}) and no correction names it")
        failed = 1
    if have_apertium():
        with tempfile.TemporaryDirectory() as folder:
            make_tables(folder, "--raw")
            raw = {f: w for f, w in forms_of(folder).items()}
            for word in sorted(both_reject(raw)):
                for kind, lemma in sorted(raw[word]):
                    if kind == "verb" and lemma not in modelled and (lemma, word) not in mended:
                        print(f"the generator's '{word}' ({lemma}) is rejected by both spell "
                              "checkers and not mended in corrections.tsv")
                        failed = 1
    else:
        print("the generator's own forms not checked: lt-proc is not installed")
    print(f"{len(forms)} forms checked")
    return failed


def irregular():
    tables = {row[0]: row for row in rows(TABLES, "verbs.tsv")}
    with open(os.path.join(TABLES, "verbs.tsv"), encoding="utf-8") as f:
        slots = f.readline().rstrip("\n").split("\t")
    team = rows(os.path.dirname(os.path.abspath(__file__)), "irregular-verbs.tsv")
    failed = 0
    for row in team:
        made = tables.get(row[0])
        if not made:
            print(f"{row[0]} is not in the verb table")
            failed = 1
            continue
        for slot, ours, theirs in zip(slots[1:], row[1:], made[1:]):
            if ours != theirs:
                print(f"{row[0]} {slot}: the table has '{theirs}', the team's '{ours}'")
                failed = 1
    print(f"{len(team)} irregular verbs compared")
    return failed


def articles():
    sys.dont_write_bytecode = True  # nothing written into the source tree
    sys.path.insert(0, os.path.dirname(TOOL))
    import importlib
    tool = importlib.import_module("make-grammar-tables")
    cases = [  # gender and number from the lexicon; the word; the articles it takes
        ("f", "sg", "víctima", ("la", "las")), ("mf", "sg", "estudiante", ("el/la", "los/las")),
        ("f", "sg", "hambre", ("el", "las")), ("f", "sg", "hacha", ("el", "las")),
        ("f", "sg", "águila", ("el", "las")), ("f", "sg", "aula", ("el", "las")),
        ("f", "sg", "abeja", ("la", "las")), ("f", "sg", "almohada", ("la", "las")),
        ("f", "sg", "ama", ("el", "las")), ("f", "sg", "habitación", ("la", "las")),
        ("m", "sg", "problema", ("el", "los")), ("f", "pl", "vacaciones", ("las", "las")),
        ("m", "pl", "lentes", ("los", "los")),
    ]
    failed = 0
    for gender, number, word, expected in cases:
        got = tool.articles(gender, number, word)
        if got != expected:
            print(f"{word}: {got}, not {expected}")
            failed = 1
    print(f"{len(cases)} article cases")
    return failed


if __name__ == "__main__":
    sys.exit({"regenerate": regenerate, "spelling": spelling, "irregular": irregular,
              "articles": articles}[sys.argv[1]]())
