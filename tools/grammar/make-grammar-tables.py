#!/usr/bin/env python3
"""Writes Lexivo's grammar tables from Apertium's English-Spanish lexicon.

    tools/grammar/make-grammar-tables.py [--words resources/words.tsv]
        [--corrections tools/grammar/corrections.tsv] [--out resources/grammar]
    tools/grammar/make-grammar-tables.py --spelling-report   (forms both spell checkers reject)

Build-time only: it runs lttoolbox's lt-proc over the transducers of apertium-eng-spa and
writes plain tab-separated files the program reads at run time, so the program never links the
GPL lexicon. The team's corrections (words the lexicon lacks or gets wrong, wrong verb forms)
are applied from corrections.tsv; every correction must meet the line it corrects, so a stale
one stops the run instead of silently doing nothing.

The tables (all UTF-8, tab-separated, one header line):
  entries.tsv       english, spanish, part of speech, gender, article, plural article, plural,
                    the other gender's form, a note (the other meaning of a noun)
  verbs.tsv         infinitive and its 49 forms (the header names each slot)
  adjectives.tsv    lemma and its four forms: m sg, f sg, m pl, f pl
  translations.tsv  english, part of speech, the Spanish the bilingual dictionary gives (|)
  accents.tsv       a form and the other real words spelt the same but for accents (|)
"""

import argparse
import os
import re
import subprocess
import sys
import unicodedata

LEXICON = os.environ.get("LEXIVO_APERTIUM_DIR", "/usr/share/apertium/apertium-eng-spa")
SPA_MORPH = "spa-eng.automorf.bin"
SPA_GEN = "eng-spa.autogen.bin"
ENG_MORPH = "eng-spa.automorf.bin"
BILINGUAL = "eng-spa.autobil.bin"

TENSES = [
    ("presente", "pri"), ("pretérito", "ifi"), ("imperfecto", "pii"), ("futuro", "fti"),
    ("condicional", "cni"), ("subjuntivo presente", "prs"), ("subjuntivo imperfecto", "pis"),
]
PERSONS = [
    ("yo", "<p1><sg>"), ("tú", "<p2><sg>"), ("él", "<p3><sg>"),
    ("nosotros", "<p1><pl>"), ("vosotros", "<p2><pl>"), ("ellos", "<p3><pl>"),
]
REFLEXIVE = {"yo": "me", "tú": "te", "él": "se", "nosotros": "nos", "vosotros": "os", "ellos": "se"}
# The imperative's persons, the generator's tags and the pronoun a -se verb attaches.
IMPERATIVE = [
    ("tú", "<p2><sg>", "+prpers<prn><enc><p2><mf><sg>"),
    ("usted", "<p3><sg>", "+se<prn><enc><ref><p3><mf><sp>"),
    ("nosotros", "<p1><pl>", "+prpers<prn><enc><p1><mf><pl>"),
    ("vosotros", "<p2><pl>", "+prpers<prn><enc><p2><mf><pl>"),
    ("ustedes", "<p3><pl>", "+se<prn><enc><ref><p3><mf><sp>"),
]
SLOTS = ([f"{t} {p}" for t, _ in TENSES for p, _ in PERSONS]
         + [f"imperativo {p}" for p, _, _ in IMPERATIVE] + ["gerundio", "participio"])
assert len(SLOTS) == 49

VERB_TAGS = ("vblex", "vbser", "vbhaver", "vbmod")
# English and Spanish tags mapped to the parts of speech the tables name, in the order a word
# with several is taken as (a Spanish infinitive is a verb before it is a noun: saber).
POS_OF_TAG = {"vblex": "verb", "vbser": "verb", "vbhaver": "verb", "vbmod": "verb", "n": "noun",
              "np": "noun", "adj": "adjective", "adv": "adverb", "prn": "pronoun",
              "pr": "preposition", "det": "determiner", "num": "number", "cnjcoo": "conjunction",
              "cnjsub": "conjunction", "cnjadv": "conjunction", "ij": "interjection"}
POS_ORDER = ["verb", "noun", "adjective", "adverb", "pronoun", "preposition", "determiner",
             "number", "conjunction", "interjection"]
BIL_TAG = {"verb": "<vblex><inf>", "noun": "<n><sg>", "adjective": "<adj>", "adverb": "<adv>",
           "preposition": "<pr>"}


def run_lt(args, lines):
    """Runs lt-proc once over many lines, one lexical unit or word a line, in order."""
    if not lines:
        return []
    text = "".join(line.replace("\n", " ") + "\n" for line in lines)
    out = subprocess.run(["lt-proc", *args], input=text, capture_output=True, text=True,
                         check=True).stdout
    result = out.split("\n")
    if result and result[-1] == "":
        result.pop()
    if len(result) != len(lines):
        sys.exit(f"grammar: lt-proc {' '.join(args)} answered {len(result)} lines to {len(lines)}")
    return [r.strip() for r in result]


def lexicon(name):
    return os.path.join(LEXICON, name)


def readings(analysis):
    """'^casa/casa<n><f><sg>/casar<vblex>...$' -> [('casa', ['n','f','sg']), ...]; [] unknown."""
    m = re.fullmatch(r"\^[^/]*/(.*)\$", analysis)
    if not m or m.group(1).startswith("*"):
        return []
    found = []
    for reading in m.group(1).split("/"):
        head = reading.split("+")[0]
        lemma = re.sub(r"<.*", "", head)
        tags = re.findall(r"<([^>]+)>", head)
        found.append((lemma, tags))
    return found


def generated(form):
    """The generator's answer, or None when it could not make the form."""
    if not form or "#" in form or "\\" in form or "@" in form or "*" in form:
        return None
    return form.replace("~", "")  # ~ marks a form the lexicon joins to the next word (la, el)


def strip_accents(text):
    return nfc(text).translate(UNACUTE)


UNACUTE = str.maketrans("áéíóúÁÉÍÓÚ", "aeiouAEIOU")


def nfc(text):
    return unicodedata.normalize("NFC", text)


ACUTE = {"a": "á", "e": "é", "i": "í", "o": "ó", "u": "ú"}


def accent_variants(word):
    """Every spelling of `word` with no accent or one acute accent on one vowel, but itself."""
    bare = nfc(strip_accents(word))
    variants = {bare}
    for i, c in enumerate(bare):
        if c in ACUTE:
            variants.add(bare[:i] + ACUTE[c] + bare[i + 1:])
    variants.discard(word)
    return sorted(variants)


# --- stress and the article ---------------------------------------------------------------

VOWELS = "aeiouáéíóúü"
STRONG = "aeoáéíóú"


def syllable_nuclei(word):
    """The vowel groups of a word, a diphthong (a weak vowel beside another) counted once."""
    nuclei = []
    i = 0
    w = word.lower()
    while i < len(w):
        if w[i] in VOWELS:
            j = i + 1
            while j < len(w) and w[j] in VOWELS and not (w[j - 1] in STRONG and w[j] in STRONG):
                j += 1
            nuclei.append((i, j))
            i = j
        else:
            i += 1
    return nuclei


def stressed_on_first_a(word):
    """Whether a word beginning with a- or ha- carries its stress on that first syllable."""
    w = word.lower()
    start = 1 if w.startswith("h") else 0
    if start >= len(w) or w[start] not in "aá":
        return False
    if w[start] == "á":
        return True
    if any(c in "áéíóú" for c in w):
        return False  # the written accent is elsewhere
    nuclei = syllable_nuclei(w)
    if not nuclei:
        return False
    ends_plain = w[-1] in VOWELS or w[-1] in "ns"
    stressed = len(nuclei) - 2 if ends_plain and len(nuclei) >= 2 else len(nuclei) - 1
    return stressed == 0


def articles(gender, number, word):
    """(singular article, plural article) for a noun of this gender and number."""
    if number == "pl":
        return ("los" if gender in ("m", "mf") else "las"), ("los" if gender == "m" else "las")
    if gender == "mf":
        return "el/la", "los/las"
    if gender == "m":
        return "el", "los"
    return ("el" if stressed_on_first_a(word) else "la"), "las"


# --- corrections ---------------------------------------------------------------------------

class Corrections:
    """tools/grammar/corrections.tsv: table, word, slot, the generator's form, the right one."""

    def __init__(self, path):
        self.lines = []
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                parts = line.split("\t")
                if len(parts) != 5:
                    sys.exit(f"grammar: {path}:{number}: five tab-separated fields expected")
                self.lines.append({"line": number, "table": parts[0], "word": parts[1],
                                   "slot": parts[2], "was": parts[3], "right": parts[4],
                                   "used": False})

    def find(self, table, word, slot):
        for c in self.lines:
            if c["table"] == table and c["word"] == word and c["slot"] == slot:
                c["used"] = True
                return c
        return None

    def of(self, table, slot=None):
        return [c for c in self.lines if c["table"] == table and (slot is None or c["slot"] == slot)]

    def apply(self, table, word, slot, value):
        """The corrected value; a correction whose generator form is not the value stops the run."""
        c = self.find(table, word, slot)
        if c is None:
            return value
        if c["was"] != (value or "-"):
            sys.exit(f"grammar: corrections line {c['line']}: {word} {slot} is '{value}', "
                     f"not '{c['was']}'")
        return "" if c["right"] == "-" else c["right"]

    def check_all_used(self):
        unused = [c for c in self.lines if not c["used"]]
        for c in unused:
            print(f"grammar: corrections line {c['line']} met nothing: {c['word']} {c['slot']}",
                  file=sys.stderr)
        if unused:
            sys.exit(1)


# --- the tables ------------------------------------------------------------------------------

def read_catalogue(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            group, english, spanish = line.rstrip("\n").split("\t")
            entries.append((english, spanish))
    return entries


def english_parts(analysis):
    parts = []
    for _, tags in readings(analysis):
        pos = POS_OF_TAG.get(tags[0]) if tags else None
        if pos and pos not in parts:
            parts.append(pos)
    return parts


def spanish_parts(found):
    parts = {}
    for lemma, tags in found:
        if not tags:
            continue
        pos = POS_OF_TAG.get(tags[0])
        if pos == "verb" and "pp" in tags and "pron" not in tags:
            pos = "adjective"  # a participle is the adjective: asustado, roto
        elif pos == "verb" and "inf" not in tags:
            continue  # a form of a verb is not the verb the card teaches
        if pos and pos not in parts:
            parts[pos] = (lemma, tags)
    return parts


def choose_part(eng, spa):
    common = [p for p in POS_ORDER if p in spa and p in eng]
    if common:
        return common[0]
    for p in POS_ORDER:
        if p in spa:
            return p
    return ""


class Generator:
    """Batches generator requests: ask() queues, run() answers every queued request at once."""

    def __init__(self):
        self.queue = []
        self.answers = {}

    def ask(self, unit):
        if unit not in self.answers:
            self.answers[unit] = None
            self.queue.append(unit)

    def run(self):
        for unit, out in zip(self.queue, run_lt(["-g", lexicon(SPA_GEN)], self.queue)):
            self.answers[unit] = generated(out)
        self.queue = []

    def __getitem__(self, unit):
        return self.answers.get(unit)


def verb_units(lemma, tag):
    """The generator's units for the 49 slots of a verb (a -se verb's base and enclitics).

    A -se verb is made from its base (levantar) with the tag "vblex", or, when the lexicon
    knows it only with the pronoun (atreverse), from itself with the tag "vblex><pron"."""
    reflexive = lemma.endswith("se")
    base = lemma[:-2] if reflexive and "pron" not in tag else lemma
    units = []
    for _, t in TENSES:
        for person, p in PERSONS:
            units.append((f"^{base}<{tag}><{t}>{p}$", REFLEXIVE[person] if reflexive else ""))
    for _, p, enclitic in IMPERATIVE:
        units.append((f"^{base}<{tag}><imp>{p}{enclitic if reflexive else ''}$", ""))
    units.append((f"^{base}<{tag}><ger>{'+se<prn><enc><ref><p3><mf><sp>' if reflexive else ''}$", ""))
    units.append((f"^{base}<{tag}><pp><m><sg>$", ""))
    return units


def verb_tags(lemma, tag):
    """The tags to try in turn: the analyser's (deber is vbmod), then the ones that generate."""
    tags = [tag, "vblex"]
    if lemma.endswith("se"):
        tags.append("vblex><pron")
    return tags


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--words", default=os.path.join(root, "resources/words.tsv"))
    ap.add_argument("--corrections", default=os.path.join(here, "corrections.tsv"))
    ap.add_argument("--out", default=os.path.join(root, "resources/grammar"))
    ap.add_argument("--raw", action="store_true", help="leave the verb forms uncorrected")
    args = ap.parse_args()

    for name in (SPA_MORPH, SPA_GEN, ENG_MORPH, BILINGUAL):
        if not os.path.exists(lexicon(name)):
            sys.exit(f"grammar: {lexicon(name)} is missing (install apertium-eng-spa)")

    corrections = Corrections(args.corrections)
    catalogue = read_catalogue(args.words)
    spanish_words = sorted({s for _, s in catalogue})
    english_words = sorted({e for e, _ in catalogue})
    spa = dict(zip(spanish_words, run_lt(["-w", lexicon(SPA_MORPH)],
                                         [s.lower() for s in spanish_words])))
    eng = dict(zip(english_words, run_lt(["-w", lexicon(ENG_MORPH)], english_words)))

    heads = sorted({s.split()[0] for s in spanish_words if " " in s})
    head = dict(zip(heads, run_lt(["-w", lexicon(SPA_MORPH)], [h.lower() for h in heads])))

    gen = Generator()
    rows = []
    for english, spanish in catalogue:
        key = f"{spanish}/{english}"
        found = readings(spa[spanish])
        if " " in spanish and not found:
            # A phrase the analyser does not know as one unit is a noun when its first word is
            # one (fin de semana, correo electrónico): it takes that noun's gender.
            first = [(l, t) for l, t in readings(head[spanish.split()[0]]) if t[:1] == ["n"]]
            if first and "noun" in english_parts(eng[english]):
                found = [(spanish.lower(), first[0][1])]
        sparts = spanish_parts(found)
        part = corrections.apply("entry", key, "part", choose_part(english_parts(eng[english]), sparts))
        rows.append({"english": english, "spanish": spanish, "part": part, "found": found,
                     "lemma": sparts.get(part, (spanish.lower(), []))[0],
                     "tags": sparts.get(part, ("", []))[1]})

    # Verbs: the infinitives of single-word verb entries.
    verbs = {}
    for row in rows:
        s = row["spanish"].lower()
        if row["part"] == "verb" and " " not in s:
            tags = row["tags"]
            tag = tags[0] if tags and tags[0] in VERB_TAGS else "vblex"
            verbs.setdefault(s, tag)
    for c in corrections.of("verb", "add"):
        verbs.setdefault(c["word"], c["right"])
        c["used"] = True
    for lemma, tag in verbs.items():
        for t in verb_tags(lemma, tag):
            for unit, _ in verb_units(lemma, t):
                gen.ask(unit)
    # Nouns and adjectives.
    for row in rows:
        lemma = row["lemma"]
        if row["part"] == "noun":
            for g in ("m", "f", "mf"):
                for n in ("sg", "pl"):
                    gen.ask(f"^{lemma}<n><{g}><{n}>$")
        if row["part"] in ("adjective", "pronoun", "determiner"):
            for unit in gendered_units(lemma, row["tags"]).values():
                gen.ask(unit)
    for c in corrections.of("verb", "model"):
        for unit, _ in verb_units(c["right"].partition(":")[0], "vblex"):
            gen.ask(unit)
    gen.run()

    paradigms = {}
    for lemma, tag in sorted(verbs.items()):
        model = corrections.find("verb", lemma, "model")
        if model:
            paradigms[lemma] = None  # made from its model below
            continue
        forms = []
        for t in verb_tags(lemma, tag):
            forms = [(pre + " " + gen[u] if pre and gen[u] else gen[u]) for u, pre in verb_units(lemma, t)]
            if any(forms):
                break
        paradigms[lemma] = [f or "" for f in forms]
    def correct(lemma):
        if not args.raw:
            paradigms[lemma] = [corrections.apply("verb", lemma, slot, form)
                                for slot, form in zip(SLOTS, paradigms[lemma])]

    for lemma in [lemma for lemma, forms in paradigms.items() if forms is not None]:
        correct(lemma)
    for c in corrections.of("verb", "model"):
        # A verb the lexicon lacks takes a model verb's forms with the stem replaced:
        # "contar:cuent>suelt,cont>solt".
        model_lemma, _, swaps = c["right"].partition(":")
        model_forms = paradigms.get(model_lemma)
        if not model_forms:
            forms = [gen[u] for u, _ in verb_units(model_lemma, "vblex")]
            model_forms = [f or "" for f in forms]
        if not any(model_forms):
            sys.exit(f"grammar: corrections line {c['line']}: the model {model_lemma} makes nothing")
        pairs = [s.split(">") for s in swaps.split(",") if s]
        made = []
        reflexive = c["word"].endswith("se") and not model_lemma.endswith("se")
        for slot, form in zip(SLOTS, model_forms):
            for old, new in pairs:
                if old in form:
                    form = form.replace(old, new, 1)
                    break
            made.append(form)
        if reflexive:
            made = reflexive_forms(made, gen, c)
        paradigms[c["word"]] = made
        c["used"] = True
        correct(c["word"])

    entries = []
    adjectives = {}
    for row in rows:
        entries.append(entry_row(row, gen, corrections, adjectives))

    translations = translation_rows(rows, corrections)

    forms = set()
    for row in rows:
        forms.update(w.lower() for w in row["spanish"].split())
    for ps in paradigms.values():
        for f in ps:
            forms.update(f.split())
    for fs in adjectives.values():
        forms.update(fs)
    accents = accent_rows(sorted(forms), corrections)

    if not args.raw:
        corrections.check_all_used()
    os.makedirs(args.out, exist_ok=True)
    write(args.out, "verbs.tsv", ["infinitivo", *SLOTS],
          [[lemma, *forms] for lemma, forms in sorted(paradigms.items())])
    write(args.out, "entries.tsv",
          ["english", "spanish", "part", "gender", "article", "plural article", "plural",
           "other gender", "note"], entries)
    write(args.out, "adjectives.tsv", ["lemma", "m sg", "f sg", "m pl", "f pl"],
          [[lemma, *fs] for lemma, fs in sorted(adjectives.items())])
    write(args.out, "translations.tsv", ["english", "part", "spanish"], translations)
    write(args.out, "accents.tsv", ["form", "other words"], accents)


def reflexive_forms(forms, gen, c):
    """A -se verb from a model without -se: the finite forms take the pronoun; the imperative
    and the gerund come from corrections of their own (left empty here)."""
    made = []
    for slot, form in zip(SLOTS, forms):
        person = slot.split(" ")[-1]
        if slot.startswith(("imperativo", "gerundio")):
            made.append("")
        elif person in REFLEXIVE and form:
            made.append(REFLEXIVE[person] + " " + form)
        else:
            made.append(form)
    return made


def entry_row(row, gen, corrections, adjectives):
    key = f"{row['spanish']}/{row['english']}"
    part, lemma, tags = row["part"], row["lemma"], row["tags"]
    gender = article = plural_article = plural = other = note = ""
    if part == "noun":
        nouns = [t for _, t in row["found"] if t[:1] == ["n"]]
        genders = [next((x for x in t if x in ("m", "f", "mf")), "") for t in nouns]
        numbers = [next((x for x in t if x in ("sg", "pl", "sp")), "sg") for t in nouns]
        gender = genders[0] if genders else ""
        if len(set(genders)) > 1 and "mf" not in genders:
            gender = "m|f"  # the meaning decides: a correction says which the English means
        gender = corrections.apply("noun", key, "gender", gender)
        number = numbers[0] if numbers else "sg"
        number = corrections.apply("noun", key, "number", number)
        word = row["spanish"].lower()
        if gender in ("m", "f", "mf"):
            article, plural_article = articles(gender, number, word)
            article = corrections.apply("noun", key, "article", article)
            if " " in word:
                plural = ""  # a phrase's plural is more than its noun's
            elif number == "sg":
                plural = (gen[f"^{lemma}<n><{gender}><pl>$"] or gen[f"^{lemma}<n><m><pl>$"]
                          or gen[f"^{lemma}<n><f><pl>$"] or gen[f"^{lemma}<n><mf><pl>$"] or "")
            else:
                plural = word
                if number == "pl":
                    article = plural_article
            plural = corrections.apply("noun", key, "plural", plural)
            if gender != "mf" and " " not in word:
                og = "f" if gender == "m" else "m"
                made = gen[f"^{lemma}<n><{og}><sg>$"]
                other = made if made and made != word else ""
            other = corrections.apply("noun", key, "other gender", other)
        note = corrections.apply("noun", key, "note", note)
    elif part in ("adjective", "pronoun", "determiner") and " " not in row["spanish"]:
        word = row["spanish"].lower()
        units = gendered_units(lemma, tags)
        fs = [gen[units.get(slot, "")] or "" for slot in ("m sg", "f sg", "m pl", "f pl")]
        if part == "adjective" and all(fs):
            adjectives[word] = fs
        if word in fs:
            i = fs.index(word)
            other = fs[i ^ 1] if fs[i ^ 1] != word else ""
        other = corrections.apply("entry", key, "other gender", other)
    else:
        other = corrections.apply("entry", key, "other gender", other)
    return [row["english"], row["spanish"], part, gender, article, plural_article, plural, other,
            note]


def gendered_units(lemma, tags):
    """The generator's units for the four forms of a word read with these tags (an adjective,
    a participle, a pronoun or determiner), gender and number put in place of the read ones;
    a word of one form for both genders (mf) asks for mf."""
    if not tags or not any(t in ("m", "f", "mf") for t in tags):
        return {}
    units = {}
    for g, n in (("m", "sg"), ("f", "sg"), ("m", "pl"), ("f", "pl")):
        swapped = []
        for t in tags:
            if t in ("m", "f"):
                t = g
            elif t in ("sg", "pl"):
                t = n
            swapped.append(t)
        units[f"{g} {n}"] = f"^{lemma}" + "".join(f"<{t}>" for t in swapped) + "$"
    return units


def translation_rows(rows, corrections):
    asks = []
    for english, part in sorted({(r["english"], r["part"]) for r in rows}):
        if part in BIL_TAG and " " not in english:
            asks.append((english, part))
    answers = run_lt(["-b", lexicon(BILINGUAL)],
                     [f"^{e.lower()}{BIL_TAG[p]}$" for e, p in asks])
    out = []
    for (english, part), answer in zip(asks, answers):
        words = []
        for lemma, _ in readings(answer):
            # "#" joins a multiword's invariable tail to its head (estar# de acuerdo): the
            # learner types the phrase without it.
            word = lemma.replace("_", " ").replace("#", "")
            if word and not word.startswith("@") and word not in words:
                words.append(word)
        key = f"{english}/{part}"
        added = corrections.apply("translation", key, "add", "")
        removed = corrections.apply("translation", key, "remove", "")
        words += [w for w in added.split("|") if w and w not in words]
        words = [w for w in words if w not in removed.split("|")]
        if words:
            out.append([english, part, "|".join(words)])
    for c in corrections.of("translation", "add"):
        if not c["used"]:
            english, part = c["word"].split("/")
            out.append([english, part, c["right"]])
            c["used"] = True
    return sorted(out)


def accent_rows(forms, corrections):
    asks = []
    for form in forms:
        for v in accent_variants(form):
            asks.append((form, v))
    known = set()
    variants = sorted({v for _, v in asks})
    for v, analysis in zip(variants, run_lt(["-w", lexicon(SPA_MORPH)], variants)):
        if readings(analysis):
            known.add(v)
    table = {}
    for form, v in asks:
        if v in known:
            table.setdefault(form, []).append(v)
    for c in corrections.of("accent", "add"):
        table.setdefault(c["word"], []).extend(c["right"].split("|"))
        c["used"] = True
    for c in corrections.of("accent", "remove"):
        if c["word"] in table:
            table[c["word"]] = [v for v in table[c["word"]] if v not in c["right"].split("|")]
        c["used"] = True
    return [[f, "|".join(vs)] for f, vs in sorted(table.items()) if vs]


def write(folder, name, header, rows):
    path = os.path.join(folder, name)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write("\t".join(header) + "\n")
        for row in rows:
            row = [nfc(x) for x in row]  # the program compares texts in NFC
            if any("\t" in x or "\n" in x for x in row):
                sys.exit(f"grammar: a tab or line break inside {row}")
            f.write("\t".join(row) + "\n")
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
